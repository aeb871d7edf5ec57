#include "KivSeriesBandToolEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivSeriesBandTool.h"
#include "KivToolsUnits.h"

TSeriesBandToolEdit::TSeriesBandToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("SeriesBandToolEdit");
  auto* options = KivNamed(new QWidget(this), "PanelOptions");
  auto* grid = new QGridLayout(options);
  CBSeries2 = KivNamed(new TComboFlat(options), "CBSeries2");
  CBSeries2->setMinimumWidth(160);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Brush..."), options), "Button1");
  CBDrawBehindSeries = KivCheckBox(options, "CBDrawBehindSeries", "&Draw Behind Series");
  BPen = KivNamed(new TButtonPen(options), "BPen");
  BPen->setText(QStringLiteral("&Pen..."));
  BGradient = KivNamed(new TButtonGradient(options), "BGradient");
  BGradient->setText(QStringLiteral("&Gradient..."));
  UDTransp = KivSpinEdit(options, "ETransp", "UDTransp", 0, 100);
  KivAddBuddyRow(grid, 0, 0, "Label2", "S&eries 2:", CBSeries2);
  grid->addWidget(Button1, 1, 0);
  grid->addWidget(BPen, 1, 1);
  grid->addWidget(BGradient, 2, 0);
  grid->addWidget(CBDrawBehindSeries, 2, 1);
  KivAddBuddyRow(grid, 3, 0, "Label3", "&Transparency:", UDTransp);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, options);

  connect(CBSeries2, &QComboBox::activated, this, [this] {
    if (FBand) FBand->SetSeries2(static_cast<TChartSeries*>(CBSeries2->SelectedObject()));
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FBand) EditChartBrush(this, FBand->Brush());
  });
  connect(CBDrawBehindSeries, &QCheckBox::clicked, this, [this](bool v) {
    if (FBand) FBand->SetDrawBehind(v);
  });
  connect(UDTransp, &QSpinBox::valueChanged, this, [this](int v) {
    if (FBand && isVisible()) FBand->SetTransparency(v);
  });
}

void TSeriesBandToolEdit::FormShow() {
  TSeriesToolEditor::FormShow();
  FBand = Edited();
  if (FBand == nullptr) return;
  FillSeriesCombo(CBSeries2, FBand->Series2(), FBand->ParentChart());
  CBDrawBehindSeries->setChecked(FBand->DrawBehindSeries());
  BPen->LinkPen(FBand->Pen());
  BGradient->LinkGradient(FBand->Gradient());
  UDTransp->setValue(FBand->Transparency());
}

void RegisterKivSeriesBandToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSeriesBandToolEdit));
  RegisterEditorPage<TSeriesBandTool>(KIV_FORM_CLASS(TSeriesBandToolEdit));
}

void UnRegisterKivSeriesBandToolEditUnit() {
  UnRegisterEditorPage<TSeriesBandTool>(KIV_FORM_CLASS(TSeriesBandToolEdit));
  UnRegisterClass(KIV_FORM_CLASS(TSeriesBandToolEdit));
}
