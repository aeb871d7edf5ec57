#include "KivSeriesRegion.h"

#include <algorithm>

#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

KIV_PROPERTIES(TSeriesRegionTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropBool("AutoBounds", &Self::AutoBounds, &Self::SetAutoBounds, true),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropColor("Color", &Self::Color, &Self::SetColor, clWhite),
      PropBool("DrawBehindSeries", &Self::DrawBehindSeries, &Self::SetDrawBehind, true),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropFloat("LowerBound", &Self::LowerBound, &Self::SetLowerBound, 0),
      PropFloat("Origin", &Self::Origin, &Self::SetOrigin, 0),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropFloat("UpperBound", &Self::UpperBound, &Self::SetUpperBound, 0),
      PropBool("UseOrigin", &Self::UseOrigin, &Self::SetUseOrigin, true),
  };
}

TSeriesRegionTool::TSeriesRegionTool(TComponent* owner) : TKivCustomToolSeries(owner) {
  Brush()->SetBackColor(clWhite);
  FGradient = std::make_unique<TKivGradient>([this] { CanvasChanged(); });
}

QString TSeriesRegionTool::Description() const {
  return KivMsg_SeriesRegion;
}

QString TSeriesRegionTool::LongDescription() const {
  return KivMsg_SeriesRegionDesc;
}

void TSeriesRegionTool::SetColor(TColor v) {
  if (Brush()->BackColor() == v) return;
  Brush()->SetBackColor(v);
  Repaint();
}

void TSeriesRegionTool::SetSeries(TChartSeries* series) {
  TKivCustomToolSeries::SetSeries(series);
  Repaint();
}

void TSeriesRegionTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TSeriesRegionTool*>(source)) {
    FAutoBounds = s->FAutoBounds;
    FDrawBehindSeries = s->FDrawBehindSeries;
    FGradient->Assign(s->FGradient.get());
    FLowerBound = s->FLowerBound;
    FOrigin = s->FOrigin;
    FUseOrigin = s->FUseOrigin;
    FTransparency = s->FTransparency;
    FUpperBound = s->FUpperBound;
  }
  TKivCustomToolSeries::Assign(source);
}

int TSeriesRegionTool::IntersectionPoint(double& y, double value) const {
  TChartSeries* s = Series();
  const TChartValueList* xs = s->NotMandatoryValueList();
  const TChartValueList* ys = s->MandatoryValueList();
  const int count = s->Count();
  int i = 0;
  while (i < count && xs->GetValue(i) < value) ++i;
  if (i < count && xs->GetValue(i) == value) {
    y = ys->GetValue(i);
  } else if (i > 0 && i < count) {
    const double x0 = xs->GetValue(i - 1), x1 = xs->GetValue(i);
    const double y0 = ys->GetValue(i - 1), y1 = ys->GetValue(i);
    y = (value - x0) * (y1 - y0) / (x1 - x0) + y0;
  } else {
    y = count > 0 ? ys->GetValue(0) : 0;
  }
  return i;
}

void TSeriesRegionTool::SeriesEvent(TChartToolEvent event) {
  TKivCustomToolSeries::SeriesEvent(event);
  if (Series() == nullptr) return;
  if ((event == cteBeforeDrawSeries && FDrawBehindSeries) ||
      (event == cteAfterDrawSeries && !FDrawBehindSeries))
    DrawRegion();
}

void TSeriesRegionTool::DrawRegion() {
  TCustomAxisPanel* chart = ParentChart();
  TChartSeries* s = Series();
  if (!Active() || chart == nullptr || s == nullptr || s->Count() == 0) return;
  TChartValueList* xs = s->NotMandatoryValueList();
  const double minX = xs->GetMinValue(), maxX = xs->GetMaxValue();
  double lo = minX, hi = maxX;
  if (!FAutoBounds) {
    lo = std::max(FLowerBound, lo);
    hi = std::min(FUpperBound, hi);
  }
  if (!(minX < hi && maxX > lo)) return;
  double y1 = 0, y2 = 0;
  int i1 = IntersectionPoint(y1, lo);
  int i2 = IntersectionPoint(y2, hi);
  if (i2 < i1) std::swap(i1, i2);

  TPointArray points;
  // A bound past the last point names the point count: no such point is drawn.
  for (int i = i1; i <= std::min(i2, s->Count() - 1); ++i)
    points.push_back(TPoint{s->CalcXPos(i), s->CalcYPos(i)});
  const int xHi = s->CalcXPosValue(hi), xLo = s->CalcXPosValue(lo);
  const int yBase = FUseOrigin ? s->CalcYPosValue(FOrigin) : s->GetVertAxis()->EndPixel();
  points.push_back(TPoint{xHi, s->CalcYPosValue(y2)});
  points.push_back(TPoint{xHi, yBase});
  points.push_back(TPoint{xLo, yBase});
  points.push_back(TPoint{xLo, s->CalcYPosValue(y1)});

  TCanvas3D* canvas = chart->Canvas();
  const int z = s->StartZ;
  const bool view3D = chart->View3D();
  canvas->AssignBrush(Brush());
  canvas->AssignVisiblePen(Pen());
  canvas->ClipRectangle(canvas->RectFromRectZ(chart->ChartArea, z));
  TKivBlend* blend = nullptr;
  sysutils::ScopeGuard restore([&] {
    if (blend) canvas->EndBlending(blend);
    canvas->UnClipRectangle();
  });
  if (FTransparency > 0) {
    const TRect bounds = PolygonBounds(points);
    blend = canvas->BeginBlending(view3D ? canvas->RectFromRectZ(bounds, z) : bounds, FTransparency);
  }
  if (FGradient->Visible() && chart->CanClip() && chart->View3DOptions()->Orthogonal()) {
    TPointArray fill = points;
    FGradient->Draw(canvas, fill, z, view3D);
    canvas->Brush()->SetStyle(bsClear);
  }
  if (view3D)
    canvas->PolygonWithZ(points.data(), int(points.size()) - 1, z);
  else
    canvas->Polygon(points);
}

void RegisterKivSeriesRegionUnit() {
  RegisterKivTools({TSeriesRegionTool::StaticClass()});
}

void UnRegisterKivSeriesRegionUnit() {
  UnRegisterKivTools({TSeriesRegionTool::StaticClass()});
}
