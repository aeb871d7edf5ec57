#include "KivBarEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivConst.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "KivStackBarEdit.h"

namespace {
QSpinBox* Spin(QWidget* parent, const char* name, int minimum, int maximum, int step) {
  auto* spin = KivNamed(new QSpinBox(parent), name);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  return spin;
}

void AddRow(QGridLayout* grid, int row, QWidget* parent, const char* name, const char* text, QWidget* control) {
  auto* label = KivNamed(new QLabel(QString::fromLatin1(text), parent), name);
  label->setBuddy(control);
  grid->addWidget(label, row, 0);
  grid->addWidget(control, row, 1);
}
}  // namespace

TBarSeriesEditor::TBarSeriesEditor(QWidget* owner) : TSeriesEditorPage(owner) {
  setObjectName("BarSeriesEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabFormat = KivNamed(new QWidget, "TabFormat");
  TabSize = KivNamed(new QWidget, "TabSize");
  TabShadow = KivNamed(new QWidget, "TabShadow");
  TabBorder = KivNamed(new QWidget, "TabBorder");
  PageControl1->addTab(TabFormat, "Format");
  PageControl1->addTab(TabSize, "Size");
  PageControl1->addTab(TabShadow, "Shadow");
  PageControl1->addTab(TabBorder, "Border");

  CBBarStyle = KivNamed(new TComboFlat(TabFormat), "CBBarStyle");
  for (const char* s : {"Rectangle", "Pyramid", "Invert. Pyramid", "Cylinder", "Ellipse", "Arrow", "Rect. Gradient",
                        "Cone", "Bevel", "Slant Cube", "Diamond", "Invert. Arrow", "Invert. Cone"})
    CBBarStyle->Add(QString::fromLatin1(s));
  LStyle = KivNamed(new QLabel("St&yle:", TabFormat), "LStyle");
  LStyle->setBuddy(CBBarStyle);
  BBarBrush = KivNamed(new QPushButton("&Pattern...", TabFormat), "BBarBrush");
  CBColorEach = KivNamed(new QCheckBox("Color &Each", TabFormat), "CBColorEach");
  BBarColor = KivNamed(new TButtonColor(TabFormat), "BBarColor");
  BBarColor->setText("&Color...");
  BGradient = KivNamed(new QPushButton("&Gradient...", TabFormat), "BGradient");
  BTickLines = KivNamed(new TButtonPen(TabFormat), "BTickLines");
  BTickLines->setText("&Tick lines...");
  CBDarkBar = KivNamed(new QCheckBox("&Dark Bar 3D Sides", TabFormat), "CBDarkBar");
  TBTransparency = KivNamed(new QSlider(Qt::Horizontal, TabFormat), "TBTransparency");
  TBTransparency->setRange(0, 100);
  auto* format = new QGridLayout(TabFormat);
  format->addWidget(LStyle, 0, 0);
  format->addWidget(CBBarStyle, 0, 1);
  format->addWidget(BBarBrush, 1, 0);
  format->addWidget(BBarColor, 1, 1);
  format->addWidget(CBColorEach, 2, 1);
  format->addWidget(BGradient, 2, 0);
  format->addWidget(BTickLines, 3, 0);
  format->addWidget(CBDarkBar, 3, 1);
  AddRow(format, 4, TabFormat, "LTransparency", "&Transparency:", TBTransparency);
  format->setRowStretch(5, 1);
  format->setColumnStretch(2, 1);

  SEBarWidth = Spin(TabSize, "SEBarWidth", 1, 100, 5);
  SEBarOffset = Spin(TabSize, "SEBarOffset", -100, 100, 5);
  SEBarDepth = Spin(TabSize, "SEBarDepth", 1, 100, 5);
  CBBarSideMargins = KivNamed(new QCheckBox("Bar S&ide Margins", TabSize), "CBBarSideMargins");
  CBMarksAutoPosition = KivNamed(new QCheckBox("&Auto Mark Position", TabSize), "CBMarksAutoPosition");
  auto* size = new QGridLayout(TabSize);
  AddRow(size, 0, TabSize, "LBarWidth", "% Bar &Width:", SEBarWidth);
  AddRow(size, 1, TabSize, "LBarOffset", "% Bar O&ffset:", SEBarOffset);
  AddRow(size, 2, TabSize, "LBarDepth", "% Bar &Depth:", SEBarDepth);
  size->addWidget(CBBarSideMargins, 3, 0, 1, 2);
  size->addWidget(CBMarksAutoPosition, 4, 0, 1, 2);
  size->setRowStretch(5, 1);

  ShadowEditor = InsertKivShadowEditor(TabShadow);

  BBarPen = KivNamed(new TButtonPen(TabBorder), "BBarPen");
  BBarPen->setText("&Border...");
  SEBevel = Spin(TabBorder, "SEBevel", 0, 100, 1);
  SEDarkPen = Spin(TabBorder, "SEDarkPen", 0, 255, 5);
  auto* border = new QGridLayout(TabBorder);
  border->addWidget(BBarPen, 0, 0);
  AddRow(border, 1, TabBorder, "LBevel", "Be&vel size:", SEBevel);
  AddRow(border, 2, TabBorder, "LDarkPen", "Dark Border:", SEDarkPen);
  border->setRowStretch(3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  PageControl1->setCurrentWidget(TabFormat);
  resize(360, 210);

  connect(CBBarStyle, &QComboBox::activated, this, [this] { BarStyleChange(); });
  connect(BBarBrush, &QPushButton::clicked, this, [this] { BarBrushClick(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(BGradient, &QPushButton::clicked, this, [this] { GradientClick(); });
  connect(CBDarkBar, &QCheckBox::clicked, this, [this] { DarkBarClick(); });
  connect(TBTransparency, &QSlider::valueChanged, this, [this] { TransparencyChange(); });
  connect(SEBarWidth, &QSpinBox::valueChanged, this, [this] { BarWidthChange(); });
  connect(SEBarOffset, &QSpinBox::valueChanged, this, [this] { BarOffsetChange(); });
  connect(SEBarDepth, &QSpinBox::valueChanged, this, [this] { BarDepthChange(); });
  connect(CBBarSideMargins, &QCheckBox::clicked, this, [this] { SideMarginsClick(); });
  connect(CBMarksAutoPosition, &QCheckBox::clicked, this, [this] { AutoMarkPositionClick(); });
  connect(SEBevel, &QSpinBox::valueChanged, this, [this] { BevelChange(); });
  connect(SEDarkPen, &QSpinBox::valueChanged, this, [this] { DarkPenChange(); });
}

TBarSeriesEditor::~TBarSeriesEditor() { TFormKivSeries::FreeSeriesForm(FStackForm); }

void TBarSeriesEditor::Load() {
  FSeries = Tagged<TCustomBarSeries>();
  if (!FSeries) return;
  CBBarStyle->setCurrentIndex(FSeries->BarStyle());
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BBarColor->setEnabled(!FSeries->ColorEachPoint());
  BBarColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BBarColor->GetColorProc = [series = FSeries] { return series->GetSeriesColor(); };
  BTickLines->LinkPen(FSeries->TickLines());
  CBDarkBar->setChecked(FSeries->Dark3D());
  TBTransparency->setValue(FSeries->Transparency());
  SEBarWidth->setValue(FSeries->BarWidthPercent());
  SEBarOffset->setValue(FSeries->OffsetPercent());
  SEBarDepth->setValue(FSeries->DepthPercent());
  CBBarSideMargins->setChecked(FSeries->SideMargins());
  CBMarksAutoPosition->setChecked(FSeries->AutoMarkPosition());
  ShadowEditor->RefreshControls(FSeries->Shadow());
  BBarPen->LinkPen(FSeries->BarPen());
  SEBevel->setValue(FSeries->BevelSize());
  SEDarkPen->setValue(FSeries->DarkPen());
  CheckStyleControls();
  if (!FStackForm) FStackForm = TFormKivSeries::InsertSeriesForm<TStackBarSeriesEditor>(this, 1, KivMsg_Stack, FSeries);
}

void TBarSeriesEditor::CheckStyleControls() {
  const auto style = TBarStyle(CBBarStyle->currentIndex());
  BGradient->setEnabled(style == bsRectangle || style == bsRectGradient);
  SEBevel->setEnabled(style == bsBevel);
}

void TBarSeriesEditor::BarStyleChange() {
  if (Editable()) FSeries->SetBarStyle(TBarStyle(CBBarStyle->currentIndex()));
  CheckStyleControls();
}

void TBarSeriesEditor::BarBrushClick() {
  if (FSeries) EditChartBrush(this, FSeries->BarBrush());
}

void TBarSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
  BBarColor->setEnabled(!CBColorEach->isChecked());
}

void TBarSeriesEditor::GradientClick() {
  if (!FSeries) return;
  // The gradient shows only on gradient bars.
  FSeries->SetBarStyle(bsRectGradient);
  CBBarStyle->setCurrentIndex(bsRectGradient);
  CheckStyleControls();
  EditKivGradient(this, FSeries->Gradient());
}

void TBarSeriesEditor::DarkBarClick() {
  if (Editable()) FSeries->SetDark3D(CBDarkBar->isChecked());
}

void TBarSeriesEditor::TransparencyChange() {
  if (Editable()) FSeries->SetTransparency(TBTransparency->value());
}

void TBarSeriesEditor::BarWidthChange() {
  if (Editable()) FSeries->SetBarWidthPercent(SEBarWidth->value());
}

void TBarSeriesEditor::BarOffsetChange() {
  if (Editable()) FSeries->SetOffsetPercent(SEBarOffset->value());
}

void TBarSeriesEditor::BarDepthChange() {
  if (Editable()) FSeries->SetDepthPercent(SEBarDepth->value());
}

void TBarSeriesEditor::SideMarginsClick() {
  if (Editable()) FSeries->SetSideMargins(CBBarSideMargins->isChecked());
}

void TBarSeriesEditor::AutoMarkPositionClick() {
  if (Editable()) FSeries->SetAutoMarkPosition(CBMarksAutoPosition->isChecked());
}

void TBarSeriesEditor::BevelChange() {
  if (Editable()) FSeries->SetBevelSize(SEBevel->value());
}

void TBarSeriesEditor::DarkPenChange() {
  if (Editable()) FSeries->SetDarkPen(SEDarkPen->value());
}

KIV_REGISTER_FORM(TBarSeriesEditor)
