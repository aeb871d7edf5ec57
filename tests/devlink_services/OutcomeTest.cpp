// What a device operation gives back for each kind of faulty reply: the codes of the exported members
// (0/255 type codes, NULL names, false with zeroed out-parameters) that programs built against the
// library rely on, and the reason each result-typed operation names.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DevsimLine.h"
#include "Devresult.h"
#include "Modbus.h"
#include "Mstimer.h"
#include "ScopeGuard.h"

using testline::ScriptedSlave;
using testline::WithCrc;

namespace {

// A well-formed answer of slave 1 (without CRC) to the requests the table sends.
TDevBytes Good(const TDevBytes& q) {
  if (q.size() < 5) return {};
  switch (q[1]) {
    case 0x6C:  // service: the type code, or the name with its NUL
      if (q[2] == 8) return {1, 0x6C, 8, 5};
      return {1, 0x6C, 7, 'S', '-', '7', 0};
    case 0x6D:  // first volume
      return {1, 0x6D, q[2], 4, 0, 0, 0};
    case 0x66: {  // DataFlash: header echoed, then the bytes asked for
      TDevBytes r(q.begin(), q.begin() + 8);
      r.resize(8 + (q[6] | (q[7] << 8)), 0x10);
      return r;
    }
  }
  return {};
}

struct Fault {
  const char* name;
  std::function<TDevBytes(const TDevBytes& q)> reply;  // the frame sent back, CRC included; empty: silence
  uint8_t id;                                   // what GetId gives
  TDevError why;                                // the reason the result-typed operations name
};

const Fault kFaults[] = {
    {"none", [](const TDevBytes& q) { return WithCrc(Good(q)); }, 5, TDevError::None},
    {"silence", [](const TDevBytes&) { return TDevBytes{}; }, 0, TDevError::RxTimeout},
    {"exception", [](const TDevBytes& q) { return WithCrc({1, static_cast<uint8_t>(q[1] | 0x80), 2}); }, 255,
     TDevError::RxException},
    {"bad CRC",
     [](const TDevBytes& q) {
       TDevBytes r = WithCrc(Good(q));
       r.back() ^= 0x5A;
       return r;
     },
     0, TDevError::RxBadCrc},
    {"other slave",
     [](const TDevBytes& q) {
       TDevBytes r = Good(q);
       r[0] = 2;
       return WithCrc(r);
     },
     0, TDevError::RxWrongSlave},
    {"other function",
     [](const TDevBytes& q) {
       TDevBytes r = Good(q);
       r[1] = 0x6B;
       return WithCrc(r);
     },
     0, TDevError::RxWrongFunction},
    {"answer to another request",
     [](const TDevBytes& q) {
       TDevBytes r = Good(q);
       r[2] ^= 0x01;
       return WithCrc(r);
     },
     0, TDevError::ReplyMismatch},
};

std::unique_ptr<TModbus> Connect(const ScriptedSlave& slave) {
  // Two attempts, and a short window: the silent device costs each of them.
  return testline::Connect(slave.Com(), 2, 0.3f);
}

TEST(ExportedCodes, SameForEveryFaultOfTheDevice) {
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.name);
    ScriptedSlave slave(f.reply);
    ASSERT_TRUE(slave.Ok());
    auto m = Connect(slave);
    ASSERT_TRUE(m);
    const bool ok = f.why == TDevError::None;
    TModbusStelvanFAT& fat = *m->DeviceFamily->FAT;

    EXPECT_EQ(m->DevCtl->GetId(1), f.id);
    const char* name = m->DevCtl->GetName(1);
    EXPECT_EQ(name != nullptr, ok);
    if (name) { EXPECT_STREQ(name, "S-7"); }
    uint32_t volume = 99;
    EXPECT_EQ(fat.GetFirstVolume(1, &volume), ok);
    EXPECT_EQ(volume, ok ? 4u : 0u);
    EXPECT_EQ(fat.ReadDFPageRecord(1, 5), ok);
    EXPECT_EQ(fat.Page->FillPointer, ok ? 0x1010 : 0xFFFF);
    EXPECT_EQ(m->Engine->GetNumberOfRetries(), 2);
  }
}

TEST(Outcomes, NameTheReasonOfTheLastAttempt) {
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.name);
    ScriptedSlave slave(f.reply);
    ASSERT_TRUE(slave.Ok());
    auto m = Connect(slave);
    ASSERT_TRUE(m);
    TModbusStelvanFAT& fat = *m->DeviceFamily->FAT;

    const TDevResult<uint8_t> id = m->DevCtl->DeviceId(1);
    EXPECT_EQ(id.error(), f.why);
    const TDevResult<std::string> name = m->DevCtl->DeviceName(1);
    EXPECT_EQ(name.error(), f.why);
    const TDevResult<uint32_t> volume = fat.FirstVolume(1);
    EXPECT_EQ(volume.error(), f.why);
    EXPECT_EQ(fat.ReadPageRecord(1, 5).error(), f.why);
    // The engine names the failures of its own checks; a reply to another request passes them.
    EXPECT_EQ(m->Engine->LastError(), f.why == TDevError::ReplyMismatch ? TDevError::None : f.why);
    if (f.why == TDevError::None) {
      EXPECT_EQ(*id, 5);
      EXPECT_EQ(*name, "S-7");
      EXPECT_EQ(*volume, 4u);
      // The reply is the caller's own copy: the next transaction does not change it.
      const TDevResult<TDevBytes> flash = m->AVR->ReadFlash(1, 5, 0, 4);
      ASSERT_TRUE(flash);
      const TDevBytes kept = *flash;
      ASSERT_TRUE(m->AVR->ReadFlash(1, 6, 0, 4));
      EXPECT_EQ(*flash, kept);
      EXPECT_EQ(kept, TDevBytes(4, 0x10));
    } else {
      EXPECT_STREQ(id.Text(), DevErrorText(f.why));
    }
  }
}

// A silent device costs a device operation every attempt; the attempt count stays the engine's.
TEST(Outcomes, ASilentDeviceCostsEveryAttempt) {
  ScriptedSlave slave([](const TDevBytes&) { return TDevBytes{}; });
  ASSERT_TRUE(slave.Ok());
  auto m = testline::Connect(slave.Com(), 3, 0.3f);
  ASSERT_TRUE(m);
  testing::internal::CaptureStderr();
  EXPECT_EQ(m->DevCtl->DeviceId(1).error(), TDevError::RxTimeout);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(slave.RequestsOnceThereAre(3, std::chrono::seconds(2)).size(), 3u);
  EXPECT_EQ(m->Engine->GetNumberOfRetries(), 3);
}

TEST(Outcomes, RefusedRequestsSayWhyWithoutATransaction) {
  TModbus modbus;
  EXPECT_EQ(modbus.AVR->ReadMemory(TModbusAVR::MBFuncAvrReadSRAM, 0, 0, 8).error(), TDevError::BroadcastRead);
  EXPECT_EQ(modbus.AVR->ReadFlash(1, 0, 0, 247).error(), TDevError::ReadTooLong);
  EXPECT_EQ(modbus.AVR->WriteMemory(1, 0, nullptr, 4).error(), TDevError::BadArgument);
  EXPECT_EQ(modbus.DevCtl->DeviceId(248).error(), TDevError::BadSlave);
  EXPECT_EQ(modbus.DeviceFamily->FAT->VolumeEnd(0, 1).error(), TDevError::BadSlave);
  // On the closed port the write is what fails.
  modbus.Engine->SetNumberOfRetries(1);
  EXPECT_EQ(modbus.DevCtl->Command(1, TModbusDevCtl::CMD_DeviceStart).error(), TDevError::WriteFailed);
  EXPECT_EQ(modbus.Engine->LastError(), TDevError::WriteFailed);
}

// The lines go to the sink the program gives, and nowhere without one.
// One stream for the whole process: without a sink every class writes to stderr; a sink set once
// receives the lines of every object, those made before it too, until the old one is put back.
TEST(DevLog, OneProcessWideStreamThatDefaultsToStderr) {
  const std::string expected =
      "Class ComPort, error: ComPort number is incorrect!\n"
      "Class ModbusEngine, error: uneable to write ComPort!\n" +
      std::string(DevRepeatLine()) + "\nClass MsTimer: Timer delay is too big or less then zerro!\n";
  TModbus modbus;
  modbus.Engine->SetNumberOfRetries(1);
  auto speak = [&modbus] {
    TComPort port(0, 9600, 8, 0, 0);
    EXPECT_EQ(modbus.DevCtl->GetId(1), 0);
    TMsTimer().StartWaitingInterwal(-1);
  };
  testing::internal::CaptureStderr();
  speak();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);

  std::string lines;
  {
    const sysutils::ScopeGuard restore(
        [before = SetDevLog([&lines](const std::string& line) { lines += line + "\n"; })]() mutable {
          SetDevLog(std::move(before));
        });
    testing::internal::CaptureStderr();
    speak();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lines, expected);
  }
  testing::internal::CaptureStderr();
  speak();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

// One text per code, none empty and none shared, as strerror gives them.
TEST(DevErrorTexts, OneDistinctTextPerCode) {
  std::set<std::string> seen;
  for (int c = 0; c <= static_cast<int>(TDevError::TimerRange); ++c) {
    const TDevError e = static_cast<TDevError>(c);
    const std::string text = DevErrorText(e);
    EXPECT_FALSE(text.empty()) << c;
    EXPECT_NE(text, "Unknown error!") << c;
    EXPECT_TRUE(seen.insert(text).second) << text;
    EXPECT_EQ(DevErrorLine(e).substr(DevErrorLine(e).size() - text.size()), text);
  }
  EXPECT_EQ(DevErrorLine(TDevError::RxBadCrc), "Class ModbusEngine, error: Rx bad CRC!");
  EXPECT_EQ(DevErrorLine(TDevError::RxTimeout), "Class ModbusEngine: Rx timeout!");
  EXPECT_STREQ(DevErrorText(static_cast<TDevError>(200)), "Unknown error!");
}

}  // namespace
