// A whole axis panel drawn through its pipeline: two series on a date-time bottom axis, one
// on the left axis and one on a logarithmic right axis, and a third on a custom axis.
// Set PIPELINE_PICTURE to a file name to keep the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "KivRecCanvas.h"
#include "PipelineChart.h"
#include "QtTestEnv.h"

namespace {
void Build(TPipelineChart& chart) {
  auto* temperature = new TStubSeries;
  auto* flow = new TStubSeries;
  auto* level = new TStubSeries;
  for (TStubSeries* s : {temperature, flow, level}) {
    chart.AddSeries(s);
    s->XValues()->SetDateTime(true);
  }
  temperature->SetSeriesColor(clRed);
  flow->SetSeriesColor(clBlue);
  level->SetSeriesColor(clGreen);
  flow->SetVertAxis(aRightAxis);
  for (int k = 0; k <= 48; ++k) {
    const double t = 45000.25 + k * 0.5 / 48;  // 06:00 .. 18:00
    temperature->AddXY(t, 10 + 25 * std::sin(k * 0.2));
    flow->AddXY(t, std::pow(10.0, 0.5 + 3.0 * k / 48));
    level->AddXY(t, 2.5 + 2 * std::cos(k * 0.3));
  }
  chart.BottomAxis()->Title()->SetCaption("Time");
  chart.LeftAxis()->Title()->SetCaption("Temperature");
  TChartAxis* right = chart.RightAxis();
  right->SetLogarithmic(true);
  right->Grid()->SetVisible(false);
  right->MinorTicks()->SetVisible(true);
  right->Title()->SetCaption("Flow");
  auto* custom = static_cast<TChartAxis*>(chart.CustomAxes()->Add());
  custom->LabelsFont()->SetName(kTestFont);
  custom->SetStartPosition(0);
  custom->SetEndPosition(40);
  custom->SetPositionPercent(50);
  custom->Grid()->SetVisible(false);
  custom->Axis()->SetColor(clGreen);
  level->SetCustomVertAxis(custom);
}
}  // namespace

TEST(PipelinePicture, DateTimeLogarithmicAndCustomAxes) {
  TPipelineChart chart;
  chart.SetColor(clWhite);
  Build(chart);
  std::unique_ptr<TBitmap> bmp = chart.Render(640, 400);
  const QImage image = bmp->Image().copy();
  if (const QByteArray path = qgetenv("PIPELINE_PICTURE"); !path.isEmpty()) image.save(QString::fromUtf8(path));

  // Every series' colour is on the picture, inside the chart rectangle.
  auto count = [&](QRgb rgb) {
    int n = 0;
    for (int y = chart.ChartArea.Top; y < chart.ChartArea.Bottom; ++y)
      for (int x = chart.ChartArea.Left; x < chart.ChartArea.Right; ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
  };
  EXPECT_GT(count(qRgb(255, 0, 0)), 100);
  EXPECT_GT(count(qRgb(0, 0, 255)), 100);
  EXPECT_GT(count(qRgb(0, 128, 0)), 50);
  // The axes took their room: the chart rectangle shrank on the left, right and bottom.
  EXPECT_GT(chart.ChartArea.Left, 40);
  EXPECT_LT(chart.ChartArea.Right, 600);
  // The right axis is logarithmic over the flow's range, the bottom one spans the day.
  EXPECT_NEAR(chart.RightAxis()->WorkMinimum, std::pow(10.0, 0.5), 1e-9);
  EXPECT_NEAR(chart.BottomAxis()->WorkMaximum, 45000.75, 1e-9);
}

TEST(PipelinePicture, LabelsOfTheDateTimeAndLogarithmicAxes) {
  TPipelineChart chart;
  Build(chart);
  auto* canvas = new TKivRecordingCanvas;
  chart.SetInternalCanvas(canvas);
  chart.SetBounds(0, 0, 640, 400);
  chart.Draw(nullptr, TRect{0, 0, 640, 400});
  QStringList texts;
  // TextOut(x,y,text,size=...) and RotateLabel(x,y,text,angle): the text may hold commas.
  for (const QString& l : canvas->Log) {
    const int start = int(l.indexOf(',', l.indexOf(',') + 1)) + 1;
    if (l.startsWith("TextOut(")) texts << l.mid(start, l.lastIndexOf(",size=") - start);
    if (l.startsWith("RotateLabel(")) texts << l.mid(start, l.lastIndexOf(',') - start);
  }
  EXPECT_TRUE(texts.contains("12:00")) << texts.join(" ").toStdString();
  EXPECT_TRUE(texts.contains("13:00"));
  EXPECT_FALSE(texts.contains("12:59:59"));
  EXPECT_TRUE(texts.contains("1,000"));
  EXPECT_TRUE(texts.contains("Flow"));
}
