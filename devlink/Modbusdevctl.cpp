#include "Modbusdevctl.h"

#include <algorithm>

#include "Modbusavr.h"

const uint8_t TModbusDevCtl::MBFuncAvrService;
const uint8_t TModbusDevCtl::CMD_DeviceStart;
const uint8_t TModbusDevCtl::CMD_DeviceStop;
const uint8_t TModbusDevCtl::CMD_DeviceReset;
const uint8_t TModbusDevCtl::CMD_RS485Reset;
const uint8_t TModbusDevCtl::CMD_SetpointsApply;
const uint8_t TModbusDevCtl::CMD_SettingsApply;
const uint8_t TModbusDevCtl::CMD_GetDeviceName;
const uint8_t TModbusDevCtl::CMD_GetDeviceId;

namespace {
constexpr uint16_t kRequestLength = 3;  // slave, function, command
constexpr uint16_t kDataOffset = 3;
}  // namespace

TModbusDevCtl::TModbusDevCtl(TModbusEngine* engine) : Engine(engine) {}

TModbusDevCtl::~TModbusDevCtl() = default;

TDevResult<TDevBytes> TModbusDevCtl::Send(uint8_t slave, uint8_t command, uint16_t replyNeeds) {
  if (!Engine || slave == 0 || slave > 247) return TDevError::BadSlave;
  uint8_t* m = Engine->Message.get();
  m[0] = slave;
  m[1] = MBFuncAvrService;
  m[2] = command;
  return TModbusAVR::Transact(Engine, kRequestLength, replyNeeds, 1);
}

TDevStatus TModbusDevCtl::Command(uint8_t slave, uint8_t command) {
  return Send(slave, command, 0).error();
}

TDevResult<uint8_t> TModbusDevCtl::DeviceId(uint8_t slave) {
  const TDevResult<TDevBytes> reply = Send(slave, CMD_GetDeviceId, kDataOffset + 1 + kCrcBytes);
  if (!reply) return reply.error();
  return (*reply)[kDataOffset];
}

// The name ends at its NUL or, when the device sends none, where the reply's CRC begins.
TDevResult<std::string> TModbusDevCtl::DeviceName(uint8_t slave) {
  const TDevResult<TDevBytes> reply = Send(slave, CMD_GetDeviceName, kDataOffset + kCrcBytes);
  if (!reply) return reply.error();
  const auto begin = reply->begin() + kDataOffset;
  const auto end = std::find(begin, reply->end() - kCrcBytes, uint8_t(0));
  return std::string(begin, end);
}

bool TModbusDevCtl::DoCMD(uint8_t slave, const uint8_t command) {
  return static_cast<bool>(Command(slave, command));
}

bool TModbusDevCtl::Start(uint8_t slave) {
  return DoCMD(slave, CMD_DeviceStart);
}
bool TModbusDevCtl::Stop(uint8_t slave) {
  return DoCMD(slave, CMD_DeviceStop);
}
bool TModbusDevCtl::Reset(uint8_t slave) {
  return DoCMD(slave, CMD_DeviceReset);
}
bool TModbusDevCtl::RS485Reset(uint8_t slave) {
  return DoCMD(slave, CMD_RS485Reset);
}
bool TModbusDevCtl::SetpointsApply(uint8_t slave) {
  return DoCMD(slave, CMD_SetpointsApply);
}
bool TModbusDevCtl::SettingsApply(uint8_t slave) {
  return DoCMD(slave, CMD_SettingsApply);
}

uint8_t TModbusDevCtl::GetId(uint8_t slave) {
  if (const TDevResult<uint8_t> id = DeviceId(slave)) return *id;
  // Without a transaction the buffer still holds another operation's bytes: they say nothing of this slave.
  if (!Engine || slave == 0 || slave > 247) return 0;
  return (Engine->Message.get()[1] & 0x80) ? 255 : 0;
}

// The text stays in the engine's buffer, NUL-terminated where DeviceName ends it.
char* TModbusDevCtl::GetName(uint8_t slave) {
  const TDevResult<std::string> name = DeviceName(slave);
  if (!name) return nullptr;
  uint8_t* m = Engine->Message.get();
  m[kDataOffset + name->size()] = 0;
  return reinterpret_cast<char*>(m + kDataOffset);
}

void ModbusdevctlInitialization() {}
void ModbusdevctlFinalization() {}
