// Zoom, undo-zoom and the chart's own state, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartFixture.h"
#include "ChartTexts.h"
#include "Classes.h"
#include "ComponentText.h"
#include "KivBar.h"
#include "KivConst.h"
#include "KivPie.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"

namespace {
struct Range {
  double Min, Max;
};
Range Of(const TChartAxis* a) {
  return {a->Minimum(), a->Maximum()};
}
}  // namespace

TEST(ChartZoom, PercentMovesBothEndsByAShareOfTheRange) {
  struct Case {
    double Percent, Min, Max;
  };
  // Left axis 0..100: 110 % takes 10 off each end, 90 % adds 10, 0 % a whole range each side.
  for (const Case c : {Case{100, 0, 100}, Case{110, 10, 90}, Case{90, -10, 110}, Case{0, -100, 200},
                       Case{149, 49, 51}}) {
    SCOPED_TRACE(c.Percent);
    ChartFixture f;
    f.Chart->LeftAxis()->SetMinMax(0, 100);
    f.Paint();
    f.Chart->ZoomPercent(c.Percent);
    EXPECT_NEAR(f.Chart->LeftAxis()->Minimum(), c.Min, 1e-6);
    EXPECT_NEAR(f.Chart->LeftAxis()->Maximum(), c.Max, 1e-6);
    EXPECT_TRUE(f.Chart->Zoomed);
    EXPECT_TRUE(f.Chart->ScalesSaved());
  }
  // From 150 on the ends would meet or cross: nothing changes.
  for (const double percent : {150.0, 400.0}) {
    SCOPED_TRACE(percent);
    ChartFixture f;
    f.Chart->LeftAxis()->SetMinMax(0, 100);
    f.Paint();
    f.Chart->ZoomPercent(percent);
    EXPECT_DOUBLE_EQ(f.Chart->LeftAxis()->Minimum(), 0);
    EXPECT_DOUBLE_EQ(f.Chart->LeftAxis()->Maximum(), 100);
    EXPECT_FALSE(f.Chart->Zoomed);
  }
}

TEST(ChartZoom, TwiceThenUndoOnceRestoresFlagsAndRanges) {
  ChartFixture f;
  TChartAxis* left = f.Chart->LeftAxis();
  left->SetMinMax(0, 100);
  left->SetAutomaticMaximum(true);  // half automatic: the flag must come back too
  f.Paint();
  const Range bottom0 = Of(f.Chart->BottomAxis());
  int undos = 0;
  f.Chart->OnUndoZoom = [&](TComponent*) { ++undos; };
  f.Chart->ZoomRect(TRect{100, 100, 300, 250});
  f.Paint();
  f.Chart->ZoomRect(TRect{120, 120, 200, 200});
  EXPECT_FALSE(left->AutomaticMaximum());
  f.Chart->UndoZoom();
  EXPECT_EQ(undos, 1);
  EXPECT_FALSE(left->Automatic());
  EXPECT_FALSE(left->AutomaticMinimum());
  EXPECT_TRUE(left->AutomaticMaximum());
  EXPECT_DOUBLE_EQ(left->Minimum(), 0);
  EXPECT_TRUE(f.Chart->BottomAxis()->Automatic());
  f.Paint();
  EXPECT_DOUBLE_EQ(f.Chart->BottomAxis()->Minimum(), bottom0.Min);
  EXPECT_DOUBLE_EQ(f.Chart->BottomAxis()->Maximum(), bottom0.Max);

  // Never zoomed: nothing moves, but the event and the repaint still happen.
  f.Chart->UndoZoom();
  EXPECT_EQ(undos, 2);
  EXPECT_DOUBLE_EQ(left->Minimum(), 0);
}

TEST(ChartZoom, AnimationDrawsStepsMinusOneFrames) {
  for (const int steps : {8, 1}) {
    ChartFixture f;
    f.Paint();
    f.Chart->SetAnimatedZoom(true);
    f.Chart->SetAnimatedZoomSteps(steps);
    int draws = 0;
    f.Chart->OnAfterDraw = [&](TComponent*) { ++draws; };
    const double target = f.Chart->BottomAxis()->CalcPosPoint(300);
    f.Chart->ZoomRect(TRect{100, 100, 300, 250});
    EXPECT_EQ(draws, steps - 1);
    EXPECT_DOUBLE_EQ(f.Chart->BottomAxis()->Maximum(), target);
  }
}

// The program may change how far each animated frame moves.
TEST(ChartZoom, AnimatedFrameMovesByTheZoomFactor) {
  ChartFixture f;
  f.Paint();
  auto factor = sysutils::ScopedAssign(AnimatedZoomFactor, 2.0);
  f.Chart->SetAnimatedZoom(true);
  f.Chart->SetAnimatedZoomSteps(2);
  TChartAxis* left = f.Chart->LeftAxis();
  left->SetMinMax(0, 100);
  std::vector<Range> frames;
  f.Chart->OnAfterDraw = [&](TComponent*) { frames.push_back(Of(left)); };
  f.Chart->DoZoom(0, 1, 0, 1, 40, 60, 40, 60);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_DOUBLE_EQ(frames[0].Min, 20);
  EXPECT_DOUBLE_EQ(frames[0].Max, 80);
  EXPECT_DOUBLE_EQ(left->Minimum(), 40);
}

TEST(ChartZoom, DirectionLimitsTheZoomedAxes) {
  ChartFixture f;
  f.Paint();
  f.Chart->Zoom()->Direction = tzdHorizontal;
  f.Chart->ZoomRect(TRect{100, 100, 300, 250});
  EXPECT_FALSE(f.Chart->BottomAxis()->Automatic());
  EXPECT_TRUE(f.Chart->LeftAxis()->Automatic());
}

TEST(ChartComponent, DefaultsAndStreamedExtras) {
  ChartFixture f;
  EXPECT_EQ(f.Chart->DeviceID(), 10);
  EXPECT_EQ(f.Chart->ScrollMouseButton(), mbRight);
  EXPECT_FALSE(f.Chart->RightWall()->Visible());
  EXPECT_TRUE(TChart(nullptr).BackWall()->Transparent());
  EXPECT_EQ(f.Chart->LeftWall()->Color(), TColor(0x80FFFF));
  f.Chart->Walls()->SetSize(8);
  for (TCustomChartWall* w : std::initializer_list<TCustomChartWall*>{
           f.Chart->BackWall(), f.Chart->LeftWall(), f.Chart->BottomWall(), f.Chart->RightWall()})
    EXPECT_EQ(w->Size(), 8);
  EXPECT_EQ(f.Chart->AxisTitleOrName(f.Chart->LeftAxis()), "Left Axis");
  EXPECT_EQ(f.Chart->AxisTitleOrName(f.Chart->TopAxis()), "Top Axis");
  f.Chart->LeftAxis()->Title()->SetCaption("Volts");
  EXPECT_EQ(f.Chart->AxisTitleOrName(f.Chart->LeftAxis()), "Volts");
}

// Assign copies the chart's parts and the panel's settings, not the bevels, border, zoom limits,
// axes' depth positions or shadows' clipping; AssignPartsLeftOut copies those on request.
TEST(ChartComponent, AssignLeavesWhatThePartsLeaveOut) {
  TChart source(nullptr);
  source.SetBevelWidth(5);
  source.SetBorderWidth(7);
  source.Zoom()->MinimumPixels = 40;
  source.Zoom()->UpLeftZooms = true;
  source.TopAxis()->SetZPosition(30);
  source.Shadow()->SetClip(!source.Shadow()->Clip());
  source.SetDeviceID(33);
  source.Title()->SetCaption("Copied");

  const auto check = [&](const TChart& c, bool partsLeftOut) {
    EXPECT_EQ(c.DeviceID(), 33);
    EXPECT_EQ(c.Title()->Caption(), "Copied");
    EXPECT_EQ(c.BevelWidth() == 5, partsLeftOut);
    EXPECT_EQ(c.BorderWidth() == 7, partsLeftOut);
    EXPECT_EQ(c.Zoom()->MinimumPixels == 40, partsLeftOut);
    EXPECT_EQ(c.Zoom()->UpLeftZooms, partsLeftOut);
    EXPECT_EQ(c.TopAxis()->ZPosition() == 30, partsLeftOut);
    EXPECT_EQ(c.Shadow()->Clip() == source.Shadow()->Clip(), partsLeftOut);
  };
  TChart assigned(nullptr);
  assigned.Assign(&source);
  check(assigned, false);
  assigned.AssignPartsLeftOut(&source);
  check(assigned, true);
}

// A colour is free unless another series has it or, when the background counts, it is the
// chart's or the back wall's colour; the legend box and the floor do not count.
TEST(ChartComponent, FreeSeriesColours) {
  ChartFixture f;
  TChart* c = f.Chart;
  c->SetColor(clBtnFace);
  c->BackWall()->SetColor(clSilver);
  c->Legend()->SetColor(clWhite);
  c->BottomWall()->SetColor(clYellow);
  f.Series[0]->SetSeriesColor(clRed);
  f.Series[1]->SetSeriesColor(clGreen);
  f.Series[2]->SetSeriesColor(clBlue);
  struct Case {
    TColor color;
    bool checkBackground;
    TChartSeries* series;
    bool free;
  };
  for (const Case k : {Case{clRed, false, nullptr, false}, Case{clRed, false, f.Series[0], true},
                       Case{clBtnFace, true, nullptr, false}, Case{clBtnFace, false, nullptr, true},
                       Case{clSilver, true, nullptr, false}, Case{clWhite, true, nullptr, true},
                       Case{clYellow, true, nullptr, true}, Case{clFuchsia, true, nullptr, true}}) {
    SCOPED_TRACE(testing::Message() << std::hex << k.color << " " << k.checkBackground);
    EXPECT_EQ(c->IsFreeSeriesColor(k.color, k.checkBackground, k.series), k.free);
  }
}

// A value list may take its values from any list of the series its series is fed by.
TEST(ChartComponent, ValueSourceItemsAreTheListsOfTheFeedingSeries) {
  ChartFixture f;
  auto names = [&](TChartValueList* list) {
    QStringList out;
    f.Chart->FillValueSourceItems(list, [&](const QString& name) { out << name; });
    return out;
  };
  auto* bars = new TBarSeries(f.Form.get());
  f.Chart->AddSeries(bars);
  f.Series[1]->SetDataSource(bars);
  EXPECT_EQ(names(f.Series[1]->YValues()), (QStringList{"X", "Bar"}));
  EXPECT_EQ(names(f.Series[1]->XValues()), (QStringList{"X", "Bar"}));
  f.Series[2]->SetDataSource(f.Series[0]);
  EXPECT_EQ(names(f.Series[2]->YValues()), (QStringList{"X", "Y"}));
  // Fed by nothing, or by no series: no names.
  EXPECT_TRUE(names(f.Series[0]->YValues()).isEmpty());
  EXPECT_TRUE(names(nullptr).isEmpty());
  // A series is offered no sources by the chart, even one that is fed by another series.
  QStringList sources;
  TCustomAxisPanel* panel = f.Chart;
  for (TChartSeries* s : {f.Series[0], f.Series[1], f.Series[2]})
    panel->FillSeriesSourceItems(s, [&](const QString& name) { sources << name; });
  EXPECT_TRUE(sources.isEmpty()) << sources.join(',').toStdString();
}

TEST(ChartComponent, DegenerateSizesDoNotDivideByZero) {
  for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(30, 12)}) {
    SCOPED_TRACE(size.width());
    ChartFixture f(size.width(), size.height());
    f.Chart->Legend()->SetAlignment(laTop);
    f.Paint();
    f.Chart->Legend()->SetAlignment(laRight);
    f.Paint();
    std::unique_ptr<TBitmap> bmp(f.Chart->KivCreateBitmap(clWhite, TRect{0, 0, 0, 0}, pfDevice));
    f.Chart->CalcProportionalMargins();
    // Zooming out of an axis that has no pixels leaves finite, ordered ranges.
    f.Chart->ZoomPercent(0);
    for (const TChartAxis* a : {f.Chart->LeftAxis(), f.Chart->BottomAxis()}) {
      EXPECT_TRUE(std::isfinite(a->Minimum()) && std::isfinite(a->Maximum()));
      EXPECT_LE(a->Minimum(), a->Maximum());
    }
  }
}

TEST(ChartComponent, StreamsDeviceIdAlwaysAndReadsBackColor) {
  TChart chart(nullptr);
  chart.SetName("Chart1");
  const QStringList lines = PropertyLines(&chart);
  EXPECT_TRUE(lines.contains("DeviceID = 10")) << lines.join("\n").toStdString();
  for (const QString& l : lines) EXPECT_FALSE(l.startsWith("BackColor")) << l.toStdString();

  // A stream without DeviceID keeps 10; BackColor as an identifier or a number sets the back
  // wall's colour and nothing else.
  for (const QString& value : {QString("clRed"), QString("255")}) {
    TChart read(nullptr);
    read.SetDeviceID(3);
    ReadComponentText("object Chart1: TChart\n  BackColor = " + value + "\nend\n", &read);
    EXPECT_EQ(read.BackWall()->Color(), clRed);
    EXPECT_EQ(read.Color(), TChart(nullptr).Color());
    EXPECT_EQ(read.DeviceID(), 3);
  }
  chart.SetColorPaletteIndex(5);
  EXPECT_TRUE(PropertyLines(&chart).contains("ColorPaletteIndex = 5"));
  TChart back(nullptr);
  ReadComponentText(ComponentText(&chart), &back);
  EXPECT_EQ(back.ColorPaletteIndex(), 5);
  EXPECT_EQ(back.ChartPalette.size(), ClassicPalette.size());
}

TEST(ChartZoom, OnlyAPieStartsNeitherZoomNorPanning) {
  ChartFixture f;
  for (TLineSeries* s : f.Series) s->SetActive(false);
  auto* pie = new TPieSeries(f.Form.get());
  pie->Add(3);
  pie->Add(5);
  f.Chart->AddSeries(pie);
  f.Paint();
  const int x = f.Chart->ChartAreaCenterX(), y = f.Chart->ChartAreaCenterY();
  f.Chart->MouseDown(mbLeft, ssLeft, x - 60, y - 60);
  EXPECT_FALSE(f.Chart->Zoom()->Active);
  f.Chart->MouseMove(ssLeft, x + 60, y + 60);
  f.Chart->MouseUp(mbLeft, 0, x + 60, y + 60);
  EXPECT_FALSE(f.Chart->Zoomed);
  f.Chart->MouseDown(mbRight, ssRight, x, y);
  EXPECT_FALSE(f.Chart->Panning()->Active);
  f.Chart->MouseUp(mbRight, 0, x, y);
}
