// The extra legend tool: a second, freely placed legend that lists the values of one series,
// with every setting of the chart's own legend.
#pragma once

#include <QDialog>
#include <memory>

#include "KivChart.h"
#include "KivToolSeriesEdit.h"

class TFormKivLegend;

class TExtraLegendTool : public TKivCustomToolSeries {
  KIV_CLASS(TExtraLegendTool, TKivCustomToolSeries)

 public:
  explicit TExtraLegendTool(TComponent* owner = nullptr);
  ~TExtraLegendTool() override;

  // Made on first use, for the tool's chart, at a custom position, listing values.
  TChartLegend* GetLegend();
  TChartLegend* Legend() const { return const_cast<TExtraLegendTool*>(this)->GetLegend(); }
  void SetLegend(const TChartLegend* v) { GetLegend()->Assign(v); }
  bool HasLegend() const { return FLegend != nullptr; }

  void SetSeries(TChartSeries* series) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void ChartEvent(TChartToolEvent event) override;
  QString Description() const override;
  QString LongDescription() const override;
  QString GetEditorClass() const override { return "TExtraLegendEditor"; }

 private:
  void BindLegend(TCustomAxisPanel* chart);
  std::unique_ptr<TChartLegend> FLegend;
};

class TExtraLegendEditor : public TKivEditorPage<TExtraLegendTool, TSeriesToolEditor> {
 public:
  explicit TExtraLegendEditor(QWidget* parent = nullptr);
  TFormKivLegend* LegendPage = nullptr;
  void FormShow() override;
};
