// Axes keep the layout of their value labels (increment, widest text, values and texts) from
// paint to paint. Whatever decides the labels may change between two paints: the chart painted
// before must then show exactly what a chart painted for the first time with the same settings
// shows, labels, rectangle and pixels (both drawn in this run, so fonts do not enter).
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "FormatSettings.h"
#include "PipelineChart.h"
#include "QtTestEnv.h"

namespace {

// A day of hourly values on a date-time bottom axis, a numeric left axis.
TStubSeries* BuildDayChart(TPipelineChart& chart) {
  chart.SetColor(clWhite);
  auto* s = new TStubSeries;
  chart.AddSeries(s);
  s->XValues()->SetDateTime(true);
  for (int k = 0; k <= 24; ++k) s->AddXY(45000 + k / 24.0, 12.5 + 30 * k + (k % 3) * 7.25);
  for (TChartAxis* a : {chart.BottomAxis(), chart.LeftAxis()}) a->LabelsFont()->SetName(kTestFont);
  chart.BottomAxis()->SetDateTimeFormat("dd hh:nn");
  chart.LeftAxis()->SetAxisValuesFormat("0.0");
  return s;
}

struct TLayoutPicture {
  QImage Image;
  QStringList Bottom, Left;
  TRect Area{};
};

TLayoutPicture PaintLayout(TPipelineChart& chart, int width) {
  TLayoutPicture p;
  p.Image = chart.Render(width, 300)->Image().copy();
  for (auto [axis, texts] : {std::pair{chart.BottomAxis(), &p.Bottom}, std::pair{chart.LeftAxis(), &p.Left}})
    for (int i = 0; i < axis->Items()->Count(); ++i) *texts << axis->Items()->Item(i)->Text();
  p.Area = chart.ChartArea;
  return p;
}

bool SameLayoutPicture(const TLayoutPicture& a, const TLayoutPicture& b) {
  return a.Image == b.Image && a.Bottom == b.Bottom && a.Left == b.Left && a.Area.Left == b.Area.Left &&
         a.Area.Right == b.Area.Right && a.Area.Top == b.Area.Top && a.Area.Bottom == b.Area.Bottom;
}

struct TLayoutCase {
  const char* Name;
  // Changes the chart; what it returns lives until both pictures are painted.
  std::function<std::shared_ptr<void>(TPipelineChart&, TStubSeries*)> Change;
  int Width = 400;
};

std::shared_ptr<void> NoHold() {
  return nullptr;
}

TEST(AxisLabelLayout, EveryChangeBetweenPaintsShows) {
  const TLayoutCase cases[] = {
      {"new values widen the range",
       [](TPipelineChart&, TStubSeries* s) {
         s->AddXY(45001.5, 2500);
         return NoHold();
       }},
      {"a fixed range", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->SetMinMax(-1000, 1000);
         return NoHold();
       }},
      {"a zoom into the time axis", [](TPipelineChart& c, TStubSeries*) {
         c.BottomAxis()->SetMinMax(45000.25, 45000.5);
         return NoHold();
       }},
      {"a wider chart", [](TPipelineChart&, TStubSeries*) { return NoHold(); }, 700},
      {"a larger font", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->LabelsFont()->SetSize(14);
         c.BottomAxis()->LabelsFont()->SetSize(12);
         return NoHold();
       }},
      {"another font", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->LabelsFont()->SetName("DejaVu Sans Mono");
         return NoHold();
       }},
      {"a bold font", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->LabelsFont()->SetStyle(FontStyleBit(fsBold));
         return NoHold();
       }},
      {"the font zoom", [](TPipelineChart& c, TStubSeries*) {
         c.View3DOptions()->SetFontZoom(160);
         return NoHold();
       }},
      {"the values format", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->SetAxisValuesFormat("0.00");
         return NoHold();
       }},
      {"the decimal separator", [](TPipelineChart&, TStubSeries*) {
         return std::static_pointer_cast<void>(std::make_shared<ScopedFormatSettings>(
             [](TFormatSettings& fs) { fs.DecimalSeparator = ","; }));
       }},
      {"the date-time format", [](TPipelineChart& c, TStubSeries*) {
         c.BottomAxis()->SetDateTimeFormat("hh:nn");
         return NoHold();
       }},
      {"plain numbers instead of date-times", [](TPipelineChart&, TStubSeries* s) {
         s->XValues()->SetDateTime(false);
         return NoHold();
       }},
      {"a wanted increment", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->SetDesiredIncrement(250);
         return NoHold();
       }},
      {"a logarithmic scale", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->SetLogarithmic(true);
         return NoHold();
       }},
      {"turned labels", [](TPipelineChart& c, TStubSeries*) {
         c.BottomAxis()->SetLabelsAngle(90);
         c.LeftAxis()->SetLabelsAngle(90);
         return NoHold();
       }},
      {"a wider separation", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->SetLabelsSeparation(200);
         return NoHold();
       }},
      {"multi-line labels", [](TPipelineChart& c, TStubSeries*) {
         c.BottomAxis()->SetLabelsMultiLine(true);
         return NoHold();
       }},
      {"alternate rows", [](TPipelineChart& c, TStubSeries*) {
         c.BottomAxis()->SetLabelsAlternate(true);
         c.LeftAxis()->SetLabelsAlternate(true);
         return NoHold();
       }},
      {"no rounding of the first label", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->SetMinMax(3.3, 777.7);
         c.LeftAxis()->SetRoundFirstLabel(false);
         return NoHold();
       }},
      {"inexact date-times", [](TPipelineChart& c, TStubSeries*) {
         c.BottomAxis()->SetMinMax(45000.013, 45000.91);
         c.BottomAxis()->SetExactDateTime(false);
         return NoHold();
       }},
      {"an inverted axis", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->SetInverted(true);
         return NoHold();
       }},
      {"a label event", [](TPipelineChart& c, TStubSeries*) {
         c.OnGetAxisLabel = [](TChartAxis*, TChartSeries*, int, QString& text) { text += " u"; };
         return NoHold();
       }},
      {"labels hidden", [](TPipelineChart& c, TStubSeries*) {
         c.LeftAxis()->SetLabels(false);
         return NoHold();
       }},
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPipelineChart kept;
    TStubSeries* keptSeries = BuildDayChart(kept);
    // Painted twice, so that its layout is kept.
    PaintLayout(kept, 400);
    const TLayoutPicture before = PaintLayout(kept, 400);
    const std::shared_ptr<void> hold = c.Change(kept, keptSeries);
    const TLayoutPicture after = PaintLayout(kept, c.Width);
    TPipelineChart fresh;
    TStubSeries* freshSeries = BuildDayChart(fresh);
    const std::shared_ptr<void> holdFresh = c.Change(fresh, freshSeries);
    const TLayoutPicture first = PaintLayout(fresh, c.Width);
    EXPECT_FALSE(SameLayoutPicture(after, before)) << "the change shows nothing";
    EXPECT_TRUE(SameLayoutPicture(after, first)) << "left " << after.Left.join('|').toStdString() << " against "
                                           << first.Left.join('|').toStdString() << "; bottom "
                                           << after.Bottom.join('|').toStdString() << " against "
                                           << first.Bottom.join('|').toStdString();
  }
}

// Repaints that go back and forth between two ranges and sizes (a pan there and back) show each
// as it was shown first.
TEST(AxisLabelLayout, BackAndForth) {
  TPipelineChart chart;
  BuildDayChart(chart);
  auto range = [&](int i) {
    if (i == 0)
      chart.LeftAxis()->SetMinMax(-500, 1200);
    else
      chart.LeftAxis()->SetMinMax(0, 90);
  };
  range(0);
  const TLayoutPicture p0 = PaintLayout(chart, 400);
  range(1);
  const TLayoutPicture p1 = PaintLayout(chart, 700);
  EXPECT_NE(p0.Left, p1.Left);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    range(k % 2);
    EXPECT_TRUE(SameLayoutPicture(PaintLayout(chart, k % 2 ? 700 : 400), k % 2 ? p1 : p0));
  }
}

}  // namespace
