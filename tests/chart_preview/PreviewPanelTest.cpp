// The preview panel: the sheet for client size, page and orientation, the
// image placed by the print margins, the margin lines, dragging, and
// printing into PDF files.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <stdexcept>

#include "ComponentText.h"
#include "KivChart.h"
#include "KivPanelHost.h"
#include "KivPreviewPanel.h"
#include "KivProcs.h"
#include "KivRecCanvas.h"
#include "KivSeries.h"
#include "PreviewTestUtil.h"

namespace {

// The preview's three ways of drawing the panel.
struct DrawMode {
  const char* name;
  bool bitmap, smooth;
};
constexpr DrawMode kDrawModes[] = {{"metafile", false, false}, {"bitmap", true, false}, {"smooth", true, true}};

QColor PixelAt(TKivPreviewPanel& preview, int x, int y) {
  return preview.ControlImage().pixelColor(x, y);
}

void Paint(TKivPreviewPanel& preview) {
  preview.Invalidate();
  preview.Paint();
}

// A 500 by 300 preview of panel printed with the margins 10,20,30,40 (per cent of the sheet)
// and not proportional: on the test printer's paper the sheet is (165,30,335,270) and the
// image (182,78,284,174).
void ShowWithMargins(TKivPreviewPanel& preview, TMarkPanel& panel) {
  preview.SetBounds(0, 0, 500, 300);
  panel.SetPrintProportional(false);
  panel.SetPrintMargins(TRect{10, 20, 30, 40});
  preview.SetPanel(&panel);
}

struct PaperCase {
  const char* name;
  int clientW, clientH;
  QPageLayout::Orientation printer;
  TKivPreviewPanelOrientation forced;
  TRect expect;
};

TEST(PreviewPanel, NewPanelDefaults) {
  TKivPreviewPanel preview;
  EXPECT_EQ(preview.Width(), 432);
  EXPECT_EQ(preview.Height(), 312);
  EXPECT_TRUE(preview.AllowMove());
  EXPECT_TRUE(preview.AllowResize());
  EXPECT_FALSE(preview.AsBitmap());
  EXPECT_TRUE(preview.ShowImage());
  EXPECT_TRUE(preview.SmoothBitmap());
  EXPECT_EQ(preview.PaperColor(), clWhite);
  EXPECT_EQ(preview.ShadowColor(), clGray);
  EXPECT_EQ(preview.ShadowSize(), 4);
  EXPECT_EQ(preview.Margins()->Style(), psDot);
  EXPECT_TRUE(preview.Margins()->SmallDots());
  EXPECT_EQ(preview.Orientation(), ppoDefault);
}

TEST(PreviewPanel, PublishedPropertiesStreamWhenChanged) {
  TComponent root(nullptr);
  root.SetName("Form1");
  auto* chart = new TMarkPanel(&root);
  chart->SetName("Chart1");
  auto* preview = new TKivPreviewPanel(&root);
  preview->SetName("Preview1");
  const QStringList defaults = PropertyLines(preview);
  EXPECT_EQ(
      defaults.filter(QRegularExpression("^(Margins|PaperShadow|Allow|AsBitmap|Orientation|Title|Panel)")),
      QStringList());
  preview->SetPanel(chart);
  preview->SetAllowMove(false);
  preview->SetOrientation(ppoLandscape);
  preview->SetPaperColor(clYellow);
  preview->SetShadowSize(7);
  preview->Margins()->SetVisible(false);
  preview->SetTitle("Report");
  const QStringList lines = PropertyLines(preview);
  for (const char* expected : {"AllowMove = False", "Orientation = ppoLandscape", "Panel = Form1.Chart1",
                               "PaperColor = clYellow", "Title = 'Report'", "Margins.Visible = False"})
    EXPECT_TRUE(lines.contains(expected)) << expected << "\n" << lines.join("\n").toStdString();
  EXPECT_EQ(lines.filter("PaperShadow.").size(), 2) << lines.join("\n").toStdString();
  // Its three events are published with it.
  for (const char* event : {"OnAfterDraw", "OnChangeMargins", "OnGetPaperRect"})
    EXPECT_NE(TKivPreviewPanel::StaticClass()->FindProperty(event), nullptr) << event;
}

// It publishes its own settings, the look of its background and the control's settings; the
// panel base's print, 3D, zoom and scrolling settings are not the preview's and stay out of files.
TEST(PreviewPanel, PublishesItsOwnSettingsItsBackgroundAndTheControls) {
  TKivPreviewPanel preview;
  QStringList published;
  for (const TPropInfo* p : GetPropList(&preview)) published << QString::fromStdString(p->Name);
  published.sort();
  QStringList expected = {
      // its own
      "AllowMove", "AllowResize", "AsBitmap", "DragImage", "Margins", "Orientation", "Panel", "PaperColor",
      "PaperShadow", "ShowImage", "SmoothBitmap", "Title", "OnAfterDraw", "OnChangeMargins", "OnGetPaperRect",
      // the background
      "Shadow", "Gradient", "BackImage", "Border",
      // the component and the control
      "Name", "Tag", "Left", "Top", "Width", "Height", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "Color",
      "OnClick", "OnDblClick", "OnKeyDown", "OnKeyUp", "OnMouseDown", "OnMouseLeave", "OnMouseMove",
      "OnMouseUp", "OnMouseWheel", "OnResize"};
  expected.sort();
  EXPECT_EQ(published, expected);

  // A preview written with the withdrawn settings still loads; they are skipped.
  TComponent root(nullptr);
  root.SetName("Form1");
  auto* old = new TKivPreviewPanel(&root);
  old->SetName("Preview1");
  ReadComponentText(
      "object Preview1: TKivPreviewPanel\n"
      "  MarginLeft = 10\n"
      "  Monochrome = True\n"
      "  View3D = False\n"
      "  Zoom.Allow = False\n"
      "  PaperColor = clYellow\n"
      "  Shadow.Visible = True\n"
      "end\n",
      old);
  EXPECT_EQ(old->PaperColor(), clYellow);
  EXPECT_TRUE(old->Shadow()->Visible());
  EXPECT_EQ(old->MarginLeft(), 3);
  EXPECT_FALSE(old->Monochrome());
  EXPECT_TRUE(old->View3D());
  EXPECT_TRUE(old->Zoom()->Allow);
  const QStringList written = PropertyLines(old);
  EXPECT_TRUE(written.filter(QRegularExpression("^(Margin[LRTBU]|Monochrome|View3D|Zoom)")).isEmpty())
      << written.join("\n").toStdString();
}

TEST(PreviewPanel, PaperFitsClientAreaWithPageProportions) {
  // A4 at 1200 dpi: 9917 x 14033 device pixels, whole page.
  const PaperCase cases[] = {
      {"portrait page in wide client", 500, 300, QPageLayout::Portrait, ppoDefault, {165, 30, 335, 270}},
      {"landscape page in wide client", 500, 300, QPageLayout::Landscape, ppoDefault, {80, 30, 420, 270}},
      {"portrait page in tall client", 300, 500, QPageLayout::Portrait, ppoDefault, {30, 80, 270, 420}},
      {"landscape page in tall client", 300, 500, QPageLayout::Landscape, ppoDefault, {30, 165, 270, 335}},
      {"landscape forced by the preview", 500, 300, QPageLayout::Portrait, ppoLandscape, {80, 30, 420, 270}},
      {"portrait forced by the preview", 500, 300, QPageLayout::Landscape, ppoPortrait, {165, 30, 335, 270}},
  };
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTestPrinter printer(TestPdf("paper.pdf"), c.printer);
    TKivPreviewPanel preview;
    preview.SetBounds(0, 0, c.clientW, c.clientH);
    preview.SetOrientation(c.forced);
    EXPECT_EQ(preview.CalcPaperRect(), c.expect);
    Paint(preview);
    EXPECT_EQ(preview.PaperRect(), c.expect);
  }
}

// Without a printer the sheet takes the screen's proportions, and an orientation asked of the
// preview turns nothing.
TEST(PreviewPanel, WithoutAPrinterTheSheetHasTheScreensProportions) {
  TTestPrinter none{QString()};
  ASSERT_FALSE(KivPrinterExists());
  TKivPreviewPanel preview;
  auto aspect = [](const TRect& r) { return double(r.Right - r.Left) / double(r.Bottom - r.Top); };
  const QSize screen = QGuiApplication::primaryScreen()->size();
  preview.SetBounds(0, 0, 500, 300);
  EXPECT_NEAR(aspect(preview.CalcPaperRect()), double(screen.width()) / screen.height(), 0.01);
  const QPageLayout::Orientation before = none.Get()->pageLayout().orientation();
  preview.SetOrientation(ppoLandscape);
  EXPECT_NEAR(aspect(preview.CalcPaperRect()), double(screen.width()) / screen.height(), 0.01);
  EXPECT_EQ(none.Get()->pageLayout().orientation(), before);
}

TEST(PreviewPanel, PaperRectEventMayChangeSheet) {
  TTestPrinter printer(TestPdf("paper.pdf"));
  TKivPreviewPanel preview;
  preview.SetBounds(0, 0, 500, 300);
  preview.OnGetPaperRect = [](TKivPreviewPanel*, TRect& r) { r = TRect{10, 10, 110, 210}; };
  Paint(preview);
  EXPECT_EQ(preview.PaperRect(), (TRect{10, 10, 110, 210}));
  EXPECT_EQ(preview.ImageRect(), (TRect{25, 40, 95, 180}));
}

TEST(PreviewPanel, ImageRectComesFromPanelPrintMargins) {
  TTestPrinter printer(TestPdf("paper.pdf"));
  TKivPreviewPanel preview;
  preview.SetBounds(0, 0, 500, 300);
  Paint(preview);
  // Without a panel: 15 % on every side of the 170 x 240 sheet.
  EXPECT_EQ(preview.ImageRect(), (TRect{165 + 26, 30 + 36, 335 - 26, 270 - 36}));
  TMarkPanel panel;
  panel.SetPrintProportional(false);
  panel.SetPrintMargins(TRect{10, 20, 30, 40});
  preview.SetPanel(&panel);
  Paint(preview);
  EXPECT_EQ(preview.ImageRect(), (TRect{182, 78, 284, 174}));
  // Proportional printing recomputes the margins from the panel's shape first.
  panel.SetPrintProportional(true);
  Paint(preview);
  EXPECT_NE(panel.PrintMargins(), (TRect{10, 20, 30, 40}));
  EXPECT_EQ(panel.PrintMargins().Left, 15);
  EXPECT_EQ(panel.PrintMargins().Right, 15);
}

TEST(PreviewPanel, DrawsSheetImageAndMarginLinesOnCanvas) {
  TTestPrinter printer(TestPdf("paper.pdf"));
  TKivPreviewPanel preview;
  TMarkPanel panel;
  ShowWithMargins(preview, panel);
  int afterDraw = 0;
  preview.OnAfterDraw = [&](TComponent* sender) {
    EXPECT_EQ(sender, &preview);
    ++afterDraw;
  };
  auto* rec = new TKivRecordingCanvas;
  preview.SetInternalCanvas(rec);
  Paint(preview);
  const QStringList& log = rec->Log;
  const qsizetype sheet = log.indexOf("Rectangle(165,30,335,270)");
  ASSERT_GE(sheet, 0) << log.join("\n").toStdString();
  const qsizetype image = log.indexOf("StretchDraw(182,78,284,174)");
  ASSERT_GT(image, sheet) << log.join("\n").toStdString();
  // The four margin lines, after the image: just outside left and top, on right and bottom.
  const QStringList lines = log.mid(image + 1).filter(QRegularExpression("^(MoveTo|LineTo)"));
  EXPECT_EQ(lines, (QStringList{"MoveTo(181,31)", "LineTo(181,270)", "MoveTo(284,31)", "LineTo(284,270)",
                                "MoveTo(166,77)", "LineTo(335,77)", "MoveTo(166,174)", "LineTo(335,174)"}));
  EXPECT_EQ(afterDraw, 1);
  EXPECT_FALSE(panel.IsPrinting);
  EXPECT_TRUE(panel.SawPrinting);

  // No margin pen: no lines; no image: no picture.
  rec->Log.clear();
  preview.Margins()->SetVisible(false);
  preview.SetShowImage(false);
  Paint(preview);
  EXPECT_EQ(rec->Count("StretchDraw"), 0);
  EXPECT_EQ(rec->Log.indexOf("MoveTo(181,31)"), -1);
  EXPECT_EQ(rec->Log.indexOf("MoveTo(166,174)"), -1);
  EXPECT_GE(rec->Log.indexOf("Rectangle(165,30,335,270)"), 0);
}

TEST(PreviewPanel, PanelImageLandsInsideMarginsInBothModes) {
  TTestPrinter printer(TestPdf("paper.pdf"));
  for (const DrawMode& m : kDrawModes) {
    SCOPED_TRACE(m.name);
    TKivPreviewPanel preview;
    preview.SetBounds(0, 0, 500, 300);
    preview.Shadow()->SetVisible(false);
    preview.Margins()->SetVisible(false);
    TMarkPanel panel;
    panel.Mark = clRed;
    panel.SetPrintProportional(false);
    panel.SetPrintMargins(TRect{10, 20, 30, 40});
    preview.SetPanel(&panel);
    preview.SetAsBitmap(m.bitmap);
    preview.SetSmoothBitmap(m.smooth);
    Paint(preview);
    const TRect r = preview.ImageRect();
    ASSERT_EQ(r, (TRect{182, 78, 284, 174}));
    EXPECT_EQ(PixelAt(preview, 233, 126), QColor(Qt::red));
    EXPECT_EQ(PixelAt(preview, r.Left + 2, r.Top + 2), QColor(Qt::red));
    EXPECT_EQ(PixelAt(preview, r.Right - 3, r.Bottom - 3), QColor(Qt::red));
    // The sheet around the image stays paper; the panel draws nothing outside its margins.
    EXPECT_EQ(PixelAt(preview, r.Left - 3, 126), QColor(Qt::white));
    EXPECT_EQ(PixelAt(preview, r.Right + 2, 126), QColor(Qt::white));
    EXPECT_EQ(PixelAt(preview, 233, r.Bottom + 2), QColor(Qt::white));
    EXPECT_NE(PixelAt(preview, 100, 150), QColor(Qt::white));
    EXPECT_NE(PixelAt(preview, 100, 150), QColor(Qt::red));
  }
}

// A real chart on the sheet: what it leaves unpainted is paper, never black, and its texts
// stand on a light ground, in every drawing mode.
TEST(PreviewPanel, ChartImageStandsOnPaperNotOnBlack) {
  TTestPrinter printer(TestPdf("paper.pdf"));
  TChart chart(nullptr);
  chart.SetName("Chart1");
  chart.SetBounds(0, 0, 400, 300);
  auto* series = new TLineSeries(&chart);
  chart.AddSeries(series);
  for (int i = 0; i < 10; ++i) series->AddXY(i, (i * 7) % 11);
  chart.Title()->SetCaption(QStringLiteral("Archive"));
  for (const DrawMode& m : kDrawModes) {
    SCOPED_TRACE(m.name);
    TKivPreviewPanel preview;
    preview.SetBounds(0, 0, 600, 450);
    preview.Margins()->SetVisible(false);
    chart.SetPrintProportional(false);
    chart.SetPrintMargins(TRect{10, 10, 10, 10});
    preview.SetPanel(&chart);
    preview.SetAsBitmap(m.bitmap);
    preview.SetSmoothBitmap(m.smooth);
    Paint(preview);
    const TRect r = preview.ImageRect();
    ASSERT_GT(r.Right - r.Left, 50);
    const QImage image = preview.ControlImage().copy(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    int dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const int v = qGray(image.pixel(x, y));
        if (v < 60) ++dark;
        if (v > 180) ++light;
      }
    const int all = image.width() * image.height();
    // Lines, frames and letters are a small part of a chart; the ground is most of it.
    EXPECT_LT(dark, all / 10) << dark << " dark of " << all;
    EXPECT_GT(light, all / 2) << light << " light of " << all;
    if (std::getenv("KIVGRAF_PICTURES"))
      preview.ControlImage().save(QString::fromLatin1(std::getenv("KIVGRAF_PICTURES")) + "/preview-" + m.name + ".png");
  }
}

TEST(PreviewPanel, PanelSetterIgnoresSelfAndSameAndForgetsDestroyedPanel) {
  TKivPreviewPanel preview;
  preview.SetPanel(&preview);
  EXPECT_EQ(preview.Panel(), nullptr);
  TMarkPanel first;
  preview.SetPanel(&first);
  preview.SetAsBitmap(true);
  preview.SetPanel(&first);  // the same: nothing, not even the bitmap mode
  EXPECT_TRUE(preview.AsBitmap());
  {
    TMarkPanel second;
    preview.SetPanel(&second);
    EXPECT_EQ(preview.Panel(), &second);
    EXPECT_FALSE(preview.AsBitmap());  // a canvas that does not rotate freely
    EXPECT_EQ(preview.Panels().size(), 1u);
  }
  EXPECT_EQ(preview.Panel(), nullptr);
  EXPECT_TRUE(preview.Panels().empty());
  Paint(preview);  // no dangling panel
  preview.SetPanel(&first);
  preview.SetPanel(nullptr);
  EXPECT_EQ(preview.Panel(), nullptr);
}

struct HitCase {
  int x, y;
  bool allowResize, allowMove;
  int expect;
};

TEST(PreviewPanel, HitTestFindsEdgesCornersAndInside) {
  TTestPrinter printer(TestPdf("paper.pdf"));
  TKivPreviewPanel preview;
  TMarkPanel panel;
  ShowWithMargins(preview, panel);
  Paint(preview);
  ASSERT_EQ(preview.ImageRect(), (TRect{182, 78, 284, 174}));
  using P = TKivPreviewPanel;
  const HitCase cases[] = {
      {182, 78, true, true, P::dsTopLeft},  {178, 174, true, true, P::dsBottomLeft},
      {284, 82, true, true, P::dsTopRight}, {288, 170, true, true, P::dsBottomRight},
      {186, 120, true, true, P::dsLeft},    {187, 120, true, true, P::dsMove},
      {177, 120, true, true, P::dsNone},    {178, 120, true, true, P::dsLeft},
      {280, 120, true, true, P::dsRight},   {279, 120, true, true, P::dsMove},
      {230, 74, true, true, P::dsTop},      {230, 73, true, true, P::dsNone},
      {230, 178, true, true, P::dsBottom},  {230, 179, true, true, P::dsNone},
      {230, 120, true, false, P::dsNone},   {230, 120, false, true, P::dsMove},
      {182, 120, false, true, P::dsNone},   {182, 78, false, false, P::dsNone},
      {400, 120, true, true, P::dsNone},
  };
  for (const HitCase& c : cases) {
    preview.SetAllowResize(c.allowResize);
    preview.SetAllowMove(c.allowMove);
    EXPECT_EQ(preview.WhereIsCursor(c.x, c.y), c.expect)
        << c.x << "," << c.y << " resize " << c.allowResize << " move " << c.allowMove;
  }
  EXPECT_EQ(P::CursorOf(P::dsMove), crKivHand);
  EXPECT_EQ(P::CursorOf(P::dsLeft), crHSplit);
  EXPECT_EQ(P::CursorOf(P::dsBottom), crVSplit);
  EXPECT_EQ(P::CursorOf(P::dsTopLeft), crSizeNWSE);
  EXPECT_EQ(P::CursorOf(P::dsBottomLeft), crSizeNESW);
  // Hovering sets the cursor; outside the sheet nothing changes.
  preview.SetAllowResize(true);
  preview.MouseMove(0, 186, 120);
  EXPECT_EQ(preview.Cursor(), crHSplit);
  preview.MouseMove(0, 10, 10);
  EXPECT_EQ(preview.Cursor(), crHSplit);
  // In a window the widget shows the same cursor.
  TKivPanelHost host(&preview);
  preview.MouseMove(0, 230, 74);
  EXPECT_EQ(host.cursor().shape(), Qt::SplitVCursor);
  preview.MouseMove(0, 284, 82);
  EXPECT_EQ(host.cursor().shape(), Qt::SizeBDiagCursor);
  preview.MouseMove(0, 230, 120);
  EXPECT_EQ(preview.Cursor(), crKivHand);
  EXPECT_EQ(host.cursor().shape(), KivHandCursor().shape());
  host.Detach();
}

struct DragCase {
  const char* name;
  int fromX, fromY, toX, toY;
  TRect expectImage;
};

TEST(PreviewPanel, DraggingMovesEdgesWithinSheetAndSetsMargins) {
  // Sheet (165,30,335,270); image from margins 10,20,30,40: (182,78,284,174).
  const DragCase cases[] = {
      {"left edge", 182, 120, 200, 130, {200, 78, 284, 174}},
      {"left edge to the sheet's left", 182, 120, 165, 120, {165, 78, 284, 174}},
      {"left edge one before the right", 182, 120, 283, 120, {283, 78, 284, 174}},
      {"left edge onto the right edge", 182, 120, 284, 120, {182, 78, 284, 174}},
      {"right edge", 284, 120, 300, 120, {182, 78, 300, 174}},
      {"right edge onto the sheet's right", 284, 120, 335, 120, {182, 78, 335, 174}},
      {"top edge", 230, 78, 230, 40, {182, 40, 284, 174}},
      {"bottom edge", 230, 174, 230, 250, {182, 78, 284, 250}},
      {"bottom-right corner", 284, 174, 300, 200, {182, 78, 300, 200}},
      {"top-left corner needs both", 182, 78, 290, 60, {182, 78, 284, 174}},
      {"move", 230, 120, 240, 100, {192, 58, 294, 154}},
      {"move clamped left and top", 230, 120, 180, 60, {165, 30, 267, 126}},
      {"move clamped right and bottom", 230, 120, 330, 265, {233, 174, 335, 270}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTestPrinter printer(TestPdf("paper.pdf"));
    TKivPreviewPanel preview;
    preview.SetBounds(0, 0, 500, 300);
    TMarkPanel panel;
    panel.SetPrintProportional(true);
    panel.SetPrintMargins(TRect{10, 20, 30, 40});
    panel.SetPrintProportional(false);
    preview.SetPanel(&panel);
    Paint(preview);
    panel.SetPrintProportional(true);
    int events = 0;
    TRect reported{};
    preview.OnChangeMargins = [&](TKivPreviewPanel* sender, bool disable, const TRect& m) {
      EXPECT_EQ(sender, &preview);
      EXPECT_TRUE(disable);
      reported = m;
      ++events;
    };
    preview.MouseDown(mbLeft, ssLeft, c.fromX, c.fromY);
    ASSERT_NE(preview.DragState(), TKivPreviewPanel::dsNone);
    preview.MouseMove(ssLeft, c.toX, c.toY);
    const TRect img = preview.ImageRect();
    EXPECT_EQ(img, c.expectImage);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(panel.PrintProportional());
    const TRect expectMargins{MulDiv(img.Left - 165, 100, 170), MulDiv(img.Top - 30, 100, 240),
                              MulDiv(335 - img.Right, 100, 170), MulDiv(270 - img.Bottom, 100, 240)};
    EXPECT_EQ(panel.PrintMargins(), expectMargins);
    EXPECT_EQ(reported, expectMargins);
    preview.MouseUp(mbLeft, 0, c.toX, c.toY);
    EXPECT_EQ(preview.DragState(), TKivPreviewPanel::dsNone);
  }
}

TEST(PreviewPanel, MarginsFromDragAreRoundedPercentOfSheet) {
  TTestPrinter printer(TestPdf("paper.pdf"));
  TKivPreviewPanel preview;
  TMarkPanel panel;
  ShowWithMargins(preview, panel);
  Paint(preview);
  preview.MouseDown(mbLeft, ssLeft, 182, 120);
  preview.MouseMove(ssLeft, 191, 120);  // 26 of 170 pixels: 15.29 %
  EXPECT_EQ(panel.PrintMargins(), (TRect{15, 20, 30, 40}));
  preview.MouseMove(ssLeft, 400, 120);  // off the sheet: ignored
  EXPECT_EQ(preview.ImageRect().Left, 191);
  preview.MouseUp(mbLeft, 0, 191, 120);
  // The next drawing places the image by the new margins.
  Paint(preview);
  EXPECT_EQ(preview.ImageRect(), (TRect{165 + MulDiv(15, 170, 100), 78, 284, 174}));
}

TEST(PreviewPanel, WindowShowsLinesMovingWhileImageWaitsForRelease) {
  TTestPrinter printer(TestPdf("paper.pdf"));
  TKivPreviewPanel preview;
  TMarkPanel panel;
  ShowWithMargins(preview, panel);
  preview.Shadow()->SetVisible(false);
  TKivPanelHost host(&preview);
  Paint(preview);
  const int draws = panel.Draws;
  preview.MouseDown(mbLeft, ssLeft, 182, 120);
  preview.MouseMove(ssLeft, 200, 120);
  Paint(preview);  // what the window's repaint does
  EXPECT_EQ(preview.ImageRect().Left, 200);
  EXPECT_EQ(panel.Draws, draws);  // the panel is not rendered again for every move
  EXPECT_EQ(PixelAt(preview, 190, 126), QColor(Qt::red));
  preview.MouseUp(mbLeft, 0, 200, 120);
  Paint(preview);
  EXPECT_GT(panel.Draws, draws);
  EXPECT_EQ(PixelAt(preview, 190, 126), QColor(Qt::white));
  EXPECT_EQ(PixelAt(preview, 205, 126), QColor(Qt::red));
  host.Detach();
}

TEST(PreviewPanel, PrintsPanelToOnePdfPage) {
  const QString file = TestPdf("preview-print.pdf");
  struct Mode {
    const char* name;
    bool bitmap;
  };
  for (const Mode m : {Mode{"direct", false}, Mode{"bitmap", true}}) {
    SCOPED_TRACE(m.name);
    TTestPrinter printer(file);
    TKivPreviewPanel preview;
    TMarkPanel panel;
    panel.SetName("SalesChart");
    preview.SetPanel(&panel);
    preview.SetAsBitmap(m.bitmap);
    bool printingAtEnd = false;
    int afterDraw = 0;
    preview.OnAfterDraw = [&](TComponent*) {
      ++afterDraw;
      printingAtEnd = PrinterPrinting();
    };
    panel.Draws = 0;
    preview.Print();
    EXPECT_EQ(afterDraw, 1);
    EXPECT_TRUE(printingAtEnd);
    EXPECT_FALSE(PrinterPrinting());
    EXPECT_EQ(panel.Draws, 1);
    EXPECT_TRUE(panel.SawPrinting);
    EXPECT_FALSE(panel.IsPrinting);
    EXPECT_EQ(printer.Get()->docName(), "SalesChart");
    EXPECT_EQ(PdfPageCount(file), 1);
  }
  // The title wins over the panel's name.
  TTestPrinter printer(file);
  TKivPreviewPanel preview;
  TMarkPanel panel;
  panel.SetName("SalesChart");
  preview.SetPanel(&panel);
  preview.SetTitle("Monthly report");
  preview.Print();
  EXPECT_EQ(printer.Get()->docName(), "Monthly report");
}

TEST(PreviewPanel, PrintWithoutPanelsDoesNothing) {
  const QString file = TestPdf("preview-empty.pdf");
  TTestPrinter printer(file);
  TKivPreviewPanel preview;
  preview.Print();
  EXPECT_FALSE(QFile::exists(file));
}

TEST(PreviewPanel, PrintOrientationIsForcedOnPrinter) {
  TTestPrinter printer(TestPdf("preview-landscape.pdf"), QPageLayout::Portrait);
  TKivPreviewPanel preview;
  TMarkPanel panel;
  preview.SetPanel(&panel);
  preview.SetOrientation(ppoLandscape);
  preview.Print();
  EXPECT_EQ(printer.Get()->pageLayout().orientation(), QPageLayout::Landscape);
}

TEST(PreviewPanel, FailedPrintAbortsJobAndRaises) {
  TTestPrinter printer(TestPdf("preview-fail.pdf"));
  TKivPreviewPanel preview;
  TMarkPanel panel;
  preview.SetPanel(&panel);
  panel.FailDrawing = true;
  EXPECT_THROW(preview.Print(), std::runtime_error);
  EXPECT_FALSE(PrinterPrinting());
  EXPECT_FALSE(panel.IsPrinting);
  // The printer is usable again.
  panel.FailDrawing = false;
  EXPECT_NO_THROW(preview.Print());
  EXPECT_EQ(PdfPageCount(TestPdf("preview-fail.pdf")), 1);
}

TEST(PreviewPanel, UnwritablePrinterFileRaisesWithoutLeavingJobOpen) {
  TTestPrinter printer("/nonexistent-folder/x/preview.pdf");
  TKivPreviewPanel preview;
  TMarkPanel panel;
  preview.SetPanel(&panel);
  EXPECT_ANY_THROW(preview.Print());
  EXPECT_FALSE(PrinterPrinting());
}

}  // namespace
