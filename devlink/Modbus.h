#pragma once
#include <cstdint>
#include <memory>

#include "Modbusavr.h"
#include "Modbusdevctl.h"
#include "Modbusengine.h"
#include "Modbusstelvan.h"

// The one object a program creates to talk to instruments. It owns the engine and the parts built on
// it; all parts share the engine's message buffer, so their operations run strictly one after another.
// The members are read directly by callers and keep this order.
class TModbus {
 public:
  std::unique_ptr<TModbusEngine> Engine;
  std::unique_ptr<TModbusAVR> AVR;
  std::unique_ptr<TModbusDevCtl> DevCtl;
  std::unique_ptr<TModbusStelvan> DeviceFamily;

  // COM1, 9600 baud, 8 data bits, no parity, one stop bit; the port stays closed until Engine->Start().
  TModbus();
  TModbus(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity, TStopBits stopBits);
  // Destroys the parts in reverse order of creation; destroying the engine closes the port.
  virtual ~TModbus();

  TModbus(const TModbus&) = delete;
  TModbus& operator=(const TModbus&) = delete;
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusInitialization();
void ModbusFinalization();
