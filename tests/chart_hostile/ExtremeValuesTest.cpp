// Every numeric property a chart file can set, of every registered series, function and tool
// (and of their pens, shadows, marks, axes, ...), taken to the values a damaged or hostile file
// holds: the sample chart of the class still draws into a 400 x 300 picture, ends in bounded
// time and takes bounded memory. A loop counted by a file value, a size from it or an angle
// reduced step by step shows up here as a hang or a heap that keeps growing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KivChart.h"
#include "KivConst.h"
#include "KivProCo.h"
#include <span>
#include "QtTestEnv.h"
#include "SampleCharts.h"
#include "DrawWatch.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
});

constexpr int kWidth = 400, kHeight = 300, kSamples = 8;
constexpr size_t kMemoryBound = size_t(256) << 20;
#ifdef KIV_ASAN
// Instrumented code runs several times slower.
constexpr std::chrono::milliseconds kTimeBound{8000};
#else
constexpr std::chrono::milliseconds kTimeBound{2000};
#endif

// A numeric property reached from the sample's element through its sub-objects.
struct TNumericPath {
  std::vector<const TPropInfo*> Path;
  std::string Name;  // dotted, as a text chart file writes it
};

void CollectNumeric(TPersistent* object, std::vector<const TPropInfo*>& path, const std::string& prefix,
                    std::set<TPersistent*>& seen, std::vector<TNumericPath>& out) {
  for (const TPropInfo* p : object->ClassType()->Properties()) {
    const std::string name = prefix + p->Name;
    path.push_back(p);
    if ((p->Kind == TPropKind::Integer && p->SetOrd) || (p->Kind == TPropKind::Float && p->SetFloat)) {
      out.push_back({path, name});
    } else if (p->Kind == TPropKind::Class && p->GetObj && path.size() < 4) {
      if (TPersistent* sub = p->GetObj(object); sub && seen.insert(sub).second)
        CollectNumeric(sub, path, name + ".", seen, out);
    }
    path.pop_back();
  }
}

TPersistent* Owner(TPersistent* element, const TNumericPath& p) {
  TPersistent* o = element;
  for (size_t i = 0; o && i + 1 < p.Path.size(); ++i) o = p.Path[i]->GetObj(o);
  return o;
}

struct TExtreme {
  const char* Name;
  long double Value;
};
constexpr double kInt = 2147483647.0;
const TExtreme kFloatExtremes[] = {{"0", 0},          {"tiny", 1e-9},      {"-1", -1},
                                   {"2^31-1", kInt},  {"-(2^31-1)", -kInt}, {"1E300", 1e300},
                                   {"NaN", std::numeric_limits<double>::quiet_NaN()}};
const TExtreme kIntExtremes[] = {{"0", 0},         {"1", 1},          {"-1", -1},
                                 {"2^31-1", kInt}, {"-(2^31-1)", -kInt}, {"-2^31", -kInt - 1}};
// What the ordinary suite sets: one value of each kind of fault above (a step that does not
// move, a negative size, a count or size past any picture and its negation, a number that is
// none), so that every class is swept on every run. OSTRILO_EXTREME_VALUES=1 sets them all.
const TExtreme kQuickFloatExtremes[] = {{"tiny", 1e-9},
                                        {"-1", -1},
                                        {"1E300", 1e300},
                                        {"NaN", std::numeric_limits<double>::quiet_NaN()}};
const TExtreme kQuickIntExtremes[] = {{"0", 0}, {"2^31-1", kInt}, {"-2^31", -kInt - 1}};

std::span<const TExtreme> Extremes(bool isFloat) {
  if (std::getenv("OSTRILO_EXTREME_VALUES"))
    return isFloat ? std::span<const TExtreme>(kFloatExtremes) : std::span<const TExtreme>(kIntExtremes);
  return isFloat ? std::span<const TExtreme>(kQuickFloatExtremes) : std::span<const TExtreme>(kQuickIntExtremes);
}

void Set(const TPropInfo* p, TPersistent* owner, long double value) {
  if (p->Kind == TPropKind::Float)
    p->SetFloat(owner, value);
  else
    p->SetOrd(owner, int64_t(value));
}

void SweepClass(const TSampleChart& sample);

class ExtremeValues : public ::testing::TestWithParam<TSampleChart> {};

TEST_P(ExtremeValues, EveryNumericPropertyDrawsInBoundedTimeAndMemory) {
  const TSampleChart& sample = GetParam();
  OnPoolThread([&] { SweepClass(sample); });
}

void SweepClass(const TSampleChart& sample) {
  std::vector<TNumericPath> props;
  {
    TPersistent* element = nullptr;
    const std::unique_ptr<TChart> chart = NewSampleChart(sample, kSamples, kWidth, kHeight, &element);
    ASSERT_NE(element, nullptr) << "no sample of " << sample.Name;
    std::vector<const TPropInfo*> path;
    std::set<TPersistent*> seen{element};
    CollectNumeric(element, path, "", seen, props);
  }
  ASSERT_FALSE(props.empty()) << sample.Name << " publishes no number";
  TDrawWatch watch(5 * kTimeBound, 8 * kMemoryBound);
  int drawn = 0;
  // EXTREMES_PROPERTY=<name> sweeps only the properties of that dotted name, to follow one fault.
  const char* only = std::getenv("EXTREMES_PROPERTY");
  for (const TNumericPath& prop : props) {
    if (only && prop.Name != only) continue;
    const TPropInfo* p = prop.Path.back();
    const bool isFloat = p->Kind == TPropKind::Float;
    // One chart a property: each value is set on it, drawn, and the value as built set back, as
    // a file holding one damaged value would load.
    TPersistent* element = nullptr;
    std::unique_ptr<TChart> chart = NewSampleChart(sample, kSamples, kWidth, kHeight, &element);
    TPersistent* owner = Owner(element, prop);
    if (!owner) continue;
    const bool canRestore = isFloat ? bool(p->GetFloat) : bool(p->GetOrd);
    const long double built = !canRestore ? 0 : isFloat ? p->GetFloat(owner) : static_cast<long double>(p->GetOrd(owner));
    bool first = true;
    for (const TExtreme& x : Extremes(isFloat)) {
      const std::string what = sample.Name + " " + prop.Name + " = " + x.Name;
      SCOPED_TRACE(what);
      if (!first && !canRestore) {
        chart = NewSampleChart(sample, kSamples, kWidth, kHeight, &element);
        owner = Owner(element, prop);
        if (!owner) break;
      }
      first = false;
      // EXTREMES_TRACE=1 names each case before it is drawn, so that a crash names its case.
      if (std::getenv("EXTREMES_TRACE")) std::fprintf(stderr, "CASE %s\n", what.c_str());
      // Loading a file sets the value: what the setter does counts as well.
      watch.Start(what);
      try {
        Set(p, owner, x.Value);
      } catch (const std::exception&) {
        watch.Stop();
        continue;  // refused as it is set, so a file holding it does not load
      }
      std::unique_ptr<TBitmap> picture;
      EXPECT_NO_THROW(picture.reset(chart->KivCreateBitmap()));
      const auto [memory, took] = watch.Stop();
      EXPECT_LE(memory, kMemoryBound) << (memory >> 20) << " MB";
      EXPECT_LE(took, kTimeBound) << took.count() << " ms";
      if (picture) {
        EXPECT_EQ(picture->Image().size(), QSize(kWidth, kHeight));
      }
      ++drawn;
      if (canRestore) {
        try {
          Set(p, owner, built);
        } catch (const std::exception&) {
          chart = NewSampleChart(sample, kSamples, kWidth, kHeight, &element);
          owner = Owner(element, prop);
          if (!owner) break;
        }
      }
    }
  }
  EXPECT_GT(drawn, 0);
  ::testing::Test::RecordProperty("draws", drawn);
}

INSTANTIATE_TEST_SUITE_P(Registered, ExtremeValues, ::testing::ValuesIn(RegisteredSampleCharts()),
                         [](const ::testing::TestParamInfo<TSampleChart>& info) { return info.param.Name; });
}  // namespace
