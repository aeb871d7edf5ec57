#include "KivAntiAlias.h"
#include "Numeric.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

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

void TAntiAliasCanvas::SetAntiAlias(TAntiAlias value) {
  if (FAntiAlias == value) return;
  FAntiAlias = value;
  CheckBufferLines();
  if (ViewOptions) ViewOptions->Repaint();
}

// Smoothing needs the pixels: the off-screen image or a bitmap drawn on directly (a saved
// picture is smoothed as the screen is); never a vector device.
void TAntiAliasCanvas::CheckBufferLines() {
  FActive = !CanvasMetafiling && FAntiAlias == aaYes && Supports(cfRasterBuffer);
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
  const TColor keptEdge = FEdgeColor, keptPenColor = pen->Color();
  const TPenStyle style = pen->Style();
  auto restore = sysutils::ScopeGuard([&] {
    pen->SetStyle(style);
    pen->SetColor(keptPenColor);
    SetEdgeColor(keptEdge);
  });
  TColor outlineColor = FEdgeColor;
  bool outline = true;
  if (style == psClear) {
    // No pen: the outline in the brush colour smooths the fill's edge.
    outlineColor = Brush()->Color();
    outline = Brush()->Style() != bsClear;
  } else {
    pen->SetStyle(psClear);
  }
  TKivCanvas3D::Polygon(points, high);
  if (!outline) return;
  pen->SetStyle(style == psClear ? psSolid : style);
  pen->SetColor(outlineColor);
  MoveTo(points[0].x, points[0].y);
  for (int i = 1; i <= high; ++i) LineTo(points[i].x, points[i].y);
  LineTo(points[0].x, points[0].y);
}

void TAntiAliasCanvas::PolygonFour() {
  Polygon(QuadPoints.data(), 3);
}

template <class F>
void TAntiAliasCanvas::Smoothed(F draw) {
  if (!FActive) return draw();
  FlushLines();
  QPainter* line = P();
  QPainter* fill = PF();
  const bool oldLine = line->testRenderHint(QPainter::Antialiasing);
  const bool oldFill = fill->testRenderHint(QPainter::Antialiasing);
  auto restore = sysutils::ScopeGuard([&] {
    FlushLines();
    line->setRenderHint(QPainter::Antialiasing, oldLine);
    fill->setRenderHint(QPainter::Antialiasing, oldFill);
  });
  line->setRenderHint(QPainter::Antialiasing, true);
  fill->setRenderHint(QPainter::Antialiasing, true);
  draw();
}

void TAntiAliasCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Smoothed([&] { TKivCanvas3D::Ellipse(X1, Y1, X2, Y2); });
}

void TAntiAliasCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Smoothed([&] { TKivCanvas3D::Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

void TAntiAliasCanvas::Arc(int Left, int Top, int Right, int Bottom, double StartAngle, double EndAngle) {
  Smoothed([&] { TKivCanvas3D::Arc(Left, Top, Right, Bottom, StartAngle, EndAngle); });
}

void TAntiAliasCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Smoothed([&] { TKivCanvas3D::Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4); });
}

void TAntiAliasCanvas::Donut(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle,
                             double EndAngle, double HolePercent) {
  Smoothed([&] { TKivCanvas3D::Donut(XCenter, YCenter, XRadius, YRadius, StartAngle, EndAngle, HolePercent); });
}

void TAntiAliasCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Smoothed([&] { TKivCanvas3D::RoundRect(X1, Y1, X2, Y2, X3, Y3); });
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
      // Turning the tool on or off sets AntiAlias as well (Active loads first): stored when the
      // two differ.
      PropBool("AntiAlias", &Self::AntiAlias, &Self::SetAntiAlias, true).NoDefault().Stored([](TPersistent* o) {
        const auto* t = static_cast<Self*>(o);
        return t->AntiAlias() != t->Active();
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
