// The point symbol of a series, and the callout: a line or arrow from one place to another
// (a mark to its point, an annotation to its target).
#pragma once

#include <memory>

#include "KivFormat.h"
#include "ScopeGuard.h"
#include "KivShape.h"

class TChartSeries;

enum TSeriesPointerStyle {
  psRectangle,
  psCircle,
  psTriangle,
  psDownTriangle,
  psCross,
  psDiagCross,
  psStar,
  psDiamond,
  psSmallDot,
  psNothing,
  psLeftTriangle,
  psRightTriangle,
  psHexagon
};
extern const TEnumInfo SeriesPointerStyleInfo;

enum TArrowHeadStyle { ahNone, ahLine, ahSolid };
extern const TEnumInfo ArrowHeadStyleInfo;

// Callout arrows switch to a contrast colour when they would be invisible.
extern bool KivCheckMarkArrowColor;

class TSeriesPointer : public TKivCustomShapeBrushPen {
  KIV_CLASS(TSeriesPointer, TKivCustomShapeBrushPen)

 public:
  explicit TSeriesPointer(TChartSeries* series);
  TSeriesPointer() : TSeriesPointer(nullptr) {}
  ~TSeriesPointer() override;

  TChartSeries* ParentSeries() const { return FSeries; }

  TSeriesPointerStyle Style() const { return FStyle; }
  void SetStyle(TSeriesPointerStyle v);
  int HorizSize() const { return FHorizSize; }
  int VertSize() const { return FVertSize; }
  // ChartException for a size <= 0.
  void SetHorizSize(int v);
  void SetVertSize(int v);
  int GetSize() const { return std::max(FHorizSize, FVertSize); }
  int Size() const { return GetSize(); }
  void SetSize(int v);
  bool InflateMargins() const { return FInflateMargins; }
  void SetInflateMargins(bool v);
  bool Draw3D() const { return FDraw3D; }
  void SetDraw3D(bool v);
  bool Dark3D() const { return FDark3D; }
  void SetDark3D(bool v);
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v);
  TKivShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v);
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v);
  // The visibility a series gives its new pointer (line and area series hide it); Visible
  // streams only when it differs, so a pointer turned on or off survives a file.
  bool VisibleDefault = true;
  void InitVisible(bool v) {
    VisibleDefault = v;
    SetVisible(v);
  }
  bool IsVisibleStored() const { return Visible() != VisibleDefault; }
  TColor GetColor() const;
  void SetColor(TColor v);
  // Permission for descendants to change the sizes.
  bool AllowChangeSize = true;
  // When clear, the gradient's end colour follows each point's colour.
  bool FullGradient = false;

  // Store without check or repaint (for descendants).
  void ChangeHorizSize(int v) { FHorizSize = v; }
  // For a series that sizes the pointer per point: the guard puts the user's size back, so that
  // drawing never leaves its sizes in the next save.
  [[nodiscard]] auto KeepSize() {
    return sysutils::ScopeGuard([this, h = FHorizSize, v = FVertSize] {
      FHorizSize = h;
      FVertSize = v;
    });
  }
  void ChangeVertSize(int v) { FVertSize = v; }
  void ChangeStyle(TSeriesPointerStyle v) { FStyle = v; }
  void Change3D(bool v) { FDraw3D = v; }

  void CalcHorizMargins(int& left, int& right);
  void CalcVerticalMargins(int& top, int& bottom);
  void PrepareCanvas(TCanvas3D* canvas, TColor color);
  void Prepare();
  void Draw(int x, int y);
  void Draw(const TPoint& p) { Draw(p.x, p.y); }
  void Draw(int x, int y, TColor color, TSeriesPointerStyle style);
  void DrawPointer(TCanvas3D* canvas, bool is3D, int x, int y, int horizSize, int vertSize, TColor color,
                   TSeriesPointerStyle style);
  // Start, middle and end depth of the symbol (the series' slot; 0 without series).
  int StartZ() const;
  int MiddleZ() const;
  int EndZ() const;

  void Assign(const TPersistent* source) override;

 protected:
  TChartSeries* FSeries;

 private:
  TSeriesPointerStyle FStyle = psRectangle;
  int FHorizSize = 4;
  int FVertSize = 4;
  bool FInflateMargins = true;
  bool FDraw3D = true;
  bool FDark3D = true;
  std::unique_ptr<TKivGradient> FGradient;
  std::unique_ptr<TKivShadow> FShadow;
  TKivTransparency FTransparency = 0;
};

class TCallout : public TSeriesPointer {
  KIV_CLASS(TCallout, TSeriesPointer)

 public:
  explicit TCallout(TChartSeries* series);
  TCallout() : TCallout(nullptr) {}
  ~TCallout() override;

  TChartPen* Arrow() const { return FArrow.get(); }
  void SetArrow(const TChartPen* v);
  TArrowHeadStyle ArrowHead() const { return FArrowHead; }
  void SetArrowHead(TArrowHeadStyle v);
  int ArrowHeadSize() const { return FArrowHeadSize; }
  void SetArrowHeadSize(int v);
  int Distance() const { return FDistance; }
  void SetDistance(int v);

  // The line or arrow from `from` to `to` (through `middle` when bend), then the symbol at from.
  void Draw(TColor color, TPoint from, TPoint to, TPoint middle, int z, bool bend);
  using TSeriesPointer::Draw;

  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TChartPen> FArrow;
  TArrowHeadStyle FArrowHead = ahNone;
  int FArrowHeadSize = 8;
  int FDistance = 0;
};

// The line from a point to its mark.
class TMarksCallout : public TCallout {
  KIV_CLASS(TMarksCallout, TCallout)

 public:
  explicit TMarksCallout(TChartSeries* series);
  TMarksCallout() : TMarksCallout(nullptr) {}

  int Length() const { return FLength; }
  void SetLength(int v);
  bool IsLengthStored() const { return FLength != LengthDefault; }
  // Lifts the box and the arrow end by Length + Distance, the arrow start by Distance.
  void ApplyArrowLength(class TSeriesMarkPosition& position);

  void Assign(const TPersistent* source) override;

  // Not streamed: the length the owning series starts with.
  int LengthDefault = 8;

 private:
  int FLength = 8;
};
