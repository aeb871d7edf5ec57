// The function base: turns the points of one or more source series into the points of its
// own (output) series, by period or over the whole source. The standard functions are in
// KivFunci.h.
#pragma once

#include <memory>
#include <vector>

#include "KiEngineSeries.h"

enum TFunctionPeriodStyle { psNumPoints, psRange };
enum TFunctionPeriodAlign { paFirst, paCenter, paLast };
extern const TEnumInfo FunctionPeriodStyleInfo;
extern const TEnumInfo FunctionPeriodAlignInfo;

using TFunctionSourceList = std::vector<TChartSeries*>;

class TKivFunction : public TComponent {
  KIV_CLASS(TKivFunction, TComponent)

 public:
  explicit TKivFunction(TComponent* owner);
  ~TKivFunction() override;

  // Published.
  double Period() const { return FPeriod; }
  // ChartException for a negative value; a change recalculates.
  void SetPeriod(double value);
  void InternalSetPeriod(double value) { FPeriod = value; }
  TFunctionPeriodStyle PeriodStyle() const { return FPeriodStyle; }
  void SetPeriodStyle(TFunctionPeriodStyle value);
  TFunctionPeriodAlign PeriodAlign() const { return FPeriodAlign; }
  void SetPeriodAlign(TFunctionPeriodAlign value);

  // Class flags the function editor reads.
  bool NoSourceNeeded = false;
  bool OneSourceOnly = false;
  bool ValueListHidden = false;
  // Periods apply to this function.
  bool CanUsePeriod = true;

  TChartSeries* ParentSeries() const { return FParent; }
  void SetParentSeries(TChartSeries* series);

  void BeginUpdate() { FUpdating = true; }
  void EndUpdate();
  bool Updating() const { return FUpdating; }
  // Unless updating, makes the output series refill from its sources.
  void ReCalculate();

  // The source's list to compute on.
  TChartValueList* ValueList(TChartSeries* source) const;
  void AddFunctionXY(bool yMandatorySource, double value, double position);

  virtual void CalculatePeriod(TChartSeries* source, int first, int last, double position);
  virtual void CalculateAllPoints(TChartSeries* source, TChartValueList* notMandatory);
  virtual void CalculateByPeriod(TChartSeries* source, TChartValueList* notMandatory);
  virtual void DoCalculation(TChartSeries* source, TChartValueList* notMandatory);
  virtual QString GetEditorClass() const { return QStringLiteral("TKivFunctionEditor"); }
  virtual void PrepareForGallery(TCustomAxisPanel* chart);
  // first = -1: the whole source.
  virtual double Calculate(TChartSeries* source, int first, int last);
  virtual double CalculateMany(const TFunctionSourceList& sources, int valueIndex);
  virtual void Clear() {}
  virtual bool IsValidSource(TChartSeries* /*source*/) { return true; }
  // The output series' chart starts a paint, before it lays out its axes.
  virtual void BeforeDrawChart() {}
  // Recomputes the output series from a source (null: the function needs none).
  virtual void AddPoints(TChartSeries* source);
  // AddPoints as the output series asks for it. A function that cannot compute (a fit of
  // points that share one X) leaves its output empty, keeps why in CalculationError() and
  // raises on to whoever asked.
  void Refill(TChartSeries* source);
  // Why the last calculation failed; empty when it computed.
  const QString& CalculationError() const { return FCalculationError; }

  void Assign(const TPersistent* source) override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  bool HasParent() const override { return true; }

 protected:
  TChartSeries* FParent = nullptr;

 private:
  double FPeriod = 0;
  TFunctionPeriodStyle FPeriodStyle = psNumPoints;
  TFunctionPeriodAlign FPeriodAlign = paCenter;
  bool FUpdating = false;
  QString FCalculationError;
};

// A moving window of Period points.
class TKivMovingFunction : public TKivFunction {
  KIV_CLASS(TKivMovingFunction, TKivFunction)

 public:
  explicit TKivMovingFunction(TComponent* owner);
  void DoCalculation(TChartSeries* source, TChartValueList* notMandatory) override;
};
