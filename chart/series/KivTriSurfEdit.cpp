#include "KivTriSurfEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>

#include "KivBrushDialog.h"
#include "KivPenDialog.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TTriSurfaceSeriesEditor::TTriSurfaceSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("TriSurfaceSeriesEditor");
  Button2 = KivNamed(new TButtonPen(this), "Button2");
  Button2->setText(QStringLiteral("&Pen..."));
  Button3 = KivNamed(new QPushButton(QStringLiteral("&Brush..."), this), "Button3");
  Button1 = KivNamed(new TButtonPen(this), "Button1");
  Button1->setText(QStringLiteral("&Outline..."));
  CBFastBrush = KivCheckBox(this, "CBFastBrush", "&Fast Brush");
  CBHide = KivCheckBox(this, "CBHide", "&Hide Triangles");
  CBHide->setChecked(true);
  UDTransp = KivSpinEdit(this, "ETransp", "UDTransp", 0, 100);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Button2, 0, 0);
  grid->addWidget(Button3, 1, 0);
  grid->addWidget(Button1, 2, 0);
  grid->addWidget(CBFastBrush, 0, 1, 1, 2);
  grid->addWidget(CBHide, 1, 1, 1, 2);
  LHeight = KivAddBuddyRow(grid, 2, 1, "LHeight", "Tra&nsparency:", UDTransp);
  grid->setRowStretch(3, 1);

  connect(Button3, &QPushButton::clicked, this, [this] { BrushClick(); });
  connect(CBFastBrush, &QCheckBox::clicked, this, [this] { FastBrushClick(); });
  connect(CBHide, &QCheckBox::clicked, this, [this] { HideClick(); });
  connect(UDTransp, &QSpinBox::valueChanged, this, [this] { TranspChange(); });
}

TTriSurfaceSeriesEditor::~TTriSurfaceSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FGrid3DForm);
}

void TTriSurfaceSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  Button2->LinkPen(FSeries->Pen());
  Button1->LinkPen(FSeries->Border());
  CBFastBrush->setChecked(FSeries->FastBrush());
  CBHide->setChecked(FSeries->HideTriangles());
  UDTransp->setValue(FSeries->Transparency());
  if (FGrid3DForm)
    FGrid3DForm->RefreshControls(FSeries);
  else
    FGrid3DForm = KivInsertGrid3DForm(this, FSeries);
}

void TTriSurfaceSeriesEditor::BrushClick() {
  if (Editable()) EditChartBrush(this, FSeries->Brush());
}

void TTriSurfaceSeriesEditor::FastBrushClick() {
  if (!Editable()) return;
  FSeries->SetFastBrush(CBFastBrush->isChecked());
  // The box shows what the series could take.
  CBFastBrush->setChecked(FSeries->FastBrush());
}

void TTriSurfaceSeriesEditor::HideClick() {
  if (Editable()) FSeries->SetHideTriangles(CBHide->isChecked());
}

void TTriSurfaceSeriesEditor::TranspChange() {
  if (Editable() && isVisible()) FSeries->SetTransparency(UDTransp->value());
}

void RegisterKivTriSurfEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TTriSurfaceSeriesEditor));
  RegisterEditorPage<TCustomTriSurfaceSeries>(KIV_FORM_CLASS(TTriSurfaceSeriesEditor));
}

void UnRegisterKivTriSurfEditUnit() {
  UnRegisterEditorPage<TCustomTriSurfaceSeries>(KIV_FORM_CLASS(TTriSurfaceSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TTriSurfaceSeriesEditor));
}
