#include "CandleChFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "KivChart.h"
#include "KivOHLC.h"
#include "KivProCo.h"
#include "KivSeries.h"
#include "KivSeriesUnits.h"

// ---------------------------------------------------------------------------------------------
// ADX

KIV_PROPERTIES(TADXFunction) {
  return {
      PropObject("DownLinePen", &Self::DownLinePen, &Self::SetDownLinePen),
      PropObject("UpLinePen", &Self::UpLinePen, &Self::SetUpLinePen),
  };
}

TADXFunction::TADXFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(14);
  OneSourceOnly = true;
  ValueListHidden = true;
  FUpLine = NewLine(TColor(32768));
  FDownLine = NewLine(TColor(255));
}

TADXFunction::~TADXFunction() {
  TFastLineSeries* up = FUpLine;
  TFastLineSeries* down = FDownLine;
  FUpLine = FDownLine = nullptr;
  delete up;
  delete down;
}

TFastLineSeries* TADXFunction::NewLine(TColor color) {
  auto* line = new TFastLineSeries(this);
  line->SetSeriesColor(color);
  line->SetShowInLegend(false);
  line->SetShowInEditor(false);
  line->SetInternalUse(true);
  // The chart may free the line first (with all its series).
  line->FreeNotification(this);
  return line;
}

void TADXFunction::Notification(TComponent* component, TOperation operation) {
  TKivFunction::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FUpLine) FUpLine = nullptr;
  if (component == FDownLine) FDownLine = nullptr;
}

TChartPen* TADXFunction::UpLinePen() const {
  return FUpLine != nullptr ? FUpLine->LinePen() : nullptr;
}

void TADXFunction::SetUpLinePen(const TChartPen* pen) {
  if (FUpLine != nullptr) FUpLine->SetLinePen(pen);
}

TChartPen* TADXFunction::DownLinePen() const {
  return FDownLine != nullptr ? FDownLine->LinePen() : nullptr;
}

void TADXFunction::SetDownLinePen(const TChartPen* pen) {
  if (FDownLine != nullptr) FDownLine->SetLinePen(pen);
}

bool TADXFunction::IsValidSource(TChartSeries* source) {
  return source != nullptr && source->Is<TOHLCSeries>();
}

// The DI lines go where the output goes: its chart, its vertical axis, its kind of X values
// and its drawing events.
void TADXFunction::PlaceLine(TFastLineSeries* line) const {
  if (line == nullptr) return;
  line->SetParentChart(FParent->ParentChart());
  line->Clear();
  line->SetCustomVertAxis(FParent->CustomVertAxis());
  line->SetVertAxis(FParent->VertAxis());
  line->XValues()->SetDateTime(FParent->XValues()->DateTime());
  line->BeforeDrawValues = FParent->BeforeDrawValues;
  line->AfterDrawValues = FParent->AfterDrawValues;
}

void TADXFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating() || source == nullptr || Period() < 2) return;
  FParent->Clear();
  PlaceLine(FUpLine);
  PlaceLine(FDownLine);
  const int n = source->Count();
  if (2 * Period() > n) return;

  const TChartValueList* high = source->GetYValueList(KivMsg_ValuesHigh);
  const TChartValueList* low = source->GetYValueList(KivMsg_ValuesLow);
  const TChartValueList* close = source->MandatoryValueList();
  const TChartValueList* x = source->XValues();
  const int p = int(std::nearbyint(Period()));
  const double period = Period();

  std::vector<double> tr(size_t(n), 0.0), plusDM(size_t(n), 0.0), minusDM(size_t(n), 0.0);
  for (int i = 1; i < n; ++i) {
    const double h = high->GetValue(i), l = low->GetValue(i), c = close->GetValue(i - 1);
    tr[size_t(i)] = std::max({h - l, std::abs(h - c), std::abs(l - c)});
    const double up = h - high->GetValue(i - 1);
    const double down = low->GetValue(i - 1) - l;
    plusDM[size_t(i)] = down >= up ? 0 : std::max(up, 0.0);
    minusDM[size_t(i)] = up >= down ? 0 : std::max(down, 0.0);
  }

  // Wilder's smoothing; dx[i] belongs to source point i.
  std::vector<double> dx(size_t(n), 0.0);
  double sumTR = 0, sumPlus = 0, sumMinus = 0;
  for (int i = 1; i <= p; ++i) {
    sumTR += tr[size_t(i)];
    sumPlus += plusDM[size_t(i)];
    sumMinus += minusDM[size_t(i)];
  }
  for (int i = p; i < n; ++i) {
    if (i > p) {
      sumTR = sumTR - sumTR / period + tr[size_t(i)];
      sumPlus = sumPlus - sumPlus / period + plusDM[size_t(i)];
      sumMinus = sumMinus - sumMinus / period + minusDM[size_t(i)];
    }
    // A run of identical prices has no range to move in: no direction either way.
    const double plusDI = sumTR == 0 ? 0 : 100 * sumPlus / sumTR;
    const double minusDI = sumTR == 0 ? 0 : 100 * sumMinus / sumTR;
    if (FUpLine != nullptr) FUpLine->AddXY(x->GetValue(i), plusDI);
    if (FDownLine != nullptr) FDownLine->AddXY(x->GetValue(i), minusDI);
    dx[size_t(i)] = plusDI + minusDI == 0 ? 0 : 100 * std::abs(plusDI - minusDI) / (plusDI + minusDI);
  }

  const int start = int(std::nearbyint(2 * period - 2));
  double adx = 0;
  for (int j = std::max(start, p); j < n; ++j) {
    if (j == std::max(start, p)) {
      for (int k = p; k <= j; ++k) adx += dx[size_t(k)];
      adx /= period - 1;
    } else {
      adx = (dx[size_t(j)] + (period - 1) * adx) / period;
    }
    FParent->AddXY(x->GetValue(j), adx);
  }
}

// ---------------------------------------------------------------------------------------------
// RSI

const TEnumInfo RSIStyleInfo("TRSIStyle", {"rsiOpenClose", "rsiClose"});

KIV_PROPERTIES(TRSIFunction) {
  return {PropEnum("Style", &Self::Style, &Self::SetStyle, RSIStyleInfo, rsiOpenClose)};
}

TRSIFunction::TRSIFunction(TComponent* owner) : TKivMovingFunction(owner) {
  OneSourceOnly = true;
  ValueListHidden = true;
}

void TRSIFunction::SetStyle(TRSIStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  ReCalculate();
}

bool TRSIFunction::IsValidSource(TChartSeries* source) {
  return source != nullptr && source->Is<TOHLCSeries>();
}

void TRSIFunction::CacheLists(TChartSeries* source) {
  FSource = source;
  FClose = source->GetYValueList(KivMsg_ValuesClose);
  FOpen = source->GetYValueList(KivMsg_ValuesOpen);
}

void TRSIFunction::AddPoints(TChartSeries* source) {
  // Looked up again for every calculation: the lists of a former source may be gone.
  if (source != nullptr) CacheLists(source);
  TKivMovingFunction::AddPoints(source);
}

double TRSIFunction::Calculate(TChartSeries* source, int first, int last) {
  if (first == -1) {
    first = 0;
    last = source->Count() - 1;
  }
  if (first < 0 || last < first || last >= source->Count()) return 0;
  if (source != FSource) CacheLists(source);
  double ups = 0, downs = 0;
  if (FStyle == rsiOpenClose) {
    for (int k = first; k <= last; ++k) {
      const double c = FClose->GetValue(k);
      if (c >= FOpen->GetValue(k))
        ups += c;
      else
        downs += c;
    }
  } else {
    for (int k = first + 1; k <= last; ++k) {
      const double d = FClose->GetValue(k) - FClose->GetValue(k - 1);
      if (d >= 0)
        ups += d;
      else
        downs -= d;
    }
  }
  const int n = last - first + 1;
  ups /= n;
  downs /= n;
  if (downs == 0) return 100;
  return std::clamp(100 - 100 / (1 + std::abs(ups / downs)), 0.0, 100.0);
}

void RegisterCandleChFunctionsUnit() {
  RegisterKivFunction(TADXFunction::StaticClass(), &KivMsg_FunctionADX, &KivMsg_GalleryFinancial, 1);
  RegisterKivFunction(TRSIFunction::StaticClass(), &KivMsg_FunctionRSI, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterCandleChFunctionsUnit() {
  UnRegisterKivFunctions({TADXFunction::StaticClass(), TRSIFunction::StaticClass()});
}
