// The indicators that read candles: Wilder's directional movement system (ADX with its +DI
// and -DI lines) and the relative strength index.
#pragma once

#include "KiEngineFunction.h"

class TChartPen;
class TFastLineSeries;

// The output gets the average directional index; the +DI and -DI lines are two line series of
// the function's own, placed in the output's chart but kept out of its legend, its editor and
// its file.
class TADXFunction : public TKivFunction {
  KIV_CLASS(TADXFunction, TKivFunction)

 public:
  explicit TADXFunction(TComponent* owner);
  ~TADXFunction() override;

  TChartPen* UpLinePen() const;
  void SetUpLinePen(const TChartPen* pen);
  TChartPen* DownLinePen() const;
  void SetDownLinePen(const TChartPen* pen);
  // Null once the chart has freed them.
  TFastLineSeries* UpLine() const { return FUpLine; }
  TFastLineSeries* DownLine() const { return FDownLine; }

  bool IsValidSource(TChartSeries* source) override;
  void AddPoints(TChartSeries* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TADXFuncEditor"); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TFastLineSeries* NewLine(TColor color);
  void PlaceLine(TFastLineSeries* line) const;
  TFastLineSeries* FUpLine = nullptr;
  TFastLineSeries* FDownLine = nullptr;
};

enum TRSIStyle { rsiOpenClose, rsiClose };
extern const TEnumInfo RSIStyleInfo;

// The relative strength of the ups against the downs of each window of Period candles, 0 .. 100.
class TRSIFunction : public TKivMovingFunction {
  KIV_CLASS(TRSIFunction, TKivMovingFunction)

 public:
  explicit TRSIFunction(TComponent* owner);
  TRSIStyle Style() const { return FStyle; }
  void SetStyle(TRSIStyle value);

  bool IsValidSource(TChartSeries* source) override;
  void AddPoints(TChartSeries* source) override;
  double Calculate(TChartSeries* source, int first, int last) override;

 private:
  void CacheLists(TChartSeries* source);
  TRSIStyle FStyle = rsiOpenClose;
  TChartSeries* FSource = nullptr;
  const TChartValueList* FClose = nullptr;
  const TChartValueList* FOpen = nullptr;
};
