// Replies the simulator never makes: well-formed frames (right CRC, slave and function) that are too
// short for the data an operation takes from them, and a device name without its NUL.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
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
