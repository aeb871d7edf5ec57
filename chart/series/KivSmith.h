// The Smith chart: normalised impedances z = r + jx placed at their reflection coefficient
// inside the unit circle, over the grid of constant-resistance circles and constant-reactance
// arcs. The grid's pens, label switches and fonts live on the series' axes: the vertical axis
// stands for the reactance arcs (C), the horizontal axis for the resistance circles (R).
#pragma once

#include <memory>

#include "KivPie.h"
#include "KivSeries.h"
#include "NamedHandler.h"

class TSmithSeries : public TCircledSeries {
  KIV_CLASS(TSmithSeries, TCircledSeries)

 public:
  explicit TSmithSeries(TComponent* owner);
  ~TSmithSeries() override;

  TChartValueList* ResistanceValues() const { return XValues(); }
  void SetResistanceValues(const TChartValueList* v) { SetXValues(v); }
  TChartValueList* ReactanceValues() const { return YValues(); }
  void SetReactanceValues(const TChartValueList* v) { SetYValues(v); }
  TSeriesPointer* Pointer() const { return FPointer.get(); }
  void SetPointer(const TSeriesPointer* v) { FPointer->Assign(v); }
  TChartPen* CirclePen() const { return FCirclePen.get(); }
  void SetCirclePen(const TChartPen* v) { FCirclePen->Assign(v); }
  QString ImagSymbol() const { return FImagSymbol; }
  void SetImagSymbol(const QString& v) { SetStringProperty(FImagSymbol, v); }
  TKivGradient* CircleGradient() const { return Gradient(); }
  void SetCircleGradient(const TKivGradient* v) { SetGradient(v); }
  TChartPen* GetPen() const { return Pen(); }
  TNamedHandler<TOnGetPointerStyle> OnGetPointerStyle;

  // Carried by the axes; without the axis: the series' pen, True, the marks' font, and
  // writing does nothing.
  TChartPen* CCirclePen() const;
  void SetCCirclePen(const TChartPen* v);
  TChartPen* RCirclePen() const;
  void SetRCirclePen(const TChartPen* v);
  bool CLabels() const;
  void SetCLabels(bool v);
  bool RLabels() const;
  void SetRLabels(bool v);
  TKivFont* CLabelsFont() const;
  void SetCLabelsFont(const TKivFont* v);
  TKivFont* RLabelsFont() const;
  void SetRLabelsFont(const TKivFont* v);

  // Screen position of an impedance, from the circle of the last paint, and back. False when
  // there is none: z = -1 (and values that are not numbers) reflect to no point, and the right
  // end of the real axis is no finite impedance; the outputs are then the centre and 0.
  bool ZToPos(double resistance, double reactance, int& x, int& y) const;
  bool PosToZ(int x, int y, double& resistance, double& reactance) const;
  // A point whose impedance has no position is a null point.
  TColor GetValueColor(int index) const override;
  int AddPoint(double resistance, double reactance, const QString& label = QString(), TColor color = clDefault) {
    return AddXY(resistance, reactance, label, color);
  }
  // One grid circle of constant resistance, or the pair of arcs of constant reactance +-value.
  void DrawRCircle(double value, int z, bool showLabel);
  void DrawXCircle(double value, int z, bool showLabel);
  QString GetXCircleLabel(double value) const;

  int CalcXPos(int index) override;
  int CalcYPos(int index) override;
  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawLegendShape(int index, const TRect& rect) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return QStringLiteral("TSmithSeriesEdit"); }
  void Assign(const TPersistent* source) override;

 private:
  // The first active series of this class (or derived) in the chart draws the circle and grid;
  // null when there is none, the series itself off a chart.
  const TSmithSeries* FirstOfClass() const;
  void DrawGrid();
  void DrawReactanceLabel(int x, int y, double value);
  // A point of the grid at depth z on the screen (projected in 3D).
  TPoint Project(int x, int y, int z) const;
  std::unique_ptr<TSeriesPointer> FPointer;
  std::unique_ptr<TChartPen> FCirclePen;
  QString FImagSymbol = QStringLiteral("i");
  // Room for the reactance labels round the circle (width, height) as the first series of the
  // chart measured it; every later one draws on the same circle.
  TPoint FLabelsRoom{};
};
