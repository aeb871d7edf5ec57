#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Why a device operation failed. Each code has one text in the table of Devresult.cpp, the way
// strerror gives one for an errno.
enum class TDevError : uint8_t {
  None = 0,
  // The serial port.
  BadPortNumber,
  BadBaudRate,
  BadByteSize,
  BadParity,
  BadStopBits,
  NoPort,
  OpenFailed,
  SettingsRefused,
  PortClosed,
  RxError,
  TxError,
  // One Modbus transaction.
  NoAttempts,
  BadSlave,
  TxTooLong,
  TxTooShort,
  WriteFailed,
  RxTimeout,
  RxOverflow,
  RxTooShort,
  RxBadCrc,
  RxWrongSlave,
  RxException,
  RxWrongFunction,
  // The device operations built on it.
  ReplyTooShort,
  ReplyMismatch,
  BroadcastRead,
  ReadTooLong,
  BadArgument,
  // Timing.
  TimerRange,
};

// The text of a code, without the unit it came from: "Rx bad CRC!".
const char* DevErrorText(TDevError error);
// The diagnostic line the library gives for a code: the unit, then the text.
std::string DevErrorLine(TDevError error);
// The line given before each repeated attempt of a transaction.
const char* DevRepeatLine();
// The engine's line for an error raised inside one of its steps: the engine's error prefix, then
// the error's own text.
std::string DevEngineErrorLine(const std::string& text);

// Where the library's diagnostic lines go: one line per call, without a line break. There is one
// sink for the whole process, shared by every object of the library; by default it writes each
// line to stderr.
using TDevLog = std::function<void(const std::string& line)>;
// Replaces the process-wide sink (an empty one brings back stderr) and returns the one it replaced,
// so that a caller can put it back.
TDevLog SetDevLog(TDevLog log);
// Gives one line to the process-wide sink.
void DevLog(const std::string& line);

// The bytes of a reply as received, CRC included; empty for an unanswered broadcast.
using TDevBytes = std::vector<uint8_t>;

// The outcome of a device operation: its value, or the code of why it failed.
template <class T>
class TDevResult {
 public:
  TDevResult(T value) : V(std::move(value)) {}
  TDevResult(TDevError error) : V(error == TDevError::None ? TDevError::BadArgument : error) {}

  bool has_value() const { return V.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& value() { return std::get<0>(V); }
  const T& value() const { return std::get<0>(V); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T value_or(T other) const { return has_value() ? value() : std::move(other); }
  TDevError error() const { return has_value() ? TDevError::None : std::get<1>(V); }
  const char* Text() const { return DevErrorText(error()); }

 private:
  std::variant<T, TDevError> V;
};

// An operation that gives nothing but success or the reason of its failure.
template <>
class TDevResult<void> {
 public:
  TDevResult() = default;
  TDevResult(TDevError error) : E(error) {}
  bool has_value() const { return E == TDevError::None; }
  explicit operator bool() const { return has_value(); }
  TDevError error() const { return E; }
  const char* Text() const { return DevErrorText(E); }

 private:
  TDevError E = TDevError::None;
};

using TDevStatus = TDevResult<void>;

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void DevresultInitialization();
void DevresultFinalization();
