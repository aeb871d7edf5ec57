// The device services against the simulated instrument over a pseudo-terminal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DevsimArchive.h"
#include "DevsimLine.h"
#include "Modbus.h"

using testline::DevsimProcess;
using testline::Frame;
using testline::WithCrc;

namespace {

std::vector<uint8_t> Bytes(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(p, p + n);
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char b[4];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%02X ", v);
    out += b;
  }
  return out;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t at) {
  float f;
  std::memcpy(&f, bytes.data() + at, 4);
  return f;
}

size_t CountFunction(const std::vector<Frame>& log, uint8_t slave, uint8_t function) {
  size_t n = 0;
  for (const Frame& f : log)
    if (f.request.size() > 1 && f.request[0] == slave && f.request[1] == function) ++n;
  return n;
}

// The values of a parameter group, in table order, as the device stores them.
std::vector<uint8_t> Snapshot(const TEEPROMParam& group) {
  std::vector<uint8_t> out;
  for (const EEPROM_param_t& p : *group.Params) {
    const auto* v = static_cast<const uint8_t*>(p.value);
    out.insert(out.end(), v, v + p.size * p.count);
  }
  return out;
}

std::vector<TEEPROMParam*> Groups(TModbusStelvanEEPROM& ee) {
  return {ee.Input.get(), ee.Relay.get(),    ee.OutCurrent.get(),
          ee.RS485.get(), ee.Recorder.get(), ee.Access.get()};
}

#define START_LINE(line, ...) ASSERT_TRUE((line).Start(__VA_ARGS__)) << (line).Error()

TEST(DeviceRequests, EveryOperationSendsItsLayout) {
  DevsimProcess line;
  START_LINE(line, {"--slave", "1"});
  auto m = testline::Connect(line.Com());
  ASSERT_TRUE(m);
  TModbusAVR& avr = *m->AVR;
  TModbusDevCtl& ctl = *m->DevCtl;
  TModbusStelvanFAT& fat = *m->DeviceFamily->FAT;
  uint8_t one = 9;
  uint32_t volume = 0;
  uint16_t page = 0;
  float c1 = 0, c2 = 0;

  struct Case {
    const char* what;
    std::function<bool()> run;
    std::vector<uint8_t> request;  // without CRC
  };
  const std::vector<Case> cases = {
      {"DataFlash page 5 at 66",
       [&] { return avr.ReadDataFlash(1, 5, 66, 33) != nullptr; },
       {1, 0x66, 0x05, 0x00, 0x42, 0x00, 0x21, 0x00}},
      {"SRAM", [&] { return avr.ReadSram(1, 0x0102, 8) != nullptr; }, {1, 0x68, 0x02, 0x01, 0x08, 0x00}},
      {"EEPROM", [&] { return avr.ReadEEPROM(1, 0x21, 12) != nullptr; }, {1, 0x64, 0x21, 0x00, 0x0C, 0x00}},
      {"SRAM direct",
       [&] { return avr.ReadSRAMDirect(1, 4, 4) != nullptr; },
       {1, 0x6A, 0x04, 0x00, 0x04, 0x00}},
      {"EEPROM write",
       [&] { return avr.WriteEEPROM(1, 0x7E, &one, 1); },
       {1, 0x65, 0x7E, 0x00, 0x01, 0x00, 9}},
      {"start", [&] { return ctl.Start(1); }, {1, 0x6C, 1}},
      {"stop", [&] { return ctl.Stop(1); }, {1, 0x6C, 2}},
      {"reset", [&] { return ctl.Reset(1); }, {1, 0x6C, 3}},
      {"RS-485 reset", [&] { return ctl.RS485Reset(1); }, {1, 0x6C, 4}},
      {"setpoints", [&] { return ctl.SetpointsApply(1); }, {1, 0x6C, 5}},
      {"settings", [&] { return ctl.SettingsApply(1); }, {1, 0x6C, 6}},
      {"name", [&] { return ctl.GetName(1) != nullptr; }, {1, 0x6C, 7}},
      {"id", [&] { return ctl.GetId(1) == 5; }, {1, 0x6C, 8}},
      {"first volume", [&] { return fat.GetFirstVolume(1, &volume); }, {1, 0x6D, 1}},
      {"last volume", [&] { return fat.GetLastVolume(1, &volume); }, {1, 0x6D, 2}},
      {"volume begin",
       [&] { return fat.GetVolumeBegin(1, 0x01020304, &page); },
       {1, 0x6D, 3, 0x04, 0x03, 0x02, 0x01}},
      {"volume end", [&] { return fat.GetVolumeEnd(1, 7, &page); }, {1, 0x6D, 4, 7, 0, 0, 0}},
      {"page record", [&] { return fat.ReadDFPageRecord(1, 0x1FFF); }, {1, 0x66, 0xFF, 0x1F, 0, 0, 16, 0}},
      {"both channels", [&] { return m->DeviceFamily->ReadChannels(1, &c1, &c2); }, {1, 0x68, 0, 0, 8, 0}},
      {"channel 1", [&] { return m->DeviceFamily->ReadChannels(1, &c1, nullptr); }, {1, 0x68, 0, 0, 4, 0}},
      {"channel 2", [&] { return m->DeviceFamily->ReadChannels(1, nullptr, &c2); }, {1, 0x68, 4, 0, 4, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.run()) << c.what;
  const std::vector<Frame> log = line.Log();
  ASSERT_EQ(log.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Hex(log[i].request), Hex(WithCrc(cases[i].request))) << cases[i].what;
}

TEST(DeviceIdentity, TypeCodesAndNames) {
  DevsimProcess line;
  START_LINE(line, {"--slave", "1", "--slave", "2,type=6", "--slave", "3,type=10", "--slave", "4,type=255",
                    "--slave", "5,name=Stelvan-2M-v1.39"});
  auto m = testline::Connect(line.Com(), 3);
  ASSERT_TRUE(m);
  const struct { uint8_t slave, id; } ids[] = {{1, 5}, {2, 6}, {3, 10}, {4, 255}, {9, 0}};
  for (const auto& c : ids) {
    // Waiting long for an address nobody answers only costs time.
    m->Engine->ReplyTimeout = c.id == 0 ? 0.3f : 2.0f;
    EXPECT_EQ(m->DevCtl->GetId(c.slave), c.id) << "slave " << int(c.slave);
  }
  m->Engine->ReplyTimeout = 2.0f;
  // The exception and the absent address each cost the engine's three attempts.
  const std::vector<Frame> log = line.Log();
  EXPECT_EQ(CountFunction(log, 4, 0x6C), 3u);
  EXPECT_EQ(CountFunction(log, 9, 0x6C), 3u);
  EXPECT_EQ(CountFunction(log, 1, 0x6C), 1u);

  const struct {
    uint8_t slave;
    const char* name;
  } names[] = {{1, "Stelvan-2 v1.40"}, {5, "Stelvan-2M-v1.39"}, {3, "Vantor PM-7"}};
  for (const auto& c : names) {
    const char* name = m->DevCtl->GetName(c.slave);
    ASSERT_NE(name, nullptr) << int(c.slave);
    EXPECT_STREQ(name, c.name);
  }
  m->Engine->ReplyTimeout = 0.3f;
  EXPECT_EQ(m->DevCtl->GetName(9), nullptr);
}

// The volume table and the record counts against the simulator's own archive.
TEST(DeviceArchive, VolumeTableAndRecordCounts) {
  DevsimProcess line;
  START_LINE(line,
             {"--slave", "1,seed=7,volumes=4,pages=3", "--slave", "2,type=10,seed=3,volumes=3,pages=2"});
  auto m = testline::Connect(line.Com());
  ASSERT_TRUE(m);
  TModbusStelvanFAT& fat = *m->DeviceFamily->FAT;

  devsim::ArchiveOptions o5;
  o5.seed = 7;
  o5.volumes = 4;
  o5.pagesPerVolume = 3;
  devsim::ArchiveOptions o10;
  o10.deviceType = 10;
  o10.seed = 3;
  o10.volumes = 3;
  o10.pagesPerVolume = 2;
  const struct {
    uint8_t slave, type;
    devsim::Archive archive;
  } devices[] = {{1, 5, devsim::GenerateArchive(o5)}, {2, 10, devsim::GenerateArchive(o10)}};

  for (const auto& d : devices) {
    SCOPED_TRACE(int(d.slave));
    uint32_t first = 0, last = 0;
    ASSERT_TRUE(fat.GetFirstVolume(d.slave, &first));
    ASSERT_TRUE(fat.GetLastVolume(d.slave, &last));
    EXPECT_EQ(first, d.archive.FirstVolume());
    EXPECT_EQ(last, d.archive.LastVolume());
    for (const devsim::VolumeInfo& v : d.archive.volumes) {
      uint16_t begin = 0, end = 0;
      ASSERT_TRUE(fat.GetVolumeBegin(d.slave, v.number, &begin));
      ASSERT_TRUE(fat.GetVolumeEnd(d.slave, v.number, &end));
      EXPECT_EQ(begin, v.firstPage);
      EXPECT_EQ(end, v.lastPage);
      ASSERT_TRUE(fat.ReadDFPageRecord(d.slave, end));
      EXPECT_EQ(0, std::memcmp(fat.Page.get(), d.archive.Page(end), 16));
      EXPECT_EQ(fat.GetVolumeLen(begin, end, fat.Page.get(), d.type), v.records) << "volume " << v.number;
    }
    // A volume the device does not hold: the query succeeds with the bad page marker.
    uint16_t page = 0;
    EXPECT_TRUE(fat.GetVolumeBegin(d.slave, last + 1, &page));
    EXPECT_EQ(page, TModbusFAT::FAT_BAD_PAGE);
    page = 0;
    EXPECT_TRUE(fat.GetVolumeEnd(d.slave, last + 1, &page));
    EXPECT_EQ(page, TModbusFAT::FAT_BAD_PAGE);
  }
}

// Every page read through TModbus is the simulator's page, byte for byte, across the ring's wrap.
TEST(DeviceArchive, PagesMatchTheDump) {
  DevsimProcess line;
  const std::string dump = testline::PortsDir() + "/pages-dump.bin";
  START_LINE(line, {"--slave", "1,seed=11,volumes=3,pages=3", "--dump", "1:" + dump});
  const std::vector<uint8_t> image = testline::ReadBytes(dump);
  ASSERT_EQ(image.size(), 8192u * 528u);
  auto m = testline::Connect(line.Com());
  ASSERT_TRUE(m);
  TModbusStelvanFAT& fat = *m->DeviceFamily->FAT;

  uint32_t first = 0, last = 0;
  ASSERT_TRUE(fat.GetFirstVolume(1, &first));
  ASSERT_TRUE(fat.GetLastVolume(1, &last));
  bool wrapped = false;
  for (uint32_t v = first; v <= last; ++v) {
    uint16_t begin = 0, end = 0;
    ASSERT_TRUE(fat.GetVolumeBegin(1, v, &begin));
    ASSERT_TRUE(fat.GetVolumeEnd(1, v, &end));
    ASSERT_NE(begin, TModbusFAT::FAT_BAD_PAGE);
    wrapped |= end < begin;
    for (uint16_t p = begin;; p = (p + 1) % 8192) {
      ASSERT_TRUE(fat.ReadDFPage(1, p)) << "page " << p;
      ASSERT_EQ(Hex(Bytes(fat.Page.get(), 528)), Hex(Bytes(image.data() + size_t(p) * 528, 528)))
          << "page " << p;
      if (p == end) break;
    }
  }
  EXPECT_TRUE(wrapped) << "the archive should have a volume across page 8191";

  // An erased page: one transaction, every byte 0xFF.
  size_t erased = 0;
  while (erased < 8192 && !(image[erased * 528] == 0xFF && image[erased * 528 + 1] == 0xFF)) ++erased;
  ASSERT_LT(erased, 8192u);
  const size_t before = CountFunction(line.Log(), 1, 0x66);
  ASSERT_TRUE(fat.ReadDFPage(1, static_cast<uint16_t>(erased)));
  EXPECT_EQ(CountFunction(line.Log(), 1, 0x66), before + 1);
  for (int i = 0; i < 528; ++i) ASSERT_EQ(reinterpret_cast<const uint8_t*>(fat.Page.get())[i], 0xFF) << i;
}

TEST(DeviceArchive, PageRecordAttemptsAndFailedPages) {
  DevsimProcess line;
  START_LINE(line, {"--slave", "1,func=102,silent", "--slave", "2,func=102,exception=4,count=2", "--slave",
                    "3,dropafter=5"});
  auto m = testline::Connect(line.Com(), 3, 0.3f);
  ASSERT_TRUE(m);
  TModbusStelvanFAT& fat = *m->DeviceFamily->FAT;

  // Five attempts whatever the engine's count, which is left as it was.
  EXPECT_FALSE(fat.ReadDFPageRecord(1, 0));
  EXPECT_EQ(CountFunction(line.Log(), 1, 0x66), 5u);
  EXPECT_EQ(m->Engine->GetNumberOfRetries(), 3);
  // Generous from here on: the counts below assume every answer arrives in time.
  m->Engine->ReplyTimeout = 1.5f;
  // Two exception replies, then the record on the third attempt.
  uint16_t begin = 0;
  uint32_t firstVolume = 0;
  ASSERT_TRUE(fat.GetFirstVolume(2, &firstVolume));
  ASSERT_TRUE(fat.GetVolumeBegin(2, firstVolume, &begin));
  ASSERT_TRUE(fat.ReadDFPageRecord(2, begin));
  EXPECT_EQ(CountFunction(line.Log(), 2, 0x66), 3u);
  EXPECT_EQ(uint32_t{fat.Page->VolumeNumber}, firstVolume);  // a packed field: compare a copy
  EXPECT_EQ(m->Engine->GetNumberOfRetries(), 3);

  // A device that stops answering in the middle of a page: false, and an image of 0xFF.
  ASSERT_TRUE(fat.GetFirstVolume(3, &firstVolume));
  ASSERT_TRUE(fat.GetVolumeBegin(3, firstVolume, &begin));
  EXPECT_FALSE(fat.ReadDFPage(3, begin));
  EXPECT_EQ(CountFunction(line.Log(), 3, 0x66), 3u + 3u);  // three chunks answered, then three attempts
  for (int i = 0; i < 528; ++i) ASSERT_EQ(reinterpret_cast<const uint8_t*>(fat.Page.get())[i], 0xFF) << i;
}

const struct {
  uint16_t address;
  uint16_t bytes;
} kEepromTable[] = {
    {0x21, 12}, {0x59, 3},  {0x2D, 12}, {0x5C, 3}, {0x69, 2}, {0x6D, 2},
    {0x6B, 2},  {0x39, 8},  {0x41, 8},  {0x5F, 2}, {0x82, 1},  // inputs
    {0x01, 16}, {0x11, 16}, {0x6F, 4},  {0x65, 4},             // relays
    {0x75, 2},  {0x49, 8},  {0x51, 8},  {0x61, 2}, {0x73, 2},  // outputs
    {0x77, 1},  {0x78, 1},  {0x79, 1},  {0x7A, 1}, {0x7B, 1},  // RS-485
    {0x7F, 1},  {0x7D, 1},  {0x7C, 1},  {0x83, 1},             // recorder
    {0x7E, 1},                                                 // access
};

TEST(DeviceEeprom, ReadsTheFactoryConfigurationInTableOrder) {
  DevsimProcess line;
  START_LINE(line, {"--slave", "1"});
  auto m = testline::Connect(line.Com());
  ASSERT_TRUE(m);
  TModbusStelvanEEPROM& ee = *m->DeviceFamily->EEPROM;
  ASSERT_TRUE(ee.Read(1));
  const std::vector<Frame> log = line.Log();
  ASSERT_EQ(log.size(), std::size(kEepromTable));
  for (size_t i = 0; i < log.size(); ++i) {
    const auto& t = kEepromTable[i];
    EXPECT_EQ(Hex(log[i].request),
              Hex(WithCrc({1, 0x64, uint8_t(t.address), uint8_t(t.address >> 8), uint8_t(t.bytes), 0})))
        << i;
  }
  // A new instrument holds the factory settings.
  std::vector<std::vector<uint8_t>> read;
  for (TEEPROMParam* g : Groups(ee)) read.push_back(Snapshot(*g));
  ee.SetDefault();
  for (size_t i = 0; i < read.size(); ++i)
    EXPECT_EQ(Hex(Snapshot(*Groups(ee)[i])), Hex(read[i])) << "group " << i;
}

TEST(DeviceEeprom, WrittenValuesComeBack) {
  DevsimProcess line;
  START_LINE(line, {"--slave", "1"});
  auto m = testline::Connect(line.Com());
  ASSERT_TRUE(m);
  TModbusStelvanEEPROM& ee = *m->DeviceFamily->EEPROM;

  // Factory inputs first: Amplifier goes out as three floats 1.0 to 0x21.
  ee.Input->SetDefault();
  ASSERT_TRUE(ee.Input->Write(1));
  std::vector<Frame> log = line.Log();
  ASSERT_EQ(log.size(), 11u);
  EXPECT_EQ(Hex(log[0].request),
            Hex(WithCrc({1, 0x65, 0x21, 0, 12, 0, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F})));

  // Then values that differ from every default, byte by byte.
  std::vector<std::vector<uint8_t>> written;
  for (TEEPROMParam* g : Groups(ee)) {
    for (const EEPROM_param_t& p : *g->Params) {
      auto* v = static_cast<uint8_t*>(p.value);
      for (int i = 0; i < p.size * p.count; ++i) v[i] = static_cast<uint8_t>(0x40 + p.address + 7 * i);
    }
    written.push_back(Snapshot(*g));
  }
  ASSERT_TRUE(ee.Write(1));
  log = line.Log();
  ASSERT_EQ(log.size(), 11u + std::size(kEepromTable));
  for (size_t i = 0; i < std::size(kEepromTable); ++i) {
    const Frame& f = log[11 + i];
    ASSERT_GE(f.request.size(), 8u);
    EXPECT_EQ(f.request[1], 0x65);
    EXPECT_EQ(f.request[2] | (f.request[3] << 8), kEepromTable[i].address) << i;
    EXPECT_EQ(f.request.size(), 6u + kEepromTable[i].bytes + 2) << i;
  }
  ee.SetDefault();
  ASSERT_TRUE(ee.Read(1));
  for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(Hex(Snapshot(*Groups(ee)[i])), Hex(written[i])) << i;
}

TEST(DeviceEeprom, WriteStopsAtTheFirstFailingGroup) {
  DevsimProcess line;
  // The device answers the eleven input parameters, then falls silent.
  START_LINE(line, {"--slave", "1,dropafter=11"});
  auto m = testline::Connect(line.Com(), 2, 1.5f);
  ASSERT_TRUE(m);
  TModbusStelvanEEPROM& ee = *m->DeviceFamily->EEPROM;
  ee.SetDefault();
  EXPECT_FALSE(ee.Write(1));
  const std::vector<Frame> log = line.Log();
  ASSERT_EQ(log.size(), 11u + 2u);
  for (size_t i = 0; i < 11; ++i) EXPECT_FALSE(log[i].reply.empty()) << i;
  for (size_t i = 11; i < 13; ++i) {
    EXPECT_TRUE(log[i].reply.empty());
    EXPECT_EQ(log[i].request[2], TStelvanRelayCFG::pEE_Ust);  // the relays' first parameter, twice
  }
}

// 248 data bytes fill the 256-byte frame exactly: sent in one request and kept by the device; one
// more byte is refused before anything reaches the line.
TEST(DeviceEeprom, TheLongestWriteFillsOneFrame) {
  DevsimProcess line;
  START_LINE(line, {"--slave", "1"});
  auto m = testline::Connect(line.Com());
  ASSERT_TRUE(m);
  uint8_t data[249];
  for (size_t i = 0; i < sizeof data; ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);

  EXPECT_FALSE(m->AVR->WriteEEPROM(1, 0x200, data, 249));
  EXPECT_TRUE(line.Log().empty());

  ASSERT_TRUE(m->AVR->WriteEEPROM(1, 0x200, data, 248));
  const std::vector<Frame> log = line.Log();
  ASSERT_EQ(log.size(), 1u);
  ASSERT_EQ(log[0].request.size(), 254u + 2u);
  EXPECT_EQ(Hex(std::vector<uint8_t>(log[0].request.begin(), log[0].request.begin() + 6)),
            Hex({1, 0x65, 0x00, 0x02, 248, 0}));
  EXPECT_EQ(Hex(std::vector<uint8_t>(log[0].request.begin() + 6, log[0].request.end() - 2)), Hex(Bytes(data, 248)));

  const uint8_t* back = m->AVR->ReadEEPROM(1, 0x200, 248);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Hex(Bytes(back, 248)), Hex(Bytes(data, 248)));
}

TEST(DeviceChannels, LiveValuesFromSram) {
  DevsimProcess line;
  START_LINE(line, {"--slave", "1", "--slave", "2,silent"});
  auto m = testline::Connect(line.Com(), 2);
  ASSERT_TRUE(m);
  float c1 = -1, c2 = -1;
  ASSERT_TRUE(m->DeviceFamily->ReadChannels(1, &c1, &c2));
  std::vector<Frame> log = line.Log();
  ASSERT_EQ(log.size(), 1u);
  ASSERT_EQ(log[0].reply.size(), 6u + 8u + 2u);
  EXPECT_EQ(c1, FloatAt(log[0].reply, 6));
  EXPECT_EQ(c2, FloatAt(log[0].reply, 10));

  float only2 = -1, untouched = -1;
  ASSERT_TRUE(m->DeviceFamily->ReadChannels(1, nullptr, &only2));
  log = line.Log();
  EXPECT_EQ(only2, FloatAt(log.back().reply, 6));
  EXPECT_EQ(untouched, -1);

  float a = 123, b = 456;
  m->Engine->ReplyTimeout = 0.3f;
  EXPECT_FALSE(m->DeviceFamily->ReadChannels(2, &a, &b));
  EXPECT_EQ(a, 123);
  EXPECT_EQ(b, 456);
}

TEST(DeviceFacade, DefaultSettingsOpenCom1AndDestructionClosesThePort) {
  DevsimProcess line(1);
  START_LINE(line, {"--slave", "1"});
  testline::PortsDir();
  {
    TModbus modbus;
    modbus.Engine->SetFrameSilence(0.02f);
    modbus.Engine->ReplyTimeout = 2.0f;
    ASSERT_TRUE(modbus.Engine->Start());
    EXPECT_EQ(modbus.DevCtl->GetId(1), 5);
    // The port is held exclusively while it is open.
    TModbus second;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(second.Engine->Start());
    testing::internal::GetCapturedStderr();
  }
  // Destroying the object released the port: another one opens it and talks.
  auto again = testline::Connect(1);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->DevCtl->GetId(1), 5);
}

// Reads never go to the broadcast address (they would return the request's own bytes); a write may.
TEST(DeviceBroadcast, ReadsRefusedWritesCarriedOut) {
  DevsimProcess line;
  START_LINE(line, {"--slave", "1"});
  auto m = testline::Connect(line.Com());
  ASSERT_TRUE(m);
  uint32_t volume = 5;
  uint16_t page = 5;
  EXPECT_EQ(m->AVR->ReadDataFlash(0, 5, 66, 33), nullptr);
  EXPECT_EQ(m->AVR->ReadSram(0, 0, 8), nullptr);
  EXPECT_EQ(m->AVR->ReadEEPROM(0, 0x21, 4), nullptr);
  EXPECT_EQ(m->AVR->ReadSRAMDirect(0, 0, 4), nullptr);
  EXPECT_EQ(m->DevCtl->GetId(0), 0);
  EXPECT_EQ(m->DevCtl->GetName(0), nullptr);
  EXPECT_FALSE(m->DeviceFamily->FAT->GetFirstVolume(0, &volume));
  EXPECT_FALSE(m->DeviceFamily->FAT->GetVolumeBegin(0, 1, &page));
  EXPECT_FALSE(m->DeviceFamily->FAT->ReadDFPage(0, 0));
  EXPECT_TRUE(line.Log().empty());

  uint8_t value = 0x5A;
  EXPECT_TRUE(m->AVR->WriteEEPROM(0, 0x200, &value, 1));
  const uint8_t* back = m->AVR->ReadEEPROM(1, 0x200, 1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back, 0x5A);
  const std::vector<Frame> log = line.Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].request[0], 0);
  EXPECT_TRUE(log[0].reply.empty());
}

}  // namespace
