// Framed shapes: the boxes a chart draws around its texts (titles, legend,
// marks, axis titles, walls), and the base of the series-data exporters.
#pragma once

#include <QString>

#include "KivDrawLimits.h"
#include "KivPanelExt.h"

enum TChartObjectShapeStyle { fosRectangle, fosRoundRectangle, fosEllipse };
enum TTextFormat { ttfNormal, ttfHtml };

extern const TEnumInfo ChartObjectShapeStyleInfo;
extern const TEnumInfo TextFormatInfo;

// The four corners of r turned by angle degrees about its centre: top-left,
// top-right, bottom-right, bottom-left.
void RectToFourPoints(const TRect& r, double angle, TFourPoints& points);

// A persistent part of a panel with a brush, a pen and a visibility; any
// change repaints the panel.
class TKivCustomShapeBrushPen : public TPersistent {
  KIV_CLASS(TKivCustomShapeBrushPen, TPersistent)

 public:
  TKivCustomShapeBrushPen();
  ~TKivCustomShapeBrushPen() override;
  TChartBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const TChartBrush* v);
  TChartPen* Pen() const { return FPen.get(); }
  void SetPen(const TChartPen* v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  TCustomKivPanel* Parent() const { return FParent; }
  // Stores the panel without repainting.
  virtual void SetParent(TCustomKivPanel* panel);
  // Invalidates the parent panel.
  void Repaint();
  virtual void CanvasChanged() { Repaint(); }
  void Assign(const TPersistent* source) override;

 protected:
  virtual std::unique_ptr<TChartBrush> CreateBrush();  // the brush class
  void CreateBrushPen();
  // A descendant's constructor puts its own brush class in place with this
  // (virtual calls do not reach it while the base constructs).
  void SetBrushObject(std::unique_ptr<TChartBrush> brush);
  TCustomKivPanel* FParent = nullptr;
  bool FVisible = true;

 private:
  std::unique_ptr<TChartBrush> FBrush;
  std::unique_ptr<TChartPen> FPen;
};

class TKivCustomShape : public TKivCustomShapeBrushPen {
  KIV_CLASS(TKivCustomShape, TKivCustomShapeBrushPen)

 public:
  explicit TKivCustomShape(TCustomKivPanel* panel);
  TKivCustomShape() : TKivCustomShape(nullptr) {}
  ~TKivCustomShape() override;

  TBevelCut Bevel() const { return FBevel; }
  void SetBevel(TBevelCut v);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int v);
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  TKivFont* Font() const { return FFont.get(); }
  void SetFont(const TKivFont* v);
  TKivGradient* GetGradient();
  TKivGradient* GradientIfAny() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v);
  TBackImage* GetPicture();
  TBackImage* PictureIfAny() const { return FPicture.get(); }
  void SetPicture(const TPicture* v);
  int RoundSize() const { return FRoundSize; }
  void SetRoundSize(int v);
  TKivShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v);
  TChartObjectShapeStyle ShapeStyle() const { return FShapeStyle; }
  void SetShapeStyle(TChartObjectShapeStyle v);
  TTextFormat TextFormat() const { return FTextFormat; }
  void SetTextFormat(TTextFormat v);
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool IsTransparentStored() const { return FTransparent != TransparentDefault; }
  void SetVisible(bool v);

  // Where the box is drawn.
  TRect ShapeBounds;
  int Left() const { return ShapeBounds.Left; }
  int Top() const { return ShapeBounds.Top; }
  int Right() const { return ShapeBounds.Right; }
  int Bottom() const { return ShapeBounds.Bottom; }
  // A size from a file may reach past the range of int from where the box starts.
  int Width() const { return Span(ShapeBounds.Left, ShapeBounds.Right); }
  int Height() const { return Span(ShapeBounds.Top, ShapeBounds.Bottom); }
  static int Span(int from, int to) { return int(std::clamp<int64_t>(int64_t(to) - from + 1, INT32_MIN, INT32_MAX)); }
  void SetWidth(int v) { ShapeBounds.Right = KivSaturatedSum(KivSaturatedSum(ShapeBounds.Left, v), -1); }
  void SetHeight(int v) { ShapeBounds.Bottom = KivSaturatedSum(KivSaturatedSum(ShapeBounds.Top, v), -1); }

  // The class default of Transparent, which decides its streaming.
  bool TransparentDefault = false;

  void Draw();
  void DrawRectRotated(const TRect& rect, double angle = 0, int z = 0);
  void DrawRectRotated(TCustomKivPanel* panel, const TRect& rect, double angle = 0, int z = 0);
  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;

 protected:
  virtual std::unique_ptr<TKivGradient> CreateGradient();  // the gradient class
  virtual void InitShadow(TKivShadow* shadow);

 private:
  TBevelCut FBevel = bvNone;
  int FBevelWidth = 2;
  TColor FColor = clWhite;
  std::unique_ptr<TKivFont> FFont;
  std::unique_ptr<TKivGradient> FGradient;
  std::unique_ptr<TBackImage> FPicture;
  int FRoundSize = 16;
  std::unique_ptr<TKivShadow> FShadow;
  TChartObjectShapeStyle FShapeStyle = fosRectangle;
  TTextFormat FTextFormat = ttfNormal;
  TKivTransparency FTransparency = 0;
  bool FTransparent = false;
};

// A framed shape with its frame properties published.
class TKivShape : public TKivCustomShape {
  KIV_CLASS(TKivShape, TKivCustomShape)

 public:
  using TKivCustomShape::TKivCustomShape;
};

// Base of the series-data exporters: a text with clipboard, stream and file
// output.
class TKivExportData : public TPersistent {
  KIV_CLASS(TKivExportData, TPersistent)

 public:
  virtual QString AsString() { return QString(); }
  virtual void CopyToClipboard();
  // EFCreateError when the file cannot be created.
  virtual void SaveToFile(const QString& fileName);
  // The UTF-8 bytes of AsString, without terminator.
  virtual void SaveToStream(TStream& stream);

 protected:
  // Where the text of AsString goes out, whatever the target: the UTF-8
  // bytes to the stream, or the clipboard when there is none.
  void WriteText(TStream* stream);
};
