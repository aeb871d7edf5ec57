#include "SampleCharts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <set>
#include <utility>

#include "CandleCh.h"
#include "KivChart.h"
#include "KivSeries.h"
#include "Random.h"

namespace {
TPersistent* FillSeriesSample(TChart* chart, const TKivSeriesType& type, int samples) {
  const TClassInfo* seriesClass = type.SeriesKind ? type.SeriesKind : TLineSeries::StaticClass();
  if (!type.FunctionKind) {
    TChartSeries* first = nullptr;
    for (int k = 0; k < std::max(1, type.SampleSeriesCount); ++k) {
      TChartSeries* s = CreateNewSeries(chart, chart, seriesClass);
      if (!s) continue;
      if (type.VariantIndex != 0) s->SetSubGallery(type.VariantIndex);
      s->FillSampleValues(samples);
      if (!first) first = s;
    }
    return first;
  }
  // A function calculates from a source of its own series class, or from prices when it needs
  // them.
  for (const TClassInfo* sourceClass : {seriesClass, TCandleSeries::StaticClass()}) {
    TChartSeries* source = CreateNewSeries(chart, chart, sourceClass);
    TChartSeries* result = CreateNewSeries(chart, chart, seriesClass, type.FunctionKind);
    if (!source || !result) return result;
    source->FillSampleValues(samples);
    try {
      result->SetDataSource(source);
      result->CheckDataSource();
      return result;
    } catch (const std::exception&) {
      delete result;
      delete source;
    }
  }
  return nullptr;
}

TPersistent* FillToolSample(TChart* chart, const TClassInfo* toolClass, int samples) {
  TChartSeries* s = CreateNewSeries(chart, chart, TLineSeries::StaticClass());
  if (s) s->FillSampleValues(samples);
  auto* tool = dynamic_cast<TKivCustomTool*>(toolClass->NewComponent(chart));
  if (!tool) return nullptr;
  tool->SetName("Tool1");
  chart->Tools()->Add(tool);
  // A tool that works on one series gets the sample's, so that it has something to draw.
  if (const TPropInfo* p = tool->ClassType()->FindProperty("Series"); p && p->SetObj && s) {
    try {
      p->SetObj(tool, s);
    } catch (const std::exception&) {
      // A tool for another kind of series draws without one.
    }
  }
  return tool;
}

QString FileName(const TClassInfo* cls) {
  return cls ? QString::fromStdString(cls->ClassName()) : QStringLiteral("TLineSeries");
}
}  // namespace

std::vector<TSampleChart> RegisteredSampleCharts() {
  std::vector<TSampleChart> out;
  std::set<std::pair<const TClassInfo*, const TClassInfo*>> seen;
  const TKivSeriesTypes& types = KivSeriesTypes();
  for (int i = 0; i < types.Count(); ++i) {
    const TKivSeriesType* type = types.Get(i);
    // Sub-gallery variants are the same classes with other settings.
    if (!seen.insert({type->SeriesKind, type->FunctionKind}).second) continue;
    QString name = QStringLiteral("series%1_%2").arg(i).arg(FileName(type->SeriesKind));
    if (type->FunctionKind) name += "_" + FileName(type->FunctionKind);
    // A copy of the entry: a test that unregisters and registers the series again frees the
    // registry's own before a later test fills its sample.
    out.push_back({name.toStdString(),
                   [type = *type](TChart* chart, int samples) { return FillSeriesSample(chart, type, samples); }});
  }
  const TKivToolTypes& tools = KivToolTypes();
  for (int i = 0; i < tools.Count(); ++i) {
    const TClassInfo* cls = tools.Get(i);
    if (!cls->NewComponent) continue;
    out.push_back({QStringLiteral("tool%1_%2").arg(i).arg(FileName(cls)).toStdString(),
                   [cls](TChart* chart, int samples) { return FillToolSample(chart, cls, samples); }});
  }
  return out;
}

std::unique_ptr<TChart> NewSampleChart(const TSampleChart& sample, int samples, int width, int height,
                                       TPersistent** element) {
  auto chart = std::make_unique<TChart>(nullptr);
  chart->SetBounds(0, 0, width, height);
  // Sample values are random: the same sample gets the same values in every run, so that a fault
  // a sweep meets is met again (OSTRILO_SAMPLE_SEED picks other values).
  uint32_t seed = sysutils::SeedOfName(sample.Name);
  if (const char* other = std::getenv("OSTRILO_SAMPLE_SEED")) seed ^= uint32_t(std::strtoul(other, nullptr, 10));
  sysutils::SetRandSeed(seed);
  TPersistent* e = sample.Fill(chart.get(), samples);
  if (element) *element = e;
  return chart;
}
