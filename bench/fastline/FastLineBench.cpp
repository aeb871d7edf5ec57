// Seven series of 524,288 date-time points (one second apart; a random walk plus noise), the
// size of a full archive, drawn as fast lines into a 1920x1080 image with the axes:
// - a full redraw through Kivgraf's chart (legend off, as the other side has none): full view,
//   zoomed to 1 % of the range, and full view with DrawAllPoints off; the full and the zoomed view
//   broken down step by step in the order the chart paints (scales and rectangles, background,
//   titles and legend, walls, axis lines with ticks and labels, grid with minor ticks, series);
// - the frame around the series (all of the full view but the series) against two image fills
//   and the time its own pixels take written once: the background is one fill, the rest should
//   cost hardly more than its pixels. Fills and frame are compared in the same state of the
//   caches: the full view's frame meets an image the values pushed out of the caches, so it is
//   set against fills of such an image; the frame of a view that draws no point (repainted, its
//   image and code in the caches) against fills of an image in the caches;
// - one pan step: a right-drag of 10 pixels at the 1 % zoom through the chart's own mouse
//   handling and the repaint it asks for (event in, pixels out);
// - the same data replotted by QCustomPlot 2.1 into an image of the same size, and its pan step
//   (setRange and replot of the same range); skipped with a message when it is not installed;
// - the memory-bandwidth floor: reading every X and Y value once;
// - filling the image once, with the image in the caches and out of them (after the values were
//   read, as a full view's background finds it);
// - the painter's share: the lines the series hand over, stroked by QPainter alone and through
//   the chart's canvas (which writes thin solid lines into the image itself).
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
#include "KivChart.h"
#include "KivConst.h"
#include "KivPolyReduce.h"
#include "KivSeries.h"
#include "KivUnits.h"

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

using bench::Median;
using bench::Seconds;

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

// Keeps the points a series hands over, as a canvas that may cut columns: the series' walk over
// its values without any stroking.
class TWalkCanvas : public TCollectingCanvas {
 public:
  bool Supports(TCanvasFeature feature) override {
    return feature == cfThinLineReduction || TKivCanvas3D::Supports(feature);
  }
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

// The same lines through the chart's canvas, as a paint strokes them (written into the image
// by the canvas, not by QPainter).
double StrokeThroughCanvas(const std::vector<std::vector<QPoint>>& lines, const TRect& clip) {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas device(&image);
  TKivCanvas3D canvas;
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, kW, kH});
  TChartPen pen;
  pen.SetColor(clBlue);
  std::vector<TPoint> points;
  return Seconds([&] {
    canvas.ClipRectangle(clip);
    canvas.AssignVisiblePen(&pen);
    for (const std::vector<QPoint>& l : lines) {
      points.clear();
      for (const QPoint& q : l) points.push_back(TPoint{q.x(), q.y()});
      canvas.Polyline(points.data(), int(points.size()) - 1);
    }
    canvas.UnClipRectangle();
    canvas.EndPaint();
  });
}

// Filling the image once: what every redraw pays for its background.
double FillOnly() {
  QImage image(kW, kH, QImage::Format_RGB32);
  return Seconds([&] { image.fill(Qt::white); });
}

// The same fill where the image has left the caches, as it has when a full view's values were
// read after the last paint: what a full view's background costs at the least.
double ColdFill(const std::vector<Channel>& data) {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  ReadAll(data);
  return Seconds([&] { image.fill(Qt::white); });
}

// The chart, timing the steps of its paint in the order it takes them: what each step of the
// frame around the series costs. Marks fall at the virtual steps and events a descendant sees;
// each step's time runs from its mark to the next one.
enum TStep { stSetup, stBackground, stLegendBefore, stWalls, stAxes, stGrid, stSeries, stLegendAfter, stStepCount };
const char* const kStepNames[stStepCount] = {
    "scales, rectangles, the rest", "background", "titles and legend, before", "walls",
    "axis lines, ticks and labels", "grid and minor ticks", "series", "titles and legend, after"};

class TTimedChart : public TChart {
 public:
  using TChart::TChart;
  double Step[stStepCount] = {};
  void Reset() {
    std::fill(std::begin(Step), std::end(Step), 0.0);
    FStep = stSetup;
    FMark = std::chrono::steady_clock::now();
  }
  // From now on the time goes to step s.
  void Mark(TStep s) {
    const auto now = std::chrono::steady_clock::now();
    Step[FStep] += std::chrono::duration<double>(now - FMark).count();
    FStep = s;
    FMark = now;
  }
  void Finish() { Mark(stSetup); }
  void PanelPaint(const TRect& rect) override {
    Mark(stBackground);
    TChart::PanelPaint(rect);
    Mark(stSetup);
  }
  void DrawWalls() override {
    Mark(stWalls);
    TChart::DrawWalls();
    Mark(stSetup);
  }
  void DrawTitlesAndLegend(bool beforeSeries) override {
    Mark(beforeSeries ? stLegendBefore : stLegendAfter);
    TChart::DrawTitlesAndLegend(beforeSeries);
    Mark(stSetup);
  }
  void DoOnBeforeDrawAxes() override {
    TChart::DoOnBeforeDrawAxes();
    Mark(stAxes);
  }
  void DoOnBeforeDrawSeries() override {
    Mark(stSetup);
    TChart::DoOnBeforeDrawSeries();
  }
  // An axis' labels come before its ticks and grid; its grid before its minor ticks.
  void AxisGetLabel(TChartAxis* axis, TChartSeries* series, int index, QString& text) override {
    if (FStep == stGrid) Mark(stAxes);
    TChart::AxisGetLabel(axis, series, index, text);
  }

 private:
  TStep FStep = stSetup;
  std::chrono::steady_clock::time_point FMark;
};

struct Breakdown {
  double total = 0, step[stStepCount] = {};
};

class KivgrafSide {
 public:
  explicit KivgrafSide(const std::vector<Channel>& data) : FImage(kW, kH, QImage::Format_RGB32) {
    FChart->SetBounds(0, 0, kW, kH);
    FChart->SetView3D(false);
    FChart->Legend()->SetVisible(false);
    for (TChartAxis* a : {FChart->BottomAxis(), FChart->LeftAxis()}) {
      a->LabelsFont()->SetName("DejaVu Sans");
      // An axis' grid starts here (its labels, axis line and ticks came before it).
      a->DrawGridsHook = [this](TChartAxis*) { FChart->Mark(stGrid); };
    }
    for (const Channel& c : data) {
      auto* s = new TFastLineSeries(FChart);
      FChart->AddSeries(s);
      s->XValues()->Assign(std::vector<double>(c.x));
      s->YValues()->Assign(std::vector<double>(c.y));
      s->XValues()->SetDateTime(true);
      static const TColor colours[kSeries] = {clRed, clGreen, clOlive, clBlue, clGray, clFuchsia, clTeal};
      s->SetSeriesColor(colours[FSeries.size()]);
      s->BeforeDrawValues = [this](TComponent*) { FChart->Mark(stSeries); };
      s->AfterDrawValues = [this](TComponent*) { FChart->Mark(stSetup); };
      FSeries.push_back(s);
    }
  }
  void Zoom(double from, double to) {
    if (from < to)
      FChart->BottomAxis()->SetMinMax(from, to);
    else
      FChart->BottomAxis()->SetAutomatic(true);
  }
  void DrawAllPoints(bool v) {
    for (TFastLineSeries* s : FSeries) s->SetDrawAllPoints(v);
  }
  void Grid(bool visible) {
    for (TChartAxis* a : {FChart->BottomAxis(), FChart->LeftAxis()}) a->Grid()->SetVisible(visible);
  }
  void Paint() {
    TCanvas device(&FImage);
    FChart->Canvas()->SetUseBuffer(false);
    FChart->Draw(&device, TRect{0, 0, kW, kH});
    static_cast<TKivCanvas3D*>(FChart->Canvas())->EndPaint();
  }
  // One paint, timed step by step.
  Breakdown TimedPaint() {
    Breakdown b;
    b.total = Seconds([&] {
      FChart->Reset();
      Paint();
      FChart->Finish();
    });
    std::copy(std::begin(FChart->Step), std::end(FChart->Step), b.step);
    return b;
  }
  // A right-button press in the middle of the plot: panning starts.
  void StartPan() {
    const TRect& r = FChart->ChartArea;
    FPanX = (r.Left + r.Right) / 2;
    FPanY = (r.Top + r.Bottom) / 2;
    FChart->MouseDown(mbRight, ssRight, FPanX, FPanY);
  }
  // The mouse moves dx pixels with the button held, and the chart repaints as it asked to.
  void PanStep(int dx) {
    FPanX += dx;
    FChart->MouseMove(ssRight, FPanX, FPanY);
    Paint();
  }
  void EndPan() { FChart->MouseUp(mbRight, ssRight, FPanX, FPanY); }
  std::vector<QRgb> SeriesColours() const {
    std::vector<QRgb> c;
    for (TFastLineSeries* s : FSeries) c.push_back(ColorToQColor(s->SeriesColor()).rgb());
    return c;
  }
  double BottomMinimum() const { return FChart->BottomAxis()->Minimum(); }
  const QImage& Image() const { return FImage; }
  // The lines the series hand the painter in the last paint's view, after the canvas' cut.
  std::vector<std::vector<QPoint>> PainterLines() {
    std::vector<std::vector<QPoint>> lines;
    for (TFastLineSeries* s : FSeries) {
      TCollectingCanvas canvas;
      TChartDrawContext context = MakeChartDrawContext(s);
      context.Canvas = &canvas;
      s->Draw(context);
      canvas.Points.resize(size_t(KivReducePolyline(canvas.Points.data(), int(canvas.Points.size()))));
      lines.push_back(std::move(canvas.Points));
    }
    return lines;
  }
  TRect ChartArea() const { return FChart->ChartArea; }
  // The series' walk over their values in the last paint's view, the points kept but not drawn.
  double Walk() {
    std::vector<TChartDrawContext> contexts;
    for (TFastLineSeries* s : FSeries) contexts.push_back(MakeChartDrawContext(s));
    TWalkCanvas canvas;
    return Seconds([&] {
      for (size_t i = 0; i < FSeries.size(); ++i) {
        contexts[i].Canvas = &canvas;
        FSeries[i]->Draw(contexts[i]);
      }
    });
  }

 private:
  QImage FImage;
  std::unique_ptr<TComponent> FForm = std::make_unique<TComponent>(nullptr);
  TTimedChart* FChart = new TTimedChart(FForm.get());  // owns the series
  std::vector<TFastLineSeries*> FSeries;
  int FPanX = 0, FPanY = 0;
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
  // The same pan step: the range moved by dx pixels, then the replot.
  void PanStep(int dx) {
    QCPAxis* x = FPlot.xAxis;
    const double delta = x->pixelToCoord(x->axisRect()->left() + dx) - x->pixelToCoord(x->axisRect()->left());
    x->setRange(x->range().lower - delta, x->range().upper - delta);
    Paint();
  }
  const QImage& Image() const { return FImage; }

 private:
  QImage FImage;
  QCustomPlot FPlot;
  QCPRange FFull;
};
#endif

// The full view's timed paint, apart for a profiler to single out (callgrind's --toggle-collect).
[[gnu::noinline]] Breakdown FullViewPaint(KivgrafSide& side) {
  return side.TimedPaint();
}

void Keep(const char* name, const KivgrafSide& side, const char* pictures) {
  if (pictures)
    side.Image().save(QString("%1/fastline_kivgraf_%2.png").arg(pictures, QString(name).replace(' ', '_')));
}

struct Times {
  std::vector<double> full, walk, zoomed, firstOfColumn, plotFull, plotZoomed, bandwidth, stroke, strokeZoomed,
      canvasStroke, canvasStrokeZoomed, fill, coldFill, pan, plotPan, frame, warmFrame, pixels;
  std::vector<double> fullStep[stStepCount], zoomedStep[stStepCount];
};

// The pixels of the frame in a picture: neither the background's colour (the most common one)
// nor a series' colour, as offsets into the image, in row order.
std::vector<qsizetype> FramePixels(const QImage& image, const std::vector<QRgb>& seriesColours) {
  QHash<QRgb, qsizetype> counts;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ++counts[row[x]];
  }
  QRgb back = 0;
  qsizetype most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      back = it.key();
    }
  std::vector<qsizetype> pixels;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] != back && std::find(seriesColours.begin(), seriesColours.end(), row[x]) == seriesColours.end())
        pixels.push_back(qsizetype(y) * image.width() + x);
  }
  return pixels;
}

// What the frame's own pixels take: each written once, in row order, into an image of the size.
double WritePixels(const std::vector<qsizetype>& pixels) {
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(Qt::white);
  QRgb* bits = reinterpret_cast<QRgb*>(image.bits());
  return Seconds([&] {
    for (qsizetype i : pixels) bits[i] = 0xFF808080u;
  });
}

void PrintSteps(const std::vector<double> (&steps)[stStepCount]) {
  for (int s = 0; s < stStepCount; ++s)
    std::printf("  %-34s: %8.2f ms\n", kStepNames[s], Median(steps[s]) * 1000);
}

double Ms(const std::vector<double>& v) {
  return Median(v) * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterKivgrafCore();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::KeepFreedMemory();
  QApplication app(argc, argv);
  KivSetConstants();
  const std::vector<Channel> data = MakeData();
  const double zoomFrom = kStart + 0.495 * kPoints * kStep, zoomTo = kStart + 0.505 * kPoints * kStep;

  KivgrafSide kivgraf(data);
  const char* pictures = std::getenv("FASTLINE_PICTURES");
  // FASTLINE_PROFILE=full|zoomed|first|pan|frame|walk|coldframe repeats one Kivgraf case (for a
  // profiler; 40 times or FASTLINE_PROFILE_RUNS), prints its median time and ends; frame is a
  // week's view before the first point (axes, labels and grid as in the full view, no line drawn),
  // walk the series' walk over the full view without stroking,
  // coldframe runs the benchmark's own sequence and prints the full view's steps (the frame as
  // the benchmark finds it: every value read just before, after a paint of other views).
  const char* mode = std::getenv("FASTLINE_PROFILE");
  const bool coldFrame = mode && QByteArray(mode) == "coldframe";
  const int profileRuns =
      std::getenv("FASTLINE_PROFILE_RUNS") ? std::atoi(std::getenv("FASTLINE_PROFILE_RUNS")) : 40;
  if (mode && !coldFrame) {
    const QByteArray m(mode);
    if (m == "zoomed" || m == "pan") kivgraf.Zoom(zoomFrom, zoomTo);
    kivgraf.DrawAllPoints(m != "first");
    // Hidden series would hide the axes too: the series stay, their points out of the range.
    if (m == "frame") kivgraf.Zoom(kStart - 6.5, kStart - 0.5);
    const int runs = profileRuns;
    kivgraf.Paint();
    if (m == "pan") kivgraf.StartPan();
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
      if (m == "walk") {
        times.push_back(kivgraf.Walk());
        continue;
      }
      times.push_back(bench::ThreadSeconds([&] {
        if (m == "pan")
          kivgraf.PanStep(r % 2 ? -10 : 10);
        else
          kivgraf.Paint();
      }));
    }
    if (runs > 0)
      std::fprintf(stderr, "%s: median %.3f ms, least %.3f ms\n", mode, Ms(times),
                   *std::min_element(times.begin(), times.end()) * 1000);
    return 0;
  }
#ifdef HAVE_QCUSTOMPLOT
  PlotSide plot(data);
#endif
  Times t;
  std::vector<qsizetype> framePixels;
  // The painter's share: the cut lines of the full and the zoomed view, stroked alone.
  kivgraf.Paint();
  const std::vector<std::vector<QPoint>> fullLines = kivgraf.PainterLines();
  kivgraf.Zoom(zoomFrom, zoomTo);
  kivgraf.Paint();
  const std::vector<std::vector<QPoint>> zoomedLines = kivgraf.PainterLines();
  const TRect plotArea = kivgraf.ChartArea();
  for (int r = 0; r < (coldFrame ? 0 : kRuns); ++r) {
    t.stroke.push_back(StrokeOnly(fullLines, plotArea));
    t.strokeZoomed.push_back(StrokeOnly(zoomedLines, plotArea));
    t.canvasStroke.push_back(StrokeThroughCanvas(fullLines, plotArea));
    t.canvasStrokeZoomed.push_back(StrokeThroughCanvas(zoomedLines, plotArea));
    t.fill.push_back(FillOnly());
    t.coldFill.push_back(ColdFill(data));
  }
  for (int r = 0; r < (coldFrame ? profileRuns : kRuns); ++r) {
    // The profile skips the runs above: its budget's cold fills are taken here.
    if (coldFrame) t.coldFill.push_back(ColdFill(data));
    t.bandwidth.push_back(Seconds([&] { ReadAll(data); }));
    kivgraf.Zoom(0, 0);
    kivgraf.DrawAllPoints(true);
    const Breakdown fb = FullViewPaint(kivgraf);
    t.full.push_back(fb.total);
    for (int s = 0; s < stStepCount; ++s) t.fullStep[s].push_back(fb.step[s]);
    t.frame.push_back(fb.total - fb.step[stSeries]);
    if (r == 0) {
      Keep("full view", kivgraf, pictures);
      framePixels = FramePixels(kivgraf.Image(), kivgraf.SeriesColours());
    }
    t.pixels.push_back(WritePixels(framePixels));
    t.walk.push_back(kivgraf.Walk());
    kivgraf.Zoom(zoomFrom, zoomTo);
    const Breakdown b = kivgraf.TimedPaint();
    t.zoomed.push_back(b.total);
    for (int s = 0; s < stStepCount; ++s) t.zoomedStep[s].push_back(b.step[s]);
    if (r == 0) Keep("zoomed", kivgraf, pictures);
    // Two steps, there and back, so that every run pans the same range.
    kivgraf.Paint();
    kivgraf.StartPan();
    t.pan.push_back(Seconds([&] { kivgraf.PanStep(10); }));
    t.pan.push_back(Seconds([&] { kivgraf.PanStep(-10); }));
    if (r == 0) Keep("panned", kivgraf, pictures);
    kivgraf.EndPan();
    kivgraf.Zoom(0, 0);
    kivgraf.DrawAllPoints(false);
    t.firstOfColumn.push_back(Seconds([&] { kivgraf.Paint(); }));
    // The frame alone, in the caches: a week's view before the first point, painted twice.
    kivgraf.DrawAllPoints(true);
    kivgraf.Zoom(kStart - 6.5, kStart - 0.5);
    kivgraf.Paint();
    const Breakdown wb = kivgraf.TimedPaint();
    t.warmFrame.push_back(wb.total - wb.step[stSeries]);
    kivgraf.Zoom(0, 0);
#ifdef HAVE_QCUSTOMPLOT
    plot.Zoom(0, 0);
    t.plotFull.push_back(Seconds([&] { plot.Paint(); }));
    if (r == 0 && pictures) plot.Image().save(QString("%1/fastline_qcustomplot.png").arg(pictures));
    plot.Zoom(zoomFrom, zoomTo);
    t.plotZoomed.push_back(Seconds([&] { plot.Paint(); }));
    t.plotPan.push_back(Seconds([&] { plot.PanStep(10); }));
    t.plotPan.push_back(Seconds([&] { plot.PanStep(-10); }));
#endif
  }
  if (coldFrame) {
    PrintSteps(t.fullStep);
    std::printf("  the frame (all but the series)    : %8.2f ms\n", Ms(t.frame));
    std::printf("  against two fills out of the caches (%.2f ms) and its pixels (%.2f ms): %.3f\n",
                Ms(t.coldFill) * 2, Ms(t.pixels), Median(t.frame) / (2 * Median(t.coldFill) + Median(t.pixels)));
    return 0;
  }
  const double full = Median(t.full), zoomed = Median(t.zoomed), floor = Median(t.bandwidth);
  std::printf("%d series x %d points into %dx%d, median of %d runs\n", kSeries, kPoints, kW, kH, kRuns);
  std::printf("read all X and Y once               : %8.2f ms\n", floor * 1000);
  const double frame = Median(t.frame), fill = Median(t.fill), coldFill = Median(t.coldFill),
               pixels = Median(t.pixels), warmFrame = Median(t.warmFrame);
  std::printf("Kivgraf full view                   : %8.2f ms\n", full * 1000);
  PrintSteps(t.fullStep);
  std::printf("  the frame (all but the series)    : %8.2f ms\n", frame * 1000);
  std::printf("  the frame's budget: two fills out of the caches (%.2f ms) and its %zu pixels written once (%.2f ms)\n",
              coldFill * 2000, framePixels.size(), pixels * 1000);
  std::printf("  the frame alone, in the caches    : %8.2f ms (budget: two fills in the caches, %.2f ms, and the pixels)\n",
              warmFrame * 1000, fill * 2000);
  std::printf("  the series' walk alone (no stroke): %8.2f ms\n", Ms(t.walk));
  std::printf("Kivgraf zoomed to 1 %%               : %8.2f ms\n", zoomed * 1000);
  PrintSteps(t.zoomedStep);
  std::printf("Kivgraf pan step of 10 pixels       : %8.2f ms\n", Ms(t.pan));
  std::printf("Kivgraf full view, DrawAllPoints off: %8.2f ms\n", Ms(t.firstOfColumn));
  size_t fullCount = 0, zoomedCount = 0;
  for (const auto& l : fullLines) fullCount += l.size();
  for (const auto& l : zoomedLines) zoomedCount += l.size();
  std::printf("  of which QPainter alone, full     : %8.2f ms (%zu points stroked)\n", Ms(t.stroke), fullCount);
  std::printf("  of which QPainter alone, zoomed   : %8.2f ms (%zu points stroked)\n", Ms(t.strokeZoomed),
              zoomedCount);
  std::printf("  the same through the canvas, full : %8.2f ms (written by the canvas)\n",
              Ms(t.canvasStroke));
  std::printf("  the same through the canvas, zoomed: %7.2f ms\n", Ms(t.canvasStrokeZoomed));
  std::printf("  filling the image once            : %8.2f ms\n", Ms(t.fill));
  std::printf("  the same out of the caches        : %8.2f ms (after reading the values)\n", Ms(t.coldFill));
#ifdef HAVE_QCUSTOMPLOT
  const double plotFull = Median(t.plotFull), plotZoomed = Median(t.plotZoomed), plotPan = Median(t.plotPan);
  std::printf("QCustomPlot full view               : %8.2f ms\n", plotFull * 1000);
  std::printf("QCustomPlot zoomed to 1 %%           : %8.2f ms\n", plotZoomed * 1000);
  std::printf("QCustomPlot pan step (setRange, replot): %8.2f ms\n", plotPan * 1000);
  bench::PrintRatio("fastline_vs_qcustomplot", full / plotFull, 0.45);
  bench::PrintRatio("fastline_zoomed_vs_qcustomplot", zoomed / plotZoomed, 0.6);
  bench::PrintRatio("pan_step_vs_qcustomplot", Median(t.pan) / plotPan, 0.6);
#else
  std::printf("QCustomPlot comparison skipped: not installed (scripts/install-bench-deps.sh)\n");
#endif
  bench::PrintRatio("fastline_vs_bandwidth", full / floor, 1.8);
  // The frame around the series against two image fills and what its own pixels take, each side
  // with the caches as the frame finds them.
  bench::PrintRatio("frame_vs_two_fills_and_pixels", frame / (2 * coldFill + pixels), 1);
  bench::PrintRatio("frame_in_caches_vs_two_fills_and_pixels", warmFrame / (2 * fill + pixels), 1);
  return 0;
}
