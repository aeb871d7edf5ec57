// The composite indicators built on the averages: MACD (the difference of a short and a long
// exponential average, with its signal line and histogram) and Bollinger bands (a middle
// average plus and minus a number of standard deviations).
#pragma once

#include "KiEngineFunction.h"

class TChartPen;
class TExpMovAveFunction;
class TFastLineSeries;
class TVolumeSeries;

// A series outside any chart that carries an average (and frees it) for a composite
// indicator.
TChartSeries* KivNewAverageHolder(TKivFunction* average);
// Lets the holder's average compute over source into the holder, reading the source's list
// named valueSource (its mandatory list when empty).
void KivComputeAverage(TChartSeries* holder, TChartSeries* source, const QString& valueSource);

// The output gets the MACD line; the signal line (an exponential average of the MACD line) and
// the histogram (MACD minus signal) are series of the function's own, placed in the output's
// chart but kept out of its legend, its editor and its file.
class TMACDFunction : public TKivMovingFunction {
  KIV_CLASS(TMACDFunction, TKivMovingFunction)

 public:
  explicit TMACDFunction(TComponent* owner);
  ~TMACDFunction() override;

  // The short average's period (Period is the long one's); below 1 it becomes 1.
  double Period2() const;
  void SetPeriod2(double value);
  // The signal average's period.
  int Period3() const;
  void SetPeriod3(int value);
  TChartPen* MACDPen() const;
  void SetMACDPen(const TChartPen* pen);
  TChartPen* MACDExpPen() const;
  void SetMACDExpPen(const TChartPen* pen);
  TChartPen* HistogramPen() const;
  void SetHistogramPen(const TChartPen* pen);

  // Null once the chart has freed them.
  TFastLineSeries* SignalLine() const { return FSignal; }
  TVolumeSeries* Histogram() const { return FHistogram; }

  void AddPoints(TChartSeries* source) override;
  void Clear() override;
  QString GetEditorClass() const override { return QStringLiteral("TMACDFuncEditor"); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Gives a line of the function the output's chart, axes, kind of X and drawing events.
  void Place(TChartSeries* series) const;
  void FillHistogram();

  TChartSeries* FShortHolder;
  TChartSeries* FLongHolder;
  TExpMovAveFunction* FShort;
  TExpMovAveFunction* FLong;
  TFastLineSeries* FSignal = nullptr;
  TExpMovAveFunction* FSignalAverage = nullptr;
  TVolumeSeries* FHistogram = nullptr;
};

// The upper band goes to the output, the lower band to a line series of the function's own.
class TBollingerFunction : public TKivFunction {
  KIV_CLASS(TBollingerFunction, TKivFunction)

 public:
  explicit TBollingerFunction(TComponent* owner);
  ~TBollingerFunction() override;

  // True: the middle line is the exponential moving average, else the plain one.
  bool Exponential() const { return FExponential; }
  void SetExponential(bool value);
  double Deviation() const { return FDeviation; }
  void SetDeviation(double value);
  TChartPen* UpperBandPen() const;
  void SetUpperBandPen(const TChartPen* pen);
  TChartPen* LowBandPen() const;
  void SetLowBandPen(const TChartPen* pen);
  // Null once the chart has freed it.
  TFastLineSeries* LowBand() const { return FLowBand; }

  void AddPoints(TChartSeries* source) override;
  void Clear() override;
  QString GetEditorClass() const override { return QStringLiteral("TBollingerFuncEditor"); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void PlaceLowBand() const;
  // The middle line over the source plus factor standard deviations of each window, into target.
  void CalcBand(TChartSeries* source, TChartSeries* target, double factor);

  bool FExponential = true;
  double FDeviation = 2;
  TFastLineSeries* FLowBand = nullptr;
};
