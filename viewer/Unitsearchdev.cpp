#include "Unitsearchdev.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "Devicethread.h"
#include "Modbus.h"
#include "Modbusdevctl.h"
#include "Warning.h"

std::atomic<bool> SearchIdle{true};

namespace {

// An address edit's value: empty leaves the old one (ok), text that is no number counts as -1.
int ReadAddress(QLineEdit* edit, int current) {
  const QString text = edit->text();
  if (text.isEmpty()) return current;
  bool ok = false;
  int v = text.toInt(&ok);
  return ok ? v : -1;
}

void AddLine(QPlainTextEdit* memo, const QString& line) {
  memo->appendPlainText(line);
}

}  // namespace

TSearchDev::TSearchDev(TModbus* modbus, QPlainTextEdit* memo, QLineEdit* startEdit, QLineEdit* stopEdit,
                       QPushButton* button, QProgressBar* progress)
    : Modbus(modbus), Memo(memo), StartEdit(startEdit), StopEdit(stopEdit), Button(button), Progress(progress) {
  ReadStartAddress();
  ReadStopAddress();
}

const char* TSearchDev::DeviceName(uint8_t code) {
  static const char* const names[] = {"нет",         "Тирса-7",       "Неизвестный прибор", "Ломпа",
                                      "Ломпа-КРН",   "Стельван-QX5",  "Стельван-QX5M",      "Сорма-41",
                                      "Ломпа-К",     "Ломпа-Д",       "Vantor-K7",          "Кравт-Б41",
                                      "Кравт-Б17-ЛМ1", "Ломпа-ЖЗ",    "Кравт-БЕ58",         "Тевлин",
                                      "Ломпа-ОП",    "Кравт-Б17-ЛМ2"};
  return code < std::size(names) ? names[code] : "Неизвестный прибор";
}

void TSearchDev::ReadStartAddress() {
  int v = ReadAddress(StartEdit, StartAddress);
  if (v < 1 || v > 247) {
    ShowWarning("Ошибка ввода данных в ячейку НАЧАЛЬНЫЙ АДРЕС!");
    StartEdit->setText("1");
    v = 1;
  }
  StartAddress = v;
}

void TSearchDev::ReadStopAddress() {
  int v = ReadAddress(StopEdit, StopAddress);
  if (v < 1 || v > 247) {
    ShowWarning("Ошибка ввода данных в ячейку КОНЕЧНЫЙ АДРЕС!");
    StopEdit->setText("247");
    v = 247;
  }
  StopAddress = v;
}

void TSearchDev::Search() {
  if (!SearchIdle) {
    SearchIdle = true;  // the running search ends after its current address
    return;
  }
  auto setIdle = [this] {
    SearchIdle = true;
    StartEdit->setEnabled(true);
    StopEdit->setEnabled(true);
  };
  StartEdit->setEnabled(false);
  StopEdit->setEnabled(false);
  SearchIdle = false;
  ReadStartAddress();
  ReadStopAddress();
  StartEdit->setText(QString::number(StartAddress));
  StopEdit->setText(QString::number(StopAddress));
  if (StopAddress < StartAddress) {
    ShowWarning("Ошибка ввода! (0<АДРЕС<248)");
    setIdle();
    return;
  }

  Memo->clear();
  AddLine(Memo, QString::fromUtf8("Начат поиск приборов..."));
  Button->setText(QString::fromUtf8("Остановить поиск"));
  const int total = StopAddress - StartAddress + 1;
  int found = 0;
  // The addresses are asked beside the window's thread: one that does not answer costs every
  // attempt's wait, and the window must answer meanwhile (a second press of the button too).
  RunDeviceWork([&] {
    int done = 0;
    for (int a = StartAddress; a <= StopAddress; ++a) {
      if (SearchIdle) break;
      const uint8_t code = Modbus->DevCtl->GetId(static_cast<uint8_t>(a));
      if (code != 0) ++found;
      ++done;
      OnWindowThread([&] {
        AddLine(Memo, QString::fromUtf8("Адрес %1 - %2.").arg(a).arg(QString::fromUtf8(DeviceName(code))));
        Progress->setValue(done * 100 / total);
      });
    }
  });
  Button->setText(QString::fromUtf8("Найти приборы"));
  AddLine(Memo, QString::fromUtf8("Всего найдено приборов: %1.").arg(found));
  Progress->setValue(0);
  setIdle();
}
