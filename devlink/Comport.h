#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Devresult.h"

// Serial settings codes shared with the viewer (one byte each).
using TByteSize = uint8_t;  // data bits, 5..8
using TParity = uint8_t;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
using TStopBits = uint8_t;  // 0 one, 1 one and a half, 2 two

// Owns one open serial device (a file descriptor); -1 means closed.
class TDevHandle {
 public:
  explicit TDevHandle(int handle = -1);
  TDevHandle(const TDevHandle&) = delete;
  TDevHandle& operator=(const TDevHandle&) = delete;
  ~TDevHandle();
  void Assign(int handle);
  void Close();
  operator int() const;

  int Handle;
};

// Read and write time-outs of a port. With the defaults a read returns at once with whatever the
// driver already holds, and writes have no time-out.
struct TCommTimeouts {
  uint32_t ReadIntervalTimeout;
  uint32_t ReadTotalTimeoutMultiplier;
  uint32_t ReadTotalTimeoutConstant;
  uint32_t WriteTotalTimeoutMultiplier;
  uint32_t WriteTotalTimeoutConstant;
};

class TComTimeouts {
 public:
  explicit TComTimeouts(TDevHandle* dev);
  void cto_init_default();
  bool SetTimeouts();

  TDevHandle* Dev;
  TCommTimeouts Timeouts;
};

// The settings a port dialog edits.
struct TCommConfig {
  uint32_t BaudRate;
  TByteSize ByteSize;
  TParity Parity;
  TStopBits StopBits;
};

// A port settings dialog supplied by the host program. It gets the short port name ("COM3") and the
// current settings; it returns true when the user confirmed, with the chosen settings in `config`.
using TCommDialogProc = bool (*)(const char* portName, TCommConfig* config, void* context);

class TComPort {
 public:
  TComPort(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity, TStopBits stopBits);
  ~TComPort();
  TComPort(const TComPort&) = delete;
  TComPort& operator=(const TComPort&) = delete;

  bool Init(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity, TStopBits stopBits);
  bool IsOpen();
  bool Open();
  void Close();
  bool Ping(uint16_t port);
  bool CommDialog();
  bool ReadByte(uint8_t* byte);
  bool WriteByte(uint8_t byte);
  bool Write(uint8_t* data, uint32_t length);
  bool Flush();
  const char* GetLongName(uint16_t port);
  const char* GetShortName(uint16_t port);
  bool ApplySettings();
  uint8_t GetTotalByteLength();

  // Each validates and stores one setting; a rejected value is reported to the log and not stored.
  void SetPortNumber(uint16_t port);
  void SetBaudRate(uint32_t baud);
  void SetByteSize(TByteSize byteSize);
  void SetParity(TParity parity);
  void SetStopBits(TStopBits stopBits);

  // Waits until input is available or `seconds` have passed (poll); true when input is waiting. A
  // failure of the line (a hang-up) is a read error.
  bool WaitInput(double seconds);

  // Registers the host program's settings dialog (nullptr removes it). Without one, CommDialog
  // answers as a cancelled dialog.
  static void SetCommDialogProc(TCommDialogProc proc, void* context);

  // Why the last failed Init, Open, read or write failed.
  TDevError LastError() const { return Error; }

  static const uint16_t RxBuffSize;
  static const uint16_t TxBuffSize;
  static const uint32_t BaudRates[14];

  uint16_t PortNumber;
  uint32_t BaudRate;
  TByteSize ByteSize;
  TParity Parity;
  TStopBits StopBits;
  TDevHandle Handle;
  std::unique_ptr<TComTimeouts> Timeouts;

 private:
  // The checks behind the setters: each stores its value or returns why it would not.
  TDevError CheckPortNumber(uint16_t port);
  TDevError CheckBaudRate(uint32_t baud);
  TDevError CheckByteSize(TByteSize byteSize);
  TDevError CheckParity(TParity parity);
  TDevError CheckStopBits(TStopBits stopBits);

  // Records the failure, gives its line (or `line` when given) to the log, and returns false.
  bool Fail(TDevError error, const std::string& line = {});

  TDevError Error = TDevError::None;
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ComportInitialization();
void ComportFinalization();
