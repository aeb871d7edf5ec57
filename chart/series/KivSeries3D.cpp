#include "KivSeries3D.h"

#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "ScopeGuard.h"

// Published by the descendants.
KIV_PROPERTIES(TCustom3DSeries) {
  return {
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues).Unpublished(),
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3).Unpublished(),
  };
}

TCustom3DSeries::TCustom3DSeries(TComponent* owner) : TChartSeries(owner) {
  HasZValues = true;
  // Points lie anywhere in X: every point is a candidate for drawing.
  ComputesShownRange = false;
  FZValues = new TChartValueList(this, QStringLiteral("Z"));
  XValues()->SetOrder(loNone);
}

int TCustom3DSeries::AddXYZ(double x, double y, double z, const QString& text, TColor color) {
  FZValues->StageValue(z);
  return AddXY(x, y, text, color);
}

void TCustom3DSeries::AddArray(const std::vector<std::vector<double>>& values) {
  BeginUpdate();
  sysutils::ScopeGuard end([this] { EndUpdate(); });
  for (size_t i = 0; i < values.size(); ++i)
    for (size_t j = 0; j < values[i].size(); ++j) AddXYZ(double(i), values[i][j], double(j));
}

int TCustom3DSeries::CalcZPos(int index) const {
  const TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || chart->DepthAxis() == nullptr) return 0;
  return chart->DepthAxis()->CalcPosValue(ZValue(index));
}

bool TCustom3DSeries::BackFaced() const {
  const TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return false;
  bool result = chart->DepthAxis() != nullptr && chart->DepthAxis()->Inverted();
  const double rotation = chart->View3DOptions()->GetRotation();
  if (rotation > 90 && rotation < 270) result = !result;
  return result;
}

TChartValueList* TCustom3DSeries::ValueListOfAxis(const TChartAxis* axis) const {
  if (axis != nullptr && axis->IsDepth) return AssociatedToAxis(axis) ? FZValues : nullptr;
  return TChartSeries::ValueListOfAxis(axis);
}

bool TCustom3DSeries::AssociatedToAxis(const TChartAxis* axis) const {
  if (axis != nullptr && axis->IsDepth && ParentChart() != nullptr) return true;
  return TChartSeries::AssociatedToAxis(axis);
}

void TCustom3DSeries::CalcZOrder() {
  TChartSeries::CalcZOrder();
  // The chart divides its depth into TimesZOrder + 1 slots: one 3D series fills most of it.
  if (ParentChart() != nullptr) ParentChart()->MaxZOrder = FTimesZOrder;
}

void TCustom3DSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  // Marks stand at their point's depth.
  if (index != -1) Marks()->ZPosition = CalcZPos(index);
  TChartSeries::DrawMark(index, text, position);
}

void TCustom3DSeries::PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) {
  TChartSeries::PrepareLegendCanvas(index, backColor, brushStyle);
  // Continuous legend colours run into each other without an outline.
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  if (chart == nullptr || !chart->Legend()->Symbol()->Continuous()) return;
  if (TPen* pen = chart->Canvas()->Pen()) pen->SetStyle(psClear);
}

bool TCustom3DSeries::IsValidSourceOf(TChartSeries* series) {
  return series != nullptr && series != this && series->Is<TCustom3DSeries>();
}

bool TCustom3DSeries::IsValidSeriesSource(TChartSeries* series) {
  // A function decides what it computes from; plain copies need Z values.
  if (FunctionType() != nullptr) return TChartSeries::IsValidSeriesSource(series);
  return IsValidSourceOf(series);
}

void TCustom3DSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustom3DSeries*>(source)) {
    FZValues->Assign(s->FZValues);
    FTimesZOrder = s->FTimesZOrder;
  }
  TChartSeries::Assign(source);
}
