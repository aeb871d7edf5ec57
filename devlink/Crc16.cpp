#include "Crc16.h"

#include <array>

namespace {
// Table-driven form with the high and low byte tables split, as the line sends low first.
struct Tables {
  std::array<uint8_t, 256> a{};  // xor into the low byte
  std::array<uint8_t, 256> b{};  // becomes the new high byte
  constexpr Tables() {
    for (unsigned i = 0; i < 256; ++i) {
      uint16_t crc = static_cast<uint16_t>(i);
      for (int k = 0; k < 8; ++k)
        crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
      a[i] = static_cast<uint8_t>(crc & 0xFF);
      b[i] = static_cast<uint8_t>(crc >> 8);
    }
  }
};
constexpr Tables kTables;
}  // namespace

uint16_t TCRC16::CRC16(const uint8_t* data, uint16_t length) {
  uint8_t hi = 0xFF, lo = 0xFF;
  for (uint16_t n = 0; n < length; ++n) {
    const uint8_t i = lo ^ data[n];
    lo = hi ^ kTables.a[i];
    hi = kTables.b[i];
  }
  return static_cast<uint16_t>(hi << 8 | lo);
}

void Crc16Initialization() {}
void Crc16Finalization() {}
