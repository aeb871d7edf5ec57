// Pixels: the column reduction of thin solid polylines draws exactly what the full polyline
// draws (a noisy 100,000-point series and many small random ones), only those pens on pixel
// devices take it, and the fast line cuts its columns from the values exactly as the canvas
// would, from the extremes of its values whatever the processor's vector width; and a fast line
// chart of a noisy date-time series rendered to a picture (set FASTLINE_PICTURE to a file name
// to keep it).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "KivPolyReduce.h"
#include "KivSeries.h"
#include "LinesChart.h"
#include "QtTestEnv.h"

namespace {

// A pixel canvas that never cuts: every point is drawn.
class TUncutCanvas : public TKivCanvas3D {
 public:
  bool Supports(TCanvasFeature feature) override {
    return feature != cfThinLineReduction && TKivCanvas3D::Supports(feature);
  }
};

constexpr int kW = 800, kH = 400;

// Draws the points with its pen set from pen: reduced, through a canvas that cuts columns,
// the points as the column reduction leaves them; else every point is drawn.
QImage Render(const std::vector<QPoint>& points, TChartPen& pen, bool reduced, int* count = nullptr,
             const TRect* clip = nullptr, QImage::Format format = QImage::Format_RGB32,
             QSize size = QSize(kW, kH)) {
  QImage image(size, format);
  image.fill(Qt::white);
  TCanvas device(&image);
  std::unique_ptr<TKivCanvas3D> owned = reduced ? std::make_unique<TKivCanvas3D>() : std::make_unique<TUncutCanvas>();
  TKivCanvas3D& canvas = *owned;
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, size.width(), size.height()});
  canvas.AssignVisiblePen(&pen);
  if (clip) canvas.ClipRectangle(*clip);
  std::vector<TPoint> p;
  const std::vector<QPoint> q = reduced ? Reduced(points) : points;
  if (count) *count = int(q.size());
  for (const QPoint& a : q) p.push_back(TPoint{a.x(), a.y()});
  canvas.Polyline(p.data(), int(p.size()) - 1);
  canvas.EndPaint();
  return image;
}

// Whether a canvas drawing on an image with the pen may cut columns.
bool ReducesWith(TChartPen& pen) {
  QImage image(8, 8, QImage::Format_RGB32);
  TCanvas device(&image);
  TKivCanvas3D canvas;
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, 8, 8});
  canvas.AssignVisiblePen(&pen);
  return canvas.Supports(cfThinLineReduction);
}

// A fast line over the values, drawn into a context of kW x kH pixels spanning them.
struct TValues {
  std::vector<double> x, y;
};

void Fill(TFastLineSeries& s, const TValues& v) {
  s.XValues()->Assign(std::vector<double>(v.x));
  s.YValues()->Assign(std::vector<double>(v.y));
}

TChartDrawContext ContextFor(const TValues& v, int width, bool invertX, bool invertY) {
  double lo = INFINITY, hi = -INFINITY;
  for (double y : v.y)
    if (std::isfinite(y)) lo = std::min(lo, y), hi = std::max(hi, y);
  TChartDrawContext c;
  c.HorizMap = TAxisMap::Make(v.x.front(), v.x.back(), 0, width - 1, true, invertX);
  c.VertMap = TAxisMap::Make(lo, hi, 0, kH - 1, false, invertY);
  c.ChartRect = TRect{0, 0, width - 1, kH - 1};
  return c;
}

TValues NoisyWalk(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0, 1);
  TValues v;
  double walk = 0;
  for (int i = 0; i < n; ++i) {
    walk += noise(rng) * 0.3;
    v.x.push_back(i);
    v.y.push_back(walk + 4 * noise(rng));
  }
  return v;
}

}  // namespace

// The cut the fast line makes from the values is the canvas' own cut of the full line, point
// for point; where it cannot tell (a value that is not a number) it hands the column over
// whole and the canvas cuts it. Without the canvas' leave, and with DrawAllPoints off, the
// points are those of the point-by-point drawing.
TEST(ColumnReduction, FastLineCutsColumnsAsTheCanvasWould) {
  struct Case {
    const char* name;
    std::function<TValues()> values;
    int width = kW;
    bool invertX = false, invertY = false;
    bool wholeColumns = false;  // columns the series leaves to the canvas
  };
  const Case cases[] = {
      {"noisy walk", [] { return NoisyWalk(100000, 11); }},
      {"inverted axes", [] { return NoisyWalk(60000, 12); }, kW, true, true},
      {"narrow", [] { return NoisyWalk(50000, 13); }, 40},
      {"sparse", [] { return NoisyWalk(1500, 14); }},
      {"flat",
       [] {
         TValues v = NoisyWalk(40000, 15);
         for (double& y : v.y) y = 5;
         v.y[20000] = 6;
         return v;
       }},
      {"slow wave",
       [] {
         TValues v = NoisyWalk(80000, 16);
         for (size_t i = 0; i < v.y.size(); ++i) v.y[i] = 100 * std::sin(i / 9000.0);
         return v;
       }},
      {"steps and spikes",
       [] {
         TValues v = NoisyWalk(80000, 17);
         for (size_t i = 0; i < v.y.size(); ++i) v.y[i] = (i / 3000 % 3) * 40 + (i % 777 == 0 ? 90 : 0);
         return v;
       }},
      {"not a number and infinities",
       [] {
         TValues v = NoisyWalk(80000, 18);
         for (size_t i = 0; i < v.y.size(); i += 997) v.y[i] = NAN;
         v.y[5000] = INFINITY;
         v.y[9000] = -INFINITY;
         return v;
       },
       kW, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TValues values = c.values();
    TChartDrawContext context = ContextFor(values, c.width, c.invertX, c.invertY);
    TCollectingCanvas canvas;
    context.Canvas = &canvas;
    TFastLineSeries series(nullptr);
    Fill(series, values);
    auto draw = [&](bool mayReduce, bool pointByPoint, bool drawAll) {
      canvas.MayReduce = mayReduce;
      // Nulls not ignored (there are none): every point goes through DrawValue.
      series.SetIgnoreNulls(!pointByPoint);
      series.SetDrawAllPoints(drawAll);
      series.Draw(context);
      return canvas.Points;
    };
    const std::vector<QPoint> full = draw(false, true, true);
    ASSERT_GT(full.size(), 100u);
    EXPECT_EQ(draw(false, false, true), full);
    const std::vector<QPoint> cut = draw(true, false, true);
    EXPECT_EQ(Reduced(cut), Reduced(full));
    if (!c.wholeColumns) {
      EXPECT_EQ(cut, Reduced(full));
    }
    const std::vector<QPoint> first = draw(false, true, false);
    EXPECT_EQ(draw(true, false, false), first) << "first of each column";
    EXPECT_LE(first.size(), size_t(c.width + 2));
  }
}

// The extremes of a run of values, in every lane width the walk may take (lanes of four only
// where the processor has them) and from unaligned starts: the highest and the lowest value at
// each place of runs up to beyond a few rounds (a place the loop's last round or its
// overlapping rest would miss shows), infinities taken as values, and a value that is not a
// number found wherever it lies.
TEST(ColumnReduction, ValueExtremesFoundAnywhereInTheRun) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> value(-50, 50);
  std::vector<double> v(200);
  for (double& d : v) d = value(rng);
  for (int lanes : {0, 2, 4}) {
    SCOPED_TRACE(lanes);
    for (int from : {0, 1, 3}) {
      for (int n = 1; n <= 75; ++n) {
        SCOPED_TRACE(testing::Message() << "from " << from << ", " << n << " values");
        const int to = from + n;
        for (int k = from; k < to; ++k) {
          // The highest at k, the lowest at the mirrored place (or an end, where that is k).
          int lowest = to - 1 - (k - from);
          if (lowest == k && n > 1) lowest = k > from ? from : to - 1;
          std::vector<double> w = v;
          w[size_t(k)] = 1e6;
          w[size_t(lowest)] = -INFINITY;
          double low = 0, high = 0;
          ASSERT_TRUE(KivValueExtremes(w.data(), from, to, low, high, lanes)) << "at " << k;
          ASSERT_EQ(low, -INFINITY) << "at " << k;
          ASSERT_EQ(high, n == 1 ? -INFINITY : 1e6) << "at " << k;
          w[size_t(k)] = NAN;
          EXPECT_FALSE(KivValueExtremes(w.data(), from, to, low, high, lanes)) << "not a number at " << k;
        }
        // Untouched values: what a plain walk over them finds.
        double low = 0, high = 0;
        ASSERT_TRUE(KivValueExtremes(v.data(), from, to, low, high, lanes));
        EXPECT_EQ(low, *std::min_element(v.begin() + from, v.begin() + to));
        EXPECT_EQ(high, *std::max_element(v.begin() + from, v.begin() + to));
      }
    }
  }
}

// Drawn through a canvas that cuts and through one that draws every point, the
// same series gives the same image, however it is set up.
TEST(ColumnReduction, NoisySeriesKeepsItsPixels) {
  // A random walk plus noise, 100,000 points over 800 pixels: about 125 points per column.
  const TValues values = NoisyWalk(100000, 11);
  struct Case {
    const char* name;
    std::function<void(TFastLineSeries&)> set;
    TAxisMap::TKind vertical = TAxisMap::mkLinear;
  };
  auto nulls = [](TFastLineSeries& s) {
    for (int i = 3; i < s.Count(); i += 1201) s.SetNull(i);
    for (int i = 50000; i < 50400; ++i) s.SetNull(i);  // a gap of a few columns
  };
  const Case cases[] = {
      {"plain", [](TFastLineSeries&) {}},
      {"DrawAllPoints off", [](TFastLineSeries& s) { s.SetDrawAllPoints(false); }},
      {"stairs", [](TFastLineSeries& s) { s.SetStairs(true); }},
      {"inverted stairs",
       [](TFastLineSeries& s) {
         s.SetStairs(true);
         s.SetInvertedStairs(true);
       }},
      {"null points drawn as values", nulls},
      {"null points leave gaps",
       [&](TFastLineSeries& s) {
         nulls(s);
         s.SetIgnoreNulls(false);
         s.SetTreatNulls(tnDontPaint);
       }},
      {"null points skipped",
       [&](TFastLineSeries& s) {
         nulls(s);
         s.SetIgnoreNulls(false);
         s.SetTreatNulls(tnSkip);
       }},
      {"logarithmic axis", [](TFastLineSeries&) {}, TAxisMap::mkLogarithmic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TValues shown = values;
    // A logarithmic axis needs positive values: the walk as powers spanning many decades.
    if (c.vertical == TAxisMap::mkLogarithmic)
      for (double& y : shown.y) y = std::exp(y / 4);
    TFastLineSeries series(nullptr);
    Fill(series, shown);
    series.SetSeriesColor(clNavy);
    c.set(series);
    TChartDrawContext context = ContextFor(shown, kW, false, false);
    context.VertMap = TAxisMap::Make(context.VertMap.Minimum, context.VertMap.Maximum, 0, kH - 1, false, false,
                                     c.vertical);
    auto render = [&](TKivCanvas3D& canvas) {
      QImage image(kW, kH, QImage::Format_RGB32);
      image.fill(Qt::white);
      TCanvas device(&image);
      canvas.SetUseBuffer(false);
      canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, kW, kH});
      context.Canvas = &canvas;
      series.Draw(context);
      canvas.EndPaint();
      return image;
    };
    TKivCanvas3D cutting;
    TUncutCanvas uncut;
    const QImage full = render(uncut);
    EXPECT_TRUE(full == render(cutting));
    int navy = 0;
    for (int y = 0; y < kH; ++y) navy += full.pixel(kW / 3, y) == qRgb(0, 0, 128);
    EXPECT_GT(navy, 3) << "the line crosses the column at a third";
  }

  TFastLineSeries series(nullptr);
  Fill(series, values);
  // The canvas' own cut of the full line keeps the pixels too, with at most six points a column.
  TCollectingCanvas collect;
  TChartDrawContext context = ContextFor(values, kW, false, false);
  context.Canvas = &collect;
  series.Draw(context);
  TChartPen thin;
  int reducedCount = 0;
  EXPECT_TRUE(Render(collect.Points, thin, false) == Render(collect.Points, thin, true, &reducedCount));
  EXPECT_GT(collect.Points.size(), 50000u);
  EXPECT_LT(reducedCount, 7 * kW);
}

TEST(ColumnReduction, SmallRandomPolylinesKeepTheirPixels) {
  std::mt19937 rng(5);
  TChartPen thin;
  thin.SetColor(clNavy);
  for (int round = 0; round < 3000; ++round) {
    // Few columns, many points: long runs, ends inside runs, repeated points, far jumps.
    std::uniform_int_distribution<int> n(2, 60), col(0, 1 + round % 7), y(0, round % 3 == 0 ? 12 : kH - 1);
    std::vector<QPoint> p;
    const int count = n(rng);
    int x = 100 + col(rng);
    for (int i = 0; i < count; ++i) {
      if (rng() % 4 == 0) x = 100 + col(rng) * (round % 5 == 0 ? 90 : 1);
      p.emplace_back(x, y(rng));
    }
    // Every third round through a clip that cuts the columns across and one column off.
    const TRect clip{0, 40, 103, 330};
    const TRect* clipped = round % 3 == 1 ? &clip : nullptr;
    // Every fourth on 16 bits a pixel, which the canvas leaves to the painter's own stroker.
    const QImage::Format format = round % 4 == 3 ? QImage::Format_RGB16 : QImage::Format_RGB32;
    // A picture just larger than the line: a thin pen strays at most a pixel from its points,
    // and small pictures keep 6,000 renderings quick.
    int right = 0, bottom = 0;
    for (const QPoint& q : p) right = std::max(right, q.x()), bottom = std::max(bottom, q.y());
    const QSize size(right + 4, bottom + 4);
    const QImage a = Render(p, thin, false, nullptr, clipped, format, size),
                 b = Render(p, thin, true, nullptr, clipped, format, size);
    if (a != b) {
      QString pts, red;
      for (auto& q : p) pts += QString("(%1,%2)").arg(q.x()).arg(q.y());
      std::vector<QPoint> r = p;
      r.resize(size_t(KivReducePolyline(r.data(), int(r.size()))));
      for (auto& q : r) red += QString("(%1,%2)").arg(q.x()).arg(q.y());
      QString diff;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
          if (a.pixel(x, y) != b.pixel(x, y))
            diff += QString("[%1,%2 full=%3]").arg(x).arg(y).arg(a.pixel(x, y) != qRgb(255, 255, 255));
      FAIL() << "round " << round << "\n"
             << pts.toStdString() << "\n"
             << red.toStdString() << "\n"
             << diff.toStdString();
    }
  }
}

// Fast lines over the same X values take one cut of the pixel columns; a series whose X values
// only look alike (the same count and ends, other spacing) or that shows another range takes
// its own. Each draws the points it draws on its own.
TEST(ColumnReduction, SeriesOverTheSameXValuesShareTheColumns) {
  const int n = 60000;
  const TValues a = NoisyWalk(n, 21);
  TValues same = NoisyWalk(n, 22), alike = NoisyWalk(n, 23);
  same.x = a.x;
  for (int i = 0; i < n; ++i) alike.x[size_t(i)] = a.x.back() * std::pow(double(i) / (n - 1), 1.5);
  TLinesChart chart;
  std::vector<TFastLineSeries*> series;
  for (const TValues* v : std::initializer_list<const TValues*>{&a, &same, &alike, &same}) {
    series.push_back(new TFastLineSeries(nullptr));
    chart.AddSeries(series.back());
    Fill(*series.back(), *v);
  }
  series[1]->SetSeriesColor(clNavy);
  auto points = [](TFastLineSeries& s, TChartDrawContext context) {
    TCollectingCanvas canvas;
    canvas.MayReduce = true;
    context.Canvas = &canvas;
    s.Draw(context);
    return canvas.Points;
  };
  // The vertical axis fixed, so that a chart of one series maps as the chart of all.
  double low = INFINITY, high = -INFINITY;
  for (const TValues* v : std::initializer_list<const TValues*>{&a, &same, &alike})
    for (double y : v->y) low = std::min(low, y), high = std::max(high, y);
  chart.LeftAxis()->SetMinMax(low, high);
  QImage image(kW, kH, QImage::Format_RGB32);
  // The series alone in a chart of its own, over the same view.
  auto alone = [&](TFastLineSeries& s) {
    TLinesChart own;
    auto* copy = new TFastLineSeries(nullptr);
    own.AddSeries(copy);
    copy->XValues()->Assign(std::vector<double>(s.XValues()->Values().begin(), s.XValues()->Values().end()));
    copy->YValues()->Assign(std::vector<double>(s.YValues()->Values().begin(), s.YValues()->Values().end()));
    own.LeftAxis()->SetMinMax(low, high);
    if (chart.BottomAxis()->Automatic())
      own.BottomAxis()->SetAutomatic(true);
    else
      own.BottomAxis()->SetMinMax(chart.BottomAxis()->Minimum(), chart.BottomAxis()->Maximum());
    QImage scratch(kW, kH, QImage::Format_RGB32);
    own.PaintTo(scratch);
    return points(*copy, own.ContextOf(copy));
  };
  for (const char* view : {"full", "zoomed", "full again"}) {
    SCOPED_TRACE(view);
    if (std::string(view) == "zoomed")
      chart.BottomAxis()->SetMinMax(a.x[20000], a.x[27000]);
    else
      chart.BottomAxis()->SetAutomatic(true);
    chart.PaintTo(image);
    for (size_t i = 0; i < series.size(); ++i) {
      SCOPED_TRACE(i);
      const TChartDrawContext context = chart.ContextOf(series[i]);
      const std::vector<QPoint> drawn = points(*series[i], context);
      ASSERT_GT(drawn.size(), 1000u);
      EXPECT_EQ(drawn, alone(*series[i]));
    }
  }
}

// Only a thin solid pen on a pixel device may be cut; with any other pen the fast line hands
// every point over.
TEST(ColumnReduction, OnlyThinSolidPensOnPixelsTakeIt) {
  struct Case {
    const char* name;
    std::function<void(TChartPen&)> set;
    bool reduces;
  } cases[] = {
      {"solid 1 pixel", [](TChartPen&) {}, true},
      {"solid width 0", [](TChartPen& p) { p.SetWidth(0); }, true},
      {"dashed", [](TChartPen& p) { p.SetStyle(psDash); }, false},
      {"dotted", [](TChartPen& p) { p.SetStyle(psDot); }, false},
      {"small dots", [](TChartPen& p) { p.SetSmallDots(true); }, false},
      {"width 2", [](TChartPen& p) { p.SetWidth(2); }, false},
      {"xor", [](TChartPen& p) { p.SetMode(pmXor); }, false},
  };
  const TValues values = NoisyWalk(20000, 21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TChartPen pen;
    c.set(pen);
    EXPECT_EQ(ReducesWith(pen), c.reduces);
    TFastLineSeries series(nullptr);
    Fill(series, values);
    series.SetLinePen(&pen);
    TCollectingCanvas canvas;
    canvas.MayReduce = true;
    TChartDrawContext context = ContextFor(values, kW, false, false);
    context.Canvas = &canvas;
    series.Draw(context);
    const std::vector<QPoint> drawn = canvas.Points;
    canvas.MayReduce = false;
    series.Draw(context);
    EXPECT_EQ(drawn.size() < canvas.Points.size(), c.reduces);
  }
  // A vector device may show the line at any scale: no cut.
  QPicture picture;
  QPainter painter(&picture);
  TCanvas device(&painter);
  TKivCanvas3D canvas;
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, 8, 8});
  TChartPen thin;
  canvas.AssignVisiblePen(&thin);
  EXPECT_FALSE(canvas.Supports(cfThinLineReduction));
}

TEST(FastLinePicture, NoisyDateTimeSeries) {
  QImage image(900, 450, QImage::Format_RGB32);
  TLinesChart chart;
  TFastLineSeries& series = *new TFastLineSeries(nullptr);
  chart.AddSeries(&series);
  series.SetSeriesColor(clBlue);
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0, 1);
  double walk = 20;
  const int n = 50000;
  std::vector<double> xs(n), ys(n);
  for (int i = 0; i < n; ++i) {
    walk += noise(rng) * 0.05;
    xs[size_t(i)] = 46000.0 + i / 86400.0;
    ys[size_t(i)] = walk + 0.5 * noise(rng);
  }
  series.XValues()->Assign(std::vector<double>(xs));
  series.YValues()->Assign(std::vector<double>(ys));
  series.XValues()->SetDateTime(true);
  chart.PaintTo(image);
  if (const char* path = std::getenv("FASTLINE_PICTURE")) image.save(path);

  // The line fills the plot from its left to its right edge; labels stand outside it.
  const TRect r = chart.ChartArea;
  auto blueInColumn = [&](int x) {
    for (int y = r.Top; y < r.Bottom; ++y)
      if (image.pixel(x, y) == qRgb(0, 0, 255)) return true;
    return false;
  };
  EXPECT_TRUE(blueInColumn(r.Left + 1));
  EXPECT_TRUE(blueInColumn((r.Left + r.Right) / 2));
  EXPECT_TRUE(blueInColumn(r.Right - 2));
  int dark = 0;
  for (int y = r.Bottom + 2; y < image.height(); ++y)
    for (int x = r.Left; x < r.Right; ++x) dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 50) << "date-time labels below the plot";
}
