#include "KivGanttTool.h"

#include <cstdlib>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KiEnginePointer.h"
#include "KivGanttBubble.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

const TEnumInfo GanttToolBarPartInfo("TGanttToolBarPart", {"pbStart", "pbAll", "pbEnd"});

KIV_PROPERTIES(TGanttTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropBool("AllowDrag", &Self::AllowDrag, &Self::SetAllowDrag, true),
      PropBool("AllowResize", &Self::AllowResize, &Self::SetAllowResize, true),
      PropInt("CursorDrag", &Self::CursorDrag, &Self::SetCursorDrag, crHandPoint).WithIdents(CursorIdents()),
      PropInt("CursorResize", &Self::CursorResize, &Self::SetCursorResize, crSizeWE).WithIdents(CursorIdents()),
      PropInt("MinPixels", &Self::MinPixels, &Self::SetMinPixels, 5),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropMethod("OnDragBar", &Self::OnDragBar),
      PropMethod("OnResizeBar", &Self::OnResizeBar),
  };
}

TGanttTool::TGanttTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

QString TGanttTool::Description() const {
  return KivMsg_GanttTool;
}

QString TGanttTool::LongDescription() const {
  return KivMsg_GanttToolDesc;
}

TGanttSeries* TGanttTool::Gantt() const {
  return dynamic_cast<TGanttSeries*>(Series());
}

double TGanttTool::AxisValue(int x) const {
  return Gantt()->GetHorizAxis()->CalcPosPoint(x);
}

int TGanttTool::BarEndAt(int x, int y, TGanttToolBarPart& part) const {
  TGanttSeries* g = Gantt();
  if (g == nullptr) return -1;
  const int h = g->Pointer()->VertSize() / 2;
  for (int i = 0; i < g->Count(); ++i) {
    const int row = g->CalcYPosValue(g->YValues()->GetValue(i));
    if (y < row - h || y > row + h) continue;
    if (std::abs(x - g->CalcXPosValue(g->StartValues()->GetValue(i))) < FMinPixels) {
      part = pbStart;
      return i;
    }
    if (std::abs(x - g->CalcXPosValue(g->EndValues()->GetValue(i))) < FMinPixels) {
      part = pbEnd;
      return i;
    }
  }
  return -1;
}

void TGanttTool::MoveBar(int x) {
  TGanttSeries* g = Gantt();
  // The bar may have gone since the press.
  if (FBar >= g->Count()) {
    FBar = -1;
    return;
  }
  const double delta = AxisValue(x) - FLastValue;
  TChartValueList* starts = g->StartValues();
  TChartValueList* ends = g->EndValues();
  switch (FPart) {
    case pbStart:
      starts->SetValue(FBar, starts->GetValue(FBar) + delta);
      if (ends->GetValue(FBar) < starts->GetValue(FBar)) starts->SetValue(FBar, ends->GetValue(FBar));
      if (OnResizeBar) OnResizeBar(this, FBar, pbStart);
      break;
    case pbAll:
      starts->SetValue(FBar, starts->GetValue(FBar) + delta);
      ends->SetValue(FBar, ends->GetValue(FBar) + delta);
      if (OnDragBar) OnDragBar(this, FBar);
      break;
    case pbEnd:
      ends->SetValue(FBar, ends->GetValue(FBar) + delta);
      if (starts->GetValue(FBar) > ends->GetValue(FBar)) ends->SetValue(FBar, starts->GetValue(FBar));
      if (OnResizeBar) OnResizeBar(this, FBar, pbEnd);
      break;
  }
  FLastValue = AxisValue(x);
  g->Repaint();
}

void TGanttTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton /*button*/, TShiftState /*shift*/, int x,
                                 int y) {
  TGanttSeries* g = Gantt();
  TCustomAxisPanel* chart = ParentChart();
  if (g == nullptr || chart == nullptr) return;
  switch (event) {
    case cmeDown: {
      FBar = -1;
      FLastValue = AxisValue(x);
      TGanttToolBarPart part = pbAll;
      if (FAllowResize) {
        FBar = BarEndAt(x, y, part);
        FPart = part;
      }
      if (FBar == -1 && FAllowDrag) {
        FBar = g->Clicked(x, y);
        FPart = pbAll;
      }
      // Otherwise dragging a held bar would also zoom the chart to the dragged rectangle.
      if (FBar != -1) chart->MouseHandled = true;
      break;
    }
    case cmeMove:
      if (FBar != -1) {
        MoveBar(x);
        chart->MouseHandled = true;
        break;
      }
      if (FAllowResize) {
        TGanttToolBarPart part = pbAll;
        if (BarEndAt(x, y, part) != -1) {
          chart->SetCursor(FCursorResize);
          chart->MouseHandled = true;
        }
      }
      // Inside a bar the drag cursor wins.
      if (FAllowDrag && g->Clicked(x, y) != -1) {
        chart->SetCursor(FCursorDrag);
        chart->MouseHandled = true;
      }
      break;
    case cmeUp:
      FBar = -1;
      break;
  }
}

// A copy made on the tools page must carry the drag settings, or the clone comes back at the
// defaults; the base copies only what every tool has.
void TGanttTool::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TGanttTool*>(source)) {
    FAllowDrag = s->FAllowDrag;
    FAllowResize = s->FAllowResize;
    FCursorDrag = s->FCursorDrag;
    FCursorResize = s->FCursorResize;
    FMinPixels = s->FMinPixels;
  }
  TKivCustomToolSeries::Assign(source);
}

// ================================================================ registration

void RegisterKivGanttTool() {
  RegisterKivTools({TGanttTool::StaticClass()});
}

void RegisterKivGanttToolUnit() {
  RegisterKivGanttTool();
}

void UnRegisterKivGanttToolUnit() {
  UnRegisterKivTools({TGanttTool::StaticClass()});
}
