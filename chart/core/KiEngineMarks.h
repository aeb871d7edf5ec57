// Series marks: the framed text boxes a series shows at its points, with their per-point
// placement (automatic or user-placed) and per-point appearance overrides.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "KiEnginePointer.h"
#include "KiEngineSeries.h"
#include "KivShape.h"

enum TSeriesMarksStyle {
  smsValue,
  smsPercent,
  smsLabel,
  smsLabelPercent,
  smsLabelValue,
  smsLegend,
  smsPercentTotal,
  smsLabelPercentTotal,
  smsXValue,
  smsXY,
  smsSeriesTitle,
  smsPointIndex,
  smsPercentRelative
};
extern const TEnumInfo SeriesMarksStyleInfo;

// Text alignment inside a box (the class library's alignment).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
extern const TEnumInfo AlignmentInfo;

enum TMarginUnits { maPercentFont, maPercentSize, maPixels };
extern const TEnumInfo MarginUnitsInfo;

// Where one point's mark lies. Streamed as a 34-byte record inside the point data.
class TSeriesMarkPosition {
 public:
  static constexpr int kStreamSize = 34;

  TPoint ArrowStart{0, 0};
  // The arrow start follows the point even for a user-placed mark.
  bool KeepArrowStart = false;
  TPoint ArrowEnd{0, 0};
  // Placed by the user; the box is then relative to the chart rectangle's top-left corner.
  bool IsCustom = false;
  int BoxHeight = 0;
  TPoint BoxTopLeft{0, 0};
  int BoxWidth = 0;
  // In memory only: the callout bends here.
  TPoint BendPoint{0, 0};
  bool HasBendPoint = false;

  void Assign(const TSeriesMarkPosition& source) { *this = source; }
  int Width() const { return BoxWidth; }
  int Height() const { return BoxHeight; }
  TRect Bounds() const {
    return TRect{BoxTopLeft.x, BoxTopLeft.y, BoxTopLeft.x + BoxWidth, BoxTopLeft.y + BoxHeight};
  }
  // Little-endian record: arrow start, keep flag, arrow end, custom flag, height, top-left, width.
  void WriteRecord(uint8_t out[kStreamSize]) const;
  void ReadRecord(const uint8_t in[kStreamSize]);
};

class TSeriesMarks;

// Stored positions by point index; a missing entry means automatic placement.
class TSeriesMarksPositions {
 public:
  explicit TSeriesMarksPositions(TSeriesMarks* owner) : FOwner(owner) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  // The stored position, or null.
  TSeriesMarkPosition* Get(int index) const;
  TSeriesMarkPosition* Position(int index) const { return Get(index); }
  // Creates as needed, copies the values and marks the position user-placed.
  void Put(int index, const TSeriesMarkPosition& position);
  // Stores a copy as it is (padding with missing entries).
  void Store(int index, const TSeriesMarkPosition& position);
  // Appends a position (the point data reader).
  void Append(std::unique_ptr<TSeriesMarkPosition> position);
  void Automatic(int index);
  bool ExistCustom() const;
  void Clear() { FItems.clear(); }
  // Removes the entry of one point / the entries of a range that the list holds.
  void Delete(int index);
  void DeleteRange(int start, int count);
  void Exchange(int a, int b);
  // Centres the box above (x, y) and puts both arrow ends there.
  void MoveTo(TSeriesMarkPosition& position, int x, int y);

 private:
  TSeriesMarks* FOwner;
  std::vector<std::unique_ptr<TSeriesMarkPosition>> FItems;
};

// Inner margins of a box.
class TMargins : public TPersistent {
  KIV_CLASS(TMargins, TPersistent)

 public:
  TMargins() = default;
  TMargins(TKivCustomShapeBrushPen* owner, int defaultLeftRight);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Right() const { return FRight; }
  int Bottom() const { return FBottom; }
  TMarginUnits Units() const { return FUnits; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetRight(int v);
  void SetBottom(int v);
  void SetUnits(TMarginUnits v);
  bool IsLeftStored() const { return FLeft != FDefaultLeftRight; }
  bool IsRightStored() const { return FRight != FDefaultLeftRight; }
  // Converts to pixels for a box of that size and font; kept for HorizSize / VertSize.
  void Calculate(int width, int height, int fontHeight);
  int HorizSize() const { return FSizeLeft + FSizeRight; }
  int VertSize() const { return FSizeTop + FSizeBottom; }
  int SizeLeft() const { return FSizeLeft; }
  int SizeTop() const { return FSizeTop; }
  int SizeRight() const { return FSizeRight; }
  int SizeBottom() const { return FSizeBottom; }
  void Assign(const TPersistent* source) override;

 private:
  void Changed();
  TKivCustomShapeBrushPen* FOwner = nullptr;
  int FDefaultLeftRight = 10;
  int FLeft = 10, FTop = 5, FRight = 10, FBottom = 5;
  TMarginUnits FUnits = maPercentFont;
  int FSizeLeft = 0, FSizeTop = 0, FSizeRight = 0, FSizeBottom = 0;
};

// Per-point appearance override and fixed text of a mark.
class TMarksItem : public TKivCustomShape {
  KIV_CLASS(TMarksItem, TKivCustomShape)

 public:
  explicit TMarksItem(TCustomKivPanel* panel = nullptr);
  TStringList* Text() const { return FText.get(); }
  void SetText(const TStringList* v);
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TStringList> FText;
};

class TMarksItems {
 public:
  explicit TMarksItems(TSeriesMarks* owner) : FOwner(owner) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // The item, or null when none exists.
  TMarksItem* Get(int index) const;
  // The item, created on demand (padding with missing entries).
  TMarksItem* Item(int index);
  void Delete(int index);
  void Clear();
  // Set after reading "Items": clearing the series then keeps the items.
  bool ILoadingCustom = false;

 private:
  TSeriesMarks* FOwner;
  std::vector<std::unique_ptr<TMarksItem>> FItems;
};

// The small legend-style square inside a mark box.
class TSeriesMarksSymbol : public TKivCustomShape {
  KIV_CLASS(TSeriesMarksSymbol, TKivCustomShape)

 public:
  explicit TSeriesMarksSymbol(TCustomKivPanel* panel = nullptr);
  bool ShouldDraw() const { return Visible() && !Transparent(); }
};

class TSeriesMarksGradient : public TKivGradient {
  KIV_CLASS(TSeriesMarksGradient, TKivGradient)

 public:
  explicit TSeriesMarksGradient(TNotifyCallback onChange = {});
};

class TSeriesMarks : public TKivCustomShape {
  KIV_CLASS(TSeriesMarks, TKivCustomShape)

 public:
  explicit TSeriesMarks(TChartSeries* series);
  TSeriesMarks() : TSeriesMarks(nullptr) {}
  ~TSeriesMarks() override;

  TChartSeries* ParentSeries() const { return FSeries; }

  // Published.
  TSeriesMarksStyle Style() const { return FMarkerStyle; }
  void SetStyle(TSeriesMarksStyle v);
  int DrawEvery() const { return FDrawEvery; }
  void SetDrawEvery(int v);
  int Angle() const { return FAngle; }
  void SetAngle(int v);
  bool Clip() const { return FClip; }
  void SetClip(bool v);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool v);
  TAlignment TextAlign() const { return FTextAlign; }
  void SetTextAlign(TAlignment v);
  TMargins* Margins() const { return FMargins.get(); }
  void SetMargins(const TMargins* v);
  TColor BackColor() const { return Color(); }
  void SetBackColor(TColor v) { SetColor(v); }
  // Created on first use; SetCallout(nullptr) frees it.
  TMarksCallout* GetCallout();
  TMarksCallout* CalloutIfAny() const { return FCallout.get(); }
  void SetCallout(const TMarksCallout* v);
  TChartPen* Arrow() { return GetCallout()->Arrow(); }
  void SetArrow(const TChartPen* v) { GetCallout()->SetArrow(v); }
  int ArrowLength() { return GetCallout()->Length(); }
  void SetArrowLength(int v) { GetCallout()->SetLength(v); }
  // Created on first use; SetSymbol(nullptr) frees it.
  TSeriesMarksSymbol* GetSymbol();
  TSeriesMarksSymbol* SymbolIfAny() const { return FSymbol.get(); }
  void SetSymbol(const TSeriesMarksSymbol* v);
  // Depth of the marks in a 3D view.
  int ZPosition = 0;

  // Per-point state.
  TSeriesMarksPositions& Positions() { return FPositions; }
  const TSeriesMarksPositions& Positions() const { return FPositions; }
  TMarksItems& Items() { return FItems; }
  const TMarksItems& Items() const { return FItems; }
  // The point's item, or the marks themselves.
  TKivCustomShape* MarkItem(int index);
  TMarksItem* Item(int index) { return FItems.Item(index); }

  void ResetPositions();
  // Frees the stored positions, and the items unless they were read from a stream.
  void Clear();
  // Stores the position when none is, overwrites an automatic one; a user-placed one wins.
  void UsePosition(int index, TSeriesMarkPosition& position);
  void ApplyArrowLength(TSeriesMarkPosition& position);
  // Moves the position vertically off the stored positions first .. index-1.
  void AntiOverlap(int first, int index, TSeriesMarkPosition& position);
  // Index of the mark under the pixel, or -1.
  int Clicked(int x, int y);
  int TextWidth(int index);
  // Draws one mark: callout, box, symbol and text.
  void DrawItem(TKivCustomShape* shape, TColor color, const QString& text, TSeriesMarkPosition& position);
  // The rectangle of the symbol inside the box being laid out.
  TRect SymbolRect;

  void SetParent(TCustomKivPanel* panel) override;
  void Assign(const TPersistent* source) override;
  // "Items".
  void DefineProperties(TFiler& filer) override;

 protected:
  std::unique_ptr<TKivGradient> CreateGradient() override;

 private:
  void ReadItems(TStream& stream);
  void WriteItems(TStream& stream);
  TChartSeries* FSeries;
  TSeriesMarksStyle FMarkerStyle = smsLabel;
  int FDrawEvery = 1;
  int FAngle = 0;
  bool FClip = false;
  bool FMultiLine = false;
  TAlignment FTextAlign = taCenter;
  std::unique_ptr<TMargins> FMargins;
  std::unique_ptr<TMarksCallout> FCallout;
  std::unique_ptr<TSeriesMarksSymbol> FSymbol;
  TSeriesMarksPositions FPositions;
  TMarksItems FItems;
};
