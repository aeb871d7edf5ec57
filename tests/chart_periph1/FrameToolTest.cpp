// The frame tool: built-in strips by style, the margins it sets and gives back, the mat and the
// four mitred sides it draws, assignment, and its page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "TestPaths.h"
#include "ToolsChart.h"
#include "KiEnginePanel.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFilters.h"
#include "KivFrameTool.h"
#include "KivFrameToolEditor.h"
#include "QtTestEnv.h"

namespace {
struct Frame : ::testing::Test {
  TToolsChart c;
  TFrameTool* frame = nullptr;
  void SetUp() override { frame = c.Chart->Tools()->Add<TFrameTool>(); }
  // A one-colour strip, so that every pixel of a side is known.
  void PlainStrip(QColor color) {
    QImage strip(20, 100, QImage::Format_RGB888);
    strip.fill(color);
    TPicture picture;
    TBitmap bitmap(strip);
    picture.SetGraphic(&bitmap);
    frame->SetFrame(&picture);
    frame->SetStyle(0);
  }
};
}  // namespace

TEST_F(Frame, EveryStyleLoadsItsBuiltInStripOfTheDocumentedSize) {
  const QSize sizes[] = {{70, 278}, {36, 190}, {123, 364}, {133, 271}, {36, 268}, {82, 414}, {29, 196}};
  for (int style = 1; style <= 7; ++style) {
    SCOPED_TRACE(style);
    frame->SetStyle(style);
    ASSERT_TRUE(frame->Frame()->HasGraphic());
    EXPECT_EQ(frame->Frame()->Graphic()->Image().size(), sizes[style - 1]);
  }
  TFrameTool fresh;
  EXPECT_EQ(fresh.Style(), 1);
  EXPECT_EQ(fresh.Size(), 16);
  EXPECT_EQ(fresh.Paspartou(), 16);
  EXPECT_EQ(fresh.Brush()->Style(), bsClear);
  EXPECT_TRUE(fresh.Frame()->HasGraphic());
}

TEST_F(Frame, MarginsMakeRoomForFrameAndMatAndGoBackWhenResizingStops) {
  EXPECT_EQ(c.Chart->MarginUnits(), muPixels);
  EXPECT_EQ(c.Chart->MarginLeft(), 16);
  EXPECT_EQ(c.Chart->MarginBottom(), 16);
  frame->SetSize(20);
  EXPECT_EQ(c.Chart->MarginTop(), 20);
  // A visible mat widens them by its width.
  frame->Brush()->SetStyle(bsSolid);
  EXPECT_EQ(c.Chart->MarginRight(), 36);
  frame->SetResizeChart(false);
  EXPECT_EQ(c.Chart->MarginUnits(), muPercent);
  EXPECT_EQ(c.Chart->MarginLeft(), 3);
  EXPECT_EQ(c.Chart->MarginTop(), 4);
  EXPECT_EQ(c.Chart->MarginRight(), 3);
  EXPECT_EQ(c.Chart->MarginBottom(), 4);
  // Margins the tool did not set are left alone.
  c.Chart->SetMarginLeft(9);
  frame->SetResizeChart(false);
  frame->SetSize(30);
  EXPECT_EQ(c.Chart->MarginLeft(), 9);
}

TEST_F(Frame, FourSidesAndTheMatAreDrawnInsideTheirMitredCorners) {
  PlainStrip(Qt::blue);
  frame->SetSize(20);
  frame->SetPaspartou(10);
  frame->Brush()->SetStyle(bsSolid);
  frame->Brush()->SetColor(clYellow);
  const QImage image = c.Paint();
  const int W = c.Chart->Width(), H = c.Chart->Height();
  auto at = [&](int x, int y) { return image.pixelColor(x, y); };
  const QColor blue(Qt::blue), yellow(Qt::yellow);
  // Each side in its middle.
  EXPECT_EQ(at(5, H / 2), blue);
  EXPECT_EQ(at(W - 6, H / 2), blue);
  EXPECT_EQ(at(W / 2, 5), blue);
  EXPECT_EQ(at(W / 2, H - 6), blue);
  // The mat between frame and chart.
  EXPECT_EQ(at(25, H / 2), yellow);
  EXPECT_EQ(at(W / 2, H - 26), yellow);
  EXPECT_EQ(at(W - 26, 60), yellow);
  // Inside the mat the chart shows.
  EXPECT_NE(at(W / 2, 40), yellow);
  EXPECT_NE(at(W / 2, 40), blue);
}

// A frame of size 0 has no sides but keeps its mat.
TEST_F(Frame, SizeZeroStillDrawsTheMat) {
  PlainStrip(Qt::blue);
  frame->SetSize(0);
  frame->SetPaspartou(10);
  frame->Brush()->SetStyle(bsSolid);
  frame->Brush()->SetColor(clYellow);
  const QImage image = c.Paint();
  const int W = c.Chart->Width(), H = c.Chart->Height();
  EXPECT_EQ(image.pixelColor(4, H / 2), QColor(Qt::yellow));
  EXPECT_EQ(image.pixelColor(W / 2, H - 5), QColor(Qt::yellow));
  for (int x = 0; x < W; ++x) ASSERT_NE(image.pixelColor(x, H / 2), QColor(Qt::blue)) << x;
}

// A frame wider than half the chart still draws its four sides, overlapping in the middle.
TEST_F(Frame, AFrameWiderThanHalfTheChartStillDraws) {
  PlainStrip(Qt::blue);
  const int W = c.Chart->Width(), H = c.Chart->Height();
  for (int size : {H / 2, H / 2 + 10}) {
    SCOPED_TRACE(size);
    frame->SetSize(size);
    const QImage image = c.Paint();
    const QColor blue(Qt::blue);
    EXPECT_EQ(image.pixelColor(5, H / 2), blue);
    EXPECT_EQ(image.pixelColor(W - 6, H / 2), blue);
    EXPECT_EQ(image.pixelColor(W / 2, 5), blue);
    EXPECT_EQ(image.pixelColor(W / 2, H - 6), blue);
  }
}

// The brush decides the margins; a pen change only repaints, and margins the user set since stay.
TEST_F(Frame, APenChangeLeavesTheMarginsAlone) {
  c.Chart->SetMarginLeft(40);
  frame->Pen()->SetColor(clRed);
  frame->Pen()->SetWidth(2);
  EXPECT_EQ(c.Chart->MarginLeft(), 40);
  // A coloured brush is a solid one: the mat takes its room.
  frame->Brush()->SetColor(clYellow);
  EXPECT_EQ(c.Chart->MarginLeft(), 32);
}

TEST_F(Frame, SidesAreTheStripMirroredAndTurned) {
  // Outer half red, inner half green: every side shows red outside and green inside.
  QImage strip(20, 100, QImage::Format_RGB888);
  strip.fill(Qt::green);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 10; ++x) strip.setPixelColor(x, y, Qt::red);
  TPicture picture;
  TBitmap bitmap(strip);
  picture.SetGraphic(&bitmap);
  frame->SetFrame(&picture);
  frame->SetStyle(0);
  frame->SetSize(20);
  const QImage image = c.Paint();
  const int W = c.Chart->Width(), H = c.Chart->Height();
  const QColor red(Qt::red), green(Qt::green);
  EXPECT_EQ(image.pixelColor(3, H / 2), red);
  EXPECT_EQ(image.pixelColor(16, H / 2), green);
  EXPECT_EQ(image.pixelColor(W - 4, H / 2), red);
  EXPECT_EQ(image.pixelColor(W - 17, H / 2), green);
  EXPECT_EQ(image.pixelColor(W / 2, 3), red);
  EXPECT_EQ(image.pixelColor(W / 2, 16), green);
  EXPECT_EQ(image.pixelColor(W / 2, H - 4), red);
  EXPECT_EQ(image.pixelColor(W / 2, H - 17), green);
}

TEST_F(Frame, AssignCopiesTheFrameAndItsPictureOnlyStoresForCustom) {
  frame->SetStyle(4);
  frame->SetSize(25);
  frame->SetPaspartou(7);
  frame->SetResizeChart(false);
  TFrameTool copy;
  copy.Assign(frame);
  EXPECT_EQ(copy.Style(), 4);
  EXPECT_EQ(copy.Size(), 25);
  EXPECT_EQ(copy.Paspartou(), 7);
  EXPECT_FALSE(copy.ResizeChart());
  EXPECT_EQ(copy.Frame()->Graphic()->Image(), frame->Frame()->Graphic()->Image());
  EXPECT_FALSE(frame->IsFrameStored());
  frame->SetStyle(0);
  EXPECT_TRUE(frame->IsFrameStored());
  EXPECT_GE(KivToolTypes().IndexOf(TFrameTool::StaticClass()), 0);
}

TEST_F(Frame, PageShowsTheToolAndItsColourFilter) {
  frame->SetSize(24);
  frame->SetStyle(2);
  frame->SetResizeChart(false);
  TFrameToolEditor page;
  KivSetFormTag(&page, frame);
  page.show();
  EXPECT_EQ(page.SBSize->value(), 24);
  EXPECT_EQ(page.LSize->text(), "24");
  EXPECT_EQ(page.CBStyle->currentIndex(), 2);
  EXPECT_FALSE(page.BBrowse->isEnabled());
  EXPECT_FALSE(page.CBChangeColor->isChecked());
  EXPECT_FALSE(page.GroupColors->isEnabled());
  // The box starts checked whatever the tool holds; a click writes what it then shows.
  EXPECT_TRUE(page.CBResize->isChecked());
  EXPECT_FALSE(frame->ResizeChart());
  page.CBResize->click();
  EXPECT_FALSE(frame->ResizeChart());
  page.CBResize->click();
  EXPECT_TRUE(frame->ResizeChart());
  page.SBPasSize->setValue(12);
  EXPECT_EQ(frame->Paspartou(), 12);
  page.CBChangeColor->click();
  ASSERT_NE(frame->Frame()->FiltersIfAny(), nullptr);
  ASSERT_EQ(frame->Frame()->FiltersIfAny()->Count(), 1);
  auto* filter = dynamic_cast<TColorFilter*>(frame->Frame()->FiltersIfAny()->Items(0));
  ASSERT_NE(filter, nullptr);
  EXPECT_TRUE(filter->Enabled);
  page.SBRed->setValue(-80);
  EXPECT_EQ(filter->Red, -80);
  page.CBChangeColor->click();
  EXPECT_FALSE(filter->Enabled);
  EXPECT_EQ(frame->Frame()->FiltersIfAny()->Count(), 1);
  page.CBStyle->setCurrentIndex(0);
  emit page.CBStyle->activated(0);
  EXPECT_EQ(frame->Style(), 0);
  EXPECT_TRUE(page.BBrowse->isEnabled());
}

// The built-in frames on a chart, for a person to look at. Not run by default:
// --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'.
TEST_F(Frame, DISABLED_Pictures) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_periph1_shots";
  QDir().mkpath(dir);
  frame->SetSize(30);
  for (int style = 1; style <= 7; ++style) {
    frame->SetStyle(style);
    EXPECT_TRUE(c.Paint().save(dir + QStringLiteral("/frame-%1.png").arg(style)));
  }
  frame->Brush()->SetStyle(bsSolid);
  frame->Brush()->SetColor(clCream);
  frame->SetPaspartou(12);
  EXPECT_TRUE(c.Paint().save(dir + "/frame-mat.png"));
}
