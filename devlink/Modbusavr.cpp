#include "Modbusavr.h"

#include <cstring>
#include <iostream>

using namespace Pelvarin;

const uint8_t TModbusAVR::MBFuncAvrReadEEPROM;
const uint8_t TModbusAVR::MBFuncAvrWriteEEPROM;
const uint8_t TModbusAVR::MBFuncAvrReadDataFlash;
const uint8_t TModbusAVR::MBFuncAvrReadSRAM;
const uint8_t TModbusAVR::MBFuncAvrReadSRAMDirect;
const uint16_t TModbusAVR::MaxWriteLength;

namespace {
constexpr unsigned kFrameLimit = 256;  // frame bytes including the CRC
constexpr unsigned kCrcBytes = 2;
}  // namespace

TModbusAVR::TModbusAVR(TModbusEngine* engine) : Engine(engine) {}

TModbusAVR::~TModbusAVR() = default;

uint16_t TModbusAVR::ReplyLength(TModbusEngine* engine) {
  return engine ? engine->ReplyLength : 0;
}

bool TModbusAVR::Transact(TModbusEngine* engine, uint16_t length, uint16_t replyNeeds, uint16_t echoBytes) {
  if (!engine) return false;
  const uint8_t attempts = engine->GetNumberOfRetries();
  if (attempts == 0) return engine->TxRxMessage(length);
  if (echoBytes > length - 2) echoBytes = static_cast<uint16_t>(length > 2 ? length - 2 : 0);

  // The engine restores its request between its own attempts; we make the attempts one by one, so we keep
  // the request ourselves.
  uint8_t request[kFrameLimit];
  std::memcpy(request, &engine->Message[0], kFrameLimit);

  bool ok = false;
  engine->SetNumberOfRetries(1);
  engine->GaveUp = false;
  for (unsigned attempt = 0; attempt < attempts && !ok; ++attempt) {
    if (attempt > 0) {
      if (!engine->MayRetry()) break;
      std::memcpy(&engine->Message[0], request, kFrameLimit);
    }
    if (!engine->TxRxMessage(length)) continue;
    if (request[0] == 0) {  // a broadcast is not answered: nothing to check
      ok = true;
      continue;
    }
    const uint16_t got = engine->ReplyLength;
    if (replyNeeds != 0 && got < replyNeeds) {
      std::cerr << "Class ModbusAVR, error: Rx message of " << got << " bytes is shorter than the "
                << replyNeeds << " bytes the request asks for!" << std::endl;
    } else if (got < 2u + echoBytes + kCrcBytes ||
               std::memcmp(&engine->Message[2], request + 2, echoBytes) != 0) {
      std::cerr << "Class ModbusAVR, error: Rx reply is not the answer to this request!" << std::endl;
    } else {
      ok = true;
      continue;
    }
    std::cerr << "Class ModbusEngine: one more repeat to connect to the slave device!" << std::endl;
  }
  engine->SetNumberOfRetries(attempts);
  return ok;
}

uint8_t* TModbusAVR::ReadMemory(uint8_t function, uint8_t slave, uint16_t address, uint16_t length) {
  if (!Engine) return nullptr;
  if (slave == 0) {
    std::cerr << "Class ModbusAVR, error: a read can not be broadcast (slave address 0)!" << std::endl;
    return nullptr;
  }
  if (6u + length + kCrcBytes > kFrameLimit) {
    std::cerr << "Class ModbusAVR, error: Rx data length + header + CRC > 256!" << std::endl;
    return nullptr;
  }
  uint8_t* m = &Engine->Message[0];
  m[0] = slave;
  m[1] = function;
  PutU16(m + 2, address);
  PutU16(m + 4, length);
  if (!Transact(Engine, 6, static_cast<uint16_t>(6 + length + kCrcBytes), 4)) return nullptr;
  return &Engine->Message[6];
}

uint8_t* TModbusAVR::ReadSram(uint8_t slave, uint16_t address, uint16_t length) {
  return ReadMemory(MBFuncAvrReadSRAM, slave, address, length);
}

uint8_t* TModbusAVR::ReadEEPROM(uint8_t slave, uint16_t address, uint16_t length) {
  return ReadMemory(MBFuncAvrReadEEPROM, slave, address, length);
}

uint8_t* TModbusAVR::ReadSRAMDirect(uint8_t slave, uint16_t address, uint16_t length) {
  return ReadMemory(MBFuncAvrReadSRAMDirect, slave, address, length);
}

uint8_t* TModbusAVR::ReadDataFlash(uint8_t slave, uint16_t page, uint16_t offset, uint16_t length) {
  if (!Engine) return nullptr;
  if (slave == 0) {
    std::cerr << "Class ModbusAVR, error: a read can not be broadcast (slave address 0)!" << std::endl;
    return nullptr;
  }
  if (8u + length + kCrcBytes > kFrameLimit) {
    std::cerr << "Class ModbusAVR, error: Rx data length + header + CRC > 256!" << std::endl;
    return nullptr;
  }
  uint8_t* m = &Engine->Message[0];
  m[0] = slave;
  m[1] = MBFuncAvrReadDataFlash;
  PutU16(m + 2, page);
  PutU16(m + 4, offset);
  PutU16(m + 6, length);
  if (!Transact(Engine, 8, static_cast<uint16_t>(8 + length + kCrcBytes), 6)) return nullptr;
  return &Engine->Message[8];
}

bool TModbusAVR::WriteEEPROM(uint8_t slave, uint16_t address, void* data, uint16_t length) {
  if (!Engine || !data || length == 0 || length > MaxWriteLength) return false;
  uint8_t* m = &Engine->Message[0];
  m[0] = slave;
  m[1] = MBFuncAvrWriteEEPROM;
  PutU16(m + 2, address);
  PutU16(m + 4, length);
  std::memmove(m + 6, data, length);  // data may point into the buffer itself
  return Transact(Engine, static_cast<uint16_t>(6 + length), 0, 4);
}

uint8_t TModbusAVR::GetNumberOfRetries() {
  return Engine ? Engine->GetNumberOfRetries() : 0;
}

void TModbusAVR::SetNumberOfRetries(uint8_t retries) {
  if (Engine) Engine->SetNumberOfRetries(retries);
}
