// The modem lines of an opened port. Linux raises DTR and RTS when a terminal opens; on a line whose
// adapter switches its RS-485 driver with RTS, or whose device resets on DTR, they must be dropped
// again when the port is set up. A pseudo-terminal has no modem lines, so the test watches the
// requests the port makes of its driver: this executable's ioctl stands in front of the C library's.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include "Comport.h"
#include "DevsimLine.h"

namespace {

struct ModemRequest {
  int fd;
  unsigned long request;
  int bits;
};

std::mutex Lock;
std::vector<ModemRequest> Requests;
int FakeError = 0;  // the errno a driver gives for modem-line requests; 0: the driver's own answer

bool IsModemRequest(unsigned long request) {
  return request == TIOCMBIC || request == TIOCMBIS || request == TIOCMSET;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  using RealIoctl = int (*)(int, unsigned long, ...);
  static const RealIoctl real = reinterpret_cast<RealIoctl>(dlsym(RTLD_NEXT, "ioctl"));
  if (IsModemRequest(request)) {
    std::lock_guard<std::mutex> hold(Lock);
    Requests.push_back({fd, request, arg ? *static_cast<const int*>(arg) : 0});
    if (FakeError != 0) {
      errno = FakeError;
      return -1;
    }
  }
  return real(fd, request, arg);
}

namespace {

constexpr int kBoth = TIOCM_DTR | TIOCM_RTS;

// DTR and RTS are both off after the port's last modem-line request on `fd`.
bool LinesDropped(int fd) {
  std::lock_guard<std::mutex> hold(Lock);
  int state = -1;  // unknown until a request says something
  for (const ModemRequest& r : Requests) {
    if (r.fd != fd) continue;
    if (r.request == TIOCMBIC && (r.bits & kBoth) == kBoth) state = 0;
    if (r.request == TIOCMBIS && (r.bits & kBoth) != 0) state = 1;
    if (r.request == TIOCMSET) state = (r.bits & kBoth) == 0 ? 0 : 1;
  }
  return state == 0;
}

void Forget(int error) {
  std::lock_guard<std::mutex> hold(Lock);
  Requests.clear();
  FakeError = error;
}

TEST(ModemLines, DroppedAtOpenAndAtEveryNewSetting) {
  testline::DevsimProcess sim;
  ASSERT_TRUE(sim.Start({}));
  const uint16_t com = sim.Com();
  TComPort port(com, 9600, 8, 0, 0);
  Forget(0);
  // The pseudo-terminal refuses the request: that is no failure of the open.
  ASSERT_TRUE(port.Open());
  EXPECT_TRUE(LinesDropped(port.Handle));

  Forget(0);
  ASSERT_TRUE(port.Init(com, 19200, 8, 2, 0));  // reopened with the new settings
  ASSERT_TRUE(port.IsOpen());
  EXPECT_TRUE(LinesDropped(port.Handle));

  Forget(0);
  EXPECT_TRUE(port.ApplySettings());
  EXPECT_TRUE(LinesDropped(port.Handle));
  port.Close();
}

// A driver without modem control answers ENOTTY or EINVAL: the port opens all the same. Any other
// error is the driver's failure to take the settings.
TEST(ModemLines, ADriverWithoutModemControlStillOpens) {
  testline::DevsimProcess sim;
  ASSERT_TRUE(sim.Start({}));
  struct Case {
    int error;
    bool opens;
  };
  for (const Case c : {Case{ENOTTY, true}, Case{EINVAL, true}, Case{EIO, false}}) {
    SCOPED_TRACE(c.error);
    TComPort port(sim.Com(), 9600, 8, 0, 0);
    Forget(c.error);
    testing::internal::CaptureStderr();
    const bool opened = port.Open();
    const std::string err = testing::internal::GetCapturedStderr();
    Forget(0);
    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(port.IsOpen(), c.opens);
    if (c.opens) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find("Class ComPort, error: Can't open port!"), std::string::npos) << err;
    }
  }
}

}  // namespace
