// The calendar series: the plot area as one month, with a title row, the weekday names and up
// to six rows of days. The series holds no data of its own, only the selected Date; clicking a
// day selects it, clicking the title picks a month from a menu, and two small buttons on the
// chart step the month.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "KivPanel.h"
#include "KivShape.h"
#include "KiEngineAxis.h"
#include "KiEngineSeries.h"
#include "SysUtils.h"

#include <QMenu>
#include <QToolButton>
class TCalendarSeries;

// The framed look of one kind of calendar cell.
class TCalendarCell : public TKivShape {
  KIV_CLASS(TCalendarCell, TKivShape)

 public:
  explicit TCalendarCell(TCalendarSeries* series = nullptr);
  TCalendarSeries* Series() const { return FSeries; }

 protected:
  void RepaintSeries();

 private:
  TCalendarSeries* FSeries;
};

// A title cell: its text is a date in a format, optionally upper-cased.
class TCalendarCellUpper : public TCalendarCell {
  KIV_CLASS(TCalendarCellUpper, TCalendarCell)

 public:
  explicit TCalendarCellUpper(TCalendarSeries* series = nullptr) : TCalendarCell(series) {}
  const QString& Format() const { return FFormat; }
  void SetFormat(const QString& v);
  bool UpperCase() const { return FUpperCase; }
  void SetUpperCase(bool v);
  // The date in the format, upper-cased when asked.
  QString DateText(TDateTime date) const;
  void Assign(const TPersistent* source) override;

 private:
  QString FFormat;
  bool FUpperCase = false;
};

// One of the two month buttons. Its widget sits on the chart's window when there is one; the
// button keeps its visibility either way.
class TCalendarMonthButton {
 public:
  TCalendarMonthButton(const QString& caption, int left, std::function<void()> click, QWidget* host);
  ~TCalendarMonthButton();
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // Shown only while the series is active as well.
  void SetSeriesActive(bool active);
  void Click() { FClick(); }
  QToolButton* Widget() const { return FWidget; }

 private:
  void UpdateWidget();
  std::function<void()> FClick;
  QPointer<QToolButton> FWidget;
  bool FVisible = true;
  bool FSeriesActive = true;
};

using TCalendarChangeEvent = std::function<void(TCalendarSeries* sender, TDateTime& value)>;

class TCalendarSeries : public TChartSeries, public IKivEventListener {
  KIV_CLASS(TCalendarSeries, TChartSeries)

 public:
  explicit TCalendarSeries(TComponent* owner);
  ~TCalendarSeries() override;

  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime value);
  TCalendarCell* Days() const { return FDays.get(); }
  void SetDays(const TCalendarCell* v) { FDays->Assign(v); }
  TCalendarCell* Sunday() const { return FSunday.get(); }
  void SetSunday(const TCalendarCell* v) { FSunday->Assign(v); }
  TCalendarCell* Today() const { return FToday.get(); }
  void SetToday(const TCalendarCell* v) { FToday->Assign(v); }
  TCalendarCell* Trailing() const { return FTrailing.get(); }
  void SetTrailing(const TCalendarCell* v) { FTrailing->Assign(v); }
  TCalendarCellUpper* Months() const { return FMonths.get(); }
  void SetMonths(const TCalendarCellUpper* v) { FMonths->Assign(v); }
  TCalendarCellUpper* WeekDays() const { return FWeekDays.get(); }
  void SetWeekDays(const TCalendarCellUpper* v) { FWeekDays->Assign(v); }
  bool NextButtonVisible() const;
  void SetNextButtonVisible(bool v);
  bool PreviousButtonVisible() const;
  void SetPreviousButtonVisible(bool v);
  // Created on first use.
  TCalendarMonthButton* NextButton();
  TCalendarMonthButton* PreviousButton();
  TNamedHandler<TCalendarChangeEvent> OnChange;

  // 0 = Monday .. 6 = Sunday; read from the user's locale at creation.
  int FirstDayOfWeek = 0;
  // Where the month's first day was drawn (for click decoding).
  int FirstDayRow = 0, FirstDayColumn = 0;

  static constexpr int Columns = 7;
  int Rows() const;
  int XCell(double x) const;
  int YCell(double y) const;
  TRect RectCell(int column, int row) const;
  TRect SeriesRect() const;
  bool ClickedDate(int x, int y, TDateTime& date) const;
  TDateTime ShownDate() const;
  void NextMonth();
  void PreviousMonth();
  int Month() const;
  // A left click on the chart: the month menu over the title, else the day under the point.
  void CalendarClick(int x, int y);
  // The month menu, built on first use.
  QMenu* MonthMenu();

  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  void DrawAllValues(const TChartDrawContext& context) override;
  bool UseAxis() const override { return false; }
  int NumSampleValues() const override { return 1; }
  QString GetEditorClass() const override { return QStringLiteral("TCalendarSeriesEditor"); }
  void SetActive(bool value) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void PrepareForGallery(bool enabled) override;
  void KivEvent(TKivEvent* event) override;
  void Assign(const TPersistent* source) override;

 private:
  const TAxisMap& HMap() const;
  const TAxisMap& VMap() const;
  int ShownTitles() const;
  void DrawShape(TCalendarCell* cell, const TRect& rect);
  void DrawCell(int column, int row, const QString& text);
  void DrawDay(TCalendarCell* cell, int column, int row, int day);
  void DrawTitles();
  void DrawDays();
  void DrawGrid();
  void CreateButtons();
  void FreeButtons();
  TDateTime FDate = 0;
  std::unique_ptr<TCalendarCell> FDays, FSunday, FToday, FTrailing;
  std::unique_ptr<TCalendarCellUpper> FMonths, FWeekDays;
  std::unique_ptr<TCalendarMonthButton> FNext, FPrevious;
  // Kept across the buttons' re-creation when the series changes charts.
  bool FNextVisible = true, FPreviousVisible = true;
  QPointer<QMenu> FMenu;
  bool FDestroying = false;

 protected:
};
