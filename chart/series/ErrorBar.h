// Series that show a range at each point: the error series (a whisker of the point's error,
// with or without its bar) and the high-low series (the band between a line through the highs
// and a line through the lows). The high-low base is shared with the high-low line series.
#pragma once

#include <memory>

#include "KivBar.h"

enum TErrorSeriesStyle { essLeft, essRight, essLeftRight, essTop, essBottom, essTopBottom };
extern const TEnumInfo ErrorSeriesStyleInfo;
enum TErrorWidthUnits { ewuPercent, ewuPixels };
extern const TEnumInfo ErrorWidthUnitsInfo;

class TCustomErrorSeries : public TBarSeries {
  KIV_CLASS(TCustomErrorSeries, TBarSeries)

 public:
  explicit TCustomErrorSeries(TComponent* owner);
  ~TCustomErrorSeries() override;

  TChartPen* ErrorPen() const { return FErrorPen.get(); }
  // Without a bar the series colour follows the whisker pen.
  void SetErrorPen(const TChartPen* value);
  TChartValueList* ErrorValues() const { return FErrorValues; }
  void SetErrorValues(const TChartValueList* list) { SetChartValueList(FErrorValues, list); }
  TErrorSeriesStyle ErrorStyle() const { return FErrorStyle; }
  void SetErrorStyle(TErrorSeriesStyle value);
  int ErrorWidth() const { return FErrorWidth; }
  void SetErrorWidth(int value) { SetIntegerProperty(FErrorWidth, value); }
  TErrorWidthUnits ErrorWidthUnits() const { return FErrorWidthUnits; }
  void SetErrorWidthUnits(TErrorWidthUnits value);
  bool DrawsBar() const { return FDrawBar; }

  double GetErrorValue(int index) const { return FErrorValues->GetValue(index); }
  // Straight into the list: nobody is told, nothing repaints.
  void SetErrorValue(int index, double value) { FErrorValues->EditValues()[size_t(index)] = value; }
  // The new point's index (-1 when an OnBeforeAdd handler refuses it).
  int AddErrorBar(double x, double y, double error, const QString& label = QString(), TColor color = clDefault);

  // The whisker of the series' style at (x, y): size pixels long, with a cap capWidth wide.
  void DrawError(TCanvas3D* canvas, int x, int y, int capWidth, int size, bool draw3D);

  void CalcHorizMargins(int& left, int& right) override;
  void CalcVerticalMargins(int& top, int& bottom) override;
  double MaxYValue() override;
  double MinYValue() override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  void SetSeriesColor(TColor color) override;
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) override;
  // The legend's symbol: a whisker on the chart's canvas.
  void DrawLegendShape(int index, const TRect& rect) override;
  bool SubGalleryStack() const override { return false; }
  QString GetEditorClass() const override { return QStringLiteral("TErrorSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 protected:
  void DrawBar(int index, int startPos, int endPos) override;
  // The whisker pen: its own colour with a bar or for the legend (index -1), else the point's.
  void PrepareErrorPen(TCanvas3D* canvas, int index);
  bool FDrawBar = false;

 private:
  std::unique_ptr<TChartPen> FErrorPen;
  TChartValueList* FErrorValues;
  TErrorSeriesStyle FErrorStyle = essTopBottom;
  int FErrorWidth = 100;
  TErrorWidthUnits FErrorWidthUnits = ewuPercent;
};

// Whiskers only: each point sits at the centre of its bar slot.
class TErrorSeries : public TCustomErrorSeries {
  KIV_CLASS(TErrorSeries, TCustomErrorSeries)

 public:
  using TCustomErrorSeries::TCustomErrorSeries;
};

// A bar with a whisker pointing away from the origin.
class TErrorBarSeries : public TCustomErrorSeries {
  KIV_CLASS(TErrorBarSeries, TCustomErrorSeries)

 public:
  explicit TErrorBarSeries(TComponent* owner);
  void PrepareForGallery(bool enabled) override;
};

// ---------------------------------------------------------------- high-low

class TBaseHighLowSeries : public TChartSeries {
  KIV_CLASS(TBaseHighLowSeries, TChartSeries)

 public:
  explicit TBaseHighLowSeries(TComponent* owner);

  TChartValueList* HighValues() const { return YValues(); }
  void SetHighValues(const TChartValueList* list) { SetYValues(list); }
  TChartValueList* LowValues() const { return FLowValues; }
  void SetLowValues(const TChartValueList* list) { SetChartValueList(FLowValues, list); }

  int AddHighLow(double x, double high, double low, const QString& label = QString(), TColor color = clDefault);
  bool IsValidSourceOf(TChartSeries* series) override;
  double MaxYValue() override;
  double MinYValue() override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;

 protected:
  // Pixels of a point in the context of the drawing or hit test in progress.
  int XPixel(int index) const { return FPass.Context().HorizMap.CalcPosValue(XValue(index)); }
  int HighPixel(int index) const { return FPass.Context().VertMap.CalcPosValue(YValue(index)); }
  int LowPixel(int index) const { return FPass.Context().VertMap.CalcPosValue(FLowValues->GetValue(index)); }
  bool Is3D() const { return FPass.IsOpen() && FPass.Context().View3D; }
  TCanvas3D* Canvas() const { return FPass.Context().Canvas; }

 private:
  TChartValueList* FLowValues;
};

class THighLowSeries : public TBaseHighLowSeries {
  KIV_CLASS(THighLowSeries, TBaseHighLowSeries)

 public:
  explicit THighLowSeries(TComponent* owner);
  ~THighLowSeries() override;

  TChartPen* HighPen() const { return FHighPen.get(); }
  void SetHighPen(const TChartPen* value) { FHighPen->Assign(value); }
  TChartPen* LowPen() const { return FLowPen.get(); }
  void SetLowPen(const TChartPen* value) { FLowPen->Assign(value); }
  TChartBrush* HighBrush() const { return Brush(); }
  void SetHighBrush(const TChartBrush* value) { SetBrush(value); }
  TChartBrush* LowBrush() const { return FLowBrush.get(); }
  void SetLowBrush(const TChartBrush* value) { FLowBrush->Assign(value); }
  int Transparency() const { return FTransparency; }
  void SetTransparency(int value) { SetIntegerProperty(FTransparency, std::clamp(value, 0, 100)); }

  void DrawValue(const TChartDrawContext& context, int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  QString GetEditorClass() const override { return QStringLiteral("THighLowEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  void FillBand(int index, TColor color, int x, int yHigh, int yLow);
  void DrawSideLine(TChartPen* pen, int x0, int y0, int x1, int y1);
  void DrawVerticalLine(int x, int yHigh, int yLow, TColor color);
  std::unique_ptr<TChartPen> FHighPen;
  std::unique_ptr<TChartPen> FLowPen;
  std::unique_ptr<TChartBrush> FLowBrush;
  int FTransparency = 0;
  // The previously drawn point's pixels.
  int FOldX = 0, FOldYHigh = 0, FOldYLow = 0;
};
