#include "KivDrawLineEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivDrawLineTool.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TDrawLineEdit::TDrawLineEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("DrawLineEdit");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, PageControl1, 1);

  auto* options = KivNamed(new QWidget, "TabOptions");
  auto* grid = new QGridLayout(options);
  CBButton = KivComboFlat(options, "CBButton", {"Left", "Right", "Middle"});
  CBEnable = KivCheckBox(options, "CBEnable", "&Enable drawing");
  CBSelect = KivCheckBox(options, "CBSelect", "E&nable Select");
  CBSelectNew = KivCheckBox(options, "CBSelectNew", "Select ne&w lines");
  UDClick = KivSpinEdit(options, "EPixels", "UDClick", 0, 1000);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Mouse button:", CBButton);
  grid->addWidget(CBEnable, 1, 0, 1, 3);
  grid->addWidget(CBSelect, 2, 0, 1, 3);
  grid->addWidget(CBSelectNew, 3, 0, 1, 3);
  KivAddBuddyRow(grid, 4, 0, "Label2", "Click &tolerance:", UDClick);
  grid->addWidget(KivNamed(new QLabel(QStringLiteral("pixels"), options), "Label3"), 4, 2);
  grid->setRowStretch(5, 1);
  PageControl1->addTab(options, QStringLiteral("Options"));

  auto* format = KivNamed(new QWidget, "TabFormat");
  auto* formatGrid = new QGridLayout(format);
  BPen = KivNamed(new TButtonPen(format), "BPen");
  BPen->setText(QStringLiteral("&Pen..."));
  KivRoomForSample(BPen);
  CBStyle = KivComboFlat(format, "CBStyle", {"Line", "Horiz. Parallel", "Vert. Parallel", "Rectangle", "Ellipse"});
  formatGrid->addWidget(BPen, 0, 1);
  KivAddBuddyRow(formatGrid, 1, 0, "Label4", "&Style:", CBStyle);
  formatGrid->setRowStretch(2, 1);
  PageControl1->addTab(format, QStringLiteral("Format"));
  PageControl1->setCurrentIndex(0);

  auto editing = [this] { return FTool != nullptr && !FLoading; };
  connect(CBButton, &QComboBox::activated, this, [=, this](int i) {
    if (editing() && i >= 0) FTool->SetButton(TMouseButton(i));  // Left, Right, Middle
  });
  connect(CBEnable, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->SetEnableDraw(v);
  });
  connect(CBSelect, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->SetEnableSelect(v);
  });
  connect(CBSelectNew, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->SetSelectNewLines(v);
  });
  connect(UDClick, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FTool->SetClickTolerance(v);
  });
  connect(CBStyle, &QComboBox::activated, this, [=, this](int i) {
    if (editing() && i >= 0) FTool->SetStyle(TDrawLineStyle(i));
  });
}

void TDrawLineEdit::FormShow() {
  TSeriesToolEditor::FormShow();
  FTool = Edited();
  if (!FTool) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  CBButton->setCurrentIndex(FTool->Button());
  CBEnable->setChecked(FTool->EnableDraw());
  CBSelect->setChecked(FTool->EnableSelect());
  CBSelectNew->setChecked(FTool->SelectNewLines());
  UDClick->setValue(FTool->ClickTolerance());
  BPen->LinkPen(FTool->Pen());
  CBStyle->setCurrentIndex(FTool->Style());
}

void RegisterKivDrawLineEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TDrawLineEdit));
  RegisterEditorPage<TDrawLineTool>(KIV_FORM_CLASS(TDrawLineEdit));
}

void UnRegisterKivDrawLineEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
