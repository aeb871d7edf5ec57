#include "KivHighLowEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>

#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

THighLowEditor::THighLowEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("HighLowEditor");
  BPen = KivNamed(new TButtonPen(this), "BPen");
  BPen->setText("&Lines...");
  BHighPen = KivNamed(new TButtonPen(this), "BHighPen");
  BHighPen->setText("&High...");
  BLowPen = KivNamed(new TButtonPen(this), "BLowPen");
  BLowPen->setText("L&ow...");
  BColor = KivNamed(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  for (QPushButton* b : std::initializer_list<QPushButton*>{BPen, BHighPen, BLowPen, BColor}) KivRoomForSample(b);
  BBrush = KivNamed(new QPushButton("&Pattern...", this), "BBrush");
  BLowBrush = KivNamed(new QPushButton("P&attern...", this), "BLowBrush");
  CBColorEach = KivCheckBox(this, "CBColorEach", "Colo&r Each");
  Edit1 = KivSpinEdit(this, "Edit1", "UDTransp", 0, 100, 5);
  auto* layout = new QGridLayout(this);
  layout->addWidget(BPen, 0, 0);
  layout->addWidget(BColor, 0, 1);
  layout->addWidget(BHighPen, 1, 0);
  layout->addWidget(BBrush, 1, 1);
  layout->addWidget(BLowPen, 2, 0);
  layout->addWidget(BLowBrush, 2, 1);
  layout->addWidget(CBColorEach, 3, 0);
  KivAddBuddyRow(layout, 4, 0, "Label1", "&Transparency:", Edit1);
  layout->setRowStretch(5, 1);
  layout->setColumnStretch(2, 1);
  resize(301, 157);

  connect(BBrush, &QPushButton::clicked, this, [this] { BrushClick(); });
  connect(BLowBrush, &QPushButton::clicked, this, [this] { LowBrushClick(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(Edit1, &QSpinBox::valueChanged, this, [this] { TranspChange(); });
}

void THighLowEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  BPen->LinkPen(FSeries->Pen());
  BHighPen->LinkPen(FSeries->HighPen());
  BLowPen->LinkPen(FSeries->LowPen());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  Edit1->setValue(FSeries->Transparency());
}

void THighLowEditor::BrushClick() {
  if (FSeries) EditChartBrush(this, FSeries->HighBrush());
}

void THighLowEditor::LowBrushClick() {
  if (FSeries) EditChartBrush(this, FSeries->LowBrush());
}

void THighLowEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
}

void THighLowEditor::TranspChange() {
  if (Editable() && isVisible()) FSeries->SetTransparency(Edit1->value());
}

void RegisterKivHighLowEditUnit() {
  RegisterClass(KIV_FORM_CLASS(THighLowEditor));
  RegisterEditorPage<THighLowSeries>(KIV_FORM_CLASS(THighLowEditor));
}

void UnRegisterKivHighLowEditUnit() {
  UnRegisterEditorPage<THighLowSeries>(KIV_FORM_CLASS(THighLowEditor));
  UnRegisterClass(KIV_FORM_CLASS(THighLowEditor));
}
