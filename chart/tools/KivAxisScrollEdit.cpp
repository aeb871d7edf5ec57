#include "KivAxisScrollEdit.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "KivAxisTools.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivToolsUnits.h"

TAxisScrollEditor::TAxisScrollEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("AxisScrollEditor");
  CBInverted = KivCheckBox(this, "CBInverted", "Scroll &Inverted");
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, CBInverted);
  connect(CBInverted, &QCheckBox::clicked, this, [this](bool v) {
    if (FScroll) FScroll->SetScrollInverted(v);
  });
}

void TAxisScrollEditor::FormShow() {
  TAxisToolEditor::FormShow();
  // The tool has no pen of its own to edit.
  BPen->setVisible(false);
  FScroll = Edited();
  if (FScroll) CBInverted->setChecked(FScroll->ScrollInverted());
}

void RegisterKivAxisScrollEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TAxisScrollEditor));
  RegisterEditorPage<TAxisScrollTool>(KIV_FORM_CLASS(TAxisScrollEditor));
}

void UnRegisterKivAxisScrollEditUnit() {
  // The page stays known by name and bound to its tool: shut-down takes nothing out.
}
