#include "Modbusengine.h"

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>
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
      FrameSilence(0.05f),
      BroadcastDelay(0.2f),
      ReplyLength(0),
      GaveUp(false) {}

TModbusEngine::~TModbusEngine() = default;

bool TModbusEngine::Start() {
  try {
    // A higher priority where the system grants it; a refusal changes nothing.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && nice > -10) setpriority(PRIO_PROCESS, 0, -10);
    Timer->Init();
    if (!Port->Init(Port->PortNumber, Port->BaudRate, Port->ByteSize, Port->Parity, Port->StopBits))
      return false;
    return Port->Open();
  } catch (const std::exception& e) {
    std::cerr << "Class ModbusEngine, error: " << e.what() << std::endl;
    return false;
  }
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
  try {
    return ThreadRun();
  } catch (const std::exception& e) {
    std::cerr << "Class ModbusEngine, error: " << e.what() << std::endl;
    return false;
  }
}

uint8_t TModbusEngine::GetNumberOfRetries() {
  return NumberOfRetries;
}

void TModbusEngine::SetNumberOfRetries(uint8_t retries) {
  NumberOfRetries = retries;
}

bool TModbusEngine::MayRetry() {
  if (PortLost()) return false;
  if (!RetryGate || RetryGate()) return true;
  GaveUp = true;
  std::cerr << "Class ModbusEngine: transaction given up by the caller!" << std::endl;
  return false;
}

bool TModbusEngine::ThreadRun() {
  GaveUp = false;
  if (PortLost()) {
    std::cerr << "Class ModbusEngine, error: the port's device is gone!" << std::endl;
    return false;
  }
  std::memcpy(SavedMessage.get(), Message.get(), MessMaxLenght);
  for (unsigned attempt = 1; attempt <= NumberOfRetries; ++attempt) {
    if (SendRequest(MessageLength) && GetReply()) return true;
    // A device that went away does not answer a repeat either.
    if (PortLost()) {
      std::cerr << "Class ModbusEngine, error: the port's device is gone!" << std::endl;
      break;
    }
    std::cerr << "Class ModbusEngine: one more repeat to connect to the slave device!" << std::endl;
    if (attempt == NumberOfRetries || !MayRetry()) break;
    std::memcpy(Message.get(), SavedMessage.get(), MessMaxLenght);
  }
  return false;
}

bool TModbusEngine::SendRequest(uint16_t length) {
  ReplyLength = 0;
  ExpectedSlave = Message[0];
  ExpectedFunction = Message[1];
  if (ExpectedSlave > 247) {
    std::cerr << "Class ModbusEngine, error: Tx slave address > 247!" << std::endl;
    return false;
  }
  if (length > MessMaxLenght - 2) {
    std::cerr << "Class ModbusEngine, error: Tx mess length + CRC > 256!" << std::endl;
    return false;
  }
  if (length < 2) {
    std::cerr << "Class ModbusEngine, error: Tx mess length - CRC < 2!" << std::endl;
    return false;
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
  std::cerr << "Class ModbusEngine, error: uneable to write ComPort!" << std::endl;
  Port->Flush();
  return false;
}

long double TModbusEngine::Get35t() {
  const uint32_t baud = Port->BaudRate;
  if (baud > 19200 || baud == 0) return 0.00175L;
  return 38.5L / baud;
}

void TModbusEngine::TurnaroundDelay() {
  std::this_thread::sleep_for(std::chrono::duration<double>(BroadcastDelay));
}

// Collects the reply byte by byte. Instead of polling every millisecond it sleeps in poll() until
// input arrives, the reply window closes or the end-of-frame silence is over, whichever is first.
bool TModbusEngine::GetReply() {
  ReplyLength = 0;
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
        std::cerr << "Class ModbusEngine: Too much Rx bytes!" << std::endl;
        return false;
      }
      Message[count++] = byte;
      ReplyLength = count;
    }
    const long double silent = Timer->DifferToNowInSec();
    if (count > 0 && silent > FrameSilence) return TestRxMessage(count);
    if (!Port->IsOpen()) break;
    double wait = static_cast<double>(window.RemainingMs()) / 1000.0;
    if (count > 0) {
      // Wake just after the silence would be complete.
      const double rest = static_cast<double>(FrameSilence - silent) + 50e-6;
      if (rest < wait) wait = rest;
    }
    if (wait > 0) Port->WaitInput(wait);
  }
  if (Port->Lost) return false;
  std::cerr << "Class ModbusEngine: Rx timeout!" << std::endl;
  // A device file removed without a hang-up shows only as silence.
  Port->CheckLine();
  return false;
}

bool TModbusEngine::TestRxMessage(uint16_t length) {
  if (length < 5) {
    std::cerr << "Class ModbusEngine, error: Rx message is to short!" << std::endl;
    return false;
  }
  if (!TestMessCRC(length)) {
    std::cerr << "Class ModbusEngine, error: Rx bad CRC!" << std::endl;
    return false;
  }
  if (Message[0] != ExpectedSlave) {
    std::cerr << "Class ModbusEngine, error: Rx slave address is incorrect!" << std::endl;
    return false;
  }
  if (Message[1] & 0x80) {
    std::cerr << "Class ModbusEngine, error: Rx Exception Code!" << std::endl;
    return false;
  }
  if (Message[1] != ExpectedFunction) {
    std::cerr << "Class ModbusEngine, error: Rx wrong CodeFunc!" << std::endl;
    return false;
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
