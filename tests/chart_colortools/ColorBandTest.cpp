// The colour band: its rectangle on either axis, what it paints, clicks, edge drags, the
// registry and streaming.
#include <gtest/gtest.h>

#include "ToolsChart.h"
#include "KivColorTools.h"
#include "KivStore.h"
#include "QtTestEnv.h"

namespace {
struct ColorBand : ::testing::Test {
  TToolsChart c;
  TColorBandTool* band = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    band = c.Chart->Tools()->Add<TColorBandTool>();
    band->SetAxis(c.Chart->BottomAxis());
    band->SetColor(clLime);
    band->SetStartValue(20);
    band->SetEndValue(40);
    c.Paint();
  }
  int X(double v) const { return c.Chart->BottomAxis()->CalcPosValue(v); }
  int MidY() const { return (c.Chart->PlotRect.Top + c.Chart->PlotRect.Bottom) / 2; }
};

// Most of the plot's pixels in the column (or row) are the band's colour: the series line
// crosses the band here and there.
bool MostlyBand(const QImage& image, const TRect& plot, int at, bool column) {
  int hits = 0, all = 0;
  for (int i = (column ? plot.Top : plot.Left) + 2; i < (column ? plot.Bottom : plot.Right) - 2; ++i, ++all)
    if (image.pixelColor(column ? at : i, column ? i : at) == QColor(Qt::green)) ++hits;
  return hits * 2 > all;
}
}  // namespace

TEST_F(ColorBand, RectangleIsTheSameForSwappedLimitsAndEmptyOutsideTheRange) {
  const TRect r = band->BoundsRect();
  EXPECT_EQ(r.Left, X(20));
  EXPECT_EQ(r.Right, X(40) + 1);  // the outline's pixel
  EXPECT_EQ(r.Top, c.Chart->PlotRect.Top);
  EXPECT_EQ(r.Bottom, c.Chart->PlotRect.Bottom);
  band->SetStartValue(40);
  band->SetEndValue(20);
  EXPECT_EQ(band->BoundsRect(), r);

  // Clipped to the axis where it runs past an end.
  band->SetEndValue(1000);
  EXPECT_EQ(band->BoundsRect().Right, c.Chart->BottomAxis()->Map().EndPixel + 1);

  band->SetStartValue(500);
  band->SetEndValue(600);
  EXPECT_EQ(band->BoundsRect(), (TRect{0, 0, 0, 0}));
  EXPECT_FALSE(band->Clicked(X(99), MidY()));
  const QImage image = c.Paint();
  EXPECT_FALSE(MostlyBand(image, c.Chart->PlotRect, X(30), true));
}

TEST_F(ColorBand, InvertedAxisOrdersTheLimitsTheOtherWay) {
  c.Chart->BottomAxis()->SetInverted(true);
  c.Paint();
  const TRect r = band->BoundsRect();
  EXPECT_EQ(r.Left, X(40));
  EXPECT_EQ(r.Right, X(20) + 1);
  band->SetStartValue(40);
  band->SetEndValue(20);
  EXPECT_EQ(band->BoundsRect(), r);
}

TEST_F(ColorBand, VerticalBandCoversItsValueRangeAcrossThePlot) {
  band->SetAxis(c.Chart->LeftAxis());
  const QImage image = c.Paint();
  TChartAxis* left = c.Chart->LeftAxis();
  const TRect r = band->BoundsRect();
  EXPECT_EQ(r.Top, left->CalcPosValue(40));
  EXPECT_EQ(r.Bottom, left->CalcPosValue(20) + 1);
  EXPECT_EQ(r.Left, c.Chart->PlotRect.Left + 1);
  const int y = left->CalcPosValue(30);
  EXPECT_TRUE(MostlyBand(image, c.Chart->PlotRect, y, false));
  EXPECT_FALSE(MostlyBand(image, c.Chart->PlotRect, left->CalcPosValue(60), false));
}

TEST_F(ColorBand, PaintsBehindTheSeriesOrInFront) {
  // A band over the series' whole range: behind, the line shows through; in front, it hides it.
  band->SetAxis(c.Chart->LeftAxis());
  band->SetStartValue(-10);
  band->SetEndValue(110);
  band->Pen()->Hide();
  c.Series->SetSeriesColor(clRed);
  auto linePixels = [&] {
    const QImage image = c.Paint();
    int n = 0;
    const TRect& p = c.Chart->PlotRect;
    for (int x = p.Left + 2; x < p.Right - 2; ++x)
      for (int y = p.Top + 2; y < p.Bottom - 2; ++y)
        if (image.pixelColor(x, y) == QColor(Qt::red)) ++n;
    return n;
  };
  EXPECT_GT(linePixels(), 100);
  band->SetDrawBehind(false);
  EXPECT_EQ(linePixels(), 0);
  band->SetDrawBehindAxes(true);
  EXPECT_GT(linePixels(), 100);
}

TEST_F(ColorBand, FullTransparencyHidesTheBandButItStillTakesClicks) {
  const QImage before = c.Paint();
  EXPECT_TRUE(MostlyBand(before, c.Chart->PlotRect, X(30), true));
  band->SetTransparency(100);
  const QImage after = c.Paint();
  EXPECT_FALSE(MostlyBand(after, c.Chart->PlotRect, X(30), true));
  int clicks = 0;
  band->OnClick = [&](TColorBandTool*, TMouseButton, TShiftState, int, int) { ++clicks; };
  band->ChartMouseEvent(cmeDown, mbLeft, 0, X(30), MidY());
  band->ChartMouseEvent(cmeDown, mbLeft, 0, X(60), MidY());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ColorBand, CursorShowsOverTheBandOnly) {
  band->SetCursor(crHandPoint);
  band->ChartMouseEvent(cmeMove, mbLeft, 0, X(30), MidY());
  EXPECT_EQ(c.Chart->Cursor(), crHandPoint);
  EXPECT_TRUE(c.Chart->MouseHandled);
  c.Chart->SetCursor(crDefault);
  c.Chart->MouseHandled = false;
  band->ChartMouseEvent(cmeMove, mbLeft, 0, X(70), MidY());
  EXPECT_EQ(c.Chart->Cursor(), crDefault);
  EXPECT_FALSE(c.Chart->MouseHandled);
}

TEST_F(ColorBand, DraggingTheStartEdgeResizesOnEveryMoveAndReportsOnce) {
  int resized = 0;
  band->OnResized = [&](TComponent*) { ++resized; };
  // An edge that is not active neither draws nor drags.
  band->ChartMouseEvent(cmeDown, mbLeft, 0, X(20), MidY());
  EXPECT_FALSE(band->StartLine()->Dragging());
  band->ChartMouseEvent(cmeUp, mbLeft, 0, X(20), MidY());

  band->SetResizeStart(true);
  band->StartLinePen()->SetColor(clBlue);
  band->StartLinePen()->SetWidth(1);
  const QImage image = c.Paint();
  EXPECT_EQ(image.pixelColor(X(20), MidY()), QColor(Qt::blue));
  EXPECT_EQ(c.Chart->Tools()->Count(), 1);  // the edges are no tools of the chart

  band->ChartMouseEvent(cmeDown, mbLeft, 0, X(20), MidY());
  ASSERT_TRUE(band->StartLine()->Dragging());
  EXPECT_TRUE(c.Chart->MouseHandled);
  band->ChartMouseEvent(cmeMove, mbLeft, 0, X(10), MidY());
  EXPECT_NEAR(band->StartValue(), c.Chart->BottomAxis()->CalcPosPoint(X(10)), 1e-9);
  band->ChartMouseEvent(cmeMove, mbLeft, 0, X(5), MidY());
  EXPECT_NEAR(band->StartValue(), c.Chart->BottomAxis()->CalcPosPoint(X(5)), 1e-9);
  EXPECT_EQ(resized, 0);
  band->ChartMouseEvent(cmeUp, mbLeft, 0, X(5), MidY());
  EXPECT_EQ(resized, 1);
  EXPECT_DOUBLE_EQ(band->EndValue(), 40);
  EXPECT_EQ(band->BoundsRect().Left, X(band->StartValue()));
}

TEST(ColorTools, RegisteredForTheGalleryAndChartFiles) {
  TKivToolTypes& types = KivToolTypes();
  const int bandIndex = types.IndexOf(TColorBandTool::StaticClass());
  ASSERT_GE(bandIndex, 0);
  EXPECT_EQ(types.IndexOf(TColorLineTool::StaticClass()), bandIndex + 1);
  EXPECT_EQ(TColorBandTool().Description(), "Color Band");
  EXPECT_EQ(TColorLineTool().Description(), "Color Line");
  EXPECT_EQ(TColorLineTool().GetEditorClass(), "TColorLineToolEditor");
  EXPECT_EQ(TColorBandTool().GetEditorClass(), "TColorBandToolEditor");
}

TEST_F(ColorBand, StreamsItsValuesEdgesAndAxis) {
  band->SetName("Band1");
  band->SetAxis(c.Chart->LeftAxis());
  band->SetCursor(crHandPoint);
  band->SetTransparency(30);
  band->SetDrawBehind(false);
  band->SetResizeEnd(true);
  band->EndLinePen()->SetColor(clRed);
  band->Gradient()->SetVisible(true);
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm);
    TStringStream stream;
    SaveChartToStream(c.Chart.get(), stream, true, textForm);
    if (textForm) {
      for (const char* expected :
           {"TColorBandTool", "Cursor = crHandPoint", "ResizeEnd = True", "Color = clLime"})
        EXPECT_NE(stream.DataString().find(expected), std::string::npos) << expected;
      EXPECT_EQ(stream.DataString().find("Picture"), std::string::npos);
    }
    stream.SetPosition(0);
    TChart loaded(nullptr);
    TCustomAxisPanel* target = &loaded;
    LoadChartFromStream(target, stream);
    ASSERT_EQ(loaded.Tools()->Count(), 1);
    auto* back = dynamic_cast<TColorBandTool*>(loaded.Tools()->Get(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Axis(), loaded.LeftAxis());
    EXPECT_DOUBLE_EQ(back->StartValue(), 20);
    EXPECT_DOUBLE_EQ(back->EndValue(), 40);
    // The edges took the values and the axis when the file was read.
    EXPECT_DOUBLE_EQ(back->EndLine()->Value(), 40);
    EXPECT_EQ(back->EndLine()->Axis(), loaded.LeftAxis());
    EXPECT_EQ(back->EndLine()->Chart(), &loaded);
    EXPECT_TRUE(back->ResizeEnd());
    EXPECT_FALSE(back->ResizeStart());
    EXPECT_EQ(back->EndLinePen()->Color(), clRed);
    EXPECT_EQ(back->Color(), clLime);
    EXPECT_EQ(back->Cursor(), crHandPoint);
    EXPECT_EQ(back->Transparency(), 30);
    EXPECT_FALSE(back->DrawBehind());
    EXPECT_TRUE(back->Gradient()->Visible());
    EXPECT_EQ(loaded.Tools()->Count(), 1);
  }
}

TEST_F(ColorBand, AssignCopiesBandAndEdges) {
  band->SetResizeStart(true);
  band->StartLinePen()->SetColor(clNavy);
  band->SetTransparency(25);
  {
    TBitmap picture(4, 4);
    band->GetPicture()->SetGraphic(&picture);
  }
  TColorBandTool copy;
  copy.Assign(band);
  EXPECT_DOUBLE_EQ(copy.StartValue(), 20);
  EXPECT_DOUBLE_EQ(copy.EndValue(), 40);
  EXPECT_EQ(copy.Color(), clLime);
  EXPECT_EQ(copy.Transparency(), 25);
  EXPECT_TRUE(copy.ResizeStart());
  EXPECT_EQ(copy.StartLinePen()->Color(), clNavy);
  ASSERT_NE(copy.PictureIfAny(), nullptr);
  EXPECT_TRUE(copy.PictureIfAny()->HasGraphic());
}

// The window resets its chart to a fresh chart's settings before each layout it reads, which
// takes the custom axes away and with them the tools bound to them. A layout with a band and a
// colour line on a custom axis reads again and again: the tools come back on the axis each time
// and the band is drawn.
TEST_F(ColorBand, ALayoutWithToolsOnACustomAxisReadsEveryTime) {
  auto* custom = static_cast<TChartAxis*>(c.Chart->CustomAxes()->Add());
  custom->SetHorizontal(false);
  custom->SetPositionPercent(50);
  c.Series->SetCustomVertAxis(custom);
  band->SetName("ColorTool1");
  band->SetAxis(custom);
  auto* line = c.Chart->Tools()->Add<TColorLineTool>();
  line->SetName("ColorTool2");
  line->SetAxis(custom);
  line->SetValue(60);
  TStringStream layout;
  SaveChartToStream(c.Chart.get(), layout, true, true);

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    {
      const TChart fresh(nullptr);
      c.Chart->Assign(&fresh);
    }
    ASSERT_EQ(c.Chart->CustomAxes()->Count(), 0);
    layout.SetPosition(0);
    TCustomAxisPanel* target = c.Chart.get();
    ASSERT_NO_THROW(LoadChartFromStream(target, layout));
    ASSERT_EQ(c.Chart->CustomAxes()->Count(), 1);
    TChartAxis* axis = c.Chart->CustomAxis(0);
    ASSERT_EQ(c.Chart->Tools()->Count(), 2);
    auto* b = dynamic_cast<TColorBandTool*>(c.Chart->FindComponent("ColorTool1"));
    auto* l = dynamic_cast<TColorLineTool*>(c.Chart->FindComponent("ColorTool2"));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(b->Axis(), axis);
    EXPECT_EQ(b->StartLine()->Axis(), axis);
    EXPECT_EQ(l->Axis(), axis);
    EXPECT_DOUBLE_EQ(l->Value(), 60);
    ASSERT_NE(c.Chart->SeriesCount(), 0);
    EXPECT_EQ(c.Chart->Series(0)->GetVertAxis(), axis);
    // Between 20 and 40 on the custom axis, the band fills most of the row.
    const QImage image = c.Paint();
    EXPECT_TRUE(MostlyBand(image, c.Chart->PlotRect, axis->CalcPosValue(30), false));
  }
  // Nothing left over of the tools read before.
  int tools = 0;
  for (TComponent* owned : c.Chart->ComponentList()) tools += dynamic_cast<TKivCustomTool*>(owned) != nullptr;
  EXPECT_EQ(tools, 2);
}

// A file that names a component the chart still holds under that name does not read, and the
// load says so instead of leaving the chart without its tools unnoticed.
TEST_F(ColorBand, ALoadThatCannotReadSaysSo) {
  band->SetName("ColorTool1");
  TStringStream layout;
  SaveChartToStream(c.Chart.get(), layout, false, true);
  // A series the chart owns but does not show, named as the file's band.
  band->SetName("Band");
  auto* stray = new TLineSeries(c.Chart.get());
  stray->SetName("ColorTool1");
  layout.SetPosition(0);
  TCustomAxisPanel* target = c.Chart.get();
  try {
    LoadChartFromStream(target, layout);
    ADD_FAILURE() << "the load did not fail";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("ColorTool1"), std::string::npos) << e.what();
  }
}
