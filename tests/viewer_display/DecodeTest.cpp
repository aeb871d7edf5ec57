// Decoding page images of each device family into channel arrays: fixtures from the simulator's
// archive generator, so the expected times and values come from the generator, not from the
// decoder.
#include <gtest/gtest.h>

#include "WarningRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ChartdisplayDecode.h"
#include "DevsimArchive.h"
#include "MessageDialog.h"
#include "Warning.h"

namespace {

constexpr double kLargest = std::numeric_limits<float>::max();
constexpr double kSecond = 1.0 / 86400;
constexpr double kTimeTolerance = 1e-3 * kSecond;  // far below the shortest period

// A record's time is its run's first time plus the period, added once per record: each addition
// may round by up to half a unit in the last place, so the r-th record of a run may lie r such
// roundings from its exact time (some milliseconds after tens of thousands of records).
double TimeTolerance(TDateTime t, uint64_t record) {
  return kTimeTolerance + double(record) * 0.5 * (std::nextafter(t, 2 * t) - t);
}

// The page image of a generated archive, as the archive reader holds it.
struct Image {
  explicit Image(const devsim::Archive& a) : Pages(std::make_unique<TDFPageRecord[]>(8192)) {
    std::memcpy(static_cast<void*>(Pages.get()), a.flash.data(), a.flash.size());
  }
  TDFPageRecord& operator[](unsigned p) { return Pages[p]; }
  void Erase(unsigned p) { std::memset(static_cast<void*>(&Pages[p]), 0xFF, sizeof(TDFPageRecord)); }
  std::unique_ptr<TDFPageRecord[]> Pages;
};

TDateTime RecordTime(const devsim::VolumeInfo& v, unsigned record) {
  return EncodeDate(2000, 1, 1) + (v.startSeconds + record * v.periodSeconds) * kSecond;
}

// Counts warnings instead of showing them.
class DecodeTest : public ::testing::Test {
 protected:

  TDecodedArchive Decode(Image& image, uint8_t type, bool newTable = true, const TPolarSpan* polar = nullptr,
                         std::vector<uint16_t> order = {}) {
    if (order.empty()) order = RingOrder(image.Pages.get());
    TArchiveDecoder decoder(time_, newTable);
    return decoder.Decode(image.Pages.get(), order, FamilyOfDevice(type), polar);
  }

  THWTime time_{nullptr};
  testline::WarningRecorder warnings_;
};

// Every record of every volume, in recording order: the time and the value of each position.
void ExpectChannel(const TChannelValues& ch, const devsim::Archive& a, uint32_t seed, unsigned position,
                   unsigned perRecord = 1) {
  size_t i = 0;
  uint64_t recordIndex = 0;
  for (const auto& v : a.volumes) {
    for (unsigned r = 0; r < v.records; ++r, ++recordIndex) {
      for (unsigned n = 0; n < perRecord; ++n, ++i) {
        ASSERT_LT(i, ch.Count());
        EXPECT_NEAR(ch.X[i], RecordTime(v, r), TimeTolerance(RecordTime(v, r), r))
            << "volume " << v.number << " record " << r;
        EXPECT_EQ(ch.Y[i], double(devsim::SampleValue(seed, position + n, recordIndex))) << "value " << i;
      }
    }
  }
  EXPECT_EQ(i, ch.Count());
  EXPECT_EQ(ch.X.size(), ch.Y.size());
}

void ExpectAscending(const TChannelValues& ch) {
  for (size_t i = 1; i < ch.Count(); ++i) ASSERT_LT(ch.X[i - 1], ch.X[i]) << "at " << i;
}

TEST_F(DecodeTest, TwoChannelFamiliesDecodeEveryRecordWithItsTimeAcrossAWrappedVolume) {
  for (uint8_t type : {uint8_t(5), uint8_t(6)}) {
    for (bool newTable : {true, false}) {
      devsim::ArchiveOptions o;
      o.seed = 7 + type;
      o.deviceType = type;
      o.volumes = 4;
      o.newPeriodTable = newTable;
      const devsim::Archive a = devsim::GenerateArchive(o);
      ASSERT_GT(a.volumes[1].firstPage, a.volumes[1].lastPage) << "the second volume wraps";
      Image image(a);
      const TDecodedArchive d = Decode(image, type, newTable);
      ASSERT_EQ(d.Channels.size(), 2u);
      SCOPED_TRACE("type " + std::to_string(type) + (newTable ? " new table" : " old table"));
      ExpectChannel(d.Channels[0], a, o.seed, 0);
      ExpectChannel(d.Channels[1], a, o.seed, 1);
      ExpectAscending(d.Channels[0]);
    }
  }
  EXPECT_TRUE(warnings_.Texts.empty());
}

TEST_F(DecodeTest, SevenChannelPagesGoToTheChannelsOfTheirMask) {
  struct Case {
    uint8_t mask;
    std::vector<int> channels;  // channel of each float position
  };
  const Case cases[] = {
      {0x7F, {0, 1, 2, 3, 4, 5, 6}},
      {0x01, {0}},
      {0x40, {6}},
      {0x55, {0, 2, 4, 6}},
      {0x2A, {1, 3, 5}},
      {0xC1, {0, 6}},  // bit 7 names no channel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mask " + std::to_string(c.mask));
    devsim::ArchiveOptions o;
    o.seed = 31;
    o.deviceType = 10;
    o.channelMask = c.mask;
    o.recordSize = static_cast<uint8_t>(4 * c.channels.size());
    const devsim::Archive a = devsim::GenerateArchive(o);
    Image image(a);
    const TDecodedArchive d = Decode(image, 10);
    ASSERT_EQ(d.Channels.size(), 7u);
    EXPECT_EQ(d.PresentMask, c.mask & 0x7F);
    for (int ch = 0; ch < 7; ++ch) {
      const auto it = std::find(c.channels.begin(), c.channels.end(), ch);
      if (it == c.channels.end()) {
        EXPECT_EQ(d.Channels[ch].Count(), 0u) << "channel " << ch;
        continue;
      }
      ExpectChannel(d.Channels[ch], a, o.seed, static_cast<unsigned>(it - c.channels.begin()));
      ExpectAscending(d.Channels[ch]);
    }
  }
}

TEST_F(DecodeTest, FloatsPastTheMaskFallBackToTheirPositionAndPastChannelSixAreDropped) {
  // 0b101 with 12-byte records: the third float falls back to channel 2, next to the second.
  devsim::ArchiveOptions o;
  o.seed = 3;
  o.deviceType = 10;
  o.channelMask = 0x05;
  o.recordSize = 12;
  const devsim::Archive a = devsim::GenerateArchive(o);
  Image image(a);
  TDecodedArchive d = Decode(image, 10);
  ExpectChannel(d.Channels[0], a, o.seed, 0);
  ExpectChannel(d.Channels[2], a, o.seed, 1, 2);
  for (int ch : {1, 3, 4, 5, 6}) EXPECT_EQ(d.Channels[ch].Count(), 0u) << ch;

  // Records of 40 and 255 bytes carry 10 and 63 floats: only the first seven have a channel.
  for (uint8_t size : {uint8_t(40), uint8_t(255)}) {
    SCOPED_TRACE("record size " + std::to_string(size));
    o.channelMask = 0x01;
    o.recordSize = size;
    const devsim::Archive b = devsim::GenerateArchive(o);
    Image big(b);
    d = Decode(big, 10);
    for (unsigned ch = 0; ch < 7; ++ch) ExpectChannel(d.Channels[ch], b, o.seed, ch);
  }
}

TEST_F(DecodeTest, NaNAndInfinitiesBecomeTheLargestSingle) {
  EXPECT_EQ(SanitizeFloat(std::numeric_limits<float>::quiet_NaN()), kLargest);
  EXPECT_EQ(SanitizeFloat(-std::numeric_limits<float>::quiet_NaN()), kLargest);
  EXPECT_EQ(SanitizeFloat(std::numeric_limits<float>::infinity()), kLargest);
  EXPECT_EQ(SanitizeFloat(-std::numeric_limits<float>::infinity()), -kLargest);
  EXPECT_EQ(SanitizeFloat(-1.5f), -1.5);
  EXPECT_EQ(SanitizeFloat(std::numeric_limits<float>::denorm_min()), double(std::numeric_limits<float>::denorm_min()));

  devsim::ArchiveOptions o;
  o.seed = 5;
  o.deviceType = 5;
  o.specialValues = true;
  const devsim::Archive a = devsim::GenerateArchive(o);
  Image image(a);
  const TDecodedArchive d = Decode(image, 5);
  int substituted = 0;
  for (unsigned c = 0; c < 2; ++c) {
    const TChannelValues& ch = d.Channels[c];
    for (size_t i = 0; i < ch.Count(); ++i) {
      ASSERT_TRUE(std::isfinite(ch.Y[i]));
      if (i % 50 != 7) continue;
      // The generator's specials cycle NaN, +Inf, -Inf by record and channel.
      const double expected = (i / 50 + c) % 3 == 2 ? -kLargest : kLargest;
      EXPECT_EQ(ch.Y[i], expected) << "channel " << c << " record " << i;
      ++substituted;
    }
  }
  EXPECT_GT(substituted, 4);
}

TEST_F(DecodeTest, TimeBaseContinuesOverSuccessorsAndRestartsAfterAGapOrAnotherVolume) {
  devsim::ArchiveOptions o;
  o.seed = 11;
  o.deviceType = 5;
  o.volumes = 2;
  o.pagesPerVolume = 5;
  o.startPage = 100;
  o.periodCode = 3;  // 1 s
  const devsim::Archive a = devsim::GenerateArchive(o);
  Image image(a);
  // A successor page's own stamp is not read: the time base runs on from the first page.
  image[101].Seconds = static_cast<uint8_t>((image[101].Seconds + 7) % 60);
  // A page that was not read (0xFF) breaks the run: page 103 starts again from its own stamp.
  image.Erase(102);
  const TDecodedArchive d = Decode(image, 5);
  const TChannelValues& ch = d.Channels[0];
  const devsim::VolumeInfo& v0 = a.volumes[0];
  const devsim::VolumeInfo& v1 = a.volumes[1];
  ASSERT_EQ(ch.Count(), v0.records - 64 + v1.records);
  for (unsigned r = 0; r < 128; ++r) EXPECT_NEAR(ch.X[r], RecordTime(v0, r), kTimeTolerance) << r;
  for (unsigned r = 192; r < v0.records; ++r) EXPECT_NEAR(ch.X[r - 64], RecordTime(v0, r), kTimeTolerance) << r;
  // Within a run each record's time is the one before it plus the period, to the last bit.
  TDateTime period = 0;
  time_.GetRecordPeriod(&image[100], &period, true);
  for (const auto& [from, to] : {std::pair<size_t, size_t>{0, 128}, {128, v0.records - 64}}) {
    TDateTime t = ch.X[from];
    for (size_t i = from; i < to; ++i, t += period) ASSERT_EQ(ch.X[i], t) << "at " << i;
  }
  // The next volume (page 105 follows page 104) takes its own stamp after the pause.
  const size_t first = v0.records - 64;
  EXPECT_NEAR(ch.X[first], RecordTime(v1, 0), kTimeTolerance);
  EXPECT_GT(RecordTime(v1, 0) - RecordTime(v0, v0.records), 4 * 60 * kSecond);
  ExpectAscending(ch);
}

TEST_F(DecodeTest, BadStampsWarnOnlyWhereARunStarts) {
  devsim::ArchiveOptions o;
  o.seed = 2;
  o.deviceType = 5;
  o.volumes = 2;
  o.pagesPerVolume = 4;
  o.startPage = 0;
  o.badTime = true;  // the second page of each volume: month 13, hour 24
  const devsim::Archive a = devsim::GenerateArchive(o);
  Image image(a);
  Decode(image, 5);
  EXPECT_TRUE(warnings_.Texts.empty()) << "the bad pages follow their volumes' first pages";

  image.Erase(0);  // the first volume's run now starts at its bad page
  const TDecodedArchive d = Decode(image, 5);
  ASSERT_EQ(warnings_.Texts.size(), 2u);
  EXPECT_EQ(warnings_.Texts[0], "Ошибка чтения времени в архиве. Недопустимое значение месяца.");
  EXPECT_EQ(warnings_.Texts[1], "Ошибка чтения времени в архиве. Недопустимое значение часа.");
  EXPECT_EQ(d.Channels[0].X[0], EncodeDate(2000, 1, 1));
}

TEST_F(DecodeTest, RingStartsAtTheOldestPage) {
  struct Case {
    const char* name;
    unsigned volumes, pagesPerVolume;
    int startPage;
  };
  const Case cases[] = {
      {"one volume over page 8191", 1, 6, 8189},
      {"three volumes, the second wrapping", 3, 40, 8150},
      {"a full ring of four volumes", 4, 2048, 5000},
      {"a full ring starting at page 0", 2, 4096, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    devsim::ArchiveOptions o;
    o.seed = 21;
    o.deviceType = 6;
    o.volumes = c.volumes;
    o.pagesPerVolume = c.pagesPerVolume;
    o.startPage = c.startPage;
    const devsim::Archive a = devsim::GenerateArchive(o);
    ASSERT_EQ(a.volumes.size(), c.volumes);
    Image image(a);
    const std::vector<uint16_t> order = RingOrder(image.Pages.get());
    ASSERT_EQ(order.size(), c.volumes * c.pagesPerVolume);
    EXPECT_EQ(order.front(), c.startPage);
    const TDecodedArchive d = Decode(image, 6, true, nullptr, order);
    ExpectChannel(d.Channels[1], a, o.seed, 1);
    ExpectAscending(d.Channels[1]);
  }
  auto empty = std::make_unique<TDFPageRecord[]>(8192);
  std::memset(static_cast<void*>(empty.get()), 0xFF, sizeof(TDFPageRecord) * 8192);
  EXPECT_TRUE(RingOrder(empty.get()).empty());
}

TEST_F(DecodeTest, VolumeSpanRunsInRingOrder) {
  EXPECT_EQ(VolumeSpan(8190, 1), (std::vector<uint16_t>{8190, 8191, 0, 1}));
  EXPECT_EQ(VolumeSpan(5, 5), (std::vector<uint16_t>{5}));
  EXPECT_EQ(VolumeSpan(0, 8191).size(), 8192u);
  EXPECT_EQ(VolumeSpan(1, 0).size(), 8192u);
}

TEST_F(DecodeTest, PolarPresentationGivesTheAngleAlongAWrappedVolume) {
  devsim::ArchiveOptions o;
  o.seed = 4;
  o.deviceType = 5;
  o.volumes = 3;
  o.periodCode = 8;  // 1 min
  const devsim::Archive a = devsim::GenerateArchive(o);
  const devsim::VolumeInfo& v = a.volumes[1];
  ASSERT_GT(v.firstPage, v.lastPage);
  Image image(a);
  // The pages around the span belong to the other volumes: the span alone is decoded.
  TPolarSpan polar{v.number, RecordTime(v, 0), RecordTime(v, 60)};  // an hour
  const TDecodedArchive d = Decode(image, 5, true, &polar, VolumeSpan(v.firstPage, v.lastPage));
  const TChannelValues& ch = d.Channels[0];
  ASSERT_EQ(ch.Count(), v.records);
  EXPECT_NEAR(ch.X[0], 0.0, 1e-6);
  EXPECT_NEAR(ch.X[30], 180.0, 1e-6);
  EXPECT_NEAR(ch.X[15], 90.0, 1e-6);
  EXPECT_EQ(ch.X, d.Channels[1].X);
  ExpectAscending(ch);

  // Pages of other volumes inside the span are left out.
  const devsim::VolumeInfo& v0 = a.volumes[0];
  const TDecodedArchive wide = Decode(image, 5, true, &polar, VolumeSpan(v0.firstPage, v.lastPage));
  EXPECT_EQ(wide.Channels[0].Count(), v.records);
  // A volume without a time span gives angle 0 instead of a division by zero.
  polar.End = polar.Start;
  const TDecodedArchive flat = Decode(image, 5, true, &polar, VolumeSpan(v.firstPage, v.lastPage));
  for (double x : flat.Channels[0].X) ASSERT_EQ(x, 0.0);
}

TEST_F(DecodeTest, PagesWithoutReadableRecordsAddNothing) {
  struct Case {
    const char* name;
    uint16_t fill;
    uint32_t volume;
    uint8_t recordSize;
  };
  const Case cases[] = {
      {"fill pointer 16", 16, 1, 8},     {"fill pointer 17", 17, 1, 8},
      {"erased", 0xFFFF, 1, 8},          {"fill pointer past the page", 529, 1, 8},
      {"fill pointer 0", 0, 1, 8},       {"no volume", 528, 0xFFFFFFFF, 8},
      {"record size 0", 528, 1, 0},      {"record size 3", 528, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(devsim::GenerateArchive({.volumes = 0}));
    TDFPageRecord& p = image[42];
    p.FillPointer = c.fill;
    p.VolumeNumber = c.volume;
    p.RecordSize = c.recordSize;
    p.ChannelMask = 0x7F;
    p.PeriodCode = 3;
    p.Year = 20, p.Month = 1, p.Day = 1, p.Hours = 0, p.Minutes = 0, p.Seconds = 0;
    for (uint8_t type : {uint8_t(5), uint8_t(10)}) {
      if (type == 5 && c.recordSize != 8) continue;  // the two-channel layout ignores the record size
      const TDecodedArchive d = Decode(image, type, true, nullptr, VolumeSpan(0, 8191));
      for (const auto& ch : d.Channels) EXPECT_EQ(ch.Count(), 0u) << "type " << int(type);
    }
  }
  // A family without a layout decodes nothing from a full archive.
  Image full(devsim::GenerateArchive({}));
  EXPECT_TRUE(Decode(full, 1).Channels.empty());
}

TEST_F(DecodeTest, ArbitraryPageBytesStayWithinTheirCounts) {
  // Pages of random bytes (with fill pointers and volumes that pass the page test) must give
  // equal X and Y counts, each bounded by what the pages can hold, and no write past an array.
  SetWarningsEnabled(false);
  std::mt19937 rng(1234);
  Image image(devsim::GenerateArchive({.volumes = 0}));
  auto* bytes = reinterpret_cast<uint8_t*>(image.Pages.get());
  for (size_t i = 0; i < 8192u * 528u; ++i) bytes[i] = static_cast<uint8_t>(rng());
  size_t maxFloats = 0;
  for (unsigned p = 0; p < 8192; ++p) {
    image[p].FillPointer = static_cast<uint16_t>(17 + rng() % 512);
    image[p].VolumeNumber = rng() % 4;
    if (p % 3 == 0) image[p].RecordSize = 4;  // the most values a single channel can get
    if (image[p].RecordSize >= 4) maxFloats += (image[p].FillPointer - 16) / image[p].RecordSize * 7;
  }
  for (uint8_t type : {uint8_t(5), uint8_t(10)}) {
    const TDecodedArchive d = Decode(image, type);
    size_t total = 0;
    for (const auto& ch : d.Channels) {
      ASSERT_EQ(ch.X.size(), ch.Y.size());
      ASSERT_LE(ch.Count(), 8192u * 128u);
      for (double y : ch.Y) ASSERT_TRUE(std::isfinite(y));
      total += ch.Count();
    }
    EXPECT_GT(total, 0u);
    if (type == 10) {
      EXPECT_LE(total, maxFloats);
    }
  }
}

// The decoded times and values, bit for bit, of archives of every layout: a digest of each
// decode (times summed period by period), so that no rounding or ordering of a value changes
// unnoticed (the tests above compare times only to a tolerance).
uint64_t Digest(const TDecodedArchive& d) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::vector<double>& values) {
    for (double v : values) {
      uint64_t bits;
      std::memcpy(&bits, &v, 8);
      for (int b = 0; b < 64; b += 8) h = (h ^ ((bits >> b) & 0xFF)) * 1099511628211ull;
    }
    h = (h ^ values.size()) * 1099511628211ull;
  };
  for (const TChannelValues& ch : d.Channels) {
    mix(ch.X);
    mix(ch.Y);
  }
  return (h ^ d.PresentMask) * 1099511628211ull;
}

TEST_F(DecodeTest, DecodedBitsStayTheSame) {
  SetWarningsEnabled(false);
  struct Case {
    const char* name;
    devsim::ArchiveOptions options;
    uint8_t type;
    bool polar;
    uint64_t digest;
  };
  const Case cases[] = {
      {"a full ring of type 5", {.seed = 9, .deviceType = 5, .volumes = 4, .pagesPerVolume = 2048, .startPage = 3000},
       5, false, 6081265048230602455u},
      {"type 6, old period table, specials", {.seed = 5, .deviceType = 6, .newPeriodTable = false, .specialValues = true},
       6, false, 10009407736644510538u},
      {"type 10, every channel", {.seed = 31, .deviceType = 10, .channelMask = 0x7F, .recordSize = 28}, 10, false,
       15276779786312160479u},
      {"type 10, mask 0x55", {.seed = 32, .deviceType = 10, .channelMask = 0x55, .recordSize = 16}, 10, false,
       3494168447560816159u},
      {"type 10, two floats to one channel", {.seed = 3, .deviceType = 10, .channelMask = 0x05, .recordSize = 12},
       10, false, 14392364686049659403u},
      {"type 10, records of 255 bytes", {.seed = 3, .deviceType = 10, .channelMask = 0x01, .recordSize = 255}, 10,
       false, 8157205641279889732u},
      {"type 5, polar", {.seed = 4, .deviceType = 5, .volumes = 3, .periodCode = 8}, 5, true, 9574292556142895512u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const devsim::Archive a = devsim::GenerateArchive(c.options);
    Image image(a);
    TDecodedArchive d;
    if (c.polar) {
      const devsim::VolumeInfo& v = a.volumes[1];
      const TPolarSpan polar{v.number, RecordTime(v, 0), RecordTime(v, 60)};
      d = Decode(image, c.type, true, &polar, VolumeSpan(a.volumes[0].firstPage, v.lastPage));
    } else {
      d = Decode(image, c.type, c.options.newPeriodTable);
    }
    EXPECT_EQ(Digest(d), c.digest);
  }
  // Random page bytes: odd record sizes, masks and fill pointers in every page.
  std::mt19937 rng(77);
  Image image(devsim::GenerateArchive({.volumes = 0}));
  auto* bytes = reinterpret_cast<uint8_t*>(image.Pages.get());
  for (size_t i = 0; i < 8192u * 528u; ++i) bytes[i] = static_cast<uint8_t>(rng());
  for (unsigned p = 0; p < 8192; ++p) {
    image[p].FillPointer = static_cast<uint16_t>(17 + rng() % 512);
    image[p].VolumeNumber = rng() % 3;
  }
  EXPECT_EQ(Digest(Decode(image, 5)), 12888123184060035936u);
  EXPECT_EQ(Digest(Decode(image, 10)), 6429121846555020837u);
}

}  // namespace
