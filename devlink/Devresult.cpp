#include "Devresult.h"

#include <iostream>
#include <mutex>

namespace {

struct TErrorEntry {
  TDevError Code;
  const char* Unit;  // the start of the line: which class speaks, and whether it is an error
  const char* Text;
};

constexpr const char* kPort = "Class ComPort, error: ";
constexpr const char* kPortNote = "Class ComPort: ";
constexpr const char* kEngine = "Class ModbusEngine, error: ";
constexpr const char* kEngineNote = "Class ModbusEngine: ";
constexpr const char* kAvr = "Class ModbusAVR, error: ";

// The one table of the library's diagnostic texts. The lines are those service engineers and their
// scripts know; keep them as they stand.
constexpr TErrorEntry kErrors[] = {
    {TDevError::None, "", "Success"},
    {TDevError::BadPortNumber, kPort, "ComPort number is incorrect!"},
    {TDevError::BadBaudRate, kPort, "ComPort baud rate is incorrect!"},
    {TDevError::BadByteSize, kPort, "ComPort byte size is incorrect!"},
    {TDevError::BadParity, kPort, "ComPort parity is incorrect!"},
    {TDevError::BadStopBits, kPort, "ComPort stop bits is incorrect!"},
    {TDevError::NoPort, kPort, "There is no selected ComPort!"},
    {TDevError::OpenFailed, kPort, "Can't open port!"},
    {TDevError::SettingsRefused, kPort, "the port refused its settings!"},
    {TDevError::PortClosed, kPort, "the port is closed!"},
    {TDevError::RxError, kPortNote, "Rx error!"},
    {TDevError::TxError, kPortNote, "Tx error!"},
    {TDevError::NoAttempts, kEngine, "no attempts are allowed!"},
    {TDevError::BadSlave, kEngine, "Tx slave address > 247!"},
    {TDevError::TxTooLong, kEngine, "Tx mess length + CRC > 256!"},
    {TDevError::TxTooShort, kEngine, "Tx mess length - CRC < 2!"},
    {TDevError::WriteFailed, kEngine, "uneable to write ComPort!"},
    {TDevError::RxTimeout, kEngineNote, "Rx timeout!"},
    {TDevError::RxOverflow, kEngineNote, "Too much Rx bytes!"},
    {TDevError::RxTooShort, kEngine, "Rx message is to short!"},
    {TDevError::RxBadCrc, kEngine, "Rx bad CRC!"},
    {TDevError::RxWrongSlave, kEngine, "Rx slave address is incorrect!"},
    {TDevError::RxException, kEngine, "Rx Exception Code!"},
    {TDevError::RxWrongFunction, kEngine, "Rx wrong CodeFunc!"},
    {TDevError::ReplyTooShort, kAvr, "Rx message is shorter than the request asks for!"},
    {TDevError::ReplyMismatch, kAvr, "Rx reply is not the answer to this request!"},
    {TDevError::BroadcastRead, kAvr, "a read can not be broadcast (slave address 0)!"},
    {TDevError::ReadTooLong, kAvr, "Rx data length + header + CRC > 256!"},
    {TDevError::BadArgument, kAvr, "the request's arguments are invalid!"},
    {TDevError::TimerRange, "Class MsTimer: ", "Timer delay is too big or less then zerro!"},
};

std::mutex SinkLock;
TDevLog Sink;  // empty: stderr

const TErrorEntry& Entry(TDevError error) {
  for (const TErrorEntry& e : kErrors)
    if (e.Code == error) return e;
  static constexpr TErrorEntry kUnknown{TDevError::None, "", "Unknown error!"};
  return kUnknown;
}

}  // namespace

const char* DevErrorText(TDevError error) {
  return Entry(error).Text;
}

std::string DevErrorLine(TDevError error) {
  const TErrorEntry& e = Entry(error);
  return std::string(e.Unit) + e.Text;
}

const char* DevRepeatLine() {
  return "Class ModbusEngine: one more repeat to connect to the slave device!";
}

std::string DevEngineErrorLine(const std::string& text) {
  return kEngine + text;
}

TDevLog SetDevLog(TDevLog log) {
  const std::lock_guard<std::mutex> hold(SinkLock);
  std::swap(Sink, log);
  return log;
}

void DevLog(const std::string& line) {
  TDevLog sink;
  {
    const std::lock_guard<std::mutex> hold(SinkLock);
    sink = Sink;
  }
  if (sink)
    sink(line);
  else
    std::cerr << line << std::endl;
}

void DevresultInitialization() {}
void DevresultFinalization() {}
