#include "KivPageNumToolEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivPageNumTool.h"
#include "KivPenDialog.h"
#include "KivToolsUnits.h"

TPageNumToolEdit::TPageNumToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("PageNumToolEdit");
  TagPaging = KivNamed(new QWidget, "TagPaging");
  auto* form = new QFormLayout(TagPaging);
  CBButtons = KivNamed(new QCheckBox(QStringLiteral("&Show buttons"), TagPaging), "CBButtons");
  UDButtonWidth = KivSpinEdit(TagPaging, "EWidth", "UDButtonWidth", 0, 1000);
  BEnabled = KivNamed(new TButtonGradient(TagPaging), "BEnabled");
  BEnabled->setText(QStringLiteral("&Enabled button"));
  BDisabled = KivNamed(new TButtonGradient(TagPaging), "BDisabled");
  BDisabled->setText(QStringLiteral("&Disabled button"));
  BBorder = KivNamed(new TButtonPen(TagPaging), "BBorder");
  BBorder->setText(QStringLiteral("&Border..."));
  form->addRow(CBButtons);
  form->addRow(QStringLiteral("Button &width:"), UDButtonWidth);
  form->addRow(BEnabled);
  form->addRow(BDisabled);
  form->addRow(BBorder);
  PageControl1->addTab(TagPaging, QStringLiteral("Paging"));
  Timer1 = new QTimer(this);
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { PageControl1->setCurrentWidget(TagPaging); });
  connect(CBButtons, &QCheckBox::clicked, this, [this](bool v) {
    if (FPageTool) FPageTool->SetShowButtons(v);
  });
  connect(UDButtonWidth, &QSpinBox::valueChanged, this, [this](int v) {
    if (FPageTool && isVisible()) FPageTool->SetButtonWidth(v);
  });
}

void TPageNumToolEdit::FormShow() {
  TAnnotationToolEdit::FormShow();
  FPageTool = Edited();
  if (FPageTool) {
    CBButtons->setChecked(FPageTool->ShowButtons());
    UDButtonWidth->setValue(FPageTool->ButtonWidth());
    BEnabled->LinkGradient(FPageTool->EnabledButton());
    BDisabled->LinkGradient(FPageTool->DisabledButton());
    BBorder->LinkPen(FPageTool->ButtonPen());
  }
  Timer1->start();
}

void RegisterKivPageNumToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TPageNumToolEdit));
  RegisterEditorPage<TPageNumTool>(KIV_FORM_CLASS(TPageNumToolEdit));
}

void UnRegisterKivPageNumToolEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
