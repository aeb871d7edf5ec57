#include "KivColorGrid.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "Graphics.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivFormat.h"
#include "KivDrawLimits.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

const TEnumInfo KivCanvasPlaneInfo("TCanvas3DPlane", {"cpX", "cpY", "cpZ"});

namespace {

TRect Normalized(TRect r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

// White is the colour the map's bitmap leaves see-through.
constexpr TColor kSeeThrough = clWhite;
}  // namespace

// The visible part of the map: grid positions (regular grid) and the map's screen rectangle.
struct TColorGridSeries::TMapRange {
  int FirstX = 1, LastX = 0, FirstZ = 1, LastZ = 0;
  TRect Screen{};
};

KIV_PROPERTIES(TColorGridSeries) {
  std::vector<TPropInfo> props = GridProperties();
  const std::vector<TPropInfo> own{
      PropRedeclare("Brush"),
      PropRedeclare("Pen"),
      PropBool("CenteredPoints", &Self::CenteredPoints, &Self::SetCenteredPoints, false),
      PropEnum("DrawPlane3D", &Self::DrawPlane3D, &Self::SetDrawPlane3D, KivCanvasPlaneInfo, cpZ),
      PropInt("DrawPosition", &Self::DrawPosition, &Self::SetDrawPosition, 0),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropBool("SmoothBitmap", &Self::SmoothBitmap, &Self::SetSmoothBitmap, false),
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropInt("XGridEvery", &Self::XGridEvery, &Self::SetXGridEvery, 1),
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues),
      PropInt("ZGridEvery", &Self::ZGridEvery, &Self::SetZGridEvery, 1),
  };
  props.insert(props.end(), own.begin(), own.end());
  return props;
}

TColorGridSeries::TColorGridSeries(TComponent* owner)
    : TCustom3DGridSeries(owner),
      FFrame(std::make_unique<TChartHiddenPen>([this] { Repaint(); })),
      FBitmap(std::make_unique<TBitmap>()) {
  Marks()->GetCallout()->SetLength(0);
}

TColorGridSeries::~TColorGridSeries() = default;

void TColorGridSeries::SetDrawPlane3D(TCanvas3DPlane value) {
  FDrawPlane3D = value;
  Repaint();
}

// ---------------------------------------------------------------- extent

double TColorGridSeries::CalcMaxValue(double value) const {
  if (IrregularGrid()) return FCenteredPoints ? value - 0.5 : value;
  return FCenteredPoints ? value + 0.5 : value + 1;
}

double TColorGridSeries::MinXValue() {
  return CalcMinValue(XValues()->GetMinValue());
}

double TColorGridSeries::MaxXValue() {
  return CalcMaxValue(XValues()->GetMaxValue());
}

double TColorGridSeries::MinZValue() {
  return CalcMinValue(ZValues()->GetMinValue());
}

double TColorGridSeries::MaxZValue() {
  return CalcMaxValue(ZValues()->GetMaxValue());
}

// ---------------------------------------------------------------- cells

TRect TColorGridSeries::CellBounds(int x, int z) {
  const int index = GridIndex(x, z);
  if (index < 0) return TRect{};
  const TAxisMap h = InPass([this] { return PassMap(true); }), v = InPass([this] { return PassMap(false); });
  TRect r{};
  r.Left = h.CalcPosValue(CalcMinValue(XValue(index)));
  r.Top = v.CalcPosValue(CalcMinValue(ZValue(index)));
  // The next position's edge closes the cell; the last cell is as wide as the one before.
  auto edge = [&](int next, int previous, int start, bool horizontal) {
    if (next >= 0) {
      return horizontal ? h.CalcPosValue(CalcMinValue(XValue(next)))
                        : v.CalcPosValue(CalcMinValue(ZValue(next)));
    }
    if (previous >= 0) {
      const int before = horizontal ? h.CalcPosValue(CalcMinValue(XValue(previous)))
                                    : v.CalcPosValue(CalcMinValue(ZValue(previous)));
      return start + (start - before);
    }
    return start + 1;
  };
  const bool lastX = x >= NumXValues(), lastZ = z >= NumZValues();
  r.Right = edge(lastX ? -1 : GridIndex(x + 1, z), GridIndex(x - 1, z), r.Left, true);
  r.Bottom = edge(lastZ ? -1 : GridIndex(x, z + 1), GridIndex(x, z - 1), r.Top, false);
  return r;
}

TRect TColorGridSeries::CellBounds(int valueIndex) {
  if (valueIndex < 0 || valueIndex >= Count()) return TRect{};
  if (IrregularGrid()) {
    // Irregular positions count the distinct values; the index knows them.
    for (int x = 1; x <= NumXValues(); ++x)
      for (int z = 1; z <= NumZValues(); ++z)
        if (GridIndex(x, z) == valueIndex) return CellBounds(x, z);
    return TRect{};
  }
  const int x = int(Round(XValue(valueIndex)) - Round(XValues()->GetMinValue())) + 1;
  const int z = int(Round(ZValue(valueIndex)) - Round(ZValues()->GetMinValue())) + 1;
  return CellBounds(x, z);
}

// ---------------------------------------------------------------- pictures as data

void TColorGridSeries::SetBitmap(const TBitmap* bitmap) {
  if (bitmap == nullptr) return;
  FBitmap->SetImage(bitmap->Image());
  FBitmap->Make24();
  const QImage& image = FBitmap->Image();
  BeginUpdate();
  sysutils::ScopeGuard end([this] { EndUpdate(); });
  // The size first: a grid that makes its own values would make them now, and Clear then
  // drops them before the pixels come in.
  SetNumXValues(image.width());
  SetNumZValues(image.height());
  Clear();
  FCenteredPoints = true;
  for (int column = 0; column < image.width(); ++column)
    for (int row = 0; row < image.height(); ++row) {
      const QRgb pixel = image.pixel(column, row);
      const TColor color = RGBColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
      AddXYZ(column + 1, double(color), row + 1, QString(), color);
    }
}

// ---------------------------------------------------------------- drawing

bool TColorGridSeries::VisibleRange(TMapRange& range) {
  const TAxisMap h = PassMap(true), v = PassMap(false);
  // The values at both ends of each axis, the far side widened by one position.
  auto span = [](const TAxisMap& map, double& lo, double& hi) {
    double a = std::trunc(map.CalcPosPoint(map.StartPixel)), b = std::trunc(map.CalcPosPoint(map.EndPixel));
    if (a > b) std::swap(a, b);
    lo = a;
    hi = b + 1;
  };
  double x0, x1, z0, z1;
  span(h, x0, x1);
  span(v, z0, z1);
  if (IrregularGrid()) {
    // Cells of any width: one more value at the far side, and one before the near side where
    // values run below 0 (truncation rounds them up).
    const double fromX = XValues()->GetMinValue() < 0 ? x0 - 1 : x0, toX = x1 + 1;
    const double fromZ = ZValues()->GetMinValue() < 0 ? z0 - 1 : z0, toZ = z1 + 1;
    // Each edge within the map. A map off the axes keeps its edge where its cells are drawn;
    // the axis bounds positions past any picture.
    auto edge = [](double value, double low, double high) { return std::max(low, std::min(value, high)); };
    range.Screen = TRect{h.CalcPosValue(edge(CalcMinValue(fromX), MinXValue(), MaxXValue())),
                         v.CalcPosValue(edge(CalcMinValue(fromZ), MinZValue(), MaxZValue())),
                         h.CalcPosValue(edge(CalcMaxValue(toX), MinXValue(), MaxXValue())),
                         v.CalcPosValue(edge(CalcMaxValue(toZ), MinZValue(), MaxZValue()))};
    range.FirstX = range.FirstZ = 1;
    range.LastX = NumXValues();
    range.LastZ = NumZValues();
    return true;
  }
  const double minX = double(Round(XValues()->GetMinValue())), minZ = double(Round(ZValues()->GetMinValue()));
  // A degenerate axis (values at infinity from a file) gives no number: the first position.
  auto position = [](double value, double minimum, int count) {
    const double p = value - minimum + 1;
    return p >= 1 ? int(std::min(p, double(std::max(1, count)))) : 1;
  };
  range.FirstX = position(x0, minX, NumXValues());
  range.LastX = position(x1, minX, NumXValues());
  range.FirstZ = position(z0, minZ, NumZValues());
  range.LastZ = position(z1, minZ, NumZValues());
  auto value = [](int p, double minimum) { return minimum + p - 1; };
  range.Screen =
      TRect{h.CalcPosValue(std::clamp(CalcMinValue(value(range.FirstX, minX)), MinXValue(), MaxXValue())),
            v.CalcPosValue(std::clamp(CalcMinValue(value(range.FirstZ, minZ)), MinZValue(), MaxZValue())),
            h.CalcPosValue(std::clamp(CalcMaxValue(value(range.LastX, minX)), MinXValue(), MaxXValue())),
            v.CalcPosValue(std::clamp(CalcMaxValue(value(range.LastZ, minZ)), MinZValue(), MaxZValue()))};
  return range.LastX >= range.FirstX && range.LastZ >= range.FirstZ;
}

bool TColorGridSeries::FlatOnScreen() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || !chart->View3D()) return true;
  return chart->View3DOptions()->Orthogonal() && FDrawPlane3D == cpZ;
}

TCanvas3DPlane TColorGridSeries::ShownPlane() const {
  // A flat map has no plane to stand on: its lines, frame and blend lie on the screen as the
  // bitmap does, else they fold onto one edge.
  return FlatOnScreen() ? cpZ : FDrawPlane3D;
}

TRect TColorGridSeries::PlaneRect(const TRect& map, int& position) {
  const TCustomAxisPanel* chart = ParentChart();
  const TChartAxis* depth = chart ? chart->DepthAxis() : nullptr;
  auto depthOf = [&](double z) { return depth ? depth->CalcPosValue(z) : 0; };
  const int z0 = depthOf(ZValues()->GetMinValue()), z1 = depthOf(ZValues()->GetMaxValue());
  switch (ShownPlane()) {
    case cpX:
      position = KivDrawnPosition(int64_t(PassMap(true).CenterPixel) + FDrawPosition);
      return TRect{z0, map.Top, z1, map.Bottom};
    case cpY:
      position = KivDrawnPosition(int64_t(PassMap(false).CenterPixel) + FDrawPosition);
      return TRect{map.Left, z0, map.Right, z1};
    case cpZ:
      break;
  }
  position = KivDrawnPosition(int64_t(MiddleZ) + FDrawPosition);
  return map;
}

TPoint TColorGridSeries::OnPlane(const TRect& map, int h, int v) {
  TCanvas3D* canvas = PassCanvas();
  int position = 0;
  const TRect plane = PlaneRect(map, position);
  auto scale = [](int p, int from0, int from1, int to0, int to1) {
    return from1 == from0 ? to0 : to0 + int(Round(double(p - from0) * (to1 - to0) / (from1 - from0)));
  };
  const int u = scale(h, map.Left, map.Right, plane.Left, plane.Right);
  const int w = scale(v, map.Top, map.Bottom, plane.Top, plane.Bottom);
  switch (ShownPlane()) {
    case cpX:
      return canvas->Calculate3DPosition(position, w, u);
    case cpY:
      return canvas->Calculate3DPosition(u, position, w);
    case cpZ:
      break;
  }
  return canvas->Calculate3DPosition(u, w, position);
}

void TColorGridSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCanvas3D* canvas = PassCanvas();
  if (Count() == 0 || canvas == nullptr) return;
  TMapRange range;
  if (!VisibleRange(range)) return;
  const TRect map = range.Screen;
  TKivBlend* blend = nullptr;
  if (FTransparency > 0) {
    const TRect n = Normalized(map);
    TRect projected{OnPlane(map, n.Left, n.Top).x, OnPlane(map, n.Left, n.Top).y, 0, 0};
    projected.Right = projected.Left;
    projected.Bottom = projected.Top;
    for (const TPoint& p :
         {OnPlane(map, n.Right, n.Top), OnPlane(map, n.Right, n.Bottom), OnPlane(map, n.Left, n.Bottom)}) {
      projected.Left = std::min(projected.Left, p.x);
      projected.Top = std::min(projected.Top, p.y);
      projected.Right = std::max(projected.Right, p.x);
      projected.Bottom = std::max(projected.Bottom, p.y);
    }
    blend = canvas->BeginBlending(projected, FTransparency);
  }
  if (IrregularGrid())
    DrawIrregularCells();
  else
    DrawRegularBitmap(range);
  if (Pen()->Visible()) DrawGridLines(range);
  if (FFrame->Visible()) DrawFrame(map);
  if (blend) canvas->EndBlending(blend);
}

void TColorGridSeries::DrawIrregularCells() {
  TCanvas3D* canvas = PassCanvas();
  canvas->Pen()->SetStyle(psClear);
  canvas->Brush()->SetStyle(bsSolid);
  for (int x = 1; x < NumXValues(); ++x)
    for (int z = 1; z < NumZValues(); ++z) {
      const int index = GridIndex(x, z);
      if (index < 0) continue;
      const TColor color = GetValueColor(index);
      if (color == clNone) continue;
      canvas->Brush()->SetColor(color);
      canvas->RectangleWithZ(Normalized(CellBounds(x, z)), MiddleZ);
    }
}

void TColorGridSeries::DrawRegularBitmap(const TMapRange& range) {
  const int width = range.LastX - range.FirstX + 1, height = range.LastZ - range.FirstZ + 1;
  bool seeThrough = Brush()->Style() == bsClear;
  // Row r holds grid row FirstZ + r: the target rectangle's top edge is the lowest Z.
  QImage image(width, height, QImage::Format_RGB32);
  for (int c = 0; c < width; ++c)
    for (int r = 0; r < height; ++r) {
      const int index = GridIndex(range.FirstX + c, range.FirstZ + r);
      TColor color = index < 0 ? clNone : GetValueColor(index);
      if (color == clNone) {
        color = kSeeThrough;
        seeThrough = true;
      }
      image.setPixel(c, r, qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
    }
  FBitmap->SetImage(image);
  FBitmap->Make24();
  TRect target = range.Screen;
  const TBitmap* drawn = FBitmap.get();
  TBitmap smooth;
  const int targetWidth = std::abs(target.Right - target.Left),
            targetHeight = std::abs(target.Bottom - target.Top);
  // The smoothing does nothing into a target one pixel thin: that map would show white, not
  // its cells; it is drawn unsmoothed.
  if (FSmoothBitmap && width > 1 && height > 1 && targetWidth > 1 && targetHeight > 1) {
    smooth.SetSize(targetWidth, targetHeight);
    SmoothStretch(FBitmap.get(), &smooth);
    drawn = &smooth;
  }
  // A target rectangle running up or left shows the bitmap turned over on that side.
  QImage shown = drawn->Image().mirrored(target.Left > target.Right, target.Top > target.Bottom);
  target = Normalized(target);
  if (seeThrough) {
    shown = shown.convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < shown.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
      for (int x = 0; x < shown.width(); ++x)
        if ((line[x] | 0xFF000000u) == white) line[x] = 0;
    }
  }
  if (!FSmoothBitmap && FlatOnScreen() && targetWidth > 0 && targetHeight > 0 &&
      int64_t(targetWidth) * targetHeight <= int64_t(1) << 24)
    // Cells keep sharp edges: the pixels are widened here, not blurred by the canvas.
    shown = shown.scaled(targetWidth, targetHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // A plain graphic keeps the alpha channel that a 24-bit bitmap would drop.
  const TGraphic placed(shown);
  PlaceBitmap(target, &placed);
}

void TColorGridSeries::PlaceBitmap(const TRect& target, const TGraphic* bitmap) {
  TCanvas3D* canvas = PassCanvas();
  if (FlatOnScreen()) {
    canvas->StretchDraw(canvas->CalcRect3D(target, KivDrawnPosition(int64_t(MiddleZ) + FDrawPosition)), bitmap);
    return;
  }
  int position = 0;
  const TRect plane = PlaneRect(target, position);
  canvas->StretchDraw(plane, bitmap, position, FDrawPlane3D);
}

void TColorGridSeries::DrawGridLines(const TMapRange& range) {
  TCanvas3D* canvas = PassCanvas();
  const TAxisMap h = PassMap(true), v = PassMap(false);
  canvas->AssignVisiblePen(Pen());
  canvas->Brush()->SetStyle(bsClear);
  const TRect map = range.Screen;
  const int shift = FCenteredPoints ? 1 : 0;
  // The last line of an irregular, uncentred grid is its edge: the frame's business.
  const int lastZ = NumZValues() - (IrregularGrid() && !FCenteredPoints ? 1 : 0);
  const int lastX = NumXValues() - (IrregularGrid() && !FCenteredPoints ? 1 : 0);
  auto line = [&](TPoint a, TPoint b) {
    const TPoint p = OnPlane(map, a.x, a.y), q = OnPlane(map, b.x, b.y);
    canvas->MoveTo(p.x, p.y);
    canvas->LineTo(q.x, q.y);
  };
  // A grid step from a file may be any count: counted wide, the last step ends the loop.
  for (int64_t k = 1; k <= lastZ; k += FZGridEvery) {
    const int index = GridIndex(1, int(k));
    if (index < 0) continue;
    const int y = v.CalcPosValue(ZValue(index) - 0.5 * shift);
    line(TPoint{map.Left, y}, TPoint{map.Right, y});
  }
  for (int64_t k = 1; k <= lastX; k += FXGridEvery) {
    const int index = GridIndex(int(k), 1);
    if (index < 0) continue;
    const int x = h.CalcPosValue(XValue(index) - 0.5 * shift);
    line(TPoint{x, map.Top}, TPoint{x, map.Bottom});
  }
}

void TColorGridSeries::DrawFrame(const TRect& map) {
  TCanvas3D* canvas = PassCanvas();
  canvas->AssignVisiblePen(FFrame.get());
  canvas->Brush()->SetStyle(bsClear);
  const TPoint corners[5] = {OnPlane(map, map.Left, map.Top), OnPlane(map, map.Right, map.Top),
                             OnPlane(map, map.Right, map.Bottom), OnPlane(map, map.Left, map.Bottom),
                             OnPlane(map, map.Left, map.Top)};
  canvas->Polyline(corners, 4);
}

// ---------------------------------------------------------------- marks and hit test

void TColorGridSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  const double o = !IrregularGrid() && !FCenteredPoints ? 0.5 : 0;
  const TAxisMap h = PassMap(true), v = PassMap(false);
  position = TSeriesMarkPosition();
  CalculateMarkPosition(Marks()->MarkItem(index), text, h.CalcPosValue(XValue(index) + o),
                        v.CalcPosValue(ZValue(index) + o), position);
  TCustom3DGridSeries::DrawMark(index, text, position);
}

int TColorGridSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  if (Count() == 0) return -1;
  const TAxisMap h = PassMap(true), v = PassMap(false);
  const double c = FCenteredPoints ? 0.5 : 0;
  const double xv = h.CalcPosPoint(x) + c, zv = v.CalcPosPoint(y) + c;
  if (!IrregularGrid()) {
    auto offset = [](double value, double minimum) {
      const double d = value - minimum;
      return d < 0 ? -1 : int(std::min(std::trunc(d), 1e9));
    };
    const int ox = offset(xv, XValues()->GetMinValue()), oz = offset(zv, ZValues()->GetMinValue());
    if (ox < 0 || oz < 0 || ox >= NumXValues() || oz >= NumZValues()) return -1;
    return GridIndex(ox + 1, oz + 1);
  }
  // Irregular points lie column by column, NumZValues to a column.
  const int nz = NumZValues();
  const double xs = xv - c, zs = zv - c;
  int row = -1, column = -1;
  for (int i = 0; i + 1 < nz && i + 1 < Count(); ++i)
    if (ZValue(i) - c <= zs && zs < ZValue(i + 1) - c) {
      row = i;
      break;
    }
  for (int j = 0; (j + 1) * nz < Count(); ++j)
    if (XValue(j * nz) - c <= xs && xs < XValue((j + 1) * nz) - c) {
      column = j;
      break;
    }
  if (row < 0 || column < 0) return -1;
  const int index = row + column * nz;
  return index < Count() ? index : -1;
}

// ---------------------------------------------------------------- gallery and copies

void TColorGridSeries::GalleryChanged3D(bool is3D) {
  TCustom3DGridSeries::GalleryChanged3D(is3D);
  if (TCustomAxisPanel* chart = ParentChart()) {
    chart->SetView3D(is3D);
    chart->SetClipPoints(true);
  }
}

void TColorGridSeries::PrepareForGallery(bool enabled) {
  TCustom3DGridSeries::PrepareForGallery(enabled);
  SampleData = true;
  CreateValues(8, 4);
}

QStringList TColorGridSeries::CreateSubGallery() const {
  QStringList items = TCustom3DGridSeries::CreateSubGallery();
  items << KivMsg_NoGrid << KivMsg_BottomAxis << KivMsg_LeftAxis;
  return items;
}

void TColorGridSeries::SetSubGallery(int index) {
  switch (index) {
    case 2:
      Pen()->SetVisible(false);
      break;
    case 3:
      SetDrawPlane3D(cpY);
      break;
    case 4:
      SetDrawPlane3D(cpX);
      break;
    default:
      TCustom3DGridSeries::SetSubGallery(index);
  }
}

void TColorGridSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TColorGridSeries*>(source)) {
    FCenteredPoints = s->FCenteredPoints;
    FSmoothBitmap = s->FSmoothBitmap;
    FFrame->Assign(s->FFrame.get());
    FDrawPlane3D = s->FDrawPlane3D;
    FDrawPosition = s->FDrawPosition;
    FTransparency = s->FTransparency;
  }
  TCustom3DGridSeries::Assign(source);
}

void RegisterKivColorGridUnit() {
  RegisterKivSeries(TColorGridSeries::StaticClass(), &KivMsg_GalleryColorGrid, &KivMsg_Gallery3D, 1);
}

void UnRegisterKivColorGridUnit() {
  UnRegisterKivSeries({TColorGridSeries::StaticClass()});
}
