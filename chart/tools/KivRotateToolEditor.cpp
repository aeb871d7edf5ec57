#include "KivRotateToolEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivEdiGene.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivPenDialog.h"
#include "KivTools.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TRotateToolEditor::TRotateToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("RotateToolEditor");
  auto* layout = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);
  auto* options = KivNamed(new QWidget, "TabOptions");
  auto* form = new QFormLayout(options);
  CBInverted = KivNamed(new QCheckBox(QStringLiteral("&Inverted"), options), "CBInverted");
  CBStyle = KivNamed(new QComboBox(options), "CBStyle");
  CBStyle->addItems({"All", "Rotation", "Elevation"});
  CBButton = KivNamed(new QComboBox(options), "CBButton");
  CBButton->addItems({"Left", "Middle", "Right"});
  UDSpeed = KivSpinEdit(options, "ESpeed", "UDSpeed", 0, 300, 5);
  SBInertia = KivNamed(new QScrollBar(Qt::Horizontal, options), "SBInertia");
  SBInertia->setRange(0, 100);
  LabelInertia = KivNamed(new QLabel(options), "LabelInertia");
  form->addRow(CBInverted);
  form->addRow(QStringLiteral("&Style:"), CBStyle);
  form->addRow(QStringLiteral("&Button:"), CBButton);
  form->addRow(QStringLiteral("Sp&eed:"), UDSpeed);
  form->addRow(QStringLiteral("&Inertia:"), SBInertia);
  form->addRow(QString(), LabelInertia);
  PageControl1->addTab(options, QStringLiteral("Options"));
  auto* format = KivNamed(new QWidget, "TabFormat");
  auto* form2 = new QFormLayout(format);
  BOutline = KivNamed(new TButtonPen(format), "BOutline");
  BOutline->setText(QStringLiteral("&Outline..."));
  CBCursor = KivNamed(new QComboBox(format), "CBCursor");
  auto* group = KivNamed(new QGroupBox(QStringLiteral("Preview:"), format), "GroupBox1");
  auto* preview = new QVBoxLayout(group);
  // The picture stands in the middle of the group, on the group's own background.
  ImageCursor = KivNamed(new QLabel(group), "ImageCursor");
  ImageCursor->setAlignment(Qt::AlignCenter);
  ImageCursor->setAutoFillBackground(false);
  ImageCursor->setFixedSize(40, 40);
  preview->addWidget(ImageCursor, 0, Qt::AlignCenter);
  form2->addRow(BOutline);
  form2->addRow(QStringLiteral("&Cursor:"), CBCursor);
  form2->addRow(group);
  PageControl1->addTab(format, QStringLiteral("Format"));
  PageControl1->setCurrentIndex(0);

  auto editing = [this] { return FTool != nullptr && !FLoading; };
  connect(CBInverted, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->SetInverted(v);
  });
  connect(CBStyle, &QComboBox::activated, this, [=, this](int i) {
    if (editing()) FTool->SetStyle(TRotateToolStyles(i));
  });
  connect(CBButton, &QComboBox::activated, this, [=, this](int i) {
    if (editing()) FTool->SetButton(i == 0 ? mbLeft : i == 1 ? mbMiddle : mbRight);
  });
  connect(UDSpeed, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FTool->SetSpeed(v);
  });
  connect(SBInertia, &QScrollBar::valueChanged, this, [=, this](int v) {
    LabelInertia->setText(QString::number(v));
    if (editing()) FTool->SetInertia(v);
  });
  connect(CBCursor, &QComboBox::activated, this, [=, this] {
    if (!editing()) return;
    FTool->SetCursor(KivSetCursor(FTool->Cursor(), CBCursor->currentText()));
    KivShowCursorPreview(ImageCursor, FTool->Cursor(), CBCursor->currentText());
  });
}

void TRotateToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TRotateToolEditor::FormShow() {
  FTool = Edited();
  if (!FTool) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  CBInverted->setChecked(FTool->Inverted());
  CBStyle->setCurrentIndex(FTool->Style());
  CBButton->setCurrentIndex(FTool->Button() == mbLeft ? 0 : FTool->Button() == mbMiddle ? 1 : 2);
  UDSpeed->setValue(FTool->Speed());
  SBInertia->setValue(FTool->Inertia());
  LabelInertia->setText(QString::number(FTool->Inertia()));
  BOutline->LinkPen(FTool->Pen());
  KivFillCursors(CBCursor, FTool->Cursor());
  KivSortComboItems(CBCursor);
  KivShowCursorPreview(ImageCursor, FTool->Cursor(), CBCursor->currentText());
}

void RegisterKivRotateToolEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TRotateToolEditor));
  RegisterEditorPage<TRotateTool>(KIV_FORM_CLASS(TRotateToolEditor));
}

void UnRegisterKivRotateToolEditorUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
