#pragma once
#include <cstdint>
#include <memory>

#include "Modbusavr.h"
#include "Modbusstelvaneeprom.h"
#include "Modbusstelvanfat.h"

// Services of the Stelvan device family: the page reader, the EEPROM configuration and the two live
// channel values.
class TModbusStelvan {
 public:
  TModbusAVR* AVR;  // not owned
  std::unique_ptr<TModbusStelvanFAT> FAT;
  std::unique_ptr<TModbusStelvanEEPROM> EEPROM;

  TModbusStelvan(TModbusEngine* engine, TModbusAVR* avr);
  virtual ~TModbusStelvan();

  // The current channel values from the device's SRAM; a null pointer skips that channel. False, with
  // the outputs untouched, when the read fails or neither pointer is given.
  bool ReadChannels(uint8_t slave, float* channel1, float* channel2);
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusstelvanInitialization();
void ModbusstelvanFinalization();
