#include "KivCursorToolEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivCursorTool.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TCursorToolEditor::TCursorToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("CursorToolEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, PageControl1, 1);

  auto* style = KivNamed(new QWidget, "TabStyle");
  auto* grid = new QGridLayout(style);
  BPen = KivNamed(new TButtonPen(style), "BPen");
  BPen->setText(QStringLiteral("&Pen..."));
  KivRoomForSample(BPen);
  CBStyle = KivComboFlat(style, "CBStyle", {"Horizontal", "Vertical", "Both", "Scope", "Scope only"});
  UDHorizSize = KivSpinEdit(style, "Edit1", "UDHorizSize", 0, 1000);
  UDVertSize = KivSpinEdit(style, "Edit2", "UDVertSize", 0, 1000);
  UDScope = KivSpinEdit(style, "EScope", "UDScope", 0, 1000);
  CBScopeStyle = KivComboFlat(style, "CBScopeStyle", {"Rectangle", "Circle", "Diamond", "Empty", "Camera"});
  grid->addWidget(BPen, 0, 1);
  KivAddBuddyRow(grid, 1, 0, "Label1", "&Style:", CBStyle);
  KivAddBuddyRow(grid, 2, 0, "Label2", "&Horiz. Size:", UDHorizSize);
  KivAddBuddyRow(grid, 3, 0, "Label3", "&Vert. Size:", UDVertSize);
  KivAddBuddyRow(grid, 4, 0, "Label4", "S&cope Size:", UDScope);
  KivAddBuddyRow(grid, 5, 0, "Label5", "Scope sty&le:", CBScopeStyle);
  grid->setRowStretch(6, 1);
  PageControl1->addTab(style, QStringLiteral("Style"));

  auto* snap = KivNamed(new QWidget, "TabSnap");
  auto* snapGrid = new QGridLayout(snap);
  CBSnap = KivCheckBox(snap, "CBSnap", "S&nap");
  CBSnapStyle = KivComboFlat(snap, "CBSnapStyle", {"Default", "Horizontal", "Vertical"});
  CBZ = KivCheckBox(snap, "CBZ", "Use Series &Z");
  snapGrid->addWidget(CBSnap, 0, 0, 1, 2);
  KivAddBuddyRow(snapGrid, 1, 0, "Label6", "Snap sty&le:", CBSnapStyle);
  snapGrid->addWidget(CBZ, 2, 0, 1, 2);
  snapGrid->setRowStretch(3, 1);
  PageControl1->addTab(snap, QStringLiteral("Snap"));

  auto* mouse = KivNamed(new QWidget, "TabMouse");
  auto* mouseGrid = new QGridLayout(mouse);
  CBFollow = KivCheckBox(mouse, "CBFollow", "&Follow mouse");
  UDClick = KivSpinEdit(mouse, "EPixels", "UDClick", 0, 1000);
  mouseGrid->addWidget(CBFollow, 0, 0, 1, 3);
  KivAddBuddyRow(mouseGrid, 1, 0, "Label7", "Click &tolerance:", UDClick);
  mouseGrid->addWidget(KivNamed(new QLabel(QStringLiteral("pixels"), mouse), "Label8"), 1, 2);
  mouseGrid->setRowStretch(2, 1);
  PageControl1->addTab(mouse, QStringLiteral("Mouse"));
  PageControl1->setCurrentIndex(0);

  auto editing = [this] { return FCursor != nullptr && !FLoading; };
  connect(CBStyle, &QComboBox::activated, this, [this](int i) { CBStyleChange(i); });
  connect(UDHorizSize, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FCursor->SetHorizSize(v);
  });
  connect(UDVertSize, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FCursor->SetVertSize(v);
  });
  connect(UDScope, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FCursor->SetScopeSize(v);
  });
  connect(CBScopeStyle, &QComboBox::activated, this, [=, this](int i) {
    if (editing()) FCursor->SetScopeStyle(TScopeCursorStyle(i));
  });
  connect(CBSnap, &QCheckBox::clicked, this, [=, this](bool v) {
    if (!editing()) return;
    FCursor->SetSnap(v);
    EnableSnap();
  });
  connect(CBSnapStyle, &QComboBox::activated, this, [=, this](int i) {
    if (editing()) FCursor->SetSnapStyle(TSnapStyle(i));
  });
  connect(CBZ, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FCursor->SetUseSeriesZ(v);
  });
  connect(CBFollow, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FCursor->SetFollowMouse(v);
  });
  connect(UDClick, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FCursor->SetClickTolerance(v);
  });
  // Connected after the base page's own handler, so the tool has its new series already.
  connect(CBSeries, &QComboBox::activated, this, [this] { EnableSnap(); });
}

void TCursorToolEditor::FormShow() {
  TSeriesToolEditor::FormShow();
  FCursor = Edited();
  if (!FCursor) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  BPen->LinkPen(FCursor->Pen());
  CBStyle->setCurrentIndex(FCursor->Style());
  UDHorizSize->setValue(FCursor->HorizSize());
  UDVertSize->setValue(FCursor->VertSize());
  UDScope->setValue(FCursor->ScopeSize());
  CBScopeStyle->setCurrentIndex(FCursor->ScopeStyle());
  CBSnap->setChecked(FCursor->Snap());
  CBSnapStyle->setCurrentIndex(FCursor->SnapStyle());
  CBZ->setChecked(FCursor->UseSeriesZ());
  CBFollow->setChecked(FCursor->FollowMouse());
  UDClick->setValue(FCursor->ClickTolerance());
  EnableScope();
  EnableSnap();
}

void TCursorToolEditor::CBStyleChange(int index) {
  if (!FCursor || FLoading || index < 0) return;
  const auto style = TCursorToolStyle(index);
  FCursor->SetStyle(style);
  // A scope without arms would show only its centre figure.
  if (style == cssScope || style == cssScopeOnly) {
    if (FCursor->HorizSize() == 0) UDHorizSize->setValue(20);
    if (FCursor->VertSize() == 0) UDVertSize->setValue(20);
  }
  EnableScope();
}

void TCursorToolEditor::EnableScope() {
  const TCursorToolStyle style = FCursor ? FCursor->Style() : cssBoth;
  UDScope->setEnabled(style == cssScope || style == cssScopeOnly);
}

void TCursorToolEditor::EnableSnap() {
  const bool hasSeries = FCursor && FCursor->Series();
  CBSnap->setEnabled(hasSeries);
  CBZ->setEnabled(hasSeries);
  CBSnapStyle->setEnabled(hasSeries && CBSnap->isChecked());
}

void RegisterKivCursorToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TCursorToolEditor));
  RegisterEditorPage<TCursorTool>(KIV_FORM_CLASS(TCursorToolEditor));
}

void UnRegisterKivCursorToolEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
