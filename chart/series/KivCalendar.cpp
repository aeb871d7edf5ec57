#include "KivCalendar.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "KivChart.h"
#include "KivDrawLimits.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

namespace {
// 0 = Monday .. 6 = Sunday.
int LocaleFirstDayOfWeek() {
  const int day = int(QLocale::system().firstDayOfWeek());  // 1 = Monday .. 7 = Sunday
  return day >= 1 && day <= 7 ? day - 1 : 0;
}

int DaysOfMonth(int year, int month) {
  return DaysInAMonth(uint16_t(year), uint16_t(month));
}
}  // namespace

// ---------------------------------------------------------------- cells

KIV_IMPLEMENT(TCalendarCell)

TCalendarCell::TCalendarCell(TCalendarSeries* series) : FSeries(series) {}

void TCalendarCell::RepaintSeries() {
  if (FSeries) FSeries->Repaint();
}

KIV_PROPERTIES(TCalendarCellUpper) {
  return {
      PropStr("Format", &Self::Format, &Self::SetFormat),
      PropBool("UpperCase", &Self::UpperCase, &Self::SetUpperCase, false),
  };
}

void TCalendarCellUpper::SetFormat(const QString& v) {
  if (v == FFormat) return;
  FFormat = v;
  RepaintSeries();
}

void TCalendarCellUpper::SetUpperCase(bool v) {
  if (v == FUpperCase) return;
  FUpperCase = v;
  RepaintSeries();
}

QString TCalendarCellUpper::DateText(TDateTime date) const {
  const QString text = QString::fromStdString(FormatDateTime(FFormat.toStdString(), date));
  return FUpperCase ? text.toUpper() : text;
}

void TCalendarCellUpper::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCalendarCellUpper*>(source)) {
    FFormat = s->FFormat;
    FUpperCase = s->FUpperCase;
  }
  TCalendarCell::Assign(source);
}

// ---------------------------------------------------------------- month buttons

TCalendarMonthButton::TCalendarMonthButton(const QString& caption, int left, std::function<void()> click,
                                           QWidget* host)
    : FClick(std::move(click)) {
  if (host == nullptr) return;
  FWidget = new QToolButton(host);
  FWidget->setText(caption);
  FWidget->setAutoRaise(true);
  FWidget->move(left, 6);
  QObject::connect(FWidget, &QToolButton::clicked, [this] { FClick(); });
  UpdateWidget();
}

TCalendarMonthButton::~TCalendarMonthButton() {
  delete FWidget;
}

void TCalendarMonthButton::SetVisible(bool v) {
  FVisible = v;
  UpdateWidget();
}

void TCalendarMonthButton::SetSeriesActive(bool active) {
  FSeriesActive = active;
  UpdateWidget();
}

void TCalendarMonthButton::UpdateWidget() {
  if (FWidget) FWidget->setVisible(FVisible && FSeriesActive);
}

// ---------------------------------------------------------------- series

KIV_PROPERTIES(TCalendarSeries) {
  return {
      PropFloat("Date", &Self::Date, &Self::SetDate, 0, TFloatKind::DateTime).NoDefault(),
      PropObject("Days", &Self::Days, &Self::SetDays),
      PropObject("Months", &Self::Months, &Self::SetMonths),
      PropBool("NextButtonVisible", &Self::NextButtonVisible, &Self::SetNextButtonVisible, true),
      PropBool("PreviousButtonVisible", &Self::PreviousButtonVisible, &Self::SetPreviousButtonVisible, true),
      PropObject("Sunday", &Self::Sunday, &Self::SetSunday),
      PropObject("Today", &Self::Today, &Self::SetToday),
      PropObject("Trailing", &Self::Trailing, &Self::SetTrailing),
      PropObject("WeekDays", &Self::WeekDays, &Self::SetWeekDays),
      PropRedeclare("Pen"),
      PropMethod("OnChange", &Self::OnChange),
      // A calendar has no values, marks or colours of its own to keep.
      PropRedeclare("ColorEachPoint").Unpublished(),
      PropRedeclare("ColorSource").Unpublished(),
      PropRedeclare("Depth").Unpublished(),
      PropRedeclare("Marks").Unpublished(),
      PropRedeclare("ParentChart").Unpublished(),
      PropRedeclare("DataSource").Unpublished(),
      PropRedeclare("PercentFormat").Unpublished(),
      PropRedeclare("SeriesColor").Unpublished(),
      PropRedeclare("ValueFormat").Unpublished(),
      PropRedeclare("XLabelsSource").Unpublished(),
      PropRedeclare("OnAfterAdd").Unpublished(),
      PropRedeclare("OnBeforeAdd").Unpublished(),
      PropRedeclare("OnClearValues").Unpublished(),
      PropRedeclare("OnGetMarkText").Unpublished(),
      PropRedeclare("OnMouseEnter").Unpublished(),
      PropRedeclare("OnMouseLeave").Unpublished(),
      PropRedeclare("XValues").Unpublished(),
      PropRedeclare("YValues").Unpublished(),
  };
}

TCalendarSeries::TCalendarSeries(TComponent* owner) : TChartSeries(owner) {
  ComputesShownRange = false;
  SetShowInLegend(false);
  FDate = ::Date();
  FirstDayOfWeek = LocaleFirstDayOfWeek();
  FDays = std::make_unique<TCalendarCell>(this);
  FSunday = std::make_unique<TCalendarCell>(this);
  FToday = std::make_unique<TCalendarCell>(this);
  FTrailing = std::make_unique<TCalendarCell>(this);
  FMonths = std::make_unique<TCalendarCellUpper>(this);
  FWeekDays = std::make_unique<TCalendarCellUpper>(this);
  FWeekDays->Pen()->SetVisible(false);
  FWeekDays->SetFormat("ddd");
  FMonths->SetTransparent(true);
  FMonths->SetFormat("mmmm, yyyy");
  FDays->SetTransparent(true);
  FToday->Shadow()->SetSize(0);
  FToday->Font()->SetColor(clWhite);
  FToday->SetColor(clDefault);
  FSunday->Shadow()->SetSize(0);
  FSunday->SetColor(clDefault);
  FSunday->Font()->SetColor(clWhite);
  FTrailing->SetTransparent(true);
  FTrailing->Font()->SetColor(TColor(0x808080));
  AddNull(0);
  ColorEditable = false;
}

TCalendarSeries::~TCalendarSeries() {
  FDestroying = true;
  if (FParentChart) FParentChart->RemoveListener(this);
  FreeButtons();
  delete FMenu;
}

// ---------------------------------------------------------------- date

void TCalendarSeries::SetDate(TDateTime value) {
  if (OnChange && value != FDate) OnChange(this, value);
  if (value == FDate) return;
  FDate = value;
  Repaint();
}

int TCalendarSeries::Month() const {
  int y = 0, m = 0, d = 0;
  DecodeDate(FDate, y, m, d);
  return m;
}

void TCalendarSeries::NextMonth() {
  SetDate(IncMonth(FDate, 1));
}

void TCalendarSeries::PreviousMonth() {
  SetDate(IncMonth(FDate, -1));
}

// ---------------------------------------------------------------- buttons

TCalendarMonthButton* TCalendarSeries::NextButton() {
  if (!FNext) {
    FNext = std::make_unique<TCalendarMonthButton>(">", 30, [this] { NextMonth(); },
                                                   FParentChart ? FParentChart->Host() : nullptr);
    FNext->SetVisible(FNextVisible);
    FNext->SetSeriesActive(Active());
  }
  return FNext.get();
}

TCalendarMonthButton* TCalendarSeries::PreviousButton() {
  if (!FPrevious) {
    FPrevious = std::make_unique<TCalendarMonthButton>("<", 6, [this] { PreviousMonth(); },
                                                       FParentChart ? FParentChart->Host() : nullptr);
    FPrevious->SetVisible(FPreviousVisible);
    FPrevious->SetSeriesActive(Active());
  }
  return FPrevious.get();
}

bool TCalendarSeries::NextButtonVisible() const {
  return FNext ? FNext->Visible() : FNextVisible;
}

void TCalendarSeries::SetNextButtonVisible(bool v) {
  FNextVisible = v;
  NextButton()->SetVisible(v);
}

bool TCalendarSeries::PreviousButtonVisible() const {
  return FPrevious ? FPrevious->Visible() : FPreviousVisible;
}

void TCalendarSeries::SetPreviousButtonVisible(bool v) {
  FPreviousVisible = v;
  PreviousButton()->SetVisible(v);
}

void TCalendarSeries::CreateButtons() {
  NextButton();
  PreviousButton();
}

// The buttons' visibility outlives them: a series moved to another chart gets fresh buttons, and
// shown again they would lose the user's hidden button at the next save.
void TCalendarSeries::FreeButtons() {
  if (FNext) FNextVisible = FNext->Visible();
  if (FPrevious) FPreviousVisible = FPrevious->Visible();
  FNext.reset();
  FPrevious.reset();
}

void TCalendarSeries::SetActive(bool value) {
  TChartSeries::SetActive(value);
  if (FNext) FNext->SetSeriesActive(Active());
  if (FPrevious) FPrevious->SetSeriesActive(Active());
}

void TCalendarSeries::SetParentChart(TCustomAxisPanel* chart) {
  if (FParentChart && FParentChart != chart) FParentChart->RemoveListener(this);
  TChartSeries::SetParentChart(chart);
  if (FDestroying) return;
  for (TCalendarCell* cell : {FDays.get(), FSunday.get(), FToday.get(), FTrailing.get()}) cell->SetParent(chart);
  FMonths->SetParent(chart);
  FWeekDays->SetParent(chart);
  FreeButtons();
  if (chart == nullptr) return;
  chart->Listeners()->Add(this);
  CreateButtons();
  if (FToday->Color() == clDefault) FToday->SetColor(chart->GetDefaultColor(3));
  if (FSunday->Color() == clDefault) FSunday->SetColor(chart->GetDefaultColor(0));
}

void TCalendarSeries::PrepareForGallery(bool enabled) {
  TChartSeries::PrepareForGallery(enabled);
  Pen()->SetVisible(false);
  for (TCalendarCell* cell : {FDays.get(), FSunday.get(), FToday.get()}) cell->Font()->SetSize(6);
  FWeekDays->Font()->SetSize(5);
  FWeekDays->Shadow()->SetSize(0);
  FMonths->SetVisible(false);
  FTrailing->SetVisible(false);
  SetNextButtonVisible(false);
  SetPreviousButtonVisible(false);
}

void TCalendarSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCalendarSeries*>(source)) {
    FDate = s->FDate;
    FDays->Assign(s->FDays.get());
    FSunday->Assign(s->FSunday.get());
    FToday->Assign(s->FToday.get());
    FTrailing->Assign(s->FTrailing.get());
    FMonths->Assign(s->FMonths.get());
    FWeekDays->Assign(s->FWeekDays.get());
    SetNextButtonVisible(s->NextButtonVisible());
    SetPreviousButtonVisible(s->PreviousButtonVisible());
  }
  TChartSeries::Assign(source);
}

// ---------------------------------------------------------------- geometry

const TAxisMap& TCalendarSeries::HMap() const {
  if (FPass.IsOpen()) return FPass.Context().HorizMap;
  static const TAxisMap none;
  const TChartAxis* a = GetHorizAxis();
  return a ? a->Map() : none;
}

const TAxisMap& TCalendarSeries::VMap() const {
  if (FPass.IsOpen()) return FPass.Context().VertMap;
  static const TAxisMap none;
  const TChartAxis* a = GetVertAxis();
  return a ? a->Map() : none;
}

int TCalendarSeries::ShownTitles() const {
  return int(FWeekDays->Visible()) + int(FMonths->Visible());
}

int TCalendarSeries::Rows() const {
  return 6 + ShownTitles();
}

int TCalendarSeries::XCell(double x) const {
  const TAxisMap& m = HMap();
  return RoundInt(m.LengthPixels * x / Columns) + m.StartPixel;
}

int TCalendarSeries::YCell(double y) const {
  const TAxisMap& m = VMap();
  return RoundInt(m.LengthPixels * y / Rows()) + m.StartPixel;
}

TRect TCalendarSeries::RectCell(int column, int row) const {
  return TRect{XCell(column - 1) + 1, YCell(row - 1) + 1, XCell(column) - 1, YCell(row) - 1};
}

TRect TCalendarSeries::SeriesRect() const {
  const TAxisMap& h = HMap();
  const TAxisMap& v = VMap();
  return TRect{h.StartPixel, v.StartPixel + ShownTitles() * RoundInt(v.LengthPixels / 8.0), h.EndPixel, v.EndPixel};
}

int TCalendarSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  const TRect r = SeriesRect();
  return Active() && x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom ? 0 : -1;
}

TDateTime TCalendarSeries::ShownDate() const {
  // A date from a file may lie outside every calendar (or be no number): the nearest month
  // there is shows, and the date stays as it was set.
  if (std::isnan(FDate)) return 0;
  return std::clamp(FDate, TDateTime(MinDateTime), TDateTime(MaxDateTime));
}

bool TCalendarSeries::ClickedDate(int x, int y, TDateTime& date) const {
  if (const_cast<TCalendarSeries*>(this)->Clicked(x, y) != 0) return false;
  const TAxisMap& h = HMap();
  const TAxisMap& v = VMap();
  if (h.LengthPixels == 0 || v.LengthPixels == 0) return false;
  const int column = int(Trunc((x - h.StartPixel) / (h.LengthPixels / double(Columns)))) + 1;
  const int row = int(Trunc((y - v.StartPixel) / (v.LengthPixels / double(Rows())))) + 1;
  int year = 0, month = 0, day = 0;
  DecodeDate(ShownDate(), year, month, day);
  const bool trailing = FTrailing->Visible();
  if (row < FirstDayRow) return true;  // a title row: the date stays
  if (row == FirstDayRow) {
    if (column >= FirstDayColumn) {
      date = EncodeDate(year, month, column - FirstDayColumn + 1);
    } else if (trailing) {
      int py = year, pm = month - 1;
      if (pm == 0) {
        pm = 12;
        --py;
      }
      date = EncodeDate(py, pm, DaysOfMonth(py, pm) + 1 - FirstDayColumn + column);
    }
    return true;
  }
  const int n = 7 * (row - FirstDayRow) + column - FirstDayColumn + 1;
  const int days = DaysOfMonth(year, month);
  if (n <= days) {
    date = EncodeDate(year, month, n);
  } else if (trailing) {
    int ny = year, nm = month + 1;
    if (nm == 13) {
      nm = 1;
      ++ny;
    }
    const int nd = n - days;
    if (nd <= DaysOfMonth(ny, nm)) date = EncodeDate(ny, nm, nd);
  }
  return true;
}

// ---------------------------------------------------------------- clicks

QMenu* TCalendarSeries::MonthMenu() {
  if (!FMenu) {
    FMenu = new QMenu(FParentChart ? FParentChart->Host() : nullptr);
    for (int i = 0; i < 12; ++i) {
      QAction* a = FMenu->addAction(QString::fromStdString(FormatSettings.LongMonthNames[size_t(i)]));
      QObject::connect(a, &QAction::triggered, [this, i] {
        int year = 0, month = 0, day = 0;
        DecodeDate(ShownDate(), year, month, day);
        SetDate(EncodeDate(year, i + 1, std::min(day, DaysOfMonth(year, i + 1))));
      });
    }
  }
  return FMenu;
}

void TCalendarSeries::CalendarClick(int x, int y) {
  const TRect& m = FMonths->ShapeBounds;
  if (FMonths->Visible() && x >= m.Left && x <= m.Right && y >= m.Top && y <= m.Bottom) {
    QPoint at(x, y);
    if (QWidget* host = FParentChart ? FParentChart->Host() : nullptr) at = host->mapToGlobal(at);
    MonthMenu()->popup(at);
    return;
  }
  TDateTime date = FDate;
  if (ClickedDate(x, y, date)) SetDate(date);
}

void TCalendarSeries::KivEvent(TKivEvent* event) {
  auto* mouse = dynamic_cast<TKivMouseEvent*>(event);
  if (mouse && mouse->Event == meDown && mouse->Button == mbLeft && Active()) CalendarClick(mouse->X, mouse->Y);
}

// ---------------------------------------------------------------- drawing

void TCalendarSeries::DrawShape(TCalendarCell* cell, const TRect& rect) {
  const TKivShadow* s = cell->Shadow();
  const TRect r{rect.Left, rect.Top, rect.Right - KivDrawnOffset(s->HorizSize()) + 1,
                rect.Bottom + 1 - KivDrawnOffset(s->VertSize())};
  cell->ShapeBounds = r;
  cell->DrawRectRotated(FParentChart, r, 0, StartZ);
  TCanvas3D* c = FPass.Context().Canvas;
  c->AssignFont(cell->Font());
  c->SetTextAlign(TA_CENTER);
  c->SetBackMode(cbmTransparent);
}

void TCalendarSeries::DrawCell(int column, int row, const QString& text) {
  TCanvas3D* c = FPass.Context().Canvas;
  c->TextOut3D(XCell(column - 0.5), YCell(row - 0.5) - c->GetFontHeight() / 2, StartZ, text);
}

void TCalendarSeries::DrawDay(TCalendarCell* cell, int column, int row, int day) {
  if (!cell->Visible()) return;
  DrawShape(cell, RectCell(column, row));
  DrawCell(column, row, QString::number(day));
}

void TCalendarSeries::DrawTitles() {
  if (FWeekDays->Visible()) {
    const int row = FMonths->Visible() ? 2 : 1;
    for (int c = 1; c <= Columns; ++c) {
      DrawShape(FWeekDays.get(), RectCell(c, row));
      DrawCell(c, row, FWeekDays->DateText(EncodeDate(1899, 1, c + FirstDayOfWeek + 1)));
    }
  }
  if (FMonths->Visible()) {
    const TAxisMap& h = HMap();
    DrawShape(FMonths.get(), TRect{h.StartPixel, RectCell(4, 0).Bottom, h.EndPixel, RectCell(4, 1).Bottom});
    DrawCell(4, 1, FMonths->DateText(ShownDate()));
  }
}

void TCalendarSeries::DrawDays() {
  int year = 0, month = 0, today = 0;
  DecodeDate(ShownDate(), year, month, today);
  int column = (DayOfTheWeek(EncodeDate(year, month, 1)) - FirstDayOfWeek + 6) % 7 + 1;
  int row = 3 - int(!FWeekDays->Visible()) - int(!FMonths->Visible());
  FirstDayRow = row;
  FirstDayColumn = column;
  if (FTrailing->Visible() && column > 1) {
    int py = year, pm = month - 1;
    if (pm == 0) {
      pm = 12;
      --py;
    }
    const int previousDays = DaysOfMonth(py, pm);
    for (int c = 1; c < column; ++c) DrawDay(FTrailing.get(), c, row, previousDays + c - column + 1);
  }
  auto advance = [&] {
    if (++column > Columns) {
      column = 1;
      ++row;
    }
  };
  const int days = DaysOfMonth(year, month);
  for (int d = 1; d <= days; ++d) {
    TCalendarCell* cell = FDays.get();
    if (d == today && FToday->Visible())
      cell = FToday.get();
    else if (DayOfTheWeek(EncodeDate(year, month, d)) == 7)
      cell = FSunday.get();
    DrawDay(cell, column, row, d);
    advance();
  }
  if (!FTrailing->Visible()) return;
  for (int d = 1; row <= Rows(); ++d) {
    DrawDay(FTrailing.get(), column, row, d);
    advance();
  }
}

void TCalendarSeries::DrawGrid() {
  if (!Pen()->Visible()) return;
  TCanvas3D* c = FPass.Context().Canvas;
  c->AssignVisiblePen(Pen());
  const TAxisMap& h = HMap();
  const TAxisMap& v = VMap();
  const int shown = ShownTitles();
  for (int i = 0; i <= Columns; ++i) c->VertLine3D(XCell(i), YCell(shown), v.EndPixel, StartZ);
  for (int j = shown; j <= Rows(); ++j) c->HorizLine3D(h.StartPixel, h.EndPixel, YCell(j), StartZ);
}

void TCalendarSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TChartSeries::DrawAllValues(context);
  if (!FPass.IsOpen()) return;
  DrawTitles();
  DrawDays();
  DrawGrid();
}

void RegisterKivCalendarUnit() {
  RegisterKivSeries(TCalendarSeries::StaticClass(), &KivMsg_CalendarSeries, &KivMsg_GallerySamples, 1);
}

void UnRegisterKivCalendarUnit() {
  UnRegisterKivSeries({TCalendarSeries::StaticClass()});
}
