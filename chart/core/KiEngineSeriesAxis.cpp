// What a series does on its axes: the value lists along an axis, pixels and texts through the
// bound axes, its depth slot, the visible index range and drawing order, paging, legend texts,
// mouse enter and leave, and random sample values.
#include <algorithm>
#include <cmath>

#include "DateText.h"
#include "DateTime.h"
#include "ScopeGuard.h"
#include "FloatText.h"
#include "Random.h"
#include "KivDateTimeText.h"
#include "KiEngine.h"
#include "KiEngineAxis.h"
#include "KivConst.h"
#include "KivProcs.h"

namespace {
QString FormatNumber(const QString& picture, double value) {
  return QString::fromStdString(FormatFloat(picture.toStdString(), value));
}

}  // namespace

// ---------------------------------------------------------------- axes and pixels

TChartValueList* TChartSeries::ValueListOfAxis(const TChartAxis* axis) const {
  if (!AssociatedToAxis(axis)) return nullptr;
  return axis->Horizontal() ? FX : FY;
}

TChartAxis* TChartSeries::MandatoryAxis() const {
  return FYMandatory ? GetVertAxis() : GetHorizAxis();
}

int TChartSeries::CalcPosValue(double value) {
  return FYMandatory ? CalcYPosValue(value) : CalcXPosValue(value);
}

int TChartSeries::CalcXSizeValue(double value) const {
  const TAxisMap* m = PositionMap(true);
  return m ? m->CalcSizeValue(value) : 0;
}

int TChartSeries::CalcYSizeValue(double value) const {
  const TAxisMap* m = PositionMap(false);
  return m ? m->CalcSizeValue(value) : 0;
}

double TChartSeries::XScreenToValue(int pixel) const {
  const TAxisMap* m = PositionMap(true);
  return m ? m->CalcPosPoint(pixel) : 0;
}

double TChartSeries::YScreenToValue(int pixel) const {
  const TAxisMap* m = PositionMap(false);
  return m ? m->CalcPosPoint(pixel) : 0;
}

QString TChartSeries::XValueToText(double value) const {
  TChartAxis* a = GetHorizAxis();
  return a ? a->LabelValue(value) : FormatNumber(FValueFormat, value);
}

QString TChartSeries::YValueToText(double value) const {
  TChartAxis* a = GetVertAxis();
  return a ? a->LabelValue(value) : FormatNumber(FValueFormat, value);
}

void TChartSeries::CalcSelectionPos(int index, int& x, int& y) {
  x = CalcXPos(index);
  y = CalcYPos(index);
}

int TChartSeries::Clicked(const TChartDrawContext& /*context*/, int /*x*/, int /*y*/) {
  return -1;
}

int TChartSeries::Clicked(int x, int y) {
  const TChartDrawContext context = CurrentContext();
  auto pass = FPass.Use(context);
  return Clicked(context, x, y);
}

TChartDrawContext TChartSeries::CurrentContext() const {
  return MakeChartDrawContext(this);
}

int TChartSeries::GetCursorValueIndex() {
  if (!FParentChart) return -1;
  const TPoint p = FParentChart->GetCursorPos();
  return Clicked(p.x, p.y);
}

void TChartSeries::GetCursorValues(double& x, double& y) {
  const TPoint p = FParentChart ? FParentChart->GetCursorPos() : TPoint{};
  x = XScreenToValue(p.x);
  y = YScreenToValue(p.y);
}

bool TChartSeries::CheckMouse(int x, int y) {
  if (FCursor == crDefault && !OnMouseEnter && !OnMouseLeave) return false;
  if (Clicked(x, y) == -1) {
    if (FMouseInside) {
      FMouseInside = false;
      if (OnMouseLeave) OnMouseLeave(this);
    }
    return false;
  }
  if (FParentChart && FCursor != crDefault) FParentChart->SetCursor(FCursor);
  if (!FMouseInside) {
    FMouseInside = true;
    if (OnMouseEnter) OnMouseEnter(this);
  }
  return true;
}

// ---------------------------------------------------------------- depth

void TChartSeries::CalcZOrder() {
  if (!FParentChart) return;
  if (FZOrder == -1) {
    if (FParentChart->View3D()) {
      ++FParentChart->MaxZOrder;
      ZOrderPosition = FParentChart->MaxZOrder;
    } else {
      ZOrderPosition = 0;
    }
  } else {
    FParentChart->MaxZOrder = std::max(FParentChart->MaxZOrder, FZOrder);
  }
}

// The depth position follows at once, so GetZOrder answers the new order before the next draw.
void TChartSeries::SetZOrder(int value) {
  ZOrderPosition = value == -1 ? 0 : value;
  SetIntegerProperty(FZOrder, value);
}

void TChartSeries::CalcDepthPositions() {
  if (!FParentChart) return;
  // A depth or z order from a file may be any integer: the sums are taken wide, and each
  // position kept within a depth no picture reaches, so that what is added to it stays an int.
  static constexpr int64_t kMaxZ = int64_t(1) << 20;
  auto clamp = [](int64_t z) { return static_cast<int>(std::clamp(z, -kMaxZ, kMaxZ)); };
  const int64_t start = int64_t(FParentChart->SeriesDepth3D) * GetZOrder();
  const int64_t end = start + (FDepth == -1 ? FParentChart->SeriesDepth3D : FDepth);
  StartZ = clamp(start);
  EndZ = clamp(end);
  MiddleZ = clamp((start + end) / 2);
  if (FMarks) FMarks->ZPosition = MiddleZ;
}

bool TChartSeries::MoreSameZOrder() const {
  if (!FParentChart || !FParentChart->SeriesZOrdering) return false;
  for (TChartSeries* s : FParentChart->SeriesList())
    if (s != this && s->Active() && !s->HasZValues && s->GetZOrder() == GetZOrder()) return true;
  return false;
}

bool TChartSeries::FirstInZOrder() const {
  if (!Active() || !FParentChart) return false;
  for (TChartSeries* s : FParentChart->SeriesList()) {
    if (s == this) return true;
    if (s->Active() && s->GetZOrder() == GetZOrder()) return false;
  }
  return true;
}

// ---------------------------------------------------------------- visible range and drawing

void TChartSeries::CalcFirstLastVisibleIndex() {
  CalcFirstLastVisibleIndex(CurrentContext());
}

void TChartSeries::CalcFirstLastVisibleIndex(const TChartDrawContext& context) {
  FirstValueIndex = LastValueIndex = -1;
  const int n = Count();
  if (n == 0) return;
  const TChartValueList* list = FNotMandatory;
  if (!ComputesShownRange || list->Order() == loNone || !FParentChart) {
    FirstValueIndex = 0;
    LastValueIndex = n - 1;
    return;
  }
  const TAxisMap& map = FYMandatory ? context.HorizMap : context.VertMap;
  const TRect r = context.ChartRect;
  double low, high;
  if (FYMandatory) {
    low = map.CalcPosPoint(map.Inverted ? r.Right : r.Left);
    high = map.CalcPosPoint(map.Inverted ? r.Left : r.Right);
  } else {
    low = map.CalcPosPoint(map.Inverted ? r.Top : r.Bottom);
    high = map.CalcPosPoint(map.Inverted ? r.Bottom : r.Top);
  }
  const std::span<const double> v = list->Values();
  const auto begin = v.begin(), end = v.begin() + n;
  const bool ascending = list->Order() == loAscending;
  // The first point at or past the limit; the bulk-fill contract keeps an ascending list in
  // order, so it is searched rather than scanned.
  auto firstNotBelow = [&](int from, double limit) {
    // A view that starts at or before the first point (the full view) needs no search: after
    // other drawing has emptied the caches, each step of one waits for memory.
    if (ascending && from < n && v[size_t(from)] >= limit) return from;
    if (ascending) return int(std::lower_bound(begin + from, end, limit) - begin);
    while (from < n && v[size_t(from)] < limit) ++from;
    return from;
  };
  const int first = firstNotBelow(0, low);
  if (first >= n) return;
  FirstValueIndex = first;
  // A limit that is no number exceeds nothing: the last point stays the last one.
  if (!(v[size_t(n - 1)] > high)) {
    LastValueIndex = n - 1;
    return;
  }
  int last = std::min(firstNotBelow(first, high), n - 1);
  // Every point lying on the limit itself is shown, not only the first of equal ones: the
  // others stand inside the view, and stopping at the first would leave them undrawn.
  while (last < n - 1 && v[size_t(last)] == high && v[size_t(last + 1)] == high) ++last;
  if (!KeepsEdgePoint && v[size_t(last)] > high) --last;
  LastValueIndex = last;
}

int TChartSeries::VisibleCount() const {
  return FirstValueIndex == -1 || LastValueIndex == -1 ? 0 : LastValueIndex - FirstValueIndex + 1;
}

int TChartSeries::FirstDisplayedIndex() const {
  return DrawValuesForward() ? FirstValueIndex : LastValueIndex;
}

bool TChartSeries::DrawValuesForward() const {
  if (!FYMandatory) {
    const TChartAxis* v = GetVertAxis();
    return !(v && v->Inverted());
  }
  const TChartAxis* h = GetHorizAxis();
  bool forward = !(h && h->Inverted());
  if (FParentChart && FParentChart->RotationInverted) forward = !forward;
  return forward;
}

bool TChartSeries::DrawSeriesForward(int /*index*/) const {
  return !(FParentChart && FParentChart->RotationInverted);
}

void TChartSeries::DrawAllValues(const TChartDrawContext& context) {
  if (FirstValueIndex == -1) return;
  auto pass = FPass.Use(context);
  TCanvas3D* c = context.Canvas;
  const bool entities = c && c->RecordsEntities;
  auto draw = [&](int i) {
    if (entities) c->BeginEntity(QString::number(i));
    DrawValue(context, i);
    if (entities) c->EndEntity();
  };
  if (DrawValuesForward())
    for (int i = FirstValueIndex; i <= LastValueIndex; ++i) draw(i);
  else
    for (int i = LastValueIndex; i >= FirstValueIndex; --i) draw(i);
}

void TChartSeries::DoBeforeDrawValues(const TChartDrawContext& /*context*/) {
  if (FParentChart)
    for (TKivCustomTool* t : std::vector<TKivCustomTool*>(FParentChart->Tools()->begin(), FParentChart->Tools()->end()))
      if (auto* st = dynamic_cast<TKivCustomToolSeries*>(t); st && st->Active() && st->Series() == this)
        st->SeriesEvent(cteBeforeDrawSeries);
  if (BeforeDrawValues) BeforeDrawValues(this);
}

void TChartSeries::Draw(const TChartDrawContext& context) {
  CalcFirstLastVisibleIndex(context);
  if (FirstValueIndex < 0) return;
  DoBeforeDrawValues(context);
  DrawAllValues(context);
  DoAfterDrawValues();
}

void TChartSeries::DoAfterDrawValues() {
  if (FParentChart)
    for (TKivCustomTool* t : std::vector<TKivCustomTool*>(FParentChart->Tools()->begin(), FParentChart->Tools()->end()))
      if (auto* st = dynamic_cast<TKivCustomToolSeries*>(t); st && st->Active() && st->Series() == this)
        st->SeriesEvent(cteAfterDrawSeries);
  if (AfterDrawValues) AfterDrawValues(this);
}

void TChartSeries::CalcFirstLastPage(int& first, int& last) const {
  const int n = Count();
  if (n == 0) {
    first = last = -1;
    return;
  }
  const int perPage = FParentChart ? FParentChart->MaxPointsPerPage() : 0;
  if (perPage <= 0) {
    first = 0;
    last = n - 1;
    return;
  }
  const int page = FParentChart->Page();
  first = perPage == 1 ? page - 1 : perPage * (page - 1);
  if (first >= n) first = perPage * std::max(0, n / perPage - 1);
  last = first + perPage - 1;
  if (last >= n) last = n % perPage + first - 1;
}

// ---------------------------------------------------------------- legend texts

QString TChartSeries::LegendString(int index, TLegendTextStyle style) {
  const int i = LegendToValueIndex(index);
  const QString label = GetXLabel(i);
  if (style == ltsPlain) return label;
  const QString sep = QString(QChar(KivColumnSeparator));
  const double value = GetMarkValue(i);
  const QString valueText = FMandatory->DateTime()
                                ? KivDateTimeText(DateTimeDefaultFormat(value), value)
                                : FormatNumber(FValueFormat, value);
  auto percentText = [&] {
    const double total = FMandatory->GetTotalABS();
    return FormatNumber(FPercentFormat, total != 0 ? value * 100 / total : 100);
  };
  auto xText = [&] {
    TChartAxis* a = GetHorizAxis();
    return a ? a->LabelValue(GetxValue(i)) : FormatNumber(FValueFormat, GetxValue(i));
  };
  auto before = [&](const QString& t) { return label.isEmpty() ? t : label + sep + t; };
  auto after = [&](const QString& t) { return label.isEmpty() ? t : t + sep + label; };
  switch (style) {
    case ltsLeftValue:
      return after(valueText);
    case ltsRightValue:
      return before(valueText);
    case ltsLeftPercent:
      return after(percentText());
    case ltsRightPercent:
      return before(percentText());
    case ltsXValue:
      return xText();
    case ltsValue:
      return valueText;
    case ltsPercent:
      return percentText();
    case ltsXAndValue:
      return xText() + sep + valueText;
    case ltsXAndPercent:
      return xText() + sep + percentText();
    default:
      return label;
  }
}

// ---------------------------------------------------------------- legend symbol and galleries

void TChartSeries::DrawLegend(int index, const TRect& rect) {
  if (index == -1 && FColorEachPoint) return;
  if (!FParentChart) return;
  auto hold = sysutils::ScopedAssign(FParentChart->AutoInvalidate, false);
  const TColor color = index == -1 ? GetSeriesColor() : LegendItemColor(index);
  if (color == clNone) return;
  TCanvas3D* c = FParentChart->Canvas();
  c->AssignVisiblePen(Pen());
  TColor back = FParentChart->LegendColor;
  TBrushStyle style = Brush()->Style();
  PrepareLegendCanvas(index, back, style);
  if (FParentChart->LegendSymbolPen) c->AssignVisiblePen(FParentChart->LegendSymbolPen);
  if (back == clDefault) back = FParentChart->LegendColor;
  if (back == clDefault) back = FParentChart->Color();
  c->AssignBrush(Brush(), color, back);
  // The hook's style holds for this symbol only; a brush with a picture keeps drawing it.
  if (!Brush()->Bitmap() && !(Brush()->ImageIfAny() && Brush()->ImageIfAny()->HasGraphic()))
    c->Brush()->SetStyle(style);
  DrawLegendShape(index, rect);
}

void TChartSeries::DrawLegendShape(int /*index*/, const TRect& rect) {
  if (FParentChart) FParentChart->DrawLegendShape(rect);
}

QStringList TChartSeries::CreateSubGallery() const {
  return {KivMsg_Normal};
}

void TChartSeries::PrepareForGallery(bool enabled) {
  FillSampleValues(4);
  FMarks->SetVisible(false);
  FMarks->Font()->SetSize(7);
  FMarks->SetArrowLength(4);
  FMarks->SetDrawEvery(2);
  SetColorEachPoint(true);
  if (!enabled)
    SetSeriesColor(TColor(0xC0C0C0));
  else if (FParentChart)
    SetSeriesColor(FParentChart->GetDefaultColor(FParentChart->SeriesIndexOf(this) == 0 ? clKivGallery1 : clKivGallery2));
}

// ---------------------------------------------------------------- sample values

bool TChartSeries::CanAddRandomPoints() const {
  return KivRandomAtRunTime || HasState(csDesigning);
}

int TChartSeries::RandomValue(int limit) { return sysutils::Random(limit); }

void TChartSeries::FillSampleValues(int count) {
  if (count < 0) throw ChartException(KivMsg_FillSample);
  if (count == 0) count = SampleCount >= 1 ? SampleCount : NumSampleValues();
  Clear();
  sysutils::SetRandSeed(uint32_t(RandomValue(7774444)));
  BeginUpdate();
  {
    sysutils::ScopeGuard end([this] { EndUpdate(); });
    AddSampleValues(count, false);
    CheckOrder();
  }
  HasManualData = false;
}

TChartSeries::TRandomBounds TChartSeries::RandomBounds(int count) {
  TRandomBounds b;
  double minY = 0, maxY = 1000, minX = 0, maxX = 0;
  const bool chartHasValues = FParentChart && FParentChart->GetMaxValuesCount() > 0;
  if (chartHasValues && GetHorizAxis() && GetVertAxis()) {
    minY = FParentChart->MinYValue(GetVertAxis());
    maxY = FParentChart->MaxYValue(GetVertAxis());
    if (minY == maxY) maxY = minY == 0 ? 1000 : 2 * minY;
    minX = FParentChart->MinXValue(GetHorizAxis());
    maxX = FParentChart->MaxXValue(GetHorizAxis());
    if (minX == maxX) maxX = minX == 0 ? count - 1 : 2 * minX;
    if (!FYMandatory) {
      std::swap(minX, minY);
      std::swap(maxX, maxY);
    }
  } else if (FX->DateTime()) {
    minX = std::floor(double(Now()));
    maxX = minX + count - 1;
  } else {
    minX = 0;
    maxX = count - 1;
  }
  b.StepX = count > 1 ? (maxX - minX) / (count - 1) : maxX - minX;
  b.DifY = std::clamp(maxY - minY, -2147483647.0, 2147483647.0);
  b.MinY = minY;
  b.StartY = RandomValue(int(std::clamp(100 * b.DifY * 0.01, 0.0, 2147483647.0))) + minY;
  b.StartX = minX;
  return b;
}

int TChartSeries::AddSampleValues(int count, bool onlyMandatory) {
  const TRandomBounds b = RandomBounds(count);
  const double h = b.DifY * 0.25;
  double x = b.StartX, y = b.StartY;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    y = std::fabs(y + RandomValue(100) * h * 0.01 - h * 0.5);
    if (onlyMandatory) {
      last = Add(y);
    } else {
      last = FYMandatory ? AddXY(x, y) : AddXY(y, x);
      x += b.StepX;
    }
  }
  return last;
}

