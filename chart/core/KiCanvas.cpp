// Canvas unit: settings, free helpers, and the operations the two abstract
// canvas classes implement on top of their slots.
#include "KiCanvas.h"
#include "KiTextShapes.h"
#include "KivFormat.h"

#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>

#include "KivHTML.h"
#include "KivDrawLimits.h"

double KivPiStep = M_PI / 180.0;
TRect KivZeroRect{0, 0, 0, 0};
uint8_t DarkerColorQuantity = 128;
uint8_t DarkColorQuantity = 64;
uint8_t KivFontAntiAlias = 4;
bool IsWindowsNT = true;
QStringList KivCustomEditColors;
int KivNumCylinderSides = 16;
void (*KivGradientRotate)(TCustomKivGradient*, TBitmap*) = nullptr;
TColor (*KivSetDCBrushColor)(TCanvas*, TColor) = nullptr;
TColor (*KivSetDCPenColor)(TCanvas*, TColor) = nullptr;

void* KivLoadLibrary(const char* fileName) {
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) dlerror();  // the failure is the null handle; nothing is left pending
  return handle;
}

void KivFreeLibrary(void* handle) {
  if (handle != nullptr) dlclose(handle);
}

namespace {
// Arial at 8 points cannot show Japanese: a Japanese system's texts take the application's
// default font instead.
bool JapaneseLocale() {
  return QLocale().language() == QLocale::Japanese;
}
}  // namespace

// Both are fixed the first time they are asked, from the texts and the locale as they stand then:
// a language switched later does not change the fonts of new charts.
int GetDefaultFontSize() {
  static const int size = [] {
    bool ok = false;
    int v = KivMsg_DefaultFontSize.toInt(&ok);
    if (!ok) v = 8;
    if (v == 8 && JapaneseLocale()) {
      const QFont f = QGuiApplication::font();
      const int height = f.pixelSize() > 0 ? -f.pixelSize()
                                           : -int(std::lround(f.pointSizeF() * TFont::PixelsPerInch / 72));
      v = -MulDiv(height, 72, TFont::PixelsPerInch);
    }
    return v;
  }();
  return size;
}

QString GetDefaultFontName() {
  static const QString name = [] {
    if (KivMsg_DefaultFontName == QLatin1String("Arial") && JapaneseLocale()) return QGuiApplication::font().family();
    return QString(KivMsg_DefaultFontName);
  }();
  return name;
}

// ---------------------------------------------------------------- helpers

bool PointInRect(const TRect& r, int x, int y) {
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

TRect OrientRectangle(const TRect& r) {
  TRect o = r;
  if (o.Left > o.Right) std::swap(o.Left, o.Right);
  if (o.Top > o.Bottom) std::swap(o.Top, o.Bottom);
  return o;
}

void RectSize(const TRect& r, int& w, int& h) {
  w = r.Right - r.Left;
  h = r.Bottom - r.Top;
}

void RectCenter(const TRect& r, int& x, int& y) {
  x = (r.Left + r.Right) / 2;
  y = (r.Top + r.Bottom) / 2;
}

TRect PolygonBounds(const TPoint* p, int high) {
  if (high < 0) return KivZeroRect;
  TRect r{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i <= high; ++i) {
    r.Left = std::min(r.Left, p[i].x);
    r.Right = std::max(r.Right, p[i].x);
    r.Top = std::min(r.Top, p[i].y);
    r.Bottom = std::max(r.Bottom, p[i].y);
  }
  return r;
}

TRect RectFromPolygon(const TPoint* p, int /*high*/, int count) {
  TRect r = PolygonBounds(p, count - 1);
  ++r.Right;
  ++r.Bottom;
  return r;
}

TRect RectFromTriangle(const TPoint& a, const TPoint& b, const TPoint& c) {
  TPoint p[3] = {a, b, c};
  return RectFromPolygon(p, 2, 3);
}

bool PolygonInPolygon(const TPoint* inner, int innerHigh, const TPoint* outer, int outerHigh) {
  if (outerHigh < 0) return innerHigh < 0;
  for (int i = 0; i <= innerHigh; ++i) {
    const int x = inner[i].x, y = inner[i].y;
    bool inside = false;
    for (int a = 0, b = outerHigh; a <= outerHigh; b = a++) {
      const int x1 = outer[b].x, y1 = outer[b].y, x2 = outer[a].x, y2 = outer[a].y;
      if (((y1 <= y && y < y2) || (y2 <= y && y < y1)) &&
          x <= double(x2 - x1) * (y - y1) / double(y2 - y1) + x1)
        inside = !inside;
    }
    if (!inside) return false;
  }
  return true;
}

bool KivCull(const TPoint& p0, const TPoint& p1, const TPoint& p2) {
  return (double(p0.x - p1.x) * (p2.y - p1.y) - double(p2.x - p1.x) * (p0.y - p1.y)) < 0;
}

double KivDistance(double x, double y) {
  return std::sqrt(x * x + y * y);
}

TPoint PointAtDistance(const TPoint& from, const TPoint& to, int distance) {
  if (to.x == from.x) return TPoint{to.x, to.y < from.y ? to.y + distance : to.y - distance};
  double a = std::atan2(double(to.y - from.y), double(to.x - from.x));
  return TPoint{to.x - int(Round(distance * std::cos(a))), to.y - int(Round(distance * std::sin(a)))};
}

void KivSetBitmapSize(TBitmap* bitmap, int w, int h) {
  bitmap->SetSize(w, h);
}

void RGBValue(TColor color, uint8_t& r, uint8_t& g, uint8_t& b) {
  r = color & 255;
  g = (color >> 8) & 255;
  b = (color >> 16) & 255;
}

TColor ApplyDark(TColor color, uint8_t q) {
  TColor c = ColorToRGB(color);
  auto d = [q](int v) { return v > q ? v - q : 0; };
  return RGBColor(d(GetRValue(c)), d(GetGValue(c)), d(GetBValue(c)));
}

TColor ApplyBright(TColor color, uint8_t q) {
  TColor c = ColorToRGB(color);
  auto b = [q](int v) { return std::min(255, v + q); };
  return RGBColor(b(GetRValue(c)), b(GetGValue(c)), b(GetBValue(c)));
}

void ClipCanvas(TCanvas* canvas, const TRect& r) {
  canvas->SaveClip();
  canvas->ClipTo(QRegion(r.Left, r.Top, std::max(0, r.Right - r.Left), std::max(0, r.Bottom - r.Top)), true);
}

void UnClipCanvas(TCanvas* canvas) {
  canvas->RestoreClip();
}

void KivCreatePenSmallDots(TPen* pen, TColor color, int space) {
  pen->SetColor(color);
  pen->SetWidth(1);
  pen->SetGdi(TPen::gkSmallDots, 0, space);
}

void KivSetKivPen(TPen* pen, const TChartPen* chartPen, TColor color) {
  if (chartPen->SmallDots()) {
    pen->SetMode(chartPen->Mode());
    pen->SetStyle(psSolid);
    KivCreatePenSmallDots(pen, color, chartPen->SmallSpace());
    return;
  }
  // Selecting the pen in force again changes nothing: the lines drawn so far
  // stay one polyline (a wide line series selects its pen for every point).
  const bool wide = chartPen->Width() >= 2;
  if (pen->Color() == color && pen->Mode() == chartPen->Mode() && pen->Style() == chartPen->Style() &&
      pen->Width() == chartPen->Width() &&
      (wide ? pen->GdiKind() == TPen::gkGeometric && pen->GdiEnd() == int(chartPen->EndStyle())
            : pen->GdiKind() == TPen::gkCosmetic))
    return;
  pen->AssignPen(*chartPen);
  pen->SetColor(color);
  if (wide) pen->SetGdi(TPen::gkGeometric, int(chartPen->EndStyle()), 0);
}

// ---------------------------------------------------------------- TKivCanvas

TKivCanvas::~TKivCanvas() = default;

TColor TKivCanvas::GetBackColor() {
  throw EAbstractError();
}
TCanvasBackMode TKivCanvas::GetBackMode() {
  throw EAbstractError();
}
QPainter* TKivCanvas::GetHandle() {
  throw EAbstractError();
}
bool TKivCanvas::GetMonochrome() {
  throw EAbstractError();
}
TColor TKivCanvas::GetPixel(int, int) {
  throw EAbstractError();
}
bool TKivCanvas::GetSupportsFullRotation() {
  throw EAbstractError();
}
int TKivCanvas::GetTextAlign() {
  throw EAbstractError();
}
bool TKivCanvas::GetUseBuffer() {
  throw EAbstractError();
}
void TKivCanvas::SetBackColor(TColor) {
  throw EAbstractError();
}
void TKivCanvas::SetBackMode(TCanvasBackMode) {
  throw EAbstractError();
}
void TKivCanvas::SetMonochrome(bool) {
  throw EAbstractError();
}
void TKivCanvas::SetPixel(int, int, TColor) {
  throw EAbstractError();
}
void TKivCanvas::SetTextAlign(int) {
  throw EAbstractError();
}
void TKivCanvas::SetUseBuffer(bool) {
  throw EAbstractError();
}
void TKivCanvas::Arc(int, int, int, int, int, int, int, int) {
  throw EAbstractError();
}
void TKivCanvas::Donut(int, int, int, int, double, double, double) {
  throw EAbstractError();
}
void TKivCanvas::Draw(int, int, const TGraphic*) {
  throw EAbstractError();
}
void TKivCanvas::Ellipse(int, int, int, int) {
  throw EAbstractError();
}
void TKivCanvas::FillRect(const TRect&) {
  throw EAbstractError();
}
void TKivCanvas::LineTo(int, int) {
  throw EAbstractError();
}
void TKivCanvas::MoveTo(int, int) {
  throw EAbstractError();
}
void TKivCanvas::Pie(int, int, int, int, int, int, int, int) {
  throw EAbstractError();
}
void TKivCanvas::Rectangle(int, int, int, int) {
  throw EAbstractError();
}
void TKivCanvas::RoundRect(int, int, int, int, int, int) {
  throw EAbstractError();
}
void TKivCanvas::StretchDraw(const TRect&, const TGraphic*) {
  throw EAbstractError();
}
void TKivCanvas::TextOut(int, int, const QString&) {
  throw EAbstractError();
}
void TKivCanvas::ClipRectangle(const TRect&) {
  throw EAbstractError();
}
void TKivCanvas::EraseBackground(const TRect&) {
  throw EAbstractError();
}
void TKivCanvas::GradientFill(const TRect&, TColor, TColor, TGradientDirection, int, int, int) {
  throw EAbstractError();
}
void TKivCanvas::Invalidate() {
  throw EAbstractError();
}
void TKivCanvas::Polyline(const TPoint*, int) {
  throw EAbstractError();
}
void TKivCanvas::Polygon(const TPoint*, int) {
  throw EAbstractError();
}
void TKivCanvas::RotateLabel(int, int, const QString&, double) {
  throw EAbstractError();
}
void TKivCanvas::UnClipRectangle() {
  throw EAbstractError();
}

void TKivCanvas::SetCanvas(TCanvas* canvas) {
  FCanvas = canvas;
}

bool TKivCanvas::Supports(TCanvasFeature feature) {
  return feature == cfRasterBuffer && FCanvas && FCanvas->IsRaster();
}

QImage* TKivCanvas::RasterBuffer() {
  if (!FCanvas || !Supports(cfRasterBuffer)) return nullptr;
  Flush();
  return FCanvas->Image();
}

void TKivCanvas::EndPaint() {
  Flush();
  if (FCanvas) FCanvas->EndPaint();
}

void TKivCanvas::ResetState() {
  // Pen mode, pen kind and brush bitmap too: an outline drawn in XOR mode or a hatch picture
  // left from the last drawing would otherwise carry into the next paint.
  TPen* pen = Pen();
  pen->SetGdi(TPen::gkCosmetic, 0, 0);
  pen->SetColor(clBlack);
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
  pen->SetMode(pmCopy);
  Brush()->SetBitmap(nullptr);
  Brush()->SetColor(clWhite);
  Brush()->SetStyle(bsSolid);
  TFont* f = Font();
  f->SetColor(clBlack);
  f->SetStyle(0);
  f->SetCharset(1);
  f->SetName(GetDefaultFontName());
  f->SetSize(GetDefaultFontSize());
  BlendTransparency = 0;
  CurrentFont = nullptr;
  SetBackColor(clWhite);
  SetBackMode(cbmTransparent);
  SetTextAlign(0);
}

void TKivCanvas::AssignVisiblePenColor(TPen* pen, TColor color) {
  if (GetMonochrome()) color = clBlack;
  if (auto* cp = dynamic_cast<TChartPen*>(pen)) {
    if (!cp->Visible()) {
      Pen()->SetStyle(psClear);
      return;
    }
    if (IsWindowsNT) {
      KivSetKivPen(Pen(), cp, color);
      return;
    }
  }
  Pen()->AssignPen(*pen);
  Pen()->SetColor(color);
}

void TKivCanvas::AssignVisiblePen(TPen* pen) {
  AssignVisiblePenColor(pen, pen->Color());
}

void TKivCanvas::AssignBrush(TChartBrush* brush, TColor color, TColor backColor) {
  if (GetMonochrome()) color = clWhite;
  TBrush* b = Brush();
  const TGraphic* g = nullptr;
  if (brush->ImageIfAny() && brush->ImageIfAny()->HasGraphic()) g = brush->ImageIfAny()->Graphic();
  if (const QImage* pattern = g ? &g->DrawnImage() : brush->Bitmap()) {
    b->SetStyle(bsClear);
    b->SetBitmap(pattern);
    FCanvas->TextColor = color;
    // Where the picture is see-through the back colour shows; without one, what lies below:
    // a default or no colour painted opaque would fill the gaps black.
    if (backColor == clNone || backColor == clDefault) {
      SetBackMode(cbmTransparent);
    } else {
      SetBackMode(cbmOpaque);
      SetBackColor(backColor);
    }
    return;
  }
  b->SetBitmap(nullptr);
  if (b->Color() != color) b->SetColor(color);
  if (b->Style() != brush->Style()) b->SetStyle(brush->Style());
  // A default colour has nothing to show between hatch lines: painted opaque it would fill
  // them black, and leave the device opaque black for the text after it.
  if (backColor == clNone || backColor == clDefault) {
    SetBackMode(cbmTransparent);
  } else {
    SetBackMode(cbmOpaque);
    SetBackColor(backColor);
  }
}

void TKivCanvas::AssignBrush(TChartBrush* brush, TColor color) {
  AssignBrush(brush, color, brush->Color());
}

void TKivCanvas::AssignBrush(TChartBrush* brush) {
  AssignBrush(brush, brush->BackColor(), brush->Color());
}

void TKivCanvas::AssignFont(TKivFont* font) {
  font->PixelsPerInch = TFont::PixelsPerInch;
  TFont* f = Font();
  f->AssignFont(*font);
  if (FontZoom != 100) f->SetSize(int(Round(font->Size() * FontZoom * 0.01)));
  if (GetMonochrome()) f->SetColor(clBlack);
  // The spacing comes from a file: no wider gap between two letters shows anything more, and
  // widths summed over a text stay in range.
  const int extra = std::clamp(font->InterCharSize(), -1024, 1024);
  if (FCanvas->CharExtra != extra) {
    FCanvas->CharExtra = extra;
    FCanvas->FontChanged();
  }
  CurrentFont = font;
}

void TKivCanvas::InternalDark(TColor color, uint8_t quantity) {
  TColor c = ApplyDark(color, quantity);
  if (Brush()->Style() != bsSolid)
    SetBackColor(c);
  else
    Brush()->SetColor(c);
}

namespace {
bool FontShadowVisible(TKivFont* f) {
  TKivShadow* s = f ? f->ShadowIfAny() : nullptr;
  return s && s->Visible() && s->Color() != clNone && (s->HorizSize() != 0 || s->VertSize() != 0);
}
}  // namespace

int TKivCanvas::GetCharExtra() const {
  return FCanvas ? FCanvas->CharExtra : 0;
}

int TKivCanvas::PlainTextWidth(const QString& text) {
  // Axes measure the same few label texts several times a paint, and shaping is what a width
  // costs: the widths are kept with the font (see KiTextShapes.h).
  return TKivTextShapes::Of(FCanvas->QtFont()).Width(KivShownText(text));
}

int TKivCanvas::PlainTextHeight(const QString&) {
  const TKivTextShapes& shapes = TKivTextShapes::Of(FCanvas->QtFont());
  return shapes.Ascent() + shapes.Descent();
}

int TKivCanvas::TextWidth(const QString& text) {
  int w = PlainTextWidth(text);
  if (FontShadowVisible(CurrentFont)) w += std::abs(KivDrawnOffset(CurrentFont->ShadowIfAny()->HorizSize()));
  return w;
}

int TKivCanvas::TextHeight(const QString& text) {
  int h = PlainTextHeight(text);
  if (FontShadowVisible(CurrentFont)) h += std::abs(KivDrawnOffset(CurrentFont->ShadowIfAny()->VertSize()));
  return h;
}

TSize TKivCanvas::TextExtent(const QString& text) {
  return TSize{PlainTextWidth(text), PlainTextHeight(text)};
}

void TKivCanvas::TextOut(int X, int Y, const QString& text, bool AllowHtml) {
  // Titles, marks and annotations come from chart files: a faulty tag ends the text, not the paint.
  if (AllowHtml)
    HtmlTextOut(this, X, Y, text, THtmlFault::Stop);
  else
    TextOut(X, Y, text);
}

void TKivCanvas::Arc(int Left, int Top, int Right, int Bottom, double StartAngle, double EndAngle) {
  const int cx = Left + (Right - Left) / 2, cy = Top + (Bottom - Top) / 2;
  const int rx = (Right - Left) / 2, ry = (Bottom - Top) / 2;
  const double a0 = StartAngle * KivPiStep, a1 = EndAngle * KivPiStep;
  Arc(Left, Top, Right, Bottom, cx + int(Round(std::cos(a0) * rx)), cy - int(Round(std::sin(a0) * ry)),
      cx + int(Round(std::cos(a1) * rx)), cy - int(Round(std::sin(a1) * ry)));
}

void TKivCanvas::Frame3D(TRect& r, TColor TopColor, TColor BottomColor, int Width) {
  Pen()->SetWidth(1);
  Pen()->SetStyle(psSolid);
  --r.Right;
  --r.Bottom;
  for (int i = 0; i < Width; ++i) {
    Pen()->SetColor(TopColor);
    TPoint a[3] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    Polyline(a, 2);
    Pen()->SetColor(BottomColor);
    TPoint b[3] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}};
    Polyline(b, 2);
    ++r.Left;
    ++r.Top;
    --r.Right;
    --r.Bottom;
  }
  ++r.Right;
  ++r.Bottom;
}

void TKivCanvas::DoHorizLine(int X0, int X1, int Y) {
  MoveTo(X0, Y);
  LineTo(X1, Y);
}

void TKivCanvas::DoVertLine(int X, int Y0, int Y1) {
  MoveTo(X, Y0);
  LineTo(X, Y1);
}

void TKivCanvas::DoHorizLines(int X0, int X1, const std::vector<int>& ys) {
  for (int y : ys) DoHorizLine(X0, X1, y);
}

void TKivCanvas::DoVertLines(const std::vector<int>& xs, int Y0, int Y1) {
  for (int x : xs) DoVertLine(x, Y0, Y1);
}

void TKivCanvas::Line(int X0, int Y0, int X1, int Y1) {
  MoveTo(X0, Y0);
  LineTo(X1, Y1);
}

TKivBlend* TKivCanvas::BeginBlending(const TRect& r, int transparency) {
  BlendTransparency = uint8_t(transparency & 0x7F);
  return new TKivBlend(this, r);
}

void TKivCanvas::EndBlending(TKivBlend* blend) {
  if (!blend) return;
  blend->DoBlend(BlendTransparency);
  delete blend;
}

// The rounded, elliptic and polygonal clips are made of paths, combined
// with the current clip on the canvas's own stack.
void TKivCanvas::ClipRectangle(const TRect& r, int RoundSize) {
  Flush();
  FCanvas->SaveClip();
  QPainterPath path;
  path.addRoundedRect(QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), RoundSize / 2.0,
                      RoundSize / 2.0);
  FCanvas->ClipToPath(path, true);
}

namespace {
// Qt makes no region of a polygon more than 100,000 rows tall (it gives an empty one and keeps
// the memory it took), and a depth or size from a file makes clip polygons that tall; a region
// tens of thousands of rows tall also takes Qt long to build, once per gradient or clip. Only
// the picture shows a clip, so a polygon reaching past it is cut to it first, edge by edge,
// and its region has no more rows than the picture.
QRectF PictureReach(int width, int height) {
  return QRectF(-1, -1, width + 2.0, height + 2.0);
}

QPolygon ClipRegionPolygon(const TPoint* points, int count, const QRectF& bounds) {
  QPolygonF poly;
  bool inside = true;
  for (int i = 0; i < count; ++i) {
    poly << QPointF(points[i].x, points[i].y);
    inside = inside && bounds.contains(poly.back());
  }
  if (inside) return poly.toPolygon();
  // Keeps the part of the polygon on the side of one edge where within(p) holds; at(a, b) is
  // where segment a-b crosses that edge.
  auto cut = [&poly](auto within, auto at) {
    QPolygonF kept;
    for (qsizetype i = 0; i < poly.size(); ++i) {
      const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
      if (within(a)) kept << a;
      if (within(a) != within(b)) kept << at(a, b);
    }
    poly.swap(kept);
  };
  for (const bool low : {true, false}) {
    const double sideX = low ? bounds.left() : bounds.right(), sideY = low ? bounds.top() : bounds.bottom();
    cut([&](QPointF p) { return low ? p.x() >= sideX : p.x() <= sideX; },
        [&](QPointF a, QPointF b) { return QPointF(sideX, a.y() + (b.y() - a.y()) * (sideX - a.x()) / (b.x() - a.x())); });
    cut([&](QPointF p) { return low ? p.y() >= sideY : p.y() <= sideY; },
        [&](QPointF a, QPointF b) { return QPointF(a.x() + (b.x() - a.x()) * (sideY - a.y()) / (b.y() - a.y()), sideY); });
  }
  return poly.toPolygon();
}

// An ellipse reaching far past the picture makes no region either: it is drawn round as a polygon
// (fine enough that its edge is off by a pixel or two at most) and cut to the picture, so that
// its region has no more rows than the picture.
QRegion EllipseRegion(const TRect& r, int width, int height) {
  constexpr int64_t kReach = 1 << 15;
  const auto within = [](int v) { return std::abs(int64_t(v)) <= kReach; };
  if (within(r.Left) && within(r.Top) && within(r.Right) && within(r.Bottom))
    return QRegion(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), QRegion::Ellipse);
  const double cx = (double(r.Left) + r.Right) / 2, cy = (double(r.Top) + r.Bottom) / 2;
  const double rx = (double(r.Right) - r.Left) / 2, ry = (double(r.Bottom) - r.Top) / 2;
  constexpr int kSteps = 1 << 16;
  std::vector<TPoint> points(kSteps);
  for (int i = 0; i < kSteps; ++i) {
    const double a = 2 * M_PI * i / kSteps;
    points[size_t(i)] = TPoint{RoundInt(cx + rx * std::cos(a)), RoundInt(cy + ry * std::sin(a))};
  }
  return QRegion(ClipRegionPolygon(points.data(), kSteps, PictureReach(width, height)), Qt::WindingFill);
}
}  // namespace

void TKivCanvas::ClipEllipse(const TRect& r, bool Inverted) {
  Flush();
  const QRegion ell = EllipseRegion(r, FCanvas->Width(), FCanvas->Height());
  if (Inverted) {
    // Everything but the ellipse; the clip in force is not saved.
    QRegion all(0, 0, FCanvas->Width(), FCanvas->Height());
    QRegion cur = FCanvas->HasClip() ? FCanvas->ClipRegion() : all;
    FCanvas->ClipTo(cur.xored(ell), false);
    return;
  }
  FCanvas->SaveClip();
  FCanvas->ClipTo(ell, true);
}

void TKivCanvas::ClipPolygon(const TPoint* points, int /*high*/, int count, bool Inverted) {
  Flush();
  FCanvas->SaveClip();
  QRegion reg(ClipRegionPolygon(points, count, PictureReach(FCanvas->Width(), FCanvas->Height())), Qt::WindingFill);
  if (Inverted) {
    QRegion cur =
        FCanvas->HasClip() ? FCanvas->ClipRegion() : QRegion(0, 0, FCanvas->Width(), FCanvas->Height());
    FCanvas->ClipTo(cur.subtracted(reg), false);
  } else {
    FCanvas->ClipTo(reg, true);
  }
}

void TKivCanvas::PolygonGradient(const TPoint* points, int high, TCustomKivGradient* gradient) {
  ClipPolygon(points, high, high + 1, false);
  gradient->Draw(this, RectFromPolygon(points, high, high + 1), 0);
  UnClipRectangle();
  if (Pen()->Style() != psClear) {
    TBrushStyle old = Brush()->Style();
    Brush()->SetStyle(bsClear);
    Polygon(points, high);
    Brush()->SetStyle(old);
  }
}

bool TKivCanvas::ConvexHull(TPointArray& p) {
  if (p.size() < 3) return false;
  if (p.size() == 3) return true;
  // Pivot: lowest on screen (smallest y), the rightmost among equals.
  int pivotIdx = 0;
  int minY = 10000000, maxX = 0;
  for (int i = 0; i < int(p.size()); ++i) {
    if (p[i].y < minY || (p[i].y == minY && p[i].x > maxX)) {
      minY = p[i].y;
      maxX = p[i].x;
      pivotIdx = i;
    }
  }
  TPoint pivot = p[pivotIdx];
  p[pivotIdx] = p.back();
  p.pop_back();
  std::vector<float> key(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    double d = KivDistance(pivot.x - p[i].x, pivot.y - p[i].y);
    key[i] = d == 0 ? 0.0f : float((pivot.x - p[i].x) / d);
  }
  // Hoare quicksort with the middle element as pivot, sorting points and keys together.
  std::function<void(int, int)> qs = [&](int l, int r) {
    int i = l, j = r;
    float m = key[(l + r) / 2];
    while (i <= j) {
      while (key[i] < m) ++i;
      while (m < key[j]) --j;
      if (i <= j) {
        std::swap(key[i], key[j]);
        std::swap(p[i], p[j]);
        ++i;
        --j;
      }
    }
    if (l < j) qs(l, j);
    if (i < r) qs(i, r);
  };
  qs(0, int(p.size()) - 1);
  int i = 1;
  while (i < int(p.size())) {
    const TPoint prev = p[i - 1];
    const TPoint next = (i == int(p.size()) - 1) ? pivot : p[i + 1];
    const TPoint cur = p[i];
    if (double(prev.x - cur.x) * (next.y - cur.y) - double(next.x - cur.x) * (prev.y - cur.y) < 0) {
      ++i;
    } else {
      p.erase(p.begin() + i);
      if (i > 1) --i;
    }
  }
  p.push_back(pivot);
  return true;
}

// ---------------------------------------------------------------- TCanvas3D

void TCanvas3D::BeginEntity(const QString&) {}
void TCanvas3D::EndEntity() {}
TColor TCanvas3D::GetPixel3D(int, int, int) {
  throw EAbstractError();
}
bool TCanvas3D::GetSupports3DText() {
  throw EAbstractError();
}
void TCanvas3D::SetPixel3D(int, int, int, TColor) {
  throw EAbstractError();
}
void TCanvas3D::Calculate2DPosition(int&, int&, int) {
  throw EAbstractError();
}
TPoint TCanvas3D::Calculate3DPosition(int, int, int) {
  throw EAbstractError();
}
TRect TCanvas3D::InitWindow(TCanvas*, TView3DOptions*, TColor, bool, const TRect&) {
  throw EAbstractError();
}
void TCanvas3D::Assign(TCanvas3D* source) {
  SetMonochrome(source->GetMonochrome());
  ViewOptions = source->ViewOptions;
}
void TCanvas3D::Projection(int, const TRect&, const TRect&) {
  throw EAbstractError();
}
void TCanvas3D::ShowImage(TCanvas*, TCanvas*, const TRect&) {
  throw EAbstractError();
}
bool TCanvas3D::ReDrawBitmap() {
  throw EAbstractError();
}
void TCanvas3D::Arrow(bool, const TPoint&, const TPoint&, int, int, int, double) {
  throw EAbstractError();
}
void TCanvas3D::ClipCube(const TRect&, int, int) {
  throw EAbstractError();
}
void TCanvas3D::Cone(bool, int, int, int, int, int, int, bool, int) {
  throw EAbstractError();
}
void TCanvas3D::Cube(int, int, int, int, int, int, bool) {
  throw EAbstractError();
}
void TCanvas3D::Cylinder(bool, int, int, int, int, int, int, bool) {
  throw EAbstractError();
}
void TCanvas3D::DisableRotation() {}
void TCanvas3D::EllipseWithZ(int, int, int, int, int) {
  throw EAbstractError();
}
void TCanvas3D::EnableRotation() {}
void TCanvas3D::HorizLine3D(int Left, int Right, int Y, int Z) {
  MoveTo3D(Left, Y, Z);
  LineTo3D(Right, Y, Z);
}
void TCanvas3D::VertLine3D(int X, int Top, int Bottom, int Z) {
  MoveTo3D(X, Top, Z);
  LineTo3D(X, Bottom, Z);
}
void TCanvas3D::ZLine3D(int X, int Y, int Z0, int Z1) {
  MoveTo3D(X, Y, Z0);
  LineTo3D(X, Y, Z1);
}
void TCanvas3D::FrontPlaneBegin() {
  if (FrontPlaneLevel == 0) DisableRotation();
  ++FrontPlaneLevel;
}
void TCanvas3D::FrontPlaneEnd() {
  --FrontPlaneLevel;
  if (FrontPlaneLevel == 0) EnableRotation();
}
void TCanvas3D::LineWithZ(int X0, int Y0, int X1, int Y1, int Z) {
  MoveTo3D(X0, Y0, Z);
  LineTo3D(X1, Y1, Z);
}
void TCanvas3D::MoveTo3D(int X, int Y, int Z) {
  MoveTo(Calculate3DPosition(X, Y, Z));
}
void TCanvas3D::LineTo3D(int X, int Y, int Z) {
  LineTo(Calculate3DPosition(X, Y, Z));
}
void TCanvas3D::Pie3D(int, int, int, int, int, int, double, double, bool, bool, int, TCustomKivGradient*) {
  throw EAbstractError();
}
void TCanvas3D::Plane3D(const TPoint&, const TPoint&, int, int) {
  throw EAbstractError();
}
void TCanvas3D::PlaneWithZ(const TPoint&, const TPoint&, const TPoint&, const TPoint&, int) {
  throw EAbstractError();
}
void TCanvas3D::PlaneFour3D(TFourPoints&, int, int) {
  throw EAbstractError();
}
void TCanvas3D::Polygon3D(const std::vector<TPoint3D>&) {
  throw EAbstractError();
}
void TCanvas3D::PolygonWithZ(const TPoint* points, int high, int Z) {
  TPointArray p;
  Calc3DPoints(points, high, p, Z);
  Polygon(p.data(), high);
}
void TCanvas3D::Polyline(const TPoint* points, int high, int Z) {
  TPointArray p;
  Calc3DPoints(points, high, p, Z);
  Polyline(p.data(), high);
}
void TCanvas3D::Pyramid(bool, int, int, int, int, int, int, bool) {
  throw EAbstractError();
}
void TCanvas3D::PyramidTrunc(const TRect&, int, int, int, int) {
  throw EAbstractError();
}
void TCanvas3D::RectangleWithZ(const TRect&, int) {
  throw EAbstractError();
}
void TCanvas3D::RectangleY(int, int, int, int, int) {
  throw EAbstractError();
}
void TCanvas3D::RectangleZ(int, int, int, int, int) {
  throw EAbstractError();
}
void TCanvas3D::RotateLabel3D(int, int, int, const QString&, double) {
  throw EAbstractError();
}
void TCanvas3D::Sphere(int, int, int, double) {
  throw EAbstractError();
}
void TCanvas3D::Surface3D(TKivCanvasSurfaceStyle, bool, int, int, const TKivCanvasCalcPoints&) {
  throw EAbstractError();
}
void TCanvas3D::TextOut3D(int, int, int, const QString&) {
  throw EAbstractError();
}
void TCanvas3D::Triangle3D(const TPoint3D&, const TPoint3D&, const TPoint3D&, TColor, TColor, TColor) {
  throw EAbstractError();
}
void TCanvas3D::TriangleWithZ(const TPoint&, const TPoint&, const TPoint&, int) {
  throw EAbstractError();
}

void TCanvas3D::Calc3DPoints(const TPoint* points, int high, TPointArray& result, int Z) {
  result.resize(std::max(0, high + 1));
  for (int i = 0; i <= high; ++i) result[i] = Calculate3DPosition(points[i].x, points[i].y, Z);
}

TRect TCanvas3D::CalcRect3D(const TRect& r, int Z) {
  TPoint a = Calculate3DPosition(r.Left, r.Top, Z);
  TPoint b = Calculate3DPosition(r.Right, r.Bottom, Z);
  return TRect{a.x, a.y, b.x, b.y};
}

void TCanvas3D::FourPointsFromRect(const TRect& r, int Z, TFourPoints& p) {
  p[0] = Calculate3DPosition(r.Left, r.Top, Z);
  p[1] = Calculate3DPosition(r.Right, r.Top, Z);
  p[2] = Calculate3DPosition(r.Right, r.Bottom, Z);
  p[3] = Calculate3DPosition(r.Left, r.Bottom, Z);
}

TRect TCanvas3D::RectFromRectZ(const TRect& r, int Z) {
  TFourPoints p;
  FourPointsFromRect(r, Z, p);
  return RectFromPolygon(p.data(), 3, 4);
}

void TCanvas3D::StretchDraw(const TRect& r, const TGraphic* graphic, int Pos, TCanvas3DPlane plane) {
  if (!graphic || graphic->Empty()) return;
  // A 24-bit copy: every cell is filled, a transparent colour included.
  const QImage img = graphic->Image().convertToFormat(QImage::Format_RGB32);
  const int pw = img.width(), ph = img.height();
  if (pw == 0 || ph == 0) return;
  Pen()->SetStyle(psClear);
  const int rw = r.Right - r.Left, rh = r.Bottom - r.Top;
  auto colEdge = [&](int c) { return r.Left + int(Round(double(c) * rw / pw)); };
  auto rowEdge = [&](int rr) { return r.Top + int(Round(double(rr) * rh / ph)); };
  auto proj = [&](int x, int y) -> TPoint {
    switch (plane) {
      case cpX:
        return Calculate3DPosition(Pos, y, x);
      case cpY:
        return Calculate3DPosition(x, Pos, y);
      case cpZ:
        break;
    }
    return Calculate3DPosition(x, y, Pos);
  };
  TBrushStyle oldStyle = Brush()->Style();
  for (int row = 0; row < ph; ++row) {
    const int y0 = rowEdge(row), y1 = rowEdge(row + 1);
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(row));
    for (int c = 0; c < pw; ++c) {
      const int x0 = colEdge(c), x1 = colEdge(c + 1);
      Brush()->SetStyle(bsSolid);
      Brush()->SetColor(RGBColor(qRed(line[c]), qGreen(line[c]), qBlue(line[c])));
      TPoint q[4] = {proj(x0, y0), proj(x1, y0), proj(x1, y1), proj(x0, y1)};
      Polygon(q, 3);
    }
  }
  Brush()->SetStyle(oldStyle);
}

// ---------------------------------------------------------------- blending

TKivBlend::TKivBlend(TKivCanvas* canvas, const TRect& r) : FCanvas(canvas) {
  SetRectangle(r);
}

void TKivBlend::SetRectangle(const TRect& rect) {
  TRect r = OrientRectangle(rect);
  r.Left = std::max(0, r.Left);
  r.Top = std::max(0, r.Top);
  if (r.Right <= r.Left) r.Right = r.Left + 1;
  if (r.Bottom <= r.Top) r.Bottom = r.Top + 1;
  r.Right = std::min(r.Right, FCanvas->CanvasBounds.Right);
  r.Bottom = std::min(r.Bottom, FCanvas->CanvasBounds.Bottom);
  FRect = r;
  FValid = r.Right - r.Left > 0 && r.Bottom - r.Top > 0;
  FBack = QImage();
  if (!FValid) return;
  // What lies under the rectangle on the image being drawn; vector devices
  // keep no pixels to blend with.
  const QImage* image = FCanvas->RasterBuffer();
  if (image)
    FBack = image->copy(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top))
                .convertToFormat(QImage::Format_RGB888);
  else
    FValid = false;
}

void TKivBlend::DoBlend(int transparency) {
  if (FCanvas->CanvasMetafiling || !FValid || FBack.isNull()) return;
  QImage* target = FCanvas->RasterBuffer();
  if (!target) return;
  const QRect qr(FRect.Left, FRect.Top, FRect.Right - FRect.Left, FRect.Bottom - FRect.Top);
  QImage now = target->copy(qr).convertToFormat(QImage::Format_RGB888);
  const int align = FCanvas->GetTextAlign();
  KivBlendBitmaps(100.0 - transparency, FBack, now, TPoint{0, 0});
  if (FCanvas->GetTextAlign() != align) {
    if (FCanvas->CurrentFont) FCanvas->AssignFont(FCanvas->CurrentFont);
    FCanvas->SetTextAlign(align);
  }
  QPainter* p = FCanvas->ReferenceCanvas()->PainterForFill();
  const auto mode = p->compositionMode();
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->drawImage(qr.topLeft(), now);
  p->setCompositionMode(mode);
}

void KivBlendBitmaps(double percent, QImage& bitmap, QImage& back, TPoint origin) {
  if (bitmap.format() != QImage::Format_RGB888) bitmap = bitmap.convertToFormat(QImage::Format_RGB888);
  if (back.format() != QImage::Format_RGB888) back = back.convertToFormat(QImage::Format_RGB888);
  const int ox = std::max(0, origin.x), oy = std::max(0, origin.y);
  const int w = std::min(bitmap.width(), back.width() - ox);
  const int h = std::min(bitmap.height(), back.height() - oy);
  if (w <= 0 || h <= 0) return;
  // A transparency from a file may be any number: blending goes from none to all.
  const int g = 100 - int(std::clamp<int64_t>(Round(percent), 0, 100));
  for (int y = 0; y < h; ++y) {
    const uchar* s = bitmap.constScanLine(y);
    uchar* d = back.scanLine(y + oy) + ox * 3;
    for (int x = 0; x < w; ++x, s += 3, d += 3) {
      // RGB888 byte order is red, green, blue.
      if (d[0] == 255 && d[1] == 255 && d[2] == 255) d[0] = 254;
      for (int k = 0; k < 3; ++k) d[k] = uchar(d[k] + g * (int(s[k]) - int(d[k])) / 100);
    }
  }
}
