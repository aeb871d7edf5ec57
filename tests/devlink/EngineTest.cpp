#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Crc16.h"
#include "DevsimArchive.h"
#include "EngineTestUtil.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

TEST(ModbusEngineGap, ThreeAndAHalfCharactersUpTo19200ThenFixed) {
  struct Case {
    uint32_t baud;
    long double seconds;
  };
  const Case cases[] = {{110, 38.5L / 110},     {1200, 38.5L / 1200},   {9600, 38.5L / 9600},
                        {14400, 38.5L / 14400}, {19200, 38.5L / 19200}, {38400, 0.00175L},
                        {115200, 0.00175L},     {921600, 0.00175L}};
  for (const auto& c : cases) {
    TModbusEngine engine(1, c.baud, 8, 0, 0);
    EXPECT_NEAR(static_cast<double>(engine.Get35t()), static_cast<double>(c.seconds), 1e-9) << c.baud;
  }
}

TEST(ModbusEngineDefaults, TimingAndAttempts) {
  TModbusEngine engine(1, 9600, 8, 0, 0);
  EXPECT_FLOAT_EQ(engine.ReplyTimeout, 0.5f);
  EXPECT_FLOAT_EQ(engine.FrameSilence(), 0.05f);
  EXPECT_EQ(engine.GetNumberOfRetries(), 10);
  engine.SetNumberOfRetries(5);
  EXPECT_EQ(engine.GetNumberOfRetries(), 5);
  EXPECT_EQ(TModbusEngine::MessMaxLenght, 256);
  EXPECT_EQ(TModbusEngine::FullUartByteLenght, 11);
  EXPECT_FALSE(engine.Port->IsOpen());
}

// Requests the engine refuses before touching the line: every attempt fails with the same line.
TEST(ModbusEngineRequestChecks, RefusedRequestsAreNeverWritten) {
  struct Case {
    uint8_t slave;
    uint16_t length;
    const char* line;
  };
  const Case cases[] = {
      {248, 6, "Class ModbusEngine, error: Tx slave address > 247!"},
      {255, 6, "Class ModbusEngine, error: Tx slave address > 247!"},
      {1, 255, "Class ModbusEngine, error: Tx mess length + CRC > 256!"},
      {1, 1, "Class ModbusEngine, error: Tx mess length - CRC < 2!"},
      {1, 0, "Class ModbusEngine, error: Tx mess length - CRC < 2!"},
  };
  for (const auto& c : cases) {
    // A closed port: a write would fail with its own line, so the absence of that line shows that
    // nothing was written.
    TModbusEngine engine(1, 9600, 8, 0, 0);
    engine.Message[0] = c.slave;
    engine.Message[1] = 100;
    CaptureStderr();
    EXPECT_FALSE(engine.TxRxMessage(c.length));
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(CountLines(err, c.line), 10) << c.line;
    EXPECT_EQ(CountLines(err, kRepeat), 10);
    EXPECT_EQ(CountLines(err, "Class ModbusEngine, error: uneable to write ComPort!"), 0);
  }
}

TEST(ModbusEngineRequestChecks, ClosedPortFailsEachAttemptWithTheWriteLine) {
  TModbusEngine engine(1, 9600, 8, 0, 0);
  engine.SetNumberOfRetries(3);
  engine.Message[0] = 1;
  engine.Message[1] = 108;
  engine.Message[2] = 8;
  CaptureStderr();
  EXPECT_FALSE(engine.TxRxMessage(3));
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(CountLines(err, "Class ModbusEngine, error: uneable to write ComPort!"), 3);
  EXPECT_EQ(CountLines(err, kRepeat), 3);
}

TEST(ModbusEngineRequestChecks, NoAttemptsMeansNoTransaction) {
  TModbusEngine engine(1, 9600, 8, 0, 0);
  engine.SetNumberOfRetries(0);
  engine.Message[0] = 1;
  engine.Message[1] = 108;
  CaptureStderr();
  EXPECT_FALSE(engine.TxRxMessage(3));
  EXPECT_EQ(GetCapturedStderr(), "");
}

// Makes `request` the engine's last request: on a closed port SendRequest notes the expected slave,
// function and CRC bytes, then fails at the write.
void NoteRequest(TModbusEngine& engine, const std::vector<uint8_t>& request) {
  std::memcpy(engine.Message.get(), request.data(), request.size());
  EXPECT_FALSE(engine.SendRequest(static_cast<uint16_t>(request.size())));
}

// A service request of slave 1 whose two CRC bytes are equal, and one whose bytes differ.
std::vector<uint8_t> RequestWithCrcBytesEqual(bool equal) {
  for (unsigned a = 0; a < 65536; ++a) {
    std::vector<uint8_t> r = {1, 108, static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8)};
    const uint16_t crc = TCRC16::CRC16(r.data(), 4);
    if (((crc & 0xFF) == (crc >> 8)) == equal) return r;
  }
  ADD_FAILURE() << "no such request";
  return {};
}

TEST(ModbusEngineCrc, SwappedCrcOnlyAcceptedAfterARequestWithEqualCrcBytes) {
  TModbusEngine engine(1, 9600, 8, 0, 0);
  uint8_t* m = engine.Message.get();
  const uint8_t reply[] = {1, 108, 8, 6};
  std::memcpy(m, reply, 4);
  const uint16_t crc = TCRC16::CRC16(m, 4);
  const uint8_t lo = crc & 0xFF, hi = crc >> 8;
  ASSERT_NE(lo, hi);
  struct Case {
    bool requestCrcBytesEqual;
    bool swapped;
    bool accepted;
  };
  for (const Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, true},
                       Case{true, true, true}}) {
    NoteRequest(engine, RequestWithCrcBytesEqual(c.requestCrcBytesEqual));
    ASSERT_EQ(engine.CrcBytesEqual, c.requestCrcBytesEqual);
    std::memcpy(m, reply, 4);
    m[4] = c.swapped ? hi : lo;
    m[5] = c.swapped ? lo : hi;
    EXPECT_EQ(engine.TestMessCRC(6), c.accepted) << c.requestCrcBytesEqual << c.swapped;
  }
  EXPECT_FALSE(engine.TestMessCRC(2));
}

TEST(ModbusEngineReplyChecks, ChecksInOrderWithTheirLines) {
  TModbusEngine engine(1, 9600, 8, 0, 0);
  struct Case {
    std::vector<uint8_t> body;  // without CRC
    bool badCrc;
    const char* line;  // nullptr: accepted
  };
  const Case cases[] = {
      {{1, 108}, false, "Class ModbusEngine, error: Rx message is to short!"},
      {{1, 108, 8, 5}, true, "Class ModbusEngine, error: Rx bad CRC!"},
      {{2, 108, 8, 5}, false, "Class ModbusEngine, error: Rx slave address is incorrect!"},
      {{1, 108 | 0x80, 2}, false, "Class ModbusEngine, error: Rx Exception Code!"},
      {{1, 102, 8, 5}, false, "Class ModbusEngine, error: Rx wrong CodeFunc!"},
      {{1, 108, 8}, false, nullptr},
  };
  for (const auto& c : cases) {
    NoteRequest(engine, RequestWithCrcBytesEqual(false));
    std::memcpy(engine.Message.get(), c.body.data(), c.body.size());
    const uint16_t crc = TCRC16::CRC16(engine.Message.get(), static_cast<uint16_t>(c.body.size()));
    engine.Message[c.body.size()] = static_cast<uint8_t>(crc ^ (c.badCrc ? 0xFF : 0));
    engine.Message[c.body.size() + 1] = static_cast<uint8_t>(crc >> 8);
    CaptureStderr();
    const bool ok = engine.TestRxMessage(static_cast<uint16_t>(c.body.size() + 2));
    const std::string err = GetCapturedStderr();
    if (c.line) {
      EXPECT_FALSE(ok) << c.line;
      EXPECT_EQ(err, std::string(c.line) + "\n");
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(err, "");
    }
  }
}

// --- Over a pseudo-terminal against the simulated instrument ---

TEST_F(EngineOnDevsim, ReadsDataFlashChunkOfTheGeneratedArchive) {
  ASSERT_TRUE(StartLine({"--slave", "3,type=5,seed=42"}));
  devsim::ArchiveOptions options;
  options.seed = 42;
  const devsim::Archive archive = devsim::GenerateArchive(options);
  const uint16_t page = archive.volumes.at(1).firstPage;
  Request({3, 102, static_cast<uint8_t>(page), static_cast<uint8_t>(page >> 8), 66, 0, 33, 0});
  ASSERT_TRUE(engine_->TxRxMessage(8));
  EXPECT_EQ(engine_->ReplyLength(), 8 + 33 + 2);
  EXPECT_EQ(Reply(0, 2), (std::vector<uint8_t>{3, 102}));
  const uint8_t* expected = archive.Page(page) + 66;
  EXPECT_EQ(Reply(8, 33), std::vector<uint8_t>(expected, expected + 33));
}

TEST_F(EngineOnDevsim, SeveralSlavesOnOneLineEachAnswerTheirOwn) {
  ASSERT_TRUE(StartLine({"--slave", "1,type=5", "--slave", "17,type=10", "--slave", "247,type=6"}));
  const std::pair<uint8_t, uint8_t> slaves[] = {{1, 5}, {17, 10}, {247, 6}};
  for (auto [address, type] : slaves) {
    Request({address, 108, 8});
    ASSERT_TRUE(engine_->TxRxMessage(3)) << int(address);
    EXPECT_EQ(engine_->Message[0], address);
    EXPECT_EQ(engine_->Message[3], type);
  }
  Request({1, 108, 7});
  ASSERT_TRUE(engine_->TxRxMessage(3));
  EXPECT_STREQ(reinterpret_cast<const char*>(engine_->Message.get() + 3), "Stelvan-2 v1.40");
}

TEST_F(EngineOnDevsim, AbsentSlaveCostsEveryAttemptWithATimeout) {
  ASSERT_TRUE(StartLine({"--slave", "1"}));
  engine_->ReplyTimeout = 0.2f;  // nothing will come; no need to wait long
  engine_->SetNumberOfRetries(5);
  Request({9, 108, 8});
  CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(3));
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(CountLines(err, "Class ModbusEngine: Rx timeout!"), 5);
  EXPECT_EQ(CountLines(err, kRepeat), 5);
}

// One fault hits the first reply only; the second attempt gets a good one.
TEST_F(EngineOnDevsim, FaultOnceIsRepairedByTheNextAttempt) {
  struct Case {
    const char* fault;
    const char* line;
  };
  const Case cases[] = {
      {"badcrc", "Class ModbusEngine, error: Rx bad CRC!"},
      {"exception=4", "Class ModbusEngine, error: Rx Exception Code!"},
      {"short=1", "Class ModbusEngine, error: Rx bad CRC!"},
      {"short=3", "Class ModbusEngine, error: Rx message is to short!"},
      {"silent", "Class ModbusEngine: Rx timeout!"},
  };
  for (const auto& c : cases) {
    sim_.Stop();
    engine_.reset();
    ASSERT_TRUE(StartLine({"--slave", std::string("1,count=1,") + c.fault}));
    // Long enough that the repairing attempt's answer comes within it on a busy machine.
    engine_->ReplyTimeout = 1.0f;
    Request({1, 108, 8});
    CaptureStderr();
    EXPECT_TRUE(engine_->TxRxMessage(3)) << c.fault;
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(CountLines(err, c.line), 1) << c.fault << "\n" << err;
    EXPECT_EQ(CountLines(err, kRepeat), 1) << c.fault;
    EXPECT_EQ(engine_->Message[3], 5) << c.fault;
  }
}

TEST_F(EngineOnDevsim, ExceptionReplyFailsEveryAttemptAndStaysInTheBuffer) {
  ASSERT_TRUE(StartLine({"--slave", "1,type=255"}));
  engine_->SetNumberOfRetries(3);
  Request({1, 108, 8});
  CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(3));
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(CountLines(err, "Class ModbusEngine, error: Rx Exception Code!"), 3);
  EXPECT_EQ(CountLines(err, kRepeat), 3);
  EXPECT_EQ(engine_->Message[1], 108 | 0x80);
  EXPECT_EQ(engine_->Message[2], 1);  // illegal function
}

// The transaction's state is read and set as the engine's own fields: after failed attempts the
// request stays in SavedMessage while Message holds what the last reply left.
TEST_F(EngineOnDevsim, TransactionStateIsReadAsFields) {
  ASSERT_TRUE(StartLine({"--slave", "1,exception=4"}));
  engine_->NumberOfRetries = 2;
  engine_->ReplyTimeout = 0.3f;
  const std::vector<uint8_t> request{1, 100, 0x21, 0, 4, 0};
  Request({1, 100, 0x21, 0, 4, 0});
  const int64_t stamped = engine_->Timer->LastActive;
  CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(6));
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(CountLines(err, "Class ModbusEngine, error: Rx Exception Code!"), 2) << err;
  EXPECT_EQ(engine_->MessageLength, 6);
  EXPECT_EQ(engine_->ExpectedSlave, 1);
  EXPECT_EQ(engine_->ExpectedFunction, 100);
  EXPECT_EQ(std::vector<uint8_t>(engine_->SavedMessage.get(), engine_->SavedMessage.get() + 6), request);
  const uint16_t crc = engine_->Crc->CRC16(engine_->SavedMessage.get(), 6);
  EXPECT_EQ(engine_->CrcBytesEqual, (crc & 0xFF) == (crc >> 8));
  EXPECT_EQ(engine_->Message[0], 1);
  EXPECT_EQ(engine_->Message[1], 100 | 0x80);
  EXPECT_EQ(engine_->Message[2], 4);
  EXPECT_GT(engine_->Timer->LastActive, stamped);  // stamped by the bytes sent and received
  EXPECT_EQ(engine_->Port->PortNumber, sim_.Com());
}

// A request whose two CRC bytes are equal, found by trying EEPROM read addresses.
std::vector<uint8_t> RequestWithEqualCrcBytes(uint8_t slave, bool equal) {
  for (unsigned address = 0; address < 4000; ++address) {
    std::vector<uint8_t> q{slave, 100, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                           4,     0};
    const uint16_t crc = TCRC16::CRC16(q.data(), 6);
    if (((crc & 0xFF) == (crc >> 8)) == equal) return q;
  }
  return {};
}

TEST_F(EngineOnDevsim, SwappedReplyCrcAcceptedOnlyAfterEqualRequestCrcBytes) {
  ASSERT_TRUE(StartLine({"--slave", "1,swapcrc"}));
  engine_->SetNumberOfRetries(2);
  for (bool equal : {true, false}) {
    const std::vector<uint8_t> q = RequestWithEqualCrcBytes(1, equal);
    ASSERT_EQ(q.size(), 6u);
    std::memcpy(engine_->Message.get(), q.data(), 6);
    CaptureStderr();
    const bool ok = engine_->TxRxMessage(6);
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(engine_->CrcBytesEqual, equal);
    if (equal) {
      EXPECT_TRUE(ok) << err;
      EXPECT_EQ(err, "");
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(CountLines(err, "Class ModbusEngine, error: Rx bad CRC!"), 2);
    }
  }
}

TEST_F(EngineOnDevsim, ReplyOf256BytesIsTakenAndA257thByteFails) {
  ASSERT_TRUE(StartLine({"--slave", "1", "--slave", "2,long=1"}));
  engine_->SetNumberOfRetries(1);
  // Reading 248 EEPROM bytes: 6 + 248 + 2 = 256 bytes.
  Request({1, 100, 0, 0, 248, 0});
  CaptureStderr();
  EXPECT_TRUE(engine_->TxRxMessage(6));
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(engine_->ReplyLength(), 256);
  // The same from a slave that adds one data byte: 257.
  Request({2, 100, 0, 0, 248, 0});
  CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(6));
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(CountLines(err, "Class ModbusEngine: Too much Rx bytes!"), 1) << err;
}

TEST_F(EngineOnDevsim, LongestRequestIsSent) {
  ASSERT_TRUE(StartLine({"--slave", "1"}));
  // Writing 248 EEPROM bytes is a request of 254 bytes plus CRC.
  uint8_t* m = engine_->Message.get();
  m[0] = 1;
  m[1] = 101;
  m[2] = 0x00;
  m[3] = 0x02;
  m[4] = 248;
  m[5] = 0;
  for (int i = 0; i < 248; ++i) m[6 + i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(engine_->TxRxMessage(254));
  Request({1, 100, 0x00, 0x02, 248, 0});
  ASSERT_TRUE(engine_->TxRxMessage(6));
  for (int i = 0; i < 248; ++i) ASSERT_EQ(engine_->Message[6 + i], static_cast<uint8_t>(i * 7)) << i;
}

TEST_F(EngineOnDevsim, BroadcastIsSentAndReportedWithoutAReply) {
  ASSERT_TRUE(StartLine({"--slave", "1", "--slave", "2"}));
  engine_->SetBroadcastDelay(0.05f);
  // Broadcast EEPROM write of one byte at 0x300, then read it back from both slaves.
  Request({0, 101, 0x00, 0x03, 1, 0, 0x5A});
  CaptureStderr();
  EXPECT_TRUE(engine_->TxRxMessage(7));
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(engine_->ReplyLength(), 0);
  for (uint8_t slave : {1, 2}) {
    Request({slave, 100, 0x00, 0x03, 1, 0});
    ASSERT_TRUE(engine_->TxRxMessage(6));
    EXPECT_EQ(engine_->Message[6], 0x5A);
  }
}

// The end of a frame is a silence: a pause inside the reply longer than it splits the reply.
TEST_F(EngineOnDevsim, PauseInsideAReplyLongerThanTheSilenceSplitsIt) {
  // A pause the reader sees even when a busy machine lets it sleep a few hundred milliseconds.
  ASSERT_TRUE(StartLine({"--slave", "1,pause=1000,count=1"}));
  Request({1, 100, 0x21, 0, 12, 0});
  CaptureStderr();
  EXPECT_TRUE(engine_->TxRxMessage(6));
  const std::string err = GetCapturedStderr();
  // The late half may also spoil the next attempt: it arrives while that one waits for its reply.
  EXPECT_GE(CountLines(err, "Class ModbusEngine, error: Rx bad CRC!"), 1) << err;
  EXPECT_EQ(CountLines(err, kRepeat), CountLines(err, "Class ModbusEngine, error: Rx bad CRC!"));
  float amplifier[3];
  std::memcpy(amplifier, engine_->Message.get() + 6, 12);
  EXPECT_EQ(amplifier[0], 1.0f);
  EXPECT_EQ(amplifier[2], 1.0f);
}

TEST_F(EngineOnDevsim, PauseShorterThanTheSilenceKeepsTheReplyWhole) {
  ASSERT_TRUE(StartLine({"--slave", "1,pause=20"}));
  engine_->SetFrameSilence(0.5f);
  Request({1, 100, 0x21, 0, 12, 0});
  CaptureStderr();
  EXPECT_TRUE(engine_->TxRxMessage(6));
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(EngineOnDevsim, LateAnswerAfterTheWindowIsATimeout) {
  ASSERT_TRUE(StartLine({"--slave", "1,late=800,count=1"}));
  engine_->ReplyTimeout = 0.3f;
  engine_->SetNumberOfRetries(1);
  Request({1, 108, 8});
  CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(1 + 2));
  EXPECT_EQ(CountLines(GetCapturedStderr(), "Class ModbusEngine: Rx timeout!"), 1);
}

// A reply window the millisecond timer cannot hold is said on the diagnostic stream and is over at
// once: the attempt ends as a time-out without waiting.
TEST_F(EngineOnDevsim, ReplyWindowOutOfRangeIsSaidAndOverAtOnce) {
  ASSERT_TRUE(StartLine({"--slave", "1"}));
  engine_->SetNumberOfRetries(1);
  for (float window : {-1.0f, 5e6f}) {
    SCOPED_TRACE(window);
    engine_->ReplyTimeout = window;
    Request({1, 108, 8});
    CaptureStderr();
    EXPECT_FALSE(engine_->TxRxMessage(3));
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(CountLines(err, "Class MsTimer: Timer delay is too big or less then zerro!"), 1) << err;
    EXPECT_EQ(CountLines(err, "Class ModbusEngine: Rx timeout!"), 1) << err;
  }
}

TEST_F(EngineOnDevsim, DeviceThatDropsOffAnswersNoMore) {
  ASSERT_TRUE(StartLine({"--slave", "1,dropafter=2"}));
  engine_->ReplyTimeout = 0.2f;
  engine_->SetNumberOfRetries(2);
  for (int i = 0; i < 2; ++i) {
    Request({1, 108, 8});
    EXPECT_TRUE(engine_->TxRxMessage(3)) << i;
  }
  Request({1, 108, 8});
  CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(3));
  EXPECT_EQ(CountLines(GetCapturedStderr(), "Class ModbusEngine: Rx timeout!"), 2);
}

// The request waits for the gap after the last bus activity (a lower bound only: a loaded machine may
// take longer, never shorter).
TEST_F(EngineOnDevsim, RequestWaitsForTheGapAfterTheLastActivity) {
  ASSERT_TRUE(StartLine({"--slave", "1"}, 110));
  ASSERT_NEAR(static_cast<double>(engine_->Get35t()), 0.35, 1e-9);
  Request({1, 108, 8});
  engine_->Timer->UpdateLastActiveTic();
  const int64_t stamped = engine_->Timer->LastActive;
  ASSERT_TRUE(engine_->SendRequest(3));
  // SendRequest stamps the end of the frame; it cannot lie before the gap was over.
  EXPECT_GE(engine_->Timer->LastActive - stamped, static_cast<int64_t>(0.35 * engine_->Timer->Frequency));
}

// The line's far end disappears: each attempt fails with its lines, without spinning or a flood of
// lines.
TEST_F(EngineOnDevsim, DeviceGoneFailsQuietlyAndInTime) {
  ASSERT_TRUE(StartLine({"--slave", "1"}));
  Request({1, 108, 8});
  ASSERT_TRUE(engine_->TxRxMessage(3));
  sim_.Stop();
  engine_->ReplyTimeout = 0.2f;
  engine_->SetNumberOfRetries(3);
  Request({1, 108, 8});
  CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(3));
  const std::string err = GetCapturedStderr();
  EXPECT_TRUE(engine_->Port->IsOpen());
  EXPECT_EQ(CountLines(err, kRepeat), 3) << err;
  EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 12) << err;
}

TEST_F(EngineOnDevsim, InitOnAnOpenPortKeepsItOpenWithTheNewSettings) {
  ASSERT_TRUE(StartLine({"--slave", "1"}, 9600));
  ASSERT_TRUE(engine_->Init(sim_.Com(), 19200, 8, 2, 0));
  EXPECT_TRUE(engine_->Port->IsOpen());
  EXPECT_EQ(engine_->Port->BaudRate, 19200u);
  EXPECT_EQ(engine_->Port->Parity, 2);
  Request({1, 108, 8});
  EXPECT_TRUE(engine_->TxRxMessage(3));
  engine_->Stop();
  EXPECT_FALSE(engine_->Port->IsOpen());
}

}  // namespace
