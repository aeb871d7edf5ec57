#include "DevsimArchive.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

namespace devsim {

namespace {
// splitmix64: tiny, and unlike the standard distributions it gives the same numbers everywhere.
struct Rng {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  unsigned Between(unsigned lo, unsigned hi) { return lo + static_cast<unsigned>(Next() % (hi - lo + 1)); }
};

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Seconds since 2000-01-01 00:00:00 (UTC arithmetic, no time zones involved).
double ToSeconds(int year, int month, int day, int h, int m, int s) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  struct tm base {};
  base.tm_year = 100;
  base.tm_mday = 1;
  return static_cast<double>(timegm(&t) - timegm(&base));
}

void StampPage(uint8_t* page, double secondsSince2000) {
  const time_t base = [] {
    struct tm b {};
    b.tm_year = 100;
    b.tm_mday = 1;
    return timegm(&b);
  }();
  const time_t when = base + static_cast<time_t>(std::floor(secondsSince2000));
  struct tm t {};
  gmtime_r(&when, &t);
  page[3] = static_cast<uint8_t>(t.tm_sec);
  page[4] = static_cast<uint8_t>(t.tm_min);
  page[5] = static_cast<uint8_t>(t.tm_hour);
  page[6] = 0;
  page[7] = static_cast<uint8_t>(t.tm_mday);
  page[8] = static_cast<uint8_t>(t.tm_mon + 1);
  page[9] = static_cast<uint8_t>(t.tm_year + 1900 - 2000);
}
}  // namespace

double PeriodSeconds(uint8_t code, bool newPeriodTable) {
  static const double table[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 30, 60, 300, 600};
  const uint8_t index = static_cast<uint8_t>(newPeriodTable ? code : code + 3);
  return index < 11 ? table[index] : 1.0;
}

const VolumeInfo* Archive::FindVolume(uint32_t number) const {
  for (const auto& v : volumes)
    if (v.number == number) return &v;
  return nullptr;
}

float SampleValue(uint32_t seed, unsigned channel, uint64_t recordIndex) {
  const double phase = (seed % 97) * 0.1 + channel * 1.3;
  const double x = static_cast<double>(recordIndex);
  const double v = 20.0 + 10.0 * channel + 5.0 * std::sin(x / (40.0 + 7 * channel) + phase) +
                   0.5 * std::sin(x * 0.37 + channel);
  return static_cast<float>(v);
}

Archive GenerateArchive(const ArchiveOptions& o) {
  Archive a;
  a.flash.assign(static_cast<size_t>(kPageCount) * kPageSize, 0xFF);
  Rng rng{o.seed * 0x2545F4914F6CDD1Dull + 17};

  if (o.periodCode >= 0) {
    a.periodCode = static_cast<uint8_t>(o.periodCode);
  } else {
    // A period of 1 s to 1 min in either table.
    const unsigned index = rng.Between(3, 8);
    a.periodCode = static_cast<uint8_t>(o.newPeriodTable ? index : index - 3);
  }
  a.periodSeconds = PeriodSeconds(a.periodCode, o.newPeriodTable);

  if (o.deviceType == 10) {
    uint8_t mask = o.channelMask;
    if (mask == 0) mask = static_cast<uint8_t>(rng.Between(1, 127));
    a.channelMask = mask;
    unsigned channels = 0;
    for (int b = 0; b < 8; ++b) channels += (mask >> b) & 1;
    a.recordSize = o.recordSize ? o.recordSize : static_cast<uint8_t>(4 * channels);
  } else {
    a.channelMask = 3;
    a.recordSize = 8;
  }
  const unsigned recordsPerPage = a.recordSize ? 512 / a.recordSize : 0;
  const unsigned channelsInRecord = a.recordSize / 4;

  std::vector<unsigned> pages(o.volumes);
  unsigned total = 0;
  for (auto& n : pages) {
    n = o.pagesPerVolume ? o.pagesPerVolume : rng.Between(2, 12);
    total += n;
  }
  if (total > kPageCount) return a;  // more than the ring holds: an empty archive
  unsigned start;
  if (o.startPage >= 0) {
    start = static_cast<unsigned>(o.startPage) % kPageCount;
  } else if (o.volumes >= 2) {
    start = kPageCount - pages[0] - (pages[1] + 1) / 2;  // the second volume runs over page 8191
  } else {
    start = kPageCount - (pages.empty() ? 1 : (pages[0] + 1) / 2);
  }
  uint32_t number = o.firstVolume ? o.firstVolume : rng.Between(1, 20);
  double t = ToSeconds(o.year, o.month, o.day, o.hours, o.minutes, o.seconds);
  unsigned page = start;
  uint64_t recordIndex = 0;
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};

  for (unsigned v = 0; v < o.volumes; ++v, ++number) {
    VolumeInfo info{number, static_cast<uint16_t>(page % kPageCount), 0, pages[v], 0, t, a.periodSeconds};
    for (unsigned k = 0; k < pages[v]; ++k, ++page) {
      uint8_t* p = a.Page(page);
      const bool last = k + 1 == pages[v];
      // The last page of a volume is where recording stopped: partly filled.
      unsigned records = recordsPerPage;
      if (last && recordsPerPage > 1) records = rng.Between(1, recordsPerPage - 1);
      std::memset(p, 0xFF, kPageSize);
      Put16(p, static_cast<uint16_t>(kPageRecordSize + records * a.recordSize));
      p[2] = a.periodCode;
      StampPage(p, t);
      if (o.badTime && k == 1) {
        p[8] = 13;
        p[5] = 24;
      }
      Put32(p + 10, number);
      p[14] = a.recordSize;
      p[15] = a.channelMask;
      for (unsigned r = 0; r < records; ++r, ++recordIndex) {
        uint8_t* rec = p + kPageRecordSize + r * a.recordSize;
        for (unsigned c = 0; c < channelsInRecord; ++c) {
          float value = SampleValue(o.seed, c, recordIndex);
          if (o.specialValues && recordIndex % 50 == 7) value = specials[(recordIndex / 50 + c) % 3];
          uint32_t bits;
          std::memcpy(&bits, &value, 4);
          Put32(rec + 4 * c, bits);
        }
      }
      info.records += records;
      t += records * a.periodSeconds;
    }
    info.lastPage = static_cast<uint16_t>((page - 1) % kPageCount);
    a.volumes.push_back(info);
    // Recording paused between volumes: a gap of 5 minutes to 3 hours.
    t += 60.0 * rng.Between(5, 180);
  }
  return a;
}

}  // namespace devsim
