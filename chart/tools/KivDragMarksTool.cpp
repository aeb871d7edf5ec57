#include "KivDragMarksTool.h"

#include "KiEngineMarks.h"
#include "KiEnginePanel.h"
#include "KivProCo.h"

KIV_PROPERTIES(TDragMarksTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropMethod("OnDraggedMark", &Self::OnDraggedMark),
      PropMethod("OnDraggingMark", &Self::OnDraggingMark),
  };
}

TDragMarksTool::TDragMarksTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

QString TDragMarksTool::Description() const {
  return KivMsg_DragMarksTool;
}

QString TDragMarksTool::LongDescription() const {
  return KivMsg_DragMarksDesc;
}

std::vector<TChartSeries*> TDragMarksTool::Candidates() const {
  if (Series()) return {Series()};
  std::vector<TChartSeries*> result;
  if (TCustomAxisPanel* chart = ParentChart())
    for (int i = chart->SeriesCount() - 1; i >= 0; --i) result.push_back(chart->Series(i));
  return result;
}

void TDragMarksTool::ResetPositions() {
  if (Series()) {
    Series()->Marks()->ResetPositions();
  } else if (TCustomAxisPanel* chart = ParentChart()) {
    for (int i = 0; i < chart->SeriesCount(); ++i) chart->Series(i)->Marks()->ResetPositions();
  }
}

void TDragMarksTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TKivCustomToolSeries::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  switch (event) {
    case cmeDown:
      for (TChartSeries* s : Candidates()) {
        if (!s->Active()) continue;
        const int i = s->Marks()->Clicked(x, y);
        if (i == -1) continue;
        FDragSeries = s;
        FIndex = i;
        FLast = TPoint{x, y};
        chart->MouseHandled = true;
        break;
      }
      break;
    case cmeMove:
      if (FIndex == -1) {
        for (TChartSeries* s : Candidates())
          if (s->Active() && s->Marks()->Visible() && s->Marks()->Clicked(x, y) != -1) {
            chart->SetCursor(crHandPoint);
            chart->MouseHandled = true;
            break;
          }
        return;
      }
      // The held series may have left the chart (or been freed) meanwhile.
      if (chart->SeriesIndexOf(FDragSeries) < 0) {
        FIndex = -1;
        return;
      }
      if (TSeriesMarkPosition* p = FDragSeries->Marks()->Positions().Get(FIndex)) {
        if (!p->IsCustom) {
          // A user-placed box counts from the chart rectangle's corner; an automatic one
          // from the panel's: the mark stays where it is seen until it moves.
          const TRect r = chart->ChartRect();
          p->BoxTopLeft.x -= r.Left;
          p->BoxTopLeft.y -= r.Top;
          p->IsCustom = true;
        }
        const int dx = x - FLast.x, dy = y - FLast.y;
        p->BoxTopLeft.x += dx;
        p->BoxTopLeft.y += dy;
        p->ArrowEnd.x += dx;
        p->ArrowEnd.y += dy;
        FLast = TPoint{x, y};
        chart->MouseHandled = true;
        chart->Invalidate();
      }
      if (OnDraggingMark) OnDraggingMark(this, FIndex, button, shift, x, y);
      break;
    case cmeUp:
      if (FIndex != -1 && OnDraggedMark) OnDraggedMark(this, FIndex, button, shift, x, y);
      FIndex = -1;
      break;
  }
}
