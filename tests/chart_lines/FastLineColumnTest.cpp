// The fast line's column cut on columns of few pixels and few points, where the cut from the
// values has to count the points of a run rather than trust the spread of its values: runs
// that swing between two neighbouring pixels, columns that end on a repeated pixel, columns
// of around seven points, values that are not numbers. The cut must be the canvas' own cut of
// the full line, point for point. And a cut of the columns shared between fast lines that
// stops fitting halfway.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "KivPolyReduce.h"
#include "KivSeries.h"
#include "LinesChart.h"
#include "QtTestEnv.h"

namespace {

struct TShape {
  const char* name;
  int levels;           // how many neighbouring pixels the values take
  double repeat;        // chance that a point repeats the pixel of the one before
  double endRepeat;     // chance that a column's last points all sit on one pixel
  double gap;           // mean X step: the mean column holds 1 / gap points
  bool invertY = false;
  bool nan = false;     // a few values that are not numbers
};

// Values on whole pixels (the vertical map spans 0..399 over 400 pixels), X steps drawn at
// random so that the columns hold from none to some dozens of points.
void MakeValues(const TShape& shape, unsigned seed, std::vector<double>& xs, std::vector<double>& ys) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::exponential_distribution<double> step(1 / shape.gap);
  const int base = 100 + int(rng() % 200);
  double x = 0;
  int y = base;
  xs.clear();
  ys.clear();
  while (x < 60) {
    const double next = x + step(rng);
    // Near a column's end, sometimes a pixel held to the end of the column.
    const bool holding = std::floor(next + 0.3) > std::floor(x + 0.5) && unit(rng) < shape.endRepeat;
    if (!holding && unit(rng) >= shape.repeat) y = base + int(rng() % unsigned(shape.levels));
    x = next;
    xs.push_back(x);
    ys.push_back(shape.nan && rng() % 50 == 0 ? NAN : y);
  }
}

}  // namespace

void PrintTo(const QPoint& p, std::ostream* os) {
  *os << '(' << p.x() << ',' << p.y() << ')';
}

TEST(FastLineColumns, FewPixelColumnsCutAsTheCanvasWould) {
  const TShape shapes[] = {
      {"one pixel", 1, 0, 0, 0.05},
      {"two neighbouring pixels", 2, 0.2, 0, 0.07},
      {"two pixels, long holds", 2, 0.7, 0.3, 0.04},
      {"three pixels, ends held", 3, 0.3, 0.6, 0.08},
      {"about seven points a column", 4, 0.1, 0.2, 0.14},
      {"many pixels, ends held, inverted", 12, 0.2, 0.5, 0.05, true},
      {"not a number now and then", 5, 0.2, 0.3, 0.06, false, true},
  };
  std::vector<double> xs, ys;
  for (const TShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(seed);
      MakeValues(shape, seed, xs, ys);
      TFastLineSeries series(nullptr);
      series.XValues()->Assign(std::vector<double>(xs));
      series.YValues()->Assign(std::vector<double>(ys));
      TCollectingCanvas canvas;
      TChartDrawContext context;
      context.HorizMap = TAxisMap::Make(xs.front(), xs.back(), 0, int(std::ceil(xs.back() - xs.front())), true, false);
      context.VertMap = TAxisMap::Make(0, 399, 0, 399, false, shape.invertY);
      context.ChartRect = TRect{0, 0, 60, 399};
      context.Canvas = &canvas;
      // Every point through DrawValue (nulls not ignored; there are none), then cut by columns.
      series.SetIgnoreNulls(false);
      canvas.MayReduce = false;
      series.Draw(context);
      const std::vector<QPoint> full = canvas.Points;
      series.SetIgnoreNulls(true);
      canvas.MayReduce = true;
      series.Draw(context);
      const std::vector<QPoint>& cut = canvas.Points;
      ASSERT_GT(full.size(), 20u);
      // A column with a value that is not a number is left to the canvas to cut.
      if (shape.nan)
        ASSERT_EQ(Reduced(cut), Reduced(full));
      else {
        const std::vector<QPoint> want = Reduced(full);
        size_t i = 0;
        while (i < cut.size() && i < want.size() && cut[i] == want[i]) ++i;
        std::string around;
        for (size_t j = i > 3 ? i - 3 : 0; j < i + 8; ++j) {
          if (j < cut.size()) around += "cut " + std::to_string(cut[j].x()) + "," + std::to_string(cut[j].y());
          if (j < want.size()) around += " want " + std::to_string(want[j].x()) + "," + std::to_string(want[j].y());
          around += "\n";
        }
        std::string col;
        for (const QPoint& q : full)
          if (i < want.size() && q.x() == want[i].x()) col += std::to_string(q.y()) + " ";
        ASSERT_EQ(cut, want) << around << "full column: " << col;
      }
      if (shape.levels >= 3 && !shape.nan) {
        EXPECT_LT(cut.size(), full.size()) << "some columns are cut";
      }
    }
  }
}

// A fast line takes the column cut of another over the same view when its X values hold the
// same values at a few columns' ends; over X values that differ at one column's end further
// in, the drawing finds out at that column, drops what it gathered and cuts its own columns.
// Either way it draws the points it draws alone.
TEST(FastLineColumns, ACutThatStopsFittingHalfwayIsDropped) {
  const int n = 60000, w = 800;
  std::mt19937 rng(31);
  std::normal_distribution<double> noise(0, 1);
  std::vector<double> xs(n), ys(n), ys2(n);
  double walk = 0;
  for (int i = 0; i < n; ++i) {
    walk += noise(rng) * 0.3;
    xs[size_t(i)] = i;
    ys[size_t(i)] = walk + 4 * noise(rng);
    ys2[size_t(i)] = walk + 4 * noise(rng);
  }
  auto draw = [&](std::vector<std::pair<const std::vector<double>*, const std::vector<double>*>> lines) {
    TLinesChart chart;
    std::vector<TFastLineSeries*> series;
    for (auto [x, y] : lines) {
      series.push_back(new TFastLineSeries(nullptr));
      chart.AddSeries(series.back());
      series.back()->XValues()->Assign(std::vector<double>(*x));
      series.back()->YValues()->Assign(std::vector<double>(*y));
    }
    chart.LeftAxis()->SetMinMax(-400, 400);
    QImage image(w, 400, QImage::Format_RGB32);
    std::vector<std::vector<QPoint>> drawn;
    for (int paint = 0; paint < 2; ++paint) {
      chart.PaintTo(image);
      drawn.clear();
      for (TFastLineSeries* s : series) {
        TCollectingCanvas canvas;
        canvas.MayReduce = true;
        TChartDrawContext context = chart.ContextOf(s);
        context.Canvas = &canvas;
        s->Draw(context);
        drawn.push_back(canvas.Points);
      }
    }
    return drawn;
  };
  // The X values of the second series: the first point of a column some way in moved back by a
  // hair, into the column before (the charts all map X alike: same size, same X range).
  std::vector<double> moved = xs;
  TAxisMap map;
  {
    TLinesChart chart;
    auto* s = new TFastLineSeries(nullptr);
    chart.AddSeries(s);
    s->XValues()->Assign(std::vector<double>(xs));
    s->YValues()->Assign(std::vector<double>(ys));
    chart.LeftAxis()->SetMinMax(-400, 400);
    QImage image(w, 400, QImage::Format_RGB32);
    chart.PaintTo(image);
    map = chart.ContextOf(s).HorizMap;
  }
  int at = n * 3 / 10;
  while (map.CalcPosValue(xs[size_t(at)]) == map.CalcPosValue(xs[size_t(at - 1)])) ++at;
  moved[size_t(at)] = xs[size_t(at - 1)] + 1e-6;
  ASSERT_EQ(map.CalcPosValue(moved[size_t(at)]), map.CalcPosValue(xs[size_t(at - 1)]));
  const auto together = draw({{&xs, &ys}, {&moved, &ys2}, {&xs, &ys2}});
  const auto first = draw({{&xs, &ys}}), second = draw({{&moved, &ys2}}), third = draw({{&xs, &ys2}});
  ASSERT_GT(first[0].size(), 1000u);
  EXPECT_EQ(together[0], first[0]);
  EXPECT_EQ(together[1], second[0]);
  EXPECT_EQ(together[2], third[0]);
  EXPECT_NE(second[0], third[0]) << "the moved point changes the drawing";
}
