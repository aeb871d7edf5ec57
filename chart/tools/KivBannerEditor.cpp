#include "KivBannerEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "KivBannerTool.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TBannerEditor::TBannerEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("BannerEditor");
  TabBanner = KivNamed(new QWidget, "TabBanner");
  auto* form = new QFormLayout(TabBanner);
  CBScroll = KivCheckBox(TabBanner, "CBScroll", "&Scroll");
  UDDelay = KivSpinEdit(TabBanner, "Edit2", "UDDelay", 1, 32000);
  CBBlink = KivCheckBox(TabBanner, "CBBlink", "&Blink");
  UDBlinkOn = KivSpinEdit(TabBanner, "Edit3", "UDBlinkOn", 1, 32000);
  UDBlinkOff = KivSpinEdit(TabBanner, "Edit4", "UDBlinkOff", 1, 32000);
  CBDirection = KivComboFlat(TabBanner, "CBDirection", {"Right to Left", "Left to Right"});
  form->addRow(CBScroll);
  form->addRow(KivBuddyLabel(TabBanner, "Label1", "Scroll &delay:", UDDelay), UDDelay);
  form->addRow(KivBuddyLabel(TabBanner, "Label4", "Scroll d&irection:", CBDirection), CBDirection);
  form->addRow(CBBlink);
  form->addRow(KivBuddyLabel(TabBanner, "Label2", "Blink &delay on:", UDBlinkOn), UDBlinkOn);
  form->addRow(KivBuddyLabel(TabBanner, "Label3", "Blink &delay off:", UDBlinkOff), UDBlinkOff);
  PageControl1->insertTab(0, TabBanner, QStringLiteral("Banner"));
  PageControl1->setCurrentWidget(TabBanner);

  // The fields act only while the page is showing and edits a banner.
  auto editing = [this] { return FBanner != nullptr && !FLoading && isVisible(); };
  connect(CBScroll, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FBanner->SetScroll(v);
  });
  connect(UDDelay, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FBanner->SetScrollDelay(v);
  });
  connect(CBBlink, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FBanner->SetBlink(v);
  });
  connect(UDBlinkOn, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FBanner->SetBlinkDelayOn(v);
  });
  connect(UDBlinkOff, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FBanner->SetBlinkDelayOff(v);
  });
  connect(CBDirection, &QComboBox::activated, this, [=, this](int i) {
    if (editing()) FBanner->SetScrollDirection(i == 0 ? sdRightLeft : sdLeftRight);
  });
}

void TBannerEditor::FormShow() {
  TAnnotationToolEdit::FormShow();
  FBanner = Edited();
  if (FBanner != nullptr) {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    CBScroll->setChecked(FBanner->Scroll());
    UDDelay->setValue(FBanner->ScrollDelay());
    CBBlink->setChecked(FBanner->Blink());
    UDBlinkOn->setValue(FBanner->BlinkDelayOn());
    UDBlinkOff->setValue(FBanner->BlinkDelayOff());
    CBDirection->setCurrentIndex(FBanner->ScrollDirection() == sdRightLeft ? 0 : 1);
  }
  PageControl1->setCurrentWidget(TabBanner);
}

void RegisterKivBannerEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TBannerEditor));
  RegisterEditorPage<TBannerTool>(KIV_FORM_CLASS(TBannerEditor));
}

void UnRegisterKivBannerEditorUnit() {
  UnRegisterEditorPage<TBannerTool>(KIV_FORM_CLASS(TBannerEditor));
  UnRegisterClass(KIV_FORM_CLASS(TBannerEditor));
}
