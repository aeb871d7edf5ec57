#include "KivMarksTipToolEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "KivConst.h"
#include "KivEdiSeri.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivMarksTipTool.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TMarksTipToolEdit::TMarksTipToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("MarksTipToolEdit");
  auto* page = KivNamed(new QWidget(this), "PanelOptions");
  auto* grid = new QGridLayout(page);
  CBMarkStyle = KivNamed(new TComboFlat(page), "CBMarkStyle");
  {
    // The mark style names are the series editor's own.
    std::unique_ptr<TFormKivSeries> series(new TFormKivSeries(nullptr));
    for (int i = 0; i < series->CBMarkStyle->count(); ++i) CBMarkStyle->addItem(series->CBMarkStyle->itemText(i));
  }
  RGMouseAction = KivRadioGroup(page, "RGMouseAction", "Mouse action:", MouseActions, {"&Move", "&Click"});
  // Two columns: the choices side by side.
  delete RGMouseAction->layout();
  auto* row = new QHBoxLayout(RGMouseAction);
  for (QAbstractButton* b : MouseActions->buttons()) row->addWidget(b);
  UDDelay = KivSpinEdit(page, "EDelay", "UDDelay", 0, 32000, 50);
  UDHideDelay = KivSpinEdit(page, "Edit1", "UDHideDelay", 0, 32000, 50);
  KivAddBuddyRow(grid, 0, 0, "Label2", "S&tyle:", CBMarkStyle);
  grid->addWidget(RGMouseAction, 1, 0, 1, 3);
  KivAddBuddyRow(grid, 2, 0, "Label3", "&Delay:", UDDelay);
  grid->addWidget(KivNamed(new QLabel(QStringLiteral("msec."), page), "Label4"), 2, 2);
  KivAddBuddyRow(grid, 3, 0, "Label5", "&Hide Delay:", UDHideDelay);
  grid->addWidget(KivNamed(new QLabel(QStringLiteral("msec."), page), "Label6"), 3, 2);
  grid->setRowStretch(4, 1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, page, 1);

  auto editing = [this] { return FTips != nullptr && !FLoading; };
  connect(CBMarkStyle, &QComboBox::activated, this, [=, this](int i) {
    if (editing() && i >= 0) FTips->SetStyle(TSeriesMarksStyle(i));
  });
  connect(MouseActions, &QButtonGroup::idClicked, this, [=, this](int id) {
    if (editing()) FTips->SetMouseAction(TMarkToolMouseAction(id));
  });
  connect(UDDelay, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FTips->SetMouseDelay(v);
  });
  connect(UDHideDelay, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FTips->SetHideDelay(v);
  });
}

void TMarksTipToolEdit::FormShow() {
  TSeriesToolEditor::FormShow();
  // No series means every series.
  if (CBSeries->count() > 0) CBSeries->setItemText(0, KivMsg_All);
  FTips = Edited();
  if (FTips == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  CBMarkStyle->setCurrentIndex(FTips->Style());
  MouseActions->button(FTips->MouseAction())->setChecked(true);
  UDDelay->setValue(FTips->MouseDelay());
  UDHideDelay->setValue(FTips->HideDelay());
}

void RegisterKivMarksTipToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TMarksTipToolEdit));
  RegisterEditorPage<TMarksTipTool>(KIV_FORM_CLASS(TMarksTipToolEdit));
}

void UnRegisterKivMarksTipToolEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
