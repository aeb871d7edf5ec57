// The financial series drawn from OHLC data: candlesticks (also as OHLC bars, open-close
// boxes or a line through the closes, coloured up or down), the volume series (a vertical line
// per point from a base level) and the Darvas series (candles with the boxes of confirmed tops
// and bottoms behind them). They draw from the draw context, like every line-type series.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "KivOHLC.h"

enum TCandleStyle { csCandleStick, csCandleBar, csOpenClose, csLine };
extern const TEnumInfo CandleStyleInfo;
enum TCandleColorStyle { cssRelativeToOpen, cssRelativeToClose };
extern const TEnumInfo CandleColorStyleInfo;

// Screen geometry of one candle.
struct TCandleItem {
  int yOpen = 0, yClose = 0, yHigh = 0, yLow = 0;
  int x = 0;
  int HalfWidthLeft = 0, HalfWidthRight = 0;
};

class TCandleSeries : public TOHLCSeries {
  KIV_CLASS(TCandleSeries, TOHLCSeries)

 public:
  explicit TCandleSeries(TComponent* owner);
  ~TCandleSeries() override;

  TCandleStyle CandleStyle() const { return FCandleStyle; }
  // The line style hides the pointer (there are no bodies), the others show it.
  void SetCandleStyle(TCandleStyle value);
  int CandleWidth() const { return FCandleWidth; }
  void SetCandleWidth(int value) { SetIntegerProperty(FCandleWidth, value); }
  TCandleColorStyle ColorStyle() const { return FColorStyle; }
  void NotifyValue(TValueEvent event, int index) override;
  void DoBeforeDrawChart() override;
  void SetColorStyle(TCandleColorStyle value);
  // Solid bodies and their dark sides are the pointer's switches (this hides the line
  // series' own Dark3D, which candles do not use).
  bool Draw3D() const { return Pointer()->Draw3D(); }
  void SetDraw3D(bool value) { Pointer()->SetDraw3D(value); }
  bool Dark3D() const { return Pointer()->Dark3D(); }
  void SetDark3D(bool value) { Pointer()->SetDark3D(value); }
  TColor UpCloseColor() const { return FUpCloseGradient->StartColor(); }
  void SetUpCloseColor(TColor value) { FUpCloseGradient->SetStartColor(value); }
  TColor DownCloseColor() const { return FDownCloseGradient->StartColor(); }
  void SetDownCloseColor(TColor value) { FDownCloseGradient->SetStartColor(value); }
  TKivGradient* UpCloseGradient() const { return FUpCloseGradient.get(); }
  void SetUpCloseGradient(const TKivGradient* value) { FUpCloseGradient->Assign(value); }
  TKivGradient* DownCloseGradient() const { return FDownCloseGradient.get(); }
  void SetDownCloseGradient(const TKivGradient* value) { FDownCloseGradient->Assign(value); }
  TChartPen* HighLowPen() const { return FHighLowPen.get(); }
  void SetHighLowPen(const TChartPen* value) { FHighLowPen->Assign(value); }
  bool ShowOpenTick() const { return FShowOpenTick; }
  void SetShowOpenTick(bool value) { SetBooleanProperty(FShowOpenTick, value); }
  bool ShowCloseTick() const { return FShowCloseTick; }
  void SetShowCloseTick(bool value) { SetBooleanProperty(FShowCloseTick, value); }
  // The candle outline: the pointer's pen (published as "Pen").
  TChartPen* CandlePen() const { return Pointer()->Pen(); }
  void SetCandlePen(const TChartPen* value) { Pointer()->Pen()->Assign(value); }

  int AddCandle(TDateTime date, double open, double high, double low, double close) {
    return AddOHLC(date, open, high, low, close);
  }
  // Whether the candle counts as up (its close above its open, or above the previous close).
  bool IsUpCandle(int index) const;
  TKivGradient* CalculateGradient(int index) const;
  // The point's own colour, else the start colour of its up or down gradient.
  TColor CalculateColor(int index) const;
  TColor LegendItemColor(int index) const override { return CalculateColor(index); }
  // The pixels of the candle in the current draw context.
  TCandleItem CalcItem(int index) const;

  double MaxYValue() override;
  double MinYValue() override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TCustomSeries::Clicked;
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) override;
  using TCustomLineSeries::DrawLegendShape;
  void GalleryChanged3D(bool is3D) override;
  void PrepareForGallery(bool enabled) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  QString GetEditorClass() const override { return QStringLiteral("TCandleEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  // The wick pen: its own colour, or the candle pen's while automatic.
  void SelectHighLowPen(TCanvas3D* canvas);
  // The outline of a body: hidden, in the candle's colour for a flat body, else the pen's own.
  void SelectBodyPen(TCanvas3D* canvas, bool flat, TColor color);
  // The gradient that fills the body, or null when gradients are off.
  TKivGradient* BodyGradient(int index) const;
  // The 2D body as drawn (one-pixel adjustments included).
  TRect BodyRect2D(const TCandleItem& item) const;
  void DrawSolidCandle(int index, TCandleItem item, TColor color);
  void DrawFlatCandle(int index, TCandleItem item, TColor color);
  void DrawBar(const TCandleItem& item, TColor color);
  void DrawCloseLine(int index, const TCandleItem& item, TColor color);
  bool ClickedCandle(const TCandleItem& item, const TPoint& p, const TPoint* previous) const;
  // +1 up, -1 down by the candle's own values; 0 on a tie, which the candle before decides.
  int OwnDirection(int index) const;

  TCandleStyle FCandleStyle = csCandleStick;
  int FCandleWidth = 4;
  TCandleColorStyle FColorStyle = cssRelativeToOpen;
  std::unique_ptr<TKivGradient> FUpCloseGradient;
  std::unique_ptr<TKivGradient> FDownCloseGradient;
  std::unique_ptr<TChartPen> FHighLowPen;
  bool FShowOpenTick = true;
  bool FShowCloseTick = true;
  // The previous close's pixel, for the line style.
  TPoint FPreviousClose{};
  // Up or down of the candles being drawn, from FUpFirst on (empty outside a draw).
  std::vector<bool> FUpWhileDrawing;
  int FUpFirst = 0;
  // Up or down of every candle, decided front to back when asked outside a draw, and kept until
  // the values change (a notified change, another count, a changed list whose statistics are
  // stale), the colour style changes or the chart paints again.
  struct TUpDecisions {
    std::vector<bool> Up;
    bool Valid = false;
    TCandleColorStyle Style = cssRelativeToOpen;
    uint64_t OpenChanges = 0, CloseChanges = 0;  // the lists' change counts when decided
  };
  mutable TUpDecisions FUpDecisions;
};

// ---------------------------------------------------------------- volume

class TVolumeSeries : public TCustomSeries {
  KIV_CLASS(TVolumeSeries, TCustomSeries)

 public:
  explicit TVolumeSeries(TComponent* owner);

  TChartValueList* VolumeValues() const { return YValues(); }
  void SetVolumeValues(const TChartValueList* list) { SetYValues(list); }
  bool UseYOrigin() const { return FUseYOrigin; }
  void SetUseYOrigin(bool value) { SetBooleanProperty(FUseYOrigin, value); }
  double YOrigin() const { return FYOrigin; }
  void SetYOrigin(double value) { SetDoubleProperty(FYOrigin, value); }

  // The pixel row where the lines start, in the current draw context.
  int OriginPosition() const;
  void DrawValue(const TChartDrawContext& context, int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TCustomSeries::Clicked;
  void PrepareLegendCanvas(TCanvas3D* canvas);
  using TChartSeries::PrepareLegendCanvas;
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) override;
  using TCustomLineSeries::DrawLegendShape;
  void CalcHorizMargins(int& left, int& right) override;
  void SetSeriesColor(TColor color) override;
  int NumSampleValues() const override { return 40; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  QString GetEditorClass() const override { return QStringLiteral("TVolumeSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  bool FUseYOrigin = false;
  double FYOrigin = 0;
  // The colour the canvas pen was last prepared with.
  TColor FLastColor = clNone;
};

// ---------------------------------------------------------------- Darvas boxes

// Point indices of one box: where it starts and ends, and the points of its top and bottom.
struct TDarvasBox {
  int First = 0, Top = 0, Last = 0, Bottom = 0;
  bool operator==(const TDarvasBox&) const = default;
};

// The boxes of the first min(size) points of a run of highs and lows (see
// TDarvasSeries::CalculateBoxes); none for no points.
std::vector<TDarvasBox> KivFindDarvasBoxes(std::span<const double> highs, std::span<const double> lows);

class TDarvasSeries : public TCandleSeries {
  KIV_CLASS(TDarvasSeries, TCandleSeries)

 public:
  explicit TDarvasSeries(TComponent* owner);
  ~TDarvasSeries() override;

  TChartBrush* BoxBrush() const { return FBoxBrush.get(); }
  void SetBoxBrush(const TChartBrush* value) { FBoxBrush->Assign(value); }
  TChartPen* BoxPen() const { return FBoxPen.get(); }
  void SetBoxPen(const TChartPen* value) { FBoxPen->Assign(value); }

  // The boxes and their screen rectangles of the last paint.
  const std::vector<TDarvasBox>& Boxes() const { return FBoxes; }
  const std::vector<TRect>& BoxRects() const { return FBoxRects; }
  int BoxCount() const { return int(FBoxes.size()); }
  // Finds the boxes and their rectangles in the current draw context.
  void CalculateBoxes();
  // The first box holding the point, or -1.
  int ClickedBox(int x, int y) const;

  void DrawAllValues(const TChartDrawContext& context) override;
  void Assign(const TPersistent* source) override;

 private:
  void DrawBoxes();
  std::unique_ptr<TChartBrush> FBoxBrush;
  std::unique_ptr<TChartPen> FBoxPen;
  std::vector<TDarvasBox> FBoxes;
  std::vector<TRect> FBoxRects;
};
