#include "KivLegendPalette.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "KivContour.h"
#include "KivEdiAxis.h"
#include "KivDrawLimits.h"
#include "KivEdiPane.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPolarGrid.h"
#include "KivProCo.h"
#include "KivSurfa.h"
#include "KivPenDialog.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

const TEnumInfo LegendPaletteAxisInfo("TLegendPaletteAxis", {"laDefault", "laOther", "laBoth"});

// ================================================================ inner chart

KIV_IMPLEMENT(TPaletteChart)

TPaletteChart::TPaletteChart(TComponent* owner) : TChart(owner) {
  auto quiet = sysutils::ScopedAssign(AutoInvalidate, false);
  SetBufferedDisplay(false);
  SetAllowZoom(false);
  SetAllowPanning(pmNone);
  SetView3D(false);
  SetClipPoints(false);
  SetColor(clWhite);
  SetBevelOuter(bvNone);
  SetMarginLeft(8);
  SetMarginTop(8);
  SetMarginRight(8);
  SetMarginBottom(8);
  for (TChartAxis* axis : {LeftAxis(), TopAxis(), RightAxis(), BottomAxis()}) {
    axis->Axis()->SetWidth(1);
    axis->Axis()->SetEndStyle(esSquare);
    axis->Grid()->SetVisible(false);
  }
  TopAxis()->SetVisible(false);
  BottomAxis()->SetVisible(false);
  Legend()->SetVisible(false);
}

void TPaletteChart::Invalidate() {
  if (FHostChart) FHostChart->Invalidate();
}

// ================================================================ scale series

KIV_PROPERTIES_NAMED(KivLegendPalette::TPaletteSeries, "TPaletteSeries") {
  return {};
}

namespace KivLegendPalette {

void TPaletteSeries::DrawValue(const TChartDrawContext& context, int index) {
  if (!FTool) return;
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D* canvas = context.Canvas;
  TChartAxis* horiz = GetHorizAxis();
  TChartAxis* vert = GetVertAxis();
  const bool vertical = FTool->Vertical();
  const bool last = index == Count() - 1;
  TRect r;
  if (vertical) {
    r.Left = horiz->StartPixel();
    if (VertAxis() != aRightAxis) r.Left += chart->LeftAxis()->Axis()->Width();
    r.Right = horiz->EndPixel();
    r.Top = CalcYPos(index);
    if (last && !vert->Inverted()) ++r.Top;
    if (index == 0)
      r.Bottom = vert->Inverted() ? vert->StartPixel() : vert->EndPixel();
    else
      r.Bottom = CalcYPos(index - 1);
    if (index == 1 && vert->Inverted()) ++r.Bottom;
  } else {
    r.Top = vert->StartPixel();
    if (HorizAxis() != aBottomAxis) r.Top += chart->BottomAxis()->Axis()->Width();
    r.Bottom = vert->EndPixel();
    r.Left = CalcXPos(index);
    if (index == 0)
      r.Right = horiz->Inverted() ? horiz->EndPixel() : horiz->StartPixel();
    else
      r.Right = CalcXPos(index - 1);
  }

  // Bands run from either end of the axis: the rectangle is put in order before filling.
  const TRect band{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                   std::max(r.Top, r.Bottom)};
  canvas->Pen()->SetStyle(psClear);
  const TColor color = GetValueColor(index);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  if (FTool->Smooth()) {
    TKivGradient gradient;
    gradient.SetDirection(vertical ? gdTopBottom : gdRightLeft);
    gradient.SetEndColor(color);
    gradient.SetStartColor(index == 0 ? color : GetValueColor(index - 1));
    gradient.SetVisible(true);
    gradient.Draw(canvas, band);
  } else {
    canvas->FillRect(band);
  }

  if (!Pen()->Visible()) return;
  canvas->AssignVisiblePen(Pen());
  if (vertical) {
    canvas->DoHorizLine(r.Left, r.Right, r.Top);
    if (index == 1) canvas->DoHorizLine(r.Left, r.Right, r.Bottom);
    // The axis setting, not the axis drawn on: a scale on both axes has no outer side.
    if (VertAxis() == aLeftAxis)
      canvas->DoVertLine(r.Right, r.Top, r.Bottom);
    else if (VertAxis() == aRightAxis)
      canvas->DoVertLine(r.Left, r.Top, r.Bottom);
  } else {
    canvas->DoVertLine(r.Right, r.Top, r.Bottom);
    if (index == 1) canvas->DoVertLine(r.Left, r.Top, r.Bottom);
    if (HorizAxis() == aTopAxis)
      canvas->DoHorizLine(r.Left, r.Right, r.Top);
    else if (HorizAxis() == aBottomAxis)
      canvas->DoHorizLine(r.Left, r.Right, r.Bottom);
  }
}

}  // namespace KivLegendPalette

// ================================================================ tool

KIV_PROPERTIES(TLegendPaletteTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropEnum("Axis", &Self::Axis, &Self::SetAxis, LegendPaletteAxisInfo, laBoth),
      PropObject("Border", &Self::Border, &Self::SetBorder),
      PropColor("Color", &Self::Color, &Self::SetColor, clWhite),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropInt("Height", &Self::Height, &Self::SetHeight, 200),
      PropBool("Inverted", &Self::Inverted, &Self::SetInverted, false),
      PropInt("Left", &Self::Left, &Self::SetLeft, 10),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropEnum("PositionUnits", &Self::PositionUnits, &Self::SetPositionUnits, KivUnitsInfo, muPixels),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropBool("Smooth", &Self::Smooth, &Self::SetSmooth, false),
      PropInt("Top", &Self::Top, &Self::SetTop, 10),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, false),
      PropBool("Vertical", &Self::Vertical, &Self::SetVertical, true),
      PropInt("Width", &Self::Width, &Self::SetWidth, 100),
  };
}

TLegendPaletteTool::TLegendPaletteTool(TComponent* owner)
    : TKivCustomToolSeries(owner), FChart(std::make_unique<TPaletteChart>()) {
  FSeries = std::make_unique<KivLegendPalette::TPaletteSeries>();
  FSeries->SetTool(this);
  // Each band runs from the entry before it: one whose entry lies past the axis end still
  // shows up to that end.
  FSeries->ComputesShownRange = false;
  FSeries->SetVertAxis(aBothVertAxis);
  FSeries->SetHorizAxis(aBothHorizAxis);
  FSeries->SetShowInLegend(false);
  FSeries->SetParentChart(FChart.get());
}

TLegendPaletteTool::~TLegendPaletteTool() {
  // The series leaves the chart before either goes.
  FSeries->SetParentChart(nullptr);
  FSeries.reset();
  FChart.reset();
}

QString TLegendPaletteTool::Description() const {
  return KivMsg_LegendPalette;
}

QString TLegendPaletteTool::LongDescription() const {
  return KivMsg_LegendPaletteDesc;
}

TLegendPaletteAxis TLegendPaletteTool::Axis() const {
  switch (FSeries->VertAxis()) {
    case aLeftAxis:
      return laDefault;
    case aRightAxis:
      return laOther;
    default:
      return laBoth;
  }
}

void TLegendPaletteTool::SetAxis(TLegendPaletteAxis v) {
  switch (v) {
    case laDefault:
      FSeries->SetVertAxis(aLeftAxis);
      FSeries->SetHorizAxis(aBottomAxis);
      break;
    case laOther:
      FSeries->SetVertAxis(aRightAxis);
      FSeries->SetHorizAxis(aTopAxis);
      break;
    case laBoth:
      FSeries->SetVertAxis(aBothVertAxis);
      FSeries->SetHorizAxis(aBothHorizAxis);
      break;
  }
  Repaint();
}

TChartHiddenPen* TLegendPaletteTool::Border() const {
  return FChart->Border();
}

void TLegendPaletteTool::SetBorder(const TChartHiddenPen* v) {
  FChart->Border()->Assign(v);
}

TColor TLegendPaletteTool::Color() const {
  return FChart->Color();
}

void TLegendPaletteTool::SetColor(TColor v) {
  FChart->SetColor(v);
  Repaint();
}

TKivGradient* TLegendPaletteTool::Gradient() const {
  return FChart->GetGradient();
}

void TLegendPaletteTool::SetGradient(const TKivGradient* v) {
  FChart->GetGradient()->Assign(v);
}

TKivShadow* TLegendPaletteTool::Shadow() const {
  return FChart->Shadow();
}

void TLegendPaletteTool::SetShadow(const TKivShadow* v) {
  FChart->Shadow()->Assign(v);
}

bool TLegendPaletteTool::Inverted() const {
  return FChart->LeftAxis()->Inverted();
}

void TLegendPaletteTool::SetInverted(bool v) {
  for (TChartAxis* axis : {FChart->LeftAxis(), FChart->TopAxis(), FChart->RightAxis(), FChart->BottomAxis()})
    axis->SetInverted(v);
  Repaint();
}

bool TLegendPaletteTool::Transparent() const {
  return FChart->Color() == clNone;
}

void TLegendPaletteTool::SetTransparent(bool v) {
  SetColor(v ? clNone : clWhite);
}

void TLegendPaletteTool::SetPositionUnits(TKivUnits v) {
  if (FPositionUnits == v) return;
  FPositionUnits = v;
  Repaint();
}

void TLegendPaletteTool::SetVertical(bool v) {
  if (FVertical == v) return;
  FVertical = v;
  // A chart file holds the width and height as they are: reading them back must not turn them.
  if (!HasState(csLoading)) std::swap(FWidth, FHeight);
  ShowAxes();
  Repaint();
}

void TLegendPaletteTool::ShowAxes() {
  FChart->TopAxis()->SetVisible(!FVertical);
  FChart->BottomAxis()->SetVisible(!FVertical);
  FChart->LeftAxis()->SetVisible(FVertical);
  FChart->RightAxis()->SetVisible(FVertical);
}

void TLegendPaletteTool::SetSeries(TChartSeries* series) {
  TKivCustomToolSeries::SetSeries(series);
  Repaint();
}

void TLegendPaletteTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomToolSeries::SetParentChart(chart);
  FChart->SetHostChart(chart);
}

TRect TLegendPaletteTool::Bounds() const {
  // Positions and sizes are a file's: the palette's chart is laid out no further out or larger
  // than a picture shows, so that its axes and margins stay in range.
  int left = KivDrawnPosition(FLeft), top = KivDrawnPosition(FTop);
  if (FPositionUnits == muPercent && ParentChart()) {
    left = KivDrawnPixels(ParentChart()->Width() * double(FLeft) * 0.01);
    top = KivDrawnPixels(ParentChart()->Height() * double(FTop) * 0.01);
  }
  return TRect{left, top, left + KivDrawnPosition(FWidth), top + KivDrawnPosition(FHeight)};
}

void TLegendPaletteTool::FillScale() {
  FSeries->BeginUpdate();
  sysutils::ScopeGuard end([&] { FSeries->EndUpdate(); });
  FSeries->Clear();
  int k = 0;
  auto add = [&](double value, TColor color) {
    if (FVertical)
      FSeries->AddXY(k, value, QString(), color);
    else
      FSeries->AddXY(value, k, QString(), color);
    ++k;
  };
  TChartSeries* source = Series();
  if (auto* contour = dynamic_cast<TContourSeries*>(source)) {
    for (int i = 0; i < contour->Levels()->Count(); ++i) {
      TContourLevel* level = contour->Levels()->Items(i);
      add(level->UpToValue(), level->InternalColor());
    }
  } else if (auto* palette = dynamic_cast<TCustom3DPaletteSeries*>(source)) {
    for (const TGridPalette& entry : palette->Palette())
      add(entry.UpToValue, palette->UsePalette() ? entry.Color : palette->GetValueColorValue(entry.UpToValue));
  } else if (auto* grid = dynamic_cast<TPolarGridSeries*>(source)) {
    for (const TGridPalette& entry : grid->Palette()->GetPalette())
      add(entry.UpToValue, grid->GetCellColor(entry.UpToValue));
  }
}

void TLegendPaletteTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  if (event != cteAfterDraw || !Active()) return;
  TCustomAxisPanel* host = ParentChart();
  if (!host) return;
  // Filling and drawing the scale are no changes: they must not ask the host to paint again.
  auto quiet = sysutils::ScopedAssign(FChart->AutoInvalidate, false);
  FillScale();
  TCanvas3D* canvas = host->Canvas();
  canvas->UnClipRectangle();
  FSeries->Pen()->Assign(Pen());
  TCanvas* device = canvas->ReferenceCanvas();
  if (!device) return;
  // The scale draws straight onto the host's device; the host's canvas takes it back after.
  canvas->SetCanvas(device);
  sysutils::ScopeGuard back([&] { canvas->SetCanvas(device); });
  FChart->Draw(device, Bounds());
}

void TLegendPaletteTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                         int y) {
  TKivCustomToolSeries::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* host = ParentChart();
  if (!Active() || !host) return;
  switch (event) {
    case cmeDown:
      FChart->MouseDown(button, shift, x, y);
      break;
    case cmeMove:
      FChart->MouseMove(shift, x, y);
      break;
    case cmeUp:
      FChart->MouseUp(button, shift, x, y);
      break;
  }
  const TRect b = Bounds();
  if (x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom) host->MouseHandled = true;
}

void TLegendPaletteTool::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TLegendPaletteTool*>(source)) {
    FLeft = other->FLeft;
    FTop = other->FTop;
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FChart->Assign(other->FChart.get());
    FSmooth = other->FSmooth;
    SetInverted(other->Inverted());
    // The size was copied as it stands; only the axes follow the direction.
    FVertical = other->FVertical;
    ShowAxes();
  }
  TKivCustomToolSeries::Assign(source);
}

// ================================================================ editor page

namespace {
// The left and top up-downs' range in pixels.
constexpr int kMaxPosition = 32000;
}  // namespace

TLegendPaletteEditor::TLegendPaletteEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("LegendPaletteEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");

  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  auto* options = new QGridLayout(TabOptions);
  ButtonPen1 = KivNamed(new TButtonPen(TabOptions), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Pen..."));
  QGroupBox* axisGroup = KivRadioGroup(TabOptions, "RGAxis", "Axis:", RGAxis, {"&Default", "Oth&er", "Bo&th"});
  CBTransp = KivCheckBox(TabOptions, "CBTransp", "&Transparent");
  CBSmooth = KivCheckBox(TabOptions, "CBSmooth", "Sm&ooth");
  CBVertical = KivCheckBox(TabOptions, "CBVertical", "&Vertical");
  CBInverted = KivCheckBox(TabOptions, "CBInverted", "&Inverted");
  BBorder = KivNamed(new TButtonPen(TabOptions), "BBorder");
  BBorder->setText(QStringLiteral("&Border..."));
  options->addWidget(ButtonPen1, 0, 0);
  options->addWidget(axisGroup, 1, 0, 4, 1);
  options->addWidget(CBTransp, 0, 1);
  options->addWidget(CBSmooth, 1, 1);
  options->addWidget(CBVertical, 2, 1);
  options->addWidget(CBInverted, 3, 1);
  options->addWidget(BBorder, 4, 1);
  options->setRowStretch(5, 1);

  TabPosition = KivAddSheet(PageControl1, "TabPosition", "Position");
  auto* position = new QGridLayout(TabPosition);
  UDLeft = KivSpinEdit(TabPosition, "ECustLeft", "UDLeft", -kMaxPosition, kMaxPosition, 5);
  UDTop = KivSpinEdit(TabPosition, "ECustTop", "UDTop", -kMaxPosition, kMaxPosition, 5);
  CBUnits = KivComboFlat(TabPosition, "CBUnits", {"Percent", "Pixels"});
  KivAddBuddyRow(position, 0, 0, "Label4", "L&eft:", UDLeft);
  KivAddBuddyRow(position, 1, 0, "Label5", "T&op:", UDTop);
  KivAddBuddyRow(position, 2, 0, "Label13", "&Units:", CBUnits);
  position->setRowStretch(3, 1);

  TabSize = KivAddSheet(PageControl1, "TabSize", "Size");
  auto* size = new QGridLayout(TabSize);
  UDWidth = KivSpinEdit(TabSize, "ECustWidth", "UDWidth", 0, 32000, 1);
  UDHeight = KivSpinEdit(TabSize, "ECustHeight", "UDHeight", 0, 32000, 1);
  KivAddBuddyRow(size, 0, 0, "Label14", "&Width:", UDWidth);
  KivAddBuddyRow(size, 1, 0, "Label15", "&Height:", UDHeight);
  size->setRowStretch(2, 1);

  TabPanel = KivAddSheet(PageControl1, "TabPanel", "Panel");
  TabAxes = KivAddSheet(PageControl1, "TabAxes", "Axes");
  KivShowAllTabs(PageControl1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, PageControl1, 1);

  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChange(); });
  connect(RGAxis, &QButtonGroup::idClicked, this, [this](int id) {
    if (FTool && !FLoading) FTool->SetAxis(TLegendPaletteAxis(id));
  });
  struct Box {
    QCheckBox* Check;
    void (TLegendPaletteTool::*Set)(bool);
  };
  for (const Box& box : {Box{CBTransp, &TLegendPaletteTool::SetTransparent},
                         Box{CBSmooth, &TLegendPaletteTool::SetSmooth},
                         Box{CBVertical, &TLegendPaletteTool::SetVertical},
                         Box{CBInverted, &TLegendPaletteTool::SetInverted}}) {
    connect(box.Check, &QCheckBox::toggled, this, [this, box](bool on) {
      if (!FTool || FLoading) return;
      (FTool->*box.Set)(on);
      if (box.Check == CBVertical) {
        // The size was exchanged.
        auto loading = sysutils::ScopedAssign(FLoading, true);
        UDWidth->setValue(FTool->Width());
        UDHeight->setValue(FTool->Height());
      }
    });
  }
  struct Spin {
    QSpinBox* Edit;
    void (TLegendPaletteTool::*Set)(int);
  };
  for (const Spin& spin : {Spin{UDLeft, &TLegendPaletteTool::SetLeft}, Spin{UDTop, &TLegendPaletteTool::SetTop},
                           Spin{UDWidth, &TLegendPaletteTool::SetWidth},
                           Spin{UDHeight, &TLegendPaletteTool::SetHeight}}) {
    connect(spin.Edit, &QSpinBox::valueChanged, this, [this, spin](int value) {
      if (FTool && !FLoading && isVisible()) (FTool->*spin.Set)(value);
    });
  }
  connect(CBUnits, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!FTool || FLoading || index < 0) return;
    FTool->SetPositionUnits(index == 0 ? muPercent : muPixels);
    LimitPosition();
  });
}

void TLegendPaletteEditor::LimitPosition() {
  const int maximum = CBUnits->currentIndex() == 0 ? 100 : kMaxPosition;
  UDLeft->setMaximum(maximum);
  UDTop->setMaximum(maximum);
}

void TLegendPaletteEditor::FormShow() {
  TSeriesToolEditor::FormShow();
  FTool = Edited();
  if (!FTool) return;
  // Loading stays on from creation until the first show has filled the controls.
  FLoading = true;
  sysutils::ScopeGuard loaded([this] { FLoading = false; });
  FillSeries(CBSeries, TCustom3DPaletteSeries::StaticClass(), FTool->Series(), true);
  FillSeries(CBSeries, TPolarGridSeries::StaticClass(), FTool->Series(), false);
  ButtonPen1->LinkPen(FTool->Pen());
  BBorder->LinkPen(FTool->Border());
  if (QAbstractButton* button = RGAxis->button(int(FTool->Axis()))) button->setChecked(true);
  CBTransp->setChecked(FTool->Transparent());
  CBSmooth->setChecked(FTool->Smooth());
  CBVertical->setChecked(FTool->Vertical());
  CBInverted->setChecked(FTool->Inverted());
  CBUnits->setCurrentIndex(FTool->PositionUnits() == muPercent ? 0 : 1);
  // The full range, whatever an earlier choice of units limited: the tool's own position is shown
  // as it is.
  UDLeft->setMaximum(kMaxPosition);
  UDTop->setMaximum(kMaxPosition);
  UDLeft->setValue(FTool->Left());
  UDTop->setValue(FTool->Top());
  UDWidth->setValue(FTool->Width());
  UDHeight->setValue(FTool->Height());
}

void TLegendPaletteEditor::PageChange() {
  if (!FTool) return;
  QWidget* page = PageControl1->currentWidget();
  if (page == TabPanel && !FPanelPage) {
    FPanelPage = TFormKivPanel::InsertAt(this, TabPanel, FTool->Chart());
  } else if (page == TabAxes && !FAxisPage) {
    FAxisPage = new TFormKivAxis(this, FTool->Chart()->LeftAxis());
    AddFormTo(FAxisPage, TabAxes, FTool->Chart()->LeftAxis());
    KivTranslateControl(FAxisPage);
  }
}

// ================================================================ registration

void RegisterKivLegendPalette() {
  RegisterKivTools({TLegendPaletteTool::StaticClass()});
}

void RegisterKivLegendPaletteUnit() {
  RegisterClass(KIV_FORM_CLASS(TLegendPaletteEditor));
  RegisterEditorPage<TLegendPaletteTool>(KIV_FORM_CLASS(TLegendPaletteEditor));
  RegisterKivLegendPalette();
}

void UnRegisterKivLegendPaletteUnit() {
  UnRegisterKivTools({TLegendPaletteTool::StaticClass()});
  UnRegisterEditorPage<TLegendPaletteTool>(KIV_FORM_CLASS(TLegendPaletteEditor));
  UnRegisterClass(KIV_FORM_CLASS(TLegendPaletteEditor));
}
