#include "KivSurfEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivGriEd.h"
#include "KivPenDialog.h"
#include "KivSurfa.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TSurfaceSeriesEditor::TSurfaceSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("SurfaceSeriesEditor");
  KivSetDialogForm(this);
  Button2 = KivNamed(new TButtonPen(this), "Button2");
  Button2->setText(QStringLiteral("&Pen..."));
  Button3 = KivNamed(new QPushButton(QStringLiteral("&Brush..."), this), "Button3");
  RadioGroup1 =
      KivRadioGroup(this, "RadioGroup1", "&Drawing Mode:", DrawingMode, {"Solid", "WireFrame", "DotFrame"});
  CBSmooth = KivCheckBox(this, "CBSmooth", "&Smooth palette");
  Button1 = KivNamed(new QPushButton(QStringLiteral("S&ide Brush..."), this), "Button1");
  BSideLines = KivNamed(new TButtonPen(this), "BSideLines");
  BSideLines->setText(QStringLiteral("Side &Lines..."));
  Edit1 = KivSpinEdit(this, "Edit1", "UDTransp", 0, 100, 5);
  UDTransp = Edit1;
  CBFastBrush = KivCheckBox(this, "CBFastBrush", "&Fast Brush");
  CBHideCells = KivCheckBox(this, "CBHideCells", "&Hide Cells");

  FOptions = new QGridLayout(this);
  FOptions->addWidget(Button2, 0, 0);
  FOptions->addWidget(Button3, 1, 0);
  FOptions->addWidget(RadioGroup1, 0, 1, 3, 1);
  FOptions->addWidget(CBSmooth, 2, 0);
  FOptions->addWidget(Button1, 0, 2);
  FOptions->addWidget(BSideLines, 1, 2);
  KivAddBuddyRow(FOptions, 3, 0, "Label1", "&Transparency:", Edit1);
  FOptions->addWidget(CBFastBrush, 4, 0);
  FOptions->addWidget(CBHideCells, 4, 1);
  FOptions->setRowStretch(6, 1);

  connect(Button3, &QPushButton::clicked, this, [this] { BrushClick(); });
  connect(DrawingMode, &QButtonGroup::idClicked, this, [this](int id) { DrawingModeClick(id); });
  connect(CBSmooth, &QCheckBox::clicked, this, [this] { SmoothClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { SideBrushClick(); });
  connect(UDTransp, &QSpinBox::valueChanged, this, [this] { TransparencyChange(); });
  connect(CBFastBrush, &QCheckBox::clicked, this, [this] { FastBrushClick(); });
  connect(CBHideCells, &QCheckBox::clicked, this, [this] { HideCellsClick(); });
}

TSurfaceSeriesEditor::~TSurfaceSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FGrid3DForm);
}

void TSurfaceSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  Button2->LinkPen(FSeries->Pen());
  BSideLines->LinkPen(FSeries->SideLines());
  const int mode = FSeries->WireFrame() ? 1 : FSeries->DotFrame() ? 2 : 0;
  if (QAbstractButton* b = DrawingMode->button(mode)) b->setChecked(true);
  CBSmooth->setChecked(FSeries->SmoothPalette());
  UDTransp->setValue(FSeries->Transparency());
  CBFastBrush->setChecked(FSeries->FastBrush());
  CBHideCells->setChecked(FSeries->HideCells());
  if (FGrid3DForm)
    FGrid3DForm->RefreshControls(FSeries);
  else
    FGrid3DForm = KivInsertGrid3DForm(this, FSeries);
}

void TSurfaceSeriesEditor::BrushClick() {
  if (Editable()) EditChartBrush(this, FSeries->Brush());
}

void TSurfaceSeriesEditor::DrawingModeClick(int index) {
  if (!Editable() || !isVisible()) return;
  switch (index) {
    case 0:
      FSeries->SetDotFrame(false);
      FSeries->SetWireFrame(false);
      break;
    case 1:
      FSeries->SetWireFrame(true);
      break;
    case 2:
      FSeries->SetDotFrame(true);
      break;
    default:
      break;
  }
}

void TSurfaceSeriesEditor::SmoothClick() {
  if (Editable()) FSeries->SetSmoothPalette(CBSmooth->isChecked());
}

void TSurfaceSeriesEditor::SideBrushClick() {
  if (Editable()) EditChartBrush(this, FSeries->SideBrush());
}

void TSurfaceSeriesEditor::TransparencyChange() {
  if (Editable() && isVisible()) FSeries->SetTransparency(UDTransp->value());
}

void TSurfaceSeriesEditor::FastBrushClick() {
  if (!Editable()) return;
  FSeries->SetFastBrush(CBFastBrush->isChecked());
  // The box shows what the series could take.
  CBFastBrush->setChecked(FSeries->FastBrush());
}

void TSurfaceSeriesEditor::HideCellsClick() {
  if (!Editable()) return;
  FSeries->SetHideCells(CBHideCells->isChecked());
  FSeries->Repaint();
}

void RegisterKivSurfEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSurfaceSeriesEditor));
  RegisterEditorPage<TSurfaceSeries>(KIV_FORM_CLASS(TSurfaceSeriesEditor));
}

void UnRegisterKivSurfEditUnit() {
  UnRegisterEditorPage<TSurfaceSeries>(KIV_FORM_CLASS(TSurfaceSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSurfaceSeriesEditor));
}
