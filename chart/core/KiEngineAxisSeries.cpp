// What an axis asks of the series of its chart: the automatic range, the date-time flag, the
// label style and the fewest points. The axis panel answers its axes through these.
#include "KiEngine.h"
#include "KiEngineAxis.h"

#include <algorithm>

namespace {
bool HasActiveSeries(const TCustomAxisPanel* chart, const TChartAxis* axis) {
  for (TChartSeries* s : chart->SeriesList())
    if (s->Active() && s->AssociatedToAxis(axis)) return true;
  return false;
}

// Bound to the axis in that direction: "both" counts for either horizontal axis.
bool BoundInDirection(const TChartSeries* s, const TChartAxis* axis, bool horizontal) {
  if (horizontal) return s->HorizAxis() == aBothHorizAxis || s->GetHorizAxis() == axis;
  return s->VertAxis() == aBothVertAxis || s->GetVertAxis() == axis;
}
}  // namespace

TChartValueList* AxisValueList(const TChartSeries* series, const TChartAxis* axis) {
  return series->ValueListOfAxis(axis);
}

double AxisSeriesRangeEnd(const TCustomAxisPanel* chart, const TChartAxis* axis, bool minimum) {
  return AxisSeriesRangeEnd(chart, axis, minimum, axis->Horizontal());
}

double AxisSeriesRangeEnd(const TCustomAxisPanel* chart, const TChartAxis* axis, bool minimum, bool horizontal) {
  const bool activeOnly = HasActiveSeries(chart, axis);
  bool first = true;
  double result = 0;
  for (TChartSeries* s : chart->SeriesList()) {
    if ((activeOnly && !s->Active()) || s->Count() == 0 || !BoundInDirection(s, axis, horizontal)) continue;
    const double v = horizontal ? (minimum ? s->MinXValue() : s->MaxXValue())
                                        : (minimum ? s->MinYValue() : s->MaxYValue());
    if (first || (minimum ? v < result : v > result)) result = v;
    first = false;
  }
  return result;
}

bool AxisSeriesIsDateTime(const TCustomAxisPanel* chart, const TChartAxis* axis) {
  for (TChartSeries* s : chart->SeriesList())
    if (s->Active())
      if (TChartValueList* list = AxisValueList(s, axis)) return list->DateTime();
  return false;
}

TAxisLabelStyle AxisSeriesLabelStyle(const TCustomAxisPanel* chart, const TChartAxis* axis) {
  // Values along the depth only when some series spreads over it; otherwise the depth holds
  // one slot per series, labelled with the series' titles.
  if (axis->IsDepth) {
    for (TChartSeries* s : chart->SeriesList())
      if (s->Active() && (s->HasZValues || s->MaxZValue() != s->MinZValue())) return talValue;
    return talText;
  }
  if (!HasActiveSeries(chart, axis)) return talNone;
  for (TChartSeries* s : chart->SeriesList()) {
    // A series with Z values labels its points in the depth, not along this axis.
    if (!s->Active() || s->HasZValues || !s->AssociatedToAxis(axis) ||
        AxisValueList(s, axis) != s->NotMandatoryValueList())
      continue;
    // Labels beyond the end of the list are empty: a series without labels costs nothing here.
    const int n = std::min(s->Count(), s->PointLabels().Count());
    for (int i = 0; i < n; ++i)
      if (!s->GetXLabel(i).isEmpty()) return talText;
  }
  return talValue;
}

int AxisSeriesFewestPoints(const TCustomAxisPanel* chart, const TChartAxis* axis) {
  int fewest = -1;
  for (TChartSeries* s : chart->SeriesList())
    if (s->Active() && AxisValueList(s, axis) == s->NotMandatoryValueList() && AxisValueList(s, axis))
      if (fewest < 0 || s->Count() < fewest) fewest = s->Count();
  return fewest;
}

std::vector<TAxisSeriesLabel> AxisSeriesPointLabels(const TCustomAxisPanel* chart, TChartAxis* axis,
                                                    TAxisLabelStyle style, const TAxisSeriesLabelEvent& onLabel) {
  std::vector<TChartSeries*>& bound = axis->LabelSeries;
  bound.clear();
  int first = -1, last = -1;
  for (TChartSeries* s : chart->SeriesList()) {
    if (!s->Active() || !s->AssociatedToAxis(axis) || s->FirstValueIndex < 0) continue;
    bound.push_back(s);
    if (first < 0 || s->FirstValueIndex < first) first = s->FirstValueIndex;
    last = std::max(last, s->LastValueIndex);
  }
  std::vector<TAxisSeriesLabel> out;
  for (int a = first; a >= 0 && a <= last; ++a)
    for (TChartSeries* s : bound) {
      if (a < s->FirstValueIndex || a > s->LastValueIndex || a >= s->Count()) continue;
      QString text = style == talMark ? s->GetMarkText(a) : s->GetXLabel(a);
      if (onLabel) onLabel(s, a, text);
      if (!text.isEmpty())
        out.push_back({a, axis->Horizontal() ? s->XValues()->GetValue(a) : s->YValues()->GetValue(a), text});
      break;
    }
  return out;
}
