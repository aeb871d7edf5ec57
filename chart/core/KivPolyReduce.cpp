#include "KivPolyReduce.h"

#include <QPainter>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

bool KivCanReducePolyline(const QPainter& painter) {
  const QPen& pen = painter.pen();
  if (pen.style() != Qt::SolidLine || pen.widthF() > 1 || !pen.isCosmetic()) return false;
  if (pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255) return false;
  if (painter.testRenderHint(QPainter::Antialiasing)) return false;
  if (painter.compositionMode() != QPainter::CompositionMode_SourceOver) return false;
  const QTransform::TransformationType t = painter.combinedTransform().type();
  return t <= QTransform::TxTranslate;
}

namespace {

// The extremes in vector registers: four minima and four maxima, each over every fourth vector,
// so that no instruction waits for the one before; the not-a-number test is an unordered
// compare of two vectors (true in a lane where either is one) or-ed into a mask, so no lane is
// moved out inside the loop. The rest after the last whole round is taken as the last round's
// worth of values, overlapping the round before: taking a value twice changes no extreme, and
// no loop of a varying count follows. Needs to - from >= 8 (SSE2) or 16 (AVX) values.
#if defined(__SSE2__)
bool Extremes2(const double* ys, int from, int to, double& low, double& high) {
  const double* p = ys + from;
  __m128d l0 = _mm_loadu_pd(p), l1 = _mm_loadu_pd(p + 2), l2 = _mm_loadu_pd(p + 4), l3 = _mm_loadu_pd(p + 6);
  __m128d h0 = l0, h1 = l1, h2 = l2, h3 = l3;
  __m128d bad = _mm_or_pd(_mm_cmpunord_pd(l0, l1), _mm_cmpunord_pd(l2, l3));
  auto take = [&](const double* q) {
    const __m128d a0 = _mm_loadu_pd(q), a1 = _mm_loadu_pd(q + 2), a2 = _mm_loadu_pd(q + 4),
                  a3 = _mm_loadu_pd(q + 6);
    l0 = _mm_min_pd(l0, a0);
    l1 = _mm_min_pd(l1, a1);
    l2 = _mm_min_pd(l2, a2);
    l3 = _mm_min_pd(l3, a3);
    h0 = _mm_max_pd(h0, a0);
    h1 = _mm_max_pd(h1, a1);
    h2 = _mm_max_pd(h2, a2);
    h3 = _mm_max_pd(h3, a3);
    bad = _mm_or_pd(bad, _mm_or_pd(_mm_cmpunord_pd(a0, a1), _mm_cmpunord_pd(a2, a3)));
  };
  int i = from + 8;
  for (; i + 8 <= to; i += 8) {
    // The values a column or so ahead: the next column's first points are read next.
    __builtin_prefetch(ys + i + 128);
    take(ys + i);
  }
  if (i < to) take(ys + to - 8);
  const __m128d l = _mm_min_pd(_mm_min_pd(l0, l1), _mm_min_pd(l2, l3));
  const __m128d h = _mm_max_pd(_mm_max_pd(h0, h1), _mm_max_pd(h2, h3));
  low = std::min(_mm_cvtsd_f64(l), _mm_cvtsd_f64(_mm_unpackhi_pd(l, l)));
  high = std::max(_mm_cvtsd_f64(h), _mm_cvtsd_f64(_mm_unpackhi_pd(h, h)));
  return _mm_movemask_pd(bad) == 0;
}
#endif

#if defined(__x86_64__)
// The same in lanes of four, sixteen values a round for as many instructions as eight: where
// the values come from the caches, the loop's instructions, not the memory, set its pace.
__attribute__((target("avx"))) bool Extremes4(const double* ys, int from, int to, double& low, double& high) {
  const double* p = ys + from;
  __m256d l0 = _mm256_loadu_pd(p), l1 = _mm256_loadu_pd(p + 4), l2 = _mm256_loadu_pd(p + 8),
          l3 = _mm256_loadu_pd(p + 12);
  __m256d h0 = l0, h1 = l1, h2 = l2, h3 = l3;
  __m256d bad = _mm256_or_pd(_mm256_cmp_pd(l0, l1, _CMP_UNORD_Q), _mm256_cmp_pd(l2, l3, _CMP_UNORD_Q));
  auto take = [&](const double* q) __attribute__((target("avx"))) {
    const __m256d a0 = _mm256_loadu_pd(q), a1 = _mm256_loadu_pd(q + 4), a2 = _mm256_loadu_pd(q + 8),
                  a3 = _mm256_loadu_pd(q + 12);
    l0 = _mm256_min_pd(l0, a0);
    l1 = _mm256_min_pd(l1, a1);
    l2 = _mm256_min_pd(l2, a2);
    l3 = _mm256_min_pd(l3, a3);
    h0 = _mm256_max_pd(h0, a0);
    h1 = _mm256_max_pd(h1, a1);
    h2 = _mm256_max_pd(h2, a2);
    h3 = _mm256_max_pd(h3, a3);
    bad = _mm256_or_pd(
        bad, _mm256_or_pd(_mm256_cmp_pd(a0, a1, _CMP_UNORD_Q), _mm256_cmp_pd(a2, a3, _CMP_UNORD_Q)));
  };
  int i = from + 16;
  for (; i + 16 <= to; i += 16) {
    __builtin_prefetch(ys + i + 128);
    __builtin_prefetch(ys + i + 136);
    take(ys + i);
  }
  if (i < to) take(ys + to - 16);
  const __m256d l4 = _mm256_min_pd(_mm256_min_pd(l0, l1), _mm256_min_pd(l2, l3));
  const __m256d h4 = _mm256_max_pd(_mm256_max_pd(h0, h1), _mm256_max_pd(h2, h3));
  const __m128d l = _mm_min_pd(_mm256_castpd256_pd128(l4), _mm256_extractf128_pd(l4, 1));
  const __m128d h = _mm_max_pd(_mm256_castpd256_pd128(h4), _mm256_extractf128_pd(h4, 1));
  low = std::min(_mm_cvtsd_f64(l), _mm_cvtsd_f64(_mm_unpackhi_pd(l, l)));
  high = std::max(_mm_cvtsd_f64(h), _mm_cvtsd_f64(_mm_unpackhi_pd(h, h)));
  return _mm256_movemask_pd(bad) == 0;
}

bool HasLanesOfFour() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return has;
}
#endif

}  // namespace

bool KivValueExtremes(const double* ys, int from, int to, double& low, double& high, int lanes) {
#if defined(__x86_64__)
  if (lanes != 2 && to - from >= 16 && HasLanesOfFour()) return Extremes4(ys, from, to, low, high);
#endif
#if defined(__SSE2__)
  if (to - from >= 8) return Extremes2(ys, from, to, low, high);
#endif
  double lo = ys[from], hi = lo;
  bool nan = lo != lo;
  for (int i = from + 1; i < to; ++i) {
    const double v = ys[i];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
    nan |= v != v;
  }
  low = lo;
  high = hi;
  return !nan;
}

// How a thin line is drawn, by the painter's stroker: each segment covers its pixels from its
// top (left) end up to, not including, its bottom (right) end, whichever way it runs; where a
// path reverses along one axis, the turning pixel is drawn too. Within a run in one column, the
// vertical segments thus cover [lowest, highest) plus the highest pixel when the path turns
// there between the run's second and second-to-last points. (The canvas' own walk on an image
// covers every segment end to end, so the run covers [lowest, highest] there: what the reduced
// run covers too.) The reduced run keeps its first two and last two points (so the joins with
// the segments entering and leaving the column are the same), visits the lowest pixel when
// none of those four does, and the highest pixel when the path turned there.
int KivReducedRun(const TKivColumnRun& run, QPoint* out) {
  int n = 0;
  auto put = [&](int y) {
    if (n == 0 || out[n - 1].y() != y) out[n++] = QPoint(run.X, y);
  };
  out[n++] = QPoint(run.X, run.First);
  out[n++] = QPoint(run.X, run.Second);
  const bool lowVisited =
      run.First == run.Low || run.Second == run.Low || run.BeforeLast == run.Low || run.Last == run.Low;
  if (!lowVisited) put(run.Low);
  if (run.TurnsAtHigh) put(run.High);
  out[n++] = QPoint(run.X, run.BeforeLast);
  out[n++] = QPoint(run.X, run.Last);
  return n;
}

int KivReducePolyline(QPoint* p, int count) {
  if (count < 8) return count;
  int out = 0;
  int i = 0;
  while (i < count) {
    const int x = p[i].x();
    int j = i + 1;
    int lo = p[i].y(), hi = lo;
    while (j < count && p[j].x() == x) {
      lo = std::min(lo, p[j].y());
      hi = std::max(hi, p[j].y());
      ++j;
    }
    if (j - i <= 6 || i == 0 || j == count) {
      // Short runs and the ends of the line stay as they are.
      for (int k = i; k < j; ++k) p[out++] = p[k];
      i = j;
      continue;
    }
    TKivColumnRun run;
    run.X = x;
    run.First = p[i].y();
    run.Second = p[i + 1].y();
    run.BeforeLast = p[j - 2].y();
    run.Last = p[j - 1].y();
    run.Low = lo;
    run.High = hi;
    for (int k = i + 2; k < j - 2 && !run.TurnsAtHigh; ++k) run.TurnsAtHigh = p[k].y() == hi;
    // The run is longer than the reduced one, so writing behind it is safe.
    QPoint reduced[6];
    const int n = KivReducedRun(run, reduced);
    std::copy(reduced, reduced + n, p + out);
    out += n;
    i = j;
  }
  return out;
}
