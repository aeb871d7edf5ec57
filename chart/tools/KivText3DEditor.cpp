#include "KivText3DEditor.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFontEditor.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivStringsEditor.h"
#include "KivText3D.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

namespace {
QSlider* AngleBar(QWidget* parent, const char* name) {
  auto* bar = KivNamed(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(0, 360);
  bar->setTickInterval(10);
  bar->setTickPosition(QSlider::TicksBelow);
  return bar;
}
}  // namespace

TText3DEditor::TText3DEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("Text3DEditor");
  auto* layout = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);

  TabFormat = KivNamed(new QWidget, "TabFormat");
  auto* format = new QFormLayout(TabFormat);
  MemoText = KivNamed(new QPlainTextEdit(TabFormat), "MemoText");
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), TabFormat), "Button1");
  Button2 = KivNamed(new QPushButton(QStringLiteral("&Edit..."), TabFormat), "Button2");
  format->addRow(KivBuddyLabel(TabFormat, "Label1", "&Text:", MemoText), MemoText);
  format->addRow(Button2);
  format->addRow(Button1);
  PageControl1->addTab(TabFormat, QStringLiteral("Format"));

  TabFont = KivNamed(new QWidget, "TabFont");
  PageControl1->addTab(TabFont, QStringLiteral("Font"));

  TabPosition = KivNamed(new QWidget, "TabPosition");
  auto* position = new QFormLayout(TabPosition);
  UDLeft = KivSpinEdit(TabPosition, "ECustLeft", "UDLeft", -32000, 32000);
  UDTop = KivSpinEdit(TabPosition, "ECustTop", "UDTop", -32000, 32000);
  UDZ = KivSpinEdit(TabPosition, "Edit1", "UDZ", -32000, 32000);
  position->addRow(KivBuddyLabel(TabPosition, "Label2", "&Left:", UDLeft), UDLeft);
  position->addRow(KivBuddyLabel(TabPosition, "Label3", "&Top:", UDTop), UDTop);
  position->addRow(KivBuddyLabel(TabPosition, "Label4", "&Z:", UDZ), UDZ);
  PageControl1->addTab(TabPosition, QStringLiteral("Position"));

  TabRotation = KivNamed(new QWidget, "TabRotation");
  auto* rotation = new QFormLayout(TabRotation);
  TBRotation = AngleBar(TabRotation, "TBRotation");
  TBElevation = AngleBar(TabRotation, "TBElevation");
  TBTilt = AngleBar(TabRotation, "TBTilt");
  LRotation = KivNamed(new QLabel(QStringLiteral("0"), TabRotation), "LRotation");
  LElevation = KivNamed(new QLabel(QStringLiteral("0"), TabRotation), "LElevation");
  LTilt = KivNamed(new QLabel(QStringLiteral("0"), TabRotation), "LTilt");
  rotation->addRow(KivBuddyLabel(TabRotation, "Label5", "&Rotation:", TBRotation), TBRotation);
  rotation->addRow(QString(), LRotation);
  rotation->addRow(KivBuddyLabel(TabRotation, "Label6", "&Elevation:", TBElevation), TBElevation);
  rotation->addRow(QString(), LElevation);
  rotation->addRow(KivBuddyLabel(TabRotation, "Label7", "&Tilt:", TBTilt), TBTilt);
  rotation->addRow(QString(), LTilt);
  PageControl1->addTab(TabRotation, QStringLiteral("Rotation"));
  PageControl1->setCurrentIndex(0);

  auto editing = [this] { return FTool != nullptr && !FLoading; };
  connect(MemoText, &QPlainTextEdit::textChanged, this, [=, this] {
    if (!editing()) return;
    QString t = MemoText->toPlainText();
    t.replace(u'\n', QChar(KivLineSeparator));
    t.remove(QChar(10));
    FTool->SetText(t);
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FTool) EditChartBrush(this, FTool->Brush());
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    QString t = MemoText->toPlainText();
    if (KivEditStrings(this, t)) MemoText->setPlainText(t);
  });
  // Positions are written only while the page is showing, not while spin boxes settle.
  auto position3D = [=, this](QSpinBox* spin, void (TFloatXYZ::*set)(double)) {
    connect(spin, &QSpinBox::valueChanged, this, [=, this](int v) {
      if (editing() && isVisible()) (FTool->Position()->*set)(v);
    });
  };
  position3D(UDLeft, &TFloatXYZ::SetX);
  position3D(UDTop, &TFloatXYZ::SetY);
  position3D(UDZ, &TFloatXYZ::SetZ);
  auto angle = [=, this](QSlider* bar, QLabel* label, void (TFloatXYZ::*set)(double)) {
    connect(bar, &QSlider::valueChanged, this, [=, this](int v) {
      label->setText(QString::number(v));
      if (editing()) (FTool->Rotation()->*set)(v);
    });
  };
  angle(TBRotation, LRotation, &TFloatXYZ::SetX);
  angle(TBElevation, LElevation, &TFloatXYZ::SetY);
  angle(TBTilt, LTilt, &TFloatXYZ::SetZ);
}

void TText3DEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TText3DEditor::FormShow() {
  FTool = Edited();
  if (FTool == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  MemoText->setPlainText(FTool->Text().split(QChar(KivLineSeparator)).join(u'\n'));
  UDLeft->setValue(int(Round(FTool->Position()->X())));
  UDTop->setValue(int(Round(FTool->Position()->Y())));
  UDZ->setValue(int(Round(FTool->Position()->Z())));
  TBRotation->setValue(int(Round(FTool->Rotation()->X())));
  TBElevation->setValue(int(Round(FTool->Rotation()->Y())));
  TBTilt->setValue(int(Round(FTool->Rotation()->Z())));
  if (FontEditor == nullptr) FontEditor = InsertKivFontEditor(TabFont);
  FontEditor->RefreshControls(FTool->Font());
}

void RegisterKivText3DEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TText3DEditor));
  RegisterEditorPage<TText3DTool>(KIV_FORM_CLASS(TText3DEditor));
}

void UnRegisterKivText3DEditorUnit() {
  UnRegisterEditorPage<TText3DTool>(KIV_FORM_CLASS(TText3DEditor));
  UnRegisterClass(KIV_FORM_CLASS(TText3DEditor));
}
