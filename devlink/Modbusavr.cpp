#include "Modbusavr.h"

#include <cstring>
#include <string>

#include "ScopeGuard.h"

using namespace Pelvarin;

const uint8_t TModbusAVR::MBFuncAvrReadEEPROM;
const uint8_t TModbusAVR::MBFuncAvrWriteEEPROM;
const uint8_t TModbusAVR::MBFuncAvrReadDataFlash;
const uint8_t TModbusAVR::MBFuncAvrReadSRAM;
const uint8_t TModbusAVR::MBFuncAvrReadSRAMDirect;
const uint16_t TModbusAVR::MaxWriteLength;

namespace {
constexpr unsigned kFrameLimit = 256;  // frame bytes including the CRC

// A request refused before it reaches the line.
TDevError Refuse(TModbusEngine* engine, TDevError why) {
  engine->Say(DevErrorLine(why));
  return why;
}
}  // namespace

TModbusAVR::TModbusAVR(TModbusEngine* engine) : Engine(engine) {}

TModbusAVR::~TModbusAVR() = default;

uint16_t TModbusAVR::ReplyLength(TModbusEngine* engine) {
  return engine ? engine->ReplyLength() : 0;
}

TDevResult<TDevBytes> TModbusAVR::Transact(TModbusEngine* engine, uint16_t length, uint16_t replyNeeds,
                                           uint16_t echoBytes) {
  if (!engine) return TDevError::BadArgument;
  const uint8_t attempts = engine->GetNumberOfRetries();
  if (attempts == 0) return engine->Exchange(length);
  if (echoBytes > length - 2) echoBytes = static_cast<uint16_t>(length > 2 ? length - 2 : 0);

  // The engine restores its request between its own attempts; we make the attempts one by one, so we keep
  // the request ourselves.
  uint8_t request[kFrameLimit];
  uint8_t* message = engine->Message.get();
  std::memcpy(request, message, kFrameLimit);

  engine->SetNumberOfRetries(1);
  const sysutils::ScopeGuard restore([engine, attempts] { engine->SetNumberOfRetries(attempts); });
  TDevError why = TDevError::NoAttempts;
  for (unsigned attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) std::memcpy(message, request, kFrameLimit);
    TDevResult<TDevBytes> reply = engine->Exchange(length);
    if (!reply) {
      why = reply.error();
      continue;
    }
    if (request[0] == 0) return reply;  // a broadcast is not answered: nothing to check
    const uint16_t got = static_cast<uint16_t>(reply->size());
    if (replyNeeds != 0 && got < replyNeeds) {
      why = TDevError::ReplyTooShort;
      engine->Say("Class ModbusAVR, error: Rx message of " + std::to_string(got) + " bytes is shorter than the " +
                  std::to_string(replyNeeds) + " bytes the request asks for!");
    } else if (got < 2u + echoBytes + kCrcBytes || std::memcmp(reply->data() + 2, request + 2, echoBytes) != 0) {
      // A reply that comes after its window passes the engine's checks in the next transaction of the
      // same function; taken, it would give the bytes of another place as these.
      why = TDevError::ReplyMismatch;
      engine->Say(DevErrorLine(why));
    } else {
      return reply;
    }
    engine->Say(DevRepeatLine());
  }
  return why;
}

TDevResult<TDevBytes> TModbusAVR::ReadMemory(uint8_t function, uint8_t slave, uint16_t address, uint16_t length) {
  if (!Engine) return TDevError::BadArgument;
  if (slave == 0) return Refuse(Engine, TDevError::BroadcastRead);
  // No reply can carry more than the frame holds: the caller would read the rest past the end of
  // the message buffer.
  if (6u + length + kCrcBytes > kFrameLimit) return Refuse(Engine, TDevError::ReadTooLong);
  uint8_t* m = Engine->Message.get();
  m[0] = slave;
  m[1] = function;
  PutU16(m + 2, address);
  PutU16(m + 4, length);
  TDevResult<TDevBytes> reply = Transact(Engine, 6, static_cast<uint16_t>(6 + length + kCrcBytes), 4);
  if (!reply) return reply;
  return TDevBytes(reply->begin() + 6, reply->begin() + 6 + length);
}

TDevResult<TDevBytes> TModbusAVR::ReadFlash(uint8_t slave, uint16_t page, uint16_t offset, uint16_t length) {
  if (!Engine) return TDevError::BadArgument;
  if (slave == 0) return Refuse(Engine, TDevError::BroadcastRead);
  // As above: the data must fit the frame, or the caller reads past the message buffer.
  if (8u + length + kCrcBytes > kFrameLimit) return Refuse(Engine, TDevError::ReadTooLong);
  uint8_t* m = Engine->Message.get();
  m[0] = slave;
  m[1] = MBFuncAvrReadDataFlash;
  PutU16(m + 2, page);
  PutU16(m + 4, offset);
  PutU16(m + 6, length);
  TDevResult<TDevBytes> reply = Transact(Engine, 8, static_cast<uint16_t>(8 + length + kCrcBytes), 6);
  if (!reply) return reply;
  return TDevBytes(reply->begin() + 8, reply->begin() + 8 + length);
}

TDevStatus TModbusAVR::WriteMemory(uint8_t slave, uint16_t address, const void* data, uint16_t length) {
  if (!Engine || !data || length == 0 || length > MaxWriteLength) return TDevError::BadArgument;
  uint8_t* m = Engine->Message.get();
  m[0] = slave;
  m[1] = MBFuncAvrWriteEEPROM;
  PutU16(m + 2, address);
  PutU16(m + 4, length);
  std::memmove(m + 6, data, length);  // data may point into the buffer itself
  const TDevResult<TDevBytes> reply = Transact(Engine, static_cast<uint16_t>(6 + length), 0, 4);
  return reply.error();
}

// The pointer forms: the data stays in the engine's buffer, behind the reply's header.
uint8_t* TModbusAVR::ReadSram(uint8_t slave, uint16_t address, uint16_t length) {
  return ReadMemory(MBFuncAvrReadSRAM, slave, address, length) ? Engine->Message.get() + 6 : nullptr;
}

uint8_t* TModbusAVR::ReadEEPROM(uint8_t slave, uint16_t address, uint16_t length) {
  return ReadMemory(MBFuncAvrReadEEPROM, slave, address, length) ? Engine->Message.get() + 6 : nullptr;
}

uint8_t* TModbusAVR::ReadSRAMDirect(uint8_t slave, uint16_t address, uint16_t length) {
  return ReadMemory(MBFuncAvrReadSRAMDirect, slave, address, length) ? Engine->Message.get() + 6 : nullptr;
}

uint8_t* TModbusAVR::ReadDataFlash(uint8_t slave, uint16_t page, uint16_t offset, uint16_t length) {
  return ReadFlash(slave, page, offset, length) ? Engine->Message.get() + 8 : nullptr;
}

bool TModbusAVR::WriteEEPROM(uint8_t slave, uint16_t address, void* data, uint16_t length) {
  return static_cast<bool>(WriteMemory(slave, address, data, length));
}

uint8_t TModbusAVR::GetNumberOfRetries() {
  return Engine ? Engine->GetNumberOfRetries() : 0;
}

void TModbusAVR::SetNumberOfRetries(uint8_t retries) {
  if (Engine) Engine->SetNumberOfRetries(retries);
}

void ModbusavrInitialization() {}
void ModbusavrFinalization() {}
