// The series statistics tool: draws nothing; it reports statistics of its series as lines of
// text, and its page adds companion series (average, trend, low, high, median, a fitted curve)
// computed from the series by analysis functions.
#pragma once

#include "KivChart.h"

class TKivFunction;
class TStrings;

class TSeriesStatsTool : public TKivCustomToolSeries {
  KIV_CLASS(TSeriesStatsTool, TKivCustomToolSeries)

 public:
  explicit TSeriesStatsTool(TComponent* owner = nullptr);

  // Appends the statistics of the series (nothing without one).
  void Statistics(QStringList& lines) const;
  // The function of the first chart series computed by a function of that class (or derived)
  // from the tool's series; null when there is none.
  TKivFunction* GetStatFunction(const TClassInfo* functionClass) const;

  QString GetEditorClass() const override { return "TSeriesStatsEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
};

// The analysis functions live in the series library, which builds on the tools: the tool
// reaches them by class name through the class registry. Null when the class is not there.
const TClassInfo* KivStatFunctionClass(const char* className);

// The tool, registered for the gallery and for chart files.
void RegisterKivSeriesStatsTool();
