#include "KivNearestTool.h"

#include <QWidget>
#include <cmath>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KiEnginePointer.h"
#include "KivProCo.h"
#include "KivSeries.h"
#include "ScopeGuard.h"

const TEnumInfo NearestToolStyleInfo("TNearestToolStyle",
                                     {"hsNone", "hsCircle", "hsRectangle", "hsDiamond", "hsSeries"});

KIV_PROPERTIES(TNearestTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropBool("DrawLine", &Self::DrawLine, &Self::SetDrawLine, true),
      PropBool("FullRepaint", &Self::FullRepaint, &Self::SetFullRepaint, true),
      PropObject("LinePen", &Self::LinePen, &Self::SetLinePen),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropInt("Size", &Self::Size, &Self::SetSize, 20),
      PropEnum("Style", &Self::Style, &Self::SetStyle, NearestToolStyleInfo, hsCircle),
      PropMethod("OnChange", &Self::OnChange),
  };
}

TNearestTool::TNearestTool(TComponent* owner) : TKivCustomToolSeries(owner), FLinePen(CreateChartPen()) {
  Brush()->SetStyle(bsClear);
  Pen()->SetStyle(psDot);
  Pen()->SetColor(clWhite);
}

TNearestTool::~TNearestTool() = default;

QString TNearestTool::Description() const {
  return KivMsg_NearestTool;
}

QString TNearestTool::LongDescription() const {
  return KivMsg_NearestToolDesc;
}

void TNearestTool::SetStyle(TNearestToolStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  Repaint();
}

namespace {
// The depth pixel of a point of a series with Z values of its own.
int PointDepth(TChartSeries* series, int index) {
  TCustomAxisPanel* chart = series->ParentChart();
  TChartAxis* depth = chart->DepthAxis();
  const TChartValueList* z = series->ValueListOfAxis(depth);
  return z ? depth->CalcPosValue(z->GetValue(index)) : series->StartZ;
}
}  // namespace

int TNearestTool::GetNearestPoint(TChartSeries* series, int x, int y, bool includeNulls) {
  if (series == nullptr) return -1;
  const int hit = series->ClickedPoint(x, y);
  if (hit != -1) return hit;
  TCustomAxisPanel* chart = series->ParentChart();
  const int count = series->Count();
  if (chart == nullptr || count == 0) return -1;
  const int first = std::max(series->FirstValueIndex, 0);
  int last = series->LastValueIndex;
  if (last < 0 || last >= count) last = count - 1;
  int result = -1;
  int best = 10000;
  for (int i = first; i <= last; ++i) {
    if (!includeNulls && series->IsNull(i)) continue;
    int px = 0, py = 0;
    series->CalcSelectionPos(i, px, py);
    if (series->HasZValues) {
      const TPoint p = chart->Canvas()->Calculate3DPosition(px, py, PointDepth(series, i));
      px = p.x;
      py = p.y;
    } else if (!PointInRect(chart->PlotRect, px, py)) {
      continue;
    }
    const int d = int(std::nearbyint(std::hypot(double(x - px), double(y - py))));
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

void TNearestTool::DrawSeriesPoint(TChartSeries* series) {
  // The series keeps its own pen: it goes back whatever the drawing does.
  TChartPen savedPen;
  savedPen.Assign(series->Pen());
  sysutils::ScopeGuard restore([&] { series->Pen()->Assign(&savedPen); });
  auto repaint = sysutils::ScopedAssign(ParentChart()->RepaintOnChange, false);
  series->Pen()->Assign(Pen());
  series->DrawValue(series->CurrentContext(), Point);
}

void TNearestTool::PaintHint() {
  TChartSeries* series = Series();
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || series == nullptr || !series->Active() || Point == -1 || Point >= series->Count())
    return;
  TCanvas3D* canvas = chart->Canvas();
  if (FFullRepaint) {
    canvas->AssignVisiblePen(Pen());
  } else {
    const TColor xorColor = (0xFFFFFF - ColorToRGB(chart->Color())) ^ ColorToRGB(Pen()->Color());
    canvas->AssignVisiblePenColor(Pen(), xorColor);
    canvas->Pen()->SetMode(pmNotXor);
  }
  const int x = series->CalcXPos(Point);
  const int y = series->CalcYPos(Point);
  const int z = series->HasZValues ? PointDepth(series, Point) : series->StartZ;
  const bool view3D = chart->View3D();
  if (FStyle != hsNone) {
    canvas->AssignBrush(Brush(), Brush()->Color(), clBlack);
    canvas->SetBackMode(cbmTransparent);
    const TRect r{x - FSize, y - FSize, x + FSize, y + FSize};
    switch (FStyle) {
      case hsCircle:
        if (view3D)
          canvas->EllipseWithZ(r, z);
        else
          canvas->Ellipse(r);
        break;
      case hsRectangle:
        if (view3D)
          canvas->RectangleWithZ(r, z);
        else
          canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        break;
      case hsDiamond: {
        const TPoint p[4] = {{x, y - FSize}, {x + FSize, y}, {x, y + FSize}, {x - FSize, y}};
        if (view3D)
          canvas->PolygonWithZ(p, 3, z);
        else
          canvas->Polygon(p, 3);
        break;
      }
      case hsSeries:
        DrawSeriesPoint(series);
        break;
      default:
        break;
    }
  }
  if (DrawLine()) {
    canvas->AssignVisiblePen(FLinePen.get());
    if (!FFullRepaint) canvas->Pen()->SetMode(pmNotXor);
    canvas->MoveTo(FMouse.x, FMouse.y);
    if (view3D)
      canvas->LineTo3D(x, y, z);
    else
      canvas->LineTo(x, y);
  }
  if (!FFullRepaint) canvas->Pen()->SetMode(pmCopy);
}

void TNearestTool::ShowXorDrawing() {
  if (QWidget* host = ParentChart()->Host()) host->update();
}

void TNearestTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TKivCustomToolSeries::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = ParentChart();
  if (event != cmeMove || Series() == nullptr || chart == nullptr) return;
  if (!FFullRepaint) PaintHint();
  Point = GetNearestPoint(Series(), x, y);
  FMouse = TPoint{x, y};
  if (!FFullRepaint) {
    PaintHint();
    ShowXorDrawing();
  }
  if (OnChange) OnChange(this);
  if (FFullRepaint) chart->Invalidate();
}

void TNearestTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  if (event == cteAfterDraw) {
    PaintHint();
  } else if (event == cteMouseLeave) {
    if (!FFullRepaint) {
      PaintHint();
      ShowXorDrawing();
    }
    Point = -1;
    if (FFullRepaint) chart->Invalidate();
  }
}

void TNearestTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TNearestTool*>(source)) {
    FFullRepaint = s->FFullRepaint;
    FLinePen->Assign(s->FLinePen.get());
    FSize = s->FSize;
    FStyle = s->FStyle;
  }
  TKivCustomToolSeries::Assign(source);
}
