// Pixels: the column reduction of thin solid polylines draws exactly what the full polyline
// draws (a noisy 100,000-point series and many small random ones), and only those pens take
// it; and a fast line chart of a noisy date-time series rendered to a picture (set
// FASTLINE_PICTURE to a file name to keep it).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <random>

#include "KivPolyReduce.h"
#include "KivSeries.h"
#include "LinesChart.h"
#include "QtTestEnv.h"

namespace {

// Collects the points a series hands to the canvas as one polyline.
class TCollectingCanvas : public TKivCanvas3D {
 public:
  std::vector<QPoint> Points;
  void MoveTo(int x, int y) override { Points.assign(1, QPoint(x, y)); }
  void LineTo(int x, int y) override { Points.emplace_back(x, y); }
};

constexpr int kW = 800, kH = 400;

// Draws the points through the canvas with its pen set from pen; reduced: the points as the
// column reduction leaves them.
QImage Render(const std::vector<QPoint>& points, TChartPen& pen, bool reduced, int* count = nullptr) {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas device(&image);
  TKivCanvas3D canvas;
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, kW, kH});
  canvas.AssignVisiblePen(&pen);
  std::vector<TPoint> p;
  std::vector<QPoint> q = points;
  if (reduced) q.resize(size_t(KivReducePolyline(q.data(), int(q.size()))));
  if (count) *count = int(q.size());
  for (const QPoint& a : q) p.push_back(TPoint{a.x(), a.y()});
  canvas.Polyline(p.data(), int(p.size()) - 1);
  canvas.EndPaint();
  return image;
}

bool ReducesWith(TChartPen& pen) {
  QImage image(8, 8, QImage::Format_RGB32);
  TCanvas device(&image);
  TKivCanvas3D canvas;
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, 8, 8});
  canvas.AssignVisiblePen(&pen);
  // Draw once so that the painter holds the canvas' pen and mode.
  canvas.MoveTo(0, 0);
  canvas.LineTo(1, 1);
  canvas.FlushLines();
  return KivCanReducePolyline(*canvas.GetHandle());
}

}  // namespace

TEST(ColumnReduction, NoisySeriesKeepsItsPixels) {
  // A random walk plus noise, 100,000 points over 800 pixels: about 125 points per column.
  TFastLineSeries series(nullptr);
  std::mt19937 rng(11);
  std::normal_distribution<double> noise(0, 1);
  double walk = 0;
  for (int i = 0; i < 100000; ++i) {
    walk += noise(rng) * 0.3;
    series.AddXY(i, walk + 4 * noise(rng));
  }
  TCollectingCanvas collect;
  TChartDrawContext context;
  context.Canvas = &collect;
  context.HorizMap = TAxisMap::Make(0, 99999, 0, kW - 1, true);
  context.VertMap = TAxisMap::Make(series.MinYValue(), series.MaxYValue(), 0, kH - 1, false);
  context.ChartRect = TRect{0, 0, kW - 1, kH - 1};
  series.Draw(context);
  ASSERT_GT(collect.Points.size(), 50000u);

  TChartPen thin;
  int reducedCount = 0;
  const QImage full = Render(collect.Points, thin, false);
  EXPECT_TRUE(full == Render(collect.Points, thin, true, &reducedCount));
  EXPECT_LT(reducedCount, 7 * kW) << "at most six points a column";
  EXPECT_TRUE(ReducesWith(thin));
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
    const QImage a = Render(p, thin, false), b = Render(p, thin, true);
    if (a != b) {
      QString pts, red;
      for (auto& q : p) pts += QString("(%1,%2)").arg(q.x()).arg(q.y());
      std::vector<QPoint> r = p;
      r.resize(size_t(KivReducePolyline(r.data(), int(r.size()))));
      for (auto& q : r) red += QString("(%1,%2)").arg(q.x()).arg(q.y());
      QString diff;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (a.pixel(x, y) != b.pixel(x, y))
            diff += QString("[%1,%2 full=%3]").arg(x).arg(y).arg(a.pixel(x, y) != qRgb(255, 255, 255));
      FAIL() << "round " << round << "\n"
             << pts.toStdString() << "\n"
             << red.toStdString() << "\n"
             << diff.toStdString();
    }
  }
}

TEST(ColumnReduction, OnlyThinSolidPensTakeIt) {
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
  for (const Case& c : cases) {
    TChartPen pen;
    c.set(pen);
    EXPECT_EQ(ReducesWith(pen), c.reduces) << c.name;
  }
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
  series.XValues()->ValueArray = xs;
  series.YValues()->ValueArray = ys;
  series.XValues()->SetCount(n);
  series.YValues()->SetCount(n);
  series.XValues()->ValuesChanged = series.YValues()->ValuesChanged = true;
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
