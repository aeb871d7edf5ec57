#include "KivFormatEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "FormatSettings.h"
#include "KivEditorForms.h"
#include "KivProcs.h"

namespace {
QString CurrencyString() {
  return QLocale().currencySymbol();
}
QString ThousandSeparator() {
  return QString::fromStdString(FormatSettings.ThousandSeparator);
}
QString DecimalSeparator() {
  return QString::fromStdString(FormatSettings.DecimalSeparator);
}

const QStringList& GeoFormats() {
  static const QStringList formats{QStringLiteral("ddd° mm' ss\".zzz"),
                                   QStringLiteral("ddd mm' ss\".zzz"),
                                   QStringLiteral("ddd deg mm' ss\".zzz"),
                                   QStringLiteral("ddd mm ss.zzz"),
                                   QStringLiteral("ddd mm ss"),
                                   QStringLiteral("ddd mm"),
                                   QStringLiteral("ddd°"),
                                   QStringLiteral("ddd")};
  return formats;
}

QComboBox* EditableList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->setEditable(true);
  list->setInsertPolicy(QComboBox::NoInsert);
  return list;
}
}  // namespace

TFormatEditor::TFormatEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("FormatEditor");
  setWindowTitle("Numeric Format");

  RBNumber = new QRadioButton("&Number", this);
  RBNumber->setObjectName("RBNumber");
  CBPercent = new QCheckBox("&Percent", this);
  CBPercent->setObjectName("CBPercent");
  CBThousands = new QCheckBox("&Thousands", this);
  CBThousands->setObjectName("CBThousands");
  CBCurrency = new QCheckBox("C&urrency", this);
  CBCurrency->setObjectName("CBCurrency");
  LDecimals = new QLabel("D&ecimals:", this);
  LDecimals->setObjectName("LDecimals");
  UDDecimals = new QSpinBox(this);
  UDDecimals->setObjectName("UDDecimals");
  UDDecimals->setRange(0, 20);
  LDecimals->setBuddy(UDDecimals);
  CBFixedDecimals = new QCheckBox("F&ixed", this);
  CBFixedDecimals->setObjectName("CBFixedDecimals");
  LFixed = new QLabel("&Fixed:", this);
  LFixed->setObjectName("LFixed");
  UDFixed = new QSpinBox(this);
  UDFixed->setObjectName("UDFixed");
  UDFixed->setRange(0, 20);
  LFixed->setBuddy(UDFixed);

  RBDate = new QRadioButton("&Date Time:", this);
  RBDate->setObjectName("RBDate");
  CBDate = EditableList(this, "CBDate");
  RBGeo = new QRadioButton("&Geographic:", this);
  RBGeo->setObjectName("RBGeo");
  CBGeo = EditableList(this, "CBGeo");
  RBCustom = new QRadioButton("&Custom:", this);
  RBCustom->setObjectName("RBCustom");
  CBCustom = EditableList(this, "CBCustom");
  BOK = new QPushButton("OK", this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  BCancel = new QPushButton("Cancel", this);
  BCancel->setObjectName("BCancel");

  auto* number = new QGridLayout;
  number->addWidget(RBNumber, 0, 0, 1, 2);
  number->addWidget(CBPercent, 1, 0);
  number->addWidget(CBThousands, 1, 1);
  number->addWidget(CBCurrency, 1, 2);
  number->addWidget(LDecimals, 2, 0);
  number->addWidget(UDDecimals, 2, 1);
  number->addWidget(CBFixedDecimals, 2, 2);
  number->addWidget(LFixed, 3, 0);
  number->addWidget(UDFixed, 3, 1);
  auto* lists = new QGridLayout;
  lists->addWidget(RBDate, 0, 0);
  lists->addWidget(CBDate, 0, 1);
  lists->addWidget(RBGeo, 1, 0);
  lists->addWidget(CBGeo, 1, 1);
  lists->addWidget(RBCustom, 2, 0);
  lists->addWidget(CBCustom, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BOK);
  buttons->addWidget(BCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(number);
  layout->addLayout(lists);
  layout->addLayout(buttons);

  // The date-time list: the fixed choices, after the user's own short formats.
  CBDate->addItems({"mm-yyyy", "mm-dd-yy", "dd-mm-yyyy", "mmm", "ddd", "MM"});
  const QString shortTime = QString::fromStdString(FormatSettings.ShortTimeFormat);
  const QString shortDate = QString::fromStdString(FormatSettings.ShortDateFormat);
  if (CBDate->findText(shortTime) < 0) CBDate->insertItem(0, shortTime);
  if (CBDate->findText(shortDate) < 0) CBDate->insertItem(0, shortDate);
  CBDate->setCurrentIndex(-1);
  CBDate->setEnabled(false);
  CBGeo->setEnabled(false);
  CBCustom->setEnabled(false);

  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(RBNumber, &QRadioButton::clicked, this, [this] { RBNumberClick(); });
  connect(RBDate, &QRadioButton::clicked, this, [this] { ChoiceChanged(); });
  connect(RBGeo, &QRadioButton::clicked, this, [this] { ChoiceChanged(); });
  connect(RBCustom, &QRadioButton::clicked, this, [this] { ChoiceChanged(); });
  connect(CBThousands, &QCheckBox::clicked, this, [this] { ChoiceChanged(); });
  connect(CBCurrency, &QCheckBox::clicked, this, [this] { ChoiceChanged(); });
  connect(CBPercent, &QCheckBox::clicked, this, [this] { CBPercentClick(); });
  for (QComboBox* list : {CBDate, CBGeo, CBCustom})
    connect(list, &QComboBox::currentTextChanged, this, [this](const QString& text) { FFormat = text; });
}

void TFormatEditor::SetDateTimeAllowed(bool allowed) {
  FDateAllowed = allowed;
  RBDate->setVisible(allowed);
  CBDate->setVisible(allowed);
}

void TFormatEditor::SetChecked(QRadioButton* button, bool checked) {
  // Auto-exclusive buttons cannot be switched all off otherwise.
  button->setAutoExclusive(false);
  button->setChecked(checked);
  button->setAutoExclusive(true);
}

QString TFormatEditor::NumberFormat() const {
  QString s = CBCurrency->isChecked() ? CurrencyString() : QString();
  const int n = UDFixed->value();
  const bool thousands = CBThousands->isChecked();
  if (n > 0) {
    if (!thousands)
      s += QString(n, '0');
    else if (n < 4)
      s += "#" + ThousandSeparator() + QString(3 - n, '#') + QString(n, '0');
    else
      s += QString(n - 3, '0') + ThousandSeparator() + "000";
  } else {
    s += thousands ? "#" + ThousandSeparator() + "###" : QStringLiteral("#");
  }
  const int d = UDDecimals->value();
  if (d > 0) s += DecimalSeparator() + QString(d, CBFixedDecimals->isChecked() ? '0' : '#');
  if (CBPercent->isChecked()) s += "%";
  return s;
}

QString TFormatEditor::TheFormat() const {
  if (CBCustom->isEnabled()) return CBCustom->currentText();
  if (RBDate->isChecked()) return CBDate->currentText();
  if (RBGeo->isChecked()) return CBGeo->currentText();
  if (!RBNumber->isChecked()) return QString();
  return NumberFormat();
}

void TFormatEditor::ShowInList(QComboBox* list, const QString& format) {
  list->setEnabled(true);
  int index = list->findText(format);
  if (index < 0) {
    list->addItem(format);
    index = list->count() - 1;
  }
  list->setCurrentIndex(index);
  list->setEditText(format);
}

void TFormatEditor::FillLists() {
  if (CBCustom->count() == 0) CBCustom->addItems({"#.#", "0.0%"});
  if (CBGeo->count() == 0) CBGeo->addItems(GeoFormats());
  CBCustom->setCurrentIndex(-1);
  CBGeo->setCurrentIndex(-1);
}

void TFormatEditor::LoadFormat(const QString& format) {
  FUpdating = true;
  FFormat = format;
  FillLists();
  if (CBDate->findText(format) >= 0 || FDate) {
    SetChecked(RBDate, true);
    ShowInList(CBDate, format);
  } else if (CBGeo->findText(format) >= 0 || FGeo) {
    SetChecked(RBGeo, true);
    ShowInList(CBGeo, format);
  } else {
    QString s = format;
    if (s.contains('%')) {
      CBPercent->setChecked(true);
      CBPercentClick();
      s.remove('%');
    }
    const QString currency = CurrencyString();
    if (!currency.isEmpty() && s.contains(currency)) {
      CBCurrency->setChecked(true);
      s.remove(currency);
    }
    const QString thousands = ThousandSeparator();
    const int thousandsAt = thousands.isEmpty() ? -1 : s.indexOf(thousands);
    if (thousandsAt >= 0) {
      CBThousands->setChecked(true);
      s.remove(thousandsAt, thousands.size());
    }
    const QString decimal = DecimalSeparator();
    const int decimalAt = decimal.isEmpty() ? -1 : s.indexOf(decimal);
    if (decimalAt >= 0) {
      SetChecked(RBNumber, true);
      int end = decimalAt + decimal.size();
      while (end < s.size() && (s[end] == '#' || s[end] == '0')) ++end;
      const int digits = end - decimalAt - int(decimal.size());
      UDDecimals->setValue(digits);
      CBFixedDecimals->setChecked(digits > 0 && s[decimalAt + decimal.size()] == '0');
      s.remove(decimalAt, end - decimalAt);
    }
    bool plain = true;
    for (const QChar c : s)
      if (c != '#' && c != '0') plain = false;
    if (!plain) {
      SetChecked(RBCustom, true);
      ShowInList(CBCustom, format);
    } else {
      SetChecked(RBNumber, true);
      UDFixed->setValue(int(s.count('0')));
    }
  }
  ChoiceChanged();
  FUpdating = false;
  KivTranslateControl(this);
}

void TFormatEditor::ChoiceChanged() {
  if (!FUpdating) {
    FDate = RBDate->isChecked();
    FGeo = RBGeo->isChecked();
  }
  if (RBDate->isChecked() || RBGeo->isChecked() || RBCustom->isChecked()) SetChecked(RBNumber, false);
  CBDate->setEnabled(RBDate->isChecked());
  CBGeo->setEnabled(RBGeo->isChecked());
  CBCustom->setEnabled(RBCustom->isChecked());
  if (RBDate->isChecked()) {
    if (CBDate->currentText().isEmpty())
      CBDate->setEditText(QString::fromStdString(FormatSettings.ShortDateFormat));
    CBDate->setFocus();
  } else if (RBGeo->isChecked()) {
    if (CBGeo->currentText().isEmpty()) CBGeo->setEditText(GeoFormats().first());
    CBGeo->setFocus();
  } else {
    CBPercent->setEnabled(!CBCustom->isEnabled());
    if (CBCustom->isEnabled()) {
      if (CBCustom->currentText().isEmpty()) CBCustom->setEditText(NumberFormat());
      CBCustom->setFocus();
    }
  }
}

void TFormatEditor::RBNumberClick() {
  SetChecked(RBNumber, true);
  for (QRadioButton* other : {RBDate, RBGeo, RBCustom}) SetChecked(other, false);
  ChoiceChanged();
}

void TFormatEditor::CBPercentClick() {
  const bool percent = CBPercent->isChecked();
  if (percent) {
    CBThousands->setChecked(false);
    CBCurrency->setChecked(false);
  }
  CBThousands->setEnabled(!percent);
  CBCurrency->setEnabled(!percent);
}

bool TFormatEditor::Change(QWidget* owner, const QString& format, QString& result, bool allowDateTime) {
  std::unique_ptr<TFormatEditor> dialog(KivCreateForm<TFormatEditor>(owner));
  dialog->SetDateTimeAllowed(allowDateTime);
  dialog->LoadFormat(format);
  const bool ok = ui::ShowModal(dialog.get()) == QDialog::Accepted;
  result = ok ? dialog->TheFormat() : format;
  return ok;
}
