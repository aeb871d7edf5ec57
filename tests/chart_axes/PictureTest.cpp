// An axis panel's axes on a real image: a date-time bottom axis, a value axis, a
// logarithmic right axis and a custom axis, with grids and two lines drawn through the maps.
// Set AXES_PICTURE to a file name to keep the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "AxisTestChart.h"
#include "QtTestEnv.h"

TEST(AxisPicture, ChartWithFourAxes) {
  const int w = 640, h = 400;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas device(&image);
  // The chart's own canvas draws on the image: framed labels draw through their chart.
  TAxisTestChart chart;
  TCanvas3D& canvas = *chart.Canvas();
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, w, h});
  canvas.ResetState();
  chart.Rect = TRect{20, 30, w - 20, h - 20};
  chart.DateTime = true;
  TChartAxis* bottom = chart.BottomAxis();
  TChartAxis* left = chart.LeftAxis();
  TChartAxis* right = chart.RightAxis();
  chart.TopAxis()->SetVisible(false);
  bottom->SetMinMax(45000.25, 45000.75);  // 06:00 .. 18:00
  bottom->Title()->SetCaption("Time");
  left->SetMinMax(-40, 60);
  left->Title()->SetCaption("Temperature");
  right->SetMinMax(1, 10000);
  right->SetLogarithmic(true);
  right->Grid()->SetVisible(false);
  right->MinorTicks()->SetVisible(true);
  right->Title()->SetCaption("Flow");
  auto* custom = new TChartAxis(chart.CustomAxes());
  custom->LabelsFont()->SetName(kTestFont);
  custom->SetMinMax(0, 5);
  custom->SetStartPosition(0);
  custom->SetEndPosition(45);
  custom->SetPositionPercent(50);
  custom->Grid()->SetVisible(false);
  custom->Axis()->SetColor(clBlue);
  custom->LabelsFont()->SetColor(clBlue);
  chart.LayoutAxes();
  custom->CalcRect(chart.Rect, false);
  custom->InternalCalcPositions();

  for (int i = 0; i < chart.AxisCount(); ++i) {
    TChartAxis* a = chart.AxisAt(i);
    if (!a->VisibleNow) continue;
    a->Draw(true);
  }
  // Two lines through the maps: a sine on the left axis, a power curve on the right one.
  const TAxisMap x = bottom->Map(), y = left->Map(), ly = right->Map();
  TPointArray sine, power;
  for (int k = 0; k <= 60; ++k) {
    const double t = 45000.25 + k * 0.5 / 60;
    sine.push_back(TPoint{x.CalcPosValue(t), y.CalcPosValue(50 * std::sin(k / 6.0))});
    power.push_back(TPoint{x.CalcPosValue(t), ly.CalcPosValue(std::pow(10, k / 15.0))});
  }
  canvas.Pen()->SetWidth(2);
  canvas.Pen()->SetColor(clRed);
  canvas.Polyline(sine);
  canvas.Pen()->SetColor(clGreen);
  canvas.Polyline(power);
  static_cast<TKivCanvas3D&>(canvas).EndPaint();

  if (const char* path = std::getenv("AXES_PICTURE")) image.save(path);

  // The dotted grid of the left axis crosses the chart at the label 0.
  const int gy = left->CalcPosValue(0);
  int grey = 0;
  for (int px = chart.Rect.Left + 2; px < chart.Rect.Right - 2; ++px)
    if (image.pixel(px, gy) == qRgb(128, 128, 128)) ++grey;
  EXPECT_GT(grey, (chart.Rect.Right - chart.Rect.Left) / 4);
  // The custom axis' blue line runs along its span.
  const int cx = custom->AxisLinePos;
  EXPECT_EQ(image.pixel(cx, custom->CenterPixel()), qRgb(0, 0, 255));
  // Something dark is written left of the left axis line (its labels).
  int dark = 0;
  for (int px = 0; px < left->AxisLinePos - 5; ++px)
    for (int py = chart.Rect.Top; py < chart.Rect.Bottom; ++py)
      if (qGray(image.pixel(px, py)) < 100) ++dark;
  EXPECT_GT(dark, 50);
}

// Labels turned by 90 and 45 degrees and an axis on the other side, with titles and framed
// custom items. Set AXES_PICTURE2 to keep the picture.
TEST(AxisPicture, RotatedLabelsAndOtherSide) {
  const int w = 520, h = 360;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas device(&image);
  // The chart's own canvas draws on the image: framed labels draw through their chart.
  TAxisTestChart chart;
  TCanvas3D& canvas = *chart.Canvas();
  canvas.SetUseBuffer(false);
  canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, w, h});
  canvas.ResetState();
  chart.Rect = TRect{20, 20, w - 20, h - 20};
  TChartAxis* bottom = chart.BottomAxis();
  TChartAxis* top = chart.TopAxis();
  TChartAxis* left = chart.LeftAxis();
  chart.RightAxis()->SetVisible(false);
  bottom->SetMinMax(0, 2000);
  bottom->SetLabelsAngle(90);
  bottom->Title()->SetCaption("Turned by 90");
  top->SetMinMax(0, 1);
  top->SetLabelsAngle(45);
  top->SetAxisValuesFormat("0.00");
  top->Title()->SetCaption("Other side, 45");
  left->SetMinMax(0, 10);
  left->Items()->Add(2, "two");
  left->Items()->Add(5, "five");
  left->Items()->Add(8);
  for (int i = 0; i < left->Items()->Count(); ++i) {
    left->Items()->Item(i)->SetTransparent(false);
    left->Items()->Item(i)->SetColor(clYellow);
    left->Items()->Item(i)->Font()->SetName(kTestFont);
  }
  chart.LayoutAxes();
  for (int i = 0; i < chart.AxisCount(); ++i) {
    TChartAxis* a = chart.AxisAt(i);
    if (!a->VisibleNow) continue;
    a->Draw(true);
  }
  static_cast<TKivCanvas3D&>(canvas).EndPaint();
  if (const char* path = std::getenv("AXES_PICTURE2")) image.save(path);

  // The turned bottom labels lie below the line and do not reach into the chart.
  int dark = 0;
  for (int px = chart.Rect.Left; px < chart.Rect.Right; ++px)
    for (int py = bottom->AxisLinePos + bottom->SizeTickAxis(); py < h; ++py)
      if (qGray(image.pixel(px, py)) < 100) ++dark;
  EXPECT_GT(dark, 100);
  // The custom items are framed in yellow.
  EXPECT_EQ(image.pixel(left->LabelsPos + 1, left->CalcPosValue(5)), qRgb(255, 255, 0));
}
