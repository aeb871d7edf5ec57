// Test doubles of the pipeline tests: an axis panel that logs the steps the chart component
// fills in, a series that logs what it is asked to do and draws a polyline through its draw
// context, and a series tool that logs every chart and series event it receives.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "KiEngine.h"
#include "KivRecCanvas.h"
#include "QStringPrint.h"

inline const char* kTestFont = "DejaVu Sans";

class TPipelineChart : public TCustomAxisPanel {
  KIV_CLASS(TPipelineChart, TCustomAxisPanel)

 public:
  explicit TPipelineChart(QStringList* log = nullptr);
  QStringList* Log;
  // Renders the chart through InternalDraw into a bitmap of the size.
  std::unique_ptr<TBitmap> Render(int width = 400, int height = 300);

  void PanelPaint(const TRect& rect) override;
  void CalcWallsRect() override;
  void DrawWalls() override;
  void DrawTitlesAndLegend(bool beforeSeries) override;
};

// Draws its points as one polyline through the context's maps; DrawValue logs the index.
class TStubSeries : public TChartSeries {
  KIV_CLASS(TStubSeries, TChartSeries)

 public:
  explicit TStubSeries(TComponent* owner = nullptr, QStringList* log = nullptr);
  QStringList* Log;
  // Thrown from DrawValue when set.
  bool Fail = false;
  void DoBeforeDrawChart() override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
};

class TLogTool : public TKivCustomToolSeries {
  KIV_CLASS(TLogTool, TKivCustomToolSeries)

 public:
  explicit TLogTool(TComponent* owner = nullptr);
  QStringList* Log = nullptr;
  void ChartEvent(TChartToolEvent event) override;
  void SeriesEvent(TChartToolEvent event) override;
};

class TAxisLogTool : public TKivCustomToolAxis {
  KIV_CLASS(TAxisLogTool, TKivCustomToolAxis)

 public:
  explicit TAxisLogTool(TComponent* owner = nullptr) : TKivCustomToolAxis(owner) {}
};

QString ToolEventName(TChartToolEvent event);
