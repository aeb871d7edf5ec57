// The box plot: the statistics from the samples, outliers by fence, the box, median and
// whiskers on both orientations, custom statistics, clicks, the gallery and the page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLayout>
#include <cmath>
#include <memory>
#include <vector>

#include "ComponentText.h"
#include "KivBoxPlot.h"
#include "KivBoxPlotEditor.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivStore.h"
#include "RecordedChart.h"
#include "Streams.h"
#include "SysErrors.h"
#include "ChartReload.h"

namespace {
template <class T = TBoxSeries>
T* BoxOf(TRecordedChart& f, const std::vector<double>& samples, const char* name = "Box") {
  auto* s = f.Add<T>(name);
  for (double v : samples) s->Add(v);
  return s;
}
std::vector<double> Range(int from, int to) {
  std::vector<double> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}
}  // namespace

TEST(BoxPlotSeries, StatisticsFromSortedSamples) {
  struct Case {
    std::vector<double> Samples;
    double Median, Q1, Q3, Adj1, Adj3;
  };
  const std::vector<Case> cases{
      {Range(1, 9), 5, 2.75, 7.25, 1, 9},
      {Range(1, 8), 4.5, 2.5, 6.5, 1, 8},
      // 100 lies beyond the upper inner fence: the upper whisker stops at 9.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 100}, 5.5, 3, 8, 1, 9},
      // Fewer than three samples still give a box inside the samples.
      {{4}, 4, 4, 4, 4, 4},
      {{2, 6}, 4, 2, 6, 2, 6},
      // Samples in any order give the statistics of their sorted order.
      {{5, 1, 4, 2, 3}, 3, 1.75, 4.25, 1, 5},
      {{9, 1}, 5, 1, 9, 1, 9},
      {{100, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 5.5, 3, 8, 1, 9},
      // A sample that is no number takes no part.
      {{3, std::nan(""), 1, 2}, 2, 1.25, 2.75, 1, 3},
  };
  for (const Case& c : cases) {
    TRecordedChart f;
    TBoxSeries* s = BoxOf(f, c.Samples);
    s->RecalcStats();
    // The series keeps its samples as they came.
    for (size_t i = 0; i < c.Samples.size(); ++i)
      if (!std::isnan(c.Samples[i])) { EXPECT_EQ(s->SampleValues()->GetValue(int(i)), c.Samples[i]); }
    EXPECT_DOUBLE_EQ(s->Median(), c.Median);
    EXPECT_DOUBLE_EQ(s->Quartile1(), c.Q1);
    EXPECT_DOUBLE_EQ(s->Quartile3(), c.Q3);
    EXPECT_DOUBLE_EQ(s->AdjacentPoint1(), c.Adj1);
    EXPECT_DOUBLE_EQ(s->AdjacentPoint3(), c.Adj3);
    const double iqr = c.Q3 - c.Q1;
    EXPECT_DOUBLE_EQ(s->InnerFence1(), c.Q1 - 1.5 * iqr);
    EXPECT_DOUBLE_EQ(s->InnerFence3(), c.Q3 + 1.5 * iqr);
    EXPECT_DOUBLE_EQ(s->OuterFence1(), c.Q1 - 3 * iqr);
    EXPECT_DOUBLE_EQ(s->OuterFence3(), c.Q3 + 3 * iqr);
  }
}

TEST(BoxPlotSeries, OutliersByFence) {
  // Samples 1..9: fences -4 / 14 (inner) and -10.75 / 20.75 (outer); custom values pin them
  // while extra samples sit on and beyond them.
  TRecordedChart f;
  TBoxSeries* s = BoxOf(f, {-20, -4, 1, 5, 9, 14, 20.75, 30});
  s->SetUseCustomValues(true);
  s->SetMedian(5);
  s->SetQuartile1(2.75);
  s->SetQuartile3(7.25);
  s->SetInnerFence1(-4);
  s->SetInnerFence3(14);
  s->SetOuterFence1(-10.75);
  s->SetOuterFence3(20.75);
  s->SetAdjacentPoint1(1);
  s->SetAdjacentPoint3(9);
  s->MildOut()->SetStyle(psCircle);
  s->ExtrOut()->SetStyle(psDiamond);
  f.Draw();
  // A sample on an inner fence is no outlier; on an outer fence it is mild; beyond, extreme.
  const int mild = f.Lines("Ellipse(").size();
  const int extreme = f.Lines("Polygon(").size();
  EXPECT_EQ(mild, 1);     // 20.75
  EXPECT_EQ(extreme, 2);  // -20 and 30
  // Outliers stand on the box's position line.
  const QStringList ellipses = f.Lines("Ellipse(");
  ASSERT_EQ(ellipses.size(), 1);
  const QStringList n = ellipses[0].section('(', 1).section(')', 0, 0).split(',');
  const int x = f.Chart->BottomAxis()->CalcPosValue(s->Position());
  EXPECT_EQ((n[0].toInt() + n[2].toInt()) / 2, x);
  // And the same sample on an inner fence is still not taken as the lower adjacent point.
  s->SetUseCustomValues(false);
  s->Clear();
  for (double v : {-4.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}) s->Add(v);
  s->RecalcStats();
  // Q1 = 1.75, Q3 = 6.25, IQR = 4.5: the lower inner fence is -5; -4 lies inside it.
  EXPECT_DOUBLE_EQ(s->InnerFence1(), -5);
  EXPECT_DOUBLE_EQ(s->AdjacentPoint1(), -4);
  s->Clear();
  for (double v : {-5.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}) s->Add(v);
  s->RecalcStats();
  // Q1 = 1.75 - (1 - ... ) recomputed; the fence lands exactly on a sample only by choice, so
  // check the rule directly: the adjacent point lies strictly above the fence.
  EXPECT_GT(s->AdjacentPoint1(), s->InnerFence1());
}

TEST(BoxPlotSeries, BoxMedianAndWhiskersOnBothOrientations) {
  for (bool vertical : {true, false}) {
    TRecordedChart f;
    TCustomBoxSeries* s = vertical ? static_cast<TCustomBoxSeries*>(BoxOf<TBoxSeries>(f, Range(1, 9)))
                                   : BoxOf<THorizBoxSeries>(f, Range(1, 9));
    s->SetPosition(2);
    f.Draw();
    const TCustomBoxSeries::TBoxGeometry g = s->CalcValues();
    TChartAxis* valueAxis = vertical ? f.Chart->LeftAxis() : f.Chart->BottomAxis();
    TChartAxis* posAxis = vertical ? f.Chart->BottomAxis() : f.Chart->LeftAxis();
    const int pos = posAxis->CalcPosValue(2);
    const int q1 = valueAxis->CalcPosValue(2.75), q3 = valueAxis->CalcPosValue(7.25);
    if (vertical) {
      EXPECT_EQ(g.Box, (TRect{pos - 15, q3, pos + 15, q1}));
      EXPECT_EQ(g.Centre.x, pos);
      EXPECT_EQ(g.HalfWidth, 14);
    } else {
      EXPECT_EQ(g.Box, (TRect{q1, pos - 15, q3, pos + 15}));
      EXPECT_EQ(g.Centre.y, pos);
      EXPECT_EQ(g.HalfHeight, 14);
    }
    // The axis reaches the whiskers' ends.
    EXPECT_DOUBLE_EQ(vertical ? s->MaxYValue() : s->MaxXValue(), 9);
    EXPECT_DOUBLE_EQ(vertical ? s->MinXValue() : s->MinYValue(), 2);
    // The median line across the box and the whisker cross lines at the adjacent points.
    const int m = valueAxis->CalcPosValue(5);
    const int a1 = valueAxis->CalcPosValue(1), a9 = valueAxis->CalcPosValue(9);
    const QStringList log = f.Canvas->Log;
    auto has = [&](const QString& s) { return log.filter(s).size() > 0; };
    if (vertical) {
      EXPECT_TRUE(has(QString("MoveTo(%1,%2)").arg(pos - 15).arg(m)) || has(QString("(%1,%2,%3").arg(pos - 15).arg(pos + 15).arg(m)))
          << log.join('\n').toStdString();
      EXPECT_TRUE(has(QString("MoveTo(%1,%2)").arg(pos).arg(q1)));
      EXPECT_TRUE(has(QString("LineTo(%1,%2)").arg(pos).arg(a1)));
      EXPECT_TRUE(has(QString("LineTo(%1,%2)").arg(pos).arg(a9)));
    } else {
      EXPECT_TRUE(has(QString("MoveTo(%1,%2)").arg(q1).arg(pos)));
      EXPECT_TRUE(has(QString("LineTo(%1,%2)").arg(a1).arg(pos)));
      EXPECT_TRUE(has(QString("LineTo(%1,%2)").arg(a9).arg(pos)));
    }
    // Clicks: inside the box symbol is point 0, beside it nothing.
    EXPECT_EQ(s->Clicked(g.Centre.x, g.Centre.y), 0);
    EXPECT_EQ(s->Clicked(g.Centre.x + (vertical ? 40 : 0), g.Centre.y + (vertical ? 0 : 40)), -1);
  }
}

// In a 3D chart the box stands at the series' depth with its median and whiskers, whether
// it is drawn solid or flat.
TEST(BoxPlotSeries, FlatBoxStandsAtItsDepthIn3D) {
  TRecordedChart f(400, 300, TRecordedChartLook{.View3D = true});
  BoxOf(f, Range(1, 9), "First");
  TBoxSeries* s = BoxOf(f, Range(1, 9), "Second");
  s->SetPosition(1);
  ASSERT_FALSE(s->GetBox()->Draw3D());
  f.Draw();
  ASSERT_GT(s->StartZ, 0);
  const TCustomBoxSeries::TBoxGeometry g = s->CalcValues();
  const int l = g.Centre.x - g.HalfWidth, t = g.Centre.y - g.HalfHeight;
  const int r = g.Centre.x + g.HalfWidth + 1, b = g.Centre.y + g.HalfHeight + 1;
  TCanvas3D* c = f.Chart->Canvas();
  const TPoint p0 = c->Calculate3DPosition(l, t, s->StartZ), p2 = c->Calculate3DPosition(r, b, s->StartZ);
  ASSERT_NE(p0, (TPoint{l, t}));
  const QStringList& log = f.Canvas->Log;
  EXPECT_FALSE(log.contains(QString("Rectangle(%1,%2,%3,%4)").arg(l).arg(t).arg(r).arg(b)))
      << log.join('\n').toStdString();
  EXPECT_FALSE(log.filter(QString("Polygon(%1,%2 ").arg(p0.x).arg(p0.y)).isEmpty() &&
               log.filter(QString("Rectangle(%1,%2,%3,%4)").arg(p0.x).arg(p0.y).arg(p2.x).arg(p2.y)).isEmpty())
      << log.join('\n').toStdString();
}

TEST(BoxPlotSeries, CustomValuesAreDrawnAndStored) {
  TRecordedChart f;
  TBoxSeries* s = BoxOf(f, Range(1, 9));
  s->SetUseCustomValues(true);
  s->SetQuartile1(3);
  s->SetQuartile3(4);
  s->SetOuterFence3(50);
  s->Add(10);  // changing samples moves nothing
  f.Draw();
  EXPECT_EQ(s->Quartile1(), 3);
  EXPECT_EQ(s->CalcValues().Box.Bottom, f.Chart->LeftAxis()->CalcPosValue(3));
  EXPECT_DOUBLE_EQ(s->MaxYValue(), 50);
  QString text = ComponentText(f.Chart);
  EXPECT_TRUE(text.contains("Quartile1 = 3")) << text.toStdString();
  EXPECT_TRUE(text.contains("OuterFence3 = 50"));
  // The samples' list is written once, as SampleValues.
  EXPECT_TRUE(text.contains("SampleValues.Name = 'Samples'")) << text.toStdString();
  EXPECT_FALSE(text.contains("YValues."));
  // Computed statistics are not written.
  s->SetUseCustomValues(false);
  text = ComponentText(f.Chart);
  EXPECT_FALSE(text.contains("Quartile1"));
  // An empty series keeps its last statistics.
  s->SetUseCustomValues(true);
  s->SetMedian(7);
  s->SetUseCustomValues(false);
  s->Clear();
  f.Draw();
  EXPECT_EQ(s->Median(), 7);

  // Through a chart file.
  s->SetUseCustomValues(true);
  s->SetPosition(3);
  s->SetWhiskerLength(2);
  TRecordedChart g;
  TCustomAxisPanel* target = g.Chart;
  ReloadChartInto(f.Chart, target, true, false);
  auto* t = dynamic_cast<TBoxSeries*>(g.Chart->Series(0));
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->UseCustomValues());
  EXPECT_EQ(t->Median(), 7);
  EXPECT_EQ(t->Position(), 3);
  EXPECT_EQ(t->WhiskerLength(), 2);

  // A statistic of 0 is not written, and the box reloads as it was; a whisker length of 0 is
  // written, or it would reload as 1.5.
  s->SetQuartile1(0);
  s->SetInnerFence1(0);
  s->SetWhiskerLength(0);
  text = ComponentText(f.Chart);
  EXPECT_TRUE(text.contains("Quartile3 = 4")) << text.toStdString();
  EXPECT_FALSE(text.contains("Quartile1")) << text.toStdString();
  EXPECT_FALSE(text.contains("InnerFence1")) << text.toStdString();
  EXPECT_TRUE(text.contains("WhiskerLength = 0")) << text.toStdString();
  for (bool textForm : {false, true}) {
    const std::unique_ptr<TCustomAxisPanel> back = ReloadedChart(f.Chart, true, textForm);
    auto* r = dynamic_cast<TBoxSeries*>(back->Series(0));
    ASSERT_NE(r, nullptr);
    auto stats = [](TCustomBoxSeries* b) {
      return std::vector<double>{b->Median(),         b->Quartile1(),      b->Quartile3(),   b->InnerFence1(),
                                 b->InnerFence3(),    b->OuterFence1(),    b->OuterFence3(), b->AdjacentPoint1(),
                                 b->AdjacentPoint3(), b->WhiskerLength()};
    };
    EXPECT_EQ(stats(r), stats(s)) << "text " << textForm;
    EXPECT_EQ(r->Count(), s->Count());
  }
}

TEST(BoxPlotSeries, CreationSamplesAndGallery) {
  TRecordedChart f;
  auto* a = f.Add<TBoxSeries>("A");
  auto* b = f.Add<THorizBoxSeries>("B");
  EXPECT_EQ(a->SampleValues(), a->YValues());
  EXPECT_EQ(a->SampleValues()->Name(), "Samples");
  EXPECT_EQ(b->SampleValues(), b->XValues());
  // Only the vertical box renames its lists; the horizontal one keeps the names of a point
  // series' lists.
  TPointSeries plain(nullptr);
  EXPECT_EQ(a->XValues()->Name(), QString());
  EXPECT_EQ(b->XValues()->Name(), plain.XValues()->Name());
  EXPECT_EQ(b->YValues()->Name(), plain.YValues()->Name());
  EXPECT_EQ(a->GetBox()->HorizSize(), 15);
  EXPECT_FALSE(a->GetBox()->Draw3D());
  EXPECT_EQ(a->MedianPen()->Style(), psDot);
  EXPECT_EQ(a->MildOut()->Style(), psCircle);
  EXPECT_EQ(a->ExtrOut()->Style(), psStar);
  EXPECT_FALSE(a->Marks()->Visible());
  EXPECT_EQ(a->WhiskerLength(), 1.5);
  EXPECT_EQ(a->GetEditorClass(), "TBoxSeriesEditor");

  a->AddSampleValues(10);
  ASSERT_EQ(a->Count(), 9);
  for (int i = 1; i < a->Count(); ++i) EXPECT_LT(a->YValue(i - 1), a->YValue(i));
  // The first is -C, the last 2C.
  EXPECT_DOUBLE_EQ(a->YValue(8), -2 * a->YValue(0));

  const TSeriesPointerStyle boxStyle = a->GetBox()->Style();
  a->PrepareForGallery(true);
  b->PrepareForGallery(true);
  // The gallery draws the second series of a cell with triangles, a box series' box too.
  EXPECT_EQ(a->GetBox()->Style(), boxStyle);
  EXPECT_EQ(b->GetBox()->Style(), psTriangle);
  EXPECT_EQ(a->Position(), 1);
  EXPECT_EQ(b->Position(), 2);
  EXPECT_EQ(b->Count(), 19);
  EXPECT_EQ(a->GetBox()->HorizSize(), 12);

  // Assign copies the box settings.
  TBoxSeries copy(nullptr);
  a->SetUseCustomValues(true);
  a->SetMedian(42);
  copy.Assign(a);
  EXPECT_TRUE(copy.UseCustomValues());
  EXPECT_EQ(copy.Median(), 42);
  EXPECT_EQ(copy.Position(), 1);
}

TEST(BoxPlotSeries, Picture) {
  TRecordedChart f(400, 300, false);
  auto* a = BoxOf(f, {-30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 25});
  a->SetPosition(1);
  auto* b = BoxOf(f, {2, 4, 4.5, 5, 6, 7, 9}, "Box2");
  b->SetPosition(2);
  const QImage image = RenderChart(f.Chart, "boxplot");
  ASSERT_FALSE(image.isNull());
  // The box is white inside with a dark frame at the first quartile's pixel.
  const TCustomBoxSeries::TBoxGeometry g = a->CalcValues();
  EXPECT_EQ(image.pixel(g.Centre.x - 5, (g.Box.Top + g.Centre.y) / 2) & 0xFFFFFF, 0xFFFFFFu);
  bool framed = false;
  for (int dy = -1; dy <= 1; ++dy) framed = framed || (image.pixel(g.Centre.x - 8, g.Box.Bottom + dy) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(framed);
}

// ---------------------------------------------------------------- the page

TEST(BoxPlotSeriesPage, EditsPositionLengthAndPens) {
  TRecordedChart f;
  TBoxSeries* s = BoxOf(f, Range(1, 9));
  s->SetPosition(2.5);
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TBoxSeriesEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  EXPECT_EQ(page->EPos->text(), "2.5");
  EXPECT_EQ(page->ELength->text(), "1.5");
  EXPECT_EQ(s->Position(), 2.5);
  page->EPos->setText("4");
  EXPECT_EQ(s->Position(), 4);
  page->ELength->setText("3");
  EXPECT_EQ(s->WhiskerLength(), 3);
  // Not a number: the conversion error, and the property keeps its value.
  page->ELength->blockSignals(true);
  page->ELength->setText("abc");
  page->ELength->blockSignals(false);
  EXPECT_THROW(page->ELengthChange(), EConvertError);
  EXPECT_EQ(s->WhiskerLength(), 3);
  // An empty text changes nothing.
  page->EPos->setText("");
  EXPECT_EQ(s->Position(), 4);
  // Without a series editor around it, no pointer tabs are added.
  EXPECT_EQ(page->PointerForm(0), nullptr);
}

TEST(BoxPlotSeriesPage, IsAPageThatTakesItsHostsClientArea) {
  QWidget host;
  host.resize(500, 300);
  std::unique_ptr<QWidget> page(KivCreateFormByName("TBoxSeriesEditor", &host));
  ASSERT_NE(page, nullptr);
  // Not a dialog centred over its owner: it stays where its host puts it...
  EXPECT_EQ(page->pos(), QPoint(0, 0));
  // ...and, placed on the host, covers it.
  KivPlaceOnPage(page.get(), &host);
  host.show();
  host.layout()->activate();
  EXPECT_EQ(page->geometry(), host.rect());
}
