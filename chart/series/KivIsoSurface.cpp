#include "KivIsoSurface.h"

#include <QCheckBox>
#include <QGridLayout>

#include "KivIsoSurfa.h"
#include "KivPenDialog.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TIsoSurfaceEditor::TIsoSurfaceEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("IsoSurfaceEditor");
  // Bands take their colours from the palette entries, never from a mean.
  CBSmooth->setVisible(false);
  BBandsPen = KivNamed(new TButtonPen(this), "BBandsPen");
  BBandsPen->setText(QStringLiteral("&Bands Pen..."));
  FOptions->addWidget(BBandsPen, 2, 2);
}

void TIsoSurfaceEditor::Load() {
  TSurfaceSeriesEditor::Load();
  if (auto* s = Edited()) BBandsPen->LinkPen(s->BandPen());
}

void RegisterKivIsoSurfaceUnit() {
  RegisterClass(KIV_FORM_CLASS(TIsoSurfaceEditor));
  RegisterEditorPage<TIsoSurfaceSeries>(KIV_FORM_CLASS(TIsoSurfaceEditor));
}

void UnRegisterKivIsoSurfaceUnit() {
  UnRegisterEditorPage<TIsoSurfaceSeries>(KIV_FORM_CLASS(TIsoSurfaceEditor));
  UnRegisterClass(KIV_FORM_CLASS(TIsoSurfaceEditor));
}
