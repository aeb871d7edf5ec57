#include "KivMapSeries.h"

#include <algorithm>
#include <cmath>

#include "Filer.h"
#include "KivDrawLimits.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {

// The sample map: twelve neighbouring shapes named by letters.
struct TSampleShape {
  const char* Text;
  std::vector<TPoint> Vertices;
};

const std::vector<TSampleShape>& SampleShapes() {
  static const std::vector<TSampleShape> shapes{
      {"A", {{1, 7}, {3, 5}, {4, 5}, {4, 7}, {5, 8}, {5, 9}, {6, 10}, {6, 11}, {4, 11}, {3, 12}, {2, 12}, {1, 11}, {2, 10}, {2, 8}}},
      {"B", {{5, 4}, {7, 4}, {8, 5}, {8, 6}, {7, 7}, {6, 7}, {5, 8}, {4, 7}, {4, 5}}},
      {"C", {{9, 5}, {10, 6}, {11, 6}, {11, 7}, {12, 8}, {9, 11}, {8, 11}, {7, 12}, {6, 11}, {6, 10}, {5, 9}, {5, 8}, {6, 7}, {7, 7}, {8, 6}, {8, 5}}},
      {"D", {{12, 5}, {14, 5}, {15, 6}, {14, 7}, {13, 7}, {12, 8}, {11, 7}, {11, 6}}},
      {"E", {{4, 11}, {6, 11}, {7, 12}, {7, 13}, {6, 14}, {6, 15}, {5, 16}, {4, 16}, {3, 15}, {3, 14}, {2, 13}}},
      {"F", {{7, 13}, {8, 14}, {9, 14}, {11, 16}, {10, 17}, {8, 17}, {7, 18}, {6, 18}, {5, 17}, {5, 16}, {6, 15}, {6, 14}}},
      {"G", {{10, 10}, {12, 12}, {12, 13}, {14, 15}, {13, 16}, {11, 16}, {9, 14}, {8, 14}, {7, 13}, {7, 12}, {8, 11}, {9, 11}}},
      {"H", {{17, 11}, {19, 13}, {18, 14}, {18, 16}, {17, 17}, {15, 15}, {14, 15}, {13, 14}, {15, 12}, {16, 12}}},
      {"I", {{15, 6}, {16, 6}, {17, 7}, {16, 8}, {15, 8}, {14, 9}, {14, 10}, {13, 11}, {12, 12}, {11, 11}, {10, 10}, {11, 9}, {12, 8}, {13, 7}, {14, 7}}},
      {"J", {{15, 8}, {16, 8}, {16, 9}, {17, 10}, {17, 11}, {16, 12}, {15, 12}, {13, 14}, {12, 13}, {12, 12}, {14, 10}, {14, 9}}},
      {"K", {{17, 5}, {19, 5}, {20, 6}, {20, 8}, {19, 8}, {17, 10}, {16, 9}, {16, 8}, {17, 7}, {16, 6}}},
      {"L", {{19, 8}, {20, 8}, {21, 9}, {21, 11}, {19, 13}, {17, 11}, {17, 10}}},
  };
  return shapes;
}

bool Intersects(const TRect& a, const TRect& b) {
  // Touching edges count.
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

bool Inside(const TPoint& p, const TRect& r) {
  return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
}

}  // namespace

// ================================================================ geometry

double PolygonArea(std::span<const TPoint> points) {
  const size_t n = points.size();
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const TPoint& a = points[i];
    const TPoint& b = points[(i + 1) % n];
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return std::abs(sum) * 0.5;
}

TMapFloatPoint PolygonCentroid(std::span<const TPoint> points, TMapFloatPoint result) {
  const size_t n = points.size();
  if (n == 0) return result;
  if (n == 1) return {float(points[0].x), float(points[0].y)};
  if (n == 2) return {float((points[0].x + points[1].x) * 0.5), float((points[0].y + points[1].y) * 0.5)};
  double cx = 0, cy = 0, area = 0;
  for (size_t i = 0; i < n; ++i) {
    const TPoint& a = points[i];
    const TPoint& b = points[(i + 1) % n];
    const double c = double(a.x) * b.y - double(b.x) * a.y;
    cx += (a.x + b.x) * c;
    cy += (a.y + b.y) * c;
    area += c;
  }
  double d = 6 * area * 0.5;
  if (d == 0) d = 6;
  return {float(cx / d), float(cy / d)};
}

// ================================================================ polygon series

KIV_PROPERTIES(TPolygonSeries) {
  return {};
}

TPolygonSeries::TPolygonSeries(TComponent* owner) : TChartSeries(owner) {
  XValues()->SetOrder(loNone);
  SetShowInLegend(false);
}

TMapSeries* TPolygonSeries::Map() const {
  return FPolygon ? FPolygon->ParentSeries() : nullptr;
}

void TPolygonSeries::NotifyValue(TValueEvent event, int index) {
  TChartSeries::NotifyValue(event, index);
  if (TMapSeries* map = Map(); map && !map->HasState(csDestroying)) map->Repaint();
}

void TPolygonSeries::SetActive(bool value) {
  TChartSeries::SetActive(value);
  if (TMapSeries* map = Map(); map && !map->HasState(csDestroying)) map->Repaint();
}

void TPolygonSeries::SetSeriesColor(TColor color) {
  TChartSeries::SetSeriesColor(color);
  TMapSeries* map = Map();
  if (ParentChart() == nullptr && map != nullptr) {
    const int index = FPolygon->Index();
    if (index >= 0 && index < map->Count()) {
      map->SetValueColor(index, color);
      map->Repaint();
    }
  }
}

void TPolygonSeries::CanvasChanged() {
  if (TMapSeries* map = Map()) map->CanvasChanged();
  TChartSeries::CanvasChanged();
}

void TPolygonSeries::PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) {
  TChartSeries::PrepareLegendCanvas(index, backColor, brushStyle);
  TMapSeries* map = Map();
  if (map == nullptr) return;
  map->PreparePalette();
  const bool gradient = FPolygon->HasGradient() && FPolygon->Gradient()->Visible();
  if (!gradient && map->ParentChart() != nullptr)
    if (TCanvas3D* c = map->ParentChart()->Canvas()) c->Brush()->SetColor(FPolygon->Color());
}

void TPolygonSeries::DrawLegendShape(int index, const TRect& rect) {
  if (FPolygon && FPolygon->HasGradient() && FPolygon->Gradient()->Visible() && Map() &&
      Map()->ParentChart() != nullptr) {
    FPolygon->Gradient()->Draw(Map()->ParentChart()->Canvas(), rect);
    return;
  }
  TChartSeries::DrawLegendShape(index, rect);
}

// ================================================================ polygon

KIV_PROPERTIES(TKivPolygon) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropBool("Closed", &Self::Closed, &Self::SetClosed, true),
      // Always written: a white or automatic colour must come back as it was.
      PropColor("Color", &Self::OwnColor, &Self::SetColor, clWhite).NoDefault(),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->HasGradient();
      }),
      PropBool("ParentBrush", &Self::ParentBrush, &Self::SetParentBrush, true),
      PropBool("ParentPen", &Self::ParentPen, &Self::SetParentPen, true),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropStr("Text", &Self::Text, &Self::SetText),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, false),
      PropFloat("Z", &Self::Z, &Self::SetZ, 0, TFloatKind::Double).Stored([](TPersistent*) { return true; }),
  };
}

TKivPolygon::TKivPolygon(TCollection* collection)
    : TCollectionItem(nullptr), FPoints(std::make_unique<TPolygonSeries>(nullptr)) {
  FPoints->FPolygon = this;
  FPoints->SetTag(reinterpret_cast<intptr_t>(this));
  // Joined only now, so that the map sees a complete polygon.
  SetCollection(collection);
  if (TMapSeries* map = ParentSeries()) {
    FTransparency = map->Transparency();
    while (map->Count() < collection->Count()) map->AddXYZ(0, 0, 0, QString(), clDefault);
  }
}

TKivPolygon::~TKivPolygon() = default;

TMapSeries* TKivPolygon::ParentSeries() const {
  return Collection() ? dynamic_cast<TMapSeries*>(Collection()->GetOwner()) : nullptr;
}

void TKivPolygon::Repaint() const {
  if (TMapSeries* map = ParentSeries()) map->Repaint();
}

int TKivPolygon::AddXY(double x, double y) {
  return FPoints->AddXY(x, y, QString(), clDefault);
}

void TKivPolygon::SetClosed(bool v) {
  if (FClosed == v) return;
  FClosed = v;
  Repaint();
}

TColor TKivPolygon::Color() const {
  TMapSeries* map = ParentSeries();
  const int i = Index();
  return map && i >= 0 && i < map->Count() ? map->GetValueColor(i) : clWhite;
}

TColor TKivPolygon::OwnColor() const {
  TMapSeries* map = ParentSeries();
  const int i = Index();
  return map && i >= 0 && i < map->Count() ? map->InternalColor(i) : clWhite;
}

void TKivPolygon::SetColor(TColor v) {
  FPoints->SetSeriesColor(v);
}

TKivGradient* TKivPolygon::Gradient() const {
  if (!FGradient) FGradient = std::make_unique<TKivGradient>([this] { Repaint(); });
  return FGradient.get();
}

void TKivPolygon::SetGradient(const TKivGradient* v) {
  if (v == nullptr) {
    if (!FGradient) return;
    FGradient.reset();
    Repaint();
    return;
  }
  Gradient()->Assign(v);
}

void TKivPolygon::SetParentBrush(bool v) {
  if (FParentBrush == v) return;
  FParentBrush = v;
  Repaint();
}

void TKivPolygon::SetParentPen(bool v) {
  if (FParentPen == v) return;
  FParentPen = v;
  Repaint();
}

QString TKivPolygon::Text() const {
  TMapSeries* map = ParentSeries();
  const int i = Index();
  return map && i >= 0 && i < map->Count() ? map->GetXLabel(i) : QString();
}

void TKivPolygon::SetText(const QString& v) {
  TMapSeries* map = ParentSeries();
  const int i = Index();
  if (map == nullptr || i < 0 || i >= map->Count()) return;
  map->SetXLabel(i, v);
  map->Repaint();
}

void TKivPolygon::SetTransparency(TKivTransparency v) {
  if (FTransparency == v) return;
  FTransparency = v;
  Repaint();
}

bool TKivPolygon::Transparent() const {
  const TMapSeries* map = ParentSeries();
  const TChartBrush* brush = FParentBrush && map ? map->Brush() : Brush();
  return brush->Style() == bsClear;
}

void TKivPolygon::SetTransparent(bool v) {
  FParentBrush = false;
  Brush()->SetStyle(v ? bsClear : bsSolid);
  Repaint();
}

double TKivPolygon::Z() const {
  TMapSeries* map = ParentSeries();
  const int i = Index();
  return map && i >= 0 && i < map->Count() ? map->ZValue(i) : 0;
}

void TKivPolygon::SetZ(double v) {
  TMapSeries* map = ParentSeries();
  const int i = Index();
  if (map == nullptr || i < 0 || i >= map->Count()) return;
  // SetValue marks the list changed and repaints; the colours follow Z.
  map->ZValues()->SetValue(i, v);
}

TPoint TKivPolygon::Pixel(double x, double y) const {
  const TMapSeries* map = ParentSeries();
  if (map == nullptr) return {};
  return map->ValuePixel(x, y);
}

const TPointArray& TKivPolygon::GetPoints() {
  const int n = FPoints->Count();
  FScreen.resize(size_t(n));
  for (int i = 0; i < n; ++i) FScreen[size_t(i)] = Pixel(FPoints->XValue(i), FPoints->YValue(i));
  return FScreen;
}

TRect TKivPolygon::PointRect() const {
  const TMapSeries* map = ParentSeries();
  const TPoint p = FScreen.empty() ? TPoint{} : FScreen[0];
  const int s = (map ? map->PointSize() : 1) + 1;
  const int h = s / 2;
  return {p.x - h + 1, p.y - h + 1, p.x + h + (s % 2), p.y + h + (s % 2)};
}

TRect TKivPolygon::ExtremesRect() const {
  const TPoint a = Pixel(FPoints->MinXValue(), FPoints->MaxYValue());
  const TPoint b = Pixel(FPoints->MaxXValue(), FPoints->MinYValue());
  // Inverted axes swap the corners.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool TKivPolygon::Visible() const {
  const TMapSeries* map = ParentSeries();
  const TCustomAxisPanel* chart = map ? map->ParentChart() : nullptr;
  if (chart == nullptr || !chart->ClipPoints()) return true;
  return Intersects(ExtremesRect(), chart->ChartRect());
}

void TKivPolygon::Draw(TCanvas3D* canvas, int valueIndex) {
  TMapSeries* map = ParentSeries();
  if (map == nullptr || !FPoints->Active() || FPoints->Count() == 0 || !Visible()) return;
  TChartPen* pen = FParentPen ? map->Pen() : Pen();
  canvas->AssignVisiblePen(pen);
  const TColor color = map->GetValueColor(valueIndex);
  if (color == clNone)
    canvas->Brush()->SetStyle(bsClear);
  else
    canvas->AssignBrush(FParentBrush ? map->Brush() : Brush(), color);
  GetPoints();
  DoDraw(canvas, valueIndex, true, FTransparency, color);
}

void TKivPolygon::DoDraw(TCanvas3D* canvas, int valueIndex, bool allowGradient, TKivTransparency transparency,
                         TColor color) {
  TMapSeries* map = ParentSeries();
  const bool view3D = map->InView3D();
  const int z = view3D ? map->CalcZPos(valueIndex) : 0;
  TKivBlend* blend = nullptr;
  if (transparency > 0) {
    TRect r = Bounds();
    if (view3D) r = canvas->CalcRect3D(r, z);
    blend = canvas->BeginBlending(r, transparency);
  }
  sysutils::ScopeGuard endBlend([canvas, &blend] {
    if (blend) canvas->EndBlending(blend);
  });
  TCustomKivPanel* chart = map->ParentChart();
  if (allowGradient && FGradient && FGradient->Visible() && chart && chart->CanClip()) {
    TPointArray p = FScreen;
    FGradient->Draw(canvas, p, z, view3D);
    canvas->Brush()->SetStyle(bsClear);
  }
  const int high = int(FScreen.size()) - 1;
  if (FScreen.size() == 1) {
    if (map->PointSize() < 2) {
      if (view3D)
        canvas->SetPixel3D(FScreen[0].x, FScreen[0].y, z, color);
      else
        canvas->SetPixel(FScreen[0].x, FScreen[0].y, color);
      return;
    }
    if (map->PointSize() == 2) canvas->Pen()->SetStyle(psClear);
    if (view3D)
      canvas->RectangleWithZ(PointRect(), z);
    else
      canvas->Rectangle(PointRect());
    return;
  }
  if (FClosed) {
    if (view3D)
      canvas->PolygonWithZ(FScreen.data(), high, z);
    else
      canvas->Polygon(FScreen.data(), high);
  } else {
    if (view3D)
      canvas->Polyline(FScreen.data(), high, z);
    else
      canvas->Polyline(FScreen.data(), high);
  }
}

void TKivPolygon::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TKivPolygon*>(source)) {
    FPoints->Assign(s->FPoints.get());
    FPoints->FPolygon = this;
    FClosed = s->FClosed;
    FParentBrush = s->FParentBrush;
    FParentPen = s->FParentPen;
    FTransparency = s->FTransparency;
    SetGradient(s->FGradient.get());
    SetZ(s->Z());
    SetText(s->Text());
    SetColor(s->Color());
    Repaint();
    return;
  }
  TCollectionItem::Assign(source);
}

void TKivPolygon::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  TMapSeries* map = ParentSeries();
  filer.DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        FPoints->ReadData(s);
        // Vertices read from a file are the user's data: they are written again.
        if (TMapSeries* m = ParentSeries()) m->HasManualData = true;
      },
      [this](TStream& s) { FPoints->WriteData(s); }, map != nullptr && map->WritesVertices());
}

// ================================================================ polygon list

KIV_PROPERTIES(TKivPolygonList) {
  return {};
}

TKivPolygonList::TKivPolygonList(TMapSeries* owner) : TOwnedCollection(owner, TKivPolygon::StaticClass()) {}

TMapSeries* TKivPolygonList::Owner() const {
  return dynamic_cast<TMapSeries*>(GetOwner());
}

TKivPolygon* TKivPolygonList::Add() {
  auto* p = static_cast<TKivPolygon*>(TCollection::Add());
  p->Points()->SetDesigning(false);
  return p;
}

void TKivPolygonList::Delete(int index, int count) {
  BeginUpdate();
  sysutils::ScopeGuard end([this] { EndUpdate(); });
  for (int k = 0; k < count && index < Count(); ++k) TCollection::Delete(index);
}

TKivPolygon* TKivPolygonList::GetByName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->Text().compare(name, Qt::CaseInsensitive) == 0) return Get(i);
  return nullptr;
}

// ================================================================ map series

KIV_PROPERTIES(TMapSeries) {
  std::vector<TPropInfo> p{
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
  };
  const std::vector<TPropInfo> palette = PaletteProperties();
  p.insert(p.end(), palette.begin(), palette.end());
  const std::vector<TPropInfo> own{
      PropInt("PointSize", &Self::PointSize, &Self::SetPointSize, 1),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropObject("Shapes", &Self::Shapes, &Self::SetShapes),
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, false),
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues),
  };
  p.insert(p.end(), own.begin(), own.end());
  return p;
}

TMapSeries::TMapSeries(TComponent* owner)
    : TCustom3DPaletteSeries(owner),
      FShapes(std::make_unique<TKivPolygonList>(this)),
      FShadow(std::make_unique<TKivShadow>([this] { Repaint(); })) {
  ZValues()->SetName(KivMsg_Value);
  SetMandatoryList(ZValues());
}

TMapSeries::~TMapSeries() {
  // The polygons ask the map for nothing while it goes.
  Destroying();
  FShapes.reset();
}

void TMapSeries::SetTransparency(TKivTransparency v) {
  if (FTransparency == v) return;
  FTransparency = v;
  for (int i = 0; i < FShapes->Count(); ++i) FShapes->Get(i)->FTransparency = v;
  Repaint();
}

void TMapSeries::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  for (int i = 0; i < FShapes->Count(); ++i) {
    TKivPolygon* p = FShapes->Get(i);
    p->FParentBrush = false;
    p->Brush()->SetStyle(v ? bsClear : bsSolid);
  }
  Repaint();
}

void TMapSeries::Delete(int index) {
  TCustom3DPaletteSeries::Delete(index);
  if (index >= 0 && index < FShapes->Count()) FShapes->TCollection::Delete(index);
}

void TMapSeries::Delete(int start, int count, bool removeGap) {
  TCustom3DPaletteSeries::Delete(start, count, removeGap);
  FShapes->Delete(start, count);
}

void TMapSeries::Clear() {
  TCustom3DPaletteSeries::Clear();
  if (!HasState(csLoading) && FShapes) FShapes->Clear();
}

void TMapSeries::SwapValueIndex(int a, int b) {
  TCustom3DPaletteSeries::SwapValueIndex(a, b);
  if (a >= 0 && b >= 0 && a < FShapes->Count() && b < FShapes->Count()) FShapes->Get(a)->SetIndex(b);
  Repaint();
}

namespace {
template <class F>
double OverPolygons(const TKivPolygonList& shapes, bool largest, F extreme) {
  double result = 0;
  bool first = true;
  for (int i = 0; i < shapes.Count(); ++i) {
    const double v = extreme(shapes.Get(i)->Points());
    if (first || (largest ? v > result : v < result)) result = v;
    first = false;
  }
  return result;
}
}  // namespace

double TMapSeries::MaxXValue() {
  return OverPolygons(*FShapes, true, [](TPolygonSeries* s) { return s->MaxXValue(); });
}
double TMapSeries::MinXValue() {
  return OverPolygons(*FShapes, false, [](TPolygonSeries* s) { return s->MinXValue(); });
}
double TMapSeries::MaxYValue() {
  return OverPolygons(*FShapes, true, [](TPolygonSeries* s) { return s->MaxYValue(); });
}
double TMapSeries::MinYValue() {
  return OverPolygons(*FShapes, false, [](TPolygonSeries* s) { return s->MinYValue(); });
}

void TMapSeries::CalcHorizMargins(int& left, int& right) {
  TCustom3DPaletteSeries::CalcHorizMargins(left, right);
  if (Pen()->Visible()) {
    left = KivDrawnPosition(int64_t(left) + Pen()->Width());
    right = KivDrawnPosition(int64_t(right) + Pen()->Width());
  }
}

void TMapSeries::CalcVerticalMargins(int& top, int& bottom) {
  TCustom3DPaletteSeries::CalcVerticalMargins(top, bottom);
  if (Pen()->Visible()) {
    top = KivDrawnPosition(int64_t(top) + Pen()->Width());
    bottom = KivDrawnPosition(int64_t(bottom) + Pen()->Width() + 1);
  }
}

void TMapSeries::DefineProperties(TFiler& filer) {
  // The points are rebuilt from the polygons: the series' own "Data" stays out of the file.
  const bool always = SaveDataAlways, manual = HasManualData, never = SaveDataNever;
  SaveDataAlways = HasManualData = false;
  SaveDataNever = true;
  {
    sysutils::ScopeGuard restore([&] {
      SaveDataAlways = always;
      HasManualData = manual;
      SaveDataNever = never;
    });
    TCustom3DPaletteSeries::DefineProperties(filer);
  }
}

void TMapSeries::Assign(const TPersistent* source) {
  TCustom3DPaletteSeries::Assign(source);
  const auto* s = dynamic_cast<const TMapSeries*>(source);
  if (s == nullptr) return;
  FPointSize = s->FPointSize;
  FShadow->Assign(s->FShadow.get());
  FTransparency = s->FTransparency;
  FTransparent = s->FTransparent;
  FShapes->Clear();
  for (int i = 0; i < s->Count() && i < s->FShapes->Count(); ++i) {
    TKivPolygon* p = FShapes->Add();
    p->Points()->Assign(s->FShapes->Get(i)->Points());
  }
}

bool TMapSeries::InView3D() const {
  return FPass.IsOpen() ? FPass.Context().View3D : ChartIs3D();
}

TPoint TMapSeries::ValuePixel(double x, double y) const {
  if (FPass.IsOpen()) return {FPass.Context().HorizMap.CalcPosValue(x), FPass.Context().VertMap.CalcPosValue(y)};
  const TChartDrawContext c = CurrentContext();
  return {c.HorizMap.CalcPosValue(x), c.VertMap.CalcPosValue(y)};
}

void TMapSeries::CalcSelectionPos(int index, int& x, int& y) {
  TKivPolygon* p = GetPolygon(index);
  const TPointArray& pts = p->GetPoints();
  const TMapFloatPoint c = PolygonCentroid(pts);
  x = int(Round(c.X));
  y = int(Round(c.Y));
}

void TMapSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  if (index >= 0 && index < FShapes->Count()) {
    TKivPolygon* p = GetPolygon(index);
    p->GetPoints();
    const TRect b = p->Bounds();
    const TPoint centre{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    position.BoxTopLeft = {centre.x - position.BoxWidth / 2, centre.y - position.BoxHeight / 2};
    position.ArrowStart = position.ArrowEnd = centre;
  }
  TCustom3DPaletteSeries::DrawMark(index, text, position);
}

void TMapSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCanvas3D* canvas = FPass.Context().Canvas;
  if (canvas == nullptr) return;
  const int n = std::min(Count(), FShapes->Count());
  const bool view3D = InView3D();
  if (FShadow->Visible() && FShadow->GetSize() != 0) {
    for (int i = std::max(FirstValueIndex, 0); i < n && (LastValueIndex < 0 || i <= LastValueIndex); ++i) {
      TKivPolygon* p = GetPolygon(i);
      if (!p->Points()->Active() || p->Points()->Count() < 2 || !p->Visible()) continue;
      TPointArray pts = p->GetPoints();
      if (view3D) {
        TPointArray projected;
        canvas->Calc3DPoints(pts.data(), int(pts.size()) - 1, projected, CalcZPos(i));
        pts = projected;
      }
      FShadow->Draw(canvas, pts.data(), int(pts.size()) - 1);
    }
  }
  if (!view3D) {
    for (int i = 0; i < n; ++i) GetPolygon(i)->Draw(canvas, i);
    return;
  }
  // Deepest value first: the highest Z is drawn first, the lowest last.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return ZValue(a) > ZValue(b); });
  for (int i : order) GetPolygon(i)->Draw(canvas, i);
}

int TMapSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return -1;
  TCanvas3D* canvas = FPass.Context().Canvas;
  const bool view3D = InView3D();
  for (int i = FShapes->Count() - 1; i >= 0; --i) {
    TKivPolygon* p = GetPolygon(i);
    if (p->Points()->Count() == 0) continue;
    if (chart->ClipPoints() && !Intersects(p->ExtremesRect(), chart->ChartRect())) continue;
    TPoint pos{x, y};
    if (view3D && canvas != nullptr && i < Count()) canvas->Calculate2DPosition(pos.x, pos.y, CalcZPos(i));
    const TPointArray& pts = p->GetPoints();
    if (pts.size() == 1 && Inside(pos, p->PointRect())) return i;
    if (PointInPolygon(pos, std::span<const TPoint>(pts))) return i;
  }
  return -1;
}

int TMapSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const auto& shapes = SampleShapes();
  for (int k = 0; k < count; ++k) {
    const TSampleShape& shape = shapes[size_t(k % 12)];
    const bool offset = Count() > 12;
    const int dx = offset ? RandomValue(12) : 0;
    const int dy = offset ? RandomValue(12) : 0;
    TKivPolygon* p = FShapes->Add();
    {
      p->Points()->BeginUpdate();
      sysutils::ScopeGuard end([p] { p->Points()->EndUpdate(); });
      for (const TPoint& v : shape.Vertices) p->AddXY(v.x + dx, v.y + dy);
    }
    p->SetText(QString::fromLatin1(shape.Text));
    p->SetZ(RandomValue(1000) / 1000.0);
  }
  return Count() - 1;
}

QStringList TMapSeries::CreateSubGallery() const {
  QStringList list = TCustom3DPaletteSeries::CreateSubGallery();
  list << KivMsg_Colors;
  return list;
}

void TMapSeries::SetSubGallery(int index) {
  if (index == 2)
    SetColorEachPoint(true);
  else
    TCustom3DPaletteSeries::SetSubGallery(index);
}

void TMapSeries::GalleryChanged3D(bool is3D) {
  if (is3D)
    TCustom3DPaletteSeries::GalleryChanged3D(is3D);
  else if (ParentChart() != nullptr)
    ParentChart()->SetView3D(false);
}

void TMapSeries::PrepareForGallery(bool enabled) {
  TCustom3DPaletteSeries::PrepareForGallery(enabled);
  if (!enabled)
    for (int i = 0; i < FShapes->Count(); ++i) GetPolygon(i)->SetColor(clSilver);
}

// ================================================================ registration

void RegisterKivMapSeriesUnit() {
  RegisterClass(TPolygonSeries::StaticClass());
  RegisterKivSeries(TMapSeries::StaticClass(), &KivMsg_GalleryMap, &KivMsg_GalleryExtended, 1);
}

void UnRegisterKivMapSeriesUnit() {
  UnRegisterKivSeries({TMapSeries::StaticClass()});
  UnRegisterClass(TPolygonSeries::StaticClass());
}
