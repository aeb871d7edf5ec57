// The chart component: the axis panel completed with four title blocks, the 3D walls, the
// legend, a colour palette chosen by index, zoom and undo-zoom, panning, wheel scrolling and
// the dispatch of a mouse click to the part under the mouse. Also the registries of series,
// function and tool classes, with the operations that create, clone and retype series.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "KiEngine.h"
#include "KiEngineAxis.h"
#include "KiEngineList.h"
#include "KiEngineMarks.h"
#include "KivShape.h"
#include "StringList.h"

class TCustomChart;

// ================================================================ palettes and themes

// The 15 built-in palettes (0x00BBGGRR colours), selected by index 1..15.
extern const std::array<TColor, 22> ExcelPalette;
extern const std::array<TColor, 11> VictorianPalette;
extern const std::array<TColor, 14> PastelsPalette;
extern const std::array<TColor, 8> SolidPalette;
extern const std::array<TColor, 12> ClassicPalette;
extern const std::array<TColor, 9> WebPalette;
extern const std::array<TColor, 14> ModernPalette;
extern const std::array<TColor, 25> RainbowPalette;
extern const std::array<TColor, 13> WindowsXPPalette;
extern const std::array<TColor, 16> MacOSPalette;
extern const std::array<TColor, 15> WindowsVistaPalette;
extern const std::array<TColor, 15> GrayScalePalette;
extern const std::array<TColor, 12> OperaPalette;
extern const std::array<TColor, 8> WarmPalette;
extern const std::array<TColor, 8> CoolPalette;

// The colours of palette index 1..15; empty for any other index.
std::span<const TColor> KivPaletteColors(int index);

// The palette names, "Kivgraf" (index 0) then the 15 palettes, in index order.
class TColorPalettes : public TStringList {
 public:
  // "Default" first when asked, then every name with its palette index as the item's object.
  static void AddTo(TStrings* items, bool addDefault);
  // The palette of the index (none outside 1..15) becomes the chart's own; a TCustomChart
  // remembers the index.
  static void ApplyPalette(TCustomAxisPanel* chart, int index);
  // high = -1 empties the chart's own palette; series of automatic colour are recoloured.
  static void ApplyPalette(TCustomAxisPanel* chart, const TColor* colors, int high);
};
extern TColorPalettes* ColorPalettes;

// Base of colour schemes that restyle the axes.
class TChartTheme : public TPersistent {
  KIV_CLASS(TChartTheme, TPersistent)

 public:
  explicit TChartTheme(TCustomAxisPanel* chart = nullptr) : Chart(chart) {}
  virtual void ChangeAxis(TChartAxis* /*axis*/) {}
  // ChangeAxis for every axis of the chart (the custom ones included).
  virtual void Apply();
  virtual QString Description() const;
  TCustomAxisPanel* Chart;
};

// ================================================================ titles

// A framed shape the user may place anywhere (titles, legend).
class TKivCustomShapePosition : public TKivCustomShape {
  KIV_CLASS(TKivCustomShapePosition, TKivCustomShape)

 public:
  using TKivCustomShape::TKivCustomShape;
  bool CustomPosition() const { return FCustomPosition; }
  void SetCustomPosition(bool v);
  // Setting Left or Top places the shape by hand.
  void SetLeft(int v);
  void SetTop(int v);
  bool IsCustomPositionStored() const { return FCustomPosition != CustomPositionDefault; }
  bool CustomPositionDefault = false;
  void Assign(const TPersistent* source) override;

 protected:
  bool FCustomPosition = false;
};

class TChartTitle : public TKivCustomShapePosition {
  KIV_CLASS(TChartTitle, TKivCustomShapePosition)

 public:
  explicit TChartTitle(TCustomAxisPanel* chart = nullptr);
  ~TChartTitle() override;

  bool AdjustFrame() const { return FAdjustFrame; }
  void SetAdjustFrame(bool v);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TStringList* Text() const { return FText.get(); }
  void SetText(const TStrings* v);
  int VertMargin() const { return FVertMargin; }
  void SetVertMargin(int v);
  // The first line, or empty; setting replaces all lines (none for an empty value).
  QString Caption() const;
  void SetCaption(const QString& v);
  void Clear() { SetCaption(QString()); }
  // Titles at the top; foot titles draw at the bottom.
  bool OnTop() const { return FOnTop; }
  // The rectangle the title took when last drawn.
  const TRect& GetShapeBounds() const { return ShapeBounds; }
  // Visible and the point inside the rectangle last drawn.
  bool Clicked(int x, int y) const;
  // Draws the title and takes its room from the chart rectangle.
  void DrawTitle();
  void Assign(const TPersistent* source) override;
  // Joins the lines with blanks (column separators become blanks too).
  QString TextAsOneLine() const;

 protected:
  bool FOnTop = true;

 private:
  bool FAdjustFrame = true;
  TAlignment FAlignment = taCenter;
  std::unique_ptr<TStringList> FText;
  int FVertMargin = 5;
};

class TChartFootTitle : public TChartTitle {
  KIV_CLASS(TChartFootTitle, TChartTitle)

 public:
  explicit TChartFootTitle(TCustomAxisPanel* chart = nullptr);
};

// ================================================================ walls

class TCustomChartWall : public TKivCustomShape {
  KIV_CLASS(TCustomChartWall, TKivCustomShape)

 public:
  explicit TCustomChartWall(TCustomAxisPanel* chart = nullptr);
  bool AutoHide() const { return FAutoHide; }
  void SetAutoHide(bool v);
  bool Dark3D() const { return FDark3D; }
  void SetDark3D(bool v);
  int EndPosition() const { return FEndPosition; }
  void SetEndPosition(int v);
  int StartPosition() const { return FStartPosition; }
  void SetStartPosition(int v);
  int Size() const { return FSize; }
  void SetSize(int v);
  // The colour a wall starts with; the colour streams only when it differs.
  TColor ColorDefault = clDefault;
  bool IsColorStored() const { return Color() != ColorDefault; }

  TCustomAxisPanel* Chart() const;
  // Walls on, the wall visible and not hidden automatically.
  bool ShouldDraw() const;
  bool ApplyDark3D() const;
  // Vertical extent of the left, right and back walls.
  void CalcPositions(int& first, int& last) const;
  void Assign(const TPersistent* source) override;

 private:
  bool FAutoHide = false;
  bool FDark3D = true;
  int FEndPosition = 100;
  int FStartPosition = 0;
  int FSize = 0;
};

class TChartWall : public TCustomChartWall {
  KIV_CLASS(TChartWall, TCustomChartWall)

 public:
  using TCustomChartWall::TCustomChartWall;
};

class TChartBackWall : public TChartWall {
  KIV_CLASS(TChartBackWall, TChartWall)

 public:
  explicit TChartBackWall(TCustomAxisPanel* chart = nullptr);
};

class TChartLeftWall : public TChartWall {
  KIV_CLASS(TChartLeftWall, TChartWall)

 public:
  explicit TChartLeftWall(TCustomAxisPanel* chart = nullptr);
};

class TChartBottomWall : public TChartWall {
  KIV_CLASS(TChartBottomWall, TChartWall)

 public:
  explicit TChartBottomWall(TCustomAxisPanel* chart = nullptr);
};

class TChartRightWall : public TChartWall {
  KIV_CLASS(TChartRightWall, TChartWall)

 public:
  explicit TChartRightWall(TCustomAxisPanel* chart = nullptr);
};

// The four walls of a chart.
class TChartWalls : public TPersistent {
  KIV_CLASS(TChartWalls, TPersistent)

 public:
  explicit TChartWalls(TCustomAxisPanel* chart = nullptr);
  ~TChartWalls() override;
  TChartBackWall* Back() const { return FBack.get(); }
  TChartBottomWall* Bottom() const { return FBottom.get(); }
  TChartLeftWall* Left() const { return FLeft.get(); }
  TChartRightWall* Right() const { return FRight.get(); }
  // The chart's View3DWalls.
  bool Visible() const;
  void SetVisible(bool v);
  // Sets the size of all four walls.
  void SetSize(int v);
  void Assign(const TPersistent* source) override;

 private:
  TCustomAxisPanel* FChart;
  std::unique_ptr<TChartBackWall> FBack;
  std::unique_ptr<TChartBottomWall> FBottom;
  std::unique_ptr<TChartLeftWall> FLeft;
  std::unique_ptr<TChartRightWall> FRight;
};

// ================================================================ legend

enum TLegendAlignment { laLeft, laRight, laTop, laBottom };
enum TCheckBoxesStyle { cbsCheck, cbsRadio };
enum TLegendStyle { lsAuto, lsSeries, lsValues, lsLastValues, lsSeriesGroups };
enum TLegendSymbolPosition { spLeft, spRight };
enum TLegendSymbolSize { lcsPercent, lcsPixels };
extern const TEnumInfo LegendAlignmentInfo;
extern const TEnumInfo CheckBoxesStyleInfo;
extern const TEnumInfo LegendStyleInfo;
extern const TEnumInfo LegendTextStyleInfo;
extern const TEnumInfo LegendSymbolPositionInfo;
extern const TEnumInfo LegendSymbolSizeInfo;

class LegendException : public ChartException {
 public:
  using ChartException::ChartException;
};

class TCustomChartLegend;

using TSymbolDrawEvent =
    std::function<void(TPersistent* sender, TChartSeries* series, int valueIndex, const TRect& r)>;
using TLegendCalcSize = std::function<void(TCustomChartLegend* sender, int& size)>;

class TLegendSymbol : public TPersistent {
  KIV_CLASS(TLegendSymbol, TPersistent)

 public:
  explicit TLegendSymbol(TCustomChartLegend* legend = nullptr);
  ~TLegendSymbol() override;
  bool Continuous() const { return FContinuous; }
  void SetContinuous(bool v);
  bool DefaultPen() const { return FDefaultPen; }
  void SetDefaultPen(bool v);
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  TChartPen* Pen() const { return FPen.get(); }
  void SetPen(const TChartPen* v) { FPen->Assign(v); }
  TLegendSymbolPosition Position() const { return FPosition; }
  void SetPosition(TLegendSymbolPosition v);
  TKivShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v) { FShadow->Assign(v); }
  bool Squared() const { return FSquared; }
  void SetSquared(bool v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  int Width() const { return FWidth; }
  void SetWidth(int v);
  TLegendSymbolSize WidthUnits() const { return FWidthUnits; }
  void SetWidthUnits(TLegendSymbolSize v);
  TNamedHandler<TSymbolDrawEvent> OnDraw;

  // The symbol's width in pixels for a legend whose texts are textWidth wide.
  int CalcWidth(int textWidth, int itemHeight) const;
  // Shadow, pen (unless DefaultPen), gradient or colour, then the rectangle.
  void Draw(TColor color, TRect rect);
  void Assign(const TPersistent* source) override;

 private:
  void Changed();
  TCustomChartLegend* FLegend;
  bool FContinuous = false;
  bool FDefaultPen = true;
  std::unique_ptr<TKivGradient> FGradient;
  std::unique_ptr<TChartPen> FPen;
  TLegendSymbolPosition FPosition = spLeft;
  std::unique_ptr<TKivShadow> FShadow;
  bool FSquared = false;
  bool FVisible = true;
  int FWidth = 20;
  TLegendSymbolSize FWidthUnits = lcsPercent;
};

class TLegendTitle : public TKivShape {
  KIV_CLASS(TLegendTitle, TKivShape)

 public:
  explicit TLegendTitle(TCustomAxisPanel* chart = nullptr);
  ~TLegendTitle() override;
  TStringList* Text() const { return FText.get(); }
  void SetText(const TStrings* v);
  TAlignment TextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TAlignment v);
  bool HasText() const;
  // Measured in the canvas with the title's font.
  int TotalWidth();
  int TotalHeight();
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TStringList> FText;
  TAlignment FTextAlignment = taLeftJustify;
};

class TLegendItem {
 public:
  TAlignment Align = taLeftJustify;
  int Left = 0, Top = 0;
  QString Text, Text2;
  TRect SymbolRect{};
};

// The listed items, created on demand. Changing a text makes the list custom: the legend then
// draws the stored texts, positions and symbols.
class TLegendItems {
 public:
  explicit TLegendItems(TCustomChartLegend* legend) : FLegend(legend) {}
  TLegendItem& Item(int index);
  int Count() const { return int(FItems.size()); }
  void SetText(int index, const QString& text);
  void SetText2(int index, const QString& text);
  bool Custom() const { return FCustom; }
  void Clear();

 private:
  TCustomChartLegend* FLegend;
  std::vector<TLegendItem> FItems;
  bool FCustom = false;
};

// The legend's gradient runs from silver on the right to white.
class TChartLegendGradient : public TKivGradient {
  KIV_CLASS(TChartLegendGradient, TKivGradient)

 public:
  explicit TChartLegendGradient(TNotifyCallback onChange = {});
};

class TCustomChartLegend : public TKivCustomShapePosition {
  KIV_CLASS(TCustomChartLegend, TKivCustomShapePosition)

 public:
  explicit TCustomChartLegend(TCustomAxisPanel* chart = nullptr);
  ~TCustomChartLegend() override;

  TLegendAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TLegendAlignment v);
  bool CheckBoxes() const { return FCheckBoxes; }
  void SetCheckBoxes(bool v);
  TCheckBoxesStyle CheckBoxesStyle() const { return FCheckBoxesStyle; }
  // Switching to radio leaves only the first active shown series active.
  void SetCheckBoxesStyle(TCheckBoxesStyle v);
  int ColorWidth() const { return FSymbol->Width(); }
  void SetColorWidth(int v) { FSymbol->SetWidth(v); }
  bool CurrentPage() const { return FCurrentPage; }
  void SetCurrentPage(bool v);
  TChartHiddenPen* DividingLines() const { return FDividingLines.get(); }
  void SetDividingLines(const TChartPen* v) { FDividingLines->Assign(v); }
  int FirstValue() const { return FFirstValue; }
  // LegendException for a negative value.
  void SetFirstValue(int v);
  bool FontSeriesColor() const { return FFontSeriesColor; }
  void SetFontSeriesColor(bool v);
  int HorizMargin() const { return FHorizMargin; }
  void SetHorizMargin(int v);
  bool Inverted() const { return FInverted; }
  void SetInverted(bool v);
  int LeftPercent() const { return FLeftPercent; }
  void SetLeftPercent(int v);
  int TopPercent() const { return FTopPercent; }
  void SetTopPercent(int v);
  TLegendStyle LegendStyle() const { return FLegendStyle; }
  void SetLegendStyle(TLegendStyle v);
  int MaxNumRows() const { return FMaxNumRows; }
  void SetMaxNumRows(int v);
  TKivUnits PositionUnits() const { return FPositionUnits; }
  void SetPositionUnits(TKivUnits v);
  bool ResizeChart() const { return FResizeChart; }
  void SetResizeChart(bool v);
  TLegendSymbol* Symbol() const { return FSymbol.get(); }
  void SetSymbol(const TLegendSymbol* v) { FSymbol->Assign(v); }
  TLegendTextStyle TextStyle() const { return FTextStyle; }
  void SetTextStyle(TLegendTextStyle v);
  TLegendTitle* Title() const { return FTitle.get(); }
  void SetTitle(const TLegendTitle* v) { FTitle->Assign(v); }
  int TopPos() const { return FTopPos; }
  void SetTopPos(int v);
  int VertMargin() const { return FVertMargin; }
  void SetVertMargin(int v);
  int VertSpacing() const { return FVertSpacing; }
  void SetVertSpacing(int v);
  TChartPen* Frame() const { return Pen(); }

  // The series whose values are listed; null: chosen automatically.
  TChartSeries* Series = nullptr;
  TLegendItems& Items() { return FItems; }
  // The extra room a scroll bar reserves inside the legend.
  TLegendCalcSize OnCalcSize;

  // Layout results of the last drawing.
  const TRect& GetRectLegend() const { return ShapeBounds; }
  int NumRows() const { return FNumRows; }
  int NumCols() const { return FNumCols; }
  int LastValue() const { return FLastValue; }
  int TotalLegendItems() const { return FTotalItems; }
  int SymbolWidth() const { return FSymbolWidth; }
  int ColumnWidth(int i) const { return FColumnWidths[size_t(i)]; }
  void SetColumnWidth(int i, int w) { FColumnWidths[size_t(i)] = w; }
  bool ColumnWidthAuto = true;

  TLegendStyle ResolvedStyle() const;
  bool ShouldDraw() const;
  bool HasCheckBoxes() const;
  bool GetVertical() const { return FAlignment == laLeft || FAlignment == laRight; }
  int CalcItemHeight();
  int FirstItemTop();
  // The text of an item by the resolved style.
  QString FormattedLegend(int index);
  // The series' legend text of a value in TextStyle, lines joined with blanks.
  QString FormattedValue(TChartSeries* series, int valueIndex);
  TChartSeries* GetLegendSeries() const;
  // Number of listed items before paging and FirstValue.
  int ItemCount() const;
  // The index-th series shown in the legend (active only without check boxes).
  TChartSeries* ShownSeries(int index) const;
  // Lays out, draws and takes room from the chart rectangle.
  void DrawLegend();
  // The item under the point, -1 when none.
  int Clicked(int x, int y);
  // Check-box clicks; true when handled.
  bool DoMouseDown(int index);
  void PrepareSymbolPen();
  void Assign(const TPersistent* source) override;

 protected:
  TCustomChart* Chart() const;
  std::unique_ptr<TKivGradient> CreateGradient() override;

 private:
  friend class TLegendItems;
  struct TLayout;
  void CollectTexts(TLayout& l, bool measure);
  void LayoutVertical(TLayout& l);
  void LayoutHorizontal(TLayout& l);
  void PlaceColumns(TLayout& l, int x);
  void DrawItems(TLayout& l);
  void DrawItem(TLayout& l, int slot);
  void ResizeChartArea();
  int TitleHeightPart();
  int FrameWidth() const;
  int ExtraSize();

  TLegendAlignment FAlignment = laRight;
  bool FCheckBoxes = false;
  TCheckBoxesStyle FCheckBoxesStyle = cbsCheck;
  bool FCurrentPage = true;
  std::unique_ptr<TChartHiddenPen> FDividingLines;
  int FFirstValue = 0;
  bool FFontSeriesColor = false;
  int FHorizMargin = 0;
  bool FInverted = false;
  int FLeftPercent = 0, FTopPercent = 0;
  TLegendStyle FLegendStyle = lsAuto;
  int FMaxNumRows = 10;
  TKivUnits FPositionUnits = muPixels;
  bool FResizeChart = true;
  std::unique_ptr<TLegendSymbol> FSymbol;
  TLegendTextStyle FTextStyle = ltsLeftValue;
  std::unique_ptr<TLegendTitle> FTitle;
  int FTopPos = 10;
  int FVertMargin = 0;
  int FVertSpacing = 0;
  TLegendItems FItems{this};

  int FLastValue = -1;
  int FTotalItems = 0;
  int FNumRows = 0, FNumCols = 0;
  int FSymbolWidth = 0;
  std::array<int, 2> FColumnWidths{0, 0};
  bool FTitleDrawn = false;
};

class TChartLegend : public TCustomChartLegend {
  KIV_CLASS(TChartLegend, TCustomChartLegend)

 public:
  using TCustomChartLegend::TCustomChartLegend;
};

// ================================================================ the chart

enum TChartClickedPartStyle {
  cpNone,
  cpLegend,
  cpAxis,
  cpSeries,
  cpTitle,
  cpFoot,
  cpChartRect,
  cpSeriesMarks,
  cpSubTitle,
  cpSubFoot,
  cpAxisTitle
};

struct TChartClickedPart {
  TChartClickedPartStyle Part = cpNone;
  int PointIndex = -1;
  TChartSeries* ASeries = nullptr;
  TChartAxis* AAxis = nullptr;
};

struct TAxisSavedScales {
  bool Auto = true, AutoMin = true, AutoMax = true;
  double Min = 0, Max = 0;
};
using TAllAxisSavedScales = std::vector<TAxisSavedScales>;

using TChartAllowScrollEvent =
    std::function<void(TChartAxis* sender, double& aMin, double& aMax, bool& allowScroll)>;
using TChartClickAxis = std::function<void(TCustomChart* sender, TChartAxis* axis, TMouseButton button,
                                           TShiftState shift, int x, int y)>;
using TChartClick =
    std::function<void(TCustomChart* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TChartClickSeries = std::function<void(TCustomChart* sender, TChartSeries* series, int valueIndex,
                                             TMouseButton button, TShiftState shift, int x, int y)>;
using TChartClickTitle = std::function<void(TCustomChart* sender, TChartTitle* title, TMouseButton button,
                                            TShiftState shift, int x, int y)>;
using TOnGetLegendPos = std::function<void(TCustomChart* sender, int index, int& x, int& y, int& xColor)>;
using TOnGetLegendRect = std::function<void(TCustomChart* sender, TRect& rect)>;
using TOnGetLegendText =
    std::function<void(TCustomAxisPanel* sender, TLegendStyle legendStyle, int index, QString& legendText)>;

// Settings of the chart unit; a program may change them.
// Each animated zoom frame moves the axes by 1/AnimatedZoomFactor of the rest of the way (3).
extern double AnimatedZoomFactor;
// Keys that must be held to start panning (none).
extern TShiftState KivScrollKeyShift;
// Whether the wheel scrolls the vertical axes (true).
extern bool KivUseMouseWheel;
extern void (*KivNewChartHook)(TCustomChart* chart);
extern void (*KivThemeSelectorHook)();
extern const TClassInfo* KivPageNumToolClass;
extern const TClassInfo* KivAntiAliasCanvas;
// One wheel notch in the units the window reports.
constexpr int KivWheelDelta = 120;

class TCustomChart : public TCustomAxisPanel {
  KIV_CLASS(TCustomChart, TCustomAxisPanel)

 public:
  explicit TCustomChart(TComponent* owner);
  ~TCustomChart() override;
  TCustomChart* AsChart() override { return this; }
  const TCustomChart* AsChart() const override { return this; }

  // Tells the active tools of a mouse event, in list order, until one leaves MouseCancelled set;
  // the panel's own broadcast (to its listeners) keeps its name beside it.
  using TCustomAxisPanel::BroadcastMouseEvent;
  void BroadcastMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y);

  // Owned parts.
  TChartTitle* Title() const { return FTitle.get(); }
  TChartTitle* SubTitle() const { return FSubTitle.get(); }
  TChartFootTitle* Foot() const { return FFoot.get(); }
  TChartFootTitle* SubFoot() const { return FSubFoot.get(); }
  void SetTitle(const TChartTitle* v) { FTitle->Assign(v); }
  void SetSubTitle(const TChartTitle* v) { FSubTitle->Assign(v); }
  void SetFoot(const TChartTitle* v) { FFoot->Assign(v); }
  void SetSubFoot(const TChartTitle* v) { FSubFoot->Assign(v); }
  TChartWalls* Walls() const { return FWalls.get(); }
  TChartBackWall* GetBackWall() const { return FWalls->Back(); }
  TChartBackWall* BackWall() const { return GetBackWall(); }
  TChartBottomWall* BottomWall() const { return FWalls->Bottom(); }
  TChartLeftWall* LeftWall() const { return FWalls->Left(); }
  TChartRightWall* RightWall() const { return FWalls->Right(); }
  void SetBackWall(const TChartWall* v) { BackWall()->Assign(v); }
  void SetBottomWall(const TChartWall* v) { BottomWall()->Assign(v); }
  void SetLeftWall(const TChartWall* v) { LeftWall()->Assign(v); }
  void SetRightWall(const TChartWall* v) { RightWall()->Assign(v); }
  TChartLegend* Legend() const { return FLegend.get(); }
  void SetLegend(const TChartLegend* v) { FLegend->Assign(v); }
  TChartPen* Frame() const { return BackWall() ? BackWall()->Pen() : nullptr; }
  void SetFrame(const TChartPen* v) {
    if (TChartPen* p = Frame()) p->Assign(v);
  }

  TMouseButton ScrollMouseButton() const { return FScrollMouseButton; }
  void SetScrollMouseButton(TMouseButton v) { FScrollMouseButton = v; }
  int DeviceID() const { return FDeviceID; }
  void SetDeviceID(int v) { FDeviceID = v; }
  int ColorPaletteIndex() const { return FColorPaletteIndex; }
  void SetColorPaletteIndex(int v);
  // Stores the index without applying it (the palette was applied by the caller).
  void StoreColorPaletteIndex(int v) { FColorPaletteIndex = v; }
  void SetBackColor(TColor v);
  TColor BackColor() const { return BackWall()->Color(); }

  TNamedHandler<TChartAllowScrollEvent> OnAllowScroll;
  TNamedHandler<TChartClickAxis> OnClickAxis;
  TNamedHandler<TChartClick> OnClickBackground;
  TNamedHandler<TChartClick> OnClickLegend;
  TNamedHandler<TChartClickSeries> OnClickSeries;
  TNamedHandler<TChartClickTitle> OnClickTitle;
  TNamedHandler<TOnGetLegendPos> OnGetLegendPos;
  TNamedHandler<TOnGetLegendRect> OnGetLegendRect;
  TNamedHandler<TOnGetLegendText> OnGetLegendText;

  // Zoom and scroll.
  void DoZoom(double topI, double topF, double botI, double botF, double leftI, double leftF, double rightI,
              double rightF);
  void ZoomRect(const TRect& rect);
  void ZoomPercent(double percent);
  virtual void CalcZoomPoints();
  void UndoZoom() override;
  void SaveScales(TAllAxisSavedScales& scales);
  void RestoreScales(const TAllAxisSavedScales& scales);
  bool ScalesSaved() const { return FScalesSaved; }

  // Hit tests and texts.
  TChartClickedPart CalcClickedPart(const TPoint& p, bool onlyClickable = false);
  QString AxisTitleOrName(TChartAxis* axis);
  QString FormattedLegend(int index);
  QString FormattedValueLegend(TChartSeries* series, int valueIndex) override;
  TChartSeries* GetASeries() const;
  void SeriesUp(TChartSeries* series);
  void SeriesDown(TChartSeries* series);
  void NextPage() { Pages()->NextPage(); }
  void PreviousPage() { Pages()->PreviousPage(); }
  // Series leave the chart; they are not freed.
  void RemoveAllSeries();
  // Whether any active series draws on axes (or none is active).
  bool ActiveSeriesUseAxis() const;

  // What the axis panel leaves to the chart.
  TColor GetBackColor() override;
  void CalcWallsRect() override;
  int CalcWallSize(const TChartAxis* axis) override;
  void DrawTitlesAndLegend(bool beforeSeries) override;
  void DrawLegendShape(const TRect& rect) override;
  void DrawWalls() override;
  bool IsFreeSeriesColor(TColor color, bool checkBackground, TChartSeries* series) override;
  bool DrawLeftWallFirst();
  bool DrawRightWallAfter();

  // Mouse.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Tools first, then one vertical scroll per notch of KivWheelDelta.
  bool MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  void DoMouseWheelDown(TShiftState shift, TPoint mousePos);
  void DoMouseWheelUp(TShiftState shift, TPoint mousePos);
  // Repaints from the kept image, with the zoom band over it while a zoom drag is on.
  void Paint() override;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  // The chart offers no data sources of its own to a series.
  void FillSeriesSourceItems(TChartSeries* /*series*/, const std::function<void(const QString&)>& /*proc*/) override {}
  // The value lists of the series that the list's series takes its data from.
  void FillValueSourceItems(TChartValueList* list, const std::function<void(const QString&)>& proc) override;
  void Assign(const TPersistent* source) override;
  // The settings the parts' own Assign leaves out (bevels, border width, zoom limits, axes'
  // depth positions, shadows' clipping): Assign does not copy them, a caller that wants the
  // whole look of another chart calls this after it.
  void AssignPartsLeftOut(const TCustomChart* source);
  void DefineProperties(TFiler& filer) override;

 private:
  bool DispatchClick(const TChartClickedPart& part, TMouseButton button, TShiftState shift, int x, int y);
  bool StartZoomOrPanning(TMouseButton button, TShiftState shift, int x, int y);
  void BroadcastToolWheel(TWheelMouseEvent event, int delta, int x, int y);
  bool PanDirection(bool horizontal, int newPos, int oldPos);
  void ScrollVerticalAxes(bool up);
  void SaveScalesOnce();
  void RepaintZoomBand();
  bool TitleClick(TChartTitle* title, TMouseButton button, TShiftState shift, int x, int y);
  // Walls.
  void PrepareWallCanvas(TCustomChartWall* wall);
  void DrawBackWall();
  void DrawLeftWall();
  void DrawRightWall();
  void DrawBottomWall();
  bool DrawWallFirst(int x);
  void DrawWallsInFront();
  void DrawTitles(bool custom);

  std::unique_ptr<TChartTitle> FTitle, FSubTitle;
  std::unique_ptr<TChartFootTitle> FFoot, FSubFoot;
  std::unique_ptr<TChartWalls> FWalls;
  std::unique_ptr<TChartLegend> FLegend;
  TAllAxisSavedScales FSavedScales;
  bool FScalesSaved = false;
  int FColorPaletteIndex = 0;
  TMouseButton FScrollMouseButton = mbRight;
  int FDeviceID = 10;
  int FWheelRemainder = 0;
};

// Publishes the chart for streaming.
class TChart : public TCustomChart {
  KIV_CLASS(TChart, TCustomChart)

 public:
  using TCustomChart::TCustomChart;
  // The series list as the property table reads it.
  TChartSeriesList* SeriesListObject() const { return &SeriesList(); }
};

// ================================================================ class registries

class TKivSeriesType {
 public:
  const TClassInfo* SeriesKind = nullptr;    // null: a function-only entry
  const TClassInfo* FunctionKind = nullptr;  // null: a plain series entry
  // Held as ids so that a language switch changes the caption.
  TKivTextRef CaptionText;
  TKivTextRef GalleryTab;
  int SampleSeriesCount = 2;
  int VariantIndex = 0;
  QString Caption() const { return CaptionText.Text(); }
  QString Tab() const { return GalleryTab.Text(); }
};

class TKivSeriesTypes {
 public:
  int Count() const { return int(FItems.size()); }
  TKivSeriesType* Get(int index) const { return FItems.at(size_t(index)).get(); }
  // The first entry with the series class and no function; null when none.
  TKivSeriesType* Find(const TClassInfo* seriesClass) const;
  void Append(std::unique_ptr<TKivSeriesType> entry) { FItems.push_back(std::move(entry)); }
  void RemoveIf(const std::function<bool(const TKivSeriesType&)>& pred);
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TKivSeriesType>> FItems;
};

class TKivToolTypes {
 public:
  int Count() const { return int(FItems.size()); }
  const TClassInfo* Get(int index) const { return FItems.at(size_t(index)); }
  int IndexOf(const TClassInfo* cls) const;
  void Add(const TClassInfo* cls) { FItems.push_back(cls); }
  void Remove(const TClassInfo* cls);
  void Clear() { FItems.clear(); }

 private:
  std::vector<const TClassInfo*> FItems;
};

// Created on first use; emptied at the chart unit's shut-down.
TKivSeriesTypes& KivSeriesTypes();
TKivToolTypes& KivToolTypes();

void RegisterKivSeriesFunction(const TClassInfo* seriesClass, const TClassInfo* functionClass,
                               TKivTextRef description, TKivTextRef galleryPage, int numGallerySeries,
                               int subIndex);
void RegisterKivSeries(const TClassInfo* seriesClass, TKivTextRef description, TKivTextRef galleryPage,
                       int numGallerySeries);
void RegisterKivSeries(const TClassInfo* seriesClass, TKivTextRef description);
void RegisterKivFunction(const TClassInfo* functionClass, TKivTextRef description,
                         TKivTextRef galleryPage, int numGallerySeries);
void RegisterKivBasicFunction(const TClassInfo* functionClass, TKivTextRef description);
void UnRegisterKivSeries(std::initializer_list<const TClassInfo*> seriesClasses);
void UnRegisterKivFunctions(std::initializer_list<const TClassInfo*> functionClasses);
void RegisterKivTools(std::initializer_list<const TClassInfo*> toolClasses);
void UnRegisterKivTools(std::initializer_list<const TClassInfo*> toolClasses);
// The first nine standard series types, on the "Standard" page.
void RegisterKivStandardSeries();

QString GetGallerySeriesName(const TChartSeries* series);
QString GetNewSeriesName(const TComponent* owner);
TChartSeries* CreateNewSeries(TComponent* owner, TCustomAxisPanel* chart, const TClassInfo* seriesClass,
                              const TClassInfo* functionClass = nullptr);
TKivFunction* CreateNewKivFunction(TChartSeries* series, const TClassInfo* functionClass);
TChartSeries* CloneChartSeries(TChartSeries* series);
TChartSeries* CloneChartSeries(TChartSeries* series, TCustomAxisPanel* chart);
TChartSeries* CloneChartSeries(TChartSeries* series, TComponent* owner, TCustomAxisPanel* chart);
TKivCustomTool* CloneChartTool(TKivCustomTool* tool, TComponent* owner);
// The series is replaced by one of the new class; series points at the new one.
void ChangeSeriesType(TChartSeries*& series, const TClassInfo* newClass);
void ChangeAllSeriesType(TCustomAxisPanel* chart, const TClassInfo* newClass);
void AssignSeries(TChartSeries*& oldSeries, TChartSeries*& newSeries);
void PaintSeriesLegend(TChartSeries* series, TCanvas3D* canvas, const TRect& rect, TCustomAxisPanel* chart);
// The editor icon of the series class registered under className, for classes that have no
// bitmap resource: its gallery picture shrunk to kKivSeriesIconSize pixels, transparent around
// it, drawn on first use and kept. Null for a name that is no creatable series class, or
// without a GUI application to draw with.
inline constexpr int kKivSeriesIconSize = 16;
QImage KivSeriesClassIcon(const QString& className);
