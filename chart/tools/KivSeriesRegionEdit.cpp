#include "KivSeriesRegionEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivSeriesRegion.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

namespace {
// The typed number, or the old value while the text is not one.
double TypedValue(const QLineEdit* edit, double old) {
  double v = 0;
  return TryStrToFloat(edit->text().trimmed().toStdString(), v) ? v : old;
}

QString ValueText(double v) {
  return QString::fromStdString(FloatToStr(v));
}
}  // namespace

TSeriesRegionEditor::TSeriesRegionEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("SeriesRegionEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");

  QWidget* tabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  auto* options = new QVBoxLayout(tabOptions);
  auto* bounds = KivNamed(new QGroupBox(QStringLiteral("&Bounds:"), tabOptions), "GroupBox1");
  auto* boundsGrid = new QGridLayout(bounds);
  CBAutoBounds = KivCheckBox(bounds, "CBAutoBounds", "&Automatic");
  ELower = KivNamed(new QLineEdit(bounds), "ELower");
  EUpper = KivNamed(new QLineEdit(bounds), "EUpper");
  boundsGrid->addWidget(CBAutoBounds, 0, 0, 1, 2);
  KivAddBuddyRow(boundsGrid, 1, 0, "Label2", "&Lower:", ELower);
  KivAddBuddyRow(boundsGrid, 2, 0, "Label3", "&Upper:", EUpper);
  auto* origin = KivNamed(new QGroupBox(QStringLiteral("Origin:"), tabOptions), "GroupBox2");
  auto* originGrid = new QGridLayout(origin);
  CBUseOrigin = KivCheckBox(origin, "CBUseOrigin", "&Use origin");
  EOrigin = KivNamed(new QLineEdit(origin), "EOrigin");
  originGrid->addWidget(CBUseOrigin, 0, 0, 1, 2);
  KivAddBuddyRow(originGrid, 1, 0, "Label4", "&Origin:", EOrigin);
  options->addWidget(bounds);
  options->addWidget(origin);
  options->addStretch(1);

  QWidget* tabFormat = KivAddSheet(PageControl1, "TabFormat", "Format");
  auto* format = new QGridLayout(tabFormat);
  ButtonPen1 = KivNamed(new TButtonPen(tabFormat), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Border..."));
  ButtonColor1 = KivNamed(new TButtonColor(tabFormat), "ButtonColor1");
  ButtonColor1->setText(QStringLiteral("&Color..."));
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), tabFormat), "Button1");
  CBBehind = KivCheckBox(tabFormat, "CBBehind", "&Draw Behind");
  UDTransp = KivSpinEdit(tabFormat, "ETransp", "UDTransp", 0, 100);
  format->addWidget(ButtonPen1, 0, 0);
  format->addWidget(ButtonColor1, 0, 1);
  format->addWidget(Button1, 1, 0);
  format->addWidget(CBBehind, 1, 1);
  KivAddBuddyRow(format, 2, 0, "Label5", "&Transparency:", UDTransp);
  format->setRowStretch(3, 1);

  TabGradient = KivAddSheet(PageControl1, "TabGradient", "Gradient");
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, PageControl1);

  auto editing = [this] { return FRegion != nullptr && !FFilling; };
  connect(CBAutoBounds, &QCheckBox::clicked, this, [=, this](bool v) {
    if (!editing()) return;
    FRegion->SetAutoBounds(v);
    EnableBounds();
  });
  connect(ELower, &QLineEdit::textChanged, this, [=, this] {
    if (editing()) FRegion->SetLowerBound(TypedValue(ELower, FRegion->LowerBound()));
  });
  connect(EUpper, &QLineEdit::textChanged, this, [=, this] {
    if (editing()) FRegion->SetUpperBound(TypedValue(EUpper, FRegion->UpperBound()));
  });
  connect(CBUseOrigin, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FRegion->SetUseOrigin(v);
  });
  connect(EOrigin, &QLineEdit::textChanged, this, [=, this] {
    if (editing()) FRegion->SetOrigin(TypedValue(EOrigin, FRegion->Origin()));
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FRegion) EditChartBrush(this, FRegion->Brush());
  });
  connect(CBBehind, &QCheckBox::clicked, this, [this](bool v) {
    if (FRegion) FRegion->SetDrawBehind(v);
  });
  connect(UDTransp, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FRegion->SetTransparency(v);
  });
}

void TSeriesRegionEditor::EnableBounds() {
  const bool custom = FRegion && !FRegion->AutoBounds();
  ELower->setEnabled(custom);
  EUpper->setEnabled(custom);
}

void TSeriesRegionEditor::FormShow() {
  FFilling = true;
  sysutils::ScopeGuard filled([this] { FFilling = false; });
  TSeriesToolEditor::FormShow();
  FRegion = Edited();
  if (FRegion == nullptr) return;
  CBAutoBounds->setChecked(FRegion->AutoBounds());
  ELower->setText(ValueText(FRegion->LowerBound()));
  EUpper->setText(ValueText(FRegion->UpperBound()));
  EnableBounds();
  CBUseOrigin->setChecked(FRegion->UseOrigin());
  EOrigin->setText(ValueText(FRegion->Origin()));
  ButtonPen1->LinkPen(FRegion->Pen());
  ButtonColor1->LinkProperty(FRegion, QStringLiteral("Color"));
  CBBehind->setChecked(FRegion->DrawBehindSeries());
  UDTransp->setValue(FRegion->Transparency());
  if (GradientEditor)
    GradientEditor->RefreshGradient(FRegion->Gradient());
  else
    GradientEditor = InsertKivGradientEditor(TabGradient, FRegion->Gradient());
}

void RegisterKivSeriesRegionEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSeriesRegionEditor));
  RegisterEditorPage<TSeriesRegionTool>(KIV_FORM_CLASS(TSeriesRegionEditor));
}

void UnRegisterKivSeriesRegionEditUnit() {
  UnRegisterEditorPage<TSeriesRegionTool>(KIV_FORM_CLASS(TSeriesRegionEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSeriesRegionEditor));
}
