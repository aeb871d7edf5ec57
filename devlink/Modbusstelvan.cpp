#include "Modbusstelvan.h"

#include <cstring>

TModbusStelvan::TModbusStelvan(TModbusEngine* engine, TModbusAVR* avr)
    : AVR(avr),
      FAT(std::make_unique<TModbusStelvanFAT>(engine, avr)),
      EEPROM(std::make_unique<TModbusStelvanEEPROM>(avr)) {}

TModbusStelvan::~TModbusStelvan() {
  EEPROM.reset();
  FAT.reset();
}

bool TModbusStelvan::ReadChannels(uint8_t slave, float* channel1, float* channel2) {
  if (!AVR || (!channel1 && !channel2)) return false;
  // Channel 1 lives at SRAM address 0, channel 2 at address 4, each a little-endian single.
  const uint16_t address = channel1 ? 0 : 4;
  const uint16_t length = (channel1 && channel2) ? 8 : 4;
  const TDevResult<TDevBytes> data = AVR->ReadMemory(TModbusAVR::MBFuncAvrReadSRAM, slave, address, length);
  if (!data) return false;
  if (channel1) std::memcpy(channel1, data->data(), 4);
  if (channel2) std::memcpy(channel2, data->data() + (channel1 ? 4 : 0), 4);
  return true;
}

void ModbusstelvanInitialization() {}
void ModbusstelvanFinalization() {}
