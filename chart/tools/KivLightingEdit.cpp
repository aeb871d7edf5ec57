#include "KivLightingEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSlider>

#include "KiEnginePanel.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivLighting.h"
#include "KivToolsUnits.h"

namespace {
QSlider* TrackBar(QWidget* parent, const char* name, int maximum) {
  auto* bar = KivNamed(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(0, maximum);
  return bar;
}
}  // namespace

TLightToolEditor::TLightToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("LightToolEditor");
  setWindowTitle(QStringLiteral("Kivgraf Lighting"));
  auto* grid = new QGridLayout(this);
  CheckBox2 = KivCheckBox(this, "CheckBox2", "&Follow mouse");
  TBLeft = TrackBar(this, "TBLeft", 1000);
  TBLeft->setSingleStep(10);
  TBTop = TrackBar(this, "TBTop", 1000);
  CBStyle = KivComboFlat(this, "CBStyle", {"Linear", "Spotlight"});
  TBFactor = TrackBar(this, "TBFactor", 100);
  TBFactor->setValue(10);
  grid->addWidget(CheckBox2, 0, 0, 1, 2);
  KivAddBuddyRow(grid, 1, 0, "Label1", "&Left:", TBLeft);
  KivAddBuddyRow(grid, 2, 0, "Label2", "&Top:", TBTop);
  KivAddBuddyRow(grid, 3, 0, "Label3", "&Style:", CBStyle);
  KivAddBuddyRow(grid, 4, 0, "Label4", "F&actor:", TBFactor);
  grid->setRowStretch(5, 1);
  connect(CheckBox2, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetFollowMouse(v);
  });
  connect(TBLeft, &QSlider::valueChanged, this, [this](int v) {
    if (FTool && !FFilling) FTool->SetLeft(v);
  });
  connect(TBTop, &QSlider::valueChanged, this, [this](int v) {
    if (FTool && !FFilling) FTool->SetTop(v);
  });
  connect(CBStyle, &QComboBox::activated, this, [this](int i) {
    if (FTool) FTool->SetStyle(i == 0 ? lsLinear : lsSpotLight);
  });
  connect(TBFactor, &QSlider::valueChanged, this, [this](int v) {
    if (FTool) FTool->SetFactor(v);
  });
}

void TLightToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TLightToolEditor::FormShow() {
  FTool = Edited();
  if (FTool) {
    CheckBox2->setChecked(FTool->FollowMouse());
    CBStyle->setCurrentIndex(FTool->Style() == lsLinear ? 0 : 1);
    TBFactor->setValue(FTool->Factor());
    if (TCustomAxisPanel* chart = FTool->ParentChart()) {
      TBLeft->setMaximum(chart->Width());
      TBLeft->setValue(FTool->Left() == -1 ? chart->Left() + chart->Width() / 2 : FTool->Left());
      TBTop->setMaximum(chart->Height());
      TBTop->setValue(FTool->Top() == -1 ? chart->Top() + chart->Height() / 2 : FTool->Top());
    }
  }
  FFilling = false;
}

void RegisterKivLightingEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TLightToolEditor));
  RegisterEditorPage<TLightTool>(KIV_FORM_CLASS(TLightToolEditor));
}

void UnRegisterKivLightingEditUnit() {
  UnRegisterEditorPage<TLightTool>(KIV_FORM_CLASS(TLightToolEditor));
  UnRegisterClass(KIV_FORM_CLASS(TLightToolEditor));
}
