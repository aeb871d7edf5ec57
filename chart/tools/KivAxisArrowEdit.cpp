#include "KivAxisArrowEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivAxisTools.h"
#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

namespace {
QLabel* PercentLabel(QWidget* parent, const char* name) {
  return KivNamed(new QLabel(QStringLiteral("%"), parent), name);
}
}  // namespace

TAxisArrowToolEditor::TAxisArrowToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("AxisArrowToolEditor");
  auto* box = KivNamed(new QWidget(this), "PanelOptions");
  auto* grid = new QGridLayout(box);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), box), "Button1");
  UDLength = KivSpinEdit(box, "ELength", "UDLength", -1000, 1000);
  CBPos = KivComboFlat(box, "CBPos", {"Start", "End", "Both"});
  UDScroll = KivSpinEdit(box, "Edit1", "UDScroll", 1, 32767);
  UDScroll->setValue(10);
  CBInv = KivCheckBox(box, "CBInv", "&Inverted Scroll");
  UDSize = KivSpinEdit(box, "ESize", "UDSize", 0, 100);
  UDWidth = KivSpinEdit(box, "EWidth", "UDWidth", 0, 1000);
  grid->addWidget(Button1, 0, 1);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Length:", UDLength);
  KivAddBuddyRow(grid, 2, 0, "Label3", "P&osition:", CBPos);
  KivAddBuddyRow(grid, 3, 0, "Label4", "&Scroll:", UDScroll);
  grid->addWidget(PercentLabel(box, "Label5"), 3, 2);
  grid->addWidget(CBInv, 4, 1, 1, 2);
  KivAddBuddyRow(grid, 5, 0, "Label6", "Si&ze:", UDSize);
  grid->addWidget(PercentLabel(box, "Label7"), 5, 2);
  KivAddBuddyRow(grid, 6, 0, "Label8", "&Width:", UDWidth);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, box);

  // The spin boxes write back only once the page shows a tool and is not filling itself.
  auto editing = [this] { return FArrow != nullptr && !FLoading; };
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FArrow) EditChartBrush(this, FArrow->Brush());
  });
  connect(UDLength, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FArrow->SetLength(v);
  });
  connect(CBPos, &QComboBox::activated, this, [=, this](int i) {
    if (editing() && i >= 0) FArrow->SetPosition(TAxisArrowToolPosition(i));
  });
  connect(UDScroll, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FArrow->SetScrollPercent(v);
  });
  connect(CBInv, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FArrow->SetScrollInverted(v);
  });
  connect(UDSize, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FArrow->SetSizePercent(v);
  });
  connect(UDWidth, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FArrow->SetHeadWidth(v);
  });
}

void TAxisArrowToolEditor::FormShow() {
  TAxisToolEditor::FormShow();
  FArrow = Edited();
  if (FArrow == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  UDLength->setValue(FArrow->Length());
  CBPos->setCurrentIndex(FArrow->Position());
  UDScroll->setValue(FArrow->ScrollPercent());
  CBInv->setChecked(FArrow->ScrollInverted());
  UDSize->setValue(FArrow->SizePercent());
  UDWidth->setValue(FArrow->HeadWidth());
}

void RegisterKivAxisArrowEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TAxisArrowToolEditor));
  RegisterEditorPage<TAxisArrowTool>(KIV_FORM_CLASS(TAxisArrowToolEditor));
}

void UnRegisterKivAxisArrowEditUnit() {
  // The page stays known by name and bound to its tool: shut-down takes nothing out.
}
