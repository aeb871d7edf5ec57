#pragma once
// The device search of the "Связь" tab: asks every address of a range for its type code and lists
// the instruments that answer by model name. The same button starts and stops it.
#include <atomic>
#include <cstdint>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TModbus;

// True while no search runs; clearing it starts a search, setting it during one stops it (the
// search itself runs beside the window's thread).
extern std::atomic<bool> SearchIdle;

class TSearchDev {
 public:
  TSearchDev(TModbus* modbus, QPlainTextEdit* memo, QLineEdit* startEdit, QLineEdit* stopEdit,
             QPushButton* button, QProgressBar* progress);

  TModbus* Modbus;  // not owned, nor are the controls
  QPlainTextEdit* Memo;
  QLineEdit* StartEdit;
  QLineEdit* StopEdit;
  QPushButton* Button;
  QProgressBar* Progress;
  int StartAddress = 1;
  int StopAddress = 247;

  void ReadStartAddress();
  void ReadStopAddress();
  // Starts a search, or stops the one that runs.
  void Search();
  static const char* DeviceName(uint8_t code);
};
