#include "KivPieTool.h"
#include "Numeric.h"

#include <QWidget>
#include <chrono>
#include <cmath>
#include <thread>

#include "KivPie.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

const TEnumInfo PieToolStyleInfo("TPieToolStyle", {"ptFocus", "ptExplode"});

KIV_PROPERTIES(TPieTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropEnum("Style", &Self::Style, &Self::SetStyle, PieToolStyleInfo, ptFocus),
  };
}

TPieTool::TPieTool(TComponent* owner) : TKivCustomToolSeries(owner) {
  Pen()->SetWidth(4);
  Pen()->SetStyle(psSolid);
}

QString TPieTool::Description() const {
  return KivMsg_PieTool;
}

QString TPieTool::LongDescription() const {
  return KivMsg_PieToolDesc;
}

int TPieTool::ClickedSlice(int x, int y) const {
  auto* pie = dynamic_cast<TPieSeries*>(Series());
  if (pie == nullptr) return -1;
  const int slice = pie->CalcClickedPie(x, y, true);
  return slice != -1 ? slice : pie->CalcClickedPie(x, y, false);
}

void TPieTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton, TShiftState, int x, int y) {
  if (event != cmeMove || dynamic_cast<TPieSeries*>(Series()) == nullptr) return;
  int slice = ClickedSlice(x, y);
  if (slice == FSlice) return;
  if (FSlice != -1) {
    FocusSlice(FSlice, false);
    // Sliding back may have changed what lies under the mouse.
    slice = ClickedSlice(x, y);
  }
  FSlice = slice;
  if (FSlice != -1) FocusSlice(FSlice, true);
}

void TPieTool::RepaintNow() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  chart->Invalidate();
  if (QWidget* host = chart->Host()) host->repaint();
}

void TPieTool::FocusSlice(int index, bool focus) {
  auto* pie = dynamic_cast<TPieSeries*>(Series());
  TCustomAxisPanel* chart = ParentChart();
  if (pie == nullptr || chart == nullptr) return;
  if (FStyle == ptExplode) {
    for (int b = 1; b <= 30; ++b) {
      const int d = focus ? b : 31 - b;
      pie->ExplodePercents().Put(index, int(Round(d * 40.0 / 30.0)));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      RepaintNow();
    }
    if (!focus) {
      pie->ExplodePercents().Put(index, 0);
      RepaintNow();
    }
    return;
  }
  if (!focus) {
    chart->Invalidate();
    return;
  }
  // Over the picture the last paint left: drawn on the canvas alone, the outline would be gone
  // at the window's next paint, which shows that picture.
  chart->DrawOverPictureOrRepaint([&] {
    TCanvas3D* canvas = chart->Canvas();
    canvas->Brush()->SetStyle(bsClear);
    TColor color = Pen()->Color();
    if (pie->GetValueColor(index) == color) color = color != clBlack ? clBlack : clWhite;
    canvas->AssignVisiblePenColor(Pen(), color);
    pie->DrawSlice(pie->CurrentContext(), index);
  });
}

void RegisterKivPieToolUnit() {
  RegisterKivTools({TPieTool::StaticClass()});
}

void UnRegisterKivPieToolUnit() {
  UnRegisterKivTools({TPieTool::StaticClass()});
}
