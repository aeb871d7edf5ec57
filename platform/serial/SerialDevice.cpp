#include "SerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>

extern "C" int serial_set_custom_speed(int fd, uint32_t baud);
extern "C" uint32_t serial_get_speed(int fd);

namespace serial {

std::string PortPath(unsigned number) {
  if (number == 0) return {};
  const std::string name = "COM" + std::to_string(number);
  if (const char* dir = std::getenv("PELVARIN_PORTS"); dir && *dir) {
    const std::string entry = std::string(dir) + "/" + name;
    struct stat st;
    if (lstat(entry.c_str(), &st) == 0) return entry;
  }
  if (number <= 32) return "/dev/ttyS" + std::to_string(number - 1);
  if (number <= 64) return "/dev/ttyUSB" + std::to_string(number - 33);
  if (number <= 96) return "/dev/ttyACM" + std::to_string(number - 65);
  return {};
}

int OpenExclusive(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    errno = EBUSY;
    return -1;
  }
  if (!::isatty(fd)) {
    ::close(fd);
    errno = ENOTTY;
    return -1;
  }
  // Keeps out programs that do not take the lock; privileged ones may still get in.
  ::ioctl(fd, TIOCEXCL);
  return fd;
}

bool Present(const std::string& path) {
  const int fd = OpenExclusive(path);
  if (fd >= 0) {
    Close(fd);
    return true;
  }
  return errno == EBUSY || errno == EACCES;
}

void Close(int fd) {
  if (fd < 0) return;
  ::ioctl(fd, TIOCNXCL);
  ::close(fd);
}

namespace {
speed_t StandardSpeed(uint32_t baud) {
  switch (baud) {
    case 110:
      return B110;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    case 460800:
      return B460800;
    case 921600:
      return B921600;
    default:
      return 0;
  }
}
bool IsPseudoTerminal(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned m = major(st.st_rdev);
  return m >= 136 && m <= 143;  // the pseudo-terminal slave majors
}
}  // namespace

bool Configure(int fd, uint32_t baud, uint8_t dataBits, Parity parity, uint8_t stopBitsCode) {
  struct termios t;
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNBRK | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  t.c_iflag |= IGNPAR;
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CREAD | CLOCAL;
  switch (dataBits) {
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    default:
      t.c_cflag |= CS8;
      break;
  }
  switch (parity) {
    case Parity::None:
      break;
    case Parity::Odd:
      t.c_cflag |= PARENB | PARODD;
      break;
    case Parity::Even:
      t.c_cflag |= PARENB;
      break;
    case Parity::Mark:
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case Parity::Space:
      t.c_cflag |= PARENB | CMSPAR;
      break;
  }
  if (stopBitsCode != 0) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t speed = StandardSpeed(baud);
  if (speed != 0) {
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
  }
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    // A pseudo-terminal carries bytes, not bits: the kernel keeps it at 8 bits without parity and
    // the C library reports that as EINVAL. Everything else has been applied.
    if (!(errno == EINVAL && IsPseudoTerminal(fd))) return false;
  }
  if (speed == 0 && serial_set_custom_speed(fd, baud) != 0) return false;
  // Opening a terminal raises DTR and RTS; an adapter that keys its RS-485 driver with RTS would hold
  // the bus. A driver without modem control (a pseudo-terminal) refuses the request: nothing to drop.
  int lines = TIOCM_DTR | TIOCM_RTS;
  if (::ioctl(fd, TIOCMBIC, &lines) != 0 && errno != ENOTTY && errno != EINVAL) return false;
  return true;
}

uint32_t LineSpeed(int fd) {
  return serial_get_speed(fd);
}

bool Purge(int fd) {
  return ::tcflush(fd, TCIOFLUSH) == 0;
}

int ReadByte(int fd, uint8_t* byte) {
  const ssize_t n = ::read(fd, byte, 1);
  if (n == 1) return 1;
  if (n == 0) return 0;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return -1;
}

long Write(int fd, const uint8_t* data, size_t length) {
  size_t done = 0;
  // A frame fits the driver's queue, so the loop only runs again when the queue was nearly full.
  for (int spins = 0; done < length && spins < 1000; ++spins) {
    const ssize_t n = ::write(fd, data + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    struct pollfd p {
      fd, POLLOUT, 0
    };
    if (::poll(&p, 1, 100) < 0 && errno != EINTR) return -1;
  }
  // The frame has left when the driver's queue is empty, as a synchronous write on the original
  // platform; the reply window starts from there.
  ::tcdrain(fd);
  return static_cast<long>(done);
}

int WaitReadable(int fd, double seconds) {
  if (seconds < 0) seconds = 0;
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  if (ts.tv_nsec >= 1000000000L) ts.tv_nsec = 999999999L;
  struct pollfd p {
    fd, POLLIN, 0
  };
  const int r = ::ppoll(&p, 1, &ts, nullptr);
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  // A hang-up (the device went away) counts as an error even with input pending.
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    errno = (p.revents & POLLNVAL) ? EBADF : EIO;
    return -1;
  }
  return (p.revents & POLLIN) ? 1 : 0;
}

bool Gone(int fd, const std::string& path, int error) {
  if (error == EIO || error == ENXIO || error == ENODEV) return true;
  if (fd < 0) return false;
  struct pollfd p {
    fd, POLLIN, 0
  };
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return true;
  if (path.empty()) return false;
  struct stat held, named;
  if (::fstat(fd, &held) != 0) return true;
  if (::stat(path.c_str(), &named) != 0) return errno == ENOENT || errno == ENOTDIR;
  // A new device under the old name (another adapter plugged in) is not the one we talk to.
  return S_ISCHR(held.st_mode) && held.st_rdev != named.st_rdev;
}

}  // namespace serial
