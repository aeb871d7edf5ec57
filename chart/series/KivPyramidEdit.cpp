#include "KivPyramidEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

TPyramidSeriesEditor::TPyramidSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("PyramidSeriesEditor");
  BPen = KivNamed(new TButtonPen(this), "BPen");
  BPen->setText("&Border...");
  Button1 = KivNamed(new QPushButton("&Pattern...", this), "Button1");
  CBColorEach = KivCheckBox(this, "CBColorEach", "Color &Each");
  BColor = KivNamed(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  UDSize = KivSpinEdit(this, "Edit1", "UDSize", 0, 100, 5);
  auto* grid = new QGridLayout(this);
  grid->addWidget(BPen, 0, 0);
  grid->addWidget(Button1, 1, 0);
  grid->addWidget(CBColorEach, 2, 0);
  grid->addWidget(BColor, 2, 1);
  Label1 = KivAddBuddyRow(grid, 3, 0, "Label1", "&Size %:", UDSize);
  grid->setRowStretch(4, 1);
  resize(204, 119);
  connect(Button1, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(UDSize, &QSpinBox::valueChanged, this, [this] { SizeChange(); });
}

void TPyramidSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  BPen->LinkPen(FSeries->Pen());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BColor->setEnabled(!FSeries->ColorEachPoint());
  UDSize->setValue(FSeries->SizePercent());
}

void TPyramidSeriesEditor::PatternClick() {
  if (FSeries) EditChartBrush(this, FSeries->Brush());
}

void TPyramidSeriesEditor::ColorEachClick() {
  if (!FSeries || FLoading) return;
  FSeries->SetColorEachPoint(CBColorEach->isChecked());
  BColor->setEnabled(!CBColorEach->isChecked());
}

void TPyramidSeriesEditor::SizeChange() {
  if (FSeries && !FLoading && isVisible()) FSeries->SetSizePercent(UDSize->value());
}

void RegisterKivPyramidEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TPyramidSeriesEditor));
  RegisterEditorPage<TPyramidSeries>(KIV_FORM_CLASS(TPyramidSeriesEditor));
}

void UnRegisterKivPyramidEditUnit() {
  UnRegisterEditorPage<TPyramidSeries>(KIV_FORM_CLASS(TPyramidSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TPyramidSeriesEditor));
}
