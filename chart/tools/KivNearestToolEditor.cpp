#include "KivNearestToolEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivNearestTool.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TNearestToolEdit::TNearestToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("NearestToolEdit");
  auto* page = KivNamed(new QWidget(this), "PanelOptions");
  auto* grid = new QGridLayout(page);
  BPen = KivNamed(new TButtonPen(page), "BPen");
  BPen->setText(QStringLiteral("&Pen..."));
  KivRoomForSample(BPen);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Brush..."), page), "Button1");
  BLine = KivNamed(new TButtonPen(page), "BLine");
  BLine->setText(QStringLiteral("&Line..."));
  KivRoomForSample(BLine);
  UDSize = KivSpinEdit(page, "Edit1", "UDSize", 0, 200);
  CBStyle = KivComboFlat(page, "CBStyle", {"None", "Circle", "Rectangle", "Diamond", "Series"});
  CBFull = KivCheckBox(page, "CBFull", "&Full Repaint");
  grid->addWidget(BPen, 0, 0);
  grid->addWidget(Button1, 0, 1);
  grid->addWidget(BLine, 0, 2);
  KivAddBuddyRow(grid, 1, 0, "Label2", "S&ize:", UDSize);
  KivAddBuddyRow(grid, 2, 0, "Label3", "S&tyle:", CBStyle);
  grid->addWidget(CBFull, 3, 0, 1, 3);
  grid->setRowStretch(4, 1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, page, 1);

  auto editing = [this] { return FNearest != nullptr && !FLoading; };
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FNearest) EditChartBrush(this, FNearest->Brush());
  });
  connect(UDSize, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FNearest->SetSize(v);
  });
  connect(CBStyle, &QComboBox::activated, this, [=, this](int i) {
    if (editing() && i >= 0) FNearest->SetStyle(TNearestToolStyle(i));
  });
  connect(CBFull, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FNearest->SetFullRepaint(v);
  });
}

void TNearestToolEdit::FormShow() {
  TSeriesToolEditor::FormShow();
  FNearest = Edited();
  if (FNearest == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  BPen->LinkPen(FNearest->Pen());
  BLine->LinkPen(FNearest->LinePen());
  UDSize->setValue(FNearest->Size());
  CBStyle->setCurrentIndex(FNearest->Style());
  CBFull->setChecked(FNearest->FullRepaint());
}

void RegisterKivNearestToolEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TNearestToolEdit));
  RegisterEditorPage<TNearestTool>(KIV_FORM_CLASS(TNearestToolEdit));
}

void UnRegisterKivNearestToolEditorUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
