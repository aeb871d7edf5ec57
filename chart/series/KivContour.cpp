#include "KivContour.h"

#include <algorithm>
#include <cmath>

#include "FloatText.h"
#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivIsoSurfa.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivSpline.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {

// Two traced points are one when they agree to four decimals.
bool Coincide(const TContourPoint& a, const TContourPoint& b) {
  return std::nearbyint((std::fabs(a.X - b.X) + std::fabs(a.Z - b.Z)) * 10000) == 0;
}

bool Meet(const TContourPoint& a, const TContourPoint& b) {
  return std::fabs(a.X - b.X) <= 0.0001 && std::fabs(a.Z - b.Z) <= 0.0001;
}

// The case of a triangle by the signs of its corners A, centre B and C.
constexpr int kCases[3][3][3] = {{{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
                                 {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
                                 {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}}};
}  // namespace

// ================================================================ level

KIV_PROPERTIES(TContourLevel) {
  return {
      PropColor("Color", &Self::Color, &Self::SetColor, clDefault),
      PropObject("Pen", &Self::Pen, &Self::SetPen).Stored([](TPersistent* l) { return !static_cast<Self*>(l)->DefaultPen(); }),
      PropFloat("UpToValue", &Self::UpToValue, &Self::SetUpToValue, 0),
  };
}

TContourLevel::TContourLevel(TCollection* collection) : TCollectionItem(collection) {}
TContourLevel::~TContourLevel() = default;

TContourSeries* TContourLevel::ParentSeries() const {
  auto* levels = dynamic_cast<TContourLevels*>(Collection());
  return levels ? levels->Series() : nullptr;
}

void TContourLevel::CheckAuto() {
  TContourSeries* s = ParentSeries();
  if (s != nullptr && !s->RebuildingLevels()) s->FAutomaticLevels = false;
}

void TContourLevel::SetColor(TColor value) {
  // Colouring a level, even in the colour it has, makes the levels the user's.
  CheckAuto();
  if (value == FColor) return;
  FColor = value;
  if (FPen) FPen->SetColor(value);
  if (TContourSeries* s = ParentSeries()) s->Repaint();
}

void TContourLevel::SetUpToValue(double value) {
  if (value == FUpToValue) return;
  FUpToValue = value;
  CheckAuto();
  if (TContourSeries* s = ParentSeries()) s->Repaint();
}

TChartPen* TContourLevel::Pen() const {
  if (!FPen) {
    FPen = std::make_unique<TChartPen>([this] {
      if (TContourSeries* s = ParentSeries()) s->Repaint();
    });
    FPen->SetColor(FColor);
  }
  return FPen.get();
}

void TContourLevel::SetPen(const TChartPen* value) {
  if (value == nullptr) {
    FPen.reset();
    if (TContourSeries* s = ParentSeries()) s->Repaint();
  } else {
    Pen()->Assign(value);
  }
}

TChartPen* TContourLevel::InternalPen() const {
  if (FPen) return FPen.get();
  TContourSeries* s = ParentSeries();
  return s ? s->Pen() : nullptr;
}

TColor TContourLevel::InternalColor() const {
  if (FColor != clDefault) return FColor;
  TContourSeries* s = ParentSeries();
  if (s != nullptr && s->ParentChart() != nullptr) return s->ParentChart()->GetDefaultColor(Index());
  return GetDefaultColor(Index());
}

void TContourLevel::Assign(const TPersistent* source) {
  if (auto* l = dynamic_cast<const TContourLevel*>(source)) {
    FColor = l->FColor;
    FUpToValue = l->FUpToValue;
    if (l->FPen)
      Pen()->Assign(l->FPen.get());
    else
      FPen.reset();
    return;
  }
  TCollectionItem::Assign(source);
}

void TContourLevel::AddSegment(const TContourPoint& p, const TContourPoint& q) {
  for (size_t i = 0; i < FSegments.size(); ++i) {
    TContourPolyline& line = FSegments[i];
    bool atStart = true;
    if (Coincide(p, line.front())) {
      line.insert(line.begin(), q);
    } else if (Coincide(q, line.front())) {
      line.insert(line.begin(), p);
    } else if (Coincide(p, line.back())) {
      line.push_back(q);
      atStart = false;
    } else if (Coincide(q, line.back())) {
      line.push_back(p);
      atStart = false;
    } else {
      continue;
    }
    if (FSegments.size() > 1) JoinSegments(i, atStart);
    return;
  }
  FSegments.push_back({p, q});
}

void TContourLevel::JoinSegments(size_t changed, bool atStart) {
  const TContourPoint end = atStart ? FSegments[changed].front() : FSegments[changed].back();
  for (size_t j = 0; j < FSegments.size(); ++j) {
    if (j == changed) continue;
    TContourPolyline& a = FSegments[changed];
    TContourPolyline b = FSegments[j];
    const bool meetsFirst = Meet(end, b.front());
    if (!meetsFirst && !Meet(end, b.back())) continue;
    // One continuous line, the shared point once.
    if (atStart) {
      if (meetsFirst) std::reverse(b.begin(), b.end());
      b.pop_back();
      a.insert(a.begin(), b.begin(), b.end());
    } else {
      if (!meetsFirst) std::reverse(b.begin(), b.end());
      a.insert(a.end(), b.begin() + 1, b.end());
    }
    FSegments.erase(FSegments.begin() + std::ptrdiff_t(j));
    return;
  }
}

std::vector<TPoint> TContourLevel::GetSegmentPoints(int segment) const {
  std::vector<TPoint> out;
  TContourSeries* s = ParentSeries();
  if (s == nullptr) return out;
  TChartAxis* h = s->GetHorizAxis();
  TChartAxis* z = s->GetZAxis();
  for (const TContourPoint& p : FSegments.at(size_t(segment)))
    out.push_back(TPoint{h ? h->CalcPosValue(p.X) : 0, z ? z->CalcPosValue(p.Z) : 0});
  return out;
}

bool TContourLevel::ClickedSegment(int x, int y, int segment, int& pointIndex) const {
  TPoint p{x, y};
  TContourSeries* s = ParentSeries();
  if (s != nullptr && s->ParentChart() != nullptr && s->ParentChart()->Canvas() != nullptr)
    s->ParentChart()->Canvas()->Calculate2DPosition(p.x, p.y, s->StartZ);
  const std::vector<TPoint> points = GetSegmentPoints(segment);
  for (size_t i = 1; i < points.size(); ++i)
    if (PointInLine(p, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, 0)) {
      pointIndex = int(i - 1);
      return true;
    }
  return false;
}

bool TContourLevel::Clicked(int x, int y, int& segment, int& pointIndex) const {
  for (int i = 0; i < SegmentCount(); ++i)
    if (ClickedSegment(x, y, i, pointIndex)) {
      segment = i;
      return true;
    }
  return false;
}

// ================================================================ levels

KIV_PROPERTIES(TContourLevels) {
  return {};
}

TContourLevels::TContourLevels(TContourSeries* series)
    : TOwnedCollection(series, TContourLevel::StaticClass()), FSeries(series) {}

TContourLevel* TContourLevels::AddLevel(double value, TColor color) {
  auto* level = static_cast<TContourLevel*>(Add());
  const bool rebuilding = FSeries != nullptr && FSeries->RebuildingLevels();
  // The level is built quietly; adding it is what switches automatic levels off.
  level->FColor = color;
  level->FUpToValue = value;
  if (FSeries != nullptr && !rebuilding) FSeries->FAutomaticLevels = false;
  return level;
}

int TContourLevels::Clicked(int x, int y, int& segment, int& pointIndex) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Clicked(x, y, segment, pointIndex)) return i;
  return -1;
}

void TContourLevels::Notify(TCollectionItem* item, TCollectionNotification action) {
  TOwnedCollection::Notify(item, action);
  if (FSeries == nullptr || FSeries->RebuildingLevels()) return;
  FSeries->FAutomaticLevels = false;
  if (action == TCollectionNotification::cnDeleting) FSeries->Repaint();
}

// ================================================================ marks and smoothing

KIV_PROPERTIES(TContourMarks) {
  return {
      PropBool("AntiOverlap", &Self::AntiOverlap, &Self::SetAntiOverlap, false),
      PropBool("AtSegments", &Self::AtSegments, &Self::SetAtSegments, true),
      PropBool("ColorLevel", &Self::ColorLevel, &Self::SetColorLevel, false),
      PropInt("Density", &Self::Density, &Self::SetDensity, 4),
      PropInt("Margin", &Self::Margin, &Self::SetMargin, 0),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, false),
  };
}

template <class T>
void TContourMarks::Store(T& field, T value) {
  field = value;
  if (FSeries) FSeries->Repaint();
}
// The inline setters in the header use these from other units.
template void TContourMarks::Store<bool>(bool&, bool);
template void TContourMarks::Store<int>(int&, int);

bool TContourMarks::Visible() const {
  return FSeries != nullptr && FSeries->Marks()->Visible();
}

void TContourMarks::SetVisible(bool v) {
  if (FSeries) FSeries->Marks()->SetVisible(v);
}

void TContourMarks::Assign(const TPersistent* source) {
  if (auto* m = dynamic_cast<const TContourMarks*>(source)) {
    FAntiOverlap = m->FAntiOverlap;
    FAtSegments = m->FAtSegments;
    FColorLevel = m->FColorLevel;
    FDensity = m->FDensity;
    FMargin = m->FMargin;
    if (FSeries) FSeries->Repaint();
    return;
  }
  TPersistent::Assign(source);
}

KIV_PROPERTIES(TSmoothPoints) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, false),
      PropBool("Interpolate", &Self::Interpolate, &Self::SetInterpolate, false),
  };
}

void TSmoothPoints::SetActive(bool v) {
  FActive = v;
  if (FSeries) FSeries->Repaint();
}

void TSmoothPoints::SetInterpolate(bool v) {
  FInterpolate = v;
  if (FSeries) FSeries->Repaint();
}

void TSmoothPoints::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TSmoothPoints*>(source)) {
    SetActive(s->FActive);
    return;
  }
  TPersistent::Assign(source);
}

std::vector<TPoint> TSmoothPoints::Calculate(const std::vector<TPoint>& points) const {
  TBSpline spline;
  for (const TPoint& p : points) spline.AddPoint(p.x, p.y);
  for (int i = 1; i <= spline.NumberOfPoints(); ++i) spline.FSetKnuckle(i, false);
  spline.FSetInterpolated(FInterpolate);
  spline.FSetFragments(FFactor * int(points.size()));
  const int fragments = spline.Fragments();
  std::vector<TPoint> out;
  out.reserve(size_t(fragments) + 1);
  for (int j = 0; j <= fragments; ++j) {
    const TBSplinePoint v = spline.Value(double(j) / fragments);
    out.push_back(TPoint{int(Round(v.X)), int(Round(v.Y))});
  }
  return out;
}

// ================================================================ series

KIV_PROPERTIES(TContourSeries) {
  std::vector<TPropInfo> props = GridProperties();
  const std::vector<TPropInfo> own{
      PropBool("AutomaticLevels", &Self::AutomaticLevels, &Self::SetAutomaticLevels, true),
      PropRedeclare("ColorEachPoint").Default(int64_t{1}),
      PropObject("ContourMarks", &Self::ContourMarks, &Self::SetContourMarks),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropBool("LegendLines", &Self::LegendLines, &Self::SetLegendLines, false),
      PropObject("Levels", &Self::Levels, &Self::SetLevels).Stored([](TPersistent* s) {
        return !static_cast<Self*>(s)->AutomaticLevels();
      }),
      PropColor("LinesColor", &Self::LinesColor, &Self::SetLinesColor, clBlack),
      PropInt("NumLevels", &Self::NumLevels, &Self::SetNumLevels, 10),
      // The lines' pen (levels without a pen of their own draw with it).
      PropRedeclare("Pen"),
      PropObject("Pointer", &Self::Pointer, &Self::SetPointer),
      PropObject("Smoothing", &Self::Smoothing, &Self::SetSmoothing),
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropFloat("YPosition", &Self::YPosition, &Self::SetYPosition, 0),
      PropBool("YPositionLevel", &Self::YPositionLevel, &Self::SetYPositionLevel, false),
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues),
      PropMethod("OnBeforeDrawLevel", &Self::OnBeforeDrawLevel),
      PropMethod("OnGetLevel", &Self::OnGetLevel),
      // Levels colour the contour; older files that name a colour handler still load.
      PropRedeclare("OnGetColor").Unpublished(),
  };
  props.insert(props.end(), own.begin(), own.end());
  return props;
}

TContourSeries::TContourSeries(TComponent* owner)
    : TCustom3DGridSeries(owner),
      FContourMarks(std::make_unique<TContourMarks>(this)),
      FFrame(std::make_unique<TChartHiddenPen>([this] { Repaint(); })),
      FLevels(std::make_unique<TContourLevels>(this)),
      FPointer(std::make_unique<TSeriesPointer>(this)),
      FSmoothing(std::make_unique<TSmoothPoints>(this)) {
  SetColorEachPoint(true);
  Brush()->SetStyle(bsClear);
  // Labels sit in gaps of the lines: no boxes over them.
  Marks()->SetTransparent(true);
  FPointer->SetHorizSize(2);
  FPointer->SetVertSize(2);
  FPointer->InitVisible(false);
  FPointer->Pen()->SetVisible(false);
  MandatoryPen = true;
}

TContourSeries::~TContourSeries() {
  // The levels' notifications must not reach a half-destroyed series.
  FRebuilding = true;
  FLevels.reset();
}

void TContourSeries::SetAutomaticLevels(bool value) {
  const bool turnedOn = value && !FAutomaticLevels;
  FAutomaticLevels = value;
  if (value) ClearAutoLevels();
  // Given levels make way for automatic ones, which the next paint makes: until it comes, the
  // screen would go on showing the given ones.
  if (turnedOn) Repaint();
}

int TContourSeries::NumLevels() const {
  return FAutomaticLevels ? FNumLevels : FLevels->Count();
}

void TContourSeries::SetNumLevels(int value) {
  if (value != FNumLevels) {
    FNumLevels = value;
    Repaint();
  }
  if (FAutomaticLevels) ClearAutoLevels();
}

void TContourSeries::SetTransparency(int v) {
  if (v == FTransparency) return;
  FTransparency = v;
  Repaint();
}

void TContourSeries::ClearAutoLevels() {
  const bool old = FRebuilding;
  FRebuilding = true;
  sysutils::ScopeGuard restore([&] { FRebuilding = old; });
  FLevels->Clear();
}

void TContourSeries::CreateAutoLevels() {
  // A file may ask for 2^31 levels: made one by one, each traced over the whole grid, they would
  // take the memory and hold the paint for hours. No contour a user sets up comes near this
  // bound; only such values meet it.
  constexpr int kMaxLevels = 1 << 14;
  const int n = std::min(FNumLevels, kMaxLevels);
  if (!FAutomaticLevels || n <= 0) return;
  const bool old = FRebuilding;
  FRebuilding = true;
  TCustomAxisPanel* chart = ParentChart();
  const bool oldRepaint = chart ? chart->AutoInvalidate : false;
  if (chart) chart->AutoInvalidate = false;
  sysutils::ScopeGuard restore([&] {
    FRebuilding = old;
    if (chart) chart->AutoInvalidate = oldRepaint;
  });
  if (FLevels->Count() != n) FLevels->Clear();
  const double minY = TCustom3DGridSeries::MinYValue();
  const double step = (TCustom3DGridSeries::MaxYValue() - minY) / std::max(1, n - 1);
  for (int k = 0; k < n; ++k) {
    double value = minY + k * step;
    TColor color;
    if (ColorEachPoint())
      color = k < Count() && InternalColor(k) != clDefault ? GetValueColor(k) : clDefault;
    else
      color = GetValueColorValue(value);
    TContourLevel* level;
    if (FLevels->Count() == n) {
      level = FLevels->Items(k);
      level->FColor = level->DefaultPen() ? color : level->Pen()->Color();
      level->FUpToValue = value;
    } else {
      level = FLevels->AddLevel(value, color);
    }
    if (OnGetLevel) {
      TColor c = level->FColor;
      OnGetLevel(this, k, value, c);
      level->FColor = c;
      level->FUpToValue = value;
      if (!level->DefaultPen()) level->Pen()->SetColor(c);
    }
  }
}

void TContourSeries::TryCreateLevels() {
  if (FRebuilding || !FAutomaticLevels || FNumLevels == 0) return;
  CreateAutoLevels();
}

TChartAxis* TContourSeries::GetZAxis() const {
  if (ParentChart() == nullptr) return nullptr;
  return ChartIs3D() ? ParentChart()->DepthAxis() : GetVertAxis();
}

double TContourSeries::MinYValue() {
  return ChartIs3D() ? TCustom3DGridSeries::MinYValue() : MinZValue();
}

double TContourSeries::MaxYValue() {
  return ChartIs3D() ? TCustom3DGridSeries::MaxYValue() : MaxZValue();
}

// ---------------------------------------------------------------- tracing

void TContourSeries::TraceLevels() {
  const int n = std::min(NumLevels(), FLevels->Count());
  std::vector<double> values(size_t(std::max(0, n)));
  for (int k = 0; k < n; ++k) {
    values[size_t(k)] = FLevels->Items(k)->UpToValue();
    FLevels->Items(k)->ClearSegments();
  }
  if (n == 0) return;
  DX = DZ = 1;
  for (int z = 1; z < NumZValues(); ++z)
    for (int x = 1; x < NumXValues(); ++x)
      if (ExistFourGridIndex(x, z)) TraceCell(x, z, values);
}

void TContourSeries::TraceCell(int /*x*/, int /*z*/, const std::vector<double>& values) {
  const int corner[4] = {ValueIndex0, ValueIndex1, ValueIndex2, ValueIndex3};
  double px[5], pz[5], py[5];
  for (int i = 0; i < 4; ++i) {
    px[i + 1] = XValue(corner[i]);
    pz[i + 1] = ZValue(corner[i]);
    py[i + 1] = YValue(corner[i]);
  }
  px[0] = (px[1] + px[2]) / 2;
  pz[0] = (pz[1] + pz[4]) / 2;
  py[0] = (py[1] + py[2] + py[3] + py[4]) / 4;
  const double dmin = std::min({py[1], py[2], py[3], py[4]});
  const double dmax = std::max({py[1], py[2], py[3], py[4]});
  if (dmin > values.back() || dmax < values.front()) return;
  for (size_t k = 0; k < values.size(); ++k) {
    const double v = values[k];
    if (v < dmin || v > dmax) continue;
    double h[5];
    int s[5];
    for (int i = 0; i < 5; ++i) {
      h[i] = py[i] - v;
      s[i] = h[i] > 0 ? 1 : (h[i] < 0 ? -1 : 0);
    }
    auto at = [&](int i) { return TContourPoint{px[i], pz[i]}; };
    auto cross = [&](int a, int b) {
      return TContourPoint{(h[b] * px[a] - h[a] * px[b]) / (h[b] - h[a]),
                           (h[b] * pz[a] - h[a] * pz[b]) / (h[b] - h[a])};
    };
    TContourLevel* level = FLevels->Items(int(k));
    for (int m = 1; m <= 4; ++m) {
      const int a = m, b = 0, c = m == 4 ? 1 : m + 1;
      const int kase = kCases[s[a] + 1][s[b] + 1][s[c] + 1];
      switch (kase) {
        case 1: level->AddSegment(at(a), at(b)); break;
        case 2: level->AddSegment(at(b), at(c)); break;
        case 3: level->AddSegment(at(c), at(a)); break;
        case 4: level->AddSegment(at(a), cross(b, c)); break;
        case 5: level->AddSegment(at(b), cross(c, a)); break;
        case 6: level->AddSegment(at(c), cross(a, b)); break;
        case 7: level->AddSegment(cross(a, b), cross(b, c)); break;
        case 8: level->AddSegment(cross(b, c), cross(c, a)); break;
        case 9: level->AddSegment(cross(c, a), cross(a, b)); break;
        default: break;
      }
    }
  }
}

// ---------------------------------------------------------------- drawing

void TContourSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCanvas3D* canvas = PassCanvas();
  if (Count() == 0 || NumLevels() <= 0 || canvas == nullptr || ParentChart() == nullptr) return;
  TraceLevels();
  const int n = std::min(NumLevels(), FLevels->Count());
  const bool filled = Brush()->Style() != bsClear;
  if (filled) {
    TIsoSurfaceSeries bands(nullptr);
    bands.Assign(this);
    bands.SetUseColorRange(false);
    bands.SetPaletteSteps(n);
    TCustom3DPalette palette;
    for (int k = 0; k < n; ++k)
      palette.push_back({FLevels->Items(k)->UpToValue(), FLevels->Items(k)->InternalColor()});
    bands.SetPalette(palette);
    bands.SetUseYPosition(!FYPositionLevel);
    bands.SetYPosition(FYPosition);
    bands.SetTransparency(FTransparency);
    bands.Pen()->SetVisible(false);
    bands.BandPen()->SetVisible(false);
    bands.SetParentChart(ParentChart());
    sysutils::ScopeGuard detach([&] { bands.SetParentChart(nullptr); });
    bands.CalcColorRange();
    bands.FillGridIndex();
    bands.DrawAllValues(context);
  }
  canvas->SetBackMode(cbmTransparent);
  Marks()->Positions().Clear();
  TChartAxis* vert = GetVertAxis();
  const bool is3D = FPass.Context().View3D;
  for (int k = 0; k < n; ++k) {
    TContourLevel* level = FLevels->Items(k);
    const TColor color = level->InternalColor();
    TColor lineColor = color;
    if (filled && FLinesColor != clDefault) lineColor = FLinesColor;
    int height = 0;
    if (is3D && vert != nullptr) height = vert->CalcPosValue(FYPositionLevel ? level->UpToValue() : FYPosition);
    const TLevelLabel label = LevelLabel(k);
    KivSetKivPen(canvas->Pen(), level->InternalPen(), lineColor);
    if (OnBeforeDrawLevel) OnBeforeDrawLevel(this, k);
    if ((k == 0 || k == n - 1) && level->SegmentCount() == 0 && (FPointer->Visible() || label.On))
      DrawLonePoints(level, lineColor, height, label);
    for (int i = 0; i < level->SegmentCount(); ++i) {
      std::vector<TPoint> points = level->GetSegmentPoints(i);
      if (FSmoothing->Active()) points = FSmoothing->Calculate(points);
      if (label.On)
        DrawLabelledSegment(points, height, label, color, lineColor);
      else
        DrawSegment(points, height);
      if (FPointer->Visible()) {
        for (size_t j = 0; j < points.size(); ++j) {
          FPointer->PrepareCanvas(canvas, color);
          if (is3D) {
            // In 3D a point's screen y is its depth.
            StartZ = MiddleZ = EndZ = points[j].y;
            FPointer->Draw(points[j].x, height);
          } else {
            FPointer->Draw(points[j]);
          }
        }
        KivSetKivPen(canvas->Pen(), Pen(), lineColor);
      }
    }
  }
  if (FFrame->Visible()) DrawFrame(is3D && vert ? vert->CalcPosValue(FYPosition) : 0);
}

void TContourSeries::DrawSegment(const std::vector<TPoint>& points, int height) {
  TCanvas3D* canvas = PassCanvas();
  if (points.empty()) return;
  if (!FPass.Context().View3D) {
    canvas->Polyline(points.data(), int(points.size()) - 1);
    return;
  }
  // In 3D the screen y of a point is its depth.
  canvas->MoveTo3D(points[0].x, height, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) canvas->LineTo3D(points[i].x, height, points[i].y);
}

TContourSeries::TLevelLabel TContourSeries::LevelLabel(int k) {
  TLevelLabel label;
  const int every = std::max(1, Marks()->DrawEvery());
  if (!Marks()->Visible() || !FContourMarks->AtSegments() || k % every != 0) return label;
  switch (Marks()->Style()) {
    case smsSeriesTitle: label.Text = Title(); break;
    case smsPointIndex: label.Text = QString::number(k); break;
    default:
      label.Text = QString::fromStdString(FormatFloat(ValueFormat().toStdString(), FLevels->Items(k)->UpToValue()));
  }
  TSeriesMarkPosition position;
  CalculateMarkPosition(Marks(), label.Text, 0, 0, position);
  label.On = true;
  label.Height = position.BoxHeight;
  label.Gap = 2 * FContourMarks->Margin() + position.BoxWidth;
  return label;
}

namespace {

double PixelDistance(const TPoint& a, const TPoint& b) {
  return std::hypot(double(b.x - a.x), double(b.y - a.y));
}

// The point d pixels after a on the way to b.
TPoint After(const TPoint& a, const TPoint& b, double d) {
  return PointAtDistance(b, a, int(Round(d)));
}

// The text angle of a run from a to b, in degrees, never upside down.
int LabelAngle(const TPoint& a, const TPoint& b) {
  int angle = int(Round((std::atan2(double(b.x - a.x), double(b.y - a.y)) + M_PI / 2) * 180 / M_PI));
  if (angle < 0) angle += 360;
  if (angle > 90 && angle < 270) {
    angle += 180;
    if (angle > 360) angle -= 360;
  }
  return angle;
}

}  // namespace

// Walks the line leaving a gap for a label every Density-th time it has run longer than the gap.
void TContourSeries::DrawLabelledSegment(const std::vector<TPoint>& points, int height, const TLevelLabel& label,
                                         TColor color, TColor lineColor) {
  if (points.empty()) return;
  TCanvas3D* canvas = PassCanvas();
  const bool is3D = FPass.Context().View3D;
  auto moveTo = [&](const TPoint& p) {
    if (is3D)
      canvas->MoveTo3D(p.x, height, p.y);
    else
      canvas->MoveTo(p.x, p.y);
  };
  auto lineTo = [&](const TPoint& p) {
    if (is3D)
      canvas->LineTo3D(p.x, height, p.y);
    else
      canvas->LineTo(p.x, p.y);
  };
  auto linesTo = [&](size_t from, size_t to) {
    for (size_t j = from; j <= to; ++j) lineTo(points[j]);
  };
  const double gap = label.Gap;
  const int density = FContourMarks->Density();
  moveTo(points[0]);
  size_t last = 0;
  int count = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    double dist = PixelDistance(points[last], points[i]);
    if (dist <= gap) continue;
    const double seg = PixelDistance(points[i - 1], points[i]);
    ++count;
    if (count % density != 0) {
      linesTo(last, i);
      last = i;
      continue;
    }
    if (seg > gap) {
      if (last + 1 <= i - 1) linesTo(last + 1, i - 1);
      last = i - 1;
      dist = seg;
    }
    if (last == i - 1) lineTo(After(points[last], points[i], (dist - gap) / 2));
    const TPoint centre = After(points[last], points[i], dist / 2);
    const int angle = LabelAngle(points[last], points[i]);
    DrawLabel(TPoint{centre.x, centre.y + label.Height / 2}, height, angle, label, color, lineColor);
    moveTo(gap > seg ? points[i] : After(points[i - 1], points[i], (gap + seg) / 2));
    last = i;
  }
  linesTo(last, points.size() - 1);
}

void TContourSeries::DrawLabel(const TPoint& at, int height, int angle, const TLevelLabel& label, TColor color,
                               TColor lineColor) {
  TSeriesMarks* marks = Marks();
  TCanvas3D* canvas = PassCanvas();
  int y = at.y;
  if (FPass.Context().View3D) {
    marks->ZPosition = at.y;
    y = height;
  }
  TSeriesMarkPosition position;
  CalculateMarkPosition(marks, label.Text, at.x, y, position);
  const bool antiOverlap = FContourMarks->AntiOverlap();
  if (antiOverlap) {
    const TRect bounds = position.Bounds();
    TSeriesMarksPositions& stored = marks->Positions();
    for (int i = 0; i < stored.Count(); ++i) {
      const TSeriesMarkPosition* other = stored.Get(i);
      if (other == nullptr) continue;
      const TRect o = other->Bounds();
      if (bounds.Left < o.Right && o.Left < bounds.Right && bounds.Top < o.Bottom && o.Top < bounds.Bottom) return;
    }
  }
  // Angle and font colour are changed for this label only, without repainting.
  TCustomAxisPanel* chart = ParentChart();
  const bool oldRepaint = chart->AutoInvalidate;
  chart->AutoInvalidate = false;
  const int oldAngle = marks->Angle();
  const TColor oldFontColor = marks->Font()->Color();
  sysutils::ScopeGuard restore([&] {
    marks->SetAngle(oldAngle);
    marks->Font()->SetColor(oldFontColor);
    chart->AutoInvalidate = oldRepaint;
    KivSetKivPen(canvas->Pen(), Pen(), lineColor);
  });
  marks->SetAngle(oldAngle + angle);
  if (FContourMarks->ColorLevel()) marks->Font()->SetColor(color);
  marks->DrawItem(marks, color, label.Text, position);
  if (antiOverlap) marks->Positions().Store(marks->Positions().Count(), position);
}

void TContourSeries::DrawLonePoints(TContourLevel* level, TColor lineColor, int height, const TLevelLabel& label) {
  TCanvas3D* canvas = PassCanvas();
  TChartAxis* h = GetHorizAxis();
  TChartAxis* z = GetZAxis();
  if (h == nullptr || z == nullptr) return;
  const TColor color = level->InternalColor();
  const bool is3D = FPass.Context().View3D;
  for (int i = 0; i < Count(); ++i) {
    if (YValue(i) != level->UpToValue()) continue;
    const int x = h->CalcPosValue(XValue(i));
    const int d = z->CalcPosValue(ZValue(i));
    if (!FPointer->Visible()) {
      const TColor penColor = canvas->Pen()->Color();
      if (is3D)
        canvas->SetPixel3D(x, height, d, penColor);
      else
        canvas->SetPixel(x, d, penColor);
    } else {
      if (is3D) StartZ = MiddleZ = EndZ = d;
      FPointer->PrepareCanvas(canvas, color);
      FPointer->Draw(x, is3D ? height : d);
    }
    if (label.On) DrawLabel(TPoint{x, d}, height, 0, label, color, lineColor);
  }
  KivSetKivPen(canvas->Pen(), Pen(), lineColor);
}

void TContourSeries::DrawFrame(int height) {
  TCanvas3D* canvas = PassCanvas();
  TChartAxis* h = GetHorizAxis();
  TChartAxis* z = GetZAxis();
  if (h == nullptr || z == nullptr) return;
  KivSetKivPen(canvas->Pen(), FFrame.get(), FFrame->Color());
  canvas->Brush()->SetStyle(bsClear);
  const int x0 = h->CalcPosValue(MinXValue()), x1 = h->CalcPosValue(MaxXValue());
  const int z0 = z->CalcPosValue(MinZValue()), z1 = z->CalcPosValue(MaxZValue());
  if (FPass.Context().View3D)
    canvas->RectangleY(x0, height, x1, z0, z1);
  else
    canvas->Rectangle(x0, z0, x1, z1);
}

void TContourSeries::DrawMarks(const TChartDrawContext& context) {
  if (!FContourMarks->AtSegments()) TCustom3DGridSeries::DrawMarks(context);
}

void TContourSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  // Marks stand where the point lies on the contour plane: Z runs up the vertical axis.
  if (TChartAxis* vert = GetVertAxis()) {
    position.BoxTopLeft = TPoint{0, 0};
    CalculateMarkPosition(Marks()->MarkItem(index), text, CalcXPos(index), vert->CalcPosValue(ZValue(index)), position);
  }
  TCustom3DGridSeries::DrawMark(index, text, position);
}

// ---------------------------------------------------------------- life cycle

void TContourSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCustom3DGridSeries::SetParentChart(chart);
  if (FPointer && !HasState(csDestroying)) FPointer->SetParent(chart);
}

void TContourSeries::NotifyValue(TValueEvent event, int index) {
  if (HasState(csDesigning) && !HasState(csDestroying) && (event == veClear || event == veRefresh))
    TryCreateLevels();
  TCustom3DGridSeries::NotifyValue(event, index);
}

void TContourSeries::DoBeforeDrawChart() {
  TCustom3DGridSeries::DoBeforeDrawChart();
  if (!HasState(csDesigning)) TryCreateLevels();
}

int TContourSeries::AddSampleValues(int count, bool onlyMandatory) {
  const int result = TCustom3DGridSeries::AddSampleValues(count, onlyMandatory);
  FYPosition = (TCustom3DGridSeries::MinYValue() + TCustom3DGridSeries::MaxYValue()) / 2;
  if (HasState(csDesigning)) TryCreateLevels();
  return result;
}

void TContourSeries::PrepareForGallery(bool enabled) {
  TCustom3DPaletteSeries::PrepareForGallery(enabled);
  if (!enabled) SetSeriesColor(TColor(8421504));
}

QStringList TContourSeries::CreateSubGallery() const {
  QStringList list = TCustom3DGridSeries::CreateSubGallery().mid(0, 2);
  list << KivMsg_Colors << KivMsg_Positions << KivMsg_Filled << KivMsg_Marks;
  return list;
}

void TContourSeries::SetSubGallery(int index) {
  switch (index) {
    case 2: SetColorEachPoint(true); break;
    case 3: SetYPositionLevel(true); break;
    case 4: Brush()->SetStyle(bsSolid); break;
    case 5: Marks()->SetVisible(true); break;
    default: TCustom3DGridSeries::SetSubGallery(index);
  }
}

int TContourSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  int segment = 0, point = 0;
  return FLevels->Clicked(x, y, segment, point);
}

// ---------------------------------------------------------------- legend

int TContourSeries::CountLegendItems() {
  return FLevels->Count() / std::max(1, LegendEvery());
}

int TContourSeries::LegendLevel(int index) const {
  return FLevels->Count() - index * std::max(1, LegendEvery()) - 1;
}

QString TContourSeries::LegendString(int index, TLegendTextStyle style) {
  const int k = LegendLevel(index);
  const double value = FLevels->Items(k)->UpToValue();
  const QString formatted = QString::fromStdString(FormatFloat(ValueFormat().toStdString(), value));
  switch (style) {
    case ltsXValue: return QString::number(k);
    case ltsXAndValue:
    case ltsXAndPercent: return QString::number(k) + QChar(KivColumnSeparator) + formatted;
    default: return formatted;
  }
}

TColor TContourSeries::LegendItemColor(int index) const {
  return FLevels->Items(LegendLevel(index))->InternalColor();
}

void TContourSeries::DrawLegendShape(int index, const TRect& rect) {
  if (ParentChart() == nullptr) return;
  TCanvas3D* canvas = ParentChart()->Canvas();
  if (!FLegendLines || Brush()->Style() != bsClear) {
    // The series brush is clear for the lines it draws; the legend box is solid all the same.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(index == -1 ? SeriesColor() : LegendItemColor(index));
    TCustom3DPaletteSeries::DrawLegendShape(index, rect);
    return;
  }
  if (index == -1) {
    KivSetKivPen(canvas->Pen(), Pen(), SeriesColor());
  } else {
    TContourLevel* level = FLevels->Items(LegendLevel(index));
    TChartPen pen;
    pen.Assign(level->InternalPen());
    pen.SetEndStyle(esFlat);
    KivSetKivPen(canvas->Pen(), &pen, level->InternalColor());
  }
  const int y = (rect.Top + rect.Bottom) / 2;
  canvas->DoHorizLine(rect.Left, rect.Right, y);
}

void TContourSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TContourSeries*>(source)) {
    FAutomaticLevels = s->FAutomaticLevels;
    FLegendLines = s->FLegendLines;
    {
      const bool old = FRebuilding;
      FRebuilding = true;
      sysutils::ScopeGuard restore([&] { FRebuilding = old; });
      FLevels->Clear();
      for (int i = 0; i < s->FLevels->Count(); ++i) FLevels->Add<TContourLevel>()->Assign(s->FLevels->Items(i));
    }
    FLinesColor = s->FLinesColor;
    FFrame->Assign(s->FFrame.get());
    FNumLevels = s->FNumLevels;
    FPointer->Assign(s->FPointer.get());
    FTransparency = s->FTransparency;
    FYPosition = s->FYPosition;
    FYPositionLevel = s->FYPositionLevel;
  }
  TCustom3DGridSeries::Assign(source);
}

void RegisterKivContourUnit() {
  RegisterKivSeries(TContourSeries::StaticClass(), &KivMsg_GalleryContour, &KivMsg_Gallery3D, 1);
}

void UnRegisterKivContourUnit() {
  UnRegisterKivSeries({TContourSeries::StaticClass()});
}
