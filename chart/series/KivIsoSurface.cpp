#include "KivIsoSurface.h"

#include <QCheckBox>
#include <QGridLayout>

#include "KivIsoSurfa.h"
#include "KivPenDialog.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TIsoSurfaceEditor::TIsoSurfaceEditor(QWidget* owner) : TSurfaceSeriesEditor(owner) {
  setObjectName("IsoSurfaceEditor");
  // Bands take their colours from the palette entries, never from a mean.
  CBSmooth->setVisible(false);
  BBandsPen = KivNamed(new TButtonPen(this), "BBandsPen");
  BBandsPen->setText(QStringLiteral("&Bands Pen..."));
  FOptions->addWidget(BBandsPen, 2, 2);
}

void TIsoSurfaceEditor::Load() {
  TSurfaceSeriesEditor::Load();
  if (auto* s = Tagged<TIsoSurfaceSeries>()) BBandsPen->LinkPen(s->BandPen());
}

void RegisterKivIsoSurfaceUnit() {
  RegisterClass(KIV_FORM_CLASS(TIsoSurfaceEditor));
}

void UnRegisterKivIsoSurfaceUnit() {
  UnRegisterClass(KIV_FORM_CLASS(TIsoSurfaceEditor));
}
