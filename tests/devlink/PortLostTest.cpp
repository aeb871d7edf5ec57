// A device that goes away under an open port: unplugged (the far end hangs up), its device file
// removed, or failing with an error only a vanished device gives. The engine must tell this apart
// from a silent slave and stop at once instead of repeating every attempt of every transaction.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>

#include "Comport.h"
#include "DevsimLine.h"
#include "EngineTestUtil.h"
#include "Modbusengine.h"
#include "SerialDevice.h"

namespace {

// A read of 33 DataFlash bytes from slave 1.
void PageChunkRequest(TModbusEngine& e) {
  const uint8_t request[] = {1, 102, 0, 0, 0, 0, 33, 0};
  for (size_t i = 0; i < sizeof request; ++i) e.Message()[i] = request[i];
}

TEST(SerialGone, TellsAVanishedDeviceFromAWorkingOne) {
  testline::PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  const int fd = serial::OpenExclusive(pty.Path());
  ASSERT_GE(fd, 0);
  testline::PseudoTerminal other;
  ASSERT_TRUE(other.Ok());
  struct Case {
    const char* what;
    std::string path;
    int error;
    bool gone;
  };
  const Case cases[] = {
      {"working device, no error", pty.Path(), 0, false},
      {"working device, a time-out", pty.Path(), EAGAIN, false},
      {"input/output error", pty.Path(), EIO, true},
      {"no such device or address", pty.Path(), ENXIO, true},
      {"no such device", pty.Path(), ENODEV, true},
      {"device file removed", "/nonexistent/ttyUSB0", 0, true},
      {"device file now another device", other.Path(), 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(serial::Gone(fd, c.path, c.error), c.gone) << c.what;
  serial::Close(fd);
}

// The simulator killed in the middle of the work: the next transaction finds the hang-up, reports
// the port and its device file, closes the port and makes no further attempt; later transactions
// fail without touching the line; a new Start clears the state.
TEST_F(EngineOnDevsim, KilledSimulatorLosesThePortAtOnce) {
  ASSERT_TRUE(StartLine({"--slave", "1,type=5,seed=3"}));
  const std::string device = engine_->Port().GetLongName(sim_.Com());
  PageChunkRequest(*engine_);
  ASSERT_TRUE(engine_->TxRxMessage(8));
  EXPECT_FALSE(engine_->PortLost());

  sim_.Stop();
  PageChunkRequest(*engine_);
  ::testing::internal::CaptureStderr();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(engine_->TxRxMessage(8));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(engine_->PortLost());
  EXPECT_FALSE(engine_->Port().IsOpen());
  EXPECT_EQ(engine_->Port().LostDevice, device);
  EXPECT_NE(err.find("Class ComPort, error: COM" + std::to_string(sim_.Com()) + " (" + device + ") is gone"),
            std::string::npos)
      << err;
  EXPECT_EQ(CountLines(err, "Class ModbusEngine: one more repeat to connect to the slave device!"), 0) << err;
  // Ten attempts with a 2 s reply window would take 20 s.
  EXPECT_LT(seconds, 1.9);

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(8));
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Class ModbusEngine, error: the port's device is gone!\n");
  EXPECT_FALSE(engine_->MayRetry());
}

// A device file that disappears while the line stays quiet shows only as silence: the engine
// looks after a time-out and gives up the remaining attempts.
TEST(EnginePortLost, RemovedDeviceFileEndsTheTransactionAfterOneTimeout) {
  testline::PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  const uint16_t com = testline::NextCom();
  auto link = std::make_unique<testline::PortLink>(com, pty.Path());
  ASSERT_TRUE(link->Ok());
  TModbusEngine engine(com, 115200, 8, 0, 0, StderrLog());
  engine.SetReplyTimeout(0.2f);
  engine.SetFrameSilence(0.02f);
  ASSERT_TRUE(engine.Start());
  link.reset();
  PageChunkRequest(engine);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(engine.TxRxMessage(8));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(engine.PortLost());
  EXPECT_EQ(CountLines(err, "Class ModbusEngine: Rx timeout!"), 1) << err;
  EXPECT_EQ(CountLines(err, "Class ModbusEngine: one more repeat to connect to the slave device!"), 0) << err;

  // Back in place, the port opens again and is no longer lost.
  link = std::make_unique<testline::PortLink>(com, pty.Path());
  ASSERT_TRUE(link->Ok());
  ASSERT_TRUE(engine.Start());
  EXPECT_FALSE(engine.PortLost());
  EXPECT_TRUE(engine.Port().LostDevice.empty());
}

// A silent slave on a working line is not a lost port: every attempt is made.
TEST_F(EngineOnDevsim, SilentSlaveIsNotALostPort) {
  ASSERT_TRUE(StartLine({"--slave", "1,silent"}));
  engine_->SetReplyTimeout(0.1f);
  engine_->SetNumberOfRetries(3);
  PageChunkRequest(*engine_);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(engine_->TxRxMessage(8));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(engine_->PortLost());
  EXPECT_TRUE(engine_->Port().IsOpen());
  EXPECT_EQ(CountLines(err, "Class ModbusEngine: Rx timeout!"), 3) << err;
}

}  // namespace
