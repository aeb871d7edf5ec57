#include "KivTransposeSeries.h"

#include <algorithm>
#include <vector>

#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

KIV_PROPERTIES(TTransposeSeriesTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
  };
}

TTransposeSeriesTool::TTransposeSeriesTool(TComponent* owner) : TKivCustomTool(owner) {}

QString TTransposeSeriesTool::Description() const {
  return KivMsg_TransposeSeries;
}

QString TTransposeSeriesTool::LongDescription() const {
  return KivMsg_TransposeSeriesDesc;
}

void TTransposeSeriesTool::Transpose() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || chart->SeriesCount() == 0) return;
  const std::vector<TChartSeries*> former = chart->SeriesList().Items();
  TChartSeries* first = former.front();
  int points = 0;
  for (TChartSeries* s : former) points = std::max(points, s->Count());
  for (int i = 0; i < points; ++i) {
    TChartSeries* row = chart->AddSeries(first->ClassType());
    if (row == nullptr) return;
    for (TChartSeries* s : former) {
      if (i >= s->Count())
        row->AddNull(QString());
      else if (s->IsNull(i))
        row->AddNull(s->MandatoryValueList()->GetValue(i));
      else
        row->Add(s->MandatoryValueList()->GetValue(i), QString(), clDefault);
    }
  }
  for (TChartSeries* s : former) delete s;
}

void RegisterKivTransposeSeriesUnit() {
  RegisterKivTools({TTransposeSeriesTool::StaticClass()});
}

void UnRegisterKivTransposeSeriesUnit() {
  UnRegisterKivTools({TTransposeSeriesTool::StaticClass()});
}
