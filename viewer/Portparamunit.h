#pragma once
// The viewer's serial port settings: kept in the section "Сеть" of the settings file, handed to the
// Modbus engine, changed from the port list and the port dialog, written back at shut-down.
#include <cstdint>
#include <memory>
#include <string>

#include "Comport.h"

class TIniFile;
class TModbus;

// What the read log and the search list say when the port's device went away under an open port:
// the port, its device file and that the work has ended.

class TPortParam {
 public:
  uint16_t PortNumber = 1;
  uint32_t BaudRate = 9600;
  TByteSize ByteSize = 8;
  TParity Parity = 0;
  TStopBits StopBits = 0;
  std::unique_ptr<TIniFile> IniFile;  // absent when the file was missing
  TModbus* Modbus;                    // not owned

  static const char* const Section;

  // Opens the settings file, loads the port settings and applies them to the engine.
  TPortParam(TModbus* modbus, const std::string& iniPath);
  // Writes the settings back.
  ~TPortParam();
  TPortParam(const TPortParam&) = delete;
  TPortParam& operator=(const TPortParam&) = delete;

  // Opens the file only when it exists; otherwise warns and asks the program to end (the window
  // reads ConfigMissing(); a batch run goes on with the defaults).
  void OpenIniFile(const std::string& path);
  bool ConfigMissing() const { return !IniFile; }
  void LoadPortSettings();
  void SavePortSettings();
  void ApplyToEngine();

  uint16_t GetPort() const { return PortNumber; }
  // A port that is not present is refused with a warning and nothing changes.
  void SetPort(uint16_t port);
  void SetupPort();
  // Baud rate, data bits, parity and stop bits (not the port number) from the engine's port.
  void ReadFromEngine();
};
