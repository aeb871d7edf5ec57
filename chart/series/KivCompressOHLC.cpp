#include "KivCompressOHLC.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>
#include <functional>

#include "CandleCh.h"
#include "DateTime.h"
#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivOHLC.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"
#include "ScopeGuard.h"

const TEnumInfo CompressionPeriodInfo(
    "TCompressionPeriod",
    {"ocDay", "ocWeek", "ocMonth", "ocBiMonth", "ocQuarter", "ocYear", "ocSecond", "ocTenSecond", "ocMinute",
     "ocTwoMinutes", "ocFiveMinutes", "ocTenMinutes", "ocFifteenMinutes", "ocTwentyMinutes", "ocHalfHour", "ocHour",
     "ocTwoHours", "ocThreeHour", "ocSixHour", "ocTwelveHour"});

KIV_PROPERTIES(TCompressFunction) {
  return {
      PropEnum("Compress", &Self::Compress, &Self::SetCompress, CompressionPeriodInfo, ocWeek),
      PropMethod("OnGetDate", &Self::OnGetDate),
  };
}

TCompressFunction::TCompressFunction(TComponent* owner) : TKivFunction(owner) {
  OneSourceOnly = true;
  ValueListHidden = true;
}

void TCompressFunction::SetCompress(TCompressionPeriod value) {
  if (value == FCompress) return;
  FCompress = value;
  ReCalculate();
}

double TCompressFunction::CandleKey(TDateTime date) const {
  // A date that is no number belongs to no period.
  if (!std::isfinite(date)) return NAN;
  const double day = std::trunc(date);
  switch (FCompress) {
    case ocDay: return day;
    // The weekday repeats every 7 days and the time of day every day: both are read from the
    // date moved by whole weeks or days into the calendar, so that any day number has them.
    case ocWeek: return DayOfTheWeek(date - (day - std::fmod(day, 7.0)));
    case ocMonth:
    case ocBiMonth:
    case ocQuarter:
    case ocYear: {
      int year = 0, month = 0, dayOfMonth = 0;
      // Outside the calendar a point has no month or year: it makes a candle of its own.
      if (!TryDecodeDate(date, year, month, dayOfMonth)) return NAN;
      switch (FCompress) {
        case ocMonth: return month;
        case ocBiMonth: return (month - 1) / 2;
        case ocQuarter: return (month - 1) / 3;
        default: return year;
      }
    }
    default: break;
  }
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(date - day, hour, minute, second, msec);
  switch (FCompress) {
    case ocSecond: return second;
    case ocTenSecond: return second / 10;
    case ocMinute: return minute;
    case ocTwoMinutes: return minute / 2;
    case ocFiveMinutes: return minute / 5;
    case ocTenMinutes: return minute / 10;
    case ocFifteenMinutes: return minute / 15;
    case ocTwentyMinutes: return minute / 20;
    case ocHalfHour: return minute / 30;
    case ocHour: return hour;
    case ocTwoHours: return hour / 2;
    case ocThreeHour: return hour / 3;
    case ocSixHour: return hour / 6;
    case ocTwelveHour: return hour / 12;
    default: return 0;
  }
}

void TCompressFunction::AddPoints(TChartSeries* source) {
  if (FParent == nullptr || Updating() || source == nullptr) return;
  if (auto* output = dynamic_cast<TOHLCSeries*>(FParent)) CompressSeries(source, output);
}

void TCompressFunction::CompressSeries(TChartSeries* source, TOHLCSeries* output, TChartSeries* volumeOutput,
                                       TChartSeries* volumeSource) {
  output->Clear();
  if (volumeOutput != nullptr) volumeOutput->Clear();
  if (source == nullptr) return;
  const TChartValueList* v = ValueList(source);
  // The dates are the list the points are placed along: X, or Y for a horizontal series, whose X
  // are its values (taken as dates, every price would make a candle of its own).
  const TChartValueList* x = source->NotMandatoryValueList();
  auto* ohlc = dynamic_cast<TOHLCSeries*>(source);
  const int points = int(std::nearbyint(Period()));
  // The volumes are read only where the volume source has a point.
  auto volumeAt = [&](int i) {
    return volumeSource != nullptr && i < volumeSource->Count() ? volumeSource->YValue(i) : 0.0;
  };
  double previousKey = 0;
  int k = -1;
  for (int i = 0; i < source->Count(); ++i) {
    TDateTime date = x->GetValue(i);
    if (OnGetDate) OnGetDate(this, source, i, date);
    bool newCandle = i == 0;
    if (points > 0) {
      newCandle = newCandle || i % points == 0;
    } else {
      const double key = CandleKey(date);
      // A week runs from Monday to Sunday: it ends when the weekday number falls back. A point
      // without a key, and the one after it, start candles of their own.
      newCandle = newCandle || std::isnan(key) || std::isnan(previousKey) ||
                  (FCompress == ocWeek ? key < previousKey : key != previousKey);
      previousKey = key;
    }
    const double open = ohlc ? ohlc->OpenValues()->GetValue(i) : v->GetValue(i);
    const double high = ohlc ? ohlc->HighValues()->GetValue(i) : v->GetValue(i);
    const double low = ohlc ? ohlc->LowValues()->GetValue(i) : v->GetValue(i);
    const double close = ohlc ? ohlc->CloseValues()->GetValue(i) : v->GetValue(i);
    if (newCandle || k < 0) {
      k = output->AddOHLC(date, open, high, low, close);
      if (k < 0) continue;
      output->SetXLabel(k, source->GetXLabel(i));
      if (volumeOutput != nullptr) volumeOutput->AddXY(x->GetValue(i), volumeAt(i));
      continue;
    }
    // The date a candle goes on with is the point's own: the event's date only classifies it.
    output->CloseValues()->SetValue(k, close);
    output->DateValues()->SetValue(k, x->GetValue(i));
    if (high > output->HighValues()->GetValue(k)) output->HighValues()->SetValue(k, high);
    if (low < output->LowValues()->GetValue(k)) output->LowValues()->SetValue(k, low);
    output->SetXLabel(k, source->GetXLabel(i));
    if (volumeOutput != nullptr && k < volumeOutput->Count()) {
      volumeOutput->YValues()->SetValue(k, volumeOutput->YValue(k) + volumeAt(i));
      volumeOutput->XValues()->SetValue(k, volumeSource != nullptr && i < volumeSource->Count()
                                               ? volumeSource->XValue(i)
                                               : x->GetValue(i));
    }
  }
}

void TCompressFunction::PrepareForGallery(TCustomAxisPanel* chart) {
  if (chart == nullptr) return;
  chart->FreeAllSeries();
  auto* candles = new TCandleSeries(chart->Owner() != nullptr ? chart->Owner() : chart);
  chart->AddSeries(candles);
  candles->SetFunction(new TCompressFunction(candles->Owner()));
  candles->PrepareForGallery(true);
}

// ---------------------------------------------------------------------------------------------
// The page

namespace {
// Calls back on every mouse press in the widgets it watches, and lets the press go on.
class TClickWatcher : public QObject {
 public:
  TClickWatcher(std::function<void()> onClick, QObject* parent) : QObject(parent), FOnClick(std::move(onClick)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) FOnClick();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> FOnClick;
};
}  // namespace

TCompressFuncEditor::TCompressFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CompressFuncEditor");
  RadioDate = KivNamed(new QRadioButton(QStringLiteral("&Date period:"), this), "RadioDate");
  CBDatePeriod = KivNamed(new QComboBox(this), "CBDatePeriod");
  CBDatePeriod->addItems({"Daily (none)", "Weekly", "Monthly", "Bi-Monthly", "Quarterly", "Yearly"});
  RadioTime = KivNamed(new QRadioButton(QStringLiteral("&Time period:"), this), "RadioTime");
  CBTimePeriod = KivNamed(new QComboBox(this), "CBTimePeriod");
  CBTimePeriod->addItems({"Second", "TenSecond", "Minute", "TwoMinutes", "FiveMinutes", "TenMinutes",
                          "FifteenMinutes", "TwentyMinutes", "HalfHour", "Hour", "TwoHours", "ThreeHour", "SixHour",
                          "TwelveHour"});
  RadioPoints = KivNamed(new QRadioButton(QStringLiteral("&Number of points:"), this), "RadioPoints");
  UpDown1 = KivSpinEdit(this, "ENum", "UpDown1", 0, 32767);
  UpDown1->setValue(1);
  auto* modes = new QButtonGroup(this);
  for (QRadioButton* r : {RadioDate, RadioTime, RadioPoints}) modes->addButton(r);
  auto* grid = new QGridLayout(this);
  grid->addWidget(RadioDate, 0, 0);
  grid->addWidget(CBDatePeriod, 0, 1);
  grid->addWidget(RadioTime, 1, 0);
  grid->addWidget(CBTimePeriod, 1, 1);
  grid->addWidget(RadioPoints, 2, 0);
  grid->addWidget(UpDown1, 2, 1);
  grid->setRowStretch(3, 1);

  connect(RadioDate, &QRadioButton::clicked, this, [this] { ChoosePeriodMode(CBDatePeriod); });
  connect(RadioTime, &QRadioButton::clicked, this, [this] { ChoosePeriodMode(CBTimePeriod); });
  connect(RadioPoints, &QRadioButton::clicked, this, [this] { UpDown1->setFocus(); });
  // Choosing in a period list, or just clicking it, is choosing its mode: as the mode's own
  // click, it drops the point count, which would otherwise override the chosen period.
  for (const auto& pair : {std::pair{CBDatePeriod, RadioDate}, std::pair{CBTimePeriod, RadioTime}}) {
    QComboBox* combo = pair.first;
    QRadioButton* radio = pair.second;
    const auto choose = [this, combo, radio] {
      radio->setChecked(true);
      ChoosePeriodMode(combo);
    };
    connect(combo, &QComboBox::activated, this, choose);
    combo->installEventFilter(new TClickWatcher(choose, combo));
  }
  // A click in the point count chooses counting by points.
  auto* clicks = new TClickWatcher([this] { RadioPoints->setChecked(true); }, this);
  for (QWidget* w : std::initializer_list<QWidget*>{UpDown1, UpDown1->findChild<QLineEdit*>()})
    if (w != nullptr) w->installEventFilter(clicks);
  // Typing a count changes the count only: the mode stays as chosen.
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] {
    if (!FUpdating) EnableApply();
  });
}

void TCompressFuncEditor::DropPointCount() {
  // Not a change of the point count by the user.
  const auto updating = sysutils::ScopedAssign(FUpdating, true);
  UpDown1->setValue(0);
}

void TCompressFuncEditor::ChoosePeriodMode(QComboBox* combo) {
  DropPointCount();
  combo->setFocus();
  EnableApply();
}

void TCompressFuncEditor::SetFunction() {
  auto* f = dynamic_cast<TCompressFunction*>(IFunction);
  if (!f) return;
  CBDatePeriod->setCurrentIndex(0);
  CBTimePeriod->setCurrentIndex(0);
  if (f->Period() != 0) {
    UpDown1->setValue(int(std::nearbyint(f->Period())));
    RadioPoints->setChecked(true);
  } else if (f->Compress() > ocYear) {
    CBTimePeriod->setCurrentIndex(int(f->Compress()) - int(ocSecond));
    DropPointCount();
    RadioTime->setChecked(true);
  } else {
    CBDatePeriod->setCurrentIndex(int(f->Compress()));
    DropPointCount();
    RadioDate->setChecked(true);
  }
}

void TCompressFuncEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TCompressFunction*>(IFunction);
  if (!f) return;
  f->SetCompress(RadioDate->isChecked() ? TCompressionPeriod(std::max(0, CBDatePeriod->currentIndex()))
                                        : TCompressionPeriod(std::max(0, CBTimePeriod->currentIndex()) + ocSecond));
  f->SetPeriod(UpDown1->value());
}

void RegisterKivCompressOHLCUnit() {
  RegisterClass(KIV_FORM_CLASS(TCompressFuncEditor));
  RegisterEditorPage<TCompressFunction>(KIV_FORM_CLASS(TCompressFuncEditor));
  RegisterKivFunction(TCompressFunction::StaticClass(), &KivMsg_FunctionCompress, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivCompressOHLCUnit() {
  UnRegisterKivFunctions({TCompressFunction::StaticClass()});
  UnRegisterEditorPage<TCompressFunction>(KIV_FORM_CLASS(TCompressFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCompressFuncEditor));
}
