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
#include "KivFormClasses.h"
#include "KivEditorUnits.h"

TBarSeriesEditor::TBarSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("BarSeriesEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabFormat = KivAddSheet(PageControl1, "TabFormat", "Format");
  TabSize = KivAddSheet(PageControl1, "TabSize", "Size");
  TabShadow = KivAddSheet(PageControl1, "TabShadow", "Shadow");
  TabBorder = KivAddSheet(PageControl1, "TabBorder", "Border");

  CBBarStyle = KivNamed(new TComboFlat(TabFormat), "CBBarStyle");
  for (const char* s : {"Rectangle", "Pyramid", "Invert. Pyramid", "Cylinder", "Ellipse", "Arrow", "Rect. Gradient",
                        "Cone", "Bevel", "Slant Cube", "Diamond", "Invert. Arrow", "Invert. Cone"})
    CBBarStyle->Add(QString::fromLatin1(s));
  LStyle = KivBuddyLabel(TabFormat, "LStyle", "St&yle:", CBBarStyle);
  BBarBrush = KivNamed(new QPushButton("&Pattern...", TabFormat), "BBarBrush");
  CBColorEach = KivCheckBox(TabFormat, "CBColorEach", "Color &Each");
  BBarColor = KivNamed(new TButtonColor(TabFormat), "BBarColor");
  BBarColor->setText("&Color...");
  BGradient = KivNamed(new QPushButton("&Gradient...", TabFormat), "BGradient");
  BTickLines = KivNamed(new TButtonPen(TabFormat), "BTickLines");
  BTickLines->setText("&Tick lines...");
  CBDarkBar = KivCheckBox(TabFormat, "CBDarkBar", "&Dark Bar 3D Sides");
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
  KivAddBuddyRow(format, 4, 0, "LTransparency", "&Transparency:", TBTransparency);
  format->setRowStretch(5, 1);
  format->setColumnStretch(2, 1);

  SEBarWidth = KivSpinEdit(TabSize, "SEBarWidth", 1, 100, 5);
  SEBarOffset = KivSpinEdit(TabSize, "SEBarOffset", -100, 100, 5);
  SEBarDepth = KivSpinEdit(TabSize, "SEBarDepth", 1, 100, 5);
  CBBarSideMargins = KivCheckBox(TabSize, "CBBarSideMargins", "Bar S&ide Margins");
  CBMarksAutoPosition = KivCheckBox(TabSize, "CBMarksAutoPosition", "&Auto Mark Position");
  auto* size = new QGridLayout(TabSize);
  KivAddBuddyRow(size, 0, 0, "LBarWidth", "% Bar &Width:", SEBarWidth);
  KivAddBuddyRow(size, 1, 0, "LBarOffset", "% Bar O&ffset:", SEBarOffset);
  KivAddBuddyRow(size, 2, 0, "LBarDepth", "% Bar &Depth:", SEBarDepth);
  size->addWidget(CBBarSideMargins, 3, 0, 1, 2);
  size->addWidget(CBMarksAutoPosition, 4, 0, 1, 2);
  size->setRowStretch(5, 1);

  ShadowEditor = InsertKivShadowEditor(TabShadow);

  BBarPen = KivNamed(new TButtonPen(TabBorder), "BBarPen");
  BBarPen->setText("&Border...");
  SEBevel = KivSpinEdit(TabBorder, "SEBevel", 0, 100, 1);
  SEDarkPen = KivSpinEdit(TabBorder, "SEDarkPen", 0, 255, 5);
  auto* border = new QGridLayout(TabBorder);
  border->addWidget(BBarPen, 0, 0);
  KivAddBuddyRow(border, 1, 0, "LBevel", "Be&vel size:", SEBevel);
  KivAddBuddyRow(border, 2, 0, "LDarkPen", "Dark Border:", SEDarkPen);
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
  FSeries = Edited();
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

void RegisterKivBarEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TBarSeriesEditor));
  RegisterEditorPage<TCustomBarSeries>(KIV_FORM_CLASS(TBarSeriesEditor));
}

void UnRegisterKivBarEditUnit() {
  UnRegisterEditorPage<TCustomBarSeries>(KIV_FORM_CLASS(TBarSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TBarSeriesEditor));
}
