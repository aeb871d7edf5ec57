// The calendar series' page: grid lines, which titles, days and buttons show, and the framed
// look of each kind of cell on a tab of its own.
#pragma once

#include <QTabWidget>

#include "KivCalendar.h"
#include "KivEdiSeri.h"

class QCheckBox;
class TButtonPen;
class TFormKivShape;
class TCalendarSeries;

class TCalendarSeriesEditor : public TKivEditorPage<TCalendarSeries, TSeriesEditorPage> {
 public:
  explicit TCalendarSeriesEditor(QWidget* owner = nullptr);

  QTabWidget* PageControl1;
  TButtonPen* ButtonPen1;
  QCheckBox* CBWeekDays;
  QCheckBox* CBWeekUpper;
  QCheckBox* CBTrailing;
  QCheckBox* CBToday;
  QCheckBox* CBMonths;
  QCheckBox* CBMonthUpper;
  QCheckBox* CBPrevious;
  QCheckBox* CBNext;
  // Days, Weekdays, Today, Sunday, Trailing, Months.
  QTabWidget* CellPages[6] = {};
  TFormKivShape* CellEditors[6] = {};

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  void Bind(QCheckBox* box, std::function<void(TCalendarSeries*, bool)> apply);
  TCalendarSeries* FSeries = nullptr;
};
