#include "StatCharMACD.h"

#include <cmath>
#include <memory>

#include "CandleCh.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeries.h"
#include "StatChar.h"
#include "KivSeriesUnits.h"

namespace {

// The function's own series go where the output goes: its chart, its vertical axis, its kind
// of X values and its drawing events.
void PlaceBeside(TChartSeries* series, const TChartSeries* output) {
  if (series == nullptr) return;
  series->SetParentChart(output->ParentChart());
  series->SetCustomVertAxis(output->CustomVertAxis());
  series->SetVertAxis(output->VertAxis());
  series->XValues()->SetDateTime(output->XValues()->DateTime());
  series->BeforeDrawValues = output->BeforeDrawValues;
  series->AfterDrawValues = output->AfterDrawValues;
}

template <class S>
S* NewInternal(TComponent* owner, TColor color) {
  auto* s = new S(owner);
  s->SetSeriesColor(color);
  s->SetShowInLegend(false);
  s->SetShowInEditor(false);
  s->SetInternalUse(true);
  // The chart may free it first (with all its series).
  s->FreeNotification(owner);
  return s;
}

}  // namespace

TChartSeries* KivNewAverageHolder(TKivFunction* average) {
  auto* holder = new TChartSeries(nullptr);
  holder->SetFunction(average);
  return holder;
}

void KivComputeAverage(TChartSeries* holder, TChartSeries* source, const QString& valueSource) {
  holder->MandatoryValueList()->SetValueSource(valueSource);
  holder->FunctionType()->AddPoints(source);
}

// ---------------------------------------------------------------------------------------------
// MACD

KIV_PROPERTIES(TMACDFunction) {
  return {
      PropObject("HistogramPen", &Self::HistogramPen, &Self::SetHistogramPen),
      PropObject("MACDExpPen", &Self::MACDExpPen, &Self::SetMACDExpPen),
      PropObject("MACDPen", &Self::MACDPen, &Self::SetMACDPen),
      PropFloat("Period2", &Self::Period2, &Self::SetPeriod2, 0, TFloatKind::Double).NoDefault().AlwaysStored(),
      PropInt("Period3", &Self::Period3, &Self::SetPeriod3, 9),
  };
}

TMACDFunction::TMACDFunction(TComponent* owner) : TKivMovingFunction(owner) {
  OneSourceOnly = true;
  FShort = new TExpMovAveFunction(nullptr);
  FShort->InternalSetPeriod(12);
  FShortHolder = KivNewAverageHolder(FShort);
  FLong = new TExpMovAveFunction(nullptr);
  FLong->InternalSetPeriod(26);
  FLongHolder = KivNewAverageHolder(FLong);
  InternalSetPeriod(26);

  FSignal = NewInternal<TFastLineSeries>(this, TColor(32768));
  FSignalAverage = new TExpMovAveFunction(FSignal);
  FSignalAverage->InternalSetPeriod(9);
  FSignal->SetFunction(FSignalAverage);

  FHistogram = NewInternal<TVolumeSeries>(this, TColor(255));
  FHistogram->SetUseYOrigin(true);
  FHistogram->SetYOrigin(0);
}

TMACDFunction::~TMACDFunction() {
  delete FShortHolder;
  delete FLongHolder;
  TFastLineSeries* signal = FSignal;
  TVolumeSeries* histogram = FHistogram;
  FSignal = nullptr;
  FHistogram = nullptr;
  if (signal != nullptr) {
    // Unlinked from the output first: the output may be on its way out itself.
    signal->SetDataSource(nullptr);
    delete signal;
  }
  delete histogram;
}

void TMACDFunction::Notification(TComponent* component, TOperation operation) {
  TKivMovingFunction::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FSignal) {
    FSignal = nullptr;
    FSignalAverage = nullptr;
  }
  if (component == FHistogram) FHistogram = nullptr;
}

double TMACDFunction::Period2() const {
  return FShort->Period();
}

void TMACDFunction::SetPeriod2(double value) {
  if (value == FShort->Period()) return;
  FShort->InternalSetPeriod(value < 1 ? 1 : value);
  ReCalculate();
}

int TMACDFunction::Period3() const {
  return FSignalAverage != nullptr ? int(std::nearbyint(FSignalAverage->Period())) : 0;
}

void TMACDFunction::SetPeriod3(int value) {
  if (FSignalAverage == nullptr || value == Period3()) return;
  // Negative periods are refused like any function's.
  FSignalAverage->SetPeriod(value);
  ReCalculate();
}

TChartPen* TMACDFunction::MACDPen() const {
  return FParent != nullptr ? FParent->Pen() : nullptr;
}

void TMACDFunction::SetMACDPen(const TChartPen* pen) {
  if (FParent != nullptr) FParent->SetPen(pen);
}

TChartPen* TMACDFunction::MACDExpPen() const {
  return FSignal != nullptr ? FSignal->Pen() : nullptr;
}

void TMACDFunction::SetMACDExpPen(const TChartPen* pen) {
  if (FSignal != nullptr) FSignal->SetPen(pen);
}

TChartPen* TMACDFunction::HistogramPen() const {
  return FHistogram != nullptr ? FHistogram->Pen() : nullptr;
}

void TMACDFunction::SetHistogramPen(const TChartPen* pen) {
  if (FHistogram != nullptr) FHistogram->SetPen(pen);
}

void TMACDFunction::Clear() {
  if (FSignal != nullptr) FSignal->Clear();
  if (FHistogram != nullptr) FHistogram->Clear();
}

void TMACDFunction::Place(TChartSeries* series) const {
  PlaceBeside(series, FParent);
}

void TMACDFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating()) return;
  FParent->Clear();
  if (source != nullptr && source->Count() > 1) {
    // The holders name no list of their own: the averages read the source's main list.
    KivComputeAverage(FShortHolder, source, QString());
    FLong->InternalSetPeriod(Period());
    KivComputeAverage(FLongHolder, source, QString());
    const int n = source->Count();
    // A period of 0 leaves an average empty: then there is no difference to show.
    if (FShortHolder->Count() == n && FLongHolder->Count() == n) {
      const TChartValueList* x = source->NotMandatoryValueList();
      for (int i = 0; i < n; ++i)
        AddFunctionXY(source->YIsMandatory(), FShortHolder->YValue(i) - FLongHolder->YValue(i), x->GetValue(i));
    }
    FShortHolder->Clear();
    FLongHolder->Clear();
  }
  if (FSignal == nullptr) return;
  Place(FSignal);
  if (FParent->SeriesColor() == TColor(16777215)) FParent->SetSeriesColor(TColor(16711680));
  // Attached again so that the signal average runs over the new MACD line.
  FSignal->SetDataSource(nullptr);
  FSignal->SetDataSource(FParent);
  FillHistogram();
}

void TMACDFunction::FillHistogram() {
  if (FHistogram == nullptr || !FHistogram->Active()) return;
  Place(FHistogram);
  FHistogram->BeginUpdate();
  FHistogram->Clear();
  const int n = std::min(FSignal->Count(), FParent->Count());
  for (int i = 0; i < n; ++i) FHistogram->AddXY(FSignal->XValue(i), FParent->YValue(i) - FSignal->YValue(i));
  FHistogram->EndUpdate();
}

// ---------------------------------------------------------------------------------------------
// Bollinger bands

KIV_PROPERTIES(TBollingerFunction) {
  return {
      PropFloat("Deviation", &Self::Deviation, &Self::SetDeviation, 0, TFloatKind::Double).NoDefault().AlwaysStored(),
      PropBool("Exponential", &Self::Exponential, &Self::SetExponential, true),
      PropObject("LowBandPen", &Self::LowBandPen, &Self::SetLowBandPen),
      PropObject("UpperBandPen", &Self::UpperBandPen, &Self::SetUpperBandPen),
  };
}

TBollingerFunction::TBollingerFunction(TComponent* owner) : TKivFunction(owner) {
  OneSourceOnly = true;
  InternalSetPeriod(10);
  FLowBand = NewInternal<TFastLineSeries>(this, clDefault);
}

TBollingerFunction::~TBollingerFunction() {
  TFastLineSeries* band = FLowBand;
  FLowBand = nullptr;
  delete band;
}

void TBollingerFunction::Notification(TComponent* component, TOperation operation) {
  TKivFunction::Notification(component, operation);
  if (operation == opRemove && component == FLowBand) FLowBand = nullptr;
}

void TBollingerFunction::SetExponential(bool value) {
  if (value == FExponential) return;
  FExponential = value;
  ReCalculate();
}

void TBollingerFunction::SetDeviation(double value) {
  if (value == FDeviation) return;
  FDeviation = value;
  ReCalculate();
}

TChartPen* TBollingerFunction::UpperBandPen() const {
  return FParent != nullptr ? FParent->Pen() : nullptr;
}

void TBollingerFunction::SetUpperBandPen(const TChartPen* pen) {
  if (FParent != nullptr) FParent->SetPen(pen);
}

TChartPen* TBollingerFunction::LowBandPen() const {
  return FLowBand != nullptr ? FLowBand->Pen() : nullptr;
}

void TBollingerFunction::SetLowBandPen(const TChartPen* pen) {
  if (FLowBand != nullptr) FLowBand->SetPen(pen);
}

void TBollingerFunction::Clear() {
  if (FLowBand != nullptr) FLowBand->Clear();
}

void TBollingerFunction::PlaceLowBand() const {
  if (FLowBand == nullptr) return;
  PlaceBeside(FLowBand, FParent);
  FLowBand->SetSeriesColor(FParent->GetSeriesColor());
  if (FLowBand->SameClass(FParent)) FLowBand->SetPen(FParent->Pen());
}

void TBollingerFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating() || source == nullptr) return;
  PlaceLowBand();
  if (Period() <= 0) return;
  CalcBand(source, FParent, FDeviation);
  if (FLowBand != nullptr) CalcBand(source, FLowBand, -FDeviation);
}

void TBollingerFunction::CalcBand(TChartSeries* source, TChartSeries* target, double factor) {
  QString valueSource = FParent->MandatoryValueList()->ValueSource();
  if (valueSource.isEmpty()) valueSource = source->MandatoryValueList()->Name();
  TKivFunction* middleFunction = FExponential ? static_cast<TKivFunction*>(new TExpMovAveFunction(nullptr))
                                              : new TMovingAverageFunction(nullptr);
  middleFunction->InternalSetPeriod(Period());
  // The holder frees the average with itself.
  std::unique_ptr<TChartSeries> middle(KivNewAverageHolder(middleFunction));
  KivComputeAverage(middle.get(), source, valueSource);

  target->Clear();
  const TChartValueList* v = source->GetYValueList(valueSource);
  const TChartValueList* x = source->NotMandatoryValueList();
  const int p = int(std::nearbyint(Period()));
  const double period = Period();
  const int n = source->Count();
  for (int i = p; i <= n && p > 0; ++i) {
    double sum = 0, squares = 0;
    for (int k = i - p; k < i; ++k) {
      sum += v->GetValue(k);
      squares += v->GetValue(k) * v->GetValue(k);
    }
    const double radicand = (period * squares - sum * sum) / (period * period);
    const double s = radicand > 0 ? std::sqrt(radicand) : 0;
    // The exponential average has a point per source point, the plain one starts at the
    // period's last point.
    const int m = FExponential ? i - 1 : i - p;
    if (m < 0 || m >= middle->Count()) continue;
    target->AddXY(x->GetValue(i - 1), middle->YValue(m) + factor * s);
  }
}
