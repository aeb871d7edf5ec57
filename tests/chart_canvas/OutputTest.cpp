// The canvas on other devices (SVG, PDF, a counting engine) and a demo
// picture of the main features.
#include <gtest/gtest.h>

#include <QFile>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

#include "CanvasTestUtil.h"
#include "KivHTML.h"
#include "TestPaths.h"

namespace {
// A device whose engine only counts what reaches it.
class CountingEngine : public QPaintEngine {
 public:
  CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF* p, int n, PolygonDrawMode mode) override {
    if (mode == PolylineMode) polylines.push_back(n);
    (void)p;
  }
  void drawPolygon(const QPoint* p, int n, PolygonDrawMode mode) override {
    if (mode == PolylineMode) polylines.push_back(n);
    (void)p;
  }
  void drawLines(const QLine*, int n) override { lines += n; }
  void drawLines(const QLineF*, int n) override { lines += n; }
  Type type() const override { return QPaintEngine::User; }
  std::vector<int> polylines;
  int lines = 0;
};

class CountingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return 500;
      case PdmHeight:
        return 500;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return 1 * QPaintDevice::devicePixelRatioFScale();
      default:
        return 1;
    }
  }
  mutable CountingEngine engine;
};
}  // namespace

TEST(Output, ConsecutiveSegmentsReachThePainterAsOnePolyline) {
  CountingDevice dev;
  TCanvas target(&dev, TCanvas::ckVector);
  TKivCanvas3D c;
  c.SetUseBuffer(false);
  c.InitWindow(&target, nullptr, clWhite, false, TRect{0, 0, 500, 500});
  c.MoveTo(0, 0);
  for (int i = 1; i <= 1000; ++i) c.LineTo(i % 500, (i * 7) % 500);
  c.Pen()->SetColor(clRed);  // flushes
  c.LineTo(3, 3);
  c.LineTo(4, 9);
  c.MoveTo(10, 10);  // flushes
  c.LineTo(20, 20);
  c.EndPaint();
  EXPECT_EQ(dev.engine.polylines, (std::vector<int>{1001, 3, 2}));
  EXPECT_EQ(dev.engine.lines, 0);
}

TEST(Output, SvgAndPdf) {
  // A folder of this run: a fixed name in the shared temporary folder is another run's file too.
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString svgName = dir.filePath("kiv_canvas_test.svg"), pdfName = dir.filePath("kiv_canvas_test.pdf");
  auto draw = [](TKivCanvas3D& c) {
    c.Brush()->SetColor(clYellow);
    c.Rectangle(10, 10, 100, 60);
    c.Pen()->SetMode(pmXor);  // raster modes do not exist here: ignored
    c.MoveTo(0, 0);
    c.LineTo(50, 80);
    c.LineTo(90, 20);
    c.Font()->SetName(kTestFont);
    c.TextOut(20, 70, "Metafile");
    TKivBlend* b = c.BeginBlending(TRect{0, 0, 50, 50}, 50);  // no pixels: skipped
    c.EndBlending(b);
  };
  {
    QSvgGenerator gen;
    gen.setFileName(svgName);
    gen.setSize(QSize(200, 150));
    gen.setViewBox(QRect(0, 0, 200, 150));
    TCanvas target(&gen, TCanvas::ckVector);
    TKivCanvas3D c;
    c.SetUseBuffer(false);
    c.CanvasMetafiling = true;
    c.InitWindow(&target, nullptr, clWhite, false, TRect{0, 0, 200, 150});
    draw(c);
    c.EndPaint();
  }
  QFile svg(svgName);
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray s = svg.readAll();
  EXPECT_TRUE(s.contains("<svg"));
  EXPECT_TRUE(s.contains("polyline"));
  EXPECT_TRUE(s.contains("Metafile"));
  {
    QPdfWriter pdf(pdfName);
    pdf.setResolution(96);
    TCanvas target(&pdf, TCanvas::ckPrinter);
    TKivCanvas3D c;
    c.SetUseBuffer(false);
    c.InitWindow(&target, nullptr, clWhite, false, TRect{0, 0, 200, 150});
    draw(c);
    c.EndPaint();
  }
  QFile pdf(pdfName);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST(Output, Printer) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath("kiv_canvas_printer.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
    TCanvas target(&printer, TCanvas::ckPrinter);
    TKivCanvas3D c;
    c.SetUseBuffer(false);
    c.InitWindow(&target, nullptr, clWhite, false, TRect{0, 0, target.Width(), target.Height()});
    c.Brush()->SetColor(clAqua);
    c.Ellipse(100, 100, 2000, 1500);
    c.EndPaint();
  }
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST(Output, TextIsMeasuredBeforeTheFirstPaint) {
  TKivCanvas3D c;
  c.Font()->SetName(kTestFont);
  c.Font()->SetHeight(-20);
  EXPECT_GT(c.TextWidth("Width"), 20);
  EXPECT_GE(c.TextHeight("W"), 20);
  TKivFont f;
  f.GetShadow()->SetHorizSize(-4);
  f.GetShadow()->SetVertSize(3);
  f.SetName(kTestFont);
  c.AssignFont(&f);
  EXPECT_EQ(c.TextWidth("ab"), c.PlainTextWidth("ab") + 4);  // the shadow widens the text
  EXPECT_EQ(c.TextHeight("ab"), c.PlainTextHeight("ab") + 3);
}

// Threads that draw come and go (the pool's end after some idle time): each measures and draws
// a text as the main thread does, and what it kept of the text goes as it ends (left behind, the
// sanitizer build's leak checker reports it).
TEST(Output, TextOnThreadsThatEndMeasuresAndDrawsAsOnTheMainThread) {
  const QString text = "Width 123";
  auto draw = [&](int& width) {
    ImageCanvas c(160, 40);
    c.canvas.Font()->SetHeight(-20);
    width = c.canvas.TextWidth(text);
    c.canvas.TextOut(4, 4, text);
    return QImage(c.Done());
  };
  int mainWidth = 0;
  const QImage onMain = draw(mainWidth);
  QImage blank(onMain.size(), onMain.format());
  blank.fill(Qt::white);
  ASSERT_NE(onMain, blank);
  ASSERT_GT(mainWidth, 40);
  constexpr int kThreads = 4;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<int> widths(kThreads, 0);
    std::vector<QImage> images(kThreads);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back(QThread::create([&, i] { images[i] = draw(widths[i]); }));
    for (auto& t : threads) t->start();
    // A thread Qt did not start ends as well.
    int plainWidth = 0;
    QImage onPlain;
    std::thread([&] { onPlain = draw(plainWidth); }).join();
    for (auto& t : threads) ASSERT_TRUE(t->wait(QDeadlineTimer(60000)));
    for (int i = 0; i < kThreads; ++i) {
      EXPECT_EQ(widths[i], mainWidth);
      EXPECT_EQ(images[i], onMain);
    }
    EXPECT_EQ(plainWidth, mainWidth);
    EXPECT_EQ(onPlain, onMain);
  }
  // The main thread's own are untouched by the others ending.
  int again = 0;
  EXPECT_EQ(draw(again), onMain);
  EXPECT_EQ(again, mainWidth);
}

// Draws a cube, a rotated text, a gradient and an HTML text into a PNG
// under the build directory, for a person to look at.
TEST(Output, DemoPicture) {
  QImage target(480, 320, QImage::Format_RGB32);
  TCanvas dest(&target);
  TView3DOptions opts;
  opts.SetOrthogonal(false);
  opts.SetElevation(340);
  opts.SetRotation(330);
  opts.SetPerspective(40);
  TKivCanvas3D c;
  const TRect r = c.InitWindow(&dest, &opts, clWhite, true, TRect{0, 0, 480, 320});
  c.Projection(80, r, TRect{20, 20, 460, 300});
  c.ResetState();
  TKivGradient g;
  g.SetVisible(true);
  g.SetStartColor(RGBColor(240, 240, 255));
  g.SetEndColor(RGBColor(80, 120, 200));
  g.Draw(&c, r);
  c.Brush()->SetColor(RGBColor(220, 60, 60));
  c.Pen()->SetColor(clBlack);
  c.Cube(60, 200, 90, 230, 0, 80, true);
  c.Brush()->SetColor(RGBColor(60, 170, 60));
  c.Cylinder(true, 250, 110, 330, 230, 0, 80, true);
  c.Font()->SetName(kTestFont);
  c.Font()->SetHeight(-18);
  c.Font()->SetColor(clNavy);
  c.RotateLabel(370, 290, "Rotated 60°", 60);
  c.Font()->SetHeight(-15);
  c.Font()->SetColor(clBlack);
  HtmlTextOut(&c, 30, 20, "<B>Kivgraf</B> <I>canvas</I> <FONT COLOR=#C00000>red</FONT> x<SUPER>2</SUPER>");
  TRect frame{20, 260, 200, 300};
  TKivGradient fill;
  fill.SetDirection(gdLeftRight);
  fill.SetStartColor(clYellow);
  fill.SetEndColor(clRed);
  fill.Draw(&c, frame, 12);
  c.ShowImage(&dest, &dest, TRect{0, 0, 480, 320});
  dest.EndPaint();
  const QString name = QString(OSTRILO_BINARY_DIR) + "/canvas_demo.png";
  ASSERT_TRUE(target.save(name));
  // The cube's front face is red-ish, the background gradient blue-ish.
  const QColor front =
      target.pixelColor(c.Calculate3DPosition(130, 160, 0).x, c.Calculate3DPosition(130, 160, 0).y);
  EXPECT_GT(front.red(), 150);
  EXPECT_LT(front.green(), 100);
}
