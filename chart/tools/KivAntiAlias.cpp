#include "KivAntiAlias.h"
#include "Numeric.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"
#include "KivDrawLimits.h"

namespace {
int Mod8(int v) {
  const int m = v % 8;
  return m < 0 ? m + 8 : m;
}

uint8_t Mix(uint8_t c, uint8_t p, float w) {
  return uint8_t(Round((int(c) - int(p)) * double(w)) + p);
}
}  // namespace

// ================================================================ canvas

TAntiAliasCanvas::~TAntiAliasCanvas() {
  if (Tool && Tool->FCanvas == this) {
    Tool->FCanvas = nullptr;
    Tool->FOwnsCanvas = false;
  }
}

// Smoothing switches with the repaint asked for here: the chart is drawn again from a new
// window, which takes the setting in.
void TAntiAliasCanvas::SetAntiAlias(TAntiAlias value) {
  if (FAntiAlias == value) return;
  FAntiAlias = value;
  if (ViewOptions) ViewOptions->Repaint();
}

// Smoothing writes into the off-screen image: drawing straight onto a target (bitmaps and
// exports made without the buffer) or onto a vector device stays plain. Without pixels to
// write, a shape filled without its pen would lose its outline: no smoothing then either.
void TAntiAliasCanvas::CheckBufferLines() {
  FActive = !CanvasMetafiling && FAntiAlias == aaYes && GetUseBuffer() && Supports(cfRasterBuffer);
}

TRect TAntiAliasCanvas::InitWindow(TCanvas* canvas, TView3DOptions* options, TColor panelColor, bool Is3D,
                                   const TRect& bounds) {
  const TRect r = TKivCanvas3D::InitWindow(canvas, options, panelColor, Is3D, bounds);
  CheckBufferLines();
  return r;
}

void TAntiAliasCanvas::SetUseBuffer(bool value) {
  TKivCanvas3D::SetUseBuffer(value);
  CheckBufferLines();
}

void TAntiAliasCanvas::SetBitmap(TBitmap* bitmap) {
  TKivCanvas3D::SetBitmap(bitmap);
  CheckBufferLines();
}

void TAntiAliasCanvas::AssignVisiblePenColor(TPen* pen, TColor color) {
  TKivCanvas3D::AssignVisiblePenColor(pen, color);
  FEdgeColor = color;
  auto* chartPen = dynamic_cast<TChartPen*>(pen);
  FSmallDots = chartPen && chartPen->SmallDots();
  FPenStyle = pen ? pen->Style() : psSolid;
  FWidth = pen ? pen->Width() : 1;
}

bool TAntiAliasCanvas::GetPenDots(std::array<bool, 8>& pattern) const {
  auto set = [&](std::array<bool, 8> p) { pattern = p; };
  if (FSmallDots) {
    set({1, 0, 1, 0, 1, 0, 1, 0});
    return false;
  }
  switch (Pen() ? Pen()->Style() : psSolid) {
    case psDash: set({1, 1, 1, 0, 1, 1, 1, 0}); return false;
    case psDot: set({1, 1, 0, 0, 1, 1, 0, 0}); return false;
    case psDashDot:
    case psDashDotDot: set({1, 1, 1, 0, 1, 0, 1, 0}); return false;
    default: pattern.fill(true); return true;
  }
}

void TAntiAliasCanvas::SetEdgeColor(TColor color) {
  FEdgeColor = color;
  RGBValue(ColorToRGB(color), FR, FG, FB);
}

// The pixels go straight into the image being drawn on; points outside the painter's clip
// are left alone.
void TAntiAliasCanvas::BeginPixels() {
  // Lines still waiting to be drawn go first: the pixels written here lie over them.
  FlushLines();
  FImage = RasterBuffer();
  if (!FImage) return;
  QPainter* p = P();
  FHasClip = p->hasClipping();
  if (FHasClip) FClip = p->clipRegion();
  FTransform = p->transform();
}

void TAntiAliasCanvas::Blend(int x, int y, float w) {
  if (!FImage) return;
  if (FHasClip && !FClip.contains(QPoint(x, y))) return;
  const QPoint d = FTransform.map(QPoint(x, y));
  if (!FImage->rect().contains(d)) return;
  const QRgb c = FImage->pixel(d);
  FImage->setPixel(d, qRgb(Mix(qRed(c), FR, w), Mix(qGreen(c), FG, w), Mix(qBlue(c), FB, w)));
}

void TAntiAliasCanvas::MoveTo(int X, int Y) {
  FX = X;
  FY = Y;
  TKivCanvas3D::MoveTo(X, Y);
}

void TAntiAliasCanvas::LineTo(int X, int Y) {
  const int px = FX, py = FY, dx = X - px, dy = Y - py;
  TPen* pen = Pen();
  if (!FActive || pen->Style() == psClear || dx == 0 || dy == 0) {
    TKivCanvas3D::LineTo(X, Y);
    FX = X;
    FY = Y;
    return;
  }
  // The pen's width as it is now, not as it was selected: drawings that set a width on the pen
  // directly would otherwise get a one-pixel line.
  const int width = pen->Width();
  if (width >= 2) {
    // Parallel one-pixel lines; only the outer two are smoothed.
    SetEdgeColor(pen->Color());
    pen->SetWidth(1);
    for (int i = 0; i < width; ++i) {
      FActive = i == 0 || i == width - 1;
      const int f = width / 2 - i;
      if (std::abs(dx) < std::abs(dy)) {
        MoveTo(px - f, py);
        LineTo(X - f, Y);
      } else {
        MoveTo(px, py - f);
        LineTo(X, Y - f);
      }
    }
    pen->SetWidth(width);
    FActive = true;
    MoveTo(X, Y);
    return;
  }
  if (!FSmallDots) SetEdgeColor(pen->Color());
  else SetEdgeColor(FEdgeColor);
  OneLine(X, Y);
}

void TAntiAliasCanvas::OneLine(int X, int Y) {
  int x0 = FX, y0 = FY, x1 = X, y1 = Y;
  std::array<bool, 8> dots{};
  const bool solid = GetPenDots(dots);
  BeginPixels();
  auto plot = [&](int x, int y) {
    Blend(x, y, 0);  // weight 0: the edge colour itself
  };
  plot(x0, y0);
  if (std::abs(y1 - y0) < std::abs(x1 - x0)) {
    if (x1 < x0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const float gradient = float(y1 - y0) / float(x1 - x0);
    float yf = float(y0);
    for (int x = x0 + 1; x < x1; ++x) {
      yf += gradient;
      const int k = int(std::floor(yf));
      FW1 = yf - float(k);
      FW2 = 1 - FW1;
      if (solid || dots[Mod8(x)]) {
        BlendColor1(x, k);
        BlendColor2(x, k + 1);
      }
    }
  } else {
    if (y1 < y0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const float gradient = float(x1 - x0) / float(y1 - y0);
    float xf = float(x0);
    for (int y = y0 + 1; y < y1; ++y) {
      xf += gradient;
      const int k = int(std::floor(xf));
      FW1 = xf - float(k);
      FW2 = 1 - FW1;
      if (solid || dots[Mod8(y)]) {
        BlendColor1(k, y);
        BlendColor2(k + 1, y);
      }
    }
  }
  plot(X, Y);
  MoveTo(X, Y);
}

void TAntiAliasCanvas::Polyline(const TPoint* points, int high) {
  if (!FActive || high < 0) return TKivCanvas3D::Polyline(points, high);
  MoveTo(points[0].x, points[0].y);
  for (int i = 1; i <= high; ++i) LineTo(points[i].x, points[i].y);
}

void TAntiAliasCanvas::Polygon(const TPoint* points, int high) {
  if (!FActive || high < 1) return TKivCanvas3D::Polygon(points, high);
  TPen* pen = Pen();
  if (pen->Width() == 1) SetEdgeColor(pen->Color());
  const TColor keptEdge = FEdgeColor;
  const TPenStyle style = pen->Style();
  bool outlined = false;
  // After an outline the pen is left in the colour it was selected with (the remembered edge
  // colour), whatever was set on it since.
  auto restore = sysutils::ScopeGuard([&] {
    pen->SetStyle(style);
    if (outlined) pen->SetColor(keptEdge);
    SetEdgeColor(keptEdge);
  });
  TColor outlineColor = FEdgeColor;
  bool outline = true;
  if (style == psClear) {
    // No pen: the outline keeps the clear pen, so the polygon is the plain fill.
    outlineColor = Brush()->Color();
    outline = Brush()->Style() != bsClear;
  } else {
    pen->SetStyle(psClear);
  }
  TKivCanvas3D::Polygon(points, high);
  if (!outline) return;
  pen->SetStyle(style);
  pen->SetColor(outlineColor);
  outlined = true;
  MoveTo(points[0].x, points[0].y);
  for (int i = 1; i <= high; ++i) LineTo(points[i].x, points[i].y);
  LineTo(points[0].x, points[0].y);
}

void TAntiAliasCanvas::PolygonFour() {
  Polygon(QuadPoints.data(), 3);
}

bool TAntiAliasCanvas::OutlineColor(TColor& color) {
  if (Pen()->Style() == psSolid) {
    color = Pen()->Color();
    return true;
  }
  color = Brush()->Color();
  return Brush()->Style() != bsClear;
}

void TAntiAliasCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  TColor outline = clBlack;
  // Beyond any picture the outline would only cost time: the plain canvas draws it.
  const bool huge = X2 - X1 > KivMaxDrawnPosition || Y2 - Y1 > KivMaxDrawnPosition;
  if (!FActive || huge || !OutlineColor(outline)) return TKivCanvas3D::Ellipse(X1, Y1, X2, Y2);
  TPen* pen = Pen();
  const TPenStyle style = pen->Style();
  auto restore = sysutils::ScopeGuard([&] { pen->SetStyle(style); });
  // A solid pen's outline is the smoothed one; any other pen draws its own with the fill.
  if (style == psSolid) pen->SetStyle(psClear);
  TKivCanvas3D::Ellipse(X1, Y1, X2, Y2);
  pen->SetStyle(psSolid);
  SetEdgeColor(outline);
  BeginPixels();

  const int64_t cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2;
  const int64_t a = (X2 - X1) / 2, b = (Y2 - Y1) / 2;
  const int64_t sx = (X2 - X1) % 2 == 1 ? 1 : 2, sy = (Y2 - Y1) % 2 == 1 ? 1 : 2;
  // Each plotted point is the edge colour; of its two outer neighbours one takes 60 % of it,
  // the other 40 %, the larger share going across the last step's direction.
  bool minorStep = false;
  FW1 = 0.4f;
  FW2 = 0.6f;
  auto point = [&](int64_t px, int64_t py, int ex, int ey) {
    const int x = int(px), y = int(py);
    Blend(x, y, 0);
    if (minorStep) {
      BlendColor1(x + ex, y);
      BlendColor2(x, y + ey);
    } else {
      BlendColor1(x, y + ey);
      BlendColor2(x + ex, y);
    }
  };
  auto plot = [&](int64_t x, int64_t y) {
    point(cx + x - sx, cy + y - sy, 1, 1);
    point(cx - x, cy + y - sy, -1, 1);
    point(cx - x, cy - y, -1, -1);
    point(cx + x - sx, cy - y, 1, -1);
  };
  const int64_t twoA = 2 * a * a, twoB = 2 * b * b;
  {
    int64_t x = a, y = 0, stopX = twoB * a, stopY = 0, error = 0;
    int64_t xChange = (1 - 2 * a) * b * b, yChange = a * a;
    while (stopX >= stopY) {
      plot(x, y);
      ++y;
      stopY += twoA;
      error += yChange;
      if (2 * error + xChange > 0) {
        --x;
        stopX -= twoB;
        minorStep = true;
        error += xChange;
        xChange += twoB;
      } else {
        minorStep = false;
      }
      yChange += twoA;
    }
  }
  {
    int64_t x = 0, y = b, stopX = 0, stopY = twoA * b, error = 0;
    int64_t xChange = b * b, yChange = (1 - 2 * b) * a * a;
    while (stopX <= stopY) {
      plot(x, y);
      ++x;
      stopX += twoB;
      error += xChange;
      if (2 * error + yChange > 0) {
        --y;
        stopY -= twoA;
        minorStep = true;
        error += yChange;
        yChange += twoA;
      } else {
        minorStep = false;
      }
      xChange += twoB;
    }
  }
}

void TAntiAliasCanvas::ArcPixels(int cx, int cy, int rx, int ry, double start, double end) {
  if (!(std::isfinite(start) && std::isfinite(end)) || rx > KivMaxDrawnPosition || ry > KivMaxDrawnPosition)
    return;
  BeginPixels();
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  // One piece per quarter, so that along a piece x and y each run one way.
  auto piece = [&](double s, double e) {
    const int x0 = int(std::round(std::cos(s * KivPiStep) * rx));
    const int x1 = int(std::trunc(std::cos(e * KivPiStep) * rx));
    const int y0 = int(std::round(std::sin(s * KivPiStep) * ry));
    const int y1 = int(std::trunc(std::sin(e * KivPiStep) * ry));
    const int stepX = sign(x1 - x0), stepY = sign(y1 - y0);
    // Steps where the curve runs flat; the other walk covers where it runs steep.
    if (stepX != 0) {
      int prev = y0;
      for (int h = x0; h != x1; h += stepX) {
        const double v = std::sqrt(std::max(0.0, 1 - double(h) * h / (double(rx) * rx))) * ry;
        const int k = int(std::floor(v));
        if (std::abs(prev - k) < 2) {
          FW1 = float(v - k);
          FW2 = 1 - FW1;
          if (stepX < 0) {
            BlendColor1(cx + h, cy + k);
            BlendColor2(cx + h, cy + k + 1);
          } else {
            BlendColor1(cx + h, cy - k);
            BlendColor2(cx + h, cy - k - 1);
          }
        }
        prev = k;
      }
    }
    if (stepY != 0) {
      const bool left = (stepX < 0 && stepY <= 0) || (stepX >= 0 && stepY < 0);
      int prev = x0;
      for (int h = y0; h != y1; h += stepY) {
        const double v = std::sqrt(std::max(0.0, 1 - double(h) * h / (double(ry) * ry))) * rx;
        const int k = int(std::floor(v));
        if (std::abs(prev - k) < 2) {
          FW1 = float(v - k);
          FW2 = 1 - FW1;
          const int x = left ? cx - k : cx + k;
          BlendColor1(x, cy + h);
          BlendColor2(left ? x - 1 : x + 1, cy + h);
        }
        prev = k;
      }
    }
  };
  double q = 0;
  while (q + 90 < start) q += 90;
  for (bool first = true; q < end; q += 90, first = false) piece(first ? start : q, std::min(end, q + 90));
}

void TAntiAliasCanvas::CanvasArcPixels(int X1, int Y1, int X2, int Y2, double start, double end) {
  if (!(std::isfinite(start) && std::isfinite(end))) return;
  // The plain canvas turns counter-clockwise from start to end, a whole turn when they meet;
  // the pixels are traced clockwise, so the same arc runs from -end to -start. Meeting angles
  // are a whole turn here too: a pie of one whole slice would otherwise lose its outline.
  double span = std::fmod(end - start, 360.0);
  if (span <= 0) span += 360;
  double from = std::fmod(-(start + span), 360.0);
  if (from < 0) from += 360;
  ArcPixels((X1 + X2) / 2, (Y1 + Y2) / 2, std::abs(X2 - X1) / 2, std::abs(Y2 - Y1) / 2, from, from + span);
}

void TAntiAliasCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if (!FActive || Pen()->Style() == psClear) return TKivCanvas3D::Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  double start = 0, end = 0;
  CalcArcAngles(X1, Y1, X2, Y2, X3, Y3, X4, Y4, start, end);
  Arc(X1, Y1, X2, Y2, start, end);
}

void TAntiAliasCanvas::Arc(int Left, int Top, int Right, int Bottom, double StartAngle, double EndAngle) {
  // Beyond any picture the plain canvas draws the arc: tracing it would only cost time.
  const bool huge = std::abs(Right - Left) > KivMaxDrawnPosition || std::abs(Bottom - Top) > KivMaxDrawnPosition;
  if (!FActive || huge || Pen()->Style() == psClear)
    return TKivCanvas3D::Arc(Left, Top, Right, Bottom, StartAngle, EndAngle);
  SetEdgeColor(Pen()->Color());
  CanvasArcPixels(Left, Top, Right, Bottom, StartAngle, EndAngle);
}

void TAntiAliasCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  TColor outline = clBlack;
  if (!FActive || !OutlineColor(outline)) return TKivCanvas3D::Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  TPen* pen = Pen();
  const TPenStyle style = pen->Style();
  const TColor penColor = pen->Color(), edge = FEdgeColor;
  auto restore = sysutils::ScopeGuard([&] {
    pen->SetStyle(style);
    pen->SetColor(penColor);
    SetEdgeColor(edge);
  });
  if (style == psSolid) pen->SetStyle(psClear);
  TKivCanvas3D::Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  // The arc and the two radii with a solid pen, in the pen's colour (the arc takes it as its edge
  // colour); a pie without a pen in the brush colour, as its clear pen has none to show.
  pen->SetStyle(psSolid);
  if (style == psClear) pen->SetColor(outline);
  Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  const int cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2;
  Line(cx, cy, X3, Y3);
  Line(cx, cy, X4, Y4);
}

void TAntiAliasCanvas::Donut(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle,
                             double EndAngle, double HolePercent) {
  TKivCanvas3D::Donut(XCenter, YCenter, XRadius, YRadius, StartAngle, EndAngle, HolePercent);
  if (!FActive || Pen()->Style() == psClear) return;
  // The plain donut runs from the smaller angle to the larger one; both edges get smoothed
  // over that same stretch.
  const double from = std::min(StartAngle, EndAngle) / KivPiStep, to = std::max(StartAngle, EndAngle) / KivPiStep;
  if (!(to > from)) return;
  const int rx = int(Round(XRadius * HolePercent * 0.01)), ry = int(Round(YRadius * HolePercent * 0.01));
  SetEdgeColor(Pen()->Color());
  CanvasArcPixels(XCenter - XRadius, YCenter - YRadius, XCenter + XRadius, YCenter + YRadius, from, to);
  CanvasArcPixels(XCenter - rx, YCenter - ry, XCenter + rx, YCenter + ry, from, to);
}

void TAntiAliasCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  TColor outline = clBlack;
  const TPenStyle style = Pen()->Style();
  const bool plainOutline = style != psSolid && style != psClear;
  if (!FActive || !(plainOutline || OutlineColor(outline))) return TKivCanvas3D::RoundRect(X1, Y1, X2, Y2, X3, Y3);
  if (plainOutline) outline = Pen()->Color();
  TPen* pen = Pen();
  const TColor edge = FEdgeColor;
  auto restore = sysutils::ScopeGuard([&] {
    pen->SetStyle(style);
    SetEdgeColor(edge);
  });
  pen->SetStyle(psClear);
  TKivCanvas3D::RoundRect(X1, Y1, X2, Y2, X3, Y3);
  // Straight edges in the pen's own style, the corners smoothed in the outline colour: a clear
  // pen draws no edge, and its corners are smoothed in the brush colour, as a pie's edge is.
  pen->SetStyle(style);
  SetEdgeColor(outline);
  const int x2 = X2 - 1, y2 = Y2 - 1, d = X3 / 2, c = Y3 / 2;
  if (std::abs(x2 - X1) < 2 * d || std::abs(y2 - Y1) < 2 * c) {
    Ellipse(X1, Y1, x2, y2);
    return;
  }
  auto corner = [&](int l, int t, int r, int b, double from, double to) {
    ArcPixels((l + r) / 2, (t + b) / 2, std::abs(r - l) / 2, std::abs(b - t) / 2, from, to);
  };
  Line(X1 + d, Y1, x2 - d, Y1);
  corner(x2 - 2 * d, Y1, x2, Y1 + 2 * c, 270, 360);
  Line(x2, Y1 + c, x2, y2 - c);
  corner(x2 - 2 * d, y2 - 2 * c, x2, y2, 0, 90);
  Line(x2 - d, y2, X1 + d, y2);
  corner(X1, y2 - 2 * c, X1 + 2 * d, y2, 90, 180);
  Line(X1, y2 - c, X1, Y1 + c);
  corner(X1, Y1, X1 + 2 * d, Y1 + 2 * c, 180, 270);
}

void TAntiAliasCanvas::GradientFill(const TRect& r, TColor StartColor, TColor EndColor,
                                    TGradientDirection direction, int Balance, int RadialX, int RadialY) {
  auto plain = sysutils::ScopedAssign(FActive, false);
  TKivCanvas3D::GradientFill(r, StartColor, EndColor, direction, Balance, RadialX, RadialY);
}

void TAntiAliasCanvas::CalcArcAngles(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4,
                                     double& start, double& end) {
  const int cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2;
  auto angle = [&](int x, int y) {
    double a = std::atan2(double(cy - y), double(x - cx)) * 180 / M_PI;
    if (a < 0) a += 360;
    return a;
  };
  start = angle(X3, Y3);
  end = angle(X4, Y4);
}

// ================================================================ tool

KIV_PROPERTIES(TAntiAliasTool) {
  return {
      // Stored when False. Loading Active False also turns AntiAlias off, so an inactive tool
      // stores a True as well, or it would come back False.
      PropBool("AntiAlias", &Self::AntiAlias, &Self::SetAntiAlias, true).NoDefault().Stored([](TPersistent* o) {
        const auto* t = static_cast<Self*>(o);
        return !t->AntiAlias() || !t->Active();
      }),
  };
}

TAntiAliasTool::TAntiAliasTool(TComponent* owner)
    : TKivCustomTool(owner), FFilters(std::make_unique<TFilterItems>()) {
  SetAntiAlias(true);
}

// A canvas once handed to a chart is the chart's, even after the tool has left that chart.
TAntiAliasTool::~TAntiAliasTool() {
  if (!FCanvas) return;
  if (FOwnsCanvas) delete FCanvas;
  else FCanvas->Tool = nullptr;
}

QString TAntiAliasTool::Description() const {
  return KivMsg_AntiAlias;
}

QString TAntiAliasTool::LongDescription() const {
  return KivMsg_AntiAliasDesc;
}

bool TAntiAliasTool::AntiAlias() const {
  return FCanvas && FCanvas->AntiAlias() == aaYes;
}

void TAntiAliasTool::SetAntiAlias(bool value) {
  if (!FCanvas) {
    FCanvas = new TAntiAliasCanvas;
    FCanvas->Tool = this;
    FOwnsCanvas = true;
  }
  FCanvas->SetAntiAlias(value ? aaYes : aaNo);
  CheckParentCanvas();
}

void TAntiAliasTool::CheckParentCanvas() {
  TCustomAxisPanel* chart = ParentChart();
  if (!Active() || !AntiAlias() || !chart || !FCanvas || chart->Canvas() == FCanvas) return;
  if (!FOwnsCanvas) {
    // The canvas belongs to the chart the tool left: the new chart gets a canvas of its own.
    FCanvas->Tool = nullptr;
    const TAntiAlias aa = FCanvas->AntiAlias();
    FCanvas = new TAntiAliasCanvas;
    FCanvas->Tool = this;
    FCanvas->SetAntiAlias(aa);
  }
  FOwnsCanvas = false;
  chart->SetInternalCanvas(FCanvas);  // the chart owns it from now on
}

void TAntiAliasTool::SetActive(bool value) {
  TKivCustomTool::SetActive(value);
  SetAntiAlias(Active());
}

void TAntiAliasTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomTool::SetParentChart(chart);
  CheckParentCanvas();
}

QImage* TAntiAliasTool::Bitmap() const {
  TCustomAxisPanel* chart = ParentChart();
  return chart && chart->Canvas() ? chart->Canvas()->RasterBuffer() : nullptr;
}

void TAntiAliasTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (event != cteAfterDraw || FFilters->Count() == 0) return;
  QImage* image = Bitmap();
  if (!image) return;
  // The filters work on a copy, drawn back over the picture: the image stays the one
  // being painted on.
  TBitmap bitmap(image->copy());
  FFilters->ApplyTo(&bitmap);
  ParentChart()->Canvas()->Draw(0, 0, &bitmap);
}

void TAntiAliasTool::DefineProperties(TFiler& filer) {
  TKivCustomTool::DefineProperties(filer);
  filer.DefineProperty(
      "FilterItems", [this](TReader& r) { TKivPicture::ReadFilters(r, FFilters.get()); },
      [this](TWriter& w) { TKivPicture::WriteFilters(w, FFilters.get()); }, FFilters->Count() > 0);
}

const TClassInfo* TAntiAliasCanvas::StaticClass() {
  // A canvas is no persistent object: the class is known by name only, made with new.
  static const TClassInfo info("TAntiAliasCanvas", nullptr, nullptr, nullptr, nullptr, nullptr);
  return &info;
}

void RegisterKivAntiAliasUnit() {
  KivAntiAliasCanvas = TAntiAliasCanvas::StaticClass();
  RegisterKivTools({TAntiAliasTool::StaticClass()});
}

void UnRegisterKivAntiAliasUnit() {
  KivAntiAliasCanvas = nullptr;
  UnRegisterKivTools({TAntiAliasTool::StaticClass()});
}
