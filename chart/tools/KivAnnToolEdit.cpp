#include "KivAnnToolEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivMarginsEditor.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivShapeEditor.h"
#include "KivStringsEditor.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TAnnotationToolEdit::TAnnotationToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("AnnotationToolEdit");
  resize(280, 234);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);

  TabText = KivNamed(new QWidget, "TabText");
  auto* text = new QFormLayout(TabText);
  MemoText = KivNamed(new QPlainTextEdit(TabText), "MemoText");
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Edit..."), TabText), "Button1");
  CBTextAlign = KivNamed(new QComboBox(TabText), "CBTextAlign");
  CBTextAlign->addItems({"Left", "Center", "Right"});
  CBCursor = KivNamed(new QComboBox(TabText), "CBCursor");
  CBVisible = KivNamed(new QCheckBox(QStringLiteral("&Visible"), TabText), "CBVisible");
  CBClip = KivNamed(new QCheckBox(QStringLiteral("C&lip Text"), TabText), "CBClip");
  text->addRow(QStringLiteral("&Text:"), MemoText);
  text->addRow(QString(), Button1);
  text->addRow(QStringLiteral("Text &alignment:"), CBTextAlign);
  text->addRow(QStringLiteral("&Cursor:"), CBCursor);
  text->addRow(CBVisible);
  text->addRow(CBClip);
  PageControl1->addTab(TabText, QStringLiteral("Options"));

  TabPosition = KivNamed(new QWidget, "TabPosition");
  auto* pos = new QFormLayout(TabPosition);
  CBPos = KivNamed(new QComboBox(TabPosition), "CBPos");
  CBPos->addItems({"Left top", "Left bottom", "Right top", "Right bottom", "Center"});
  CBCustPos = KivNamed(new QCheckBox(QStringLiteral("&Custom"), TabPosition), "CBCustPos");
  UDLeft = KivSpinEdit(TabPosition, "ECustLeft", "UDLeft", -32000, 32000, 5);
  UDTop = KivSpinEdit(TabPosition, "ECustTop", "UDTop", -32000, 32000, 5);
  CBUnits = KivNamed(new QComboBox(TabPosition), "CBUnits");
  CBUnits->addItems({"Percent", "Pixels"});
  pos->addRow(QStringLiteral("&Auto:"), CBPos);
  pos->addRow(CBCustPos);
  pos->addRow(QStringLiteral("L&eft:"), UDLeft);
  pos->addRow(QStringLiteral("T&op:"), UDTop);
  pos->addRow(QStringLiteral("&Units:"), CBUnits);
  PageControl1->addTab(TabPosition, QStringLiteral("Position"));

  TabSize = KivNamed(new QWidget, "TabSize");
  auto* size = new QFormLayout(TabSize);
  CBAutoSize = KivNamed(new QCheckBox(QStringLiteral("&Automatic"), TabSize), "CBAutoSize");
  UDWidth = KivSpinEdit(TabSize, "ECustWidth", "UDWidth", 0, 32000);
  UDHeight = KivSpinEdit(TabSize, "ECustHeight", "UDHeight", 0, 32000);
  size->addRow(CBAutoSize);
  size->addRow(QStringLiteral("&Width:"), UDWidth);
  size->addRow(QStringLiteral("&Height:"), UDHeight);
  PageControl1->addTab(TabSize, QStringLiteral("Size"));

  TabCallout = KivNamed(new QWidget, "TabCallout");
  auto* callout = new QFormLayout(TabCallout);
  BCalloutPen = KivNamed(new TButtonPen(TabCallout), "BCalloutPen");
  BCalloutPen->setText(QStringLiteral("&Border..."));
  BCalloutPointer = KivNamed(new QPushButton(QStringLiteral("&Pointer..."), TabCallout), "BCalloutPointer");
  EX = KivNamed(new QLineEdit(TabCallout), "EX");
  EY = KivNamed(new QLineEdit(TabCallout), "EY");
  EZ = KivNamed(new QLineEdit(TabCallout), "EZ");
  UDArrowDist = KivSpinEdit(TabCallout, "EArrowDist", "UDArrowDist", -32000, 32000);
  CBHead = KivNamed(new QComboBox(TabCallout), "CBHead");
  CBHead->addItems({"None", "Line", "Solid"});
  UDHeadSize = KivSpinEdit(TabCallout, "Edit1", "UDHeadSize", -10000, 10000);
  callout->addRow(BCalloutPen);
  callout->addRow(BCalloutPointer);
  auto* target = KivNamed(new QGroupBox(QStringLiteral("P&osition:"), TabCallout), "GroupBox1");
  auto* targetRows = new QFormLayout(target);
  targetRows->addRow(QStringLiteral("&X:"), EX);
  targetRows->addRow(QStringLiteral("&Y:"), EY);
  targetRows->addRow(QStringLiteral("&Z:"), EZ);
  callout->addRow(target);
  callout->addRow(QStringLiteral("&Distance:"), UDArrowDist);
  callout->addRow(QStringLiteral("&Arrow head:"), CBHead);
  callout->addRow(QStringLiteral("&Size:"), UDHeadSize);
  PageControl1->addTab(TabCallout, QStringLiteral("Callout"));

  TabMargins = KivNamed(new QWidget, "TabMargins");
  PageControl1->addTab(TabMargins, QStringLiteral("Margins"));
  ShapeEditor = InsertKivObjectForm(PageControl1, nullptr);
  MarginsEditor = new TMarginsEditor(this);
  KivPlaceOnPage(MarginsEditor, TabMargins);
  PageControl1->setCurrentWidget(TabText);

  connect(MemoText, &QPlainTextEdit::textChanged, this, [this] {
    if (FLoading || !FTool) return;
    QString t = MemoText->toPlainText();
    t.replace(u'\n', QChar(KivLineSeparator));
    t.remove(QChar(10));
    FTool->SetText(t);
  });
  connect(BCalloutPointer, &QPushButton::clicked, this, [this] {
    if (FTool && EditSeriesPointer(this, FTool->Callout())) FTool->Repaint();
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    QString t = MemoText->toPlainText();
    if (KivEditStrings(this, t)) MemoText->setPlainText(t);
  });
  connect(CBTextAlign, &QComboBox::activated, this, [this](int i) {
    if (FTool) FTool->SetTextAlignment(i == 0 ? taLeftJustify : i == 1 ? taCenter : taRightJustify);
  });
  connect(CBCursor, &QComboBox::activated, this, [this] {
    if (FTool) FTool->SetCursor(KivSetCursor(FTool->Cursor(), CBCursor->currentText()));
  });
  connect(CBVisible, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetActive(v);
  });
  connect(CBClip, &QCheckBox::clicked, this, [this](bool v) {
    if (FTool) FTool->SetClipText(v);
  });
  connect(CBPos, &QComboBox::activated, this, [this](int i) {
    if (!FTool) return;
    FTool->SetPosition(TAnnotationPosition(i));
    EnableCustomPosition();
  });
  connect(CBCustPos, &QCheckBox::clicked, this, [this](bool v) {
    if (!FTool) return;
    FTool->Shape()->SetCustomPosition(v);
    FTool->Repaint();
    EnableCustomPosition();
  });
  connect(UDLeft, &QSpinBox::valueChanged, this, [this](int v) {
    if (EditBoxWrites() && FTool->Shape()->CustomPosition()) FTool->SetLeft(v);
  });
  connect(UDTop, &QSpinBox::valueChanged, this, [this](int v) {
    if (EditBoxWrites() && FTool->Shape()->CustomPosition()) FTool->SetTop(v);
  });
  connect(CBUnits, &QComboBox::activated, this, [this](int i) {
    if (!FTool) return;
    FTool->SetPositionUnits(i == 1 ? muPixels : muPercent);
    if (i == 0) {
      UDLeft->setMaximum(100);
      UDTop->setMaximum(100);
    } else {
      UDLeft->setMaximum(32000);
      UDTop->setMaximum(32000);
    }
  });
  connect(CBAutoSize, &QCheckBox::clicked, this, [this](bool v) {
    if (!FTool) return;
    FTool->SetAutoSize(v);
    EnableCustomSize();
  });
  connect(UDWidth, &QSpinBox::valueChanged, this, [this](int v) {
    if (EditBoxWrites() && !FTool->AutoSize()) FTool->SetWidth(v);
  });
  connect(UDHeight, &QSpinBox::valueChanged, this, [this](int v) {
    if (EditBoxWrites() && !FTool->AutoSize()) FTool->SetHeight(v);
  });
  connect(EX, &QLineEdit::editingFinished, this,
          [this] { CalloutEdited(EX, &TAnnotationCallout::SetXPosition, &TAnnotationCallout::XPosition); });
  connect(EY, &QLineEdit::editingFinished, this,
          [this] { CalloutEdited(EY, &TAnnotationCallout::SetYPosition, &TAnnotationCallout::YPosition); });
  connect(EZ, &QLineEdit::editingFinished, this,
          [this] { CalloutEdited(EZ, &TAnnotationCallout::SetZPosition, &TAnnotationCallout::ZPosition); });
  connect(UDArrowDist, &QSpinBox::valueChanged, this, [this](int v) {
    if (EditBoxWrites()) FTool->Callout()->SetDistance(v);
  });
  connect(CBHead, &QComboBox::activated, this, [this](int i) {
    if (FTool) FTool->Callout()->SetArrowHead(TArrowHeadStyle(i));
  });
  connect(UDHeadSize, &QSpinBox::valueChanged, this, [this](int v) {
    if (EditBoxWrites()) FTool->Callout()->SetArrowHeadSize(v);
  });
}

void TAnnotationToolEdit::CalloutEdited(QLineEdit* edit, void (TAnnotationCallout::*set)(int),
                                        int (TAnnotationCallout::*get)() const) {
  if (FLoading || !FTool) return;
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok);
  TAnnotationCallout* callout = FTool->Callout();
  if (ok)
    (callout->*set)(v);
  else
    edit->setText(QString::number((callout->*get)()));
}

void TAnnotationToolEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TAnnotationToolEdit::FormShow() {
  if (auto* tool = Edited()) RefreshControls(tool);
  // Cursor names stay as they are.
  QWidget* const skip[] = {CBCursor};
  KivTranslateControl(this, skip);
}

void TAnnotationToolEdit::RefreshControls(TAnnotationTool* tool) {
  FLoading = true;
  FTool = tool;
  ShapeEditor->RefreshControls(tool->Shape());
  // A shape tab already open is built now that there is a shape to show.
  ShapeEditor->PC1Change(PageControl1);
  MarginsEditor->RefreshControls(tool->Shape()->Margins());
  QString text = tool->GetText();
  text.replace(QChar(KivLineSeparator), u'\n');
  MemoText->setPlainText(text);
  CBPos->setCurrentIndex(tool->Position());
  CBUnits->setCurrentIndex(tool->PositionUnits() == muPixels ? 1 : 0);
  CBTextAlign->setCurrentIndex(tool->TextAlignment() == taLeftJustify ? 0
                               : tool->TextAlignment() == taCenter   ? 1
                                                                      : 2);
  CBVisible->setChecked(tool->Active());
  CBCustPos->setChecked(tool->Shape()->CustomPosition());
  UDLeft->setValue(tool->Left());
  UDTop->setValue(tool->Top());
  UDWidth->setValue(tool->Width());
  UDHeight->setValue(tool->Height());
  CBAutoSize->setChecked(tool->AutoSize());
  CBClip->setChecked(tool->ClipText());
  TAnnotationCallout* callout = tool->Callout();
  BCalloutPen->LinkPen(callout->Arrow());
  EX->setText(QString::number(callout->XPosition()));
  EY->setText(QString::number(callout->YPosition()));
  EZ->setText(QString::number(callout->ZPosition()));
  UDArrowDist->setValue(callout->Distance());
  CBHead->setCurrentIndex(callout->ArrowHead());
  UDHeadSize->setValue(callout->ArrowHeadSize());
  KivFillCursors(CBCursor, tool->Cursor());
  KivSortComboItems(CBCursor);
  EnableCustomPosition();
  EnableCustomSize();
  FLoading = false;
}

void TAnnotationToolEdit::EnableCustomPosition() {
  auto loading = sysutils::ScopedAssign(FLoading, true);
  const bool custom = FTool && FTool->Shape()->CustomPosition();
  for (QWidget* w : {static_cast<QWidget*>(UDLeft), static_cast<QWidget*>(UDTop), static_cast<QWidget*>(CBUnits)})
    w->setEnabled(custom);
  CBCustPos->setChecked(custom);
  if (custom) {
    UDLeft->setValue(FTool->Left());
    UDTop->setValue(FTool->Top());
  }
}

void TAnnotationToolEdit::EnableCustomSize() {
  auto loading = sysutils::ScopedAssign(FLoading, true);
  const bool manual = FTool && !FTool->AutoSize();
  UDWidth->setEnabled(manual);
  UDHeight->setEnabled(manual);
  CBAutoSize->setChecked(!manual);
  if (manual) {
    UDWidth->setValue(FTool->Width());
    UDHeight->setValue(FTool->Height());
  }
}

void RegisterKivAnnToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TAnnotationToolEdit));
  RegisterEditorPage<TAnnotationTool>(KIV_FORM_CLASS(TAnnotationToolEdit));
}

void UnRegisterKivAnnToolEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
