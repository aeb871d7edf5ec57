#include "KivLinkToolEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivLinkTool.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TLinkToolEditor::TLinkToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("LinkToolEditor");
  TabLink = KivNamed(new QWidget, "TabLink");
  auto* form = new QFormLayout(TabLink);
  EURL = KivNamed(new QLineEdit(TabLink), "EURL");
  EHint = KivNamed(new QLineEdit(TabLink), "EHint");
  EText = KivNamed(new QLineEdit(TabLink), "EText");
  form->addRow(KivBuddyLabel(TabLink, "Label1", "&URL:", EURL), EURL);
  form->addRow(KivBuddyLabel(TabLink, "Label2", "&Hint:", EHint), EHint);
  form->addRow(KivBuddyLabel(TabLink, "Label3", "&Text:", EText), EText);
  PageControl1->addTab(TabLink, QStringLiteral("Link"));
  Timer1 = KivNamed(new QTimer(this), "Timer1");
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    PageControl1->setCurrentWidget(TabLink);
  });
  Timer1->start();
  connect(EURL, &QLineEdit::textChanged, this, [this](const QString& v) {
    if (FLink && !FLoading) FLink->SetURL(v);
  });
  connect(EHint, &QLineEdit::textChanged, this, [this](const QString& v) {
    if (FLink && !FLoading) FLink->SetHint(v);
  });
  connect(EText, &QLineEdit::textChanged, this, [this](const QString& v) {
    if (FLink && !FLoading) FLink->SetText(v);
  });
}

void TLinkToolEditor::FormShow() {
  TAnnotationToolEdit::FormShow();
  FLink = Edited();
  if (FLink == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  EText->setText(FLink->Text());
  EURL->setText(FLink->URL());
  EHint->setText(FLink->Hint());
}

void RegisterKivLinkToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TLinkToolEditor));
  RegisterEditorPage<TLinkTool>(KIV_FORM_CLASS(TLinkToolEditor));
}

void UnRegisterKivLinkToolEditUnit() {
  UnRegisterEditorPage<TLinkTool>(KIV_FORM_CLASS(TLinkToolEditor));
  UnRegisterClass(KIV_FORM_CLASS(TLinkToolEditor));
}
