// The calendar series: the month's layout by the first day of the week, which look each day
// takes, clicks on days, trailing days and the month title, the month buttons on the chart's
// window, chart files and the page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <set>
#include <string>

#include "ComponentText.h"
#include "ChartReload.h"
#include "KivCalendar.h"
#include "KivCalendarEditor.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPanelHost.h"
#include "KivShapeEditor.h"
#include "KivStore.h"
#include "PropTable.h"
#include "RecordedChart.h"
#include "ScopeGuard.h"
#include "Streams.h"
#include "SysUtils.h"

namespace {
struct TCalendarChart : TRecordedChart {
  TCalendarSeries* Series;
  explicit TCalendarChart(TDateTime date, int firstDay = 0) {
    Series = Add<TCalendarSeries>("Calendar");
    Series->FirstDayOfWeek = firstDay;
    Series->SetDate(date);
  }
  // The centre of a cell, as a click would hit it.
  TPoint Centre(int column, int row) const {
    return TPoint{Series->XCell(column - 0.5), Series->YCell(row - 0.5)};
  }
  TRect CellBounds(int column, int row) const { return Series->RectCell(column, row); }
};
}  // namespace

TEST(CalendarSeries, FirstDayOfTheWeekPlacesTheMonth) {
  // April 2024 begins on a Monday.
  struct Case {
    int FirstDay;
    int Column;
    QString FirstName;  // column 1 of the weekday row
  };
  for (const Case& c : {Case{0, 1, "Mon"}, Case{6, 2, "Sun"}}) {
    TCalendarChart f(EncodeDate(2024, 4, 10), c.FirstDay);
    f.Draw();
    EXPECT_EQ(f.Series->FirstDayRow, 3);
    EXPECT_EQ(f.Series->FirstDayColumn, c.Column);
    const QStringList texts = f.Texts();
    // Month title, seven weekday names, then the days (first the trailing ones).
    ASSERT_GE(texts.size(), 9);
    EXPECT_EQ(texts[0], c.FirstName);
    EXPECT_EQ(texts.indexOf("April, 2024"), 7);
    // Six rows of seven cells: every cell holds a number.
    EXPECT_EQ(texts.size(), 7 + 1 + 42);
    // Monday first: no previous-month days before the 1st; Sunday first: the 31st of March.
    EXPECT_EQ(texts[8], c.FirstDay == 0 ? "1" : "31");
  }
}

TEST(CalendarSeries, EachDayTakesItsLook) {
  // 14 April 2024 is a Sunday, in row 4 (the 8th..14th), column 7.
  TCalendarChart f(EncodeDate(2024, 4, 14));
  f.Draw();
  const TRect sunday14 = f.CellBounds(7, 4);
  EXPECT_EQ(f.Series->Today()->ShapeBounds.Left, sunday14.Left);
  EXPECT_EQ(f.Series->Today()->ShapeBounds.Top, sunday14.Top);
  // The last Sunday drawn is the 28th: the Sunday look stays off the selected day.
  EXPECT_EQ(f.Series->Sunday()->ShapeBounds.Top, f.CellBounds(7, 6).Top);

  // Without the Today look the selected Sunday is drawn as a Sunday; it is the last Sunday in
  // drawing order up to the 14th when the 21st and 28th are not, so look at the text colours.
  f.Series->Today()->SetVisible(false);
  f.Series->Sunday()->Font()->SetColor(TColor(0x0000FF));
  f.Draw();
  int red14 = 0;
  for (const QString& l : f.Lines("TextOut("))
    if (l.contains(",14,size=") && l.contains("color=0000ff")) ++red14;
  EXPECT_EQ(red14, 1);

  // Without the Sunday look, Sundays show no number at all.
  f.Series->Sunday()->SetVisible(false);
  f.Series->Trailing()->SetVisible(false);
  f.Draw();
  const QStringList texts = f.Texts();
  for (const char* day : {"7", "14", "21", "28"}) EXPECT_FALSE(texts.contains(day)) << day;
  EXPECT_TRUE(texts.contains("13"));

  // The Today look follows Date, not the computer's day.
  f.Series->Today()->SetVisible(true);
  f.Series->SetDate(EncodeDate(2024, 4, 3));
  f.Draw();
  EXPECT_EQ(f.Series->Today()->ShapeBounds.Left, f.CellBounds(3, 3).Left);
}

TEST(CalendarSeries, HiddenTitlesGiveSixRows) {
  TCalendarChart f(EncodeDate(2024, 4, 10));
  EXPECT_EQ(f.Series->Rows(), 8);
  f.Series->WeekDays()->SetVisible(false);
  EXPECT_EQ(f.Series->Rows(), 7);
  f.Series->Months()->SetVisible(false);
  EXPECT_EQ(f.Series->Rows(), 6);
  f.Draw();
  EXPECT_EQ(f.Series->FirstDayRow, 1);
  EXPECT_EQ(f.Texts().value(0), "1");
  // The click area starts at the top of the plot.
  EXPECT_EQ(f.Series->SeriesRect().Top, f.Series->YCell(0));
}

TEST(CalendarSeries, ClicksSelectDays) {
  // January 2025 begins on a Wednesday: column 3 with Monday first.
  TCalendarChart f(EncodeDate(2025, 1, 15));
  f.Draw();
  ASSERT_EQ(f.Series->FirstDayColumn, 3);
  struct Case {
    int Column, Row;
    bool Trailing;
    TDateTime Expected;
  };
  const TDateTime unchanged = EncodeDate(2025, 1, 15);
  const Case cases[] = {
      {3, 3, true, EncodeDate(2025, 1, 1)},
      {1, 3, true, EncodeDate(2024, 12, 30)},  // the previous month across the year
      {1, 3, false, unchanged},
      {5, 7, true, EncodeDate(2025, 1, 31)},
      {6, 7, true, EncodeDate(2025, 2, 1)},    // the next month
      {6, 7, false, unchanged},
      {4, 2, true, unchanged},                 // the weekday row
  };
  for (const Case& c : cases) {
    f.Series->SetDate(unchanged);
    f.Series->Trailing()->SetVisible(c.Trailing);
    f.Draw();
    const TPoint p = f.Centre(c.Column, c.Row);
    // Through the chart's mouse dispatch, as a user clicks.
    f.Chart->MouseDown(mbLeft, 0, p.x, p.y);
    f.Chart->MouseUp(mbLeft, 0, p.x, p.y);
    EXPECT_EQ(f.Series->Date(), c.Expected) << c.Column << "," << c.Row << " trailing " << c.Trailing;
  }
  // Right clicks and inactive series do nothing.
  f.Series->SetDate(unchanged);
  const TPoint p = f.Centre(3, 3);
  f.Chart->MouseDown(mbRight, 0, p.x, p.y);
  EXPECT_EQ(f.Series->Date(), unchanged);
  EXPECT_EQ(f.Series->Clicked(p.x, p.y), 0);
  f.Series->SetActive(false);
  EXPECT_EQ(f.Series->Clicked(p.x, p.y), -1);
}

TEST(CalendarSeries, MonthTitleOpensTheMonthMenu) {
  TCalendarChart f(EncodeDate(2024, 3, 31));
  f.Draw();
  const TRect& title = f.Series->Months()->ShapeBounds;
  f.Chart->MouseDown(mbLeft, 0, (title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2);
  QMenu* menu = f.Series->MonthMenu();
  EXPECT_TRUE(menu->isVisible());
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 12);
  EXPECT_EQ(items[1]->text(), QString::fromStdString(FormatSettings.LongMonthNames[1]));
  menu->hide();
  items[1]->trigger();  // February: the 31st becomes the 29th in a leap year
  EXPECT_EQ(f.Series->Date(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(f.Series->Month(), 2);
}

TEST(CalendarSeries, OnChangeMayAlterOrCancel) {
  TCalendarChart f(EncodeDate(2024, 4, 10));
  int calls = 0;
  f.Series->OnChange = [&](TCalendarSeries* s, TDateTime& v) {
    ++calls;
    v = s->Date();  // cancels
  };
  f.Series->NextMonth();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.Series->Date(), EncodeDate(2024, 4, 10));
  f.Series->SetDate(EncodeDate(2024, 4, 10));  // same value: no call
  EXPECT_EQ(calls, 1);
  f.Series->OnChange = [](TCalendarSeries*, TDateTime& v) { v += 1; };
  f.Series->PreviousMonth();
  EXPECT_EQ(f.Series->Date(), EncodeDate(2024, 3, 11));
}

TEST(CalendarSeries, MonthButtonsLiveOnTheChartsWindow) {
  TCalendarChart a(EncodeDate(2024, 4, 10));
  TRecordedChart b;
  QWidget window;
  auto* hostA = new TKivPanelHost(a.Chart, &window);
  auto* hostB = new TKivPanelHost(b.Chart, &window);
  // The buttons are made again for the window once the chart has one.
  a.Series->SetParentChart(nullptr);
  a.Series->SetParentChart(a.Chart);
  QToolButton* next = a.Series->NextButton()->Widget();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->parentWidget(), hostA);
  EXPECT_EQ(next->text(), ">");
  EXPECT_EQ(next->pos(), QPoint(30, 6));
  EXPECT_EQ(a.Series->PreviousButton()->Widget()->text(), "<");
  next->click();
  EXPECT_EQ(a.Series->Date(), EncodeDate(2024, 5, 10));
  a.Series->PreviousButton()->Widget()->click();
  EXPECT_EQ(a.Series->Date(), EncodeDate(2024, 4, 10));

  // Hidden buttons stay hidden when the series changes charts.
  a.Series->SetNextButtonVisible(false);
  a.Chart->RemoveSeries(a.Series);
  b.Chart->AddSeries(a.Series);
  ASSERT_NE(a.Series->PreviousButton()->Widget(), nullptr);
  EXPECT_EQ(a.Series->PreviousButton()->Widget()->parentWidget(), hostB);
  EXPECT_FALSE(a.Series->NextButtonVisible());
  window.show();
  EXPECT_FALSE(a.Series->NextButton()->Widget()->isVisible());
  EXPECT_TRUE(a.Series->PreviousButton()->Widget()->isVisible());
  a.Series->SetActive(false);
  EXPECT_FALSE(a.Series->PreviousButton()->Widget()->isVisible());
  b.Chart->RemoveSeries(a.Series);
  a.Chart->AddSeries(a.Series);
}

TEST(CalendarSeries, CreationDefaultsAndChartFiles) {
  TCalendarChart f(EncodeDate(2024, 4, 10));
  TCalendarSeries* s = f.Series;
  EXPECT_FALSE(s->ShowInLegend());
  EXPECT_FALSE(s->UseAxis());
  EXPECT_EQ(s->Count(), 1);
  EXPECT_TRUE(s->IsNull(0));
  EXPECT_FALSE(s->ColorEditable);
  EXPECT_EQ(s->WeekDays()->Format(), "ddd");
  EXPECT_EQ(s->Months()->Format(), "mmmm, yyyy");
  EXPECT_EQ(s->Trailing()->Font()->Color(), TColor(0x808080));
  // Automatic colours took the chart's palette.
  EXPECT_EQ(s->Today()->Color(), f.Chart->GetDefaultColor(3));
  EXPECT_EQ(s->Sunday()->Color(), f.Chart->GetDefaultColor(0));
  EXPECT_EQ(s->GetEditorClass(), "TCalendarSeriesEditor");
  TCalendarSeries fresh(nullptr);
  EXPECT_EQ(fresh.Date(), ::Date());
  // Samples are the chart series' own random points, one by default; the calendar draws on
  // whatever points it holds.
  s->FillSampleValues();
  ASSERT_EQ(s->Count(), 1);
  EXPECT_FALSE(s->IsNull(0));
  s->FillSampleValues(5);
  EXPECT_EQ(s->Count(), 5);
  for (int i = 0; i < s->Count(); ++i) EXPECT_FALSE(s->IsNull(i)) << i;
  f.Draw();
  EXPECT_TRUE(f.Texts().contains("April, 2024"));

  s->Months()->SetUpperCase(true);
  s->SetPreviousButtonVisible(false);
  s->WeekDays()->SetFormat("dddd");
  f.Draw();
  EXPECT_TRUE(f.Texts().contains("APRIL, 2024"));
  EXPECT_TRUE(f.Texts().contains("Monday"));

  TMemoryStream stream;
  SaveChartToStream(f.Chart, stream, true, true);
  stream.SetPosition(0);
  TRecordedChart g;
  TCustomAxisPanel* target = g.Chart;
  LoadChartFromStream(target, stream);
  ASSERT_EQ(g.Chart->SeriesCount(), 1);
  auto* t = dynamic_cast<TCalendarSeries*>(g.Chart->Series(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Date(), EncodeDate(2024, 4, 10));
  EXPECT_TRUE(t->Months()->UpperCase());
  EXPECT_EQ(t->WeekDays()->Format(), "dddd");
  EXPECT_FALSE(t->PreviousButtonVisible());
  EXPECT_TRUE(t->NextButtonVisible());
}

// A calendar publishes its own settings and the few of a series and a component it uses; a file
// written when it still published all of a series' settings loads without a question.
TEST(CalendarSeries, PublishesOnlyWhatACalendarUsesAndReadsOlderFiles) {
  std::set<std::string> names;
  for (const TPropInfo* p : TCalendarSeries::StaticClass()->Properties()) names.insert(p->Name);
  const std::set<std::string> expected = {
      "Name", "Tag", "Active", "ShowInEditor", "Cursor", "HorizAxis", "VertAxis", "Pen", "ShowInLegend", "Title",
      "AfterDrawValues", "BeforeDrawValues", "OnClick", "OnDblClick", "Date", "Days", "Months",
      "NextButtonVisible", "PreviousButtonVisible", "Sunday", "Today", "Trailing", "WeekDays", "OnChange"};
  EXPECT_EQ(names, expected);

  const std::string older =
      "object Chart1: TChart\n"
      "  object Calendar1: TCalendarSeries\n"
      "    ShowInLegend = False\n"
      "    Marks.Arrow.Visible = True\n"
      "    Marks.Callout.Brush.Color = clBlack\n"
      "    Marks.Callout.Arrow.Visible = True\n"
      "    Marks.Visible = True\n"
      "    SeriesColor = clRed\n"
      "    ValueFormat = '0.0'\n"
      "    XValues.Name = 'X'\n"
      "    XValues.Order = loAscending\n"
      "    YValues.Name = 'Y'\n"
      "    YValues.Order = loNone\n"
      "    Date = 45392d\n"
      "    Months.Format = 'mmmm yyyy'\n"
      "    Trailing.Transparent = False\n"
      "  end\n"
      "end\n";
  TRecordedChart g;
  QStringList questions;
  ASSERT_NO_THROW(questions = LoadTextAskingNothing(g.Chart, older));
  EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
  ASSERT_EQ(g.Chart->SeriesCount(), 1);
  auto* t = dynamic_cast<TCalendarSeries*>(g.Chart->Series(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Date(), EncodeDate(2024, 4, 10));
  EXPECT_EQ(t->Months()->Format(), "mmmm yyyy");
  EXPECT_FALSE(t->Trailing()->Transparent());

  TStringStream out;
  SaveChartToStream(g.Chart, out, true, true);
  const std::string saved = out.DataString();
  for (const char* gone : {"Marks", "SeriesColor", "ValueFormat", "XValues", "YValues"})
    EXPECT_EQ(saved.find(gone), std::string::npos) << gone << " in\n" << saved;
  EXPECT_NE(saved.find("Date = 45392"), std::string::npos) << saved;
}

TEST(CalendarSeries, Picture) {
  TRecordedChart f(420, 320, false);
  auto* s = f.Add<TCalendarSeries>("Calendar");
  s->FirstDayOfWeek = 0;
  s->SetDate(EncodeDate(2024, 4, 10));
  const QImage image = RenderChart(f.Chart, "calendar");
  ASSERT_FALSE(image.isNull());
  // The selected day's cell is filled in the Today colour.
  const TRect r = s->RectCell(3, 4);
  const QRgb centre = image.pixel((r.Left + r.Right) / 2 - 8, r.Top + 3);
  EXPECT_EQ(centre & 0xFFFFFF, ColorToQColor(s->Today()->Color()).rgb() & 0xFFFFFF);
}

// ---------------------------------------------------------------- the page

TEST(CalendarSeriesPage, FillsFromTheSeriesAndEditsIt) {
  TCalendarChart f(EncodeDate(2024, 4, 10));
  f.Series->Trailing()->SetVisible(false);
  std::unique_ptr<QWidget> w(KivCreateFormByName(f.Series->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TCalendarSeriesEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, f.Series);
  page->show();
  KeepWidgetPicture(page, "calendar_page");
  EXPECT_EQ(page->PageControl1->count(), 7);
  EXPECT_TRUE(page->CBWeekDays->isChecked());
  EXPECT_FALSE(page->CBTrailing->isChecked());
  EXPECT_TRUE(page->CBNext->isChecked());
  // Each cell tab holds its shape editor's tabs.
  for (QTabWidget* cells : page->CellPages) EXPECT_GT(cells->count(), 0);
  EXPECT_EQ(page->CellEditors[5]->Shape(), f.Series->Months());
  EXPECT_FALSE(f.Series->Trailing()->Visible());  // showing wrote nothing back

  page->CBWeekDays->click();
  EXPECT_FALSE(f.Series->WeekDays()->Visible());
  page->CBMonthUpper->click();
  EXPECT_TRUE(f.Series->Months()->UpperCase());
  page->CBNext->click();
  EXPECT_FALSE(f.Series->NextButtonVisible());
  page->CBToday->click();
  EXPECT_FALSE(f.Series->Today()->Visible());

  // A language that cannot upper-case hides the two boxes.
  KivLanguageCanUpper = false;
  auto restore = sysutils::ScopeGuard([] { KivLanguageCanUpper = true; });
  page->hide();
  page->show();
  EXPECT_TRUE(page->CBWeekUpper->isHidden());
  EXPECT_TRUE(page->CBMonthUpper->isHidden());
}
