#include "KivColorToolsEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivBackImageEditor.h"
#include "KivBrushDialog.h"
#include "KivColorTools.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

namespace {
// The tabs go between the axis row and the page's closing stretch.
void AddBelowAxisRow(QDialog* page, QWidget* widget) {
  static_cast<QVBoxLayout*>(page->layout())->insertWidget(1, widget);
}

// False, leaving the value alone, while the text is not a number.
bool TypedValue(const QLineEdit* edit, double& value) {
  return TryStrToFloat(edit->text().trimmed().toStdString(), value);
}

QString ValueText(double v) {
  return QString::fromStdString(FloatToStr(v));
}
}  // namespace

// ================================================================ colour line page

TColorLineToolEditor::TColorLineToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("ColorLineToolEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  auto* tabValue = KivNamed(new QWidget, "TabValue");
  auto* form = new QFormLayout(tabValue);
  EValue = KivNamed(new QLineEdit(tabValue), "EValue");
  CBStyle = KivNamed(new QComboBox(tabValue), "CBStyle");
  CBStyle->addItems({"Custom", "Axis Maximum", "Axis Center", "Axis Minimum"});
  form->addRow(KivBuddyLabel(tabValue, "Label2", "&Value: ", EValue), EValue);
  form->addRow(KivBuddyLabel(tabValue, "Label3", "&Style:", CBStyle), CBStyle);
  PageControl1->addTab(tabValue, QStringLiteral("Value"));
  auto* tabOptions = KivNamed(new QWidget, "TabOptions");
  auto* options = new QVBoxLayout(tabOptions);
  CBAllowDrag = KivCheckBox(tabOptions, "CBAllowDrag", "Allow &Drag");
  CBDragRepaint = KivCheckBox(tabOptions, "CBDragRepaint", "Drag &Repaint");
  CBNoLimitDrag = KivCheckBox(tabOptions, "CBNoLimitDrag", "No &Limit Drag");
  CBDrawBehind = KivCheckBox(tabOptions, "CBDrawBehind", "Dra&w Behind");
  CBDraw3D = KivCheckBox(tabOptions, "CBDraw3D", "Draw &3D");
  CBDraw3D->setChecked(true);
  for (QCheckBox* box : {CBAllowDrag, CBDragRepaint, CBNoLimitDrag, CBDrawBehind, CBDraw3D})
    options->addWidget(box);
  options->addStretch(1);
  PageControl1->addTab(tabOptions, QStringLiteral("Options"));
  AddBelowAxisRow(this, PageControl1);

  connect(EValue, &QLineEdit::textEdited, this, [this] { EValueChange(); });
  connect(CBStyle, &QComboBox::activated, this, [this] { CBStyleChange(); });
  connect(CBAllowDrag, &QCheckBox::clicked, this, [this](bool v) {
    if (FLine) FLine->SetAllowDrag(v);
  });
  connect(CBDragRepaint, &QCheckBox::clicked, this, [this](bool v) {
    if (FLine) FLine->SetDragRepaint(v);
  });
  connect(CBNoLimitDrag, &QCheckBox::clicked, this, [this](bool v) {
    if (FLine) FLine->SetNoLimitDrag(v);
  });
  connect(CBDrawBehind, &QCheckBox::clicked, this, [this](bool v) {
    if (FLine) FLine->SetDrawBehind(v);
  });
  connect(CBDraw3D, &QCheckBox::clicked, this, [this](bool v) {
    if (FLine) FLine->SetDraw3D(v);
  });
}

void TColorLineToolEditor::FormShow() {
  TAxisToolEditor::FormShow();
  FLoading = true;
  sysutils::ScopeGuard loaded([this] { FLoading = false; });
  FLine = Edited();
  if (FLine == nullptr) return;
  EValue->setText(ValueText(FLine->Value()));
  EValue->setEnabled(FLine->Style() == clCustom);
  CBStyle->setCurrentIndex(FLine->Style());
  CBAllowDrag->setChecked(FLine->AllowDrag());
  CBDragRepaint->setChecked(FLine->DragRepaint());
  CBNoLimitDrag->setChecked(FLine->NoLimitDrag());
  CBDrawBehind->setChecked(FLine->DrawBehind());
  CBDraw3D->setChecked(FLine->Draw3D());
}

void TColorLineToolEditor::EValueChange() {
  double v = 0;
  if (FLoading || FLine == nullptr || !TypedValue(EValue, v)) return;
  FLine->SetValue(v);
  CBStyle->setCurrentIndex(FLine->Style());
}

void TColorLineToolEditor::CBStyleChange() {
  if (FLoading || FLine == nullptr || CBStyle->currentIndex() < 0) return;
  FLine->SetStyle(TColorLineStyle(CBStyle->currentIndex()));
  EValue->setEnabled(FLine->Style() == clCustom);
}

// ================================================================ colour band page

TColorBandToolEditor::TColorBandToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("ColorBandToolEditor");
  BPattern = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), PanelTop), "BPattern");
  PanelTop->layout()->addWidget(BPattern);

  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  auto* tabValues = KivNamed(new QWidget, "TabValues");
  auto* grid = new QGridLayout(tabValues);
  EStart = KivNamed(new QLineEdit(tabValues), "EStart");
  CBStart = KivCheckBox(tabValues, "CBStart", "Allo&w drag");
  BStart = KivNamed(new TButtonPen(tabValues), "BStart");
  BStart->setText(QStringLiteral("B&order..."));
  CBStartActive = KivCheckBox(tabValues, "CBStartActive", "Active");
  EEnd = KivNamed(new QLineEdit(tabValues), "EEnd");
  CBEnd = KivCheckBox(tabValues, "CBEnd", "Allow &drag");
  BEnd = KivNamed(new TButtonPen(tabValues), "BEnd");
  BEnd->setText(QStringLiteral("Bo&rder..."));
  CBEndActive = KivCheckBox(tabValues, "CBEndActive", "Active");
  KivAddBuddyRow(grid, 0, 0, "LStart", "&Start value:", EStart);
  grid->addWidget(CBStart, 0, 2);
  grid->addWidget(BStart, 0, 3);
  grid->addWidget(CBStartActive, 0, 4);
  KivAddBuddyRow(grid, 1, 0, "LEnd", "&End value:", EEnd);
  grid->addWidget(CBEnd, 1, 2);
  grid->addWidget(BEnd, 1, 3);
  grid->addWidget(CBEndActive, 1, 4);
  grid->setRowStretch(2, 1);
  PageControl1->addTab(tabValues, QStringLiteral("Values"));

  auto* tabOptions = KivNamed(new QWidget, "TabOptions");
  auto* options = new QGridLayout(tabOptions);
  BGradient = KivNamed(new TButtonGradient(tabOptions), "BGradient");
  BGradient->setText(QStringLiteral("&Gradient..."));
  ButtonColor1 = KivNamed(new TButtonColor(tabOptions), "ButtonColor1");
  ButtonColor1->setText(QStringLiteral("&Color..."));
  ETrans = KivSpinEdit(tabOptions, "ETrans", "UDTrans", 0, 100);
  CBDrawBehind = KivCheckBox(tabOptions, "CBDrawBehind", "&Draw Behind");
  CBBeforeAxes = KivCheckBox(tabOptions, "CBBeforeAxes", "&Draw Behind A&xes");
  CBCursor = KivNamed(new QComboBox(tabOptions), "CBCursor");
  options->addWidget(BGradient, 0, 0);
  options->addWidget(ButtonColor1, 0, 1);
  KivAddBuddyRow(options, 1, 0, "LTrans", "&Transparency:", ETrans);
  options->addWidget(CBDrawBehind, 2, 0, 1, 2);
  options->addWidget(CBBeforeAxes, 3, 0, 1, 2);
  KivAddBuddyRow(options, 4, 0, "LCursor", "C&ursor:", CBCursor);
  options->setRowStretch(5, 1);
  PageControl1->addTab(tabOptions, QStringLiteral("Options"));

  auto* tabPicture = KivNamed(new QWidget, "TabPicture");
  ImageEditor = InsertImageEditor(tabPicture);
  PageControl1->addTab(tabPicture, QStringLiteral("Picture"));
  AddBelowAxisRow(this, PageControl1);

  auto editing = [this] { return FBand != nullptr && !FLoading; };
  connect(BPattern, &QPushButton::clicked, this, [=, this] {
    if (FBand) EditChartBrush(this, FBand->Brush());
  });
  connect(EStart, &QLineEdit::textEdited, this, [this] { EStartChange(); });
  connect(EEnd, &QLineEdit::textEdited, this, [this] { EEndChange(); });
  for (QCheckBox* box : {CBStart, CBStartActive})
    connect(box, &QCheckBox::clicked, this, [=, this](bool v) {
      if (editing()) SetEdgeActive(true, v);
    });
  for (QCheckBox* box : {CBEnd, CBEndActive})
    connect(box, &QCheckBox::clicked, this, [=, this](bool v) {
      if (editing()) SetEdgeActive(false, v);
    });
  connect(ETrans, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FBand->SetTransparency(v);
  });
  connect(CBDrawBehind, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FBand->SetDrawBehind(v);
  });
  connect(CBBeforeAxes, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FBand->SetDrawBehindAxes(v);
  });
  connect(CBCursor, &QComboBox::activated, this, [=, this] {
    if (editing()) FBand->SetCursor(KivSetCursor(FBand->Cursor(), CBCursor->currentText()));
  });
}

void TColorBandToolEditor::FormShow() {
  TAxisToolEditor::FormShow();
  FBand = Edited();
  if (FBand == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  EStart->setText(ValueText(FBand->StartValue()));
  EEnd->setText(ValueText(FBand->EndValue()));
  RefreshEdges();
  BStart->LinkPen(FBand->StartLinePen());
  BEnd->LinkPen(FBand->EndLinePen());
  BGradient->LinkGradient(FBand->Gradient());
  ButtonColor1->LinkProperty(FBand, QStringLiteral("Color"));
  ETrans->setValue(FBand->Transparency());
  CBDrawBehind->setChecked(FBand->DrawBehind());
  CBBeforeAxes->setChecked(FBand->DrawBehindAxes());
  KivFillCursors(CBCursor, FBand->Cursor());
  ImageEditor->RefreshControls(FBand->GetPicture());
}

void TColorBandToolEditor::RefreshEdges() {
  CBStart->setChecked(FBand->ResizeStart());
  CBStartActive->setChecked(FBand->ResizeStart());
  CBEnd->setChecked(FBand->ResizeEnd());
  CBEndActive->setChecked(FBand->ResizeEnd());
}

void TColorBandToolEditor::SetEdgeActive(bool start, bool active) {
  if (start)
    FBand->SetResizeStart(active);
  else
    FBand->SetResizeEnd(active);
  RefreshEdges();
}

void TColorBandToolEditor::EStartChange() {
  double v = 0;
  if (FBand != nullptr && !FLoading && TypedValue(EStart, v)) FBand->SetStartValue(v);
}

void TColorBandToolEditor::EEndChange() {
  double v = 0;
  if (FBand != nullptr && !FLoading && TypedValue(EEnd, v)) FBand->SetEndValue(v);
}

void RegisterKivColorToolsEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TColorLineToolEditor));
  RegisterEditorPage<TColorLineTool>(KIV_FORM_CLASS(TColorLineToolEditor));
  RegisterClass(KIV_FORM_CLASS(TColorBandToolEditor));
  RegisterEditorPage<TColorBandTool>(KIV_FORM_CLASS(TColorBandToolEditor));
}

void UnRegisterKivColorToolsEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
