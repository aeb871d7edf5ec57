#include "Portdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "ModalDialog.h"

namespace {

// Parity and stop-bit codes in the order of their lists.
const char* const ParityNames[] = {"Нет", "Нечёт", "Чёт", "Маркер", "Пробел"};
const char* const StopBitNames[] = {"1", "1,5", "2"};

QComboBox* Combo(QWidget* parent, const char* objectName) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(objectName));
  return c;
}

// Selects the item whose data is value; an unknown value is added, so that OK never changes a
// setting the user did not touch.
void Select(QComboBox* combo, uint32_t value, const QString& text) {
  int index = combo->findData(QVariant::fromValue(value));
  if (index < 0) {
    combo->addItem(text, QVariant::fromValue(value));
    index = combo->count() - 1;
  }
  combo->setCurrentIndex(index);
}

uint32_t Chosen(const QComboBox* combo) {
  return combo->currentData().toUInt();
}

}  // namespace

TPortDialog::TPortDialog(const QString& portName, const TCommConfig& config, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PortDialog"));
  setWindowTitle(QStringLiteral("Параметры порта %1").arg(portName));
  auto* form = new QFormLayout;

  ComboBoxBaudRate = Combo(this, "ComboBoxBaudRate");
  for (uint32_t rate : TComPort::BaudRates) ComboBoxBaudRate->addItem(QString::number(rate), QVariant::fromValue(rate));
  Select(ComboBoxBaudRate, config.BaudRate, QString::number(config.BaudRate));
  form->addRow(QStringLiteral("Скорость (бит/с):"), ComboBoxBaudRate);

  ComboBoxByteSize = Combo(this, "ComboBoxByteSize");
  for (uint32_t bits = 5; bits <= 8; ++bits) ComboBoxByteSize->addItem(QString::number(bits), QVariant::fromValue(bits));
  Select(ComboBoxByteSize, config.ByteSize, QString::number(config.ByteSize));
  form->addRow(QStringLiteral("Биты данных:"), ComboBoxByteSize);

  ComboBoxParity = Combo(this, "ComboBoxParity");
  for (uint32_t code = 0; code < std::size(ParityNames); ++code)
    ComboBoxParity->addItem(QString::fromUtf8(ParityNames[code]), QVariant::fromValue(code));
  Select(ComboBoxParity, config.Parity, QString::number(config.Parity));
  form->addRow(QStringLiteral("Чётность:"), ComboBoxParity);

  ComboBoxStopBits = Combo(this, "ComboBoxStopBits");
  for (uint32_t code = 0; code < std::size(StopBitNames); ++code)
    ComboBoxStopBits->addItem(QString::fromUtf8(StopBitNames[code]), QVariant::fromValue(code));
  Select(ComboBoxStopBits, config.StopBits, QString::number(config.StopBits));
  form->addRow(QStringLiteral("Стоповые биты:"), ComboBoxStopBits);

  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->setObjectName(QStringLiteral("Buttons"));
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Buttons);
}

TCommConfig TPortDialog::Config() const {
  TCommConfig c{};
  c.BaudRate = Chosen(ComboBoxBaudRate);
  c.ByteSize = static_cast<TByteSize>(Chosen(ComboBoxByteSize));
  c.Parity = static_cast<TParity>(Chosen(ComboBoxParity));
  c.StopBits = static_cast<TStopBits>(Chosen(ComboBoxStopBits));
  return c;
}

bool ShowPortDialog(const char* portName, TCommConfig* config, void* context) {
  if (!config) return false;
  TPortDialog dialog(QString::fromUtf8(portName ? portName : ""), *config, static_cast<QWidget*>(context));
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return false;
  *config = dialog.Config();
  return true;
}

void RegisterPortDialog(QWidget* parent) {
  TComPort::SetCommDialogProc(&ShowPortDialog, parent);
}
