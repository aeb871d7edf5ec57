#pragma once
#include <cstdint>

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF, no final XOR).
// The low byte of the result is the one sent first on the line.
// Every frame ends in the two bytes of its CRC.
constexpr uint16_t kCrcBytes = 2;

class TCRC16 {
 public:
  static uint16_t CRC16(const uint8_t* data, uint16_t length);
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void Crc16Initialization();
void Crc16Finalization();
