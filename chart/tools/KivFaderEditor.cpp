#include "KivFaderEditor.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "FloatText.h"
#include "KiEnginePanel.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFaderTool.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TFaderEditor::TFaderEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("FaderEditor");
  auto* form = new QFormLayout(this);
  SBSpeed = KivNamed(new QScrollBar(Qt::Horizontal, this), "SBSpeed");
  SBSpeed->setRange(1, 100);
  SBSpeed->setMinimumWidth(120);
  Label2 = KivNamed(new QLabel(this), "Label2");
  auto* speedRow = new QHBoxLayout;
  speedRow->addWidget(SBSpeed);
  speedRow->addWidget(Label2);
  form->addRow(KivBuddyLabel(this, "Label1", "&Speed:", SBSpeed), speedRow);
  ButtonColor1 = KivNamed(new TButtonColor(this), "ButtonColor1");
  ButtonColor1->setText(QStringLiteral("&Color..."));
  form->addRow(ButtonColor1);
  RGStyle = KivRadioGroup(this, "RGStyle", "Style:", RGStyleButtons, {"Fade &In", "Fade &Out"});
  form->addRow(RGStyle);
  UDDelay = KivSpinEdit(this, "Edit1", "UDDelay", 0, 32767);
  form->addRow(KivBuddyLabel(this, "Label3", "Initial &delay:", UDDelay), UDDelay);
  BStart = KivNamed(new QPushButton(QStringLiteral("&Fade"), this), "BStart");
  BReset = KivNamed(new QPushButton(QStringLiteral("&Reset"), this), "BReset");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BStart);
  buttons->addWidget(BReset);
  form->addRow(buttons);

  auto editing = [this] { return FTool != nullptr && !FLoading; };
  connect(SBSpeed, &QScrollBar::valueChanged, this, [=, this](int v) {
    if (editing()) FTool->SetSpeed(v * 0.1);
    ShowSpeed();
  });
  connect(RGStyleButtons, &QButtonGroup::idClicked, this, [=, this](int id) {
    if (editing()) FTool->SetStyle(id == 0 ? fsFadeIn : fsFadeOut);
  });
  connect(UDDelay, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing() && isVisible()) FTool->SetInitialDelay(v);
  });
  connect(BStart, &QPushButton::clicked, this, [this] {
    if (FTool == nullptr) return;
    BStart->setEnabled(false);
    BReset->setEnabled(false);
    FTool->Start();
  });
  connect(BReset, &QPushButton::clicked, this, [this] {
    if (FTool && FTool->ParentChart()) FTool->ParentChart()->Invalidate();
  });
}

TFaderEditor::~TFaderEditor() {
  Release();
}

void TFaderEditor::Release() {
  if (FTool == nullptr) return;
  FTool->OnStop = FOldStop;
  FTool = nullptr;
}

void TFaderEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// The tool's own speed: the bar holds only 0.1 to 10.
void TFaderEditor::ShowSpeed() {
  if (FTool == nullptr) return;
  Label2->setText(QString::fromStdString(FormatFloat("#.0", FTool->Speed())));
}

void TFaderEditor::FormShow() {
  auto* tool = Edited();
  if (tool != FTool) {
    Release();
    FTool = tool;
    if (FTool) {
      // The buttons come back when a fade ends; the tool's own handler is kept aside and given
      // back when the page goes.
      FOldStop = FTool->OnStop;
      FTool->OnStop = [this](TComponent*) {
        BStart->setEnabled(true);
        BReset->setEnabled(true);
      };
    }
  }
  if (FTool == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  SBSpeed->setValue(int(Round(FTool->Speed() * 10)));
  ShowSpeed();
  ButtonColor1->LinkProperty(FTool, QStringLiteral("Color"));
  RGStyleButtons->button(FTool->Style() == fsFadeIn ? 0 : 1)->setChecked(true);
  UDDelay->setValue(FTool->InitialDelay());
}

void RegisterKivFaderEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TFaderEditor));
  RegisterEditorPage<TFaderTool>(KIV_FORM_CLASS(TFaderEditor));
}

void UnRegisterKivFaderEditorUnit() {
  UnRegisterEditorPage<TFaderTool>(KIV_FORM_CLASS(TFaderEditor));
  UnRegisterClass(KIV_FORM_CLASS(TFaderEditor));
}
