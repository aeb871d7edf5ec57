// A device that goes away under an open port: unplugged (the far end hangs up) or its device file
// removed. The port stays open and reports each failed read or write; the engine makes every
// attempt of a transaction with its lines, as for a silent slave, without spinning on the hang-up.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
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
  for (size_t i = 0; i < sizeof request; ++i) e.Message[i] = request[i];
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

// The simulator killed in the middle of the work: the port stays open, and each transaction makes
// all its attempts, each ending with the port's write error and the engine's lines.
TEST_F(EngineOnDevsim, KilledSimulatorCostsEveryAttemptWithItsLines) {
  ASSERT_TRUE(StartLine({"--slave", "1,type=5,seed=3"}));
  PageChunkRequest(*engine_);
  ASSERT_TRUE(engine_->TxRxMessage(8));

  sim_.Stop();
  engine_->ReplyTimeout = 0.2f;
  engine_->SetNumberOfRetries(3);
  for (int round = 0; round < 2; ++round) {
    PageChunkRequest(*engine_);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(engine_->TxRxMessage(8));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(engine_->Port->IsOpen()) << round;
    EXPECT_EQ(CountLines(err, kRepeat), 3) << err;
    EXPECT_EQ(CountLines(err, "Class ComPort: Tx error!"), 3) << err;
    EXPECT_EQ(CountLines(err, "Class ModbusEngine, error: uneable to write ComPort!"), 3) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 9) << err;
  }
}

// The far end hangs up between the request and the reply: the read fails with the port's line,
// the wait for the reply sleeps out its window instead of spinning on the hang-up, and the port
// stays open.
TEST(EngineDeviceGone, HangUpDuringTheReplyIsAReadErrorAndATimeout) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const uint16_t com = testline::NextCom();
  testline::PortLink link(com, ::ptsname(master));
  ASSERT_TRUE(link.Ok());
  TModbusEngine engine(com, 115200, 8, 0, 0);
  engine.ReplyTimeout = 0.3f;
  engine.SetFrameSilence(0.02f);
  ASSERT_TRUE(engine.Start());
  PageChunkRequest(engine);
  ASSERT_TRUE(engine.SendRequest(8));
  ::close(master);

  ::testing::internal::CaptureStderr();
  const double cpuBefore = ThreadCpuSeconds();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(engine.GetReply());
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double cpu = ThreadCpuSeconds() - cpuBefore;
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Class ComPort: Rx error!\nClass ModbusEngine: Rx timeout!\n");
  EXPECT_GE(wall, 0.29);
  EXPECT_LT(cpu, 0.5 * wall) << "processor " << cpu << " s of " << wall << " s";
  EXPECT_TRUE(engine.Port->IsOpen());
}

// A device file that disappears while the line stays quiet shows only as silence: every attempt
// is made, and the port stays open until the program closes it; then it opens again once the
// device is back.
TEST(EngineDeviceGone, RemovedDeviceFileIsASilentSlave) {
  testline::PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  const uint16_t com = testline::NextCom();
  auto link = std::make_unique<testline::PortLink>(com, pty.Path());
  ASSERT_TRUE(link->Ok());
  TModbusEngine engine(com, 115200, 8, 0, 0);
  engine.ReplyTimeout = 0.1f;
  engine.SetFrameSilence(0.02f);
  engine.SetNumberOfRetries(2);
  ASSERT_TRUE(engine.Start());
  link.reset();
  PageChunkRequest(engine);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(engine.TxRxMessage(8));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(engine.Port->IsOpen());
  EXPECT_EQ(CountLines(err, "Class ModbusEngine: Rx timeout!"), 2) << err;
  EXPECT_EQ(CountLines(err, kRepeat), 2) << err;

  engine.Stop();
  link = std::make_unique<testline::PortLink>(com, pty.Path());
  ASSERT_TRUE(link->Ok());
  EXPECT_TRUE(engine.Start());
}

}  // namespace
