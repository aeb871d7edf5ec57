#include "KivPolarGrid.h"

#include <algorithm>
#include <cmath>

#include "KivConst.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

// ---------------------------------------------------------------- hidden helpers

// Published so that the palette page's colour buttons reach the settings by name.
KIV_PROPERTIES(TPaletteSeries) {
  return PaletteProperties();
}
KIV_IMPLEMENT(TSpecialChart)

TSpecialChart::TSpecialChart(TPolarGridSeries* grid) : TCustomChart(nullptr), FGrid(grid) {}

void TSpecialChart::Invalidate() {
  if (FGrid != nullptr) FGrid->Repaint();
}

KIV_PROPERTIES(TGridColorPalette) {
  return {
      PropColor("EndColor", &Self::EndColor, &Self::SetEndColor, clWhite),
      PropInt("LegendEvery", &Self::LegendEvery, &Self::SetLegendEvery, 1),
      PropColor("MidColor", &Self::MidColor, &Self::SetMidColor, clNone),
      PropFloat("PaletteMin", &Self::PaletteMin, &Self::SetPaletteMin),
      PropFloat("PaletteStep", &Self::PaletteStep, &Self::SetPaletteStep),
      PropInt("PaletteSteps", &Self::PaletteSteps, &Self::SetPaletteSteps, 32),
      PropEnum("PaletteStyle", &Self::PaletteStyle, &Self::SetPaletteStyle, KivPaletteStyleInfo, psPale),
      PropColor("StartColor", &Self::StartColor, &Self::SetStartColor, clNavy),
      PropBool("UseColorRange", &Self::UseColorRange, &Self::SetUseColorRange, true),
      PropBool("UsePalette", &Self::UsePalette, &Self::SetUsePalette, false),
      PropBool("UsePaletteMin", &Self::UsePaletteMin, &Self::SetUsePaletteMin, false),
  };
}

void TGridColorPalette::Assign(const TPersistent* source) {
  auto* s = dynamic_cast<const TGridColorPalette*>(source);
  if (s == nullptr) return TPersistent::Assign(source);
  if (s == this) return;
  SetStartColor(s->StartColor());
  SetMidColor(s->MidColor());
  SetEndColor(s->EndColor());
  SetLegendEvery(s->LegendEvery());
  SetPaletteSteps(s->PaletteSteps());
  SetPaletteStyle(s->PaletteStyle());
  SetUseColorRange(s->UseColorRange());
  SetUsePalette(s->UsePalette());
  SetUsePaletteMin(s->UsePaletteMin());
  SetPaletteMin(s->PaletteMin());
  SetPaletteStep(s->PaletteStep());
  // Last: the setters above may have rebuilt the palette.
  SetPalette(s->GetPalette());
}

// ---------------------------------------------------------------- the series

KIV_PROPERTIES(TPolarGridSeries) {
  std::vector<TPropInfo> p = KivPolarProperties({.RotationAngle = 90});
  // The grid closes its own border and draws no point symbols; its cells travel as angle and
  // radius values.
  std::erase_if(p, [](const TPropInfo& info) {
    return info.Name == "CloseCircle" || info.Name == "Pointer" || info.Name == "OnGetPointerStyle" ||
           info.Name == "XValues" || info.Name == "YValues";
  });
  // What a grid has no use for is not written; older files that hold it still load.
  for (const char* name :
       {"ShowInEditor", "ShowInLegend", "Title", "ColorSource", "Cursor", "Depth", "Marks", "ParentChart",
        "DataSource", "PercentFormat", "ValueFormat", "XLabelsSource", "AfterDrawValues", "BeforeDrawValues",
        "OnAfterAdd", "OnBeforeAdd", "OnClearValues", "OnClick", "OnDblClick", "OnGetMarkText", "OnMouseEnter",
        "OnMouseLeave", "XValues", "YValues", "Circled", "CustomXRadius", "CustomYRadius", "Shadow"})
    p.push_back(PropRedeclare(name).Unpublished());
  p.push_back(PropObject("CellValues", &Self::CellValues, &Self::SetCellValues));
  p.push_back(PropBool("Centered", &Self::Centered, &Self::SetCentered, true));
  p.push_back(PropInt("NumSectors", &Self::NumSectors, &Self::SetNumSectors, 10));
  p.push_back(PropInt("NumTracks", &Self::NumTracks, &Self::SetNumTracks, 10));
  return p;
}

TPolarGridSeries::TPolarGridSeries(TComponent* owner) : TCustomPolarSeries(owner) {
  FCellValues = new TChartValueList(this, QStringLiteral("Values"));
  SetRotationAngle(90);
  // A cell is drawn wherever its sector lies, not only inside the horizontal axis' range.
  ComputesShownRange = false;
  XValues()->SetName(QStringLiteral("Sectors"));
  XValues()->SetOrder(loNone);
  YValues()->SetName(QStringLiteral("Tracks"));
  FSpecialChart = std::make_unique<TSpecialChart>(this);
  FPaletteSeries = std::make_unique<TPaletteSeries>(nullptr);
  FSpecialChart->AddSeries(FPaletteSeries.get());
  FPalette = std::make_unique<TGridColorPalette>(FPaletteSeries.get());
  Pen()->SetColor(clBlack);
  Brush()->SetStyle(bsSolid);
  Pointer()->InitVisible(false);
}

TPolarGridSeries::~TPolarGridSeries() {
  FSpecialChart->Detach();
  FPalette.reset();
  FPaletteSeries.reset();
  FSpecialChart.reset();
}

int TPolarGridSeries::AddCell(int sector, int track, double value) {
  FCellValues->StageValue(value);
  return AddXY(sector, track);
}

TColor TPolarGridSeries::GetCellColor(double value) const {
  return FPaletteSeries->GetValueColorValue(value);
}

// ---------------------------------------------------------------- geometry

double TPolarGridSeries::EdgeAngle(double sector) const {
  // Fewer than one sector would be no circle at all: one sector is the least.
  const double step = 360.0 / std::max(1, FNumSectors);
  const double a = (sector - (FCentered ? 0.5 : 0)) * step;
  return ClockWiseLabels() ? 360 - a : a;
}

double TPolarGridSeries::InternalX(int index) const {
  return EdgeAngle(XValue(index));
}

TPoint TPolarGridSeries::PolarPoint(double radiusValue, double angle) const {
  int x = 0, y = 0, unused = 0;
  CalcXYPosition(RadiusX, x, unused, radiusValue, angle);
  CalcXYPosition(RadiusY, unused, y, radiusValue, angle);
  return TPoint{x, y};
}

int TPolarGridSeries::CalcXPos(int index) {
  return PolarPoint(YValue(index), InternalX(index)).x;
}

int TPolarGridSeries::CalcYPos(int index) {
  return PolarPoint(YValue(index), InternalX(index)).y;
}

void TPolarGridSeries::CellPolygon(int index, std::array<TPoint, 4>& points) {
  const double sector = XValue(index);
  const double a0 = EdgeAngle(sector), a1 = EdgeAngle(sector + 1);
  const double t = YValue(index);
  points[0] = PolarPoint(t, a0);
  points[1] = PolarPoint(t, a1);
  if (t <= 0) {
    points[2] = points[3] = TPoint{CentreX, CentreY};
  } else {
    points[2] = PolarPoint(t - 1, a1);
    points[3] = PolarPoint(t - 1, a0);
  }
}

// ---------------------------------------------------------------- drawing

void TPolarGridSeries::DoBeforeDrawChart() {
  {
    TPaletteSeries* palette = FPaletteSeries.get();
    palette->BeginUpdate();
    auto end = sysutils::ScopeGuard([palette] { palette->EndUpdate(); });
    palette->Clear();
    palette->AddXYZ(0, FCellValues->GetMinValue(), 0);
    palette->AddXYZ(0, FCellValues->GetMaxValue(), 0);
  }
  FPaletteSeries->SetSeriesColor(GetSeriesColor());
  FPaletteSeries->DoBeforeDrawChart();
  // Fewer than one sector is taken as one: the step stays a whole turn, never an endless or
  // a backward one that the spokes would follow for ever.
  SetAngleIncrement(360.0 / std::max(1, FNumSectors));
  TCustomPolarSeries::DoBeforeDrawChart();
}

void TPolarGridSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  TColor c = InternalColor(index);
  // A null cell shows only while nulls are ignored, and keeps its null colour then.
  if (c == clNone && TreatNulls() != tnIgnore) return;
  if (c == clDefault) {
    if (ColorEachPoint() || !(FPaletteSeries->UseColorRange() || FPaletteSeries->UsePalette()))
      c = GetValueColor(index);
    else
      c = GetCellColor(FCellValues->GetValue(index));
  }
  TCanvas3D* canvas = FPass.Context().Canvas;
  canvas->AssignVisiblePen(Pen());
  canvas->AssignBrush(Brush(), c);
  std::array<TPoint, 4> p{};
  CellPolygon(index, p);
  TKivBlend* blend = nullptr;
  if (Transparency() > 0) {
    const TRect box = RectFromPolygon(p.data(), 3, 4);
    blend = canvas->BeginBlending(Is3D() ? canvas->CalcRect3D(box, MiddleZ) : box, Transparency());
  }
  if (Is3D())
    canvas->PolygonWithZ(p.data(), 3, MiddleZ);
  else
    canvas->Polygon(p.data(), 3);
  if (blend != nullptr) canvas->EndBlending(blend);
}

void TPolarGridSeries::DrawPolarCircle(int halfWidth, int halfHeight, int z) {
  // The border follows the cells' edges: a polygon with one corner per sector edge.
  TCanvas3D* c = FPass.Context().Canvas;
  const double o = FCentered ? 0.5 : 0;
  // A file may hold 2^31 sectors: past 65,536 corners the border is a finer polygon than any
  // circle drawn needs, not one corner per sector edge.
  constexpr int kMostCorners = 65536;
  const int corners = std::min(FNumSectors, kMostCorners);
  const double step = corners < FNumSectors ? 360.0 / corners : DrawnAngleStep();
  for (int k = 0; k <= corners; ++k) {
    TPoint p;
    AngleToPos((k + o) * step * KivPiStep, halfWidth, halfHeight, p.x, p.y);
    if (k == 0)
      c->MoveTo3D(p.x, p.y, z);
    else
      c->LineTo3D(p.x, p.y, z);
  }
}

void TPolarGridSeries::DoAfterDrawValues() {
  InPass([this] {
    TCanvas3D* c = FPass.Context().Canvas;
    c->AssignVisiblePen(CirclePen());
    c->Brush()->SetStyle(bsClear);
    DrawPolarCircle(CircleSizeX / 2, CircleSizeY / 2, EndZ);
  });
  TCustomPolarSeries::DoAfterDrawValues();
}

QString TPolarGridSeries::GetCircleLabel(double /*angle*/, int index) {
  return QString::number(ClockWiseLabels() && index > 0 ? FNumSectors - index : index);
}

// ---------------------------------------------------------------- legend and hit test

int TPolarGridSeries::CountLegendItems() {
  return FPaletteSeries->CountLegendItems();
}

QString TPolarGridSeries::LegendString(int index, TLegendTextStyle style) {
  return FPaletteSeries->LegendString(index, style);
}

TColor TPolarGridSeries::LegendItemColor(int index) const {
  return FPaletteSeries->LegendItemColor(index);
}

// A box in the palette entry's colour, past the polar base's symbol: that one is the cell pen's
// line, the same black line for every entry, and the legend showed no colours.
void TPolarGridSeries::DrawLegendShape(int index, const TRect& rect) {
  TCircledSeries::DrawLegendShape(index, rect);
}

int TPolarGridSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  if (Count() == 0) return -1;
  if (context.Canvas != nullptr) context.Canvas->Calculate2DPosition(x, y, StartZ);
  const TPoint p{x, y};
  std::array<TPoint, 4> cell{};
  for (int i = 0; i < Count(); ++i) {
    if (IsNull(i)) continue;
    CellPolygon(i, cell);
    if (PointInPolygon(p, cell.data(), 3)) return i;
  }
  return -1;
}

// ---------------------------------------------------------------- gallery and copies

int TPolarGridSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  FNumSectors = count;
  FNumTracks = count;
  BeginUpdate();
  auto end = sysutils::ScopeGuard([this] { EndUpdate(); });
  int last = -1;
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) {
      const double ci = std::cos(i / (0.2 * count)), cj = std::cos(j / (0.2 * count));
      last = AddCell(i, j, 0.5 * ci * ci + cj * cj - std::cos(j / (0.5 * count)));
    }
  return last;
}

void TPolarGridSeries::PrepareForGallery(bool enabled) {
  TCustomPolarSeries::PrepareForGallery(enabled);
  Clear();
  AddSampleValues(8);
}

bool TPolarGridSeries::IsValidSourceOf(TChartSeries* series) {
  return series != this && dynamic_cast<TPolarGridSeries*>(series) != nullptr;
}

void TPolarGridSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TPolarGridSeries*>(source)) {
    FCellValues->Assign(s->FCellValues);
    FCentered = s->FCentered;
    FNumSectors = s->FNumSectors;
    FNumTracks = s->FNumTracks;
    FPalette->Assign(s->FPalette.get());
  }
  TCustomPolarSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterKivPolarGrid() {
  RegisterKivSeries(TPolarGridSeries::StaticClass(), &KivMsg_PolarGridSeries, &KivMsg_Gallery3D, 1);
}

void RegisterKivPolarGridUnit() {
  RegisterKivPolarGrid();
}

void UnRegisterKivPolarGridUnit() {
  UnRegisterKivSeries({TPolarGridSeries::StaticClass()});
}
