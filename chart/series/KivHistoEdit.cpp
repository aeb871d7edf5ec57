#include "KivHistoEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

THistogramSeriesEditor::THistogramSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("HistogramSeriesEditor");
  KivSetDialogForm(this);
  GroupBox1 = KivNamed(new QGroupBox("Color:", this), "GroupBox1");
  CBColorEach = KivCheckBox(GroupBox1, "CBColorEach", "Color &Each");
  BAreaColor = KivNamed(new TButtonColor(GroupBox1), "BAreaColor");
  BAreaColor->setText("&Color...");
  auto* colour = new QVBoxLayout(GroupBox1);
  colour->addWidget(CBColorEach);
  colour->addWidget(BAreaColor);
  BAreaLinesPen = KivNamed(new TButtonPen(this), "BAreaLinesPen");
  BAreaLinesPen->setText("&Lines...");
  BAreaLinePen = KivNamed(new TButtonPen(this), "BAreaLinePen");
  BAreaLinePen->setText("&Border...");
  Button1 = KivNamed(new QPushButton("&Pattern...", this), "Button1");
  UDTransp = KivSpinEdit(this, "Edit1", "UDTransp", 0, 100);
  auto* grid = new QGridLayout(this);
  grid->addWidget(GroupBox1, 0, 0, 3, 1);
  grid->addWidget(BAreaLinePen, 0, 1);
  grid->addWidget(BAreaLinesPen, 1, 1);
  grid->addWidget(Button1, 2, 1);
  KivAddBuddyRow(grid, 3, 0, "Label1", "&Transparency:", UDTransp);
  grid->setRowStretch(4, 1);
  resize(300, 160);

  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(UDTransp, &QSpinBox::valueChanged, this, [this] { TransparencyChange(); });
}

void THistogramSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BAreaColor->setEnabled(!FSeries->ColorEachPoint());
  BAreaColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BAreaLinesPen->LinkPen(FSeries->LinesPen());
  BAreaLinePen->LinkPen(FSeries->Pen());
  UDTransp->setValue(FSeries->Transparency());
}

void THistogramSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
  BAreaColor->setEnabled(!CBColorEach->isChecked());
}

void THistogramSeriesEditor::PatternClick() {
  if (FSeries) EditChartBrush(this, FSeries->Brush());
}

void THistogramSeriesEditor::TransparencyChange() {
  // Only once the page has been loaded and is on screen.
  if (Editable() && isVisible()) FSeries->SetTransparency(UDTransp->value());
}

void RegisterKivHistoEditUnit() {
  RegisterClass(KIV_FORM_CLASS(THistogramSeriesEditor));
  RegisterEditorPage<THistogramSeries>(KIV_FORM_CLASS(THistogramSeriesEditor));
}

void UnRegisterKivHistoEditUnit() {
  UnRegisterEditorPage<THistogramSeries>(KIV_FORM_CLASS(THistogramSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(THistogramSeriesEditor));
}
