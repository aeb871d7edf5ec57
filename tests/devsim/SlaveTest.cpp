#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DevsimSlave.h"

namespace {

using devsim::Reply;
using devsim::Slave;
using devsim::SlaveOptions;

std::vector<uint8_t> Frame(std::vector<uint8_t> body) {
  devsim::AppendCrc(body);
  return body;
}
uint32_t U32(const std::vector<uint8_t>& r, size_t at) {
  return r[at] | r[at + 1] << 8 | r[at + 2] << 16 | static_cast<uint32_t>(r[at + 3]) << 24;
}
std::vector<uint8_t> Le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Sends one request; the reply, or empty when the slave stays silent.
std::vector<uint8_t> Ask(Slave& slave, std::vector<uint8_t> body) {
  Reply reply;
  if (!slave.Respond(Frame(std::move(body)), &reply)) return {};
  return reply.bytes;
}

TEST(DevsimFrames, RequestLengthFromTheFirstBytes) {
  struct Case {
    std::vector<uint8_t> start;
    int length;
  };
  const Case cases[] = {
      {{1}, 0},
      {{1, 100}, 8},
      {{1, 104}, 8},
      {{1, 106}, 8},
      {{1, 102}, 10},
      {{1, 101, 0, 0}, 0},
      {{1, 101, 0, 0, 3, 0}, 11},
      {{1, 108}, 5},
      {{1, 109}, 0},
      {{1, 109, 1}, 5},
      {{1, 109, 3}, 9},
      {{1, 109, 4}, 9},
      {{1, 3}, 8},
      {{1, 77}, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(devsim::RequestLength(c.start.data(), c.start.size()), c.length) << c.start.size();
}

TEST(DevsimSlave, IdentificationNamesAndService) {
  struct Case {
    uint8_t type;
    const char* name;  // nullptr: the default
    std::string expected;
  };
  const Case cases[] = {{5, nullptr, "Stelvan-2 v1.40"}, {5, "Stelvan-2 v1.39", "Stelvan-2 v1.39"},
                        {5, "Stelvan", "Stelvan"},       {6, nullptr, "Stelvan-2M"},
                        {10, nullptr, "Vantor PM-7"},    {42, nullptr, "Device 42"}};
  for (const auto& c : cases) {
    SlaveOptions o;
    o.address = 7;
    o.archive.deviceType = c.type;
    if (c.name) {
      o.name = c.name;
      o.nameSet = true;
    }
    Slave s(o);
    auto r = Ask(s, {7, 108, 8});
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[3], c.type);
    r = Ask(s, {7, 108, 7});
    ASSERT_EQ(r.size(), 3 + c.expected.size() + 1 + 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[3])), c.expected);
    EXPECT_TRUE(devsim::CrcOk(r.data(), r.size()));
  }
  SlaveOptions o;
  o.archive.deviceType = 255;
  Slave s(o);
  EXPECT_EQ(Ask(s, {1, 108, 8}), Frame({1, 108 | 0x80, 1}));
  EXPECT_EQ(Ask(s, {1, 108, 2}), Frame({1, 108, 2}));
  EXPECT_FALSE(s.Recording());
  EXPECT_EQ(Ask(s, {1, 108, 1}), Frame({1, 108, 1}));
  EXPECT_TRUE(s.Recording());
  EXPECT_EQ(Ask(s, {1, 108, 9}), Frame({1, 108 | 0x80, 3}));
}

TEST(DevsimSlave, VolumeQueries) {
  SlaveOptions o;
  o.archive.seed = 3;
  Slave s(o);
  const auto& a = s.GetArchive();
  auto r = Ask(s, {1, 109, 1});
  ASSERT_EQ(r.size(), 9u);
  EXPECT_EQ(U32(r, 3), a.FirstVolume());
  r = Ask(s, {1, 109, 2});
  EXPECT_EQ(U32(r, 3), a.LastVolume());
  for (const auto& v : a.volumes) {
    for (uint8_t q : {3, 4}) {
      std::vector<uint8_t> body{1, 109, q};
      for (uint8_t b : Le32(v.number)) body.push_back(b);
      r = Ask(s, body);
      ASSERT_EQ(r.size(), 11u);
      EXPECT_EQ(U32(r, 3), v.number);
      EXPECT_EQ(r[7] | r[8] << 8, q == 3 ? v.firstPage : v.lastPage);
    }
  }
  std::vector<uint8_t> missing{1, 109, 3};
  for (uint8_t b : Le32(a.LastVolume() + 1)) missing.push_back(b);
  r = Ask(s, missing);
  EXPECT_EQ(r[7] | r[8] << 8, 0xFFFF);

  o.archive.volumes = 0;
  Slave empty(o);
  EXPECT_EQ(U32(Ask(empty, {1, 109, 1}), 3), 0xFFFFFFFFu);
  EXPECT_EQ(U32(Ask(empty, {1, 109, 2}), 3), 0xFFFFFFFFu);
}

TEST(DevsimSlave, MemoriesAndTheirLimits) {
  SlaveOptions o;
  Slave s(o);
  // DataFlash chunk 2 of the first page of the first volume.
  const uint16_t page = s.GetArchive().volumes[0].firstPage;
  auto r = Ask(s, {1, 102, static_cast<uint8_t>(page), static_cast<uint8_t>(page >> 8), 66, 0, 33, 0});
  ASSERT_EQ(r.size(), 8u + 33 + 2);
  EXPECT_EQ(0, std::memcmp(&r[8], s.GetArchive().Page(page) + 66, 33));
  EXPECT_EQ(Ask(s, {1, 102, 0x00, 0x20, 0, 0, 1, 0}), Frame({1, 102 | 0x80, 2}));  // page 8192
  EXPECT_EQ(Ask(s, {1, 102, 0, 0, 0x10, 0x02, 1, 0}), Frame({1, 102 | 0x80, 2}));  // offset 528

  // EEPROM holds the factory settings; a write changes it.
  r = Ask(s, {1, 100, 0x77, 0, 5, 0});
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 6, r.begin() + 11), (std::vector<uint8_t>{1, 0, 8, 0, 1}));
  EXPECT_EQ(Ask(s, {1, 101, 0x77, 0, 2, 0, 9, 4}), Frame({1, 101, 0x77, 0, 2, 0}));
  r = Ask(s, {1, 100, 0x77, 0, 2, 0});
  EXPECT_EQ(r[6], 9);
  EXPECT_EQ(r[7], 4);
  EXPECT_EQ(Ask(s, {1, 101, 0, 0, 0, 0}), Frame({1, 101 | 0x80, 3}));        // nothing to write
  EXPECT_EQ(Ask(s, {1, 101, 0, 0, 2, 0, 1}), Frame({1, 101 | 0x80, 3}));     // fewer bytes than said
  EXPECT_EQ(Ask(s, {1, 100, 0xFF, 0x0F, 2, 0}), Frame({1, 100 | 0x80, 2}));  // past the end

  // SRAM: the two live floats change from request to request.
  r = Ask(s, {1, 104, 0, 0, 8, 0});
  float first;
  std::memcpy(&first, &r[6], 4);
  r = Ask(s, {1, 106, 0, 0, 8, 0});
  float second;
  std::memcpy(&second, &r[6], 4);
  EXPECT_NE(first, second);
  EXPECT_GT(first, 15.0f);
  EXPECT_LT(first, 30.0f);

  EXPECT_EQ(Ask(s, {1, 3, 0, 0, 0, 1}), Frame({1, 3 | 0x80, 1}));  // not served
}

TEST(DevsimSlave, BroadcastIsCarriedOutButNotAnswered) {
  SlaveOptions o;
  Slave s(o);
  Reply reply;
  EXPECT_FALSE(s.Respond(Frame({0, 101, 0x10, 0x03, 1, 0, 0x42}), &reply));
  EXPECT_EQ(s.Eeprom()[0x310], 0x42);
}

TEST(DevsimSlave, FaultsHitTheChosenRequests) {
  SlaveOptions o;
  o.faults.badCrc = true;
  o.faults.onlyFunction = 109;
  o.faults.count = 2;
  Slave s(o);
  auto good = [](const std::vector<uint8_t>& r) { return !r.empty() && devsim::CrcOk(r.data(), r.size()); };
  EXPECT_TRUE(good(Ask(s, {1, 108, 8})));  // another function: untouched
  EXPECT_FALSE(good(Ask(s, {1, 109, 1})));
  EXPECT_FALSE(good(Ask(s, {1, 109, 1})));
  EXPECT_TRUE(good(Ask(s, {1, 109, 1})));  // only the first two

  SlaveOptions d;
  d.faults.dropAfter = 2;
  Slave dropping(d);
  EXPECT_FALSE(Ask(dropping, {1, 108, 8}).empty());
  EXPECT_FALSE(Ask(dropping, {1, 108, 8}).empty());
  EXPECT_TRUE(Ask(dropping, {1, 108, 8}).empty());

  struct Case {
    devsim::Faults faults;
    size_t size;
    bool crcOk;
  };
  devsim::Faults shortBy, longBy, swap, exception;
  shortBy.shortBy = 2;
  longBy.longBy = 3;
  swap.swapCrc = true;
  exception.exception = 6;
  // Command 8 of a type-6 device: 1, 108, 8, 6 and a CRC whose bytes differ.
  for (const Case& c :
       {Case{shortBy, 4, false}, Case{longBy, 9, true}, Case{swap, 6, false}, Case{exception, 5, true}}) {
    SlaveOptions f;
    f.archive.deviceType = 6;
    f.faults = c.faults;
    Slave faulty(f);
    const auto r = Ask(faulty, {1, 108, 8});
    EXPECT_EQ(r.size(), c.size);
    EXPECT_EQ(devsim::CrcOk(r.data(), r.size()), c.crcOk);
  }
  SlaveOptions p;
  p.faults.pauseMs = 30;
  p.faults.lateMs = 70;
  Slave pausing(p);
  Reply reply;
  ASSERT_TRUE(pausing.Respond(Frame({1, 108, 8}), &reply));
  EXPECT_EQ(reply.pauseAt, 3);
  EXPECT_EQ(reply.pauseMs, 30);
  EXPECT_EQ(reply.lateMs, 70);
  EXPECT_EQ(reply.fault, "pause,late");
}

// Replies that look sound (valid CRC) but answer something else, and faults narrowed to one page,
// one chunk or a seeded share of the requests.
TEST(DevsimSlave, MisleadingRepliesAndNarrowedFaults) {
  struct Case {
    const char* what;
    devsim::Faults faults;
    size_t changed;  // the one byte that differs from the sound reply
  };
  devsim::Faults echo, slave, function;
  echo.badEcho = true;
  slave.wrongSlave = true;
  function.wrongFunction = true;
  const std::vector<uint8_t> request = {1, 102, 5, 0, 66, 0, 33, 0};
  Slave sound{SlaveOptions{}};
  const auto expected = Ask(sound, request);
  for (const Case& c : {Case{"echo", echo, 2}, Case{"slave", slave, 0}, Case{"function", function, 1}}) {
    SlaveOptions o;
    o.faults = c.faults;
    Slave s(o);
    const auto r = Ask(s, request);
    ASSERT_EQ(r.size(), expected.size()) << c.what;
    EXPECT_TRUE(devsim::CrcOk(r.data(), r.size())) << c.what;
    for (size_t i = 0; i + 2 < r.size(); ++i) EXPECT_EQ(r[i] != expected[i], i == c.changed) << c.what << " " << i;
    EXPECT_FALSE(r[1] & 0x80) << c.what;
  }

  SlaveOptions chunk;
  chunk.faults.silent = true;
  chunk.faults.onlyPage = 5;
  chunk.faults.onlyOffset = 66;
  Slave c(chunk);
  EXPECT_TRUE(Ask(c, {1, 102, 5, 0, 66, 0, 33, 0}).empty());
  EXPECT_FALSE(Ask(c, {1, 102, 5, 0, 33, 0, 33, 0}).empty());  // another chunk of the page
  EXPECT_FALSE(Ask(c, {1, 102, 6, 0, 66, 0, 33, 0}).empty());  // the chunk of another page
  EXPECT_FALSE(Ask(c, {1, 108, 8}).empty());                   // not a DataFlash read

  // A fifth of the requests, the same ones for the same seed, others for another seed.
  auto hits = [](uint32_t seed) {
    SlaveOptions o;
    o.faults.silent = true;
    o.faults.sharePercent = 20;
    o.faults.shareSeed = seed;
    Slave s(o);
    std::vector<bool> silent;
    for (int i = 0; i < 1000; ++i) silent.push_back(Ask(s, {1, 108, 8}).empty());
    return silent;
  };
  const auto first = hits(7);
  const auto n = std::count(first.begin(), first.end(), true);
  EXPECT_GT(n, 150);
  EXPECT_LT(n, 250);
  EXPECT_EQ(hits(7), first);
  EXPECT_NE(hits(8), first);
}

}  // namespace

namespace {

TEST(DevsimSlave, OldPeriodTableOnlyForType5NamesBelowV140) {
  struct Case {
    uint8_t type;
    const char* name;
    bool old;
  };
  const Case cases[] = {
      {5, "Stelvan-2 v1.39", true}, {5, "Stelvan-2 v1.40", false}, {5, "v0.99", true},  {5, "Stelvan", false},
      {5, "x1.39", false},          {6, "Stelvan v1.39", false},   {10, "v1.00", false}};
  for (const auto& c : cases) EXPECT_EQ(devsim::UsesOldPeriodTable(c.type, c.name), c.old) << c.name;
}

}  // namespace
