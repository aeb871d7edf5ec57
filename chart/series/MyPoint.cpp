#include "MyPoint.h"

#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

// ---------------------------------------------------------------- line point

KIV_PROPERTIES(TMyPointSeries) {
  return {PropObject("LinesPen", &Self::LinesPen, &Self::SetLinesPen)};
}

TMyPointSeries::TMyPointSeries(TComponent* owner) : TPointSeries(owner) {
  FLinesPen = CreateChartPen();
  FLinesPen->SetColor(clRed);
  Pointer()->SetDraw3D(false);
  Pointer()->SetStyle(psDiamond);
}

TMyPointSeries::~TMyPointSeries() = default;

void TMyPointSeries::DrawValue(const TChartDrawContext& context, int index) {
  // Series sharing one Z order are drawn point by point, each point with its own context.
  auto pass = Pass(context);
  // A null point shows no pointer: lines to it would mark a value that is not there.
  if (!IsNull(index)) DrawLines(index);
  TPointSeries::DrawValue(context, index);
}

void TMyPointSeries::DrawLines(int index) {
  const TChartDrawContext& ctx = Context();
  const TPoint p = PointPixel(index);
  // The axes' lines; a series drawn without a chart takes the edges of its rectangle.
  const TChartAxis* vertical = GetVertAxis();
  const TChartAxis* horizontal = GetHorizAxis();
  const int axisX = vertical != nullptr ? vertical->AxisLinePos : ctx.ChartRect.Left;
  const int axisY = horizontal != nullptr ? horizontal->AxisLinePos : ctx.ChartRect.Bottom;
  TCanvas3D* c = Canvas();
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);
  c->AssignVisiblePen(FLinesPen.get());
  const TPoint lines[3] = {{axisX, p.y}, p, {p.x, axisY}};
  // 3D line operations in 2D too: at the series' front depth.
  c->Polyline(lines, 2, StartZ);
}

void TMyPointSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TMyPointSeries*>(source)) FLinesPen->Assign(s->FLinesPen.get());
  TPointSeries::Assign(source);
}

// ---------------------------------------------------------------- bar join

KIV_PROPERTIES(TBarJoinSeries) {
  return {PropObject("JoinPen", &Self::JoinPen, &Self::SetJoinPen)};
}

TBarJoinSeries::TBarJoinSeries(TComponent* owner) : TBarSeries(owner) {
  FJoinPen = CreateChartPen();
}

TBarJoinSeries::~TBarJoinSeries() = default;

void TBarJoinSeries::DoBeforeDrawChart() {
  TBarSeries::DoBeforeDrawChart();
  FFirstBar = true;
}

void TBarJoinSeries::DrawBar(int index, int startPos, int endPos) {
  TBarSeries::DrawBar(index, startPos, endPos);
  const TRect& bar = BarRect;
  if (!FFirstBar) {
    int x0, x1;
    int y0 = FOldBar.Top, y1 = bar.Top;
    const TBarStyle style = GetBarStyle(index);
    if (style == bsPyramid || style == bsEllipse || style == bsArrow || style == bsCone) {
      x0 = (FOldBar.Left + FOldBar.Right) / 2;
      x1 = (bar.Left + bar.Right) / 2;
    } else {
      x0 = FOldBar.Right;
      x1 = bar.Left;
    }
    if (!DrawValuesForward()) {
      x0 = bar.Right;
      x1 = FOldBar.Left;
      std::swap(y0, y1);
    }
    TCanvas3D* c = Canvas();
    c->AssignVisiblePen(FJoinPen.get());
    if (Is3D())
      c->LineWithZ(x0, y0, x1, y1, MiddleZ);
    else
      c->Line(x0, y0, x1, y1);
  }
  FFirstBar = false;
  FOldBar = bar;
}

void TBarJoinSeries::PrepareForGallery(bool enabled) {
  TBarSeries::PrepareForGallery(enabled);
  FJoinPen->SetColor(clBlue);
  FJoinPen->SetWidth(2);
  Clear();
  AddSampleValues(2);
}

void TBarJoinSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TBarJoinSeries*>(source)) FJoinPen->Assign(s->FJoinPen.get());
  TBarSeries::Assign(source);
}

void RegisterMyPointUnit() {
  RegisterKivSeries(TMyPointSeries::StaticClass(), &KivMsg_GalleryLinePoint, &KivMsg_GallerySamples, 1);
  RegisterKivSeries(TBarJoinSeries::StaticClass(), &KivMsg_GalleryBarJoin, &KivMsg_GallerySamples, 1);
}

void UnRegisterMyPointUnit() {
  UnRegisterKivSeries({TMyPointSeries::StaticClass(), TBarJoinSeries::StaticClass()});
}
