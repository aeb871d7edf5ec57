#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Crc16.h"

namespace {

struct CrcCase {
  std::vector<uint8_t> bytes;
  uint16_t crc;
};

TEST(Crc16, KnownFrames) {
  const CrcCase cases[] = {
      {{}, 0xFFFF},
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
      // Read holding registers, slave 1, address 0, 10 registers: 01 03 00 00 00 0A C5 CD
      {{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, 0xCDC5},
      // Slave 17, function 3, address 0x006B, 3 registers: CRC 76 87 on the line
      {{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}, 0x8776},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TCRC16::CRC16(c.bytes.data(), static_cast<uint16_t>(c.bytes.size())), c.crc)
        << "frame of " << c.bytes.size() << " bytes";
  }
}

TEST(Crc16, FrameWithItsCrcAppendedChecksToZero) {
  std::vector<uint8_t> frame = {0x05, 0x6A, 0x00, 0x10, 0x21};
  const uint16_t crc = TCRC16::CRC16(frame.data(), static_cast<uint16_t>(frame.size()));
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  EXPECT_EQ(TCRC16::CRC16(frame.data(), static_cast<uint16_t>(frame.size())), 0);
}

}  // namespace
