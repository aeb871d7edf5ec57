// The base of the financial series: one date, open, high, low and close per point. The value
// lists run Date (X), Close (Y, the mandatory list), High, Low, Open: the point data of chart
// files is written in this order, and the analysis functions find High and Low by name.
#pragma once

#include "KivSeries.h"

class TOHLCSeries : public TCustomSeries {
  KIV_CLASS(TOHLCSeries, TCustomSeries)

 public:
  explicit TOHLCSeries(TComponent* owner);

  TChartValueList* DateValues() const { return XValues(); }
  void SetDateValues(const TChartValueList* list) { SetXValues(list); }
  TChartValueList* CloseValues() const { return YValues(); }
  void SetCloseValues(const TChartValueList* list) { SetYValues(list); }
  TChartValueList* HighValues() const { return FHighValues; }
  void SetHighValues(const TChartValueList* list) { SetChartValueList(FHighValues, list); }
  TChartValueList* LowValues() const { return FLowValues; }
  void SetLowValues(const TChartValueList* list) { SetChartValueList(FLowValues, list); }
  TChartValueList* OpenValues() const { return FOpenValues; }
  void SetOpenValues(const TChartValueList* list) { SetChartValueList(FOpenValues, list); }

  // The new point's index, -1 when an OnBeforeAdd handler refuses it.
  int AddOHLC(TDateTime date, double open, double high, double low, double close);
  // Without a date: X becomes the point number and the Date list stops being date-time.
  int AddOHLC(double open, double high, double low, double close);

  // One random candle from open, its size scaled to range (the vertical range in view).
  static void GetRandomOHLC(double open, double& close, double& high, double& low, double range);

  // The whole price range, so that the automatic vertical axis shows the wicks.
  double MaxYValue() override;
  double MinYValue() override;
  // Only other OHLC series feed this one.
  bool IsValidSourceOf(TChartSeries* series) override;
  bool IsValidSeriesSource(TChartSeries* series) override;
  int NumSampleValues() const override { return 40; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;

 private:
  // Sets the next values of the High, Low and Open lists, taken by the next add.
  void StagePrices(double open, double high, double low);

  TChartValueList* FHighValues;
  TChartValueList* FLowValues;
  TChartValueList* FOpenValues;
};
