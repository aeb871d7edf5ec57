#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "DevsimArchive.h"

namespace {

using devsim::Archive;
using devsim::ArchiveOptions;
using devsim::kPageCount;
using devsim::kPageSize;

uint16_t FillPointer(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t VolumeOf(const uint8_t* p) {
  return p[10] | p[11] << 8 | p[12] << 16 | static_cast<uint32_t>(p[13]) << 24;
}
// Time stamp of a page record in seconds since 2000-01-01.
double Stamp(const uint8_t* p) {
  struct tm t {};
  t.tm_year = 100 + p[9];
  t.tm_mon = p[8] - 1;
  t.tm_mday = p[7];
  t.tm_hour = p[5];
  t.tm_min = p[4];
  t.tm_sec = p[3];
  struct tm base {};
  base.tm_year = 100;
  base.tm_mday = 1;
  return static_cast<double>(timegm(&t) - timegm(&base));
}
unsigned Pages(uint16_t first, uint16_t last) {
  return ((last - first) & 0x1FFF) + 1u;
}

TEST(Archive, SameSeedSameImageOtherSeedOtherImage) {
  ArchiveOptions o;
  o.seed = 77;
  const Archive a = devsim::GenerateArchive(o), b = devsim::GenerateArchive(o);
  EXPECT_EQ(a.flash.size(), static_cast<size_t>(kPageCount) * kPageSize);
  EXPECT_TRUE(a.flash == b.flash);
  o.seed = 78;
  EXPECT_FALSE(devsim::GenerateArchive(o).flash == a.flash);
}

// The layout every archive keeps, for several seeds and device types.
TEST(Archive, VolumesArePageRunsWithContinuousTimeAndGapsBetween) {
  for (uint8_t type : {5, 6, 10, 3}) {
    for (uint32_t seed : {1u, 2u, 1234u}) {
      ArchiveOptions o;
      o.seed = seed;
      o.deviceType = type;
      o.volumes = 4;
      const Archive a = devsim::GenerateArchive(o);
      SCOPED_TRACE(testing::Message() << "type " << int(type) << " seed " << seed);
      ASSERT_EQ(a.volumes.size(), 4u);
      const unsigned perPage = 512 / a.recordSize;
      std::vector<bool> used(kPageCount, false);
      double previousEnd = -1;
      for (size_t v = 0; v < a.volumes.size(); ++v) {
        const auto& vol = a.volumes[v];
        if (v > 0) {
          EXPECT_EQ(vol.number, a.volumes[v - 1].number + 1);
        }
        EXPECT_EQ(Pages(vol.firstPage, vol.lastPage), vol.pages);
        double t = Stamp(a.Page(vol.firstPage));
        EXPECT_EQ(t, vol.startSeconds);
        if (previousEnd >= 0) {
          EXPECT_GE(t, previousEnd + 300);  // a pause between volumes
        }
        unsigned records = 0;
        for (unsigned k = 0; k < vol.pages; ++k) {
          const unsigned page = (vol.firstPage + k) % kPageCount;
          used[page] = true;
          const uint8_t* p = a.Page(page);
          EXPECT_EQ(VolumeOf(p), vol.number);
          EXPECT_EQ(p[2], a.periodCode);
          EXPECT_EQ(p[14], a.recordSize);
          EXPECT_EQ(p[15], a.channelMask);
          EXPECT_EQ(std::floor(t), Stamp(p)) << "page " << page;
          const unsigned fill = FillPointer(p);
          ASSERT_EQ((fill - 16) % a.recordSize, 0u);
          const unsigned n = (fill - 16) / a.recordSize;
          if (k + 1 < vol.pages) {
            EXPECT_EQ(n, perPage);
          } else {
            EXPECT_GT(n, 0u);  // where recording stopped: partly filled
            EXPECT_LT(n, perPage);
          }
          records += n;
          t += n * a.periodSeconds;
        }
        EXPECT_EQ(records, vol.records);
        previousEnd = t;
      }
      for (unsigned page = 0; page < kPageCount; ++page) {
        if (used[page]) continue;
        const uint8_t* p = a.Page(page);
        ASSERT_TRUE(std::all_of(p, p + kPageSize, [](uint8_t b) { return b == 0xFF; })) << "page " << page;
      }
      // The second volume runs over the end of the ring.
      EXPECT_GT(a.volumes[1].firstPage, a.volumes[1].lastPage);
    }
  }
}

TEST(Archive, RecordsHoldTheSampleValues) {
  ArchiveOptions o;
  o.seed = 5;
  const Archive a = devsim::GenerateArchive(o);
  const uint8_t* p = a.Page(a.volumes[0].firstPage);
  float ch1, ch2;
  std::memcpy(&ch1, p + 16 + 8 * 3, 4);
  std::memcpy(&ch2, p + 16 + 8 * 3 + 4, 4);
  EXPECT_EQ(ch1, devsim::SampleValue(5, 0, 3));
  EXPECT_EQ(ch2, devsim::SampleValue(5, 1, 3));
  EXPECT_TRUE(std::isfinite(ch1));
}

TEST(Archive, PowerMeterRecordsFollowTheChannelMask) {
  struct Case {
    uint8_t mask, recordSize, expectedSize;
  };
  for (const Case c : {Case{0x7F, 0, 28}, Case{0x05, 0, 8}, Case{0x01, 0, 4}, Case{0x03, 12, 12}}) {
    ArchiveOptions o;
    o.deviceType = 10;
    o.channelMask = c.mask;
    o.recordSize = c.recordSize;
    const Archive a = devsim::GenerateArchive(o);
    EXPECT_EQ(a.recordSize, c.expectedSize);
    const uint8_t* p = a.Page(a.volumes[0].firstPage);
    EXPECT_EQ(p[14], c.expectedSize);
    EXPECT_EQ(p[15], c.mask);
    EXPECT_EQ(FillPointer(p), 16 + (512 / c.expectedSize) * c.expectedSize);
  }
}

TEST(Archive, PeriodTables) {
  struct Case {
    uint8_t code;
    bool newTable;
    double seconds;
  };
  const Case cases[] = {{0, true, 0.1}, {0, false, 1},   {3, true, 1},  {7, false, 600},
                        {8, false, 1},  {10, true, 600}, {11, true, 1}, {5, false, 60}};
  for (const auto& c : cases) EXPECT_EQ(devsim::PeriodSeconds(c.code, c.newTable), c.seconds) << int(c.code);
  ArchiveOptions o;
  o.newPeriodTable = false;
  o.periodCode = 1;  // 2 s on older firmware
  const Archive a = devsim::GenerateArchive(o);
  EXPECT_EQ(a.periodSeconds, 2);
  const auto& v = a.volumes[0];
  EXPECT_EQ(Stamp(a.Page(v.firstPage + 1)) - Stamp(a.Page(v.firstPage)), 64 * 2);
}

TEST(Archive, FaultyContentOnRequest) {
  ArchiveOptions o;
  o.badTime = true;
  o.specialValues = true;
  o.pagesPerVolume = 4;
  const Archive a = devsim::GenerateArchive(o);
  for (const auto& v : a.volumes) {
    const uint8_t* p = a.Page(v.firstPage + 1);
    EXPECT_EQ(p[8], 13);
    EXPECT_EQ(p[5], 24);
    EXPECT_LE(a.Page(v.firstPage)[8], 12);
  }
  int nan = 0, inf = 0;
  const uint8_t* p = a.Page(a.volumes[0].firstPage);
  for (unsigned r = 0; r < 64; ++r) {
    float f;
    std::memcpy(&f, p + 16 + 8 * r, 4);
    nan += std::isnan(f);
    inf += std::isinf(f);
  }
  EXPECT_GT(nan, 0);
  EXPECT_GT(inf, 0);
}

TEST(Archive, PlacementAndEmptyArchive) {
  ArchiveOptions o;
  o.startPage = 100;
  o.volumes = 2;
  o.pagesPerVolume = 3;
  o.firstVolume = 41;
  Archive a = devsim::GenerateArchive(o);
  ASSERT_EQ(a.volumes.size(), 2u);
  EXPECT_EQ(a.volumes[0].firstPage, 100);
  EXPECT_EQ(a.volumes[0].lastPage, 102);
  EXPECT_EQ(a.volumes[1].firstPage, 103);
  EXPECT_EQ(a.FirstVolume(), 41u);
  EXPECT_EQ(a.LastVolume(), 42u);
  EXPECT_EQ(a.FindVolume(43), nullptr);

  o.volumes = 0;
  a = devsim::GenerateArchive(o);
  EXPECT_EQ(a.FirstVolume(), devsim::kNoVolume);
  EXPECT_EQ(a.LastVolume(), devsim::kNoVolume);
  EXPECT_TRUE(std::all_of(a.flash.begin(), a.flash.end(), [](uint8_t b) { return b == 0xFF; }));
}

}  // namespace
