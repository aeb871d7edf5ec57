// The function base: periods, alignment and the result points.
#include "KiEngineFunction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KiEnginePanel.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "KivScaleEngine.h"
#include "SysUtils.h"

const TEnumInfo FunctionPeriodStyleInfo("TFunctionPeriodStyle", {"psNumPoints", "psRange"});
const TEnumInfo FunctionPeriodAlignInfo("TFunctionPeriodAlign", {"paFirst", "paCenter", "paLast"});

namespace {

// Points per period: Period rounded half to even, at least 1 (a period that rounds to 0 would
// never advance).
int PointsPerPeriod(double period) {
  return std::max(1, static_cast<int>(std::nearbyint(period)));
}

double AlignedPosition(TFunctionPeriodAlign align, double first, double last) {
  switch (align) {
    case paFirst:
      return first;
    case paLast:
      return last;
    default:
      return (first + last) * 0.5;
  }
}

}  // namespace

KIV_PROPERTIES(TKivFunction) {
  return {
      PropFloat("Period", &Self::Period, &Self::SetPeriod, 0, TFloatKind::Double),
      PropEnum("PeriodAlign", &Self::PeriodAlign, &Self::SetPeriodAlign, FunctionPeriodAlignInfo, paCenter),
      PropEnum("PeriodStyle", &Self::PeriodStyle, &Self::SetPeriodStyle, FunctionPeriodStyleInfo, psNumPoints),
  };
}

TKivFunction::TKivFunction(TComponent* owner) : TComponent(owner) {}

TKivFunction::~TKivFunction() {
  if (FParent != nullptr && FParent->FFunction == this) FParent->FFunction = nullptr;
}

void TKivFunction::SetPeriod(double value) {
  if (value < 0) throw ChartException(KivMsg_FunctionPeriod);
  if (value == FPeriod) return;
  FPeriod = value;
  ReCalculate();
}

void TKivFunction::SetPeriodStyle(TFunctionPeriodStyle value) {
  if (value == FPeriodStyle) return;
  FPeriodStyle = value;
  ReCalculate();
}

void TKivFunction::SetPeriodAlign(TFunctionPeriodAlign value) {
  if (value == FPeriodAlign) return;
  FPeriodAlign = value;
  ReCalculate();
}

void TKivFunction::SetParentSeries(TChartSeries* series) {
  if (series == FParent) return;
  TChartSeries* old = FParent;
  FParent = series;
  if (old != nullptr && old->FFunction == this) {
    // Detached without freeing: the function moves on to the new series.
    old->FFunction = nullptr;
    RemoveFreeNotification(old);
  }
  if (series != nullptr && series->FunctionType() != this) series->SetFunction(this);
}

void TKivFunction::EndUpdate() {
  if (!FUpdating) return;
  FUpdating = false;
  ReCalculate();
}

void TKivFunction::ReCalculate() {
  if (!FUpdating && FParent != nullptr) FParent->CheckDataSource();
}

TChartValueList* TKivFunction::ValueList(TChartSeries* source) const {
  const QString& name = FParent != nullptr ? FParent->MandatoryValueList()->ValueSource() : QString();
  if (!name.isEmpty()) return source->GetYValueList(name);
  return source->MandatoryValueList();
}

void TKivFunction::AddFunctionXY(bool yMandatorySource, double value, double position) {
  if (yMandatorySource)
    FParent->AddXY(position, value);
  else
    FParent->AddXY(value, position);
}

void TKivFunction::CalculatePeriod(TChartSeries* source, int first, int last, double position) {
  AddFunctionXY(source->YIsMandatory(), Calculate(source, first, last), position);
}

void TKivFunction::CalculateAllPoints(TChartSeries* source, TChartValueList* notMandatory) {
  const double result = Calculate(source, -1, -1);
  const bool yMandatory = source->YIsMandatory();
  if (FParent->SinglePointResult) {
    // The source's value goes into the output's value list whichever way the output lies.
    AddFunctionXY(FParent->YIsMandatory(), result, notMandatory->GetMinValue() + notMandatory->Range() * 0.5);
  } else {
    AddFunctionXY(yMandatory, result, notMandatory->GetMinValue());
    AddFunctionXY(yMandatory, result, notMandatory->GetMaxValue());
  }
}

void TKivFunction::CalculateByPeriod(TChartSeries* source, TChartValueList* notMandatory) {
  const int n = source->Count();
  if (n == 0) return;
  const bool yMandatory = source->YIsMandatory();
  const TDateTimeStep step = FindDateTimeStep(FPeriod);
  // Ranges step as the output's horizontal axis does: by the calendar only where it labels
  // exact dates. Without a chart the X list tells whether the values are dates.
  TChartAxis* axis = FParent->GetHorizAxis();
  const bool calendar = axis != nullptr ? axis->ExactDateTime() && axis->IsDateTime() : FParent->XValues()->DateTime();
  int p = 0;
  double s = notMandatory->GetValue(0);
  // Every empty period adds its zero point, however long the gap. A source spread over more
  // periods than any chart can hold (1E15 beside 0 by periods of 1) would step through them
  // for days and run out of memory: such a walk crosses each gap in one step instead, after
  // the gap's first zero point. 16.7 million zero points already take some hundreds of MB.
  constexpr double kMaxPeriods = 1 << 24;
  const bool crossGaps = !((notMandatory->GetMaxValue() - s) / FPeriod <= kMaxPeriods);
  while (p <= n - 1) {
    int e;
    double firstPos, lastPos;
    bool nonEmpty = true;
    if (FPeriodStyle == psNumPoints) {
      // The last period may be partial: it ends at the source's last point.
      e = std::min(p + PointsPerPeriod(FPeriod) - 1, n - 1);
      firstPos = notMandatory->GetValue(p);
      lastPos = notMandatory->GetValue(e);
    } else {
      e = p;
      firstPos = s;
      AxisIncDecDateTime(calendar, true, s, step, FPeriod);
      // A period too small to move the range on at this magnitude takes the rest at once.
      if (s > firstPos) {
        lastPos = s - FPeriod * 0.001;
      } else {
        s = std::numeric_limits<double>::infinity();
        lastPos = notMandatory->GetValue(n - 1);
      }
      while (e < n - 1 && notMandatory->GetValue(e + 1) < s) ++e;
      // A point of no number lies in no period: it goes with the one it meets.
      nonEmpty = !(notMandatory->GetValue(p) >= s);
    }
    const double position = AlignedPosition(FPeriodAlign, firstPos, lastPos);
    if (nonEmpty) {
      CalculatePeriod(source, p, e, position);
      p = e + 1;
    } else {
      AddFunctionXY(yMandatory, 0, position);
      if (crossGaps) s = notMandatory->GetValue(p);
    }
  }
}

void TKivFunction::DoCalculation(TChartSeries* source, TChartValueList* notMandatory) {
  if (FPeriod != 0)
    CalculateByPeriod(source, notMandatory);
  else
    CalculateAllPoints(source, notMandatory);
}

void TKivFunction::PrepareForGallery(TCustomAxisPanel* chart) {
  if (chart == nullptr) return;
  const std::vector<TChartSeries*> list = chart->SeriesList().Items();
  for (TChartSeries* s : list) s->PrepareForGallery(true);
}

double TKivFunction::Calculate(TChartSeries* /*source*/, int /*first*/, int /*last*/) {
  return 0;
}

double TKivFunction::CalculateMany(const TFunctionSourceList& /*sources*/, int /*valueIndex*/) {
  return 0;
}

void TKivFunction::AddPoints(TChartSeries* source) {
  if (FUpdating || source == nullptr || FParent == nullptr) return;
  const TDataSourcesList& list = FParent->DataSources();
  if (list.Count() > 1) {
    TFunctionSourceList sources;
    for (TComponent* c : list)
      if (auto* s = dynamic_cast<TChartSeries*>(c)) sources.push_back(s);
    TChartSeries* driving = source;
    for (TChartSeries* s : sources)
      if (s->Count() > driving->Count()) driving = s;
    for (int i = 0; i < driving->Count(); ++i) {
      const double value = CalculateMany(sources, i);
      const double position = driving->NotMandatoryValueList()->GetValue(i);
      const QString label = driving->GetXLabel(i);
      if (driving->YIsMandatory())
        FParent->AddXY(position, value, label, clDefault);
      else
        FParent->AddXY(value, position, label, clDefault);
    }
  } else if (source->Count() > 0) {
    DoCalculation(source, source->NotMandatoryValueList());
  }
}

void TKivFunction::Refill(TChartSeries* source) {
  FCalculationError.clear();
  try {
    AddPoints(source);
  } catch (const std::exception& e) {
    FCalculationError = QString::fromUtf8(e.what());
    if (FCalculationError.isEmpty()) FCalculationError = QStringLiteral("?");
    // No part of a failed result stays.
    if (FParent != nullptr) FParent->Clear();
    throw;
  }
}

void TKivFunction::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TKivFunction*>(source)) {
    FPeriod = other->FPeriod;
    FPeriodStyle = other->FPeriodStyle;
    FPeriodAlign = other->FPeriodAlign;
    return;
  }
  TComponent::Assign(source);
}

TComponent* TKivFunction::GetParentComponent() const {
  return FParent;
}

void TKivFunction::SetParentComponent(TComponent* parent) {
  if (auto* series = dynamic_cast<TChartSeries*>(parent)) SetParentSeries(series);
}

// ---------------------------------------------------------------------------------------------
// TKivMovingFunction

KIV_PROPERTIES(TKivMovingFunction) {
  return {
      PropRedeclare("Period").Default(1.0),
      PropRedeclare("PeriodAlign").Default(int64_t{paLast}),
  };
}

TKivMovingFunction::TKivMovingFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
  SetPeriodAlign(paLast);
  OneSourceOnly = true;
}

void TKivMovingFunction::DoCalculation(TChartSeries* source, TChartValueList* notMandatory) {
  const int w = PointsPerPeriod(Period());
  const int n = source->Count();
  if (n < w) return;
  for (int i = w - 1; i < n; ++i) {
    const int first = i - w + 1;
    const double position =
        AlignedPosition(PeriodAlign(), notMandatory->GetValue(first), notMandatory->GetValue(i));
    AddFunctionXY(source->YIsMandatory(), Calculate(source, first, i), position);
  }
}
