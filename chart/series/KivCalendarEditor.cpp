#include "KivCalendarEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include "KivButtons.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivShapeEditor.h"
#include "KivSeriesUnits.h"

namespace {
// The cell of each shape tab, in tab order.
TCalendarCell* CellOf(TCalendarSeries* s, int i) {
  TCalendarCell* cells[] = {s->Days(), s->WeekDays(), s->Today(), s->Sunday(), s->Trailing(), s->Months()};
  return cells[i];
}
}  // namespace

TCalendarSeriesEditor::TCalendarSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CalendarSeriesEditor");
  KivSetDialogForm(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  QWidget* options = KivAddSheet(PageControl1, "TabOptions", "Options");
  ButtonPen1 = KivNamed(new TButtonPen(options), "ButtonPen1");
  ButtonPen1->setText("&Lines...");
  CBWeekDays = KivCheckBox(options, "CBWeekDays", "Show &Weekdays");
  CBWeekUpper = KivCheckBox(options, "CBWeekUpper", "&Uppercase");
  CBTrailing = KivCheckBox(options, "CBTrailing", "&Trailing days");
  CBToday = KivCheckBox(options, "CBToday", "Show T&oday");
  CBMonths = KivCheckBox(options, "CBMonths", "Show &Months");
  CBMonthUpper = KivCheckBox(options, "CBMonthUpper", "U&ppercase");
  CBPrevious = KivCheckBox(options, "CBPrevious", "Show Pr&evious Button");
  CBNext = KivCheckBox(options, "CBNext", "Show Ne&xt Button");
  auto* grid = new QGridLayout(options);
  grid->addWidget(ButtonPen1, 0, 0);
  grid->addWidget(CBWeekDays, 1, 0);
  grid->addWidget(CBWeekUpper, 1, 1);
  grid->addWidget(CBTrailing, 2, 0);
  grid->addWidget(CBToday, 3, 0);
  grid->addWidget(CBMonths, 4, 0);
  grid->addWidget(CBMonthUpper, 4, 1);
  grid->addWidget(CBPrevious, 5, 0);
  grid->addWidget(CBNext, 5, 1);
  grid->setRowStretch(6, 1);
  const char* tabs[][2] = {{"TabDays", "Days"},       {"TabWeekdays", "Weekdays"}, {"TabToday", "Today"},
                           {"TabSunday", "Sunday"},   {"TabTrailing", "Trailing"}, {"TabMonths", "Months"}};
  for (int i = 0; i < 6; ++i) {
    QWidget* sheet = KivAddSheet(PageControl1, tabs[i][0], tabs[i][1]);
    CellPages[i] = new QTabWidget(sheet);
    CellPages[i]->setObjectName(QString("PageControl%1").arg(i + 2));
    (new QVBoxLayout(sheet))->addWidget(CellPages[i]);
  }
  (new QVBoxLayout(this))->addWidget(PageControl1);
  resize(341, 226);

  Bind(CBWeekDays, [](TCalendarSeries* s, bool v) { s->WeekDays()->SetVisible(v); });
  Bind(CBWeekUpper, [](TCalendarSeries* s, bool v) { s->WeekDays()->SetUpperCase(v); });
  Bind(CBTrailing, [](TCalendarSeries* s, bool v) { s->Trailing()->SetVisible(v); });
  Bind(CBToday, [](TCalendarSeries* s, bool v) { s->Today()->SetVisible(v); });
  Bind(CBMonths, [](TCalendarSeries* s, bool v) { s->Months()->SetVisible(v); });
  Bind(CBMonthUpper, [](TCalendarSeries* s, bool v) { s->Months()->SetUpperCase(v); });
  Bind(CBPrevious, [](TCalendarSeries* s, bool v) { s->SetPreviousButtonVisible(v); });
  Bind(CBNext, [](TCalendarSeries* s, bool v) { s->SetNextButtonVisible(v); });
}

void TCalendarSeriesEditor::Bind(QCheckBox* box, std::function<void(TCalendarSeries*, bool)> apply) {
  connect(box, &QCheckBox::clicked, this, [this, box, apply] {
    if (Editable()) apply(FSeries, box->isChecked());
  });
}

void TCalendarSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  ButtonPen1->LinkPen(FSeries->Pen());
  for (int i = 0; i < 6; ++i) {
    if (!CellEditors[i])
      CellEditors[i] = InsertKivObjectForm(CellPages[i], CellOf(FSeries, i));
    else
      CellEditors[i]->RefreshControls(CellOf(FSeries, i));
  }
  CBWeekDays->setChecked(FSeries->WeekDays()->Visible());
  CBWeekUpper->setChecked(FSeries->WeekDays()->UpperCase());
  CBTrailing->setChecked(FSeries->Trailing()->Visible());
  CBToday->setChecked(FSeries->Today()->Visible());
  CBMonths->setChecked(FSeries->Months()->Visible());
  CBMonthUpper->setChecked(FSeries->Months()->UpperCase());
  CBPrevious->setChecked(FSeries->PreviousButtonVisible());
  CBNext->setChecked(FSeries->NextButtonVisible());
  CBWeekUpper->setVisible(KivLanguageCanUpper);
  CBMonthUpper->setVisible(KivLanguageCanUpper);
}

void RegisterKivCalendarEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TCalendarSeriesEditor));
  RegisterEditorPage<TCalendarSeries>(KIV_FORM_CLASS(TCalendarSeriesEditor));
}

void UnRegisterKivCalendarEditorUnit() {
  UnRegisterEditorPage<TCalendarSeries>(KIV_FORM_CLASS(TCalendarSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCalendarSeriesEditor));
}
