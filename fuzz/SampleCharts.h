// One small chart per registered series type (each function with its series) and per registered
// tool class: the charts the fuzz target starts from and the extreme-values test draws.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class TChart;
class TPersistent;

struct TSampleChart {
  std::string Name;  // unique, fit for a file name: "series12_TLineSeries", "tool3_TCursorTool"
  // Builds the chart (owned by the caller) and answers the element it is the sample of: the
  // series (for a function, the series that calculates it) or the tool.
  std::function<TPersistent*(TChart* chart, int samples)> Fill;
};

// A test over the samples names each by its name, not by its bytes.
inline void PrintTo(const TSampleChart& sample, std::ostream* out) { *out << sample.Name; }

// The registries as they stand: call after the chart libraries have registered their units.
std::vector<TSampleChart> RegisteredSampleCharts();

// A chart of width x height holding the sample.
std::unique_ptr<TChart> NewSampleChart(const TSampleChart& sample, int samples, int width, int height,
                                       TPersistent** element = nullptr);
