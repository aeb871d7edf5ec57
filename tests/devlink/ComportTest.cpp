#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Comport.h"
#include "DevsimLine.h"
#include "EngineTestUtil.h"
#include "Modbusengine.h"
#include "ScopeGuard.h"
#include "SerialDevice.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testline::DevsimProcess;

namespace {

const std::string kPrefix = "Class ComPort, error: ";

struct Settings {
  uint16_t port;
  uint32_t baud;
  uint8_t bits, parity, stop;
};

// Init stops at the first rejected setting: earlier ones are stored, later ones keep their values.
TEST(ComPortSettings, InitValidatesInOrderAndStopsAtTheFirstBadValue) {
  struct Case {
    Settings in;
    const char* text;  // nullptr: accepted
    Settings stored;
  };
  const Settings start{2, 9600, 8, 0, 0};
  const Case cases[] = {
      {{0, 19200, 7, 1, 2}, "ComPort number is incorrect!", {2, 9600, 8, 0, 0}},
      {{256, 19200, 7, 1, 2}, "ComPort number is incorrect!", {2, 9600, 8, 0, 0}},
      {{5, 600, 7, 1, 2}, "ComPort baud rate is incorrect!", {5, 9600, 8, 0, 0}},
      {{5, 19200, 4, 1, 2}, "ComPort byte size is incorrect!", {5, 19200, 8, 0, 0}},
      {{5, 19200, 9, 1, 2}, "ComPort byte size is incorrect!", {5, 19200, 8, 0, 0}},
      {{5, 19200, 7, 5, 2}, "ComPort parity is incorrect!", {5, 19200, 7, 0, 0}},
      {{5, 19200, 7, 4, 3}, "ComPort stop bits is incorrect!", {5, 19200, 7, 4, 0}},
      {{255, 921600, 5, 3, 1}, nullptr, {255, 921600, 5, 3, 1}},
      {{1, 14400, 6, 4, 2}, nullptr, {1, 14400, 6, 4, 2}},
      {{1, 110, 8, 0, 0}, nullptr, {1, 110, 8, 0, 0}},
  };
  for (const auto& c : cases) {
    TComPort port(start.port, start.baud, start.bits, start.parity, start.stop);
    CaptureStderr();
    const bool ok = port.Init(c.in.port, c.in.baud, c.in.bits, c.in.parity, c.in.stop);
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(ok, c.text == nullptr);
    EXPECT_EQ(err, c.text ? kPrefix + c.text + "\n" : "");
    EXPECT_EQ(port.PortNumber, c.stored.port);
    EXPECT_EQ(port.BaudRate, c.stored.baud);
    EXPECT_EQ(port.ByteSize, c.stored.bits);
    EXPECT_EQ(port.Parity, c.stored.parity);
    EXPECT_EQ(port.StopBits, c.stored.stop);
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST(ComPortSettings, BaudRateAlreadyStoredIsAcceptedEvenOutsideTheTable) {
  TComPort port(1, 9600, 8, 0, 0);
  port.BaudRate = 600;  // as a settings dialog may leave it
  CaptureStderr();
  EXPECT_TRUE(port.Init(1, 600, 8, 0, 0));
  EXPECT_EQ(GetCapturedStderr(), "");
  port.SetBaudRate(300);
  EXPECT_EQ(port.BaudRate, 300u);
}

TEST(ComPortSettings, SettersReportRejectedValuesWithoutStoringThem) {
  TComPort port(1, 9600, 8, 0, 0);
  CaptureStderr();
  port.SetPortNumber(0);
  port.SetBaudRate(1000);
  port.SetByteSize(3);
  port.SetParity(9);
  port.SetStopBits(7);
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(err, kPrefix + "ComPort number is incorrect!\n" + kPrefix + "ComPort baud rate is incorrect!\n" +
                     kPrefix + "ComPort byte size is incorrect!\n" + kPrefix +
                     "ComPort parity is incorrect!\n" + kPrefix + "ComPort stop bits is incorrect!\n");
  EXPECT_EQ(port.PortNumber, 1);
  EXPECT_EQ(port.BaudRate, 9600u);
  EXPECT_EQ(port.ByteSize, 8);
}

TEST(ComPortSettings, TotalByteLength) {
  struct Case {
    uint8_t bits, parity, stop, total;
  };
  for (const Case c : {Case{8, 0, 0, 10}, Case{8, 2, 2, 12}, Case{7, 1, 0, 10}, Case{5, 0, 1, 8}}) {
    TComPort port(1, 9600, c.bits, c.parity, c.stop);
    EXPECT_EQ(port.GetTotalByteLength(), c.total);
  }
}

TEST(ComPortNames, LongNameResolvesThroughThePortsDirectory) {
  const std::string dir = testline::PortsDir();
  TComPort port(1, 9600, 8, 0, 0);
  EXPECT_STREQ(port.GetShortName(12), "COM12");
  EXPECT_STREQ(port.GetLongName(1), "/dev/ttyS0");
  EXPECT_STREQ(port.GetLongName(33), "/dev/ttyUSB0");
  EXPECT_STREQ(port.GetLongName(96), "/dev/ttyACM31");
  EXPECT_STREQ(port.GetLongName(97), "");
  DevsimProcess sim;
  ASSERT_TRUE(sim.Start({}));
  const uint16_t com = sim.Com();
  EXPECT_EQ(port.GetLongName(com), dir + "/COM" + std::to_string(com));
}

TEST(ComPortOpen, OpenPingAndExclusiveUse) {
  DevsimProcess sim;
  ASSERT_TRUE(sim.Start({}));
  const uint16_t n = sim.Com();
  TComPort port(n, 115200, 8, 0, 0);
  EXPECT_TRUE(port.Ping(n));
  EXPECT_FALSE(port.Ping(250));  // nothing published, no device
  ASSERT_TRUE(port.Open());
  EXPECT_TRUE(port.Open());  // already open: untouched
  EXPECT_TRUE(port.IsOpen());

  // Another program holds it: still present, but it cannot be opened a second time.
  TComPort other(n, 115200, 8, 0, 0);
  EXPECT_TRUE(other.Ping(n));
  CaptureStderr();
  EXPECT_FALSE(other.Open());
  EXPECT_EQ(GetCapturedStderr(), kPrefix + "Can't open port!\n");
  EXPECT_FALSE(other.IsOpen());

  uint8_t byte;
  EXPECT_FALSE(port.ReadByte(&byte));  // idle line: at once, nothing
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.ReadByte(&byte));
  EXPECT_FALSE(port.WriteByte(1));
  EXPECT_FALSE(port.Flush());
  EXPECT_TRUE(other.Open());
}

// Each read takes one byte from the driver and leaves the rest queued there, so what the port does
// not hand out stays the driver's for Flush to drop.
TEST(ComPortRead, OneByteFromTheDriverPerCall) {
  testline::PseudoTerminal line;
  ASSERT_TRUE(line.Ok());
  const int master = line.Master();
  const uint16_t com = testline::NextCom();
  testline::PortLink link(com, line.Path());
  ASSERT_TRUE(link.Ok());
  TComPort port(com, 115200, 8, 0, 0);
  ASSERT_TRUE(port.Open());
  auto queued = [&port] {
    int n = -1;
    ::ioctl(port.Handle, TIOCINQ, &n);
    return n;
  };
  auto send = [&](const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (queued() < static_cast<int>(bytes.size()) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(queued(), static_cast<int>(bytes.size()));
  };

  uint8_t byte = 0;
  CaptureStderr();
  EXPECT_FALSE(port.ReadByte(&byte));  // idle line
  const std::vector<uint8_t> sent{0x01, 0x66, 0x00, 0xFF, 0x42};
  send(sent);
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_TRUE(port.ReadByte(&byte)) << i;
    EXPECT_EQ(byte, sent[i]) << i;
    EXPECT_EQ(queued(), static_cast<int>(sent.size() - 1 - i)) << i;
  }
  EXPECT_FALSE(port.ReadByte(&byte));
  send({7, 8, 9});
  EXPECT_TRUE(port.ReadByte(&byte));
  EXPECT_TRUE(port.Flush());
  EXPECT_EQ(queued(), 0);
  EXPECT_FALSE(port.ReadByte(&byte));
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(ComPortOpen, MissingPortIsReported) {
  TComPort port(251, 9600, 8, 0, 0);
  CaptureStderr();
  EXPECT_FALSE(port.Open());
  EXPECT_EQ(GetCapturedStderr(), kPrefix + "There is no selected ComPort!\n");
  EXPECT_FALSE(port.IsOpen());
}

TEST(ComPortOpen, InitOnAnOpenPortReopensWithTheNewSettings) {
  DevsimProcess sim;
  ASSERT_TRUE(sim.Start({}));
  const uint16_t com = sim.Com();
  TComPort port(com, 9600, 8, 0, 0);
  ASSERT_TRUE(port.Open());
  // Every rate of the table, mark and space parity, all stop-bit codes are accepted by the driver.
  for (uint32_t baud : TComPort::BaudRates) {
    EXPECT_TRUE(port.Init(com, baud, 8, 3, 1)) << baud;
    EXPECT_TRUE(port.IsOpen()) << baud;
    EXPECT_TRUE(port.ApplySettings()) << baud;
  }
  EXPECT_TRUE(port.Init(com, 9600, 7, 4, 2));
  EXPECT_TRUE(port.ApplySettings());
  // A failed Init leaves it closed.
  CaptureStderr();
  EXPECT_FALSE(port.Init(com, 600, 8, 0, 0));
  GetCapturedStderr();
  EXPECT_FALSE(port.IsOpen());
}

// The line of a failed ApplySettings is the error of the step that failed, not whatever errno an
// earlier call left behind.
TEST(ComPortOpen, RefusedTimeoutsReportTheirOwnError) {
  DevsimProcess sim;
  ASSERT_TRUE(sim.Start({}));
  TComPort port(sim.Com(), 9600, 8, 0, 0);
  ASSERT_TRUE(port.Open());
  port.Timeouts->Timeouts.ReadTotalTimeoutConstant = 100;  // reads that wait: not what we offer
  errno = ENOSPC;
  CaptureStderr();
  EXPECT_FALSE(port.ApplySettings());
  EXPECT_EQ(GetCapturedStderr(), std::to_string(EINVAL) + "\n");
  port.Timeouts->cto_init_default();
  EXPECT_TRUE(port.ApplySettings());
}

struct DialogAnswer {
  bool confirm;
  TCommConfig config;
  std::string seenName;
  TCommConfig seen;
};

bool FakeDialog(const char* name, TCommConfig* config, void* context) {
  auto* answer = static_cast<DialogAnswer*>(context);
  answer->seenName = name;
  answer->seen = *config;
  if (answer->confirm) *config = answer->config;
  return answer->confirm;
}

TEST(ComPortDialog, HostDialogDecidesAndNoDialogMeansCancelled) {
  TComPort port(4, 9600, 8, 0, 0);
  TComPort::SetCommDialogProc(nullptr, nullptr);
  EXPECT_FALSE(port.CommDialog());
  EXPECT_EQ(port.BaudRate, 9600u);

  DialogAnswer cancel{false, {115200, 7, 2, 2}, {}, {}};
  TComPort::SetCommDialogProc(FakeDialog, &cancel);
  EXPECT_FALSE(port.CommDialog());
  EXPECT_EQ(cancel.seenName, "COM4");
  EXPECT_EQ(cancel.seen.BaudRate, 9600u);
  EXPECT_EQ(port.BaudRate, 9600u);

  DialogAnswer confirm{true, {115200, 7, 2, 2}, {}, {}};
  TComPort::SetCommDialogProc(FakeDialog, &confirm);
  TModbusEngine engine(4, 9600, 8, 0, 0);
  EXPECT_TRUE(engine.CommDialog());  // closed port: stored only
  EXPECT_EQ(engine.Port->BaudRate, 115200u);
  EXPECT_EQ(engine.Port->ByteSize, 7);
  EXPECT_EQ(engine.Port->Parity, 2);
  EXPECT_EQ(engine.Port->StopBits, 2);
  TComPort::SetCommDialogProc(nullptr, nullptr);
}

TEST(ModbusEngineStart, StartOpensWithTheStoredSettingsAndValidatesThem) {
  DevsimProcess sim;
  ASSERT_TRUE(sim.Start({}));
  const uint16_t com = sim.Com();
  TModbusEngine engine(com, 9600, 8, 0, 0);
  EXPECT_TRUE(engine.CommPing(com));
  ASSERT_TRUE(engine.Start());
  EXPECT_TRUE(engine.Port->IsOpen());
  EXPECT_TRUE(engine.CommPing(com));  // held by us: still present
  engine.Stop();
  EXPECT_FALSE(engine.Port->IsOpen());

  engine.Port->ByteSize = 9;  // a bad value stored past the setters
  CaptureStderr();
  EXPECT_FALSE(engine.Start());
  EXPECT_EQ(GetCapturedStderr(), kPrefix + "ComPort byte size is incorrect!\n");
  EXPECT_FALSE(engine.Port->IsOpen());
}

// Start never raises to the caller: an error raised inside it (here by the program's own log, which
// fails once while the missing port is reported) becomes the engine's line and false.
TEST(ModbusEngineStart, AnErrorRaisedInsideIsALineAndFalse) {
  std::vector<std::string> lines;
  bool failed = false;
  const sysutils::ScopeGuard restore([before = SetDevLog([&](const std::string& line) {
                                        if (!failed) {
                                          failed = true;
                                          throw std::runtime_error("log file full");
                                        }
                                        lines.push_back(line);
                                      })]() mutable { SetDevLog(std::move(before)); });
  TModbusEngine engine(251, 9600, 8, 0, 0);  // nothing published as COM251
  bool ok = true;
  EXPECT_NO_THROW(ok = engine.Start());
  EXPECT_FALSE(ok);
  EXPECT_EQ(lines, std::vector<std::string>{"Class ModbusEngine, error: log file full"});
  EXPECT_EQ(engine.LastError(), TDevError::NoPort);
  EXPECT_FALSE(engine.Port->IsOpen());
}

}  // namespace

namespace {

// What the driver holds after the settings are applied (a pseudo-terminal keeps rate and stop bits;
// it forces 8 bits without parity, so those are not checked here).
TEST(SerialLine, SettingsReachTheDriver) {
  DevsimProcess sim;
  ASSERT_TRUE(sim.Start({}));
  const uint16_t com = sim.Com();
  TComPort port(com, 9600, 8, 0, 0);
  ASSERT_TRUE(port.Open());
  struct Case {
    uint32_t baud;
    uint8_t stop;
    bool twoStopBits;
  };
  for (const Case c :
       {Case{110, 0, false}, Case{14400, 1, true}, Case{921600, 2, true}, Case{9600, 0, false}}) {
    ASSERT_TRUE(port.Init(com, c.baud, 8, 0, c.stop));
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(serial::LineSpeed(port.Handle), c.baud);
    struct termios t;
    ASSERT_EQ(tcgetattr(port.Handle, &t), 0);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits) << c.baud;
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
  }
}

}  // namespace
