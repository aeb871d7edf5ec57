#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The archive of a simulated instrument: a DataFlash ring of 8192 pages of 528 bytes generated from a
// seed. The same options always give the same image, so tests can compute the pages they expect.
namespace devsim {

constexpr unsigned kPageSize = 528;
constexpr unsigned kPageCount = 8192;
constexpr unsigned kPageRecordSize = 16;
constexpr uint16_t kNoPage = 0xFFFF;
constexpr uint32_t kNoVolume = 0xFFFFFFFF;

struct ArchiveOptions {
  uint32_t seed = 1;
  uint8_t deviceType = 5;
  // Firmware 1.40 or later reads period codes through the finer table (code 0 = 100 ms); older
  // firmware shifts the codes by three (code 0 = 1 s).
  bool newPeriodTable = true;
  unsigned volumes = 3;
  unsigned pagesPerVolume = 0;  // 0: between 2 and 12, from the seed
  int startPage = -1;           // first page of the oldest volume; -1: so that the second volume wraps
  uint32_t firstVolume = 0;     // number of the oldest volume; 0: from the seed (1..20)
  int periodCode = -1;          // -1: from the seed, a period of 1 s to 1 min
  uint8_t channelMask = 0;      // type 10: 0 from the seed (one to seven channels)
  uint8_t recordSize = 0;       // type 10: 0 gives four bytes per channel present
  bool badTime = false;         // the second page of every volume gets month 13 and hour 24
  bool specialValues = false;   // some records hold NaN, +Inf and -Inf
  // Date of the oldest volume's first record; volumes follow each other with gaps of minutes to hours.
  int year = 2024, month = 3, day = 14, hours = 9, minutes = 30, seconds = 0;
};

struct VolumeInfo {
  uint32_t number;
  uint16_t firstPage;
  uint16_t lastPage;
  unsigned pages;
  unsigned records;     // records in the whole volume
  double startSeconds;  // seconds since 2000-01-01 00:00:00 of the first record
  double periodSeconds;
};

struct Archive {
  std::vector<uint8_t> flash;       // kPageCount * kPageSize bytes
  std::vector<VolumeInfo> volumes;  // oldest first
  uint8_t periodCode = 0;
  double periodSeconds = 1;
  uint8_t recordSize = 8;
  uint8_t channelMask = 3;

  uint8_t* Page(unsigned page) { return flash.data() + static_cast<size_t>(page % kPageCount) * kPageSize; }
  const uint8_t* Page(unsigned page) const {
    return flash.data() + static_cast<size_t>(page % kPageCount) * kPageSize;
  }
  const VolumeInfo* FindVolume(uint32_t number) const;
  uint32_t FirstVolume() const { return volumes.empty() ? kNoVolume : volumes.front().number; }
  uint32_t LastVolume() const { return volumes.empty() ? kNoVolume : volumes.back().number; }
};

// Period of a period code in seconds, through the table the firmware uses.
double PeriodSeconds(uint8_t code, bool newPeriodTable);

Archive GenerateArchive(const ArchiveOptions& options);

// The value a generated record holds for one channel (before special values are put in).
float SampleValue(uint32_t seed, unsigned channel, uint64_t recordIndex);

}  // namespace devsim
