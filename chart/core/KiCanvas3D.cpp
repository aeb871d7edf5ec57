// The canvas over QPainter: buffer, projection, flat primitives, text and
// clipping. The solids are in KiSolids.cpp, gradients in KiGradient.cpp.
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "KivFormat.h"
#include "KiRaster.h"
#include "KiTextShapes.h"
#include "KivPolyReduce.h"
#include "KivDrawLimits.h"

TKivCanvas3D::TKivCanvas3D()
    : FSelf(std::make_shared<TKivCanvas3D*>(this)), FScratchImage(1, 1, QImage::Format_RGB32) {
  FontZoom = 100;
  FLine.reserve(1024);
  FScratch = std::make_unique<TCanvas>(&FScratchImage);
  SetCanvas(FScratch.get());
}

TKivCanvas3D::~TKivCanvas3D() {
  *FSelf = nullptr;
  DeleteBitmap();
}

void TKivCanvas3D::SetCanvas(TCanvas* canvas) {
  FlushLines();
  if (!canvas) canvas = FScratch.get();
  TKivCanvas::SetCanvas(canvas);
  if (canvas) {
    // Lines drawn so far must reach the device before its pen changes.
    std::shared_ptr<TKivCanvas3D*> self = FSelf;
    canvas->OnBeforeChange = [self] {
      if (*self) (*self)->FlushLines();
    };
  }
}

void TKivCanvas3D::FlushLines() {
  // A thin solid line over many points per pixel column keeps its pixels from far fewer points.
  if (FLine.size() >= 8 && Supports(cfThinLineReduction))
    FLine.resize(size_t(KivReducePolyline(FLine.data(), int(FLine.size()))));
  if (FLine.size() >= 2 && FCanvas) StrokePolyline(FLine.data(), int(FLine.size()));
  FLine.clear();
}

namespace {
// Whether the painter lights, for a thin line along a pixel row or column, exactly the pixels
// that FillAxisLine fills, and around a rectangle the ring that Rectangle fills: a cosmetic
// pen of at most one pixel, opaque, solid or dashed in whole pixels from the line's start,
// with a solid or no brush, no antialiasing, plain composition, no background behind dashes
// and no transformation but a translation. Drawn as filled rectangles, tall lines skip the
// painter's span blender, which hands every blend of more than about a hundred spans to its
// thread pool and waits: once per candle and grid line.
bool ThinPenFillsPixels(const QPainter& p) {
  const QPen& pen = p.pen();
  if (!pen.isCosmetic() || pen.widthF() > 1 || pen.brush().style() != Qt::SolidPattern ||
      pen.color().alpha() != 255)
    return false;
  if (p.testRenderHint(QPainter::Antialiasing) || p.opacity() != 1.0 ||
      p.compositionMode() != QPainter::CompositionMode_SourceOver ||
      p.combinedTransform().type() > QTransform::TxTranslate)
    return false;
  if (pen.style() == Qt::SolidLine) return true;
  if (pen.style() != Qt::CustomDashLine || pen.capStyle() != Qt::FlatCap || pen.dashOffset() != 0 ||
      p.backgroundMode() != Qt::TransparentMode)
    return false;
  const QList<qreal> pattern = pen.dashPattern();
  if (pattern.isEmpty() || pattern.size() % 2 != 0) return false;
  for (qreal d : pattern)
    if (d < 1 || d > 1e6 || d != std::floor(d)) return false;
  return true;
}

// A thin line from a to b along one pixel row or column: it covers the pixels from its top
// (left) end up to, not including, its bottom (right) end, whichever way it runs, and the end
// pixel too when the cap is not flat; a dash pattern counts from a, in pixels.
void FillAxisLine(QPainter* p, QPoint a, QPoint b) {
  const QPen& pen = p->pen();
  TPixelFiller filler(p);
  const bool vertical = a.x() == b.x();
  const int from = vertical ? a.y() : a.x(), to = vertical ? b.y() : b.x();
  const int low = std::min(from, to), length = std::abs(to - from);
  const QColor colour = pen.color();
  auto fill = [&](int start, int count) {  // start: offset from low
    if (count > 0)
      filler.Fill(vertical ? QRect(a.x(), low + start, 1, count) : QRect(low + start, a.y(), count, 1), colour);
  };
  if (pen.style() == Qt::SolidLine) {
    if (length > 0) fill(0, length + (pen.capStyle() == Qt::FlatCap ? 0 : 1));
    return;
  }
  // Dash by dash from a towards b.
  filler.Dashes(vertical, vertical ? a.x() : a.y(), low, length, pen.dashPattern(), from <= to, colour);
}

// Whether the painter lights, for a solid line of two pixels or more along a pixel row or column,
// exactly the box FillWideAxisLine fills: an opaque solid pen of a whole width, flat ends at any
// width, square or round ends at width 2 (the axis line), no antialiasing, plain composition and
// no transformation but a translation. The painter's stroker costs as much as a whole grid.
bool WidePenFillsPixels(const QPainter& p) {
  const QPen& pen = p.pen();
  const qreal w = pen.widthF();
  if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255 ||
      w < 2 || w > 64 || w != std::floor(w) || (pen.capStyle() != Qt::FlatCap && w != 2))
    return false;
  return !p.testRenderHint(QPainter::Antialiasing) && p.opacity() == 1.0 &&
         p.compositionMode() == QPainter::CompositionMode_SourceOver &&
         p.combinedTransform().type() <= QTransform::TxTranslate;
}

// A wide solid line from a to b along one pixel row or column: across it, w pixels from w div 2
// before the line; along it, from its top (left) end up to, not including, its other end, and
// one pixel further at each end when the ends are not flat. A line of no length lights nothing.
void FillWideAxisLine(QPainter* p, QPoint a, QPoint b) {
  const QPen& pen = p->pen();
  const bool vertical = a.x() == b.x();
  const int from = vertical ? a.y() : a.x(), to = vertical ? b.y() : b.x();
  if (from == to) return;
  const int w = int(pen.widthF()), ends = pen.capStyle() == Qt::FlatCap ? 0 : w / 2;
  const int low = std::min(from, to) - ends, length = std::abs(to - from) + 2 * ends;
  const int across = (vertical ? a.x() : a.y()) - w / 2;
  TPixelFiller filler(p);
  filler.Fill(vertical ? QRect(across, low, w, length) : QRect(low, across, length, w), pen.color());
}

// The part [t0, t1] of the segment a-b inside the box (Liang-Barsky); false
// when none of it is.
bool ClipSegment(const QRectF& box, QPointF a, QPointF b, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}
}  // namespace

bool TKivCanvas3D::FillParallelLines(bool vertical, const int* across, int n, int a, int b) {
  if (n < 2 || !Supports(cfRasterBuffer)) return false;
  FlushLines();
  QPainter* p = P();
  if (!ThinPenFillsPixels(*p)) return false;
  const QPen& pen = p->pen();
  const bool solid = pen.style() == Qt::SolidLine;
  // Each line as StrokePolyline would hand it to FillAxisLine, or none of them.
  const int reach = solid ? 1 << 24 : std::max(FCanvas->Width(), FCanvas->Height()) + 2;
  const QPoint shift = p->combinedTransform().map(QPoint(0, 0));
  auto near = [&](int x, int y) {
    if (solid) return std::abs(x) < reach && std::abs(y) < reach;
    x += shift.x();
    y += shift.y();
    return x >= -2 && y >= -2 && x <= reach && y <= reach;
  };
  for (int i = 0; i < n; ++i)
    if (!(vertical ? near(across[i], a) && near(across[i], b) : near(a, across[i]) && near(b, across[i])))
      return false;
  const int low = std::min(a, b), length = std::abs(b - a);
  TPixelFiller filler(p);
  if (!solid)
    filler.Lines(vertical, across, n, low, length, pen.dashPattern(), a <= b, pen.color());
  else if (length > 0)
    filler.Lines(vertical, across, n, low, length + (pen.capStyle() == Qt::FlatCap ? 0 : 1), {}, true,
                 pen.color());
  return true;
}

// All lines but the last at once; the last one as DoHorizLine draws it, so that what follows
// (a LineTo going on from its end) finds the canvas as the lines one by one leave it.
void TKivCanvas3D::DoHorizLines(int X0, int X1, const std::vector<int>& ys) {
  if (ys.size() < 3 || !FillParallelLines(false, ys.data(), int(ys.size()) - 1, X0, X1))
    return TKivCanvas::DoHorizLines(X0, X1, ys);
  DoHorizLine(X0, X1, ys.back());
}

void TKivCanvas3D::DoVertLines(const std::vector<int>& xs, int Y0, int Y1) {
  if (xs.size() < 3 || !FillParallelLines(true, xs.data(), int(xs.size()) - 1, Y0, Y1))
    return TKivCanvas::DoVertLines(xs, Y0, Y1);
  DoVertLine(xs.back(), Y0, Y1);
}

// A dashed line reaching far outside the device comes out solid from the
// painter (it gives up on too many dashes): such lines are cut to the device
// first, the dash pattern continuing where the cut-off part left it.
void TKivCanvas3D::StrokePolyline(const QPoint* pts, int n) {
  QPainter* p = P();
  const QPen pen = p->pen();
  // A thin line along a pixel row or column goes as the rectangles it covers (wicks, grid lines,
  // ticks). Dashed, only when it lies on the device: the dashes are walked one by one.
  if (n == 2 && (pts[0].x() == pts[1].x() || pts[0].y() == pts[1].y()) && Supports(cfRasterBuffer) &&
      ThinPenFillsPixels(*p)) {
    const int reach = pen.style() == Qt::SolidLine ? 1 << 24 : std::max(FCanvas->Width(), FCanvas->Height()) + 2;
    const QPoint shift = p->combinedTransform().map(QPoint(0, 0));
    auto near = [&](QPoint q) {
      q += shift;
      return q.x() >= -2 && q.y() >= -2 && q.x() <= reach && q.y() <= reach;
    };
    const bool bounded = pen.style() == Qt::SolidLine
                             ? std::max({std::abs(pts[0].x()), std::abs(pts[0].y()), std::abs(pts[1].x()),
                                         std::abs(pts[1].y())}) < reach
                             : near(pts[0]) && near(pts[1]);
    if (bounded) {
      FillAxisLine(p, pts[0], pts[1]);
      return;
    }
  }
  if (n == 2 && (pts[0].x() == pts[1].x() || pts[0].y() == pts[1].y()) && Supports(cfRasterBuffer) &&
      WidePenFillsPixels(*p) &&
      std::max({std::abs(pts[0].x()), std::abs(pts[0].y()), std::abs(pts[1].x()), std::abs(pts[1].y())}) < (1 << 24)) {
    FillWideAxisLine(p, pts[0], pts[1]);
    return;
  }
  // A thin solid line on pixels is rasterised here, not by the painter's stroker (see
  // TPixelFiller::ThinPolyline for which pixels it lights).
  if (n >= 2 && pen.style() == Qt::SolidLine && Supports(cfRasterBuffer) && KivCanReducePolyline(*p)) {
    TPixelFiller filler(p);
    if (filler.ThinPolyline(pts, n, pen.color().rgba(), pen.capStyle() != Qt::FlatCap)) return;
  }
  if (n < 2 || pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen) {
    p->drawPolyline(pts, n);
    return;
  }
  // Cut at the device's edge (a wide pen's ends lie outside it): the painter
  // itself then cuts nothing, and the dashes keep their places.
  const double margin = pen.widthF();
  const QRectF device = p->combinedTransform().inverted().mapRect(
      QRectF(0, 0, std::max(1, FCanvas->Width()), std::max(1, FCanvas->Height())));
  const QRectF box = device.adjusted(-margin, -margin, margin, margin);
  bool inside = true;
  for (int i = 0; i < n && inside; ++i) inside = box.contains(pts[i]);
  if (inside) {
    p->drawPolyline(pts, n);
    return;
  }
  const double unit = std::max(1.0, pen.widthF());  // dash offsets count in pen widths
  std::vector<QPointF> piece;
  double pieceOffset = 0, along = 0;
  auto stroke = [&] {
    if (piece.size() >= 2) {
      QPen q = pen;
      // Reduced to one period: the painter loses precision on large offsets.
      double period = 0;
      for (double d : pen.dashPattern()) period += d;
      double offset = pen.dashOffset() + pieceOffset / unit;
      if (period > 0) offset = std::fmod(offset, period);
      q.setDashOffset(offset);
      p->setPen(q);
      p->drawPolyline(piece.data(), int(piece.size()));
      p->setPen(pen);
    }
    piece.clear();
  };
  for (int i = 1; i < n; ++i) {
    const QPointF a = pts[i - 1], b = pts[i];
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    double t0, t1;
    if (ClipSegment(box, a, b, t0, t1)) {
      const QPointF from = a + (b - a) * t0, to = a + (b - a) * t1;
      if (piece.empty() || t0 > 0) {
        stroke();
        piece.push_back(from);
        pieceOffset = along + t0 * len;
      }
      piece.push_back(to);
      if (t1 < 1) stroke();
    } else {
      stroke();
    }
    along += len;
  }
  stroke();
}

bool TKivCanvas3D::Supports(TCanvasFeature feature) {
  // Only pixels are sure to stay the same: a vector device may show the line at any scale.
  if (feature == cfThinLineReduction)
    return FCanvas && Supports(cfRasterBuffer) && KivCanReducePolyline(*P());
  return feature == cfOffscreenBuffer || TKivCanvas::Supports(feature);
}

// ---------------------------------------------------------------- device state

TColor TKivCanvas3D::GetBackColor() {
  return FCanvas->BackColor;
}

TCanvasBackMode TKivCanvas3D::GetBackMode() {
  return FCanvas->BackMode == 2 ? cbmOpaque : FCanvas->BackMode == 1 ? cbmTransparent : cbmNone;
}

QPainter* TKivCanvas3D::GetHandle() {
  FlushLines();
  return FCanvas->Painter();
}

int TKivCanvas3D::GetTextAlign() {
  return FCanvas->TextAlign;
}

void TKivCanvas3D::SetBackColor(TColor color) {
  TColor c = ColorToRGB(color);
  if (FCanvas->BackColor == c) return;
  FlushLines();
  FCanvas->BackColor = c;
  FCanvas->StateChanged();
}

void TKivCanvas3D::SetBackMode(TCanvasBackMode mode) {
  int m = int(mode);
  if (FCanvas->BackMode == m) return;
  FlushLines();
  FCanvas->BackMode = m;
  FCanvas->StateChanged();
}

void TKivCanvas3D::SetTextAlign(int align) {
  FCanvas->TextAlign = align;
}

TColor TKivCanvas3D::GetPixel(int X, int Y) {
  FlushLines();
  const QImage* img = FCanvas->Image();
  if (!img || !img->valid(X, Y)) return clNone;
  return QColorToColor(QColor(img->pixel(X, Y)));
}

void TKivCanvas3D::SetPixel(int X, int Y, TColor color) {
  FlushLines();
  QPainter* p = FCanvas->PainterForFill();
  const auto mode = p->compositionMode();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->fillRect(QRect(X, Y, 1, 1), ColorToQColor(color));
  p->setCompositionMode(mode);
}

void TKivCanvas3D::SetMonochrome(bool value) {
  if (value == FMonochrome) return;
  FMonochrome = value;
  ImageStale = true;
  if (ViewOptions) ViewOptions->Repaint();
}

void TKivCanvas3D::SetUseBuffer(bool value) {
  if (value == FUseBuffer) return;
  FUseBuffer = value;
  if (!value && FBuffer) {
    if (!BufferKept) {
      DeleteBitmap();
      ImageStale = true;
    }
  } else if (value && FBuffer) {
    MakeBufferCanvas();
    SetCanvas(FBufferCanvas.get());
  }
}

// ---------------------------------------------------------------- buffer

void TKivCanvas3D::MakeBufferCanvas() {
  if (!FBuffer) return;
  if (FBufferCanvas && FBufferCanvas->Image() == &FBuffer->Image()) return;
  FBufferCanvas = std::make_unique<TCanvas>(&FBuffer->Image());
}

void TKivCanvas3D::SetBitmap(TBitmap* bitmap) {
  FlushLines();
  const bool wasTarget = FBufferCanvas && FCanvas == FBufferCanvas.get();
  if (FBufferCanvas) FBufferCanvas->EndPaint();
  FBufferCanvas.reset();
  FBuffer = bitmap;
  if (FOwnedBuffer && FOwnedBuffer.get() != bitmap) FOwnedBuffer.release();  // the caller keeps the old one
  if (FBuffer) MakeBufferCanvas();
  if (wasTarget) SetCanvas(FBufferCanvas.get());
}

void TKivCanvas3D::DeleteBitmap() {
  FLine.clear();
  const bool wasTarget = FBufferCanvas && FCanvas == FBufferCanvas.get();
  if (FBufferCanvas) FBufferCanvas->EndPaint();
  FBufferCanvas.reset();
  if (FOwnedBuffer.get() == FBuffer) FOwnedBuffer.reset();
  FBuffer = nullptr;
  if (wasTarget) SetCanvas(FScratch.get());
}

void TKivCanvas3D::TransferBitmap(int X, int Y, TCanvas* canvas) {
  FlushLines();
  if (!FBuffer || !canvas || canvas == FBufferCanvas.get()) return;
  QPainter* p = canvas->PainterForFill();
  const auto mode = p->compositionMode();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(X, Y, FBuffer->Image());
  p->setCompositionMode(mode);
}

TRect TKivCanvas3D::InitWindow(TCanvas* canvas, TView3DOptions* options, TColor /*panelColor*/, bool Is3D,
                               const TRect& bounds) {
  FlushLines();
  CanvasBounds = bounds;
  ViewOptions = options;
  if (options) FontZoom = options->FontZoom();
  ProjectionOn = Is3D;
  OrthogonalView = false;
  ScaleFactor = 1.0;
  if (Is3D) {
    if (options) {
      OrthogonalView = options->Orthogonal();
      if (OrthogonalView) {
        double a = options->OrthoAngle();
        if (a > 90) {
          ObliqueDX = -1;
          a = 180 - a;
        } else {
          ObliqueDX = 1;
        }
        const double c = std::cos(a * M_PI / 180);
        ObliqueDY = c < 0.01 ? 1.0 : std::sin(a * M_PI / 180) / c;
      }
    }
    CalcTrigValues();
  }
  if (FUseBuffer) {
    const int w = bounds.Right - bounds.Left, h = bounds.Bottom - bounds.Top;
    if (!FBuffer) {
      FOwnedBuffer = std::make_unique<TBitmap>();
      FBuffer = FOwnedBuffer.get();
    }
    if (FBuffer->Width() != w || FBuffer->Height() != h ||
        FBuffer->Image().format() != QImage::Format_RGB32) {
      if (FBufferCanvas) FBufferCanvas->EndPaint();
      FBufferCanvas.reset();
      QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
      img.fill(Qt::white);
      FBuffer->SetImage(img);
    }
    MakeBufferCanvas();
    FBufferCanvas->ClipStack.clear();
    if (FBufferCanvas->Active()) FBufferCanvas->NoClip();
    SetCanvas(FBufferCanvas.get());
    return TRect{0, 0, w, h};
  }
  SetCanvas(canvas);
  return bounds;
}

void TKivCanvas3D::ShowImage(TCanvas* destination, TCanvas* defaultCanvas, const TRect& r) {
  FlushLines();
  if (FUseBuffer && FBuffer) {
    TransferBitmap(r.Left, r.Top, destination);
    ImageStale = false;
  }
  SetCanvas(defaultCanvas);
}

bool TKivCanvas3D::ReDrawBitmap() {
  if (ImageStale) return false;
  TransferBitmap(0, 0, FCanvas);
  return true;
}

// ---------------------------------------------------------------- projection

void TKivCanvas3D::CalcTrigValues() {
  if (OrthogonalView) return;
  double E = 0, R = 0, T = 0;
  if (ViewOptions) {
    E = -ViewOptions->GetElevation();
    R = -ViewOptions->GetRotation();
    T = ViewOptions->Tilt();
  }
  PerspectiveOn = false;
  PerspectiveFactor = 0;
  const double k = M_PI / 180;
  sE = std::sin(E * k);
  cE = std::cos(E * k);
  sR = std::sin(R * k);
  cR = std::cos(R * k);
  sT = std::sin(T * k);
  cT = std::cos(T * k);
  TiltOn = T != 0;
  kXS = cR * sT;
  kYY = std::max(cR * cT, 0.00001);
  kXX = std::max(sE * sR * sT + cE * cT, 0.00001);
  kYX = cT * sE * sR - cE * sT;
  kXZ = cE * sR * sT - cT * sE;
  kYZ = cE * cT * sR + sE * sT;
}

void TKivCanvas3D::CalcPerspective(const TRect& chartRect) {
  PerspectiveOn = ViewOptions && ViewOptions->Perspective() > 0;
  if (PerspectiveOn)
    PerspectiveFactor = ViewOptions->Perspective() * ScaleFactor * (1.0 / 150) /
                        std::max(1, chartRect.Right - chartRect.Left);
}

void TKivCanvas3D::Projection(int MaxDepth, const TRect& /*bounds*/, const TRect& chartRect) {
  RectCenter(chartRect, CenterX, CenterY);
  CenterZ = int(Round(MaxDepth * 0.5));
  ScreenCenterX = CenterX;
  ScreenCenterY = CenterY;
  if (!ViewOptions) return;
  ScreenCenterX += ViewOptions->HorizOffset();
  ScreenCenterY += ViewOptions->VertOffset();
  if (ProjectionOn) {
    ScaleFactor = ViewOptions->Zoom() * 0.01;
    ScaleText = ViewOptions->ZoomText();
  }
  CalcPerspective(chartRect);
}

namespace {
// Projected coordinates far outside any device are kept in a range where they
// neither wrap nor overflow the arithmetic done on them afterwards.
constexpr double kMaxPixel = double(1 << 30);
int ToPixel(double v, int center) {
  if (std::isnan(v)) v = 0;
  const double r = double(Round(std::clamp(v, -kMaxPixel, kMaxPixel))) + center;
  return int(std::clamp(r, -kMaxPixel, kMaxPixel));
}
}  // namespace

TPoint TKivCanvas3D::Calculate3DPosition(int x, int y, int z) {
  if (!ProjectionOn) return TPoint{x, y};
  return Calculate3DPosition(double(x), double(y), z, TiltOn);
}

TPoint TKivCanvas3D::Calculate3DPosition(double x, double y, int z) {
  if (!ProjectionOn) return TPoint{int(Round(std::clamp(x, -kMaxPixel, kMaxPixel))),
                                   int(Round(std::clamp(y, -kMaxPixel, kMaxPixel)))};
  return Calculate3DPosition(x, y, z, true);
}

TPoint TKivCanvas3D::Calculate3DPosition(double x, double y, int z, bool tilt) {
  const double S = ScaleFactor;
  if (OrthogonalView)
    return TPoint{ToPixel((x - CenterX + z * ObliqueDX) * S, ScreenCenterX),
                  ToPixel((y - CenterY - z * ObliqueDY) * S, ScreenCenterY)};
  const double xp = x - CenterX, yp = y - CenterY, zp = double(z) - CenterZ;
  const double t = zp * cR - xp * sR;
  const double f = PerspectiveOn ? S / ((cE * t + yp * sE) * PerspectiveFactor + 1) : S;
  const double u = xp * cR + zp * sR;
  const double v = yp * cE - sE * t;
  if (tilt)
    return TPoint{ToPixel((cT * u - sT * v) * f, ScreenCenterX),
                  ToPixel((cT * v + sT * u) * f, ScreenCenterY)};
  return TPoint{ToPixel(u * f, ScreenCenterX), ToPixel(v * f, ScreenCenterY)};
}

// The inverse of the projection at a known depth (perspective is not undone). Solved from the
// projection itself: the fixed coefficients kXX..kYZ do not invert a turned view, so a point
// under the cursor would be taken for another one. Chart rectangle (20,30)-(180,170), depth
// 40, the point (150, 40, 35), elevation/rotation/tilt:
//   0/330/0:   on screen (151, 40); solved back (150, 40); the coefficients give (151, 22)
//   345/345/0: on screen (152, 42); solved back (150, 40); the coefficients give (158, 32)
//   15/20/25:  on screen (159, 72); solved back (150, 40); the coefficients give (175, 97)
void TKivCanvas3D::Calculate2DPosition(int& X, int& Y, int Z) {
  if (ScaleFactor == 0) return;
  const double i = 1.0 / ScaleFactor;
  if (OrthogonalView) {
    X = int(Round(i * (X - ScreenCenterX) - Z * ObliqueDX)) + CenterX;
    Y = int(Round(i * (Y - ScreenCenterY) + Z * ObliqueDY)) + CenterY;
    return;
  }
  if (!ProjectionOn) return;
  const double sx = i * (X - ScreenCenterX), sy = i * (Y - ScreenCenterY);
  const double u = cT * sx + sT * sy, v = cT * sy - sT * sx;  // undo the tilt
  const double zp = Z - CenterZ;
  const double c = std::fabs(cR) < 0.00001 ? (cR < 0 ? -0.00001 : 0.00001) : cR;
  const double e = std::fabs(cE) < 0.00001 ? (cE < 0 ? -0.00001 : 0.00001) : cE;
  const double xp = (u - zp * sR) / c;
  const double yp = (v + sE * (zp * cR - xp * sR)) / e;
  X = int(Round(xp)) + CenterX;
  Y = int(Round(yp)) + CenterY;
}

void TKivCanvas3D::DisableRotation() {
  SavedProjectionOn = ProjectionOn;
  ProjectionOn = false;
}

void TKivCanvas3D::EnableRotation() {
  ProjectionOn = SavedProjectionOn;
}

// ---------------------------------------------------------------- flat primitives

void TKivCanvas3D::MoveTo(int X, int Y) {
  FlushLines();
  FCanvas->PenPos = TPoint{X, Y};
}

void TKivCanvas3D::LineTo(int X, int Y) {
  if (FLine.empty()) FLine.emplace_back(FCanvas->PenPos.x, FCanvas->PenPos.y);
  FLine.emplace_back(X, Y);
  FCanvas->PenPos.x = X;
  FCanvas->PenPos.y = Y;
}

void TKivCanvas3D::Polyline(const TPoint* points, int high) {
  FlushLines();
  if (high < 1) return;
  for (int i = 0; i <= high; ++i) FLine.emplace_back(points[i].x, points[i].y);
  FlushLines();
}

void TKivCanvas3D::Polygon(const TPoint* points, int high) {
  FlushLines();
  if (high < 1) return;
  QPainter* p = P();
  std::vector<QPoint> q(high + 1);
  for (int i = 0; i <= high; ++i) q[i] = QPoint(points[i].x, points[i].y);
  p->drawPolygon(q.data(), high + 1, Qt::OddEvenFill);
}

// Rectangles exclude their right and bottom edges; without a pen the fill
// is one pixel smaller, as the device does.
void TKivCanvas3D::Rectangle(int X0, int Y0, int X1, int Y1) {
  FlushLines();
  // As for FillRect: corners from file sizes beyond any picture, whose differences overflow.
  X0 = KivDrawnPosition(X0);
  Y0 = KivDrawnPosition(Y0);
  X1 = KivDrawnPosition(X1);
  Y1 = KivDrawnPosition(Y1);
  if (X0 > X1) std::swap(X0, X1);
  if (Y0 > Y1) std::swap(Y0, Y1);
  if (Pen()->Style() == psClear) {
    if (Brush()->Style() == bsClear && !Brush()->Bitmap()) return;
    if (X1 - X0 > 1 && Y1 - Y0 > 1) PF()->drawRect(QRect(X0, Y0, X1 - X0 - 1, Y1 - Y0 - 1));
    return;
  }
  if (X1 - X0 < 1 || Y1 - Y0 < 1) return;
  QPainter* p = P();
  const QRect r(X0, Y0, X1 - X0 - 1, Y1 - Y0 - 1);
  // A thin outline around a solid or no fill goes as filled rectangles: the painter would blend
  // a tall outline row by row (see FillAxisLine). The outline covers the ring from (X0, Y0) to
  // (X1 - 1, Y1 - 1); a rectangle of one pixel draws nothing.
  const QBrush& brush = p->brush();
  const bool plainFill = brush.style() == Qt::NoBrush || (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255);
  if (plainFill && p->pen().style() == Qt::SolidLine && Supports(cfRasterBuffer) && ThinPenFillsPixels(*p) &&
      std::max({std::abs(X0), std::abs(Y0), std::abs(X1), std::abs(Y1)}) < (1 << 24)) {
    const int w = r.width(), h = r.height();
    if (w == 0 && h == 0) return;
    TPixelFiller filler(p);
    if (brush.style() == Qt::SolidPattern && w > 1 && h > 1) filler.Fill(r.adjusted(1, 1, 0, 0), brush.color());
    const QColor c = p->pen().color();
    filler.Fill(QRect(X0, Y0, w + 1, 1), c);
    if (h > 0) filler.Fill(QRect(X0, Y0 + h, w + 1, 1), c);
    if (h > 1) {
      filler.Fill(QRect(X0, Y0 + 1, 1, h - 1), c);
      if (w > 0) filler.Fill(QRect(X0 + w, Y0 + 1, 1, h - 1), c);
    }
    return;
  }
  p->drawRect(r);
}

void TKivCanvas3D::FillRect(const TRect& r) {
  FlushLines();
  // A rectangle from file sizes may be wider than int holds; beyond any picture nothing shows.
  TRect o = OrientRectangle(r);
  o = TRect{KivDrawnPosition(o.Left), KivDrawnPosition(o.Top), KivDrawnPosition(o.Right), KivDrawnPosition(o.Bottom)};
  if (o.Right <= o.Left || o.Bottom <= o.Top) return;
  QPainter* p = PF();
  const QRect rect(o.Left, o.Top, o.Right - o.Left, o.Bottom - o.Top);
  // A plain opaque fill (a chart's background) goes straight into the pixels: the painter
  // blends it span by span.
  const QBrush& brush = p->brush();
  if (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 && Supports(cfRasterBuffer)) {
    TPixelFiller filler(p);
    if (filler.Direct()) {
      filler.Fill(rect, brush.color().rgba());
      return;
    }
  }
  p->drawRect(rect);
}

void TKivCanvas3D::EraseBackground(const TRect& r) {
  FillRect(r);
}

void TKivCanvas3D::Ellipse(int X1, int Y1, int X2, int Y2) {
  FlushLines();
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  const QRect rc(X1, Y1, std::max(0, X2 - X1 - 1), std::max(0, Y2 - Y1 - 1));
  (Pen()->Style() == psClear ? PF() : P())->drawEllipse(rc);
}

void TKivCanvas3D::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  FlushLines();
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  const QRectF rc(X1, Y1, std::max(0, X2 - X1 - 1), std::max(0, Y2 - Y1 - 1));
  (Pen()->Style() == psClear ? PF() : P())->drawRoundedRect(rc, X3 / 2.0, Y3 / 2.0);
}

namespace {
// Where the ray from the centre through a radial point meets the ellipse, as the painter's
// angle in degrees (counter-clockwise, screen y down). The painter measures ellipse angles on
// the circle the ellipse is stretched from, so the ray's direction is divided by the radii.
double RadialAngle(double cx, double cy, double rx, double ry, int x, int y) {
  if (rx <= 0 || ry <= 0) return std::atan2(cy - y, x - cx) * 180 / M_PI;
  return std::atan2((cy - y) / ry, (x - cx) / rx) * 180 / M_PI;
}

void ArcAngles(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4, double& start, double& span) {
  const double cx = (X1 + X2) / 2.0, cy = (Y1 + Y2) / 2.0;
  const double rx = std::abs(X2 - X1) / 2.0, ry = std::abs(Y2 - Y1) / 2.0;
  start = RadialAngle(cx, cy, rx, ry, X3, Y3);
  double end = RadialAngle(cx, cy, rx, ry, X4, Y4);
  span = end - start;
  while (span <= 0) span += 360;
}
}  // namespace

void TKivCanvas3D::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  FlushLines();
  double start, span;
  ArcAngles(X1, Y1, X2, Y2, X3, Y3, X4, Y4, start, span);
  P()->drawArc(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1), int(Round(start * 16)), int(Round(span * 16)));
}

void TKivCanvas3D::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  FlushLines();
  double start, span;
  ArcAngles(X1, Y1, X2, Y2, X3, Y3, X4, Y4, start, span);
  (Pen()->Style() == psClear ? PF() : P())
      ->drawPie(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1), int(Round(start * 16)), int(Round(span * 16)));
}

void TKivCanvas3D::Donut(int XC, int YC, int XR, int YR, double StartAngle, double EndAngle,
                         double HolePercent) {
  FlushLines();
  const double xi = HolePercent * XR * 0.01, yi = HolePercent * YR * 0.01;
  const double a0 = StartAngle * 180 / M_PI, a1 = EndAngle * 180 / M_PI;
  // The outer arc runs counter-clockwise from the start point to the end point: an end below the
  // start goes the long way round, and more than a turn is what lies beyond the whole turns. An
  // end point on the start point (a whole turn apart) is the whole ring.
  double sweep = std::fmod(a1 - a0, 360);
  if (sweep < 0) sweep += 360;
  const bool whole = std::fabs(a1 - a0) > 1e-9 && (sweep < 1e-9 || 360 - sweep < 1e-9);
  if (whole) sweep = 360;
  QPainterPath path;
  path.moveTo(XC + int(Round(std::cos(StartAngle) * XR)), YC - int(Round(std::sin(StartAngle) * YR)));
  path.arcTo(QRectF(XC - XR, YC - YR, 2.0 * XR, 2.0 * YR), a0, sweep);
  const TPoint is{XC + int(Round(std::cos(StartAngle) * xi)), YC - int(Round(std::sin(StartAngle) * yi))};
  const TPoint ie{XC + int(Round(std::cos(EndAngle) * xi)), YC - int(Round(std::sin(EndAngle) * yi))};
  if (!(is == ie)) {
    const int rxi = int(Round(xi)), ryi = int(Round(yi));
    path.lineTo(ie.x, ie.y);
    path.arcTo(QRectF(XC - rxi, YC - ryi, 2.0 * rxi, 2.0 * ryi), a0 + sweep, -sweep);
    path.closeSubpath();
  } else {
    path.closeSubpath();
    // A whole ring (a donut of one value) starts and ends its inner arc on one point, so no
    // inner arc is drawn: without the inner ellipse left out of the fill, the donut would show
    // as a full pie with its hole filled.
    const int rxi = int(Round(xi)), ryi = int(Round(yi));
    if (rxi > 0 && ryi > 0 && whole)
      path.addEllipse(QRectF(XC - rxi, YC - ryi, 2.0 * rxi, 2.0 * ryi));
  }
  (Pen()->Style() == psClear ? PF() : P())->drawPath(path);
}

void TKivCanvas3D::Draw(int X, int Y, const TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  FlushLines();
  QPainter* p = PF();
  const auto mode = p->compositionMode();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(X, Y, graphic->DrawnImage());
  p->setCompositionMode(mode);
}

void TKivCanvas3D::StretchDraw(const TRect& r, const TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  FlushLines();
  QPainter* p = PF();
  const auto mode = p->compositionMode();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p->drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), graphic->DrawnImage());
  p->setCompositionMode(mode);
}

// ---------------------------------------------------------------- clipping

void TKivCanvas3D::ClipRectangle(const TRect& r) {
  FlushLines();
  ClipCanvas(FCanvas, r);
}

void TKivCanvas3D::UnClipRectangle() {
  FlushLines();
  UnClipCanvas(FCanvas);
}

void TKivCanvas3D::ClipCube(const TRect& r, int MinZ, int MaxZ) {
  if (!ProjectionOn) {
    ClipRectangle(TRect{r.Left + 1, r.Top + 1, r.Right, r.Bottom - 1});
    return;
  }
  TPointArray p = {Calculate3DPosition(r.Left, r.Bottom, MinZ), Calculate3DPosition(r.Left, r.Bottom, MaxZ),
                   Calculate3DPosition(r.Left, r.Top, MaxZ),    Calculate3DPosition(r.Right, r.Top, MaxZ),
                   Calculate3DPosition(r.Right, r.Top, MinZ),   Calculate3DPosition(r.Right, r.Bottom, MinZ),
                   Calculate3DPosition(r.Left, r.Top, MinZ),    Calculate3DPosition(r.Right, r.Bottom, MaxZ)};
  ConvexHull(p);
  ClipPolygon(p.data(), int(p.size()) - 1, int(p.size()), false);
}

// ---------------------------------------------------------------- text

namespace {
// A label's glyphs drawn as the pixels they came out as before, where all it covers is of one
// value, as a chart's labels on its background are: a copy instead of a pass through the
// painter's glyph blending. False, with nothing drawn, where the pixels cannot be used.
bool PutLabelPixels(QPainter* p, TKivTextShapes& shapes, const QString& text, const QList<QGlyphRun>& runs,
                    QPoint origin) {
  TPixelFiller filler(p);
  const int format = filler.PixelFormat();
  // The glyphs' places within their pixels stay as they were only when moved by whole pixels.
  if (format == QImage::Format_Invalid || !filler.WholeShift()) return false;
  const QRect box = shapes.LabelBox(text, runs);
  const QPoint at = origin + box.topLeft();
  QRgb background;
  // The background as the middle of the box, where the glyphs are, has it.
  if (box.isEmpty() || !filler.PixelAt(origin + box.center(), background)) return false;
  const QImage* image = static_cast<const QImage*>(p->device());
  const TKivTextShapes::TLook look{p->pen(), p->renderHints(), QImage::Format(format), image->dotsPerMeterX(),
                                   image->dotsPerMeterY()};
  TKivTextShapes::TInk ink;
  // A label copied before needs the background only where its glyphs can change a pixel: the
  // rest of its box is not read (a read that waits on pixels the caches may have lost).
  if (shapes.KeptPixels(text, look, background, ink)) {
    QRgb under;
    if (!filler.Uniform(ink.Touched.translated(at), under) || under != background) return false;
  } else if (!filler.Uniform(box.translated(origin), background) ||
             !shapes.LabelPixels(text, runs, look, background, ink)) {
    return false;
  }
  filler.PutRuns(ink.Runs, ink.Count, ink.Colours, at);
  return true;
}
}  // namespace

void TKivCanvas3D::PlainTextOut(int X, int Y, const QString& whole, double angle, int quality) {
  const QString text = KivShownText(whole);
  FlushLines();
  QPainter* p = FCanvas->PainterForText();
  // The font's metrics and its texts' glyphs are kept from paint to paint (see KiTextShapes.h).
  TKivTextShapes& shapes = TKivTextShapes::Of(FCanvas->QtFont());
  const int align = FCanvas->TextAlign;
  // The width only where it is needed, and from the kept widths: shaping is what it costs.
  const bool centred = (align & TA_CENTER) == TA_CENTER, right = !centred && (align & TA_RIGHT);
  const int w = centred || right || FCanvas->BackMode == 2 ? shapes.Width(text) : 0;
  int dx = 0;
  if (centred)
    dx = -(w / 2);
  else if (right)
    dx = -w;
  int baseline;
  if ((align & TA_BASELINE) == TA_BASELINE)
    baseline = 0;
  else if (align & TA_BOTTOM)
    baseline = -shapes.Descent();
  else
    baseline = shapes.Ascent();
  const bool plain = quality == NONANTIALIASED_QUALITY;
  const bool turned = angle != 0 || plain;
  if (turned) {
    p->save();
    if (plain) {
      QFont f = p->font();
      f.setStyleStrategy(QFont::NoAntialias);
      p->setFont(f);
    }
    p->translate(X, Y);
    p->rotate(-angle);
    X = Y = 0;
  }
  if (FCanvas->BackMode == 2)
    p->fillRect(QRect(X + dx, Y + baseline - shapes.Ascent(), w, shapes.Ascent() + shapes.Descent()),
                ColorToQColor(FCanvas->BackColor));
  const QList<QGlyphRun>* runs = !turned && Supports(cfRasterBuffer) ? shapes.Runs(text, p->device()) : nullptr;
  if (runs) {
    const QPoint origin(X + dx, Y + baseline);
    if (!PutLabelPixels(p, shapes, text, *runs, origin))
      for (const QGlyphRun& run : *runs) p->drawGlyphRun(origin, run);
  } else {
    p->drawText(QPoint(X + dx, Y + baseline), text);
  }
  if (turned) p->restore();
}

namespace {
TRect TextRectAt(TKivCanvas* c, int X, int Y, const QString& text) {
  const int w = c->TextWidth(text), h = c->TextHeight(text);
  int a = c->GetTextAlign();
  if (a > 7) a -= 8;
  if (a == TA_RIGHT) return TRect{X - w, Y, X, Y + h};
  if (a == TA_CENTER) return TRect{X - w / 2, Y, X + w / 2, Y + h};
  return TRect{X, Y, X + w, Y + h};
}
}  // namespace

void TKivCanvas3D::TextOut(int X, int Y, const QString& text) {
  TKivShadow* sh = CurrentFont ? CurrentFont->ShadowIfAny() : nullptr;
  if (sh && sh->Visible() && (sh->HorizSize() != 0 || sh->VertSize() != 0)) {
    const int h = KivDrawnOffset(sh->HorizSize()), v = KivDrawnOffset(sh->VertSize());
    int sx = X, sy = Y, tx = X, ty = Y;
    if (h >= 0)
      sx = X + h;
    else
      tx = X - h;
    if (v >= 0)
      sy = Y + v;
    else
      ty = Y - v;
    // A shadow of colour clNone draws nothing (nor blurs what lies below); the text still moves.
    if (sh->Color() != clNone) {
      TKivBlend* blend = nullptr;
      if (sh->Transparency() > 0) blend = BeginBlending(TextRectAt(this, sx, sy, text), sh->Transparency());
      FCanvas->TextColor = ColorToRGB(sh->Color());
      PlainTextOut(sx, sy, text);
      // Blurred only with an off-screen image. While the panel keeps that image and draws on
      // another target, blurring the kept screen picture would spoil it: the picture being drawn
      // is the one blurred then.
      QImage* pixels =
          sh->Smooth() && sh->SmoothBlur() > 0 && FBuffer && !CanvasMetafiling ? RasterBuffer() : nullptr;
      if (pixels) {
        const int w = PlainTextWidth(text), th = PlainTextHeight(text);
        int x = sx;
        int a = FCanvas->TextAlign;
        if (a > 7) a -= 8;
        if (a == TA_RIGHT)
          x -= w;
        else if (a == TA_CENTER)
          x -= w / 2;
        const int bw = pixels->width(), bh = pixels->height();
        TRect br{std::max(0, x - 1), std::max(0, sy), std::min(bw - 1, x + w), std::min(bh - 1, sy + th - 1)};
        if (br.Right > br.Left && br.Bottom > br.Top) {
          // Blur a copy of the area and put it back through the painter.
          TBitmap part(pixels->copy(br.Left, br.Top, br.Right - br.Left + 1, br.Bottom - br.Top + 1));
          TBlurFilter blur;
          blur.Steps = sh->SmoothBlur();
          blur.Apply(&part);
          QPainter* p = FCanvas->PainterForFill();
          const auto mode = p->compositionMode();
          p->setCompositionMode(QPainter::CompositionMode_Source);
          p->drawImage(br.Left, br.Top, part.Image());
          p->setCompositionMode(mode);
        }
        SetBackMode(cbmTransparent);
      }
      if (blend) EndBlending(blend);
    }
    X = tx;
    Y = ty;
  }
  FCanvas->TextColor = ColorToRGB(Font()->Color());
  bool special = false;
  if (CurrentFont) {
    TChartHiddenPen* ol = CurrentFont->OutLineIfAny();
    TKivFontGradient* g = CurrentFont->GradientIfAny();
    TKivPicture* pic = CurrentFont->PictureIfAny();
    special = (ol && ol->Visible()) || (g && g->Visible()) || (pic && pic->HasGraphic());
  }
  if (special)
    PathTextOut(X, Y, text);
  else
    PlainTextOut(X, Y, text);
}

// Text as a path: filled with a gradient or a picture, outlined with a pen.
void TKivCanvas3D::PathTextOut(int X, int Y, const QString& text) {
  FlushLines();
  const QFont& qf = FCanvas->QtFont();
  const QFontMetrics fm(qf);
  const int w = fm.horizontalAdvance(text);
  int dx = 0;
  const int align = FCanvas->TextAlign;
  if ((align & TA_CENTER) == TA_CENTER)
    dx = -(w / 2);
  else if (align & TA_RIGHT)
    dx = -w;
  int baseline = fm.ascent();
  if ((align & TA_BASELINE) == TA_BASELINE)
    baseline = 0;
  else if (align & TA_BOTTOM)
    baseline = -fm.descent();
  QPainterPath path;
  path.addText(QPointF(X + dx, Y + baseline), qf, text);
  const TRect tr = TextRectAt(this, X, Y, text);
  TChartHiddenPen* ol = CurrentFont->OutLineIfAny();
  TKivFontGradient* g = CurrentFont->GradientIfAny();
  TKivPicture* pic = CurrentFont->PictureIfAny();
  const bool outline = ol && ol->Visible();
  const TColor fontColor = Font()->Color();
  // The state a path text leaves for the drawing after it: the outline pen (or none), a solid
  // brush in the font colour, cleared when an outline is drawn over a gradient or picture, and
  // no background box.
  if (outline)
    AssignVisiblePen(ol);
  else
    Pen()->SetStyle(psClear);
  Brush()->SetColor(fontColor);
  Brush()->SetStyle(bsSolid);
  SetBackMode(cbmTransparent);
  auto fillPath = [&](const QPainterPath& pp) {
    QPainter* p = FCanvas->PainterForFill();
    p->fillPath(pp, ColorToQColor(fontColor));
  };
  auto clipTo = [&](const QPainterPath& pp) {
    FCanvas->SaveClip();
    FCanvas->ClipToPath(pp, true);
  };
  bool filled = false;
  if (g && g->Visible()) {
    if (g->Outline() && outline) {
      // Widened by the pen the glyphs are outlined with (a clear pen widens nothing).
      clipTo(QPainterPathStroker(FCanvas->MakeQPen()).createStroke(path));
    } else {
      clipTo(path);
    }
    g->Draw(this, tr, 0);
    UnClipRectangle();
    // The gradient is the outline: the outline pen covers just the widened band, and a fill
    // covers the glyphs, so either drawn over it would leave no gradient to see.
    if (g->Outline()) return;
    filled = true;
  } else if (pic && pic->HasGraphic()) {
    clipTo(path);
    StretchDraw(tr, pic->Filtered());
    UnClipRectangle();
    filled = true;
  }
  if (outline) {
    if (filled) Brush()->SetStyle(bsClear);
    if (!filled && fontColor != clNone) fillPath(path);
    QPainter* p = FCanvas->Painter();
    p->strokePath(path, p->pen());
  } else if (!filled) {
    fillPath(path);
  }
}

int64_t TKivCanvas3D::LabelEscapement(double Angle) {
  // Wider than int: an angle below -360 stays as it is, and one from a file may be far beyond
  // the range of int in tenths.
  return Round(KivReduceAngleAbove360(Angle) * 10);
}

void TKivCanvas3D::RotateLabel(int X, int Y, const QString& text, double Angle) {
  const int64_t esc = LabelEscapement(Angle);
  Brush()->SetStyle(bsClear);
  const int size = Font()->Size();
  const bool scaled = ScaleText && ScaleFactor != 1;
  if (scaled) Font()->SetSize(std::max(int(Round(size * ScaleFactor)), 1));
  FCanvas->TextColor = ColorToRGB(Font()->Color());
  PlainTextOut(X, Y, text, esc / 10.0, KivFontAntiAlias);
  if (scaled) Font()->SetSize(size);
}

void TKivCanvas3D::RotateLabel3D(int X, int Y, int Z, const QString& text, double Angle) {
  TPoint p = Calculate3DPosition(X, Y, Z);
  RotateLabel(p.x, p.y, text, Angle);
}

void TKivCanvas3D::TextOut3D(int X, int Y, int Z, const QString& text) {
  TPoint p = Calculate3DPosition(X, Y, Z);
  if (!ScaleText || ScaleFactor == 1) {
    TextOut(p.x, p.y, text);
    return;
  }
  const int size = Font()->Size();
  const int ns = std::max(int(Round(size * ScaleFactor)), 1);
  if (ns != size) {
    Font()->SetSize(ns);
    TextOut(p.x, p.y, text);
    Font()->SetSize(size);
  } else {
    TextOut(p.x, p.y, text);
  }
}

// ---------------------------------------------------------------- 3D planes

void TKivCanvas3D::PolygonFour() {
  Polygon(QuadPoints.data(), 3);
}

void TKivCanvas3D::RectangleWithZ(const TRect& r, int Z) {
  QuadPoints[0] = Calculate3DPosition(r.Left, r.Top, Z);
  QuadPoints[1] = Calculate3DPosition(r.Right, r.Top, Z);
  QuadPoints[2] = Calculate3DPosition(r.Right, r.Bottom, Z);
  QuadPoints[3] = Calculate3DPosition(r.Left, r.Bottom, Z);
  PolygonFour();
}

void TKivCanvas3D::PlaneWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, const TPoint& P4, int Z) {
  QuadPoints[0] = Calculate3DPosition(P1, Z);
  QuadPoints[1] = Calculate3DPosition(P2, Z);
  QuadPoints[2] = Calculate3DPosition(P3, Z);
  QuadPoints[3] = Calculate3DPosition(P4, Z);
  PolygonFour();
}

void TKivCanvas3D::RectangleY(int Left, int Top, int Right, int Z0, int Z1) {
  QuadPoints[0] = Calculate3DPosition(Left, Top, Z0);
  QuadPoints[1] = Calculate3DPosition(Right, Top, Z0);
  QuadPoints[2] = Calculate3DPosition(Right, Top, Z1);
  QuadPoints[3] = Calculate3DPosition(Left, Top, Z1);
  PolygonFour();
}

void TKivCanvas3D::RectangleZ(int Left, int Top, int Bottom, int Z0, int Z1) {
  QuadPoints[0] = Calculate3DPosition(Left, Top, Z0);
  QuadPoints[1] = Calculate3DPosition(Left, Top, Z1);
  QuadPoints[2] = Calculate3DPosition(Left, Bottom, Z1);
  QuadPoints[3] = Calculate3DPosition(Left, Bottom, Z0);
  PolygonFour();
}

void TKivCanvas3D::Plane3D(const TPoint& A, const TPoint& B, int Z0, int Z1) {
  QuadPoints[0] = Calculate3DPosition(A, Z0);
  QuadPoints[1] = Calculate3DPosition(B, Z0);
  QuadPoints[2] = Calculate3DPosition(B, Z1);
  QuadPoints[3] = Calculate3DPosition(A, Z1);
  PolygonFour();
}

void TKivCanvas3D::PlaneFour3D(TFourPoints& p, int Z0, int Z1) {
  QuadPoints[0] = Calculate3DPosition(double(p[0].x), double(p[0].y), Z0);
  QuadPoints[1] = Calculate3DPosition(double(p[1].x), double(p[1].y), Z0);
  QuadPoints[2] = Calculate3DPosition(double(p[2].x), double(p[2].y), Z1);
  QuadPoints[3] = Calculate3DPosition(double(p[3].x), double(p[3].y), Z1);
  PolygonFour();
}

void TKivCanvas3D::Polygon3D(const std::vector<TPoint3D>& points) {
  TPointArray p(points.size());
  for (size_t i = 0; i < points.size(); ++i) p[i] = Calculate3DPosition(points[i]);
  Polygon(p.data(), int(p.size()) - 1);
}

void TKivCanvas3D::TriangleWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, int Z) {
  TPoint p[3] = {Calculate3DPosition(P1, Z), Calculate3DPosition(P2, Z), Calculate3DPosition(P3, Z)};
  Polygon(p, 2);
}

void TKivCanvas3D::Triangle3D(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, TColor Color0,
                              TColor /*Color1*/, TColor /*Color2*/) {
  if (Brush()->Style() != bsClear) Brush()->SetColor(Color0);
  TPoint p[3] = {Calculate3DPosition(P0), Calculate3DPosition(P1), Calculate3DPosition(P2)};
  Polygon(p, 2);
}

TColor TKivCanvas3D::GetPixel3D(int X, int Y, int Z) {
  TPoint p = Calculate3DPosition(X, Y, Z);
  return GetPixel(p.x, p.y);
}

void TKivCanvas3D::SetPixel3D(int X, int Y, int Z, TColor color) {
  TPoint p = Calculate3DPosition(X, Y, Z);
  if (Pen()->Width() == 1) {
    SetPixel(p.x, p.y, color);
  } else {
    FlushLines();
    P()->drawPoint(p.x, p.y);
  }
}

void TKivCanvas3D::Sphere(int X, int Y, int Z, double Radius) {
  const int r = int(Round(Radius));
  EllipseWithZ(X - r, Y - r, X + r, Y + r, Z);
}
