#include "KivWaterFallEdit.h"

#include <QGridLayout>

#include "KivPenDialog.h"
#include "KivSurfa.h"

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

KIV_REGISTER_FORM(TWaterFallEditor)
