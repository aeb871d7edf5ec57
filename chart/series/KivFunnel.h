// The sales funnel: segments side by side, largest quote first, inside an outline that narrows
// from the full height at the left to a band at the right. Each segment is filled up to the
// share of its quote that its opportunity reaches, and coloured by how far below the quote
// that share lies. The legend shows the three colour classes instead of the points.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "KiEngineSeries.h"
#include "KivDrawContext.h"

class TFunnelSeries : public TChartSeries {
  KIV_CLASS(TFunnelSeries, TChartSeries)

 public:
  explicit TFunnelSeries(TComponent* owner);
  ~TFunnelSeries() override;

  TChartValueList* QuoteValues() const { return YValues(); }
  void SetQuoteValues(const TChartValueList* v) { SetYValues(v); }
  TChartValueList* OpportunityValues() const { return FOpportunityValues; }
  void SetOpportunityValues(const TChartValueList* v) { SetChartValueList(FOpportunityValues, v); }
  TColor AboveColor() const { return FAboveColor; }
  void SetAboveColor(TColor v) { SetColorProperty(FAboveColor, v); }
  TColor WithinColor() const { return FWithinColor; }
  void SetWithinColor(TColor v) { SetColorProperty(FWithinColor, v); }
  TColor BelowColor() const { return FBelowColor; }
  void SetBelowColor(TColor v) { SetColorProperty(FBelowColor, v); }
  double DifferenceLimit() const { return FDifferenceLimit; }
  void SetDifferenceLimit(double v);
  bool AutoUpdate() const { return FAutoUpdate; }
  void SetAutoUpdate(bool v);
  bool QuotesSorted() const { return FQuotesSorted; }
  void SetQuotesSorted(bool v);
  TChartPen* LinesPen() const { return FLinesPen.get(); }
  void SetLinesPen(const TChartPen* v) { FLinesPen->Assign(v); }

  int AddSegment(double quote, double opportunity, const QString& label, TColor color = clDefault);
  // Sorts by quote when needed, then the outline's first and last quote and the step.
  void Recalc();
  // The outline: the largest and the smallest quote, and the drop per segment.
  double FirstQuote() const { return FQ0; }
  double LastQuote() const { return FQL; }
  double Step() const { return FStep; }
  // The geometry of segment i in pixels: its colour and its filled polygon (3 to 5 points).
  TColor SegmentColor(int index) const;
  std::vector<TPoint> DefineFunnelRegion(int index) const;

  double MinXValue() override { return -0.5; }
  double MaxXValue() override { return Count() - 0.5; }
  double MinYValue() override { return 0; }
  // An active funnel hides its vertical axis, which shows no scale of its own.
  void DoBeforeDrawChart() override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  int CountLegendItems() override { return 3; }
  QString LegendString(int index, TLegendTextStyle style) override;
  TColor LegendItemColor(int index) const override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  QString GetEditorClass() const override { return QStringLiteral("TFunnelSeriesEditor"); }
  void Assign(const TPersistent* source) override;
  void Loaded() override;

 private:
  double Ratio(int index) const;
  TPoint Pixel(double x, double y) const;
  void SortByQuote();
  TChartValueList* FOpportunityValues = nullptr;
  TColor FAboveColor = TColor(32768), FWithinColor = TColor(65535), FBelowColor = TColor(255);
  double FDifferenceLimit = 30;
  bool FAutoUpdate = true;
  bool FQuotesSorted = false;
  bool FSorted = false;
  std::unique_ptr<TChartPen> FLinesPen;
  double FQ0 = 0, FQL = 0, FStep = 0;

 protected:
};
