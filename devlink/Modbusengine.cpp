#include "Modbusengine.h"

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

#include "Mstimer.h"

const uint16_t TModbusEngine::MessMaxLenght = 256;
const uint8_t TModbusEngine::FullUartByteLenght = 11;

TModbusEngine::TModbusEngine(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity,
                             TStopBits stopBits)
    : Timer(std::make_unique<TPerformanceCounter>()),
      Crc(std::make_unique<TCRC16>()),
      Port(std::make_unique<TComPort>(port, baud, byteSize, parity, stopBits)),
      ExpectedSlave(0),
      ExpectedFunction(0),
      CrcBytesEqual(false),
      SavedMessage(std::make_unique<uint8_t[]>(MessMaxLenght)),
      MessageLength(0),
      Message(std::make_unique<uint8_t[]>(MessMaxLenght)),
      ReplyTimeout(0.5f),
      NumberOfRetries(10),
      FFrameSilence(0.05f),
      FBroadcastDelay(0.2f),
      FReplyLength(0) {}

TModbusEngine::~TModbusEngine() { StopThread(); }

bool TModbusEngine::Start() {
  // A higher priority where the system grants it; a refusal changes nothing.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  if (errno == 0 && nice > -10) setpriority(PRIO_PROCESS, 0, -10);
  Timer->Init();
  TComPort& port = *Port;
  try {
    const bool ok =
        port.Init(port.PortNumber, port.BaudRate, port.ByteSize, port.Parity, port.StopBits) && port.Open();
    Error = ok ? TDevError::None : port.LastError();
    return ok;
  } catch (const std::exception& e) {
    // Nothing is raised across the library's interface: what went wrong is a line and false.
    Error = port.LastError() != TDevError::None ? port.LastError() : TDevError::OpenFailed;
    Say(DevEngineErrorLine(e.what()));
    return false;
  }
}

void TModbusEngine::Say(const std::string& line) const {
  DevLog(line);
}

bool TModbusEngine::Fail(TDevError error) {
  Error = error;
  Say(DevErrorLine(error));
  return false;
}

void TModbusEngine::Stop() {
  Port->Close();
}

bool TModbusEngine::Init(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity,
                         TStopBits stopBits) {
  return Port->Init(port, baud, byteSize, parity, stopBits);
}

bool TModbusEngine::CommDialog() {
  return Port->CommDialog();
}

bool TModbusEngine::CommPing(uint16_t port) {
  return Port->Ping(port);
}

bool TModbusEngine::TxRxMessage(uint16_t length) {
  MessageLength = length;
  return ThreadRun();
}

TDevResult<TDevBytes> TModbusEngine::Exchange(uint16_t length) {
  if (!TxRxMessage(length)) return Error;
  return TDevBytes(Message.get(), Message.get() + FReplyLength);
}

uint8_t TModbusEngine::GetNumberOfRetries() {
  return NumberOfRetries;
}

void TModbusEngine::SetNumberOfRetries(uint8_t retries) {
  NumberOfRetries = retries;
}

bool TModbusEngine::ThreadRun() {
  Error = TDevError::NoAttempts;
  std::memcpy(SavedMessage.get(), Message.get(), MessMaxLenght);
  for (unsigned attempt = 1; attempt <= NumberOfRetries; ++attempt) {
    if (SendRequest(MessageLength) && GetReply()) {
      Error = TDevError::None;
      return true;
    }
    Say(DevRepeatLine());
    if (attempt == NumberOfRetries) break;
    std::memcpy(Message.get(), SavedMessage.get(), MessMaxLenght);
  }
  return false;
}

bool TModbusEngine::SendRequest(uint16_t length) {
  FReplyLength = 0;
  ExpectedSlave = Message[0];
  ExpectedFunction = Message[1];
  if (ExpectedSlave > 247) {
    return Fail(TDevError::BadSlave);
  }
  if (length > MessMaxLenght - 2) {
    return Fail(TDevError::TxTooLong);
  }
  if (length < 2) {
    return Fail(TDevError::TxTooShort);
  }
  const uint16_t crc = Crc->CRC16(Message.get(), length);
  Message[length] = static_cast<uint8_t>(crc & 0xFF);
  Message[length + 1] = static_cast<uint8_t>(crc >> 8);
  CrcBytesEqual = Message[length] == Message[length + 1];
  Port->Flush();
  Timer->DelayInSecFromLastActive(static_cast<float>(Get35t()));
  if (Port->Write(Message.get(), length + 2u)) {
    Timer->UpdateLastActiveTic();
    return true;
  }
  Port->Flush();
  return Fail(TDevError::WriteFailed);
}

long double TModbusEngine::Get35t() {
  const uint32_t baud = Port->BaudRate;
  if (baud > 19200 || baud == 0) return 0.00175L;
  return 38.5L / baud;
}

void TModbusEngine::TurnaroundDelay() {
  std::this_thread::sleep_for(std::chrono::duration<double>(FBroadcastDelay));
}

// Collects the reply byte by byte. Instead of polling every millisecond it sleeps in poll() until
// input arrives, the reply window closes or the end-of-frame silence is over, whichever is first.
bool TModbusEngine::GetReply() {
  FReplyLength = 0;
  if (ExpectedSlave == 0) {
    TurnaroundDelay();
    return true;
  }
  TMsTimer window;
  window.StartWaitingInterwal(ReplyTimeout);
  uint16_t count = 0;
  while (!window.TimeIsUp()) {
    uint8_t byte;
    while (Port->ReadByte(&byte)) {
      Timer->UpdateLastActiveTic();
      if (count == MessMaxLenght) {
        return Fail(TDevError::RxOverflow);
      }
      Message[count++] = byte;
      FReplyLength = count;
    }
    const long double silent = Timer->DifferToNowInSec();
    if (count > 0 && silent > FFrameSilence) return TestRxMessage(count);
    // A closed port has no input to wait on: the wait returns at once, and the loop would spin
    // on the processor for the rest of the window before the same timeout.
    if (!Port->IsOpen()) break;
    double wait = static_cast<double>(window.RemainingMs()) / 1000.0;
    if (count > 0) {
      // Wake just after the silence would be complete.
      const double rest = static_cast<double>(FFrameSilence - silent) + 50e-6;
      if (rest < wait) wait = rest;
    }
    if (wait > 0) Port->WaitInput(wait);
  }
  return Fail(TDevError::RxTimeout);
}

bool TModbusEngine::TestRxMessage(uint16_t length) {
  if (length < 5) {
    return Fail(TDevError::RxTooShort);
  }
  if (!TestMessCRC(length)) {
    return Fail(TDevError::RxBadCrc);
  }
  if (Message[0] != ExpectedSlave) {
    return Fail(TDevError::RxWrongSlave);
  }
  if (Message[1] & 0x80) {
    return Fail(TDevError::RxException);
  }
  if (Message[1] != ExpectedFunction) {
    return Fail(TDevError::RxWrongFunction);
  }
  return true;
}

bool TModbusEngine::TestMessCRC(uint16_t length) {
  if (length <= 2) return false;
  const uint16_t crc = Crc->CRC16(Message.get(), static_cast<uint16_t>(length - 2));
  const uint16_t got = static_cast<uint16_t>(Message[length - 2] | Message[length - 1] << 8);
  if (!CrcBytesEqual) return crc == got;
  // After a request whose CRC bytes were equal some devices send theirs swapped: accept either
  // order and leave the bytes in line order.
  std::swap(Message[length - 2], Message[length - 1]);
  const uint16_t swapped = static_cast<uint16_t>(Message[length - 2] | Message[length - 1] << 8);
  return crc == got || crc == swapped;
}

void ModbusengineInitialization() {}
void ModbusengineFinalization() {}
