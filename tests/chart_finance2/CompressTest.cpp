// Compression of prices into coarser candles: weeks that run Monday to Sunday, fixed point
// counts, plain series as sources, the volume alongside, the keys of the calendar periods, and
// the option page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <memory>

#include "CandleCh.h"
#include "DateTime.h"
#include "FunctionTestEnv.h"
#include "KivCCIFunction.h"
#include "KivCLVFunction.h"
#include "KivCompressOHLC.h"
#include "KivFormClasses.h"
#include "KivOBVFunction.h"
#include "KivPVOFunction.h"
#include "KivPointFigure.h"
#include "StatCharMACD.h"

namespace {

struct TCandleOut {
  double Date, Open, High, Low, Close;
};

void ExpectCandles(const TOHLCSeries* s, const std::vector<TCandleOut>& want) {
  ASSERT_EQ(s->Count(), int(want.size()));
  for (int i = 0; i < s->Count(); ++i) {
    const TCandleOut& w = want[size_t(i)];
    EXPECT_EQ(s->DateValues()->GetValue(i), w.Date) << i;
    EXPECT_EQ(s->OpenValues()->GetValue(i), w.Open) << i;
    EXPECT_EQ(s->HighValues()->GetValue(i), w.High) << i;
    EXPECT_EQ(s->LowValues()->GetValue(i), w.Low) << i;
    EXPECT_EQ(s->CloseValues()->GetValue(i), w.Close) << i;
  }
}

struct Compress : testing::Test {
  TFunctionChart c;
  TCandleSeries* Out = new TCandleSeries(c.Chart);
  Compress() {
    Out->SetName("Compressed");
    c.Chart->AddSeries(Out);
  }
  TCompressFunction* Use(TChartSeries* source) {
    auto* f = new TCompressFunction(c.Chart);
    Out->SetFunction(f);
    Out->SetDataSource(source);
    Out->CheckDataSource();
    return f;
  }
};

// 9 December 2026 is a Wednesday: the values 1 .. 7 from it to the Tuesday after make one
// candle up to Sunday and one of Monday and Tuesday, each with the date and label of its last
// point.
TEST_F(Compress, WeeksRunMondayToSundayFromALineSeries) {
  const TDateTime wednesday = EncodeDate(2026, 12, 9);
  ASSERT_EQ(DayOfTheWeek(wednesday), 3);
  for (int i = 0; i < 7; ++i) c.Source->AddXY(wednesday + i, i + 1, QString("p%1").arg(i));
  auto* f = Use(c.Source);
  EXPECT_EQ(f->Compress(), ocWeek);
  ExpectCandles(Out, {{wednesday + 4, 1, 5, 1, 5}, {wednesday + 6, 6, 7, 6, 7}});
  EXPECT_EQ(Out->GetXLabel(0), "p4");
  EXPECT_EQ(Out->GetXLabel(1), "p6");
  f->SetCompress(ocDay);
  EXPECT_EQ(Out->Count(), 7);
}

TEST_F(Compress, FixedPointCountsFromCandles) {
  std::vector<TCandleRow> rows;
  for (int i = 0; i < 12; ++i) rows.push_back({10.0 + i, 12.0 + i + (i == 3 ? 10 : 0), 9.0 + i - (i == 1 ? 5 : 0), 11.0 + i});
  TOHLCSeries* candles = AddCandles(c, rows);
  auto* f = Use(candles);
  f->SetPeriod(5);
  // Open of the first, close of the last, extremes of the group.
  ExpectCandles(Out, {{4, 10, 25, 5, 15}, {9, 15, 21, 14, 20}, {11, 20, 23, 19, 22}});
}

TEST_F(Compress, MonthsOfDifferentYearsMeetInOneCandle) {
  c.Source->AddXY(EncodeDate(2025, 1, 20), 3);
  c.Source->AddXY(EncodeDate(2026, 1, 5), 8);
  c.Source->AddXY(EncodeDate(2026, 2, 5), 4);
  auto* f = Use(c.Source);
  f->SetCompress(ocMonth);
  ExpectCandles(Out, {{EncodeDate(2026, 1, 5), 3, 8, 3, 8}, {EncodeDate(2026, 2, 5), 4, 4, 4, 4}});
  f->SetCompress(ocYear);
  EXPECT_EQ(Out->Count(), 2);
}

// The key of each calendar and clock period, through the number of candles a run of points
// gives.
TEST_F(Compress, CalendarAndClockKeys) {
  const TDateTime base = EncodeDate(2026, 3, 2) + 10.0 / 24;
  struct TCase {
    TCompressionPeriod Period;
    double Step;  // days between points
    int Points, Candles;
  };
  const double minute = 1.0 / 1440, second = minute / 60;
  const TCase cases[] = {
      {ocBiMonth, 20, 9, 3},          // March .. August: (3,4) (5,6) (7,8)
      {ocQuarter, 20, 9, 3},          // March; April .. June; July .. August
      {ocSecond, second, 5, 5},
      {ocTenSecond, second, 25, 3},   // 0-9, 10-19, 20-24
      {ocMinute, minute, 3, 3},
      {ocFiveMinutes, minute, 12, 3}, // 0-4, 5-9, 10-11
      {ocHalfHour, minute, 61, 3},
      {ocHour, minute * 30, 5, 3},    // 10:00 10:30 | 11:00 11:30 | 12:00
      {ocSixHour, 1.0 / 24, 10, 3},   // 10, 11 | 12 .. 17 | 18, 19
      {ocTwelveHour, 1.0 / 24, 16, 3},  // 10, 11 | 12 .. 23 | 0, 1
  };
  auto* f = Use(c.Source);
  for (const TCase& t : cases) {
    c.Source->Clear();
    for (int i = 0; i < t.Points; ++i) c.Source->AddXY(base + i * t.Step, i);
    f->SetCompress(t.Period);
    Out->CheckDataSource();
    EXPECT_EQ(Out->Count(), t.Candles) << CompressionPeriodInfo.Names[t.Period];
  }
}

// Dates beyond the calendar (day numbers of seconds, years before 1 or after 9999) still have a
// day, a weekday and a time of day. They have no month or year: each such point makes a candle
// of its own, so no point is lost and nothing is thrown.
TEST_F(Compress, DatesBeyondTheCalendar) {
  struct TCase {
    const char* Name;
    double First;
    TCompressionPeriod Period;
    int Candles;
  };
  // Six points half a day apart: three days.
  const TCase cases[] = {
      {"in the calendar, daily", 0, ocDay, 3},
      {"before year 1, daily", -700000.5, ocDay, 3},
      {"after 9999, daily", 2958466, ocDay, 3},
      {"seconds, daily", 1700000000, ocDay, 3},
      {"seconds, twelve hours", 1700000000, ocTwelveHour, 6},
      {"seconds, six hours", 1700000000, ocSixHour, 6},
      {"before year 1, hourly", -700000.5, ocHour, 6},
      {"in the calendar, monthly", 10, ocMonth, 1},
      {"seconds, monthly", 1700000000, ocMonth, 6},
      {"before year 1, yearly", -700000.5, ocYear, 6},
      {"after 9999, quarterly", 2958466, ocQuarter, 6},
  };
  auto* f = Use(c.Source);
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    c.Source->Clear();
    for (int i = 0; i < 6; ++i) c.Source->AddXY(t.First + i * 0.5, i + 1);
    f->SetCompress(t.Period);
    ASSERT_NO_THROW(Out->CheckDataSource());
    EXPECT_EQ(Out->Count(), t.Candles);
    // Every point is in some candle: the first opens the first one, the last closes the last.
    ASSERT_GT(Out->Count(), 0);
    EXPECT_EQ(Out->OpenValues()->GetValue(0), 1);
    EXPECT_EQ(Out->CloseValues()->GetValue(Out->Count() - 1), 6);
  }
  // Weeks run Monday to Sunday at any distance from the calendar: day 1699999997 lies a multiple
  // of 7 days after day 3, a Tuesday; 14 daily points from it give Tuesday to Sunday, a whole
  // week and a Monday.
  ASSERT_EQ(1699999997 % 7, 3);
  ASSERT_EQ(DayOfTheWeek(3), 2);
  c.Source->Clear();
  for (int i = 0; i < 14; ++i) c.Source->AddXY(1699999997.0 + i, i + 1);
  f->SetCompress(ocWeek);
  ASSERT_NO_THROW(Out->CheckDataSource());
  ExpectCandles(Out, {{1700000002, 1, 6, 1, 6}, {1700000009, 7, 13, 7, 13}, {1700000010, 14, 14, 14, 14}});
}

TEST_F(Compress, VolumesAddUpPerCandleAndDatesCanBeMoved) {
  TOHLCSeries* candles = AddCandles(c, {{1, 2, 0, 1}, {1, 3, 1, 2}, {2, 4, 1, 3}});
  c.SetValues({100, 20, 3});
  auto* f = Use(candles);
  f->SetPeriod(2);
  TLineSeries volume(nullptr);
  f->CompressSeries(candles, Out, &volume, c.Source);
  ASSERT_EQ(volume.Count(), 2);
  EXPECT_EQ(volume.YValue(0), 120);
  EXPECT_EQ(volume.XValue(0), 1);
  EXPECT_EQ(volume.YValue(1), 3);
  // An event may move the dates: all points on one Monday make one daily candle. The event
  // only classifies: a candle that goes on takes the point's own date, as a candle ends on the
  // date of its last point.
  f->SetPeriod(0);
  f->SetCompress(ocDay);
  f->OnGetDate = [](TCompressFunction*, TChartSeries*, int, TDateTime& date) { date = 46000; };
  Out->CheckDataSource();
  ExpectCandles(Out, {{2, 1, 4, 0, 3}});
  // A line source likewise: a candle of two points is dated at its last point's X.
  c.SetValues({5, 7, 6}, 100);
  f->SetPeriod(2);
  Out->SetDataSource(c.Source);
  Out->CheckDataSource();
  ExpectCandles(Out, {{101, 5, 7, 5, 7}, {46000, 6, 6, 6, 6}});
}

TEST(CompressFunction, OutputThatIsNoCandleStaysUnchanged) {
  TFunctionChart c;
  c.SetValues({1, 2, 3});
  auto* f = new TCompressFunction(c.Chart);
  c.Output->SetFunction(f);
  c.Output->AddXY(7, 7);
  f->AddPoints(c.Source);
  EXPECT_EQ(c.Output->Count(), 1);
  EXPECT_EQ(c.Output->YValue(0), 7);
}

TEST(CompressFunction, GalleryShowsCandles) {
  TFunctionChart c;
  TCompressFunction f(nullptr);
  f.PrepareForGallery(c.Chart);
  ASSERT_EQ(c.Chart->SeriesCount(), 1);
  auto* candles = dynamic_cast<TCandleSeries*>(c.Chart->Series(0));
  ASSERT_NE(candles, nullptr);
  EXPECT_NE(dynamic_cast<TCompressFunction*>(candles->FunctionType()), nullptr);
}

TEST_F(Compress, Page) {
  auto* f = Use(c.Source);
  TCompressFuncEditor page;
  page.IFunction = f;
  page.SetFunction();
  EXPECT_TRUE(page.RadioDate->isChecked());
  EXPECT_EQ(page.CBDatePeriod->currentIndex(), 1);
  EXPECT_EQ(page.CBDatePeriod->count(), 6);
  EXPECT_EQ(page.CBTimePeriod->count(), 14);
  page.CBTimePeriod->setCurrentIndex(9);
  page.RadioTime->click();
  EXPECT_EQ(page.UpDown1->value(), 0);
  page.ApplyFormChanges();
  EXPECT_EQ(f->Compress(), ocHour);
  EXPECT_EQ(f->Period(), 0);
  page.SetFunction();
  EXPECT_TRUE(page.RadioTime->isChecked());
  EXPECT_EQ(page.CBTimePeriod->currentIndex(), 9);
  // Typing a count leaves the mode as it is; a click on the count chooses counting by points.
  page.UpDown1->selectAll();
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
  QApplication::sendEvent(page.UpDown1, &typed);
  EXPECT_EQ(page.UpDown1->value(), 4);
  EXPECT_TRUE(page.RadioTime->isChecked());
  EXPECT_FALSE(page.RadioPoints->isChecked());
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), page.UpDown1->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(page.UpDown1, &click);
  EXPECT_TRUE(page.RadioPoints->isChecked());
  page.ApplyFormChanges();
  EXPECT_EQ(f->Period(), 4);
  page.SetFunction();
  EXPECT_TRUE(page.RadioPoints->isChecked());
  EXPECT_EQ(page.UpDown1->value(), 4);
  // A click in the point count, in its text or on its arrows, chooses counting by points.
  QWidget* text = page.UpDown1->findChild<QLineEdit*>();
  ASSERT_NE(text, nullptr);
  for (QWidget* w : {text, static_cast<QWidget*>(page.UpDown1)}) {
    page.RadioDate->setChecked(true);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    EXPECT_TRUE(page.RadioPoints->isChecked()) << w->metaObject()->className();
  }
  EXPECT_EQ(page.UpDown1->value(), 4);
}

// Choosing a period in a list, by picking an item or by clicking the list, chooses its mode
// as a click on the mode's button does: the point count drops to 0, so the period holds. 90
// daily points from 1 January 2026 fill three months.
TEST_F(Compress, ChoosingAPeriodInAListDropsThePointCount) {
  const TDateTime first = EncodeDate(2026, 1, 1);
  for (int i = 0; i < 90; ++i) c.Source->AddXY(first + i, i + 1);
  auto* f = Use(c.Source);
  const auto pick = [](QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  };
  const auto press = [](QComboBox* list, int index) {
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(2, 2), list->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    list->setCurrentIndex(index);
  };
  struct Case {
    const char* Name;
    TCompressionPeriod StartCompress;
    double StartPeriod;
    std::function<void(TCompressFuncEditor&)> Choose;
    TCompressionPeriod Want;
    int Candles;
  };
  const Case cases[] = {
      {"Monthly picked", ocWeek, 0, [&](TCompressFuncEditor& p) { pick(p.CBDatePeriod, 2); }, ocMonth, 3},
      {"Monthly picked after counting", ocDay, 5, [&](TCompressFuncEditor& p) { pick(p.CBDatePeriod, 2); }, ocMonth, 3},
      {"Quarterly by a click", ocDay, 7, [&](TCompressFuncEditor& p) { press(p.CBDatePeriod, 4); }, ocQuarter, 1},
      {"Hour picked", ocWeek, 3, [&](TCompressFuncEditor& p) { pick(p.CBTimePeriod, 9); }, ocHour, 1},
      {"Hour by a click", ocYear, 0, [&](TCompressFuncEditor& p) { press(p.CBTimePeriod, 9); }, ocHour, 1},
      // The page opened on a period and applied as it stands keeps it.
      {"nothing changed", ocMonth, 0, [](TCompressFuncEditor&) {}, ocMonth, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    f->SetCompress(k.StartCompress);
    f->SetPeriod(k.StartPeriod);
    TCompressFuncEditor page;
    page.IFunction = f;
    page.SetFunction();
    k.Choose(page);
    EXPECT_EQ(page.UpDown1->value(), 0);
    page.ApplyFormChanges();
    EXPECT_EQ(f->Compress(), k.Want);
    EXPECT_EQ(f->Period(), 0);
    EXPECT_EQ(Out->Count(), k.Candles);
  }
}

// Every unit offers its class in the gallery, page Financial, and its page by class name.
TEST(FinanceGallery, EntriesAndPages) {
  struct TEntry {
    const TClassInfo* Class;
    bool Function;
    const char* Caption;
    const char* Page;
  };
  const TEntry entries[] = {
      {TMACDFunction::StaticClass(), true, "MACD", "TMACDFuncEditor"},
      {TBollingerFunction::StaticClass(), true, "Bollinger\rbands", "TBollingerFuncEditor"},
      {TPVOFunction::StaticClass(), true, "Volume\rOscillator", "TPVOFuncEditor"},
      {TCCIFunction::StaticClass(), true, "Commodity\rChannel Index", "TCCIFuncEditor"},
      {TOBVFunction::StaticClass(), true, "On Balance\rVolume", "TOBVFuncEditor"},
      {TCLVFunction::StaticClass(), true, "Close Location\rValue", "TCLVFuncEditor"},
      {TCompressFunction::StaticClass(), true, "Compression", "TCompressFuncEditor"},
      {TPointFigureSeries::StaticClass(), false, "Point & Figure", "TPointFigureEditor"},
  };
  for (const TEntry& e : entries) {
    int found = -1;
    for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
      const auto* t = KivSeriesTypes().Get(i);
      if ((e.Function ? t->FunctionKind : t->SeriesKind) == e.Class && (e.Function || !t->FunctionKind)) found = i;
    }
    ASSERT_GE(found, 0) << e.Caption;
    EXPECT_EQ(KivSeriesTypes().Get(found)->Caption(), e.Caption);
    EXPECT_EQ(KivSeriesTypes().Get(found)->Tab(), "Financial") << e.Caption;
    ASSERT_NE(KivGetFormClass(e.Page), nullptr) << e.Page;
  }
}

}  // namespace
