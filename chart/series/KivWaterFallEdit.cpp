#include "KivWaterFallEdit.h"

#include <QGridLayout>

#include "KivPenDialog.h"
#include "KivSurfa.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TWaterFallEditor::TWaterFallEditor(QWidget* owner) : TSurfaceSeriesEditor(owner) {
  setObjectName("WaterFallEditor");
  BLines = KivNamed(new TButtonPen(this), "BLines");
  BLines->setText(QStringLiteral("&Lines..."));
  FOptions->addWidget(BLines, 2, 2);
}

void TWaterFallEditor::Load() {
  TSurfaceSeriesEditor::Load();
  if (FSeries) BLines->LinkPen(FSeries->WaterLines());
}

void RegisterKivWaterFallEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TWaterFallEditor));
  RegisterEditorPage<TWaterFallSeries>(KIV_FORM_CLASS(TWaterFallEditor));
}

void UnRegisterKivWaterFallEditUnit() {
  UnRegisterEditorPage<TWaterFallSeries>(KIV_FORM_CLASS(TWaterFallEditor));
  UnRegisterClass(KIV_FORM_CLASS(TWaterFallEditor));
}
