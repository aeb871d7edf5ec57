#include "KivMagnifyToolEdit.h"
#include "Numeric.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "KivAnnToolEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivMagnifyTool.h"
#include "KivPenDialog.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TMagnifyToolEditor::TMagnifyToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("MagnifyToolEditor");
  auto* layout = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  auto* grid = new QGridLayout(TabOptions);
  CBFollow = KivCheckBox(TabOptions, "CBFollow", "&Follow mouse");
  grid->addWidget(CBFollow, 0, 0, 1, 2);
  GroupBox1 = KivNamed(new QGroupBox(QStringLiteral("&Zoom %:"), TabOptions), "GroupBox1");
  auto* zoom = new QVBoxLayout(GroupBox1);
  TBFactor = KivNamed(new QSlider(Qt::Horizontal, GroupBox1), "TBFactor");
  TBFactor->setRange(1, 100);
  TBFactor->setTickInterval(5);
  TBFactor->setTickPosition(QSlider::TicksBelow);
  zoom->addWidget(TBFactor);
  auto* marks = new QHBoxLayout;
  for (const char* mark : {"0", "25", "50", "100%"}) {
    marks->addWidget(new QLabel(QString::fromLatin1(mark), GroupBox1));
    marks->addStretch(1);
  }
  zoom->addLayout(marks);
  grid->addWidget(GroupBox1, 1, 0, 1, 2);
  BBorder = KivNamed(new TButtonPen(TabOptions), "BBorder");
  BBorder->setText(QStringLiteral("&Border..."));
  grid->addWidget(BBorder, 2, 0);
  CBCircled = KivCheckBox(TabOptions, "CBCircled", "C&ircled");
  grid->addWidget(CBCircled, 2, 1);
  CBCursor = KivNamed(new QComboBox(TabOptions), "CBCursor");
  KivAddBuddyRow(grid, 3, 0, "LCursor", "&Cursor:", CBCursor);
  CBDrag = KivCheckBox(TabOptions, "CBDrag", "Allow &Drag");
  CBResize = KivCheckBox(TabOptions, "CBResize", "Allow &Resize");
  grid->addWidget(CBDrag, 4, 0);
  grid->addWidget(CBResize, 4, 1);
  UDWheel = KivSpinEdit(TabOptions, "Edit1", "UDWheel", -100, 100);
  UDWheel->setSuffix(QStringLiteral("%"));
  KivAddBuddyRow(grid, 5, 0, "LWheel", "Mouse &Wheel zoom:", UDWheel);
  grid->setRowStretch(6, 1);

  connect(CBFollow, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetFollowMouse(v);
  });
  connect(TBFactor, &QSlider::valueChanged, this, [this](int v) {
    if (!FLoading && FTool) FTool->SetPercent(v);
  });
  connect(CBCircled, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetCircled(v);
  });
  connect(CBCursor, &QComboBox::activated, this, [this] {
    if (FTool) FTool->SetCursor(KivSetCursor(FTool->Cursor(), CBCursor->currentText()));
  });
  connect(CBDrag, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetAllowDrag(v);
  });
  connect(CBResize, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetAllowResize(v);
  });
  connect(UDWheel, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FLoading && FTool && isVisible()) FTool->SetWheelZoom(v);
  });
}

TMagnifyToolEditor::~TMagnifyToolEditor() {
  delete AnnotationPage;
}

void TMagnifyToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TMagnifyToolEditor::FormShow() {
  FTool = Edited();
  if (!FTool) return;
  {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    CBFollow->setChecked(FTool->FollowMouse());
    TBFactor->setValue(int(Round(FTool->Percent())));
    BBorder->LinkPen(FTool->Pen());
    CBCircled->setChecked(FTool->Circled());
    KivFillCursors(CBCursor, FTool->Cursor());
    CBDrag->setChecked(FTool->AllowDrag());
    CBResize->setChecked(FTool->AllowResize());
    UDWheel->setValue(FTool->WheelZoom());
  }
  if (AnnotationPage) return;
  // The annotation page edits the same tool; its "Position" and "Size" tabs move here.
  AnnotationPage = new TAnnotationToolEdit(nullptr);
  KivSetFormTag(AnnotationPage, FTool);
  AnnotationPage->RefreshControls(FTool);
  AnnotationPage->CBAutoSize->hide();
  PageControl1->addTab(AnnotationPage->TabPosition, QStringLiteral("Position"));
  PageControl1->addTab(AnnotationPage->TabSize, QStringLiteral("Size"));
  KivTranslateControl(AnnotationPage);
  QWidget* const skip[] = {CBCursor};
  KivTranslateControl(this, skip);
}

void RegisterKivMagnifyToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TMagnifyToolEditor));
  RegisterEditorPage<TMagnifyTool>(KIV_FORM_CLASS(TMagnifyToolEditor));
}

void UnRegisterKivMagnifyToolEditUnit() {
  UnRegisterEditorPage<TMagnifyTool>(KIV_FORM_CLASS(TMagnifyToolEditor));
  UnRegisterClass(KIV_FORM_CLASS(TMagnifyToolEditor));
}
