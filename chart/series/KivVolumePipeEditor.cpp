#include "KivVolumePipeEditor.h"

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

TVolumePipeSeriesEditor::TVolumePipeSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("VolumePipeSeriesEditor");
  KivSetDialogForm(this);
  UpDown1 = KivSpinEdit(this, "Edit2", "UpDown1", 0, 100, 5);
  ButtonPen1 = KivNamed(new TButtonPen(this), "ButtonPen1");
  ButtonPen1->setText("&Border...");
  ButtonPen2 = KivNamed(new TButtonPen(this), "ButtonPen2");
  ButtonPen2->setText("&Lines...");
  Button1 = KivNamed(new QPushButton("&Pattern...", this), "Button1");
  CheckBox1 = KivCheckBox(this, "CheckBox1", "&Brush Back Clear");
  CheckGradient = KivCheckBox(this, "CheckGradient", "&Gradient");
  CBDirection = KivComboFlat(this, "CBDirection", {"Top Bottom", "Left Right"});
  auto* grid = new QGridLayout(this);
  Label1 = KivAddBuddyRow(grid, 0, 0, "Label1", "Cone percent:", UpDown1);
  grid->addWidget(ButtonPen1, 1, 0);
  grid->addWidget(ButtonPen2, 1, 1);
  grid->addWidget(Button1, 2, 0);
  grid->addWidget(CheckBox1, 2, 1);
  grid->addWidget(CheckGradient, 3, 0);
  Label2 = KivAddBuddyRow(grid, 4, 0, "Label2", "Gradient &Direction:", CBDirection);
  grid->setRowStretch(5, 1);
  resize(284, 136);
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { ConeChange(); });
  connect(Button1, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { BackClearClick(); });
  connect(CheckGradient, &QCheckBox::clicked, this, [this] { GradientClick(); });
  connect(CBDirection, &QComboBox::activated, this, [this] { DirectionChange(); });
}

void TVolumePipeSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  UpDown1->setValue(FSeries->ConePercent());
  ButtonPen1->LinkPen(FSeries->Pen());
  ButtonPen2->LinkPen(FSeries->LinesPen());
  CheckBox1->setChecked(FSeries->Brush()->Color() == clNone);
  CheckGradient->setChecked(FSeries->Gradient()->Visible());
  CBDirection->setCurrentIndex(FSeries->Gradient()->Direction() == gdTopBottom ? 0 : 1);
}

void TVolumePipeSeriesEditor::ConeChange() {
  if (Editable()) FSeries->SetConePercent(UpDown1->value());
}

void TVolumePipeSeriesEditor::PatternClick() {
  if (!FSeries) return;
  EditChartBrush(this, FSeries->Brush());
  BackClearClick();
}

void TVolumePipeSeriesEditor::BackClearClick() {
  if (Editable() && CheckBox1->isChecked()) FSeries->Brush()->SetColor(clNone);
}

void TVolumePipeSeriesEditor::GradientClick() {
  if (Editable()) FSeries->Gradient()->SetVisible(CheckGradient->isChecked());
}

void TVolumePipeSeriesEditor::DirectionChange() {
  if (Editable()) FSeries->Gradient()->SetDirection(CBDirection->currentIndex() == 0 ? gdTopBottom : gdRightLeft);
}

void RegisterKivVolumePipeEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TVolumePipeSeriesEditor));
  RegisterEditorPage<TVolumePipeSeries>(KIV_FORM_CLASS(TVolumePipeSeriesEditor));
}

void UnRegisterKivVolumePipeEditorUnit() {
  UnRegisterEditorPage<TVolumePipeSeries>(KIV_FORM_CLASS(TVolumePipeSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TVolumePipeSeriesEditor));
}
