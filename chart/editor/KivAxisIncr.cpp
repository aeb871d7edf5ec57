#include "KivAxisIncr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <cmath>
#include <memory>

#include "KiEngineAxis.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "SysUtils.h"

namespace {

const char* const kStepNames[KivDateTimeStepCount - 1] = {
    "One Microsecond", "One Millisecond", "One Second",     "Five Seconds",    "Ten Seconds",  "Fifteen Seconds",
    "Thirty Seconds",  "One Minute",      "Five Minutes",   "Ten Minutes",     "Fifteen Minutes",
    "Thirty Minutes",  "One Hour",        "Two Hours",      "Six Hours",       "Twelve Hours", "One Day",
    "Two Days",        "Three Days",      "One Week",       "Half Month",      "One Month",    "Two Months",
    "Three Months",    "Four Months",     "Six Months",     "One Year"};

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Whole days, then the time of day; the time of one second for increments not above 0.
QString DateTimeIncrementText(double increment) {
  if (increment <= 0) return Q(TimeToStr(DateTimeStep[dtOneSecond]));
  if (increment >= 1) {
    const double days = std::trunc(increment);
    QString s = QString::number(static_cast<long long>(days));
    const double fraction = increment - days;
    if (fraction > 0) s += u' ' + Q(TimeToStr(fraction));
    return s;
  }
  return Q(TimeToStr(increment));
}

[[noreturn]] void NotA(const QString& text, const char* what) {
  throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)).toStdString());
}

// The numbers of text between separators (all digits, at least one each).
bool SplitNumbers(const QString& text, const QString& separator, QList<int>& numbers) {
  numbers.clear();
  for (const QString& part : text.split(separator)) {
    bool ok = false;
    const QString p = part.trimmed();
    const int n = p.toInt(&ok);
    if (!ok || p.isEmpty() || p.startsWith(u'-') || p.startsWith(u'+')) return false;
    numbers << n;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- date and time texts

double KivStrToTime(const QString& text) {
  QString t = text.trimmed();
  int msec = 0;
  // Milliseconds follow the seconds after a decimal separator.
  const QString dec = Q(FormatSettings.DecimalSeparator);
  for (const QString& sep : {dec, QStringLiteral(".")}) {
    const qsizetype at = t.lastIndexOf(sep);
    if (at > 0 && t.indexOf(Q(FormatSettings.TimeSeparator)) >= 0 && at > t.lastIndexOf(Q(FormatSettings.TimeSeparator))) {
      bool ok = false;
      const QString ms = t.mid(at + sep.size());
      msec = ms.toInt(&ok);
      if (!ok || ms.size() > 3) NotA(text, "time");
      for (qsizetype i = ms.size(); i < 3; ++i) msec *= 10;
      t = t.left(at);
      break;
    }
  }
  QList<int> n;
  if (t.isEmpty() || !SplitNumbers(t, Q(FormatSettings.TimeSeparator), n) || n.size() < 2 || n.size() > 3)
    NotA(text, "time");
  TDateTime value = 0;
  if (!TryEncodeTime(n[0], n[1], n.size() > 2 ? n[2] : 0, msec, value)) NotA(text, "time");
  return value;
}

double KivStrToDate(const QString& text) {
  QList<int> n;
  if (!SplitNumbers(text.trimmed(), Q(FormatSettings.DateSeparator), n) || n.size() < 2 || n.size() > 3)
    NotA(text, "date");
  // The order of day, month and year is the short date format's.
  const QString format = Q(FormatSettings.ShortDateFormat).toLower();
  struct Field {
    qsizetype Pos;
    char Kind;
  };
  std::vector<Field> order = {{format.indexOf(u'd'), 'd'}, {format.indexOf(u'm'), 'm'}, {format.indexOf(u'y'), 'y'}};
  std::sort(order.begin(), order.end(), [](const Field& a, const Field& b) { return a.Pos < b.Pos; });
  int year = 0, month = 0, day = 0;
  int ignored = 0;
  DecodeDate(Date(), year, ignored, ignored);
  int i = 0;
  for (const Field& f : order) {
    if (f.Kind == 'y' && n.size() == 2) continue;  // the current year
    const int v = n[i++];
    if (f.Kind == 'd')
      day = v;
    else if (f.Kind == 'm')
      month = v;
    else
      year = v < 100 ? (v < 50 ? 2000 + v : 1900 + v) : v;
  }
  TDateTime value = 0;
  if (!TryEncodeDate(year, month, day, value)) NotA(text, "date");
  return value;
}

double KivStrToDateTime(const QString& text) {
  const QString t = text.trimmed();
  const qsizetype blank = t.indexOf(u' ');
  if (blank < 0) return KivStrToDate(t);
  try {
    const double date = KivStrToDate(t.left(blank));
    const double time = KivStrToTime(t.mid(blank + 1));
    // Before the epoch the day counts down while the time of day still counts forward.
    return date < 0 ? date - time : date + time;
  } catch (const EConvertError&) {
    NotA(text, "date and time");
  }
}

void KivShowIncorrect(const QString& reason) {
  QString text = KivMsg_IncorrectMaxMinValue;
  text.replace(QStringLiteral("%s"), reason);
  ui::ShowMessageBox(ui::mtInformation, std::string(), text.toStdString());
}

// ---------------------------------------------------------------- increment text

QString GetIncrementText(QWidget* owner, bool isDateTime, bool exact, double increment, const QString& valueFormat) {
  if (isDateTime) {
    const TDateTimeStep step = FindDateTimeStep(increment);
    if (exact && step != dtNone) {
      // The step's name as the dialog lists it.
      const std::unique_ptr<TAxisIncrement> dialog(new TAxisIncrement(owner));
      return dialog->CBSteps->itemText(step);
    }
    return DateTimeIncrementText(increment);
  }
  const QString text = Q(FormatFloat(valueFormat.toStdString(), increment));
  if (StrToFloatDef(text.toStdString(), 0) != increment) return Q(FloatToStr(increment));
  return text;
}

// ---------------------------------------------------------------- the dialog

TAxisIncrement::TAxisIncrement(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AxisIncrement"));
  // 40 pixels wider than designed: at 244 the step list cuts its longer names ("Fifteen Seconds",
  // and more of them in Russian).
  setFixedSize(284, 148);

  CBExact = KivNamed(new QCheckBox(QStringLiteral("&Exact Date Time"), this), "CBExact");
  CBExact->setGeometry(8, 4, 268, 20);
  RGIncrement = KivNamed(new QGroupBox(QStringLiteral("Increment:"), this), "RGIncrement");
  RGIncrement->setGeometry(8, 26, 268, 64);
  RBStandard = KivNamed(new QRadioButton(QStringLiteral("&Standard:"), RGIncrement), "RBStandard");
  RBStandard->setGeometry(8, 18, 104, 20);
  RBCustom = KivNamed(new QRadioButton(QStringLiteral("&Custom:"), RGIncrement), "RBCustom");
  RBCustom->setGeometry(8, 40, 104, 20);
  CBSteps = KivNamed(new QComboBox(RGIncrement), "CBSteps");
  CBSteps->setGeometry(114, 16, 146, 22);
  for (const char* name : kStepNames) CBSteps->addItem(QString::fromLatin1(name));
  LIncrement = KivNamed(new QLabel(QStringLiteral("&Increment:"), this), "LIncrement");
  LIncrement->setGeometry(8, 98, 90, 18);
  ECustom = KivNamed(new QLineEdit(this), "ECustom");
  ECustom->setGeometry(100, 96, 176, 22);
  LIncrement->setBuddy(ECustom);
  BOK = KivNamed(new QPushButton(QStringLiteral("OK"), this), "BOK");
  BOK->setGeometry(120, 120, 75, 25);
  BOK->setDefault(true);
  BCancel = KivNamed(new QPushButton(QStringLiteral("Cancel"), this), "BCancel");
  BCancel->setGeometry(201, 120, 75, 25);

  connect(RBStandard, &QRadioButton::clicked, this, [this] { RBStandardClick(); });
  connect(RBCustom, &QRadioButton::clicked, this, [this] { RBCustomClick(); });
  connect(CBExact, &QCheckBox::clicked, this, [this] { CBExactClick(); });
  connect(CBSteps, &QComboBox::activated, this, [this] { CBStepsChange(); });
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAxisIncrement::ChangeIncrement(QWidget* owner, TChartAxis* axis) {
  std::unique_ptr<TAxisIncrement> dialog(new TAxisIncrement(owner));
  QString caption = KivMsg_DesiredIncrement;
  QString name;
  if (auto* chart = dynamic_cast<TCustomChart*>(axis->ParentChart())) name = chart->AxisTitleOrName(axis);
  dialog->setWindowTitle(caption.replace(QStringLiteral("%s"), name));
  dialog->IsDateTime = axis->IsDateTime();
  dialog->ExactDateTime = axis->ExactDateTime();
  dialog->IncrementValue = axis->Increment();
  dialog->StepIndex = FindDateTimeStep(axis->Increment());
  KivSetDialogForm(dialog.get());
  PositionToCenter(dialog.get());
  KivTranslateControl(dialog.get());
  dialog->FormShow();
  if (ui::ShowModal(dialog.get()) != QDialog::Accepted) return false;
  axis->SetDesiredIncrement(dialog->IncrementValue);
  axis->SetExactDateTime(dialog->ExactDateTime);
  return true;
}

void TAxisIncrement::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous() && !FShown) FormShow();
}

void TAxisIncrement::FormShow() {
  FShown = true;
  if (IsDateTime) {
    CBExact->setVisible(true);
    CBExact->setChecked(ExactDateTime);
    ECustom->setToolTip(KivMsg_EnterDateTime);
    ECustom->setText(DateTimeIncrementText(IncrementValue));
    if (ExactDateTime && StepIndex != dtNone) {
      RBStandard->setChecked(true);
      CBSteps->setCurrentIndex(StepIndex);
      CBSteps->setEnabled(true);
      ECustom->clear();
      ECustom->setEnabled(false);
      CBExact->setEnabled(true);
      CBSteps->setFocus();
    } else {
      RBCustom->setChecked(true);
      CBSteps->setCurrentIndex(-1);
      CBSteps->setEnabled(false);
      ECustom->setEnabled(true);
      CBExact->setEnabled(false);
    }
  } else {
    CBExact->setVisible(false);
    CBSteps->setVisible(false);
    RGIncrement->setVisible(false);
    RBCustom->setChecked(true);
    ECustom->setToolTip(QString());
    ECustom->setText(Q(FloatToStr(IncrementValue)));
    // The edit takes the room of the hidden controls.
    const int distance = ECustom->y() - LIncrement->y();
    ECustom->move(ECustom->x(), 40);
    LIncrement->move(LIncrement->x(), 40 - distance);
    ECustom->selectAll();
    ECustom->setFocus();
  }
}

void TAxisIncrement::RBStandardClick() {
  RBStandard->setChecked(true);
  ECustom->setEnabled(false);
  CBExact->setChecked(true);
  CBExact->setEnabled(true);
  ExactDateTime = true;
  CBSteps->setEnabled(true);
  CBSteps->setCurrentIndex(StepIndex == dtNone ? 0 : StepIndex);
  CBSteps->setFocus();
}

void TAxisIncrement::RBCustomClick() {
  RBCustom->setChecked(true);
  ECustom->setEnabled(true);
  CBExact->setChecked(false);
  CBExact->setEnabled(false);
  ExactDateTime = false;
  CBSteps->setEnabled(false);
  ECustom->setText(DateTimeIncrementText(IncrementValue));
  ECustom->setFocus();
}

void TAxisIncrement::CBExactClick() {
  if (CBExact->isChecked())
    ExactDateTime = true;
  else
    RBCustomClick();
}

void TAxisIncrement::CBStepsChange() {
  StepIndex = CBSteps->currentIndex() < 0 ? dtNone : CBSteps->currentIndex();
}

void TAxisIncrement::BOKClick() {
  try {
    double value = 0;
    if (!IsDateTime) {
      value = StrToFloat(ECustom->text().toStdString());
    } else if (RBStandard->isChecked()) {
      value = DateTimeStep[std::max(0, CBSteps->currentIndex())];
    } else {
      // Any blank splits: "2 " lacks its time and " 2" its days, and both are refused.
      const QString text = ECustom->text();
      const qsizetype blank = text.indexOf(u' ');
      if (blank >= 0) {
        value = StrToFloat(text.left(blank).toStdString()) + KivStrToTime(text.mid(blank + 1));
      } else if (!TryStrToFloat(text.toStdString(), value)) {
        try {
          value = KivStrToTime(text);
        } catch (const EConvertError&) {
          value = StrToFloat(text.toStdString());
        }
      }
    }
    IncrementValue = value;
  } catch (const EConvertError& e) {
    KivShowIncorrect(QString::fromStdString(e.what()));
    return;
  }
  accept();
}
