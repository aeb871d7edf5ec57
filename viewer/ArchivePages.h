#pragma once
#include <cstdint>

// The archive is a ring of 8192 DataFlash pages: page numbers wrap with this mask.
inline constexpr uint16_t RingMask = 0x1FFF;
// Every page begins with its 16-byte page record; the measurement records follow it.
inline constexpr unsigned HeaderSize = 16;
