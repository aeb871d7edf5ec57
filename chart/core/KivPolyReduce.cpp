#include "KivPolyReduce.h"

#include <QPainter>
#include <algorithm>

bool KivCanReducePolyline(const QPainter& painter) {
  const QPen& pen = painter.pen();
  if (pen.style() != Qt::SolidLine || pen.widthF() > 1 || !pen.isCosmetic()) return false;
  if (pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255) return false;
  if (painter.testRenderHint(QPainter::Antialiasing)) return false;
  if (painter.compositionMode() != QPainter::CompositionMode_SourceOver) return false;
  const QTransform::TransformationType t = painter.combinedTransform().type();
  return t <= QTransform::TxTranslate;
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
