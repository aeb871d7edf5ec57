#include "KivLinePointEditor.h"

#include <QGridLayout>
#include <QGroupBox>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

TLinePointEditor::TLinePointEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("LinePointEditor");
  BLines = KivNamed(new TButtonPen(GPPoint), "BLines");
  BLines->setText("&Lines...");
  KivRoomForSample(BLines);
  if (auto* grid = dynamic_cast<QGridLayout*>(GPPoint->layout()))
    grid->addWidget(BLines, grid->rowCount(), 0);
  else if (GPPoint->layout() != nullptr)
    GPPoint->layout()->addWidget(BLines);
}

void TLinePointEditor::Load() {
  TSeriesPointerEditor::Load();
  if (auto* series = Edited()) BLines->LinkPen(series->LinesPen());
}

void RegisterKivLinePointEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TLinePointEditor));
  RegisterEditorPage<TMyPointSeries>(KIV_FORM_CLASS(TLinePointEditor));
}

void UnRegisterKivLinePointEditorUnit() {
  UnRegisterEditorPage<TMyPointSeries>(KIV_FORM_CLASS(TLinePointEditor));
  UnRegisterClass(KIV_FORM_CLASS(TLinePointEditor));
}
