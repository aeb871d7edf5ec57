#include "Modbus.h"

TModbus::TModbus() : TModbus(1, 9600, 8, 0, 0) {}

TModbus::TModbus(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity, TStopBits stopBits)
    : Engine(std::make_unique<TModbusEngine>(port, baud, byteSize, parity, stopBits)),
      AVR(std::make_unique<TModbusAVR>(Engine.get())),
      DevCtl(std::make_unique<TModbusDevCtl>(Engine.get())),
      DeviceFamily(std::make_unique<TModbusStelvan>(Engine.get(), AVR.get())) {}

TModbus::~TModbus() {
  DeviceFamily.reset();
  DevCtl.reset();
  AVR.reset();
  Engine.reset();
}

void ModbusInitialization() {}
void ModbusFinalization() {}
