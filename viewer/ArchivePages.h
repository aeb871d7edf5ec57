#pragma once
#include <cstdint>

#include "Modbusstelvanfat.h"

// The archive's geometry is the instrument's DataFlash, as the device link knows it.
// The pages form a ring: page numbers wrap with this mask.
inline constexpr uint32_t PageCount = TModbusStelvanFAT::DF_NUMER_OF_PAGES;
inline constexpr uint16_t RingMask = static_cast<uint16_t>(PageCount - 1);
static_assert((PageCount & (PageCount - 1)) == 0, "the page ring wraps by masking");
inline constexpr uint32_t PageSize = TModbusStelvanFAT::DF_PAGE_SIZE;
// Every page begins with its page record; the measurement records follow it.
inline constexpr unsigned HeaderSize = TModbusStelvanFAT::DF_SIZE_OF_PAGERECORD;
