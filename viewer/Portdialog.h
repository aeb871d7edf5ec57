#pragma once
// The port settings dialog behind "Настроить порт": baud rate, data bits, parity and stop bits of
// one serial port, offering the values the device library accepts. The device library knows no
// windows; the program registers this dialog with it at start-up.
#include <QDialog>

#include "Comport.h"

class QComboBox;
class QDialogButtonBox;

class TPortDialog : public QDialog {
 public:
  TPortDialog(const QString& portName, const TCommConfig& config, QWidget* parent = nullptr);

  // The settings as the controls show them.
  TCommConfig Config() const;

  QComboBox* ComboBoxBaudRate;
  QComboBox* ComboBoxByteSize;
  QComboBox* ComboBoxParity;
  QComboBox* ComboBoxStopBits;
  QDialogButtonBox* Buttons;
};

// The device library's dialog hook: shows the dialog for the port (context: the parent window or
// null); on OK the chosen settings are in config and the answer is true; Cancel leaves config alone.
bool ShowPortDialog(const char* portName, TCommConfig* config, void* context);

// Makes "Настроить порт" show the dialog, owned by the given window.
void RegisterPortDialog(QWidget* parent);
