#pragma once
#include <cstdint>
#include <string>

#include "Devresult.h"
#include "Modbusengine.h"

// Service commands of the instruments: start, stop, resets, applying settings, and the device's name and
// type code.
class TModbusDevCtl {
 public:
  static const uint8_t MBFuncAvrService = 108;

  static const uint8_t CMD_DeviceStart = 1;
  static const uint8_t CMD_DeviceStop = 2;
  static const uint8_t CMD_DeviceReset = 3;
  static const uint8_t CMD_RS485Reset = 4;
  static const uint8_t CMD_SetpointsApply = 5;
  static const uint8_t CMD_SettingsApply = 6;
  static const uint8_t CMD_GetDeviceName = 7;
  static const uint8_t CMD_GetDeviceId = 8;

  TModbusEngine* Engine;  // not owned

  explicit TModbusDevCtl(TModbusEngine* engine);
  virtual ~TModbusDevCtl();

  // The service command's outcome, the device type code and the device's name (its own Windows-1251
  // bytes), each with the reason when the transaction failed.
  TDevStatus Command(uint8_t slave, uint8_t command);
  TDevResult<uint8_t> DeviceId(uint8_t slave);
  TDevResult<std::string> DeviceName(uint8_t slave);

  bool DoCMD(uint8_t slave, const uint8_t command);
  bool Start(uint8_t slave);
  bool Stop(uint8_t slave);
  bool Reset(uint8_t slave);
  bool RS485Reset(uint8_t slave);
  bool SetpointsApply(uint8_t slave);
  bool SettingsApply(uint8_t slave);

  // Device type code: 0 when no valid reply came, 255 when the device answered with an exception.
  uint8_t GetId(uint8_t slave);
  // The device's name, NUL-terminated inside the engine's buffer (valid until the next transaction), or
  // NULL on failure. The bytes are the device's own (Windows-1251).
  char* GetName(uint8_t slave);

 private:
  TDevResult<TDevBytes> Send(uint8_t slave, uint8_t command, uint16_t replyNeeds);
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusdevctlInitialization();
void ModbusdevctlFinalization();
