// Bitmaps, SVG metafiles, the clipboard and printing.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QSvgRenderer>

#include "PanelTestUtil.h"
#include "Printers.h"

namespace {
// Prints to a PDF file for the length of a test.
struct PdfPrinter {
  QPrinter printer{QPrinter::HighResolution};
  QString file;
  explicit PdfPrinter(const QString& name) {
    file = TestOutputDir() + "/" + name;
    QFile::remove(file);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageOrientation(QPageLayout::Portrait);
    SetPrinter(&printer);
  }
  ~PdfPrinter() { SetPrinter(nullptr); }
};

TColor Pixel(const QImage& img, int x, int y) {
  return QColorToColor(img.pixelColor(x, y));
}
}  // namespace

TEST(PanelOutput, BitmapHasThePanelSizeAndColour) {
  TTestPanel panel;
  panel.SetColor(clRed);
  std::unique_ptr<TBitmap> bmp(panel.KivCreateBitmap());
  ASSERT_EQ(bmp->Width(), 400);
  ASSERT_EQ(bmp->Height(), 250);
  EXPECT_EQ(Pixel(bmp->Image(), 200, 125), clRed);
  // A part of the panel: the bitmap has the rectangle's size.
  std::unique_ptr<TBitmap> part(panel.KivCreateBitmap(clWhite, TRect{0, 0, 120, 80}, pf24bit));
  EXPECT_EQ(part->Width(), 120);
  EXPECT_EQ(part->Height(), 80);
  EXPECT_EQ(panel.Draws, 2);
}

TEST(PanelOutput, BitmapOfTheBareBaseIsFilledWithTheGivenColourOnly) {
  TBarePanel panel(nullptr);
  panel.SetColor(clBlue);
  std::unique_ptr<TBitmap> coloured(panel.KivCreateBitmap());
  EXPECT_EQ(Pixel(coloured->Image(), 10, 10), clBlue);
  // Saved to a file, the background stays white whatever the panel colour.
  const QString file = TestOutputDir() + "/bare.bmp";
  panel.SaveToBitmapFile(file);
  QImage back(file, "BMP");
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), QSize(400, 250));
  EXPECT_EQ(Pixel(back, 10, 10), clWhite);
}

TEST(PanelOutput, DrawingWithoutBufferLeavesTheBufferedDisplayOn) {
  TTestPanel panel;
  ASSERT_TRUE(panel.BufferedDisplay());
  panel.Paint();
  std::unique_ptr<TBitmap> bmp(panel.KivCreateBitmap());
  EXPECT_TRUE(panel.BufferedDisplay());
  EXPECT_TRUE(panel.Canvas()->GetUseBuffer());
  // The bitmap invalidated the kept image: the next paint draws again.
  const int draws = panel.Draws;
  panel.Paint();
  EXPECT_EQ(panel.Draws, draws + 1);
}

TEST(PanelOutput, FailedDrawRestoresTheBuffer) {
  TTestPanel panel;
  panel.OnInternalDraw = [](const TRect&) { throw std::runtime_error("boom"); };
  EXPECT_THROW(std::unique_ptr<TBitmap>(panel.KivCreateBitmap()), std::runtime_error);
  EXPECT_TRUE(panel.BufferedDisplay());
  EXPECT_TRUE(panel.Canvas()->GetUseBuffer());
  panel.OnInternalDraw = nullptr;
  panel.Draw();  // the canvas still works
  EXPECT_EQ(Pixel(panel.ControlImage(), 200, 125), ColorToRGB(clBtnFace));
}

TEST(PanelOutput, MetafileSizes) {
  TTestPanel panel;
  std::unique_ptr<TMetafile> empty(panel.KivCreateMetafile(true, TRect{5, 5, 5, 5}));
  EXPECT_EQ(empty->Width, 1);
  EXPECT_EQ(empty->Height, 1);
  std::unique_ptr<TMetafile> meta(panel.KivCreateMetafile(false, TRect{0, 0, 300, 200}));
  EXPECT_FALSE(meta->Enhanced);
  QSvgRenderer svg(meta->Data);
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.defaultSize(), QSize(300, 200));
  EXPECT_TRUE(panel.Canvas()->CanvasMetafiling == false);
  // The picture shows the panel's background.
  const QImage img = meta->ToImage();
  EXPECT_EQ(Pixel(img, 150, 100), ColorToRGB(clBtnFace));
}

TEST(PanelOutput, MetafileFilesAndErrors) {
  TTestPanel panel;
  const QString file = TestOutputDir() + "/panel.svg";
  panel.SaveToMetafileEnh(file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QSvgRenderer svg(f.readAll());
  EXPECT_EQ(svg.defaultSize(), QSize(400, 250));
  EXPECT_THROW(panel.SaveToMetafile("/nonexistent-dir/x.svg"), EFCreateError);
  EXPECT_THROW(panel.SaveToBitmapFile("/nonexistent-dir/x.bmp"), EFCreateError);
}

TEST(PanelOutput, ClipboardGetsBitmapAndMetafile) {
  TTestPanel panel;
  panel.SetBounds(0, 0, 120, 90);
  panel.CopyToClipboardBitmap();
  QClipboard* cb = QGuiApplication::clipboard();
  EXPECT_EQ(cb->image().size(), QSize(120, 90));
  panel.CopyToClipboardMetafile(true, TRect{0, 0, 60, 40});
  const QMimeData* mime = cb->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat("image/svg+xml"));
  QSvgRenderer svg(mime->data("image/svg+xml"));
  EXPECT_EQ(svg.defaultSize(), QSize(60, 40));
}

TEST(PanelOutput, AssignToPictureGivesTheBitmap) {
  TTestPanel panel;
  panel.SetBounds(0, 0, 50, 30);
  TPicture picture;
  picture.Assign(&panel);
  ASSERT_TRUE(picture.HasGraphic());
  EXPECT_EQ(picture.Graphic()->Width(), 50);
  EXPECT_EQ(picture.Graphic()->Height(), 30);
}

TEST(PanelPrint, PrintsToThePrinterWithPrintingState) {
  PdfPrinter pdf("print.pdf");
  TTestPanel panel;
  panel.SetName("MyChart");
  TRect before;
  bool called = false;
  panel.OnBeforePrint = [&](TCustomKivPanel* sender, TCanvas* canvas, const TRect& r) {
    called = sender == &panel && canvas != nullptr;
    before = r;
  };
  panel.Print();
  EXPECT_TRUE(called);
  EXPECT_TRUE(panel.SawPrinting);
  EXPECT_FALSE(panel.SawAutoInvalidate);
  EXPECT_FALSE(panel.IsPrinting);
  EXPECT_TRUE(panel.AutoInvalidate);
  EXPECT_EQ(pdf.printer.docName(), "MyChart");
  EXPECT_GT(QFileInfo(pdf.file).size(), 0);
  EXPECT_GT(before.Right, before.Left);
}

TEST(PanelPrint, ProportionalMarginsCentreAWideChartOnAPortraitPage) {
  PdfPrinter pdf("proportional.pdf");
  TTestPanel panel;
  panel.SetBounds(0, 0, 400, 200);
  const TRect r = panel.ChartPrintRect();
  const TRect& m = panel.PrintMargins();
  EXPECT_EQ(m.Left, 15);
  EXPECT_EQ(m.Right, 15);
  EXPECT_EQ(m.Top, m.Bottom);
  // The width spans 70 % of the page and the height keeps the 2:1 ratio.
  const int W = pdf.printer.width(), H = pdf.printer.height();
  EXPECT_NEAR(r.Right - r.Left, 0.70 * W, 0.01 * W);
  EXPECT_NEAR(double(r.Bottom - r.Top), (r.Right - r.Left) / 2.0, 0.03 * H);
  // Without proportional printing the margins are used as they are.
  panel.SetPrintProportional(false);
  panel.SetPrintMargins(TRect{10, 20, 30, 40});
  const TRect fixed = panel.ChartPrintRect();
  EXPECT_EQ(fixed.Left, int(Round(10 * W / 100.0)));
  EXPECT_EQ(fixed.Bottom, H - int(Round(40 * H / 100.0)));
}

TEST(PanelPrint, TallChartKeepsTopAndBottomMargins) {
  PdfPrinter pdf("tall.pdf");
  TTestPanel panel;
  panel.SetBounds(0, 0, 100, 400);
  panel.CalcProportionalMargins();
  EXPECT_EQ(panel.PrintMargins().Top, 15);
  EXPECT_EQ(panel.PrintMargins().Bottom, 15);
  EXPECT_EQ(panel.PrintMargins().Left, panel.PrintMargins().Right);
  EXPECT_GT(panel.PrintMargins().Left, 15);
}

// A flat side is a ratio of 0: the other side spans 70 % of the page, the flat one nothing of it.
// Only a panel without either side keeps the margins it had.
TEST(PanelPrint, ProportionalMarginsOfAFlatPanel) {
  PdfPrinter pdf("flat.pdf");
  const struct {
    int width, height;
    TRect margins;
  } cases[] = {
      {400, 0, {15, 50, 15, 50}},
      {0, 300, {50, 15, 50, 15}},
      {0, 0, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    TTestPanel panel;
    panel.SetBounds(0, 0, c.width, c.height);
    panel.SetPrintMargins(TRect{1, 2, 3, 4});
    panel.CalcProportionalMargins();
    EXPECT_EQ(panel.PrintMargins(), c.margins) << c.width << " x " << c.height;
  }
}

TEST(PanelPrint, OrientationIsRestoredEvenOnFailure) {
  PdfPrinter pdf("orientation.pdf");
  TTestPanel panel;
  QPageLayout::Orientation seen = QPageLayout::Portrait;
  panel.OnBeforePrint = [&](TCustomKivPanel*, TCanvas*, const TRect&) {
    seen = pdf.printer.pageLayout().orientation();
  };
  panel.PrintLandscape();
  EXPECT_EQ(seen, QPageLayout::Landscape);
  EXPECT_EQ(pdf.printer.pageLayout().orientation(), QPageLayout::Portrait);
  panel.OnBeforePrint = [](TCustomKivPanel*, TCanvas*, const TRect&) { throw std::runtime_error("jam"); };
  EXPECT_THROW(panel.PrintLandscape(), std::runtime_error);
  EXPECT_EQ(pdf.printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_FALSE(panel.IsPrinting);
  EXPECT_TRUE(panel.AutoInvalidate);
}

TEST(PanelPrint, MetaBoundsScaleToTheShrunkLogicalSize) {
  TTestPanel panel;
  struct Case {
    int shrink;
    TRect in, out;
    int lw, lh;
  };
  const Case cases[] = {
      {0, {100, 100, 500, 350}, {100, 100, 500, 350}, 400, 250},
      {50, {100, 100, 500, 350}, {50, 50, 250, 175}, 200, 125},
      {0, {0, 0, 800, 500}, {0, 0, 400, 250}, 400, 250},
  };
  for (const auto& c : cases) {
    panel.SetPrintShrinkPercent(c.shrink);
    TRect r = c.in;
    int pw, ph, lw, lh;
    panel.CalcMetaBounds(r, panel.GetRectangle(), pw, ph, lw, lh);
    EXPECT_EQ(r, c.out);
    EXPECT_EQ(lw, c.lw);
    EXPECT_EQ(lh, c.lh);
    EXPECT_EQ(pw, c.in.Right - c.in.Left);
  }
}

TEST(PanelPrint, PartialCanvasMapsTheLogicalPanelOntoThePrintRectangle) {
  // A 400 x 250 panel printed into (0,0,800,500) of an image: twice the size.
  TTestPanel panel;
  panel.SetColor(clRed);
  PrintKivPanel = true;  // the background is drawn even when printing
  QImage img(800, 500, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    TCanvas canvas(&img);
    panel.PrintPartialCanvas(&canvas, TRect{0, 0, 800, 500});
    canvas.EndPaint();
  }
  PrintKivPanel = false;
  EXPECT_EQ(Pixel(img, 790, 490), clRed);
  EXPECT_EQ(Pixel(img, 400, 250), clRed);
  EXPECT_FALSE(panel.IsPrinting);
}

TEST(PanelClip, CanClipFollowsTheSettings) {
  TTestPanel panel;
  EXPECT_TRUE(panel.CanClip());
  panel.IsPrinting = true;
  EXPECT_TRUE(panel.CanClip());
  KivClipWhenPrinting = false;
  EXPECT_FALSE(panel.CanClip());
  KivClipWhenPrinting = true;
  panel.IsPrinting = false;
  panel.Canvas()->CanvasMetafiling = true;
  KivClipWhenMetafiling = false;
  EXPECT_FALSE(panel.CanClip());
  KivClipWhenMetafiling = true;
  EXPECT_TRUE(panel.CanClip());
  panel.Canvas()->CanvasMetafiling = false;
}

TEST(PanelPrint, SeveralPanelsOnPagesOfOneJob) {
  PdfPrinter pdf("pages.pdf");
  TTestPanel a, b;
  EXPECT_THROW(a.PrintPartial(TRect{0, 0, 100, 100}), std::runtime_error) << "no job begun";
  PrinterBeginDoc();
  EXPECT_TRUE(PrinterPrinting());
  a.PrintPartial(TRect{0, 0, 800, 500});
  PrinterNewPage();
  b.PrintPartial(TRect{0, 0, 800, 500});
  PrinterEndDoc();
  EXPECT_FALSE(PrinterPrinting());
  EXPECT_EQ(a.Draws, 1);
  EXPECT_EQ(b.Draws, 1);
  QFile f(pdf.file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().count("/Type /Page\n"), 2);
}

TEST(PanelPrint, FailedPrintEndsTheJob) {
  PdfPrinter pdf("failed.pdf");
  TTestPanel panel;
  panel.OnInternalDraw = [](const TRect&) { throw std::runtime_error("jam"); };
  EXPECT_THROW(panel.Print(), std::runtime_error);
  EXPECT_FALSE(PrinterPrinting());
  EXPECT_TRUE(panel.AutoInvalidate);
  panel.OnInternalDraw = nullptr;
  EXPECT_NO_THROW(panel.Print()) << "the next job starts normally";
}

// A semi-transparent box in an exported bitmap mixes with what lies under it
// in that bitmap, not with the picture the panel keeps for the screen.
TEST(PanelOutput, TransparencyInABitmapBlendsWithTheBitmap) {
  TTestPanel panel;
  panel.SetBounds(0, 0, 80, 60);
  panel.SetBevelOuter(bvNone);
  TKivShape shape(&panel);
  shape.SetColor(clBlack);
  shape.SetTransparency(50);
  shape.Shadow()->SetVisible(false);
  shape.Pen()->SetVisible(false);
  TColor back = clRed;
  panel.OnInternalDraw = [&](const TRect&) {
    panel.Canvas()->Pen()->SetStyle(psClear);
    panel.Canvas()->Brush()->SetStyle(bsSolid);
    panel.Canvas()->Brush()->SetColor(back);
    panel.Canvas()->FillRect(TRect{0, 0, 80, 60});
    shape.DrawRectRotated(TRect{10, 10, 50, 40});
  };
  panel.Draw();  // the screen picture: black over red
  back = clLime;
  std::unique_ptr<TBitmap> bmp(panel.KivCreateBitmap(clWhite, TRect{0, 0, 80, 60}, pf24bit));
  const QColor mixed = bmp->Image().pixelColor(30, 25);
  EXPECT_EQ(mixed.red(), 0) << "no red from the screen picture";
  EXPECT_GT(mixed.green(), 100);
  EXPECT_LT(mixed.green(), 160);
}
