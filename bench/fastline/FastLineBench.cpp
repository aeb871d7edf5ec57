// Seven series of 524,288 date-time points (one second apart; a random walk plus noise), the
// size of a full archive, drawn as fast lines into a 1920x1080 image with the axes:
// - a full redraw through Kivgraf: full view, zoomed to 1 % of the range (a pan or a wheel
//   step), and full view with DrawAllPoints off;
// - the same data replotted by QCustomPlot 2.1 into an image of the same size (skipped with a
//   message when it is not installed);
// - the memory-bandwidth floor: reading every X and Y value once.
// Every time is the median of 15 runs; the sides alternate in one process. FASTLINE_PICTURES=dir
// keeps the first pictures of each side.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "KivConst.h"
#include "KivPolyReduce.h"
#include "KivSeries.h"
#include "LinesChart.h"

#ifdef HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

namespace {

constexpr int kSeries = 7, kPoints = 524288, kW = 1920, kH = 1080, kRuns = 15;
constexpr double kStart = 46000.0, kStep = 1.0 / 86400;

struct Channel {
  std::vector<double> x, y;
};

std::vector<Channel> MakeData() {
  std::vector<Channel> data(kSeries);
  std::mt19937 rng(2024);
  std::normal_distribution<double> noise(0, 1);
  for (int s = 0; s < kSeries; ++s) {
    Channel& c = data[size_t(s)];
    c.x.resize(kPoints);
    c.y.resize(kPoints);
    double walk = 100.0 * s;
    for (int i = 0; i < kPoints; ++i) {
      walk += noise(rng) * 0.2;
      c.x[size_t(i)] = kStart + i * kStep;
      c.y[size_t(i)] = walk + 3 * noise(rng);
    }
  }
  return data;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Seconds(const std::function<void()>& run) {
  const auto t0 = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

volatile double gSink;

// Reads every X and Y value once.
void ReadAll(const std::vector<Channel>& data) {
  double s = 0;
  for (const Channel& c : data)
    for (size_t i = 0; i < c.x.size(); ++i) s += c.x[i] + c.y[i];
  gSink = s;
}

// Collects the points a series hands the canvas (a thin solid pen may be cut).
class TCollectingCanvas : public TKivCanvas3D {
 public:
  std::vector<QPoint> Points;
  void MoveTo(int x, int y) override { Points.assign(1, QPoint(x, y)); }
  void LineTo(int x, int y) override { Points.emplace_back(x, y); }
};

// What QPainter alone takes to stroke those lines into a fresh image, clipped to the plot:
// the floor under drawing them through the painter.
double StrokeOnly(const std::vector<std::vector<QPoint>>& lines, const TRect& clip) {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  return Seconds([&] {
    QPainter painter(&image);
    painter.setClipRect(QRect(clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top));
    painter.setPen(QPen(Qt::blue, 0));
    for (const std::vector<QPoint>& l : lines) painter.drawPolyline(l.data(), int(l.size()));
  });
}

// Filling the image once: what every redraw pays for its background.
double FillOnly() {
  QImage image(kW, kH, QImage::Format_RGB32);
  return Seconds([&] { image.fill(Qt::white); });
}

class KivgrafSide {
 public:
  explicit KivgrafSide(const std::vector<Channel>& data) : FImage(kW, kH, QImage::Format_RGB32) {
    for (const Channel& c : data) {
      auto* s = new TFastLineSeries(nullptr);
      FChart.AddSeries(s);
      s->XValues()->Assign(std::vector<double>(c.x));
      s->YValues()->Assign(std::vector<double>(c.y));
      s->XValues()->SetDateTime(true);
      static const TColor colours[kSeries] = {clRed, clGreen, clOlive, clBlue, clGray, clFuchsia, clTeal};
      s->SetSeriesColor(colours[FSeries.size()]);
      FSeries.push_back(s);
    }
  }
  void Zoom(double from, double to) {
    if (from < to)
      FChart.BottomAxis()->SetMinMax(from, to);
    else
      FChart.BottomAxis()->SetAutomatic(true);
  }
  void DrawAllPoints(bool v) {
    for (TFastLineSeries* s : FSeries) s->SetDrawAllPoints(v);
  }
  void Paint() { FChart.PaintTo(FImage); }
  const QImage& Image() const { return FImage; }
  // The lines the series hand the painter in the last paint's view, after the canvas' cut.
  std::vector<std::vector<QPoint>> PainterLines() {
    std::vector<std::vector<QPoint>> lines;
    for (TFastLineSeries* s : FSeries) {
      TCollectingCanvas canvas;
      TChartDrawContext context = FChart.ContextOf(s);
      context.Canvas = &canvas;
      s->Draw(context);
      canvas.Points.resize(size_t(KivReducePolyline(canvas.Points.data(), int(canvas.Points.size()))));
      lines.push_back(std::move(canvas.Points));
    }
    return lines;
  }
  TRect ChartArea() const { return FChart.ChartArea; }

 private:
  QImage FImage;
  TLinesChart FChart;  // owns the series
  std::vector<TFastLineSeries*> FSeries;
};

#ifdef HAVE_QCUSTOMPLOT
class PlotSide {
 public:
  explicit PlotSide(const std::vector<Channel>& data) : FImage(kW, kH, QImage::Format_RGB32) {
    FPlot.resize(kW, kH);
    FPlot.xAxis->setTicker(QSharedPointer<QCPAxisTickerDateTime>(new QCPAxisTickerDateTime));
    for (int s = 0; s < kSeries; ++s) {
      const Channel& c = data[size_t(s)];
      QCPGraph* g = FPlot.addGraph();
      // Seconds since the epoch, as the date-time ticker counts.
      QVector<double> keys(kPoints), values(kPoints);
      for (int i = 0; i < kPoints; ++i) {
        keys[i] = (c.x[size_t(i)] - 25569.0) * 86400.0;
        values[i] = c.y[size_t(i)];
      }
      g->setData(keys, values, true);
      g->setPen(QPen(QColor::fromHsv(s * 50, 255, 200)));
    }
    FPlot.rescaleAxes();
    FFull = FPlot.xAxis->range();
  }
  void Zoom(double from, double to) {
    if (from < to)
      FPlot.xAxis->setRange((from - 25569.0) * 86400.0, (to - 25569.0) * 86400.0);
    else
      FPlot.xAxis->setRange(FFull);
  }
  void Paint() {
    FImage.fill(Qt::white);
    QCPPainter painter(&FImage);
    FPlot.toPainter(&painter, kW, kH);
  }
  const QImage& Image() const { return FImage; }

 private:
  QImage FImage;
  QCustomPlot FPlot;
  QCPRange FFull;
};
#endif

void Keep(const char* name, const KivgrafSide& side, const char* pictures) {
  if (pictures)
    side.Image().save(QString("%1/fastline_kivgraf_%2.png").arg(pictures, QString(name).replace(' ', '_')));
}

struct Times {
  std::vector<double> full, zoomed, firstOfColumn, plotFull, plotZoomed, bandwidth, stroke, strokeZoomed,
      fill;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  KivSetConstants();
  const std::vector<Channel> data = MakeData();
  const double zoomFrom = kStart + 0.495 * kPoints * kStep, zoomTo = kStart + 0.505 * kPoints * kStep;

  KivgrafSide kivgraf(data);
  const char* pictures = std::getenv("FASTLINE_PICTURES");
  // FASTLINE_PROFILE=full|zoomed|first repeats one Kivgraf case (for a profiler; 40 times or
  // FASTLINE_PROFILE_RUNS) and ends.
  if (const char* mode = std::getenv("FASTLINE_PROFILE")) {
    const QByteArray m(mode);
    if (m == "zoomed") kivgraf.Zoom(zoomFrom, zoomTo);
    kivgraf.DrawAllPoints(m != "first");
    const int runs =
        std::getenv("FASTLINE_PROFILE_RUNS") ? std::atoi(std::getenv("FASTLINE_PROFILE_RUNS")) : 40;
    for (int r = 0; r < runs; ++r) kivgraf.Paint();
    return 0;
  }
#ifdef HAVE_QCUSTOMPLOT
  PlotSide plot(data);
#endif
  Times t;
  // The painter's share: the cut lines of the full and the zoomed view, stroked alone.
  kivgraf.Paint();
  const std::vector<std::vector<QPoint>> fullLines = kivgraf.PainterLines();
  kivgraf.Zoom(zoomFrom, zoomTo);
  kivgraf.Paint();
  const std::vector<std::vector<QPoint>> zoomedLines = kivgraf.PainterLines();
  const TRect plotArea = kivgraf.ChartArea();
  for (int r = 0; r < kRuns; ++r) {
    t.stroke.push_back(StrokeOnly(fullLines, plotArea));
    t.strokeZoomed.push_back(StrokeOnly(zoomedLines, plotArea));
    t.fill.push_back(FillOnly());
  }
  for (int r = 0; r < kRuns; ++r) {
    t.bandwidth.push_back(Seconds([&] { ReadAll(data); }));
    kivgraf.Zoom(0, 0);
    kivgraf.DrawAllPoints(true);
    t.full.push_back(Seconds([&] { kivgraf.Paint(); }));
    if (r == 0) Keep("full view", kivgraf, pictures);
    kivgraf.Zoom(zoomFrom, zoomTo);
    t.zoomed.push_back(Seconds([&] { kivgraf.Paint(); }));
    if (r == 0) Keep("zoomed", kivgraf, pictures);
    kivgraf.Zoom(0, 0);
    kivgraf.DrawAllPoints(false);
    t.firstOfColumn.push_back(Seconds([&] { kivgraf.Paint(); }));
#ifdef HAVE_QCUSTOMPLOT
    plot.Zoom(0, 0);
    t.plotFull.push_back(Seconds([&] { plot.Paint(); }));
    if (r == 0 && pictures) plot.Image().save(QString("%1/fastline_qcustomplot.png").arg(pictures));
    plot.Zoom(zoomFrom, zoomTo);
    t.plotZoomed.push_back(Seconds([&] { plot.Paint(); }));
#endif
  }
  const double full = Median(t.full), zoomed = Median(t.zoomed), first = Median(t.firstOfColumn);
  const double floor = Median(t.bandwidth);
  std::printf("%d series x %d points into %dx%d, median of %d runs\n", kSeries, kPoints, kW, kH, kRuns);
  std::printf("read all X and Y once            : %8.2f ms\n", floor * 1000);
  std::printf("Kivgraf full view                : %8.2f ms\n", full * 1000);
  std::printf("Kivgraf zoomed to 1 %%            : %8.2f ms\n", zoomed * 1000);
  std::printf("Kivgraf full view, DrawAllPoints off: %8.2f ms\n", first * 1000);
  size_t fullCount = 0, zoomedCount = 0;
  for (const auto& l : fullLines) fullCount += l.size();
  for (const auto& l : zoomedLines) zoomedCount += l.size();
  std::printf("  of which QPainter alone, full  : %8.2f ms (%zu points stroked)\n", Median(t.stroke) * 1000,
              fullCount);
  std::printf("  of which QPainter alone, zoomed: %8.2f ms (%zu points stroked)\n",
              Median(t.strokeZoomed) * 1000, zoomedCount);
  std::printf("  filling the image once         : %8.2f ms\n", Median(t.fill) * 1000);
#ifdef HAVE_QCUSTOMPLOT
  const double plotFull = Median(t.plotFull), plotZoomed = Median(t.plotZoomed);
  std::printf("QCustomPlot full view            : %8.2f ms\n", plotFull * 1000);
  std::printf("QCustomPlot zoomed to 1 %%        : %8.2f ms\n", plotZoomed * 1000);
  bench::PrintRatio("fastline_vs_qcustomplot", full / plotFull, 0.5);
  bench::PrintRatio("fastline_zoomed_vs_qcustomplot", zoomed / plotZoomed, 0.5);
#else
  std::printf("QCustomPlot comparison skipped: not installed (scripts/install-bench-deps.sh)\n");
#endif
  bench::PrintRatio("fastline_vs_bandwidth", full / floor, 3);
  return 0;
}
