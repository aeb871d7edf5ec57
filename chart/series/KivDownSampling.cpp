#include "KivDownSampling.h"

#include <algorithm>
#include <utility>

#include "KivChart.h"
#include "KivProCo.h"
#include "KivSpline.h"
#include "KivSeriesUnits.h"

const TEnumInfo DownSampleMethodInfo("TDownSampleMethod", {"dsDouglas", "dsMax", "dsMin", "dsMinMax", "dsAverage"});

namespace {

// Marks in keep the points of first .. last that stray from the chord by more than the
// tolerance (squared), by halving at the farthest point. An explicit stack keeps deep inputs
// off the call stack.
void Simplify(const double* x, const double* y, int first, int last, double tolerance2, std::vector<bool>& keep) {
  std::vector<std::pair<int, int>> pending{{first, last}};
  while (!pending.empty()) {
    const auto [a, b] = pending.back();
    pending.pop_back();
    if (b - a < 2) continue;
    const double vx = x[b] - x[a], vy = y[b] - y[a];
    const double vv = vx * vx + vy * vy;
    int winner = -1;
    double farthest = 0;
    for (int k = a + 1; k < b; ++k) {
      const double wx = x[k] - x[a], wy = y[k] - y[a];
      const double c = vx * wx + vy * wy;
      double px = x[a], py = y[a];
      if (c > vv) {
        px = x[b];
        py = y[b];
      } else if (c > 0 && vv != 0) {
        px = x[a] + c / vv * vx;
        py = y[a] + c / vv * vy;
      }
      const double d = (x[k] - px) * (x[k] - px) + (y[k] - py) * (y[k] - py);
      if (d > farthest) {
        farthest = d;
        winner = k;
      }
    }
    if (winner >= 0 && farthest > tolerance2) {
      keep[size_t(winner)] = true;
      // The later half first on the stack, so the earlier half is split first.
      pending.push_back({winner, b});
      pending.push_back({a, winner});
    }
  }
}

int Douglas(double tolerance, const double* x, const double* y, int count, double* outX, double* outY) {
  std::vector<bool> keep(size_t(count), false);
  keep[0] = true;
  keep[size_t(count - 1)] = true;
  Simplify(x, y, 0, count - 1, tolerance * tolerance, keep);
  int n = 0;
  for (int k = 0; k < count; ++k)
    if (keep[size_t(k)]) {
      outX[n] = x[k];
      outY[n] = y[k];
      ++n;
    }
  return n;
}

int Grouped(double tolerance, const double* x, const double* y, int count, TDownSampleMethod method, double* outX,
            double* outY) {
  int n = 0;
  int b = 0;
  while (b < count) {
    int j = b;
    double low = y[b], high = y[b], sum = y[b];
    while (j + 1 < count && std::abs(x[j + 1] - x[b]) < tolerance) {
      ++j;
      low = std::min(low, y[j]);
      high = std::max(high, y[j]);
      sum += y[j];
    }
    switch (method) {
      case dsMinMax:
        // The minimum at the group's first X and the maximum at its last, a group of one point
        // too. Every group is written: stopping two places short of the source count dropped
        // the series' last groups (its end vanished from the reduced line; two points gave
        // none), lost data. So n may reach twice the source count.
        outX[n] = x[b];
        outY[n] = low;
        ++n;
        outX[n] = x[j];
        outY[n] = high;
        ++n;
        break;
      default:
        outX[n] = (x[b] + x[j]) / 2;
        outY[n] = method == dsMax ? high : method == dsMin ? low : sum / (j - b + 1);
        ++n;
        break;
    }
    b = j + 1;
  }
  return n;
}

}  // namespace

int GroupDownSample(double tolerance, const double* x, const double* y, int count, TDownSampleMethod method,
                    double* outX, double* outY) {
  if (count <= 0) return 0;
  // A lone point stands for itself whatever the method.
  if (count == 1) {
    outX[0] = x[0];
    outY[0] = y[0];
    return 1;
  }
  if (method == dsDouglas) return Douglas(tolerance, x, y, count, outX, outY);
  return Grouped(tolerance, x, y, count, method, outX, outY);
}

KIV_PROPERTIES(TDownSamplingFunction) {
  return {
      PropEnum("DownSampleMethod", &Self::DownSampleMethod, &Self::SetDownSampleMethod, DownSampleMethodInfo,
               dsDouglas),
      PropFloat("Tolerance", &Self::Tolerance, &Self::SetTolerance, 0, TFloatKind::Double).NoDefault(),
  };
}

TDownSamplingFunction::TDownSamplingFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
  OneSourceOnly = true;
}

void TDownSamplingFunction::SetDownSampleMethod(TDownSampleMethod value) {
  if (value == FMethod) return;
  FMethod = value;
  ReCalculate();
}

void TDownSamplingFunction::SetTolerance(double value) {
  value = std::max(value, 0.0);
  if (value == FTolerance) return;
  FTolerance = value;
  ReCalculate();
}

void TDownSamplingFunction::AddPoints(TChartSeries* source) {
  if (source == nullptr || FParent == nullptr || source->Count() == 0) return;
  TChartSeries* output = FParent;
  output->Clear();
  KivPrepareCurveOutput(output, source);
  const int count = source->Count();
  std::vector<double> x(2 * size_t(count), 0), y(2 * size_t(count), 0);
  FReducedSize = GroupDownSample(FTolerance, source->XValues()->Values().data(),
                                 source->YValues()->Values().data(), count, FMethod, x.data(), y.data());
  for (int i = 0; i < FReducedSize; ++i) output->AddXY(x[size_t(i)], y[size_t(i)]);
}

void RegisterKivDownSamplingUnit() {
  RegisterKivFunction(TDownSamplingFunction::StaticClass(), &KivMsg_FunctionDownSampling, &KivMsg_GalleryExtended, 1);
}

void UnRegisterKivDownSamplingUnit() {
  UnRegisterKivFunctions({TDownSamplingFunction::StaticClass()});
}
