#include "KivStackBarEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivFormClasses.h"
#include "KivEditorUnits.h"

TStackBarSeriesEditor::TStackBarSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("StackBarSeriesEditor");
  CBYOrigin = KivCheckBox(this, "CBYOrigin", "Use &Origin:");
  EYOrigin = KivNamed(new QLineEdit(this), "EYOrigin");
  RGMultiBar = KivRadioGroup(this, "RGMultiBar", "&Multiple Bar:", MultiBarButtons,
                             {"None", "Side", "Stacked", "Stacked 100%", "Side All", "Self Stack"});
  SEStackGroup = KivSpinEdit(this, "SEStackGroup", 0, 100);
  LStackGroup = KivBuddyLabel(this, "LStackGroup", "&Stack Group:", SEStackGroup);
  auto* grid = new QGridLayout(this);
  grid->addWidget(RGMultiBar, 0, 0, 4, 1);
  grid->addWidget(CBYOrigin, 0, 1);
  grid->addWidget(EYOrigin, 0, 2);
  grid->addWidget(LStackGroup, 1, 1);
  grid->addWidget(SEStackGroup, 1, 2);
  grid->setRowStretch(4, 1);
  resize(320, 200);

  connect(CBYOrigin, &QCheckBox::clicked, this, [this] { YOriginClick(); });
  connect(EYOrigin, &QLineEdit::textEdited, this, [this] { YOriginChange(); });
  connect(MultiBarButtons, &QButtonGroup::idClicked, this, [this] { MultiBarClick(); });
  connect(SEStackGroup, &QSpinBox::valueChanged, this, [this] { StackGroupChange(); });
}

void TStackBarSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBYOrigin->setChecked(FSeries->UseYOrigin());
  EYOrigin->setText(QString::fromStdString(FloatToStr(FSeries->YOrigin())));
  EYOrigin->setEnabled(FSeries->UseYOrigin());
  MultiBarButtons->button(FSeries->MultiBar())->setChecked(true);
  SEStackGroup->setValue(FSeries->StackGroup());
  CheckStackGroup();
}

void TStackBarSeriesEditor::CheckStackGroup() {
  const int multi = MultiBarButtons->checkedId();
  const bool stacked = multi == mbStacked || multi == mbStacked100;
  LStackGroup->setEnabled(stacked);
  SEStackGroup->setEnabled(stacked);
}

void TStackBarSeriesEditor::YOriginClick() {
  if (Editable()) FSeries->SetUseYOrigin(CBYOrigin->isChecked());
  EYOrigin->setEnabled(CBYOrigin->isChecked());
  if (EYOrigin->isEnabled()) EYOrigin->setFocus();
}

void TStackBarSeriesEditor::YOriginChange() {
  double value = 0;
  // Text that is no number (yet) keeps the origin as it is.
  if (Editable() && TryStrToFloat(EYOrigin->text().trimmed().toStdString(), value)) FSeries->SetYOrigin(value);
}

void TStackBarSeriesEditor::MultiBarClick() {
  if (Editable()) FSeries->SetMultiBar(TMultiBar(MultiBarButtons->checkedId()));
  CheckStackGroup();
}

void TStackBarSeriesEditor::StackGroupChange() {
  if (Editable()) FSeries->SetStackGroup(SEStackGroup->value());
}

void RegisterKivStackBarEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TStackBarSeriesEditor));
}

void UnRegisterKivStackBarEditUnit() {
  UnRegisterClass(KIV_FORM_CLASS(TStackBarSeriesEditor));
}
