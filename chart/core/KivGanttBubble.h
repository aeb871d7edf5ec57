// Point-series descendants with extra value lists: the Gantt series (a bar per task from a
// start to an end date on a row, linked to a following task) and the bubble series (a symbol
// per point sized by a radius in axis units).
#pragma once

#include "KivSeries.h"

class TGanttSeries : public TPointSeries {
  KIV_CLASS(TGanttSeries, TPointSeries)

 public:
  explicit TGanttSeries(TComponent* owner);
  TChartValueList* StartValues() const { return XValues(); }
  void SetStartValues(const TChartValueList* v) { SetXValues(v); }
  TChartValueList* EndValues() const { return FEndValues; }
  void SetEndValues(const TChartValueList* v) { SetChartValueList(FEndValues, v); }
  TChartValueList* NextTask() const { return FNextTask; }
  void SetNextTask(const TChartValueList* v) { SetChartValueList(FNextTask, v); }
  TChartPen* ConnectingPen() const { return LinePen(); }
  void SetConnectingPen(const TChartPen* v) { LinePen()->Assign(v); }

  int AddGantt(double start, double end, double y, const QString& label = QString()) {
    return AddGanttColor(start, end, y, label, clDefault);
  }
  int AddGanttColor(double start, double end, double y, const QString& label, TColor color);
  int AddXY(double x, double y, const QString& label = QString(), TColor color = clDefault) override;
  double MaxXValue() override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  bool ClickedPointer(int index, int px, int py, int x, int y) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  bool IsValidSourceOf(TChartSeries* series) override { return series->ClassType() == ClassType(); }
  QString GetEditorClass() const override { return QStringLiteral("TGanttSeriesEditor"); }
  void PrepareForGallery(bool enabled) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void Assign(const TPersistent* source) override;

 private:
  TChartValueList* FEndValues;
  TChartValueList* FNextTask;
};

class TBubbleSeries : public TPointSeries {
  KIV_CLASS(TBubbleSeries, TPointSeries)

 public:
  explicit TBubbleSeries(TComponent* owner);
  TChartValueList* RadiusValues() const { return FRadiusValues; }
  void SetRadiusValues(const TChartValueList* v) { SetChartValueList(FRadiusValues, v); }
  bool Squared() const { return FSquared; }
  void SetSquared(bool v) { SetBooleanProperty(FSquared, v); }

  int AddBubble(double x, double y, double radius, const QString& label = QString(), TColor color = clDefault);
  double MaxYValue() override;
  double MinYValue() override;
  double MaxZValue() override;
  double MinZValue() override;
  // Pointer half sizes of point i from the axes' scales.
  void PreparePointer(int index) override;
  TKivGradient* GetGradient() const override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  bool ClickedPointer(int index, int px, int py, int x, int y) override;
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) override;
  int NumSampleValues() const override { return 8; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  bool IsValidSourceOf(TChartSeries* series) override { return series->ClassType() == ClassType(); }
  QString GetEditorClass() const override { return QStringLiteral("TBubbleSeriesEditor"); }
  void PrepareForGallery(bool enabled) override;
  void Assign(const TPersistent* source) override;

 private:
  TChartValueList* FRadiusValues;
  bool FSquared = true;
};
