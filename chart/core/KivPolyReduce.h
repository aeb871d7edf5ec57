// Fewer points to draw, the same pixels: a polyline drawn with a thin (1-pixel),
// solid, opaque pen covers, within one pixel column, the pixels between the lowest and the
// highest point of each run of consecutive points in that column. A long run is replaced by
// at most six points: its first two, its extremes and its last two. A series of half a million
// points across 1,900 columns is drawn as about ten thousand points.
#pragma once

#include <QPoint>

class QPainter;

// Whether the painter's state draws a polyline so that the reduction keeps its pixels: a
// solid cosmetic pen (width 0 or 1, not scaled), opaque colour, no antialiasing, plain
// source-over composition and no transformation but a translation.
bool KivCanReducePolyline(const QPainter& painter);

// What decides the pixels of a run of consecutive points in one pixel column (the canvas takes
// it from the points, the fast line series from its values).
struct TKivColumnRun {
  int X = 0;
  int First = 0, Second = 0;     // Y of the run's first two points
  int BeforeLast = 0, Last = 0;  // Y of its last two points
  int Low = 0, High = 0;         // its lowest and highest Y
  bool TurnsAtHigh = false;      // a point between the second and the second-to-last is at High
};

// Lowest and highest of values[from, to) (from < to); false when one of them is not a number
// (low and high then mean nothing). lanes: how many values one instruction takes, 2 (what every
// x86-64 has) or 4 (where the processor has them, else 2); 0 the most the processor takes. The
// values are read once, front to back: a fast line's full view is mostly this.
bool KivValueExtremes(const double* values, int from, int to, double& low, double& high, int lanes = 0);

// The reduced run of a run of more than six points: four to six points into out; returns
// their count.
int KivReducedRun(const TKivColumnRun& run, QPoint* out);

// Reduces points[0, count) in place and returns the new count. The first and the last run
// are kept as they are (the line's ends are where a pen's cap decides a pixel), and so are
// runs of at most six points.
int KivReducePolyline(QPoint* points, int count);
