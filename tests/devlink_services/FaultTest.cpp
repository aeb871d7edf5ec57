// Replies scripted byte for byte: well-formed frames (right CRC, slave and function) that are too
// short for the data an operation takes from them or answer another request, and a device name
// without its NUL.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DevsimLine.h"
#include "Modbus.h"

using testline::ScriptedSlave;
using testline::WithCrc;

namespace {

// Echoes the request's header and appends `data` bytes of 0x11 (fewer than asked when `missing` > 0).
std::vector<uint8_t> Answer(const std::vector<uint8_t>& q, int missing) {
  if (q.size() < 5) return {};
  std::vector<uint8_t> r(q.begin(), q.end() - 2);  // request without CRC
  size_t want = 0;
  switch (q[1]) {
    case 0x64:
    case 0x68:
    case 0x6A:
      want = q[4] | (q[5] << 8);
      break;
    case 0x66:
      want = q[6] | (q[7] << 8);
      break;
    case 0x6C:
      want = 1;  // the type byte
      break;
    case 0x6D:
      want = q[2] <= 2 ? 4 : 2;  // a volume number, or a page number after the echoed volume
      break;
  }
  const int n = static_cast<int>(want) - missing;
  for (int i = 0; i < n; ++i) r.push_back(0x11);
  if (q[1] == 0x6D && q[2] <= 2) r.resize(3 + static_cast<size_t>(std::max(n, 0)));
  return WithCrc(r);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ShortReplies, AreFailedAttemptsForEveryOperation) {
  ScriptedSlave slave([](const std::vector<uint8_t>& q) { return Answer(q, 1); });
  ASSERT_TRUE(slave.Ok());
  auto m = testline::Connect(slave.Com(), 3);
  ASSERT_TRUE(m);
  TModbusStelvanFAT& fat = *m->DeviceFamily->FAT;
  uint32_t volume = 99;
  uint16_t page = 99;
  float c1 = 7, c2 = 8;

  testing::internal::CaptureStderr();
  EXPECT_EQ(m->AVR->ReadDataFlash(1, 5, 66, 33), nullptr);
  EXPECT_EQ(m->AVR->ReadSram(1, 0, 8), nullptr);
  EXPECT_EQ(m->AVR->ReadEEPROM(1, 0x21, 12), nullptr);
  EXPECT_EQ(m->AVR->ReadSRAMDirect(1, 0, 2), nullptr);
  EXPECT_EQ(m->DevCtl->GetId(1), 0);  // a reply without its type byte is no answer
  EXPECT_FALSE(fat.GetFirstVolume(1, &volume));
  EXPECT_EQ(volume, 0u);
  EXPECT_FALSE(fat.GetVolumeEnd(1, 3, &page));
  EXPECT_EQ(page, 0);
  EXPECT_FALSE(m->DeviceFamily->ReadChannels(1, &c1, &c2));
  EXPECT_EQ(c1, 7);
  EXPECT_EQ(c2, 8);
  EXPECT_FALSE(fat.ReadDFPage(1, 5));
  const std::string err = testing::internal::GetCapturedStderr();
  for (int i = 0; i < 528; ++i) ASSERT_EQ(reinterpret_cast<const uint8_t*>(fat.Page.get())[i], 0xFF) << i;

  // Each operation made the engine's three attempts, each reported as a failed attempt.
  const size_t operations = 9;
  EXPECT_EQ(slave.Requests().size(), operations * 3);
  EXPECT_EQ(Count(err, "is shorter than"), operations * 3) << err;
  EXPECT_EQ(Count(err, "one more repeat"), operations * 3) << err;
  EXPECT_EQ(m->Engine->GetNumberOfRetries(), 3);
}

TEST(ShortReplies, AShortReplyIsRetriedAndTheFullOneUsed) {
  std::atomic<int> served{0};
  ScriptedSlave slave([&](const std::vector<uint8_t>& q) {
    // Every other reply lacks its last data byte.
    return Answer(q, served++ % 2 == 0 ? 1 : 0);
  });
  ASSERT_TRUE(slave.Ok());
  auto m = testline::Connect(slave.Com(), 3);
  ASSERT_TRUE(m);
  testing::internal::CaptureStderr();
  const uint8_t* data = m->AVR->ReadDataFlash(1, 5, 66, 33);
  std::vector<uint8_t> got;
  if (data) got.assign(data, data + 33);
  const uint8_t id = m->DevCtl->GetId(1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(got, std::vector<uint8_t>(33, 0x11));
  EXPECT_EQ(id, 0x11);
  const auto requests = slave.Requests();
  ASSERT_EQ(requests.size(), 4u);
  // The repeated request is the original one, not what the short reply left in the buffer.
  EXPECT_EQ(requests[0], requests[1]);
  EXPECT_EQ(requests[2], requests[3]);
  EXPECT_EQ(requests[0], WithCrc({1, 0x66, 5, 0, 66, 0, 33, 0}));
}

// A late reply to an earlier request looks sound: right CRC, slave and function. What tells it
// apart are the request fields the reply repeats; each of them, changed, fails every attempt.
TEST(ReplyEcho, AReplyThatAnswersAnotherRequestIsAFailedAttempt) {
  std::atomic<int> flip{-1};
  ScriptedSlave slave([&](const std::vector<uint8_t>& q) {
    std::vector<uint8_t> r = Answer(q, 0);
    if (r.empty() || flip < 0) return r;
    r.resize(r.size() - 2);
    r[static_cast<size_t>(flip.load())] ^= 0x01;
    return WithCrc(r);
  });
  ASSERT_TRUE(slave.Ok());
  auto m = testline::Connect(slave.Com(), 2);
  ASSERT_TRUE(m);
  TModbusStelvanFAT& fat = *m->DeviceFamily->FAT;
  uint8_t data[4] = {1, 2, 3, 4};
  uint32_t volume = 0;
  uint16_t page = 0;
  struct Case {
    const char* what;
    std::function<bool()> op;
    int firstEcho, lastEcho;  // the reply bytes that repeat the request
  };
  const Case cases[] = {
      {"DataFlash: page, offset, length", [&] { return m->AVR->ReadDataFlash(1, 5, 66, 33) != nullptr; }, 2, 7},
      {"SRAM: address, length", [&] { return m->AVR->ReadSram(1, 0, 8) != nullptr; }, 2, 5},
      {"EEPROM: address, length", [&] { return m->AVR->ReadEEPROM(1, 0x21, 12) != nullptr; }, 2, 5},
      {"SRAM direct", [&] { return m->AVR->ReadSRAMDirect(1, 0, 2) != nullptr; }, 2, 5},
      {"EEPROM write: address, length", [&] { return m->AVR->WriteEEPROM(1, 0x21, data, 4); }, 2, 5},
      {"service command", [&] { return m->DevCtl->Start(1); }, 2, 2},
      {"device type", [&] { return m->DevCtl->GetId(1) != 0; }, 2, 2},
      {"device name", [&] { return m->DevCtl->GetName(1) != nullptr; }, 2, 2},
      {"first volume: query", [&] { return fat.GetFirstVolume(1, &volume); }, 2, 2},
      {"volume end: query, volume", [&] { return fat.GetVolumeEnd(1, 0x01020304, &page); }, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flip = -1;
    EXPECT_TRUE(c.op());
    for (int at = c.firstEcho; at <= c.lastEcho; ++at) {
      flip = at;
      const size_t before = slave.Requests().size();
      testing::internal::CaptureStderr();
      const bool ok = c.op();
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_FALSE(ok) << "byte " << at;
      EXPECT_EQ(slave.Requests().size() - before, 2u) << "byte " << at;
      EXPECT_EQ(Count(err, "is not the answer to this request"), 2u) << err;
      EXPECT_EQ(Count(err, "one more repeat"), 2u) << err;
    }
    // The data byte after the echo is the device's own: changing it is no mismatch.
    if (c.lastEcho + 1 < 8 && std::string(c.what).rfind("EEPROM write", 0) != 0) {
      flip = c.lastEcho + 1;
      EXPECT_TRUE(c.op());
    }
  }
}

// A device that answers later than the reply window, at the library's own timing: each reply
// arrives while a later request waits for its answer. A read gives the bytes the device holds at
// the place asked for, or fails; never the bytes of another place.
TEST(ReplyEcho, ALateReplyIsNeverTakenForTheNextRead) {
  testline::DevsimProcess sim;
  const std::string dump = sim.FilePath("late.img");
  ASSERT_TRUE(sim.Start({"--slave", "1,type=5,seed=3,func=102,late=600", "--dump", "1:" + dump})) << sim.Error();
  auto m = testline::Connect(sim.Com(), 10, 0.5f, 0.05f);
  ASSERT_TRUE(m);
  const std::vector<uint8_t> flash = testline::ReadBytes(dump);
  ASSERT_EQ(flash.size(), 8192u * 528u);
  constexpr uint16_t kPage = 0;
  int read = 0;
  testing::internal::CaptureStderr();
  for (uint16_t chunk = 0; chunk < 4; ++chunk) {
    const TDevResult<TDevBytes> got = m->AVR->ReadFlash(1, kPage, static_cast<uint16_t>(33 * chunk), 33);
    if (!got) continue;
    ++read;
    const auto at = flash.begin() + kPage * 528 + 33 * chunk;
    EXPECT_EQ(*got, TDevBytes(at, at + 33)) << "chunk " << chunk;
  }
  testing::internal::GetCapturedStderr();
  EXPECT_GT(read, 0);
  m.reset();  // the line goes before the simulator it talks to
}

TEST(DeviceName, EndsWithTheReplyWhenTheDeviceSendsNoNul) {
  ScriptedSlave slave([](const std::vector<uint8_t>& q) {
    if (q[1] == 0x6C && q[2] == 7) return WithCrc({q[0], 0x6C, 7, 'R', 'S', '-', '7'});
    if (q[1] == 0x6C && q[2] == 8) return WithCrc({q[0], 0x6C, 8, 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z'});
    return std::vector<uint8_t>{};
  });
  ASSERT_TRUE(slave.Ok());
  auto m = testline::Connect(slave.Com(), 2);
  ASSERT_TRUE(m);
  // A longer reply first leaves letters behind the place where the short name ends.
  EXPECT_EQ(m->DevCtl->GetId(1), 'Z');
  const char* name = m->DevCtl->GetName(1);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "RS-7");
}

TEST(DeviceName, AnEmptyNameIsEmpty) {
  ScriptedSlave slave([](const std::vector<uint8_t>& q) { return WithCrc({q[0], 0x6C, 7}); });
  ASSERT_TRUE(slave.Ok());
  auto m = testline::Connect(slave.Com(), 2);
  ASSERT_TRUE(m);
  std::memset(&m->Engine->Message[0], 'X', 256);
  const char* name = m->DevCtl->GetName(1);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "");
}

}  // namespace
