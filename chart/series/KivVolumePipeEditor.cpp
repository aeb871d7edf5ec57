#include "KivVolumePipeEditor.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"
#include "Numeric.h"

namespace {
// An edit with an up-down: the edit takes any text (its owner converts it); the arrows step
// the number in the edit by the increment, within the up-down's range.
class TEditUpDown : public QAbstractSpinBox {
 public:
  TEditUpDown(QWidget* parent, int minimum, int maximum, int increment)
      : QAbstractSpinBox(parent), FMin(minimum), FMax(maximum), FIncrement(increment), FPosition(minimum) {}
  QLineEdit* Edit() const { return lineEdit(); }
  void stepBy(int steps) override {
    const int64_t position = std::clamp<int64_t>(Position() + int64_t(steps) * FIncrement, FMin, FMax);
    FPosition = int(position);
    lineEdit()->setText(QString::number(FPosition));
  }

 protected:
  StepEnabled stepEnabled() const override {
    StepEnabled enabled = StepNone;
    if (Position() < FMax) enabled |= StepUpEnabled;
    if (Position() > FMin) enabled |= StepDownEnabled;
    return enabled;
  }
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

 private:
  // The number in the edit, within the range; the last one stepped to while it holds none.
  int Position() const {
    int value = FPosition;
    if (!TryStrToInt(lineEdit()->text().toStdString(), value)) return FPosition;
    return std::clamp(value, FMin, FMax);
  }
  int FMin, FMax, FIncrement, FPosition;
};
}  // namespace

TVolumePipeSeriesEditor::TVolumePipeSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("VolumePipeSeriesEditor");
  auto* upDown = KivNamed(new TEditUpDown(this, 0, 100, 5), "UpDown1");
  UpDown1 = upDown;
  Edit2 = KivNamed(upDown->Edit(), "Edit2");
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
  connect(Edit2, &QLineEdit::textChanged, this, [this] { ConeChange(); });
  connect(Button1, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { BackClearClick(); });
  connect(CheckGradient, &QCheckBox::clicked, this, [this] { GradientClick(); });
  connect(CBDirection, &QComboBox::activated, this, [this] { DirectionChange(); });
}

void TVolumePipeSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  Edit2->setText(QString::number(FSeries->ConePercent()));
  ButtonPen1->LinkPen(FSeries->Pen());
  ButtonPen2->LinkPen(FSeries->LinesPen());
  CheckBox1->setChecked(FSeries->Brush()->Color() == clNone);
  CheckGradient->setChecked(FSeries->Gradient()->Visible());
  CBDirection->setCurrentIndex(FSeries->Gradient()->Direction() == gdTopBottom ? 0 : 1);
}

void TVolumePipeSeriesEditor::ConeChange() {
  if (Editable()) FSeries->SetConePercent(StrToInt(Edit2->text().toStdString()));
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
