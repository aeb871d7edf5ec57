#include "KivEdiAxis.h"
#include "Numeric.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivAxMaxMin.h"
#include "KivAxisIncr.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFontEditor.h"
#include "KivFormatEditor.h"
#include "KivPenDialog.h"
#include "KivShapeEditor.h"
#include "ScopeGuard.h"
#include "SysUtils.h"

// ---------------------------------------------------------------- the axis list

QStringList KivAxesNames(TCustomAxisPanel* chart, bool withDepthAxes) {
  QStringList names{KivMsg_LeftAxis, KivMsg_RightAxis, KivMsg_TopAxis, KivMsg_BottomAxis};
  if (withDepthAxes) names << KivMsg_DepthAxis << KivMsg_DepthTopAxis;
  for (int i = 6; i < chart->Axes()->Count(); ++i) names << KivMsg_CustomAxesEditor + QString::number(i - 6);
  return names;
}

void KivAddAxes(TCustomAxisPanel* chart, QListWidget* list, bool withDepthAxes) {
  list->clear();
  list->addItems(KivAxesNames(chart, withDepthAxes));
}

TChartAxis* KivAxisOfItem(TCustomAxisPanel* chart, int item) {
  switch (item) {
    case 0:
      return chart->LeftAxis();
    case 1:
      return chart->RightAxis();
    case 2:
      return chart->TopAxis();
    case 3:
      return chart->BottomAxis();
    case 4:
      return chart->DepthAxis();
    case 5:
      return chart->DepthTopAxis();
    default:
      return item > 5 && item < chart->Axes()->Count() ? chart->Axes()->Get(item) : nullptr;
  }
}

int KivItemOfAxis(TCustomAxisPanel* chart, const TChartAxis* axis) {
  for (int i = 0; i < 6; ++i)
    if (KivAxisOfItem(chart, i) == axis) return i;
  const int index = chart->Axes()->IndexOf(axis);
  return index > 5 ? index : -1;
}

// ---------------------------------------------------------------- building the page

namespace {

TButtonPen* PenButton(QWidget* parent, const char* name, const char* text) {
  auto* b = KivNamed(new TButtonPen(parent), name);
  b->setText(QString::fromUtf8(text));
  // Room for the pen drawn beside a translated caption.
  b->setMinimumWidth(120);
  return b;
}

// A grid of rows in a sheet, kept at the top.
QGridLayout* Rows(QWidget* sheet) {
  auto* outer = new QVBoxLayout(sheet);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  outer->addStretch(1);
  return grid;
}

void SetSpin(QSpinBox* spin, double value) {
  spin->setValue(static_cast<int>(Round(value)));
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

TFormKivAxis::TFormKivAxis(QWidget* owner, TChartAxis* axis) : QDialog(owner), EditedAxis(axis) {
  setObjectName(QStringLiteral("FormKivAxis"));
  KivSetFormTag(this, axis);

  // Left: the axis list and what applies to all axes.
  auto* left = new QWidget(this);
  LAxes = KivNamed(new QLabel(QStringLiteral("A&xes:"), left), "LAxes");
  LBAxes = KivNamed(new QListWidget(left), "LBAxes");
  LAxes->setBuddy(LBAxes);
  CBShow = KivCheckBox(left, "CBShow", "Visible");
  CBAxisBehind = KivCheckBox(left, "CBAxisBehind", "&Behind");
  BAdd = KivNamed(new QPushButton(QStringLiteral("+"), left), "BAdd");
  BDelete = KivNamed(new QPushButton(QStringLiteral("-"), left), "BDelete");
  BAdd->setFixedWidth(28);
  BDelete->setFixedWidth(28);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(LAxes);
  leftLayout->addWidget(LBAxes, 1);
  leftLayout->addWidget(CBShow);
  leftLayout->addWidget(CBAxisBehind);
  auto* addDelete = new QHBoxLayout;
  addDelete->addWidget(BAdd);
  addDelete->addWidget(BDelete);
  addDelete->addStretch(1);
  leftLayout->addLayout(addDelete);

  FPageHolder = new QWidget(this);
  FPageHolder->setObjectName(QStringLiteral("PanelAxisPages"));
  auto* holderLayout = new QVBoxLayout(FPageHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  PageAxis = KivNamed(new QTabWidget(FPageHolder), "PageAxis");
  KivShowAllTabs(PageAxis);
  FPageAxisAlive = PageAxis;
  holderLayout->addWidget(PageAxis);
  TabScales = KivAddSheet(PageAxis, "TabScales", "Scales");
  TabTitle = KivAddSheet(PageAxis, "TabTitle", "Title");
  TabLabels = KivAddSheet(PageAxis, "TabLabels", "Labels");
  TabTicks = KivAddSheet(PageAxis, "TabTicks", "Ticks");
  TabGrid = KivAddSheet(PageAxis, "TabGrid", "Grid");
  TabPosition = KivAddSheet(PageAxis, "TabPosition", "Position");

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(left);
  layout->addWidget(FPageHolder, 1);

  // Scales.
  auto* scales = new QGridLayout(TabScales);
  GBOptions = KivNamed(new QGroupBox(QStringLiteral("Options"), TabScales), "GBOptions");
  CBAutomatic = KivCheckBox(GBOptions, "CBAutomatic", "&Automatic");
  CBLogarithmic = KivCheckBox(GBOptions, "CBLogarithmic", "&Logarithmic");
  ELogBase = KivNamed(new QLineEdit(GBOptions), "ELogBase");
  ELogBase->setMaximumWidth(60);
  LLogBase = KivBuddyLabel(GBOptions, "LLogBase", "L&og Base:", ELogBase);
  CBLogE = KivCheckBox(GBOptions, "CBLogE", "&e");
  CBVisible = KivCheckBox(GBOptions, "CBVisible", "&Visible");
  CBInverted = KivCheckBox(GBOptions, "CBInverted", "&Inverted");
  auto* options = new QGridLayout(GBOptions);
  options->addWidget(CBAutomatic, 0, 0, 1, 3);
  options->addWidget(CBLogarithmic, 1, 0, 1, 3);
  options->addWidget(LLogBase, 2, 0, 1, 3);
  options->addWidget(ELogBase, 3, 0);
  options->addWidget(CBLogE, 3, 1);
  options->addWidget(CBVisible, 4, 0, 1, 3);
  options->addWidget(CBInverted, 5, 0, 1, 3);
  options->setColumnStretch(2, 1);

  auto limitGroup = [this](const char* name, const char* caption, QCheckBox*& autoBox, QLabel*& value,
                           QPushButton*& change, QLabel*& offsetLabel, QSpinBox*& offset, QCheckBox*& round,
                           const char* suffix) {
    auto* group = KivNamed(new QGroupBox(QString::fromUtf8(caption), TabScales), name);
    const QByteArray s(suffix);
    autoBox = KivCheckBox(group, ("CBAuto" + s).constData(), "A&uto");
    value = KivNamed(new QLabel(group), ("LAxis" + s).constData());
    value->setMinimumWidth(90);
    change = KivNamed(new QPushButton(QStringLiteral("&Change..."), group), ("BAxis" + s).constData());
    offset = KivSpinEdit(group, ("SE" + s + "Offset").constData(), -10000, 10000);
    offsetLabel = KivBuddyLabel(group, ("L" + s + "Offset").constData(), "&Offset:", offset);
    round = KivCheckBox(group, ("CBRound" + s).constData(), "Round");
    auto* g = new QGridLayout(group);
    g->addWidget(autoBox, 0, 0);
    g->addWidget(round, 0, 1);
    g->addWidget(value, 1, 0);
    g->addWidget(change, 1, 1);
    g->addWidget(offsetLabel, 2, 0);
    g->addWidget(offset, 2, 1);
    return group;
  };
  GBMinimum = limitGroup("GBMinimum", "Minimum", CBAutoMin, LAxisMin, BAxisMin, LMinOffset, SEMinOffset, CBRoundMin,
                         "Min");
  GBMaximum = limitGroup("GBMaximum", "Maximum", CBAutoMax, LAxisMax, BAxisMax, LMaxOffset, SEMaxOffset, CBRoundMax,
                         "Max");
  LAxisMin->setText(QStringLiteral("(min)"));
  LAxisMax->setText(QStringLiteral("(max)"));
  GBIncrement = KivNamed(new QGroupBox(QStringLiteral("Increment"), TabScales), "GBIncrement");
  LAxisIncre = KivNamed(new QLabel(QStringLiteral("(increment)"), GBIncrement), "LAxisIncre");
  LAxisIncre->setMinimumWidth(90);
  BAxisIncre = KivNamed(new QPushButton(QStringLiteral("&Change..."), GBIncrement), "BAxisIncre");
  CBShowAll = KivCheckBox(GBIncrement, "CBShowAll", "Show &all labels");
  auto* incr = new QGridLayout(GBIncrement);
  incr->addWidget(LAxisIncre, 0, 0);
  incr->addWidget(BAxisIncre, 0, 1);
  incr->addWidget(CBShowAll, 1, 0, 1, 2);
  scales->addWidget(GBOptions, 0, 0);
  scales->addWidget(GBIncrement, 1, 0);
  scales->addWidget(GBMinimum, 0, 1);
  scales->addWidget(GBMaximum, 1, 1);
  scales->setRowStretch(2, 1);

  // Title: its style, then the shape editor's tabs when first shown.
  auto* titleLayout = new QVBoxLayout(TabTitle);
  PageTitle = KivNamed(new QTabWidget(TabTitle), "PageTitle");
  KivShowAllTabs(PageTitle);
  titleLayout->addWidget(PageTitle);
  TabTitleStyle = KivAddSheet(PageTitle, "TabTitleStyle", "Style");
  {
    QGridLayout* g = Rows(TabTitleStyle);
    ETitle = KivNamed(new QLineEdit(TabTitleStyle), "ETitle");
    LTitle = KivBuddyLabel(TabTitleStyle, "LTitle", "T&itle:", ETitle);
    SETitleAngle = KivSpinEdit(TabTitleStyle, "SETitleAngle", 0, 360, 90);
    LTitleAngle = KivBuddyLabel(TabTitleStyle, "LTitleAngle", "&Angle:", SETitleAngle);
    SETitleSize = KivSpinEdit(TabTitleStyle, "SETitleSize", 0, 1000);
    LTitleSize = KivBuddyLabel(TabTitleStyle, "LTitleSize", "Si&ze:", SETitleSize);
    CBTitleVisible = KivCheckBox(TabTitleStyle, "CBTitleVisible", "&Visible");
    g->addWidget(LTitle, 0, 0);
    g->addWidget(ETitle, 0, 1, 1, 3);
    g->addWidget(LTitleAngle, 1, 0);
    g->addWidget(SETitleAngle, 1, 1);
    g->addWidget(LTitleSize, 2, 0);
    g->addWidget(SETitleSize, 2, 1);
    g->addWidget(CBTitleVisible, 3, 0, 1, 2);
    g->setColumnStretch(3, 1);
  }

  // Labels.
  auto* labelsLayout = new QVBoxLayout(TabLabels);
  PageLabels = KivNamed(new QTabWidget(TabLabels), "PageLabels");
  KivShowAllTabs(PageLabels);
  labelsLayout->addWidget(PageLabels);
  TabLabelsStyle = KivAddSheet(PageLabels, "TabLabelsStyle", "Style");
  TabLabelsFormat = KivAddSheet(PageLabels, "TabLabelsFormat", "Format");
  TabLabelsText = KivAddSheet(PageLabels, "TabLabelsText", "Text");
  {
    QGridLayout* g = Rows(TabLabelsStyle);
    CBLabels = KivCheckBox(TabLabelsStyle, "CBLabels", "V&isible");
    CBMultiLine = KivCheckBox(TabLabelsStyle, "CBMultiLine", "Multi-lin&e");
    CBOnAxis = KivCheckBox(TabLabelsStyle, "CBOnAxis", "Label on A&xis");
    CBRoundFirst = KivCheckBox(TabLabelsStyle, "CBRoundFirst", "Ro&und First");
    CBAlternate = KivCheckBox(TabLabelsStyle, "CBAlternate", "&Alternate");
    SELabelsSize = KivSpinEdit(TabLabelsStyle, "SELabelsSize", 0, 1000);
    LLabelsSize = KivBuddyLabel(TabLabelsStyle, "LLabelsSize", "Si&ze:", SELabelsSize);
    SELabelsAngle = KivSpinEdit(TabLabelsStyle, "SELabelsAngle", 0, 360, 90);
    LLabelsAngle = KivBuddyLabel(TabLabelsStyle, "LLabelsAngle", "An&gle:", SELabelsAngle);
    SESeparation = KivSpinEdit(TabLabelsStyle, "SESeparation", 0, 100, 10);
    LSeparation = KivBuddyLabel(TabLabelsStyle, "LSeparation", "Min. Se&paration %:", SESeparation);
    CBLabelStyle = KivNamed(new QComboBox(TabLabelsStyle), "CBLabelStyle");
    CBLabelStyle->addItems({QStringLiteral("Auto"), QStringLiteral("None"), QStringLiteral("Value"),
                            QStringLiteral("Mark"), QStringLiteral("Text")});
    CBLabelStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LLabelStyle = KivBuddyLabel(TabLabelsStyle, "LLabelStyle", "&Style:", CBLabelStyle);
    g->addWidget(CBLabels, 0, 0);
    g->addWidget(CBMultiLine, 1, 0);
    g->addWidget(CBOnAxis, 2, 0);
    g->addWidget(CBRoundFirst, 3, 0);
    g->addWidget(CBAlternate, 4, 0);
    g->addWidget(LLabelsSize, 0, 1);
    g->addWidget(SELabelsSize, 0, 2);
    g->addWidget(LLabelsAngle, 1, 1);
    g->addWidget(SELabelsAngle, 1, 2);
    g->addWidget(LSeparation, 2, 1);
    g->addWidget(SESeparation, 2, 2);
    g->addWidget(LLabelStyle, 3, 1);
    g->addWidget(CBLabelStyle, 3, 2);
  }
  {
    QGridLayout* g = Rows(TabLabelsFormat);
    CBFormat = KivNamed(new QComboBox(TabLabelsFormat), "CBFormat");
    CBFormat->setEditable(true);
    CBFormat->setMinimumWidth(140);
    LFormat = KivBuddyLabel(TabLabelsFormat, "LFormat", "Labels For&mat:", CBFormat);
    BFormat = KivNamed(new QPushButton(QStringLiteral("..."), TabLabelsFormat), "BFormat");
    BFormat->setFixedWidth(28);
    CBExpo = KivCheckBox(TabLabelsFormat, "CBExpo", "&Exponential");
    CBLabelAlign = KivCheckBox(TabLabelsFormat, "CBLabelAlign", "&Default Alignment");
    g->addWidget(LFormat, 0, 0, 1, 2);
    g->addWidget(CBFormat, 1, 0);
    g->addWidget(BFormat, 1, 1);
    g->addWidget(CBExpo, 2, 0, 1, 2);
    g->addWidget(CBLabelAlign, 3, 0, 1, 2);
    g->setColumnStretch(2, 1);
  }

  // Ticks.
  {
    QGridLayout* g = Rows(TabTicks);
    BAxisPen = PenButton(TabTicks, "BAxisPen", "&Axis...");
    BTickPen = PenButton(TabTicks, "BTickPen", "T&icks...");
    SETickLen = KivSpinEdit(TabTicks, "SETickLen", -1000, 1000);
    LTickLen = KivBuddyLabel(TabTicks, "LTickLen", "Len:", SETickLen);
    BTickInner = PenButton(TabTicks, "BTickInner", "I&nner...");
    SEInnerLen = KivSpinEdit(TabTicks, "SEInnerLen", 0, 1000);
    LInnerLen = KivBuddyLabel(TabTicks, "LInnerLen", "Len:", SEInnerLen);
    BMinorTick = PenButton(TabTicks, "BMinorTick", "&Minor...");
    SEMinorLen = KivSpinEdit(TabTicks, "SEMinorLen", -1000, 1000);
    LMinorLen = KivBuddyLabel(TabTicks, "LMinorLen", "Len:", SEMinorLen);
    SEMinorCount = KivSpinEdit(TabTicks, "SEMinorCount", 0, 1000);
    LMinorCount = KivBuddyLabel(TabTicks, "LMinorCount", "&Count:", SEMinorCount);
    CBTickOnLabels = KivCheckBox(TabTicks, "CBTickOnLabels", "At Labels Onl&y");
    g->addWidget(BAxisPen, 0, 0);
    g->addWidget(BTickPen, 1, 0);
    g->addWidget(LTickLen, 1, 1);
    g->addWidget(SETickLen, 1, 2);
    g->addWidget(BTickInner, 2, 0);
    g->addWidget(LInnerLen, 2, 1);
    g->addWidget(SEInnerLen, 2, 2);
    g->addWidget(BMinorTick, 3, 0);
    g->addWidget(LMinorLen, 3, 1);
    g->addWidget(SEMinorLen, 3, 2);
    g->addWidget(LMinorCount, 4, 1);
    g->addWidget(SEMinorCount, 4, 2);
    g->addWidget(CBTickOnLabels, 5, 0, 1, 3);
    g->setColumnStretch(3, 1);
  }

  // Grid.
  {
    QGridLayout* g = Rows(TabGrid);
    BGridPen = PenButton(TabGrid, "BGridPen", "&Grid...");
    BMinorGrid = PenButton(TabGrid, "BMinorGrid", "&Minor...");
    SEGridCount = KivSpinEdit(TabGrid, "SEGridCount", 0, 1000);
    LGridCount = KivBuddyLabel(TabGrid, "LGridCount", "&Count:", SEGridCount);
    CBGridCentered = KivCheckBox(TabGrid, "CBGridCentered", "C&entered");
    SEGridZ = KivSpinEdit(TabGrid, "SEGridZ", 0, 100);
    LGridZ = KivBuddyLabel(TabGrid, "LGridZ", "&Z:", SEGridZ);
    SEDrawEvery = KivSpinEdit(TabGrid, "SEDrawEvery", 1, 5000);
    LDrawEvery = KivBuddyLabel(TabGrid, "LDrawEvery", "Draw &every:", SEDrawEvery);
    g->addWidget(BGridPen, 0, 0);
    g->addWidget(CBGridCentered, 0, 1, 1, 2);
    g->addWidget(BMinorGrid, 1, 0);
    g->addWidget(LGridCount, 1, 1);
    g->addWidget(SEGridCount, 1, 2);
    g->addWidget(LGridZ, 2, 1);
    g->addWidget(SEGridZ, 2, 2);
    g->addWidget(LDrawEvery, 3, 1);
    g->addWidget(SEDrawEvery, 3, 2);
    g->setColumnStretch(3, 1);
  }

  // Position.
  {
    QGridLayout* g = Rows(TabPosition);
    SEPosition = KivSpinEdit(TabPosition, "SEPosition", -1000, 1000);
    LPosition = KivBuddyLabel(TabPosition, "LPosition", "&Position %:", SEPosition);
    SEStart = KivSpinEdit(TabPosition, "SEStart", 0, 100);
    LStart = KivBuddyLabel(TabPosition, "LStart", "St&art %:", SEStart);
    SEEnd = KivSpinEdit(TabPosition, "SEEnd", 0, 100);
    LEnd = KivBuddyLabel(TabPosition, "LEnd", "&End %:", SEEnd);
    SEZPosition = KivSpinEdit(TabPosition, "SEZPosition", 0, 100);
    LZPosition = KivBuddyLabel(TabPosition, "LZPosition", "&Z %:", SEZPosition);
    CBUnits = KivNamed(new QComboBox(TabPosition), "CBUnits");
    CBUnits->addItems({QStringLiteral("Percent"), QStringLiteral("Pixels")});
    CBUnits->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LUnits = KivBuddyLabel(TabPosition, "LUnits", "&Units:", CBUnits);
    CBOtherSide = KivCheckBox(TabPosition, "CBOtherSide", "&Other side");
    CBHorizontal = KivCheckBox(TabPosition, "CBHorizontal", "&Horizontal");
    g->addWidget(LPosition, 0, 0);
    g->addWidget(SEPosition, 0, 1);
    g->addWidget(LUnits, 0, 2);
    g->addWidget(CBUnits, 0, 3);
    g->addWidget(LStart, 1, 0);
    g->addWidget(SEStart, 1, 1);
    g->addWidget(CBOtherSide, 1, 2, 1, 2);
    g->addWidget(LEnd, 2, 0);
    g->addWidget(SEEnd, 2, 1);
    g->addWidget(CBHorizontal, 2, 2, 1, 2);
    g->addWidget(LZPosition, 3, 0);
    g->addWidget(SEZPosition, 3, 1);
    g->setColumnStretch(4, 1);
  }

  // What applies to all axes.
  connect(CBShow, &QCheckBox::clicked, this, [this](bool on) {
    if (TCustomAxisPanel* chart = Chart()) chart->Axes()->SetVisible(on);
  });
  connect(CBAxisBehind, &QCheckBox::clicked, this, [this](bool on) {
    if (TCustomAxisPanel* chart = Chart()) chart->Axes()->SetBehind(on);
  });
  connect(LBAxes, &QListWidget::currentRowChanged, this, [this] {
    if (!FLoading) LBAxesClick();
  });
  connect(BAdd, &QPushButton::clicked, this, [this] { BAddClick(); });
  connect(BDelete, &QPushButton::clicked, this, [this] { BDeleteClick(); });
  connect(PageAxis, &QTabWidget::currentChanged, this, [this] {
    FLoading = true;
    PageAxisChange();
  });
  connect(PageLabels, &QTabWidget::currentChanged, this, [this] {
    FLoading = true;
    PageAxisChange();
  });

  // Scales.
  connect(CBAutomatic, &QCheckBox::clicked, this, [this] { CBAutomaticClick(); });
  connect(CBAutoMin, &QCheckBox::clicked, this, [this] { CBAutoMinMaxClick(true); });
  connect(CBAutoMax, &QCheckBox::clicked, this, [this] { CBAutoMinMaxClick(false); });
  connect(BAxisMin, &QPushButton::clicked, this, [this] { BAxisMinMaxClick(true); });
  connect(BAxisMax, &QPushButton::clicked, this, [this] { BAxisMinMaxClick(false); });
  connect(BAxisIncre, &QPushButton::clicked, this, [this] { BAxisIncreClick(); });
  connect(CBLogarithmic, &QCheckBox::clicked, this, [this] { CBLogarithmicClick(); });
  connect(ELogBase, &QLineEdit::textEdited, this, [this] { ELogBaseChange(); });
  connect(CBLogE, &QCheckBox::clicked, this, [this] { CBLogEClick(); });
  connect(CBShowAll, &QCheckBox::clicked, this, [this] { CBShowAllClick(); });
  BindCheck(CBVisible, &TChartAxis::SetVisible);
  BindCheck(CBInverted, &TChartAxis::SetInverted);
  BindCheck(CBRoundMin, &TChartAxis::SetMinimumRound);
  BindCheck(CBRoundMax, &TChartAxis::SetMaximumRound);
  BindSpin(SEMinOffset, [](TChartAxis* a, int v) { a->SetMinimumOffset(v); });
  BindSpin(SEMaxOffset, [](TChartAxis* a, int v) { a->SetMaximumOffset(v); });

  // Title.
  connect(ETitle, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (Writable()) EditedAxis->Title()->SetCaption(text);
  });
  BindSpin(SETitleAngle, [](TChartAxis* a, int v) { a->Title()->SetAngle(v); });
  BindSpin(SETitleSize, [](TChartAxis* a, int v) { a->SetTitleSize(v); });
  connect(CBTitleVisible, &QCheckBox::clicked, this, [this](bool on) {
    if (EditedAxis) EditedAxis->Title()->SetVisible(on);
  });

  // Labels.
  BindCheck(CBLabels, &TChartAxis::SetLabels);
  BindCheck(CBMultiLine, &TChartAxis::SetLabelsMultiLine);
  BindCheck(CBOnAxis, &TChartAxis::SetLabelsOnAxis);
  BindCheck(CBRoundFirst, &TChartAxis::SetRoundFirstLabel);
  BindCheck(CBAlternate, &TChartAxis::SetLabelsAlternate);
  BindCheck(CBExpo, &TChartAxis::SetLabelsExponent);
  BindSpin(SELabelsSize, [](TChartAxis* a, int v) { a->SetLabelsSize(v); });
  BindSpin(SELabelsAngle, [](TChartAxis* a, int v) { a->SetLabelsAngle(v); });
  BindSpin(SESeparation, [this](TChartAxis* a, int v) {
    a->SetLabelsSeparation(v);
    CBShowAll->setChecked(v == 0);
  });
  connect(CBLabelStyle, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (Writable() && i >= 0) EditedAxis->SetLabelStyle(static_cast<TAxisLabelStyle>(i));
  });
  connect(CBFormat, &QComboBox::currentTextChanged, this, [this] { CBFormatChange(); });
  connect(BFormat, &QPushButton::clicked, this, [this] { BFormatClick(); });
  connect(CBLabelAlign, &QCheckBox::clicked, this, [this](bool on) {
    if (EditedAxis) EditedAxis->SetLabelsAlign(on ? alDefault : alOpposite);
  });

  // Ticks and grid.
  BindSpin(SETickLen, [](TChartAxis* a, int v) { a->SetTickLength(v); });
  BindSpin(SEInnerLen, [](TChartAxis* a, int v) { a->SetTickInnerLength(v); });
  BindSpin(SEMinorLen, [](TChartAxis* a, int v) { a->SetMinorTickLength(v); });
  BindSpin(SEMinorCount, [](TChartAxis* a, int v) { a->SetMinorTickCount(v); });
  BindCheck(CBTickOnLabels, &TChartAxis::SetTickOnLabelsOnly);
  BindSpin(SEGridCount, [](TChartAxis* a, int v) { a->SetMinorTickCount(v); });
  BindCheck(CBGridCentered, &TChartAxis::SetGridCentered);
  BindSpin(SEGridZ, [](TChartAxis* a, int v) { a->Grid()->SetZPosition(v); });
  BindSpin(SEDrawEvery, [](TChartAxis* a, int v) { a->Grid()->SetDrawEvery(v); });

  // Position.
  BindSpin(SEPosition, [](TChartAxis* a, int v) { a->SetPositionPercent(v); });
  connect(SEStart, &QSpinBox::valueChanged, this, [this] { SEStartChange(); });
  connect(SEEnd, &QSpinBox::valueChanged, this, [this] { SEEndChange(); });
  BindSpin(SEZPosition, [](TChartAxis* a, int v) { a->SetZPosition(v); });
  connect(CBUnits, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (Writable() && i >= 0) EditedAxis->SetPosUnits(i == 0 ? muPercent : muPixels);
  });
  BindCheck(CBOtherSide, &TChartAxis::SetOtherSide);
  connect(CBHorizontal, &QCheckBox::clicked, this, [this] { CBHorizontalClick(); });

  // Ready for showing: the Scales tab, and the Style tabs of labels and title.
  PageAxis->setCurrentWidget(TabScales);
}

TFormKivAxis::~TFormKivAxis() {
  ReparentPageAxis();
}

void TFormKivAxis::ReparentPageAxis() {
  if (!FPageAxisAlive || PageAxis->parentWidget() == FPageHolder) return;
  PageAxis->setParent(FPageHolder);
  FPageHolder->layout()->addWidget(PageAxis);
  PageAxis->show();
}

void TFormKivAxis::BindCheck(QCheckBox* box, void (TChartAxis::*setter)(bool)) {
  connect(box, &QCheckBox::clicked, this, [this, setter](bool on) {
    if (EditedAxis) (EditedAxis->*setter)(on);
  });
}

void TFormKivAxis::BindSpin(QSpinBox* spin, const std::function<void(TChartAxis*, int)>& write) {
  connect(spin, &QSpinBox::valueChanged, this, [this, write](int v) {
    if (Writable()) write(EditedAxis, v);
  });
}

TCustomAxisPanel* TFormKivAxis::Chart() const {
  if (!EditedAxis) return nullptr;
  if (IChartAxisHost* host = EditedAxis->ParentChart()) return dynamic_cast<TCustomAxisPanel*>(host->AxisPanel());
  return nullptr;
}

bool TFormKivAxis::IsDepth() const {
  TCustomAxisPanel* chart = Chart();
  return chart && (EditedAxis == chart->DepthAxis() || EditedAxis == chart->DepthTopAxis());
}

// ---------------------------------------------------------------- showing and loading

void TFormKivAxis::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous() && !FShown) {
    FShown = true;
    FormShow();
  }
}

void TFormKivAxis::FormShow() {
  TCustomAxisPanel* chart = Chart();
  if (!chart) return;
  FLoading = true;
  KivAddAxes(chart, LBAxes, true);
  LBAxes->setMinimumWidth(std::max(110, KivListFitWidth(LBAxes)));
  LBAxes->setCurrentRow(KivItemOfAxis(chart, EditedAxis));
  CBShow->setChecked(chart->Axes()->Visible());
  CBAxisBehind->setChecked(chart->Axes()->Behind());
  PageLabels->setCurrentWidget(TabLabelsStyle);
  PageTitle->setCurrentWidget(TabTitleStyle);
  PageAxis->setCurrentWidget(TabScales);
  PageAxisChange();
}

void TFormKivAxis::PageAxisChange() {
  FLoading = true;
  const auto done = sysutils::ScopeGuard([this] { FLoading = false; });
  if (!EditedAxis) return;
  BAxisPen->LinkPen(EditedAxis->Axis());
  BTickPen->LinkPen(EditedAxis->Ticks());
  BTickInner->LinkPen(EditedAxis->TicksInner());
  BMinorTick->LinkPen(EditedAxis->MinorTicks());
  BGridPen->LinkPen(EditedAxis->Grid());
  BMinorGrid->LinkPen(EditedAxis->MinorGrid());
  QWidget* tab = PageAxis->currentWidget();
  if (tab == TabScales)
    LoadScales();
  else if (tab == TabTitle)
    LoadTitle();
  else if (tab == TabLabels)
    LoadLabels();
  else if (tab == TabTicks)
    LoadTicks();
  else if (tab == TabGrid)
    LoadGrid();
  else if (tab == TabPosition)
    LoadPosition();
  BDelete->setEnabled(LBAxes->currentRow() > 5);
  CBVisible->setChecked(EditedAxis->Visible());
  CBLabelAlign->setChecked(EditedAxis->LabelsAlign() == alDefault);
  CBLabelAlign->setEnabled(!EditedAxis->Horizontal() && !IsDepth());
}

void TFormKivAxis::LoadScales() {
  TChartAxis* a = EditedAxis;
  const bool dateTime = a->IsDateTime();
  LAxisIncre->setText(GetIncrementText(this, dateTime, a->ExactDateTime(), a->Increment(), a->AxisValuesFormat()));
  auto limitText = [&](double v) {
    if (dateTime) return Q(v >= 1 ? DateTimeToStr(v) : TimeToStr(v));
    return Q(FormatFloat(a->AxisValuesFormat().toStdString(), v));
  };
  LAxisMin->setText(limitText(a->Minimum()));
  LAxisMax->setText(limitText(a->Maximum()));
  {
    const auto settingScales = sysutils::ScopedAssign(FSettingScales, true);
    CBAutomatic->setChecked(a->Automatic());
    CBAutoMin->setChecked(a->AutomaticMinimum());
    CBAutoMax->setChecked(a->AutomaticMaximum());
    SEMinOffset->setValue(a->MinimumOffset());
    SEMaxOffset->setValue(a->MaximumOffset());
    CBRoundMin->setChecked(a->MinimumRound());
    CBRoundMax->setChecked(a->MaximumRound());
    CBRoundMin->setEnabled(CBAutoMin->isChecked());
    CBRoundMax->setEnabled(CBAutoMax->isChecked());
  }
  CBLogarithmic->setChecked(a->Logarithmic());
  CBLogarithmic->setEnabled(!IsDepth());
  CBLogE->setChecked(a->LogarithmicBase() == std::numbers::e);
  ELogBase->setText(Q(FloatToStr(a->LogarithmicBase())));
  EnableLogBase();
  CBInverted->setChecked(a->Inverted());
  CBVisible->setChecked(a->Visible());
  CBShowAll->setChecked(a->LabelsSeparation() == 0);
}

void TFormKivAxis::EnableLogBase() {
  const bool on = CBLogarithmic->isChecked() && CBLogarithmic->isEnabled();
  ELogBase->setEnabled(on);
  CBLogE->setEnabled(on);
}

void TFormKivAxis::LoadTitle() {
  TChartAxis* a = EditedAxis;
  ETitle->setText(a->Title()->Caption());
  SETitleAngle->setValue(a->Title()->Angle());
  SETitleSize->setValue(a->TitleSize());
  CBTitleVisible->setChecked(a->Title()->Visible());
  if (!TitleEditor) {
    TitleEditor = InsertKivObjectForm(PageTitle, a->Title());
  } else {
    TitleEditor->RefreshControls(a->Title());
  }
}

void TFormKivAxis::LoadLabels() {
  TChartAxis* a = EditedAxis;
  CBLabels->setChecked(a->Labels());
  CBMultiLine->setChecked(a->LabelsMultiLine());
  CBOnAxis->setChecked(a->LabelsOnAxis());
  CBRoundFirst->setChecked(a->RoundFirstLabel());
  CBAlternate->setChecked(a->LabelsAlternate());
  SELabelsSize->setValue(a->LabelsSize());
  SELabelsAngle->setValue(a->LabelsAngle());
  SESeparation->setValue(a->LabelsSeparation());
  CBLabelStyle->setCurrentIndex(a->LabelStyle());
  LoadLabelsFormat();
  CBExpo->setChecked(a->LabelsExponent());
  if (PageLabels->currentWidget() == TabLabelsText && !LabelsFontEditor) LabelsFontEditor = InsertKivFontEditor(TabLabelsText);
  if (LabelsFontEditor) LabelsFontEditor->RefreshControls(a->LabelsFont());
}

void TFormKivAxis::LoadLabelsFormat() {
  TChartAxis* a = EditedAxis;
  CBFormat->clear();
  QString current;
  if (a->IsDateTime()) {
    const double range = a->Maximum() - a->Minimum();
    if (range > 1)
      CBFormat->addItems({Q(FormatSettings.ShortDateFormat), Q(FormatSettings.LongDateFormat),
                          QStringLiteral("yyyy-mm-dd"), QStringLiteral("mm-dd-yyyy"), QStringLiteral("dd-mm-yyyy"),
                          QStringLiteral("ddd"), QStringLiteral("dddd"), QStringLiteral("mmm"), QStringLiteral("mmmm")});
    else
      CBFormat->addItems({Q(FormatSettings.ShortTimeFormat), Q(FormatSettings.LongTimeFormat),
                          QStringLiteral("hh:nn"), QStringLiteral("hh:nn:ss"), QStringLiteral("hh:nn:ss.zzz")});
    LFormat->setText(KivMsg_DateTimeFormat);
    current = a->DateTimeFormat().isEmpty() ? DateTimeDefaultFormat(range) : a->DateTimeFormat();
  } else {
    AddDefaultValueFormats(CBFormat);
    LFormat->setText(KivMsg_ValuesFormat);
    current = FixedToLocalFormat(a->AxisValuesFormat().isEmpty() ? KivMsg_DefValueFormat : a->AxisValuesFormat());
  }
  if (CBFormat->findText(current) < 0) CBFormat->addItem(current);
  CBFormat->setCurrentText(current);
}

void TFormKivAxis::LoadTicks() {
  TChartAxis* a = EditedAxis;
  SETickLen->setValue(a->TickLength());
  SEInnerLen->setValue(a->TickInnerLength());
  SEMinorLen->setValue(a->MinorTickLength());
  SEMinorCount->setValue(a->MinorTickCount());
  CBTickOnLabels->setChecked(a->TickOnLabelsOnly());
}

void TFormKivAxis::LoadGrid() {
  TChartAxis* a = EditedAxis;
  SEGridCount->setValue(a->MinorTickCount());
  CBGridCentered->setChecked(a->GridCentered());
  SetSpin(SEGridZ, a->Grid()->ZPosition());
  SEDrawEvery->setValue(a->Grid()->DrawEvery());
}

void TFormKivAxis::LoadPosition() {
  TChartAxis* a = EditedAxis;
  SetSpin(SEPosition, a->PositionPercent());
  SetSpin(SEStart, a->StartPosition());
  SetSpin(SEEnd, a->EndPosition());
  SetSpin(SEZPosition, a->ZPosition());
  SEZPosition->setEnabled(!IsDepth());
  LZPosition->setEnabled(!IsDepth());
  CBUnits->setCurrentIndex(a->PositionUnits() == muPixels ? 1 : 0);
  const bool custom = a->IsCustom();
  CBOtherSide->setChecked(a->OtherSide());
  CBOtherSide->setEnabled(custom);
  CBHorizontal->setChecked(a->Horizontal());
  CBHorizontal->setEnabled(custom);
}

void TFormKivAxis::LBAxesClick() {
  TCustomAxisPanel* chart = Chart();
  if (!chart) return;
  TChartAxis* axis = KivAxisOfItem(chart, LBAxes->currentRow());
  if (!axis) return;
  FLoading = true;
  EditedAxis = axis;
  KivSetFormTag(this, axis);
  if (TitleEditor) TitleEditor->RefreshControls(axis->Title());
  if (LabelsFontEditor) LabelsFontEditor->RefreshControls(axis->LabelsFont());
  PageAxisChange();
}

// ---------------------------------------------------------------- handlers

void TFormKivAxis::BAddClick() {
  TCustomAxisPanel* chart = Chart();
  if (!chart) return;
  auto* axis = static_cast<TChartAxis*>(chart->CustomAxes()->Add());
  FLoading = true;
  EditedAxis = axis;
  KivSetFormTag(this, axis);
  KivAddAxes(chart, LBAxes, true);
  LBAxes->setCurrentRow(KivItemOfAxis(chart, axis));
  LBAxesClick();
}

void TFormKivAxis::BDeleteClick() {
  TCustomAxisPanel* chart = Chart();
  const int row = LBAxes->currentRow();
  if (!chart || row <= 5) return;
  FLoading = true;
  TChartAxis* gone = EditedAxis;
  // The axis before it in the list is shown next; its item does not move.
  EditedAxis = KivAxisOfItem(chart, row - 1);
  delete gone;
  delete LBAxes->takeItem(row);
  LBAxes->setCurrentRow(row - 1);
  LBAxesClick();
  if (OnCustomAxisChanged) OnCustomAxisChanged();
}

void TFormKivAxis::CBAutomaticClick() {
  if (!EditedAxis || FSettingScales) return;
  EditedAxis->SetAutomatic(CBAutomatic->isChecked());
  if (CBAutomatic->isChecked()) {
    EditedAxis->AdjustMaxMin();
  } else {
    EditedAxis->SetAutomaticMaximum(false);
    EditedAxis->SetAutomaticMinimum(false);
  }
  PageAxisChange();
}

void TFormKivAxis::CBAutoMinMaxClick(bool minimum) {
  if (!EditedAxis || FSettingScales) return;
  QCheckBox* box = minimum ? CBAutoMin : CBAutoMax;
  if (minimum)
    EditedAxis->SetAutomaticMinimum(box->isChecked());
  else
    EditedAxis->SetAutomaticMaximum(box->isChecked());
  (minimum ? CBRoundMin : CBRoundMax)->setEnabled(box->isChecked());
  EditedAxis->AdjustMaxMin();
  PageAxisChange();
}

void TFormKivAxis::BAxisMinMaxClick(bool minimum) {
  if (!EditedAxis) return;
  double value = 0;
  if (!TAxisMaxMin::AskValue(this, EditedAxis, minimum, value)) return;
  if (minimum) {
    EditedAxis->SetMinimum(value);
    EditedAxis->SetAutomaticMinimum(false);
  } else {
    EditedAxis->SetMaximum(value);
    EditedAxis->SetAutomaticMaximum(false);
  }
  PageAxisChange();
}

void TFormKivAxis::BAxisIncreClick() {
  if (EditedAxis && TAxisIncrement::ChangeIncrement(this, EditedAxis)) PageAxisChange();
}

void TFormKivAxis::CBLogarithmicClick() {
  if (!EditedAxis) return;
  // Whatever the axis says, the base controls follow the box.
  const auto enable = sysutils::ScopeGuard([this] { EnableLogBase(); });
  try {
    EditedAxis->SetLogarithmic(CBLogarithmic->isChecked());
  } catch (const AxisException&) {
    EditedAxis->SetLogarithmic(false);
    CBLogarithmic->setChecked(false);
    throw;
  }
}

void TFormKivAxis::ELogBaseChange() {
  if (!Writable()) return;
  double base = 0;
  // The axis refuses a base it cannot use with its own error, which the user sees.
  if (TryStrToFloat(ELogBase->text().trimmed().toStdString(), base) && base != 1 && base != 0)
    EditedAxis->SetLogarithmicBase(base);
  CBLogE->setChecked(EditedAxis->LogarithmicBase() == std::numbers::e);
  CBLogE->setEnabled(!CBLogE->isChecked());
}

void TFormKivAxis::CBLogEClick() {
  if (!EditedAxis) return;
  ELogBase->setText(Q(FloatToStr(std::numbers::e)));
  // The base itself, not the edit's text: its 15 digits are not e, so the box the user just
  // checked would come back unchecked, and the file would keep another base.
  EditedAxis->SetLogarithmicBase(std::numbers::e);
  // As typing a base does: the box shows whether the base is e, whatever the click did to it.
  CBLogE->setChecked(EditedAxis->LogarithmicBase() == std::numbers::e);
  CBLogE->setEnabled(false);
}

void TFormKivAxis::CBShowAllClick() {
  if (!EditedAxis) return;
  EditedAxis->SetLabelsSeparation(CBShowAll->isChecked() ? 0 : 10);
  const auto loading = sysutils::ScopedAssign(FLoading, true);
  SESeparation->setValue(EditedAxis->LabelsSeparation());
}

void TFormKivAxis::CBFormatChange() {
  if (!Writable()) return;
  if (EditedAxis->IsDateTime())
    EditedAxis->SetDateTimeFormat(CBFormat->currentText());
  else
    EditedAxis->SetAxisValuesFormat(LocalToFixedFormat(CBFormat->currentText()));
}

void TFormKivAxis::BFormatClick() {
  if (!EditedAxis) return;
  QString result;
  if (TFormatEditor::Change(this, CBFormat->currentText(), result, EditedAxis->IsDateTime()))
    CBFormat->setCurrentText(result);
}

void TFormKivAxis::SEStartChange() {
  if (!Writable()) return;
  if (SEStart->value() >= EditedAxis->EndPosition()) {
    const auto loading = sysutils::ScopedAssign(FLoading, true);
    SetSpin(SEStart, EditedAxis->StartPosition());
  } else {
    EditedAxis->SetStartPosition(SEStart->value());
  }
}

void TFormKivAxis::SEEndChange() {
  if (!Writable()) return;
  if (SEEnd->value() <= EditedAxis->StartPosition()) {
    const auto loading = sysutils::ScopedAssign(FLoading, true);
    SetSpin(SEEnd, EditedAxis->EndPosition());
  } else {
    EditedAxis->SetEndPosition(SEEnd->value());
  }
}

void TFormKivAxis::CBHorizontalClick() {
  if (!EditedAxis) return;
  EditedAxis->SetHorizontal(CBHorizontal->isChecked());
  CBLabelAlign->setEnabled(!EditedAxis->Horizontal() && !IsDepth());
  if (OnCustomAxisChanged) OnCustomAxisChanged();
}
