#include "StatCharHisto.h"

#include <algorithm>
#include <cmath>

#include "KivFormat.h"
#include "KiEnginePanel.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivDrawLimits.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {

TRect Normalized(const TRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

}  // namespace

KIV_PROPERTIES(THistogramSeries) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("LinePen", &Self::LinePen, &Self::SetLinePen),
      PropObject("LinesPen", &Self::LinesPen, &Self::SetLinesPen),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
  };
}

THistogramSeries::THistogramSeries(TComponent* owner) : TCustomLineSeries(owner) {
  FLinesPen = std::make_unique<TChartHiddenPen>([this] { CanvasChanged(); });
}

void THistogramSeries::SetLinesPen(const TChartPen* pen) {
  FLinesPen->Assign(pen);
}

void THistogramSeries::SetTransparency(TKivTransparency value) {
  SetIntegerProperty(FTransparency, value);
}

int THistogramSeries::VisiblePoints() const {
  const int perPage = ParentChart() != nullptr ? ParentChart()->MaxPointsPerPage() : 0;
  return perPage > 0 ? perPage : Count();
}

int THistogramSeries::HalfBar() {
  const int points = VisiblePoints();
  if (points == 0 || Count() == 0) return 0;
  const TKivPixelMap& map = IsHorizontal() ? FYMap : FXMap;
  const int first = std::clamp(FirstDisplayedIndex(), 0, Count() - 1);
  const double start = IsHorizontal() ? YValue(first) : XValue(first);
  // The axis' room for one of the points a page shows, counted from the first one shown.
  const int width = (map(double(points)) - map(start)) / points;
  // The twin takes it as a size: pixels run upward on a vertical axis, and a negative half
  // would make each of its bars start beyond its own end, overlapping the bar before and
  // missing its point.
  return (IsHorizontal() ? std::abs(width) : width) / 2;
}

TRect THistogramSeries::CalcRect(int index) {
  if (VisiblePoints() == 0) return {};
  const int half = HalfBar();
  const bool first = index == FirstDisplayedIndex();
  const TChartDrawContext& c = Context();
  TRect r{};
  if (!IsHorizontal()) {
    const bool forward = DrawValuesForward();
    const int x = FXMap(XValue(index));
    if (first) {
      r.Left = x - half - 1;
      r.Right = x + half + 1;
      if (!forward) std::swap(r.Left, r.Right);
    } else {
      r.Left = FPrevious;
      r.Right = forward ? x + half + 1 : x - half - 1;
    }
    FPrevious = r.Right - 1;
    r.Top = FYMap(YValue(index));
    r.Bottom = c.VertMap.Inverted ? c.VertMap.StartPixel : c.VertMap.EndPixel;
  } else {
    const int y = FYMap(YValue(index));
    if (first) {
      r.Top = y - half + 1;
      r.Bottom = y + half + 1;
    } else {
      r.Bottom = FPrevious;
      r.Top = y - half;
    }
    FPrevious = r.Top + 1;
    r.Right = FXMap(XValue(index)) + 1;
    r.Left = c.HorizMap.Inverted ? c.HorizMap.EndPixel : c.HorizMap.StartPixel;
  }
  return r;
}

void THistogramSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  const TColor color = GetValueColor(index);
  const TRect r = CalcRect(index);
  const TChartDrawContext& c = Context();
  TCanvas3D* canvas = Canvas();
  canvas->Pen()->SetStyle(psClear);
  // A point without a colour (a null) gets no fill: filled in that colour it would show as an
  // opaque white bar over the back and the grid.
  if (color != clNone && Brush()->Style() != bsClear) {
    TRect fill = Normalized(r);
    // One more pixel towards the axis, so that bars stand on it.
    if (!IsHorizontal()) {
      if (c.VertMap.Inverted)
        --fill.Top;
      else
        ++fill.Bottom;
    } else if (c.HorizMap.Inverted) {
      ++fill.Right;
    } else {
      --fill.Left;
    }
    canvas->AssignBrush(Brush(), color);
    TKivBlend* blend = nullptr;
    if (FTransparency > 0) blend = canvas->BeginBlending(c.View3D ? canvas->CalcRect3D(fill, c.MiddleZ) : fill, FTransparency);
    if (c.View3D) {
      --fill.Right;
      canvas->RectangleWithZ(fill, c.MiddleZ);
    } else {
      canvas->FillRect(fill);
    }
    if (blend != nullptr) canvas->EndBlending(blend);
  }
  if (Pen()->Visible()) DrawOutline(index, r);
  if (FLinesPen->Visible() && index != 0 && index != FirstDisplayedIndex()) DrawSeparator(index, r);
}

namespace {

void VertLine(TCanvas3D* canvas, const TChartDrawContext& c, int x, int y0, int y1) {
  if (c.View3D) {
    canvas->VertLine3D(x, y0, y1, c.MiddleZ);
  } else {
    canvas->MoveTo(x, y0);
    canvas->LineTo(x, y1);
  }
}

void HorizLine(TCanvas3D* canvas, const TChartDrawContext& c, int x0, int x1, int y) {
  if (c.View3D) {
    canvas->HorizLine3D(x0, x1, y, c.MiddleZ);
  } else {
    canvas->MoveTo(x0, y);
    canvas->LineTo(x1, y);
  }
}

}  // namespace

void THistogramSeries::DrawOutline(int index, const TRect& r) {
  TCanvas3D* canvas = Canvas();
  const TChartDrawContext& c = Context();
  canvas->AssignVisiblePen(Pen());
  canvas->SetBackMode(cbmTransparent);
  const bool first = index == FirstDisplayedIndex(), last = index == LastDrawnIndex();
  if (!IsHorizontal()) {
    // The step up or down from the bar before, the top, and the far side of the last bar.
    if (first)
      VertLine(canvas, c, r.Left, r.Bottom, r.Top);
    else if (index > 0)
      VertLine(canvas, c, r.Left, r.Top, FYMap(YValue(index - 1)));
    HorizLine(canvas, c, r.Left, r.Right, r.Top);
    if (last) VertLine(canvas, c, r.Right - 1, r.Top, r.Bottom);
  } else {
    if (first)
      HorizLine(canvas, c, r.Left, r.Right, r.Bottom);
    else if (index > 0)
      HorizLine(canvas, c, FXMap(XValue(index - 1)), r.Right, r.Bottom);
    VertLine(canvas, c, r.Right - Pen()->Width(), r.Top, r.Bottom);
    if (last) HorizLine(canvas, c, r.Left, r.Right, r.Top);
  }
}

void THistogramSeries::DrawSeparator(int index, const TRect& r) {
  TCanvas3D* canvas = Canvas();
  const TChartDrawContext& c = Context();
  canvas->AssignVisiblePen(FLinesPen.get());
  canvas->SetBackMode(cbmTransparent);
  // Up to the lower of the two bars that the line parts; without the border one pixel further,
  // up for upright bars and to the right for the twin's.
  const int further = Pen()->Visible() ? 0 : 1;
  if (!IsHorizontal()) {
    const int previous = FYMap(YValue(index - 1));
    const int end = c.VertMap.Inverted ? std::min(r.Top, previous) : std::max(r.Top, previous);
    VertLine(canvas, c, r.Left, r.Bottom, end - further);
  } else {
    const int previous = FXMap(XValue(index - 1));
    const int end = c.HorizMap.Inverted ? std::max(r.Right, previous) : std::min(r.Right, previous);
    HorizLine(canvas, c, r.Left, end + further, r.Bottom);
  }
}

int THistogramSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = Pass(context);
  CalcFirstLastVisibleIndex(context);
  if (FirstValueIndex < 0 || LastValueIndex < FirstValueIndex || VisiblePoints() == 0) return -1;
  if (context.View3D && context.Canvas != nullptr) context.Canvas->Calculate2DPosition(x, y, context.MiddleZ);
  const TPoint p{x, y};
  // The bars are laid out in drawing order, each from the edge of the one before.
  const bool forward = DrawValuesForward();
  for (int k = 0; k <= LastValueIndex - FirstValueIndex; ++k) {
    const int i = forward ? FirstValueIndex + k : LastValueIndex - k;
    const TRect r = Normalized(CalcRect(i));
    if (p.x >= r.Left && p.x <= r.Right && p.y >= r.Top && p.y <= r.Bottom) return i;
  }
  return -1;
}

void THistogramSeries::CalcFirstLastVisibleIndex(const TChartDrawContext& context) {
  TCustomLineSeries::CalcFirstLastVisibleIndex(context);
  // Bars cut by the axis edges are still drawn.
  if (FirstValueIndex > 0) --FirstValueIndex;
  if (LastValueIndex >= 0 && LastValueIndex < Count() - 1) ++LastValueIndex;
}

void THistogramSeries::CalcHorizMargins(int& left, int& right) {
  TCustomLineSeries::CalcHorizMargins(left, right);
  const int pen = Pen()->Visible() ? Pen()->Width() : 0;
  if (!IsHorizontal()) {
    const int points = VisiblePoints();
    const TChartAxis* axis = GetHorizAxis();
    const int half = points > 0 && axis != nullptr ? axis->Map().LengthPixels / points / 2 : 0;
    left = KivDrawnPosition(int64_t(left) + half);
    right = KivDrawnPosition(int64_t(right) + half + pen);
  } else {
    right = KivDrawnPosition(int64_t(right) + pen);
  }
}

void THistogramSeries::CalcVerticalMargins(int& top, int& bottom) {
  TCustomLineSeries::CalcVerticalMargins(top, bottom);
  const int pen = Pen()->Visible() ? Pen()->Width() : 0;
  if (IsHorizontal()) {
    const int points = VisiblePoints();
    const TChartAxis* axis = GetVertAxis();
    const int half = points > 0 && axis != nullptr ? axis->Map().LengthPixels / points / 2 : 0;
    top = KivDrawnPosition(int64_t(top) + half + pen);
    bottom = KivDrawnPosition(int64_t(bottom) + half);
  } else {
    top = KivDrawnPosition(int64_t(top) + pen);
  }
}

void THistogramSeries::DrawLegendShape(TCanvas3D* /*canvas*/, int index, const TRect& rect) {
  // The chart's own symbol, in the pen and brush the legend has prepared.
  TChartSeries::DrawLegendShape(index, rect);
}

QStringList THistogramSeries::CreateSubGallery() const {
  return TCustomLineSeries::CreateSubGallery() << KivMsg_Hollow << KivMsg_NoBorder << KivMsg_Lines
                                               << KivMsg_Transparency;
}

void THistogramSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      Brush()->SetStyle(bsClear);
      break;
    case 2:
      Pen()->SetVisible(false);
      break;
    case 3:
      FLinesPen->SetVisible(true);
      break;
    case 4:
      SetTransparency(30);
      break;
    default:
      TCustomLineSeries::SetSubGallery(index);
      break;
  }
}

void THistogramSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const THistogramSeries*>(source)) {
    Pen()->Assign(s->Pen());
    FLinesPen->Assign(s->FLinesPen.get());
    Brush()->Assign(s->Brush());
    FTransparency = s->FTransparency;
  }
  TCustomLineSeries::Assign(source);
}

// ---------------------------------------------------------------------------------------------

KIV_IMPLEMENT(THorizHistogramSeries)

THorizHistogramSeries::THorizHistogramSeries(TComponent* owner) : THistogramSeries(owner) {
  SetHorizontal();
  XValues()->SetOrder(loNone);
  YValues()->SetOrder(loAscending);
}
