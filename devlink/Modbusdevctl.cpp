#include "Modbusdevctl.h"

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
constexpr uint16_t kCrcBytes = 2;
}  // namespace

TModbusDevCtl::TModbusDevCtl(TModbusEngine* engine) : Engine(engine) {}

TModbusDevCtl::~TModbusDevCtl() = default;

bool TModbusDevCtl::DoCMD(uint8_t slave, const uint8_t command) {
  return DoCMD(slave, command, 0);
}

bool TModbusDevCtl::DoCMD(uint8_t slave, uint8_t command, uint16_t replyNeeds) {
  if (!Engine || slave == 0 || slave > 247) return false;
  uint8_t* m = &Engine->Message[0];
  m[0] = slave;
  m[1] = MBFuncAvrService;
  m[2] = command;
  return TModbusAVR::Transact(Engine, kRequestLength, replyNeeds, 1);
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
  if (DoCMD(slave, CMD_GetDeviceId, kDataOffset + 1 + kCrcBytes)) return Engine->Message[kDataOffset];
  // Without a transaction the buffer still holds another operation's bytes: they say nothing of this slave.
  if (!Engine || slave == 0 || slave > 247) return 0;
  return (Engine->Message[1] & 0x80) ? 255 : 0;
}

char* TModbusDevCtl::GetName(uint8_t slave) {
  if (!DoCMD(slave, CMD_GetDeviceName, kDataOffset + kCrcBytes)) return nullptr;
  // The name ends at its NUL or, when the device sends none, where the reply's CRC begins.
  uint8_t* m = &Engine->Message[0];
  const uint16_t end = static_cast<uint16_t>(TModbusAVR::ReplyLength(Engine) - kCrcBytes);
  uint16_t i = kDataOffset;
  while (i < end && m[i] != 0) ++i;
  m[i] = 0;
  return reinterpret_cast<char*>(m + kDataOffset);
}
