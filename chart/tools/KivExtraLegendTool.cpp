#include "KivExtraLegendTool.h"

#include <QVBoxLayout>

#include "KiEnginePanel.h"
#include "KivEdiLege.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "KivToolsUnits.h"

KIV_PROPERTIES(TExtraLegendTool) {
  return {
      PropObject("Legend", &Self::Legend, &Self::SetLegend),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
  };
}

TExtraLegendTool::TExtraLegendTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

TExtraLegendTool::~TExtraLegendTool() = default;

QString TExtraLegendTool::Description() const {
  return KivMsg_ExtraLegendTool;
}

QString TExtraLegendTool::LongDescription() const {
  return KivMsg_ExtraLegendDesc;
}

TChartLegend* TExtraLegendTool::GetLegend() {
  if (!FLegend) {
    FLegend = std::make_unique<TChartLegend>(ParentChart());
    FLegend->CustomPositionDefault = true;
    FLegend->SetCustomPosition(true);
    FLegend->SetLegendStyle(lsValues);
    BindLegend(ParentChart());
  }
  return FLegend.get();
}

void TExtraLegendTool::BindLegend(TCustomAxisPanel* chart) {
  TChartLegend* legend = FLegend.get();
  legend->SetParent(chart);
  legend->Title()->SetParent(chart);
  if (chart) legend->DividingLines()->OnChange = [chart] { chart->Invalidate(); };
  else legend->DividingLines()->OnChange = nullptr;
}

void TExtraLegendTool::SetSeries(TChartSeries* series) {
  TKivCustomToolSeries::SetSeries(series);
  Repaint();
}

void TExtraLegendTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomToolSeries::SetParentChart(chart);
  if (FLegend) BindLegend(chart);
}

void TExtraLegendTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  if (event != cteAfterDraw || !ParentChart() || !Series()) return;
  TChartLegend* legend = GetLegend();
  legend->Series = Series();
  if (legend->Visible()) legend->DrawLegend();
}

// ================================================================ editor page

TExtraLegendEditor::TExtraLegendEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("ExtraLegendEditor");
}

void TExtraLegendEditor::FormShow() {
  TSeriesToolEditor::FormShow();
  auto* tool = Edited();
  TChartLegend* legend = tool ? tool->GetLegend() : nullptr;
  if (!LegendPage) {
    LegendPage = new TFormKivLegend(this, legend);
    AddFormTo(LegendPage, this, legend);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, LegendPage, 1);
  }
  if (tool) LegendPage->SetLegend(legend);
}

// ================================================================ registration

void RegisterKivExtraLegendToolUnit() {
  RegisterClass(KIV_FORM_CLASS(TExtraLegendEditor));
  RegisterEditorPage<TExtraLegendTool>(KIV_FORM_CLASS(TExtraLegendEditor));
  RegisterKivTools({TExtraLegendTool::StaticClass()});
}

void UnRegisterKivExtraLegendToolUnit() {
  UnRegisterKivTools({TExtraLegendTool::StaticClass()});
  UnRegisterEditorPage<TExtraLegendTool>(KIV_FORM_CLASS(TExtraLegendEditor));
  UnRegisterClass(KIV_FORM_CLASS(TExtraLegendEditor));
}
