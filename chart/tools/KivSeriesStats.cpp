#include "KivSeriesStats.h"

#include <memory>

#include "FloatText.h"
#include "KiEngineFunction.h"
#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

KIV_PROPERTIES(TSeriesStatsTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
  };
}

TSeriesStatsTool::TSeriesStatsTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

QString TSeriesStatsTool::Description() const {
  return KivMsg_Statistics;
}

QString TSeriesStatsTool::LongDescription() const {
  return KivMsg_StatsToolDesc;
}

const TClassInfo* KivStatFunctionClass(const char* className) {
  const TClassInfo* cls = GetClass(className);
  return cls && cls->NewComponent && cls->InheritsFrom(TKivFunction::StaticClass()) ? cls : nullptr;
}

void TSeriesStatsTool::Statistics(QStringList& lines) const {
  TChartSeries* s = Series();
  if (s == nullptr) return;
  TChartValueList* v = s->MandatoryValueList();
  const std::string format = s->ValueFormat().toStdString();
  auto text = [&](double value) { return QString::fromStdString(FormatFloat(format, value)); };
  auto at = [&](double value) {
    const int i = v->Locate(value);
    return i == -1 ? QString() : QStringLiteral(" at position ") + QString::number(i);
  };
  const bool empty = v->Count() == 0;
  lines << QStringLiteral("Number of values: ") + QString::number(s->Count());
  // An empty list has no extremes to locate.
  const double max = empty ? 0 : v->GetMaxValue(), min = empty ? 0 : v->GetMinValue();
  lines << QStringLiteral("Maximum value: ") + text(max) + (empty ? QString() : at(max));
  lines << QStringLiteral("Minimum value: ") + text(min) + (empty ? QString() : at(min));
  lines << QString();
  lines << QStringLiteral("Range: ") + text(empty ? 0 : v->Range());
  lines << QString();
  lines << QStringLiteral("Average: ") + text(empty ? 0 : v->GetTotal() / v->Count());
  static const std::pair<const char*, const char*> kFunctions[] = {
      {"Median:", "TMedianKivFunction"},        {"Mode:", "TModeKivFunction"},
      {"Std. Deviation:", "TStdDeviationFunction"}, {"Variance:", "TVarianceFunction"},
      {"Root Mean Square:", "TRMSFunction"},    {"Correlation:", "TCorrelationFunction"},
  };
  for (const auto& [caption, className] : kFunctions) {
    QString line = QString::fromLatin1(caption) + ' ';
    if (const TClassInfo* cls = KivStatFunctionClass(className)) {
      std::unique_ptr<TComponent> made(cls->NewComponent(nullptr));
      if (auto* f = dynamic_cast<TKivFunction*>(made.get())) line += text(f->Calculate(s, -1, -1));
    }
    lines << line;
  }
}

TKivFunction* TSeriesStatsTool::GetStatFunction(const TClassInfo* functionClass) const {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || functionClass == nullptr || Series() == nullptr) return nullptr;
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* s = chart->Series(i);
    TKivFunction* f = s->FunctionType();
    if (f && f->ClassType()->InheritsFrom(functionClass) && s->DataSource() == Series()) return f;
  }
  return nullptr;
}

// ================================================================ registration

void RegisterKivSeriesStatsTool() {
  RegisterKivTools({TSeriesStatsTool::StaticClass()});
}

void RegisterKivSeriesStatsUnit() {
  RegisterKivSeriesStatsTool();
}

void UnRegisterKivSeriesStatsUnit() {
  UnRegisterKivTools({TSeriesStatsTool::StaticClass()});
}
