#include "KivErrBarEd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>

#include "KivBarEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

TErrorSeriesEditor::TErrorSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("ErrorSeriesEditor");
  KivSetDialogForm(this);
  BPen = KivNamed(new TButtonPen(this), "BPen");
  BPen->setText("&Border...");
  KivRoomForSample(BPen);
  SEBarwidth = KivSpinEdit(this, "SEBarwidth", "UDBarWidth", 0, 32767);
  RGWidthUnit = KivRadioGroup(this, "RGWidthUnit", "Width Units:", WidthUnitButtons, {"P&ercent", "P&ixels"});
  CBColorEach = KivCheckBox(this, "CBColorEach", "&Color Each");
  RGStyle = KivRadioGroup(this, "RGStyle", "Style:", StyleButtons,
                          {"&Left", "&Right", "Left &and Right", "&Top", "&Bottom", "T&op and Bottom"});
  // Two columns of styles.
  delete RGStyle->layout();
  auto* columns = new QGridLayout(RGStyle);
  for (int i = 0; i < 6; ++i) columns->addWidget(StyleButtons->button(i), i % 3, i / 3);
  auto* layout = new QGridLayout(this);
  layout->addWidget(BPen, 0, 0);
  KivAddBuddyRow(layout, 1, 0, "Label1", "Error &Width:", SEBarwidth);
  layout->addWidget(RGWidthUnit, 2, 0, 1, 2);
  layout->addWidget(CBColorEach, 3, 0, 1, 2);
  layout->addWidget(RGStyle, 0, 2, 4, 1);
  layout->setRowStretch(4, 1);
  resize(251, 186);

  BPen->OnClick = [this](TKivButton*) { PenClick(); };
  connect(SEBarwidth, &QSpinBox::valueChanged, this, [this] { BarWidthChange(); });
  connect(WidthUnitButtons, &QButtonGroup::idClicked, this, [this] { WidthUnitClick(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(StyleButtons, &QButtonGroup::idClicked, this, [this] { StyleClick(); });
}

TErrorSeriesEditor::~TErrorSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FBarForm);
}

void TErrorSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  BPen->LinkPen(FSeries->ErrorPen());
  SEBarwidth->setValue(FSeries->ErrorWidth());
  WidthUnitButtons->button(FSeries->ErrorWidthUnits())->setChecked(true);
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  StyleButtons->button(FSeries->ErrorStyle())->setChecked(true);
  const bool bars = FSeries->Is<TErrorBarSeries>();
  RGStyle->setVisible(!bars);
  if (bars && !FBarForm)
    FBarForm = TFormKivSeries::InsertSeriesForm<TBarSeriesEditor>(this, -1, KivMsg_GalleryBar, FSeries);
}

void TErrorSeriesEditor::PenClick() {
  // Whiskers alone show the series colour.
  if (FSeries && !FSeries->Is<TErrorBarSeries>()) FSeries->SetSeriesColor(FSeries->ErrorPen()->Color());
}

void TErrorSeriesEditor::BarWidthChange() {
  if (Editable() && isVisible()) FSeries->SetErrorWidth(SEBarwidth->value());
}

void TErrorSeriesEditor::WidthUnitClick() {
  if (Editable()) FSeries->SetErrorWidthUnits(TErrorWidthUnits(WidthUnitButtons->checkedId()));
}

void TErrorSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
}

void TErrorSeriesEditor::StyleClick() {
  if (Editable() && isVisible()) FSeries->SetErrorStyle(TErrorSeriesStyle(StyleButtons->checkedId()));
}

void RegisterKivErrBarEdUnit() {
  RegisterClass(KIV_FORM_CLASS(TErrorSeriesEditor));
  RegisterEditorPage<TCustomErrorSeries>(KIV_FORM_CLASS(TErrorSeriesEditor));
}

void UnRegisterKivErrBarEdUnit() {
  UnRegisterEditorPage<TCustomErrorSeries>(KIV_FORM_CLASS(TErrorSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TErrorSeriesEditor));
}
