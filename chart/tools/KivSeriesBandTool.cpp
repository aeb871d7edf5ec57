#include "KivSeriesBandTool.h"

#include <algorithm>

#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

KIV_PROPERTIES(TSeriesBandTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropFloat("BoundValue", &Self::BoundValue, &Self::SetBoundValue, 0),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropBool("DrawBehindSeries", &Self::DrawBehindSeries, &Self::SetDrawBehind, true),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropComponent("Series2", &Self::Series2, &Self::SetSeries2),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
  };
}

TSeriesBandTool::TSeriesBandTool(TComponent* owner) : TKivCustomToolSeries(owner) {
  Brush()->SetColor(clWhite);
  Pen()->SetVisible(false);
  FGradient = std::make_unique<TKivGradient>([this] { CanvasChanged(); });
}

TSeriesBandTool::~TSeriesBandTool() {
  UnhookSeries(Series());
  if (FSeries2) {
    FSeries2->RemoveFreeNotification(this);
    UnhookSeries(FSeries2);
  }
}

QString TSeriesBandTool::Description() const {
  return KivMsg_SeriesBandTool;
}

QString TSeriesBandTool::LongDescription() const {
  return KivMsg_SeriesBandDesc;
}

void TSeriesBandTool::HookSeries(TChartSeries* series) {
  if (series == nullptr) return;
  series->BeforeDrawValues = [this](TComponent* sender) { BeforeSeriesDraw(sender); };
  series->AfterDrawValues = [this](TComponent* sender) { AfterSeriesDraw(sender); };
}

void TSeriesBandTool::UnhookSeries(TChartSeries* series) {
  if (series == nullptr) return;
  series->BeforeDrawValues = nullptr;
  series->AfterDrawValues = nullptr;
}

void TSeriesBandTool::SetSeries(TChartSeries* series) {
  UnhookSeries(Series());
  TKivCustomToolSeries::SetSeries(series);
  HookSeries(series);
  // The other border keeps its handlers when it is the same series.
  HookSeries(FSeries2);
  Repaint();
}

void TSeriesBandTool::ReleaseSeries2() {
  if (!FSeries2) return;
  FSeries2->RemoveFreeNotification(this);
  if (FSeries2 != Series()) UnhookSeries(FSeries2);
  FSeries2 = nullptr;
}

void TSeriesBandTool::SetSeries2(TChartSeries* series) {
  if (series == FSeries2) return;
  ReleaseSeries2();
  FSeries2 = series;
  if (FSeries2) FSeries2->FreeNotification(this);
  HookSeries(FSeries2);
  Repaint();
}

void TSeriesBandTool::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component != nullptr) {
    // A series that only leaves its owner lives on: its draw events must stop calling this
    // tool, which may be freed before the series draws again. A series being destroyed has no
    // events left to clear.
    const bool alive = !component->HasState(csDestroying);
    if (component == FSeries2) {
      if (alive) {
        FSeries2->RemoveFreeNotification(this);
        UnhookSeries(FSeries2);
      }
      FSeries2 = nullptr;
    }
    if (component == Series()) {
      if (alive) UnhookSeries(Series());
      TKivCustomToolSeries::SetSeries(nullptr);
    }
  }
  TKivCustomToolSeries::Notification(component, operation);
}

void TSeriesBandTool::MarkDrawn(TComponent* sender) {
  if (sender == Series()) FDrawnSeries = true;
  if (sender != nullptr && sender == FSeries2) FDrawnSeries2 = true;
}

void TSeriesBandTool::BeforeSeriesDraw(TComponent* sender) {
  if (!FDrawBehindSeries) return;
  MarkDrawn(sender);
  if (FSeries2 == nullptr || !(FDrawnSeries && FDrawnSeries2)) DrawBandTool();
}

void TSeriesBandTool::AfterSeriesDraw(TComponent* sender) {
  if (FDrawBehindSeries) return;
  MarkDrawn(sender);
  if (FDrawnSeries && (FDrawnSeries2 || FSeries2 == nullptr)) DrawBandTool();
}

void TSeriesBandTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  if (event == cteBeforeDrawSeries) FDrawnSeries = FDrawnSeries2 = false;
}

void TSeriesBandTool::DrawOutline(TCanvas3D* canvas, const TPointArray& points, int z) {
  TCustomAxisPanel* chart = ParentChart();
  canvas->ClipRectangle(canvas->RectFromRectZ(chart->ChartArea, z));
  sysutils::ScopeGuard unclip([canvas] { canvas->UnClipRectangle(); });
  canvas->AssignVisiblePen(Pen());
  if (chart->View3D())
    canvas->PolygonWithZ(points.data(), int(points.size()) - 1, z);
  else
    canvas->Polygon(points);
}

void TSeriesBandTool::DrawBandTool() {
  TCustomAxisPanel* chart = ParentChart();
  TChartSeries* first = Series();
  if (!Active() || chart == nullptr || first == nullptr) return;
  // A second series taken off the chart has no visible point on it: nothing is drawn (its
  // positions are no longer this chart's), and the band comes back when the series does.
  if (FSeries2 && FSeries2->ParentChart() != chart) return;
  first->CalcFirstLastVisibleIndex();
  if (FSeries2) FSeries2->CalcFirstLastVisibleIndex();
  if (first->FirstValueIndex == -1 || (FSeries2 && FSeries2->FirstValueIndex == -1)) return;

  // From the point before the first visible one, so that the band reaches a scrolled edge.
  TPointArray points;
  for (int i = std::max(0, first->FirstValueIndex - 1); i <= first->LastValueIndex; ++i)
    points.push_back(TPoint{first->CalcXPos(i), first->CalcYPos(i)});
  if (FSeries2) {
    for (int i = FSeries2->LastValueIndex; i >= std::max(0, FSeries2->FirstValueIndex - 1); --i)
      points.push_back(TPoint{FSeries2->CalcXPos(i), FSeries2->CalcYPos(i)});
  } else {
    const int y = first->CalcYPosValue(FBoundValue);
    const int lastX = points.back().x, firstX = points.front().x;
    points.push_back(TPoint{lastX, y});
    points.push_back(TPoint{firstX, y});
  }
  const int z = FSeries2 ? std::max(first->StartZ, FSeries2->StartZ) : first->StartZ;

  TCanvas3D* canvas = chart->Canvas();
  TKivBlend* blend = nullptr;
  sysutils::ScopeGuard endBlend([&] {
    if (blend) canvas->EndBlending(blend);
  });
  if (FTransparency > 0)
    blend = canvas->BeginBlending(canvas->RectFromRectZ(PolygonBounds(points), z), FTransparency);

  if (FGradient->Visible() && chart->CanClip()) {
    {
      const bool clip = chart->ClipPoints();
      if (clip) canvas->ClipCube(chart->ChartArea, 0, chart->Depth3D);
      sysutils::ScopeGuard unclip([&] {
        if (clip) canvas->UnClipRectangle();
      });
      TPointArray fill = points;
      FGradient->Draw(canvas, fill, z, chart->View3D());
    }
    canvas->Brush()->SetStyle(bsClear);
    if (Pen()->Visible()) DrawOutline(canvas, points, z);
  } else {
    canvas->AssignBrush(Brush(), Brush()->Color());
    DrawOutline(canvas, points, z);
  }
}

void RegisterKivSeriesBandToolUnit() {
  RegisterKivTools({TSeriesBandTool::StaticClass()});
}

void UnRegisterKivSeriesBandToolUnit() {
  UnRegisterKivTools({TSeriesBandTool::StaticClass()});
}
