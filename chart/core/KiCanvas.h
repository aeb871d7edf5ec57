// The drawing interface every chart part paints through, its implementation
// over QPainter with the 3D projection, and the formatting objects (pens,
// brushes, fonts, gradients, shadows, pictures, 3D view options).
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Graphics.h"
#include "KivConst.h"
#include "KivPersist.h"
#include "SysUtils.h"

class TKivFont;
class TChartPen;
class TChartBrush;
class TKivBlend;
class TCustomKivGradient;
class TKivGradient;
class TView3DOptions;
class TKivShadow;
class TKivPicture;

// ---------------------------------------------------------------- types

enum TCanvasBackMode { cbmNone, cbmTransparent, cbmOpaque };
enum TGradientDirection {
  gdTopBottom,
  gdBottomTop,
  gdLeftRight,
  gdRightLeft,
  gdFromCenter,
  gdFromTopLeft,
  gdFromBottomLeft,
  gdRadial,
  gdDiagonalUp,
  gdDiagonalDown
};
enum TPenEndStyle { esRound, esSquare, esFlat };
enum TCanvas3DPlane { cpX, cpY, cpZ };
enum TKivCanvasSurfaceStyle { tcsSolid, tcsWire, tcsDot };
enum TSmoothStretchOption { ssBestQuality, ssBestPerformance };
using TKivTransparency = int;  // 0..100 percent

struct TPoint3D {
  int x = 0, y = 0, z = 0;
  bool operator==(const TPoint3D&) const = default;
};
struct TRGB {
  uint8_t Blue, Green, Red;
};
using TRGBArray = std::vector<TRGB*>;
using TFourPoints = std::array<TPoint, 4>;
using TKivCanvasCalcPoints =
    std::function<bool(int x, int z, TPoint3D& P0, TPoint3D& P1, TColor& Color0, TColor& Color1)>;

// ---------------------------------------------------------------- settings

// Settings a program may change; each starts at the value given beside it.
extern double KivPiStep;             // pi / 180
// The same factor under the name the series and tools use.
inline const double& PiDegree = KivPiStep;
extern TRect KivZeroRect;            // (0, 0, 0, 0)
extern uint8_t DarkerColorQuantity;  // 128
extern uint8_t DarkColorQuantity;    // 64
extern bool IsWindowsNT;
// The default font of chart texts, taken from the message texts on first use.
int GetDefaultFontSize();
QString GetDefaultFontName();
extern QStringList KivCustomEditColors;
extern uint8_t KivFontAntiAlias;  // ANTIALIASED_QUALITY: the quality of rotated text
extern int KivNumCylinderSides;
// Rotates a gradient's bitmap by its angle; set by the bitmap filters.
extern void (*KivGradientRotate)(TCustomKivGradient* gradient, TBitmap* bitmap);
// The platform's calls that set a canvas' own brush and pen colour without a new brush or pen,
// bound at start-up where the platform has them; none here, so every fill takes its own brush.
extern TColor (*KivSetDCBrushColor)(TCanvas* canvas, TColor color);
extern TColor (*KivSetDCPenColor)(TCanvas* canvas, TColor color);
// A system library by file name, or null; a missing one shows no message. Free with
// KivFreeLibrary (null is ignored).
void* KivLoadLibrary(const char* fileName);
void KivFreeLibrary(void* handle);

// ---------------------------------------------------------------- helpers

inline TPoint KivPoint(int x, int y) {
  return TPoint{x, y};
}
inline TRect KivRect(int l, int t, int r, int b) {
  return TRect{l, t, r, b};
}
bool PointInRect(const TRect& r, int x, int y);
inline bool PointInRect(const TRect& r, const TPoint& p) {
  return PointInRect(r, p.x, p.y);
}
TRect OrientRectangle(const TRect& r);
void RectSize(const TRect& r, int& w, int& h);
void RectCenter(const TRect& r, int& x, int& y);
TRect PolygonBounds(const TPoint* p, int high);
inline TRect PolygonBounds(const TPointArray& p) {
  return PolygonBounds(p.data(), int(p.size()) - 1);
}
TRect RectFromPolygon(const TPoint* p, int high, int count);
TRect RectFromTriangle(const TPoint& a, const TPoint& b, const TPoint& c);
bool PolygonInPolygon(const TPoint* inner, int innerHigh, const TPoint* outer, int outerHigh);
bool KivCull(const TPoint& p0, const TPoint& p1, const TPoint& p2);
inline bool KivCull(const std::array<TPoint, 3>& p) {
  return KivCull(p[0], p[1], p[2]);
}
double KivDistance(double x, double y);
TPoint PointAtDistance(const TPoint& from, const TPoint& to, int distance);
inline void SwapInteger(int& a, int& b) {
  std::swap(a, b);
}
inline void SwapDouble(double& a, double& b) {
  std::swap(a, b);
}
void KivSetBitmapSize(TBitmap* bitmap, int w, int h);
void RGBValue(TColor color, uint8_t& r, uint8_t& g, uint8_t& b);
TColor ApplyDark(TColor color, uint8_t quantity);
TColor ApplyBright(TColor color, uint8_t quantity);
// Clipping of a plain device canvas; every canvas keeps its own stack of
// saved clips, so clips nest.
void ClipCanvas(TCanvas* canvas, const TRect& r);
void UnClipCanvas(TCanvas* canvas);
void KivSetKivPen(TPen* pen, const TChartPen* chartPen, TColor color);
void KivCreatePenSmallDots(TPen* pen, TColor color, int space);

// ---------------------------------------------------------------- blending

// Saves what lies under a rectangle before drawing, and mixes it back after.
class TKivBlend {
 public:
  TKivBlend(class TKivCanvas* canvas, const TRect& r);
  void SetRectangle(const TRect& r);
  void DoBlend(int transparency);
  bool Valid() const { return FValid; }
  const TRect& Rect() const { return FRect; }

 private:
  TKivCanvas* FCanvas;
  TRect FRect;
  QImage FBack;
  bool FValid = false;
};

// Mixes bitmap back over what was drawn: back := back + g (bitmap - back) div 100
// with g = 100 - Round(percent), over the area that both cover at the origin.
void KivBlendBitmaps(double percent, QImage& bitmap, QImage& back, TPoint origin);
// origin: where back lies on the canvas (for the clip test of Clip).
void KivShadowSmooth(QImage& shape, QImage* back, int X, int Y, int Width, int Height, int HorizSize,
                     int VertSize, double factor, bool Full, class TKivCanvas* canvas, bool Clip,
                     TPoint origin = TPoint{0, 0});

// ---------------------------------------------------------------- canvas interface

// What a canvas can do, for callers that need more than drawing: they ask
// the canvas instead of knowing its class.
enum TCanvasFeature {
  cfRasterBuffer,     // it is drawing into pixels that RasterBuffer hands out
  cfOffscreenBuffer,  // it keeps an off-screen image of the chart between paints
  cfThinLineReduction,  // a line drawn now in pixels keeps them when each pixel column's run of
                        // points is cut to its ends and extremes (KivReducePolyline)
};

// Collects tool tips while a chart is drawn on it (export canvases may): one per item, by an
// identifier unique in the drawing.
class ICanvasToolTips {
 public:
  virtual ~ICanvasToolTips() = default;
  virtual void AddToolTip(const QString& id, const QString& text) = 0;
};

class TKivCanvas {
 public:
  TKivCanvas() = default;
  virtual ~TKivCanvas();
  TKivCanvas(const TKivCanvas&) = delete;
  TKivCanvas& operator=(const TKivCanvas&) = delete;

  bool CanvasMetafiling = false;
  uint8_t BlendTransparency = 0;
  TRect CanvasBounds;
  TKivFont* CurrentFont = nullptr;
  double FontZoom = 100;

  TCanvas* ReferenceCanvas() const { return FCanvas; }
  virtual bool Supports(TCanvasFeature feature);
  // The canvas' tool-tip collector, null when it keeps none.
  virtual ICanvasToolTips* ToolTips() { return nullptr; }
  // The image being drawn on, with everything drawn so far in it; null on a
  // device that keeps no pixels (SVG, PDF, printer). Pixels written into it
  // appear in the drawing.
  QImage* RasterBuffer();
  // Keep the off-screen image while drawing on a foreign device (bitmaps,
  // printers), so that the window repaints from it afterwards.
  virtual void SetBufferKept(bool /*keep*/) {}
  // Ends painting on the current device, so that it can be read or saved.
  virtual void EndPaint();
  TFont* Font() const { return FCanvas ? FCanvas->Font() : nullptr; }
  TPen* Pen() const { return FCanvas ? FCanvas->Pen() : nullptr; }
  TBrush* Brush() const { return FCanvas ? FCanvas->Brush() : nullptr; }

  virtual TColor GetBackColor();
  virtual TCanvasBackMode GetBackMode();
  virtual QPainter* GetHandle();
  virtual bool GetMonochrome();
  virtual TColor GetPixel(int X, int Y);
  virtual bool GetSupportsFullRotation();
  virtual int GetTextAlign();
  virtual bool GetUseBuffer();
  virtual void SetBackColor(TColor color);
  virtual void SetBackMode(TCanvasBackMode mode);
  virtual void SetMonochrome(bool value);
  virtual void SetPixel(int X, int Y, TColor color);
  virtual void SetTextAlign(int align);
  virtual void SetUseBuffer(bool value);
  virtual void AssignVisiblePenColor(TPen* pen, TColor color);
  virtual TKivBlend* BeginBlending(const TRect& r, int transparency);
  virtual void EndBlending(TKivBlend* blend);
  virtual void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  virtual void Arc(int Left, int Top, int Right, int Bottom, double StartAngle, double EndAngle);
  virtual void Donut(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle, double EndAngle,
                     double HolePercent);
  virtual void Draw(int X, int Y, const TGraphic* graphic);
  virtual void Ellipse(int X1, int Y1, int X2, int Y2);
  virtual void FillRect(const TRect& r);
  virtual void Frame3D(TRect& r, TColor TopColor, TColor BottomColor, int Width);
  virtual void LineTo(int X, int Y);
  virtual void MoveTo(int X, int Y);
  virtual void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  virtual void Rectangle(int X0, int Y0, int X1, int Y1);
  virtual void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  virtual void StretchDraw(const TRect& r, const TGraphic* graphic);
  virtual void TextOut(int X, int Y, const QString& text);
  virtual int TextWidth(const QString& text);
  virtual int TextHeight(const QString& text);
  virtual void ClipRectangle(const TRect& r);
  virtual void ClipRectangle(const TRect& r, int RoundSize);
  virtual void ClipEllipse(const TRect& r, bool Inverted = false);
  virtual void ClipPolygon(const TPoint* points, int high, int count, bool Inverted = false);
  virtual void DoHorizLine(int X0, int X1, int Y);
  virtual void DoVertLine(int X, int Y0, int Y1);
  // DoHorizLine at each of ys in turn (DoVertLine at each of xs): a grid's lines or an axis'
  // ticks in one call.
  virtual void DoHorizLines(int X0, int X1, const std::vector<int>& ys);
  virtual void DoVertLines(const std::vector<int>& xs, int Y0, int Y1);
  virtual void EraseBackground(const TRect& r);
  virtual void GradientFill(const TRect& r, TColor StartColor, TColor EndColor, TGradientDirection direction,
                            int Balance = 50, int RadialX = 0, int RadialY = 0);
  virtual void Invalidate();
  virtual void Line(int X0, int Y0, int X1, int Y1);
  virtual void Polyline(const TPoint* points, int high);
  virtual void Polygon(const TPoint* points, int high);
  virtual void PolygonGradient(const TPoint* points, int high, TCustomKivGradient* gradient);
  virtual void RotateLabel(int X, int Y, const QString& text, double Angle);
  virtual void UnClipRectangle();

  // Concrete operations on top of the slots.
  virtual void SetCanvas(TCanvas* canvas);
  void ResetState();
  void AssignBrush(TChartBrush* brush, TColor color, TColor backColor);
  void AssignBrush(TChartBrush* brush, TColor color);
  void AssignBrush(TChartBrush* brush);
  void AssignVisiblePen(TPen* pen);
  void AssignFont(TKivFont* font);
  int GetFontHeight() { return TextHeight(QStringLiteral("W")); }
  void InternalDark(TColor color, uint8_t quantity);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(const TRect& r, int X, int Y) { RoundRect(r.Left, r.Top, r.Right, r.Bottom, X, Y); }
  void MoveTo(const TPoint& p) { MoveTo(p.x, p.y); }
  void LineTo(const TPoint& p) { LineTo(p.x, p.y); }
  void Line(const TPoint& a, const TPoint& b) { Line(a.x, a.y, b.x, b.y); }
  void Polyline(const TPointArray& p) { Polyline(p.data(), int(p.size()) - 1); }
  void Polygon(const TPointArray& p) { Polygon(p.data(), int(p.size()) - 1); }
  void TextOut(int X, int Y, const QString& text, bool AllowHtml);
  TSize TextExtent(const QString& text);
  static bool ConvexHull(TPointArray& points);
  // The spacing between letters the font is measured and drawn with.
  int GetCharExtra() const;
  // Plain text size without the font's shadow.
  int PlainTextWidth(const QString& text);
  int PlainTextHeight(const QString& text);

 protected:
  // Called before the clip or the device state changes under what was drawn.
  virtual void Flush() {}
  TCanvas* FCanvas = nullptr;
};

class TCanvas3D : public TKivCanvas {
 public:
  using TKivCanvas::Ellipse;
  using TKivCanvas::LineTo;
  using TKivCanvas::MoveTo;
  using TKivCanvas::Polyline;
  using TKivCanvas::Rectangle;

  TView3DOptions* ViewOptions = nullptr;
  int FrontPlaneLevel = 0;
  bool OrthogonalView = false;
  int CenterX = 0, CenterY = 0, CenterZ = 0;
  bool RecordsEntities = false;

  virtual void BeginEntity(const QString& name);
  virtual void EndEntity();
  virtual TColor GetPixel3D(int X, int Y, int Z);
  virtual bool GetSupports3DText();
  virtual void SetPixel3D(int X, int Y, int Z, TColor color);
  virtual void Calculate2DPosition(int& X, int& Y, int Z);
  virtual TPoint Calculate3DPosition(int X, int Y, int Z);
  virtual TRect InitWindow(TCanvas* canvas, TView3DOptions* options, TColor panelColor, bool Is3D,
                           const TRect& bounds);
  virtual void Assign(TCanvas3D* source);
  virtual void Projection(int MaxDepth, const TRect& bounds, const TRect& chartRect);
  // Takes in changed view angles between two drawings (a drag that turns the view); a canvas
  // that does not project keeps nothing to update.
  virtual void Reproject(const TRect& /*chartRect*/) {}
  virtual void ShowImage(TCanvas* destination, TCanvas* defaultCanvas, const TRect& r);
  virtual bool ReDrawBitmap();
  virtual void Arrow(bool Filled, const TPoint& From, const TPoint& To, int ArrowWidth, int ArrowHeight,
                     int Z, double ArrowPercent);
  virtual void ClipCube(const TRect& r, int MinZ, int MaxZ);
  virtual void Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkCover,
                    int ConePercent);
  virtual void Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides = true);
  virtual void Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                        bool DarkCover);
  virtual void DisableRotation();
  virtual void EllipseWithZ(int X1, int Y1, int X2, int Y2, int Z);
  virtual void EnableRotation();
  virtual void HorizLine3D(int Left, int Right, int Y, int Z);
  virtual void VertLine3D(int X, int Top, int Bottom, int Z);
  virtual void ZLine3D(int X, int Y, int Z0, int Z1);
  virtual void FrontPlaneBegin();
  virtual void FrontPlaneEnd();
  virtual void LineWithZ(int X0, int Y0, int X1, int Y1, int Z);
  virtual void MoveTo3D(int X, int Y, int Z);
  virtual void LineTo3D(int X, int Y, int Z);
  virtual void Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1, double StartAngle,
                     double EndAngle, bool DarkSides, bool DrawSides, int DonutPercent = 0,
                     TCustomKivGradient* gradient = nullptr);
  virtual void Plane3D(const TPoint& A, const TPoint& B, int Z0, int Z1);
  virtual void PlaneWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, const TPoint& P4, int Z);
  virtual void PlaneFour3D(TFourPoints& points, int Z0, int Z1);
  virtual void Polygon3D(const std::vector<TPoint3D>& points);
  virtual void PolygonWithZ(const TPoint* points, int high, int Z);
  virtual void Polyline(const TPoint* points, int high, int Z);
  virtual void Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                       bool DarkSides);
  virtual void PyramidTrunc(const TRect& r, int StartZ, int EndZ, int TruncX, int TruncZ);
  virtual void RectangleWithZ(const TRect& r, int Z);
  virtual void RectangleY(int Left, int Top, int Right, int Z0, int Z1);
  virtual void RectangleZ(int Left, int Top, int Bottom, int Z0, int Z1);
  virtual void RotateLabel3D(int X, int Y, int Z, const QString& text, double Angle);
  virtual void Sphere(int X, int Y, int Z, double Radius);
  virtual void Surface3D(TKivCanvasSurfaceStyle style, bool SameBrush, int NumXValues, int NumZValues,
                         const TKivCanvasCalcPoints& calcPoints);
  virtual void TextOut3D(int X, int Y, int Z, const QString& text);
  virtual void Triangle3D(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, TColor Color0,
                          TColor Color1, TColor Color2);
  virtual void TriangleWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, int Z);

  // Concrete forms.
  TPoint Calculate3DPosition(const TPoint3D& p) { return Calculate3DPosition(p.x, p.y, p.z); }
  TPoint Calculate3DPosition(const TPoint& p, int Z) { return Calculate3DPosition(p.x, p.y, Z); }
  void Calc3DPoints(const TPoint* points, int high, TPointArray& result, int Z);
  TRect CalcRect3D(const TRect& r, int Z);
  void FourPointsFromRect(const TRect& r, int Z, TFourPoints& p);
  TRect RectFromRectZ(const TRect& r, int Z);
  void Cube(const TRect& r, int Z0, int Z1, bool DarkSides = true) {
    Cube(r.Left, r.Right, r.Top, r.Bottom, Z0, Z1, DarkSides);
  }
  void EllipseWithZ(const TRect& r, int Z) { EllipseWithZ(r.Left, r.Top, r.Right, r.Bottom, Z); }
  void LineWithZ(const TPoint& a, const TPoint& b, int Z) { LineWithZ(a.x, a.y, b.x, b.y, Z); }
  void MoveTo3D(const TPoint3D& p) { MoveTo3D(p.x, p.y, p.z); }
  void LineTo3D(const TPoint3D& p) { LineTo3D(p.x, p.y, p.z); }
  void PlaneWithZ(const TFourPoints& p, int Z) { PlaneWithZ(p[0], p[1], p[2], p[3], Z); }
  void Rectangle(const TRect& r, int Z) { RectangleWithZ(r, Z); }
  void Rectangle(int Left, int Top, int Right, int Bottom, int Z) {
    RectangleWithZ(TRect{Left, Top, Right, Bottom}, Z);
  }
  void Arrow(bool Filled, const TPoint& From, const TPoint& To, int ArrowWidth, int ArrowHeight, int Z) {
    Arrow(Filled, From, To, ArrowWidth, ArrowHeight, Z, 50);
  }
  void StretchDraw(const TRect& r, const TGraphic* graphic, int Pos, TCanvas3DPlane plane);
  using TKivCanvas::StretchDraw;
};

// The canvas over QPainter: an off-screen image buffer, the 3D projection,
// text with shadows and fills, clipping and the solids.
class TKivCanvas3D : public TCanvas3D {
 public:
  using TCanvas3D::Arrow;
  using TCanvas3D::Calculate3DPosition;
  using TCanvas3D::Cube;
  using TCanvas3D::Ellipse;
  using TCanvas3D::EllipseWithZ;
  using TCanvas3D::LineTo;
  using TCanvas3D::LineTo3D;
  using TCanvas3D::LineWithZ;
  using TCanvas3D::MoveTo;
  using TCanvas3D::MoveTo3D;
  using TCanvas3D::PlaneWithZ;
  using TCanvas3D::Polygon;
  using TCanvas3D::Polyline;
  using TCanvas3D::Rectangle;
  using TCanvas3D::RoundRect;
  using TCanvas3D::StretchDraw;
  using TCanvas3D::TextOut;

  TKivCanvas3D();
  ~TKivCanvas3D() override;

  // Projection state (public: tools shift the centre for a while).
  double sE = 0, cE = 1, sR = 0, cR = 1, sT = 0, cT = 1;
  double kXS = 0, kYY = 1, kXX = 1, kYX = 0, kXZ = 0, kYZ = 0;
  bool SavedProjectionOn = false;
  bool ImageStale = true;
  bool PerspectiveOn = false, TiltOn = false;
  double ObliqueDX = 1, ObliqueDY = 1;
  double PerspectiveFactor = 0;
  double ScaleFactor = 1;
  bool ScaleText = true;
  bool ProjectionOn = false;
  bool BufferKept = false;
  TFourPoints QuadPoints{};
  int ScreenCenterX = 0, ScreenCenterY = 0;

  TBitmap* BufferBitmap() const { return FBuffer; }
  QImage* BufferImage() const { return FBuffer ? &FBuffer->Image() : nullptr; }
  void SetCanvas(TCanvas* canvas) override;
  TCanvas* BufferCanvas() const { return FBufferCanvas.get(); }

  // Slots of the interface.
  TColor GetBackColor() override;
  TCanvasBackMode GetBackMode() override;
  QPainter* GetHandle() override;
  bool GetMonochrome() override { return FMonochrome; }
  TColor GetPixel(int X, int Y) override;
  bool GetSupportsFullRotation() override { return false; }
  bool Supports(TCanvasFeature feature) override;
  void SetBufferKept(bool keep) override { BufferKept = keep; }
  int GetTextAlign() override;
  bool GetUseBuffer() override { return FUseBuffer; }
  void SetBackColor(TColor color) override;
  void SetBackMode(TCanvasBackMode mode) override;
  void SetMonochrome(bool value) override;
  void SetPixel(int X, int Y, TColor color) override;
  void SetTextAlign(int align) override;
  void SetUseBuffer(bool value) override;
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  using TKivCanvas::Arc;
  void Donut(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle, double EndAngle,
             double HolePercent) override;
  void Draw(int X, int Y, const TGraphic* graphic) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void FillRect(const TRect& r) override;
  void DoHorizLines(int X0, int X1, const std::vector<int>& ys) override;
  void DoVertLines(const std::vector<int>& xs, int Y0, int Y1) override;
  void LineTo(int X, int Y) override;
  void MoveTo(int X, int Y) override;
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Rectangle(int X0, int Y0, int X1, int Y1) override;
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) override;
  void StretchDraw(const TRect& r, const TGraphic* graphic) override;
  void TextOut(int X, int Y, const QString& text) override;
  void ClipRectangle(const TRect& r) override;
  using TKivCanvas::ClipRectangle;
  void EraseBackground(const TRect& r) override;
  void GradientFill(const TRect& r, TColor StartColor, TColor EndColor, TGradientDirection direction,
                    int Balance = 50, int RadialX = 0, int RadialY = 0) override;
  void Invalidate() override { ImageStale = true; }
  void Polyline(const TPoint* points, int high) override;
  void Polygon(const TPoint* points, int high) override;
  void RotateLabel(int X, int Y, const QString& text, double Angle) override;
  // The turn, in tenths of a degree, RotateLabel draws a text at: whole turns come off an angle
  // above 360 only.
  static int64_t LabelEscapement(double Angle);
  void UnClipRectangle() override;

  TColor GetPixel3D(int X, int Y, int Z) override;
  bool GetSupports3DText() override { return false; }
  void SetPixel3D(int X, int Y, int Z, TColor color) override;
  void Calculate2DPosition(int& X, int& Y, int Z) override;
  TPoint Calculate3DPosition(int X, int Y, int Z) override;
  TRect InitWindow(TCanvas* canvas, TView3DOptions* options, TColor panelColor, bool Is3D,
                   const TRect& bounds) override;
  void Projection(int MaxDepth, const TRect& bounds, const TRect& chartRect) override;
  void ShowImage(TCanvas* destination, TCanvas* defaultCanvas, const TRect& r) override;
  bool ReDrawBitmap() override;
  void Arrow(bool Filled, const TPoint& From, const TPoint& To, int ArrowWidth, int ArrowHeight, int Z,
             double ArrowPercent) override;
  void ClipCube(const TRect& r, int MinZ, int MaxZ) override;
  void Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkCover,
            int ConePercent) override;
  void Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides = true) override;
  void Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                bool DarkCover) override;
  void DisableRotation() override;
  void EllipseWithZ(int X1, int Y1, int X2, int Y2, int Z) override;
  void EnableRotation() override;
  void Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1, double StartAngle,
             double EndAngle, bool DarkSides, bool DrawSides, int DonutPercent = 0,
             TCustomKivGradient* gradient = nullptr) override;
  void Plane3D(const TPoint& A, const TPoint& B, int Z0, int Z1) override;
  void PlaneWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, const TPoint& P4, int Z) override;
  void PlaneFour3D(TFourPoints& points, int Z0, int Z1) override;
  void Polygon3D(const std::vector<TPoint3D>& points) override;
  void Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
               bool DarkSides) override;
  void PyramidTrunc(const TRect& r, int StartZ, int EndZ, int TruncX, int TruncZ) override;
  void RectangleWithZ(const TRect& r, int Z) override;
  void RectangleY(int Left, int Top, int Right, int Z0, int Z1) override;
  void RectangleZ(int Left, int Top, int Bottom, int Z0, int Z1) override;
  void RotateLabel3D(int X, int Y, int Z, const QString& text, double Angle) override;
  void Sphere(int X, int Y, int Z, double Radius) override;
  void Surface3D(TKivCanvasSurfaceStyle, bool, int, int, const TKivCanvasCalcPoints&) override {}
  void TextOut3D(int X, int Y, int Z, const QString& text) override;
  void Triangle3D(const TPoint3D& P0, const TPoint3D& P1, const TPoint3D& P2, TColor Color0, TColor Color1,
                  TColor Color2) override;
  void TriangleWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, int Z) override;

  // Added slots.
  virtual void PolygonFour();
  virtual void SetBitmap(TBitmap* bitmap);
  virtual void DeleteBitmap();
  virtual void TransferBitmap(int X, int Y, TCanvas* canvas);

  void CalcTrigValues();
  void CalcPerspective(const TRect& chartRect);
  void Reproject(const TRect& chartRect) override {
    CalcTrigValues();
    CalcPerspective(chartRect);
  }
  // Projection of a point with double x and y (circles, pies, picture cells).
  TPoint Calculate3DPosition(double X, double Y, int Z);
  // Draws the pending polyline (consecutive LineTo calls reach the painter
  // as one polyline).
  void FlushLines();

 protected:
  void Flush() override { FlushLines(); }
  // Device text output at (X, Y) with the text alignment, turned by angle
  // degrees counter-clockwise about that point.
  // quality: a font quality the text is drawn with, or -1 for the canvas font's own.
  void PlainTextOut(int X, int Y, const QString& text, double angle = 0, int quality = -1);
  void PathTextOut(int X, int Y, const QString& text);
  // Strokes with the current pen; dashed lines are cut to the device first.
  void StrokePolyline(const QPoint* pts, int n);
  // n lines from (a, across[i]) to (b, across[i]), or down columns, written into the pixels at
  // once; false, with nothing drawn, when the pen or the device does not allow it.
  bool FillParallelLines(bool vertical, const int* across, int n, int a, int b);
  void DoRadialGradient(const TRect& r, TColor StartColor, TColor EndColor, int Balance, int RadialX,
                        int RadialY);
  void ApplyClip(const QRegion& region, Qt::ClipOperation op);
  void ApplyClipPath(const QPainterPath& path);
  void PushClip();
  QPainter* P() { return FCanvas->Painter(); }
  QPainter* PF() { return FCanvas->PainterForFill(); }

 private:
  // The projection itself; tilt off skips the tilt terms (they vanish anyway).
  TPoint Calculate3DPosition(double x, double y, int z, bool tilt);
  void MakeBufferCanvas();
  TBitmap* FBuffer = nullptr;
  std::unique_ptr<TBitmap> FOwnedBuffer;
  std::unique_ptr<TCanvas> FBufferCanvas;
  std::shared_ptr<TKivCanvas3D*> FSelf;
  // A small device to measure text on before the first paint.
  QImage FScratchImage;
  std::unique_ptr<TCanvas> FScratch;
  bool FMonochrome = false;
  bool FUseBuffer = true;
  std::vector<QPoint> FLine;
};
