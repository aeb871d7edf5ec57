// The chart image tool (a picture over its series' extent behind the series, following the
// axes) and the clip series tool (a series kept inside its own axes).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "ToolsChart.h"
#include "KivClipSeriesTool.h"
#include "KivImageTool.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {
struct ImageTool : ::testing::Test {
  TToolsChart c;
  TChartImageTool* tool = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Series->SetSeriesColor(clBlue);
    tool = c.Chart->Tools()->Add<TChartImageTool>();
  }
  void Load(QColor colour) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(colour);
    TGraphic graphic(image);
    tool->Picture()->SetGraphic(&graphic);
  }
  TChartAxis* Bottom() const { return c.Chart->BottomAxis(); }
  TChartAxis* Left() const { return c.Chart->LeftAxis(); }
};

bool IsRed(const QImage& image, int x, int y) {
  return image.pixelColor(x, y) == QColor(Qt::red);
}

int CountRed(const QImage& image, const TRect& r) {
  int n = 0;
  for (int x = r.Left; x < r.Right; ++x)
    for (int y = r.Top; y < r.Bottom; ++y) n += IsRed(image, x, y);
  return n;
}
}  // namespace

TEST_F(ImageTool, AnEmptyPictureDrawsNothingAndClipsNothing) {
  auto canvas = std::make_unique<TKivRecordingCanvas>();
  TKivRecordingCanvas* rec = canvas.get();
  c.Chart->SetInternalCanvas(canvas.release());
  c.Paint();
  const int clips = rec->Count("ClipRectangle") + rec->Count("ClipPolygon");
  const int stretches = rec->Count("StretchDraw");
  tool->SetActive(false);
  rec->Log.clear();
  c.Paint();
  EXPECT_EQ(rec->Count("ClipRectangle") + rec->Count("ClipPolygon"), clips);
  EXPECT_EQ(rec->Count("StretchDraw"), stretches);
}

TEST_F(ImageTool, CoversTheSeriesExtentBehindTheSeriesAndFollowsTheAxes) {
  Load(Qt::red);
  tool->SetSeries(c.Series);
  Bottom()->SetMinMax(-50, 150);
  Left()->SetMinMax(-50, 150);
  QImage image = c.Paint();
  image.save(QDir::temp().filePath("axistools_image.png"));
  const TRect r = tool->PictureRect();
  EXPECT_EQ(r.Left, Bottom()->CalcPosValue(0));
  EXPECT_EQ(r.Right, Bottom()->CalcPosValue(99));
  EXPECT_EQ(r.Top, Left()->CalcPosValue(c.Series->MaxYValue()));
  EXPECT_EQ(r.Bottom, Left()->CalcPosValue(c.Series->MinYValue()));
  const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
  // The series' lines cross the picture here and there.
  auto redAround = [&](int x, int y) { return CountRed(image, TRect{x - 5, y - 5, x + 5, y + 5}); };
  EXPECT_GT(redAround(midX, midY), 30);
  // Outside the series' extent the plot keeps its own back.
  EXPECT_FALSE(IsRed(image, Bottom()->CalcPosValue(-25), midY));
  EXPECT_FALSE(IsRed(image, midX, Left()->CalcPosValue(130)));
  // The series line is drawn over the picture.
  int blue = 0;
  for (int x = r.Left + 2; x < r.Right - 2; ++x)
    for (int y = r.Top + 2; y < r.Bottom - 2; ++y) blue += image.pixelColor(x, y) == QColor(Qt::blue);
  EXPECT_GT(blue, 100);

  // Scrolling takes the picture along.
  Bottom()->SetMinMax(50, 250);
  image = c.Paint();
  EXPECT_GT(redAround(Bottom()->CalcPosValue(75), midY), 30);
  EXPECT_EQ(redAround(Bottom()->CalcPosValue(120), midY), 0);
}

TEST_F(ImageTool, WithoutASeriesItSpansTheAxes) {
  Load(Qt::red);
  Bottom()->SetMinMax(0, 100);
  Left()->SetMinMax(0, 100);
  const QImage image = c.Paint();
  const TRect r = tool->PictureRect();
  EXPECT_EQ(r.Left, Bottom()->CalcPosValue(0));
  EXPECT_EQ(r.Right, Bottom()->CalcPosValue(100));
  EXPECT_EQ(r.Top, Left()->CalcPosValue(100));
  EXPECT_EQ(r.Bottom, Left()->CalcPosValue(0));
  EXPECT_TRUE(IsRed(image, Bottom()->CalcPosValue(2), Left()->CalcPosValue(98)));
  EXPECT_TRUE(IsRed(image, Bottom()->CalcPosValue(98), Left()->CalcPosValue(2)));
}

TEST_F(ImageTool, ItsPenOutlinesThePicture) {
  Load(Qt::red);
  tool->SetSeries(c.Series);
  Bottom()->SetMinMax(-50, 150);
  Left()->SetMinMax(-50, 150);
  auto limeOnLeftEdge = [&] {
    const QImage image = c.Paint();
    const TRect r = tool->PictureRect();
    int lime = 0;
    for (int y = r.Top + 3; y < r.Bottom - 3; ++y) lime += image.pixelColor(r.Left, y) == QColor(Qt::green);
    return lime * 2 > r.Bottom - r.Top - 6;
  };
  EXPECT_FALSE(limeOnLeftEdge());  // hidden at first
  tool->Pen()->Show();
  tool->Pen()->SetColor(clLime);
  EXPECT_TRUE(limeOnLeftEdge());
}

TEST_F(ImageTool, ASeriesOutsideTheAxesLeavesNothingWhenClipping) {
  Load(Qt::red);
  tool->SetSeries(c.Series);
  Bottom()->SetMinMax(200, 300);
  const QImage image = c.Paint();
  EXPECT_EQ(CountRed(image, TRect{0, 0, image.width(), image.height()}), 0);
}

TEST_F(ImageTool, StreamsThePictureAndCopiesIt) {
  Load(Qt::red);
  tool->SetName("Image1");
  tool->SetSeries(c.Series);
  TStringStream stream;
  SaveChartToStream(c.Chart.get(), stream, false, false);
  stream.SetPosition(0);
  TChart loaded(nullptr);
  TCustomAxisPanel* target = &loaded;
  LoadChartFromStream(target, stream);
  ASSERT_EQ(loaded.Tools()->Count(), 1);
  auto* back = dynamic_cast<TChartImageTool*>(loaded.Tools()->Get(0));
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->Picture()->HasGraphic());
  EXPECT_EQ(back->Picture()->Graphic()->Image().pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(back->Series(), loaded.Series(0));
  EXPECT_FALSE(back->Pen()->Visible());

  TChartImageTool copy;
  copy.Assign(tool);
  EXPECT_TRUE(copy.Picture()->HasGraphic());
  EXPECT_EQ(copy.Series(), c.Series);
  EXPECT_EQ(copy.Description(), "Image");
  EXPECT_EQ(copy.GetEditorClass(), "TChartImageToolEditor");
}

// ---------------------------------------------------------------- clip series

TEST(ClipSeries, KeepsTheSeriesInsideItsAxisWhereTheChartWouldNot) {
  TToolsChart c;
  c.Chart->SetView3D(false);
  c.Series->SetSeriesColor(clRed);
  TChartAxis* left = c.Chart->LeftAxis();
  // The axis covers the upper half of the plot; the lower values fall below it.
  left->SetEndPosition(50);
  left->SetMinMax(50, 100);
  auto redBelowAxis = [&] {
    const QImage image = c.Paint();
    const TRect& p = c.Chart->PlotRect;
    return CountRed(image, TRect{p.Left + 1, left->EndPixel() + 2, p.Right - 1, p.Bottom - 1});
  };
  EXPECT_GT(redBelowAxis(), 50);
  auto* tool = c.Chart->Tools()->Add<TClipSeriesTool>();
  tool->SetSeries(c.Series);
  EXPECT_EQ(redBelowAxis(), 0);
  c.Paint().save(QDir::temp().filePath("axistools_clip.png"));
  EXPECT_EQ(tool->ClipRect(), (TRect{c.Chart->BottomAxis()->StartPixel(), left->StartPixel(),
                                     c.Chart->BottomAxis()->EndPixel(), left->EndPixel()}));
  // The series above the axis' end still draws.
  const QImage image = c.Paint();
  const TRect& p = c.Chart->PlotRect;
  EXPECT_GT(CountRed(image, TRect{p.Left + 1, p.Top + 1, p.Right - 1, left->EndPixel()}), 50);
  EXPECT_EQ(tool->GetEditorClass(), "");
  EXPECT_EQ(tool->Description(), "Clip Series");
}

TEST(ClipSeries, OnStandardAxesItClipsToThePlotAxes) {
  TToolsChart c;
  c.Chart->SetView3D(false);
  auto* tool = c.Chart->Tools()->Add<TClipSeriesTool>();
  tool->SetSeries(c.Series);
  auto canvas = std::make_unique<TKivRecordingCanvas>();
  TKivRecordingCanvas* rec = canvas.get();
  c.Chart->SetInternalCanvas(canvas.release());
  c.Paint();
  TChartAxis* b = c.Chart->BottomAxis();
  TChartAxis* l = c.Chart->LeftAxis();
  const QString expected = QStringLiteral("ClipRectangle(%1,%2,%3,%4")
                               .arg(b->StartPixel())
                               .arg(l->StartPixel())
                               .arg(b->EndPixel())
                               .arg(l->EndPixel());
  int found = 0;
  for (const QString& line : rec->Log) found += line.startsWith(expected);
  EXPECT_EQ(found, 1) << rec->Log.join('\n').toStdString();
  // Every clip is undone.
  EXPECT_EQ(rec->Count("ClipRectangle") + rec->Count("ClipPolygon"), rec->Count("UnClipRectangle"));
}

TEST_F(ImageTool, In3DThePictureLiesOnTheBackWall) {
  Load(Qt::red);
  tool->SetSeries(c.Series);
  c.Chart->SetView3D(true);
  for (bool orthogonal : {true, false}) {
    SCOPED_TRACE(orthogonal);
    c.Chart->View3DOptions()->SetOrthogonal(orthogonal);
    const QImage image = c.Paint();
    image.save(QDir::temp().filePath(orthogonal ? "axistools_image3d.png" : "axistools_image3d_rotated.png"));
    // Much of it shows between the series' ribbons, and nothing of it leaves the plot.
    const TRect& p = c.Chart->PlotRect;
    EXPECT_GT(CountRed(image, TRect{0, 0, image.width(), image.height()}),
              (p.Right - p.Left) * (p.Bottom - p.Top) / 5);
    EXPECT_EQ(CountRed(image, TRect{0, 0, image.width(), p.Top - c.Chart->Depth3D - 2}), 0);
  }
}
