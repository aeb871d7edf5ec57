#include "KivOHLC.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KivProCo.h"
#include "Numeric.h"

namespace {
// A random integer below round(limit) (0 when that is not positive).
int RandomBelow(double limit) {
  const double bounded = std::clamp(limit, 0.0, double(std::numeric_limits<int>::max()));
  return TChartSeries::RandomValue(int(Round(bounded)));
}
}  // namespace

KIV_PROPERTIES(TOHLCSeries) {
  return {
      // The same lists travel under their financial names.
      PropRedeclare("XValues").NotStored(),
      PropRedeclare("YValues").NotStored(),
      PropObject("CloseValues", &Self::CloseValues, &Self::SetCloseValues),
      PropObject("DateValues", &Self::DateValues, &Self::SetDateValues),
      PropObject("HighValues", &Self::HighValues, &Self::SetHighValues),
      PropObject("LowValues", &Self::LowValues, &Self::SetLowValues),
      PropObject("OpenValues", &Self::OpenValues, &Self::SetOpenValues),
  };
}

TOHLCSeries::TOHLCSeries(TComponent* owner) : TCustomSeries(owner) {
  XValues()->InitDateTime(true);
  XValues()->SetName(KivMsg_ValuesDate);
  YValues()->SetName(KivMsg_ValuesClose);
  // Creation order is the list order, and so the order of the prices in the point data.
  FHighValues = new TChartValueList(this, KivMsg_ValuesHigh);
  FLowValues = new TChartValueList(this, KivMsg_ValuesLow);
  FOpenValues = new TChartValueList(this, KivMsg_ValuesOpen);
}

void TOHLCSeries::StagePrices(double open, double high, double low) {
  FHighValues->StageValue(high);
  FLowValues->StageValue(low);
  FOpenValues->StageValue(open);
}

int TOHLCSeries::AddOHLC(TDateTime date, double open, double high, double low, double close) {
  StagePrices(open, high, low);
  return AddXY(date, close, QString(), clDefault);
}

int TOHLCSeries::AddOHLC(double open, double high, double low, double close) {
  XValues()->SetDateTime(false);
  StagePrices(open, high, low);
  return Add(close, QString(), clDefault);
}

void TOHLCSeries::GetRandomOHLC(double open, double& close, double& high, double& low, double range) {
  const double spread = std::abs(double(Round(range / 400)));
  close = open + RandomBelow(range / 25) - range / 50;
  const double wick = 3 * double(Round(std::abs(close - open) / 10));
  if (close > open) {
    high = close + wick + RandomBelow(spread);
    low = open - wick - RandomBelow(spread);
  } else {
    high = open + wick + RandomBelow(spread);
    low = close - wick - RandomBelow(spread);
  }
}

int TOHLCSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const TRandomBounds b = RandomBounds(count);
  double x = b.StartX;
  double open = b.MinY + RandomBelow(b.DifY);
  int last = -1;
  for (int i = 0; i < count; ++i) {
    double close = 0, high = 0, low = 0;
    GetRandomOHLC(open, close, high, low, b.DifY);
    last = AddOHLC(x, open, high, low, close);
    x += b.StepX;
    open = close + RandomValue(10) - 5;
  }
  return last;
}

double TOHLCSeries::MaxYValue() {
  return std::max({CloseValues()->GetMaxValue(), FHighValues->GetMaxValue(), FLowValues->GetMaxValue(),
                   FOpenValues->GetMaxValue()});
}

double TOHLCSeries::MinYValue() {
  return std::min({CloseValues()->GetMinValue(), FHighValues->GetMinValue(), FLowValues->GetMinValue(),
                   FOpenValues->GetMinValue()});
}

bool TOHLCSeries::IsValidSourceOf(TChartSeries* series) {
  return series != nullptr && series != this && series->Is<TOHLCSeries>();
}

bool TOHLCSeries::IsValidSeriesSource(TChartSeries* series) {
  // A function decides what it computes from; plain copies need the four prices.
  if (FunctionType() != nullptr) return TCustomSeries::IsValidSeriesSource(series);
  return IsValidSourceOf(series);
}
