#include "StatCharGeometry.h"

#include "KiEnginePanel.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivSeriesUnits.h"
#include "KivFormClasses.h"

// ---------------------------------------------------------------------------------------------
// Cross points

KIV_IMPLEMENT(TCrossPointsFunction)

void TCrossPointsFunction::AddPoints(TChartSeries* /*source*/) {
  if (FParent == nullptr) return;
  std::vector<TChartSeries*> sources;
  for (TComponent* c : FParent->DataSources())
    if (auto* s = dynamic_cast<TChartSeries*>(c)) sources.push_back(s);
  if (sources.size() < 2) return;
  TChartSeries* a = sources[0];
  TChartSeries* b = sources[1];
  const TChartValueList* ax = a->XValues();
  const TChartValueList* av = ValueList(a);
  const TChartValueList* bx = b->XValues();
  const TChartValueList* bv = ValueList(b);
  FParent->Clear();
  const int na = a->Count(), nb = b->Count();
  if (na < 2 || nb < 2) return;
  // Both polylines are walked once, the one whose segment ends first moving on.
  int i = 0, j = 0;
  while (i + 1 < na && j + 1 < nb) {
    double x, y;
    if (CrossingLines(ax->GetValue(i), av->GetValue(i), ax->GetValue(i + 1), av->GetValue(i + 1), bx->GetValue(j),
                      bv->GetValue(j), bx->GetValue(j + 1), bv->GetValue(j + 1), x, y))
      FParent->AddXY(x, y);
    if (bx->GetValue(j + 1) >= ax->GetValue(i + 1))
      ++i;
    else
      ++j;
  }
}

// ---------------------------------------------------------------------------------------------
// Perimeter

KIV_IMPLEMENT(TPerimeterFunction)

TPerimeterFunction::TPerimeterFunction(TComponent* owner) : TKivFunction(owner) {
  OneSourceOnly = true;
}

void TPerimeterFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr) return;
  TChartSeries* output = FParent;
  output->Clear();
  FWithoutPixels = false;
  if (source == nullptr || source->Count() == 0) return;
  // Conversions need axes with a range and pixels, also before the first paint.
  TCustomAxisPanel* chart = source->ParentChart();
  for (TChartAxis* axis : {source->GetHorizAxis(), source->GetVertAxis()}) {
    if (axis == nullptr) continue;
    const bool unplaced = axis->Map().LengthPixels == 0;
    if (unplaced || axis->WorkRange() == 0) axis->AdjustMaxMin();
    if (unplaced && chart != nullptr) chart->CalcAxisPositionsUnpainted(axis);
    if (axis->Map().LengthPixels == 0) FWithoutPixels = true;
  }
  TCanvas3D* canvas = chart != nullptr ? chart->Canvas() : nullptr;
  FPoints.resize(size_t(source->Count()));
  for (int i = 0; i < source->Count(); ++i) {
    const TPoint p{source->CalcXPos(i), source->CalcYPos(i)};
    FPoints[size_t(i)] = canvas != nullptr ? canvas->Calculate3DPosition(p, source->MiddleZ) : p;
  }
  TKivCanvas::ConvexHull(FPoints);
  output->XValues()->SetOrder(loNone);
  for (const TPoint& p : FPoints) output->AddXY(output->XScreenToValue(p.x), output->YScreenToValue(p.y));
  if (!FPoints.empty()) output->AddXY(output->XValue(0), output->YValue(0));
}

void TPerimeterFunction::BeforeDrawChart() {
  // A chart without a size when the hull was taken has one now.
  if (FWithoutPixels) ReCalculate();
}

void RegisterStatCharGeometryUnit() {
  RegisterNoEditorPage<TCrossPointsFunction>();
}

void UnRegisterStatCharGeometryUnit() {
  UnRegisterNoEditorPage<TCrossPointsFunction>();
}
