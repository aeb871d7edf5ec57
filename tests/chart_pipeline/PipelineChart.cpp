#include "PipelineChart.h"

#include "Classes.h"

namespace {
void Note(QStringList* log, const QString& line) {
  if (log) *log << line;
}
}  // namespace

TPipelineChart::TPipelineChart(QStringList* log) : TCustomAxisPanel(nullptr), Log(log) {
  SetView3D(false);
  for (TChartAxis* a : *Axes()) {
    a->LabelsFont()->SetName(kTestFont);
    a->Title()->Font()->SetName(kTestFont);
  }
  OnBeforeDrawChart = [this](TComponent*) { Note(Log, "OnBeforeDrawChart"); };
  OnBeforeDrawAxes = [this](TComponent*) { Note(Log, "axes"); };
  OnBeforeDrawSeries = [this](TComponent*) { Note(Log, "OnBeforeDrawSeries"); };
  OnAfterDraw = [this](TComponent*) { Note(Log, "OnAfterDraw"); };
  AutoInvalidate = true;
}

std::unique_ptr<TBitmap> TPipelineChart::Render(int width, int height) {
  SetBounds(0, 0, width, height);
  return std::unique_ptr<TBitmap>(KivCreateBitmap(clWhite, TRect{0, 0, width, height}, pf24bit));
}

void TPipelineChart::PanelPaint(const TRect& rect) {
  Note(Log, "background");
  TCustomAxisPanel::PanelPaint(rect);
}
void TPipelineChart::CalcWallsRect() {
  Note(Log, "wallsRect");
  CalcSize3DWalls();
}
void TPipelineChart::DrawWalls() {
  Note(Log, "walls");
}
void TPipelineChart::DrawTitlesAndLegend(bool beforeSeries) {
  Note(Log, beforeSeries ? "titles(before)" : "titles(after)");
}

KIV_IMPLEMENT(TPipelineChart)

TStubSeries::TStubSeries(TComponent* owner, QStringList* log) : TChartSeries(owner), Log(log) {
  BeforeDrawValues = [this](TComponent*) { Note(Log, QString::fromStdString(Name()) + ":BeforeDrawValues"); };
  AfterDrawValues = [this](TComponent*) { Note(Log, QString::fromStdString(Name()) + ":AfterDrawValues"); };
}

void TStubSeries::DoBeforeDrawChart() {
  Note(Log, QString::fromStdString(Name()) + ":DoBeforeDrawChart");
}

void TStubSeries::DrawAllValues(const TChartDrawContext& context) {
  TChartSeries::DrawAllValues(context);
  if (VisibleCount() < 2) return;
  TPointArray points;
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i)
    points.push_back(TPoint{context.HorizMap.CalcPosValue(XValue(i)), context.VertMap.CalcPosValue(YValue(i))});
  TCanvas3D* c = context.Canvas;
  c->AssignVisiblePen(Pen());
  c->Pen()->SetColor(GetSeriesColor());
  c->Pen()->SetWidth(2);
  c->Polyline(points.data(), int(points.size()) - 1);
}

void TStubSeries::DrawValue(const TChartDrawContext& /*context*/, int index) {
  if (Fail) throw std::runtime_error("draw failed");
  Note(Log, QString("%1:value %2").arg(QString::fromStdString(Name())).arg(index));
}

KIV_IMPLEMENT(TStubSeries)

QString ToolEventName(TChartToolEvent event) {
  static const char* names[] = {"cteAfterDraw",       "cteBeforeDrawSeries", "cteBeforeDraw",
                                "cteBeforeDrawAxes",  "cteAfterDrawSeries",  "cteMouseLeave"};
  return names[event];
}

TLogTool::TLogTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

void TLogTool::ChartEvent(TChartToolEvent event) {
  Note(Log, "tool:" + ToolEventName(event));
}

void TLogTool::SeriesEvent(TChartToolEvent event) {
  Note(Log, "seriesTool:" + ToolEventName(event));
}

KIV_IMPLEMENT(TLogTool)
KIV_IMPLEMENT(TAxisLogTool)
