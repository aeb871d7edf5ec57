#include "DevsimServer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace devsim {

double Now() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void SleepUntil(double when) {
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(when);
  ts.tv_nsec = static_cast<long>((when - static_cast<double>(ts.tv_sec)) * 1e9);
  if (ts.tv_nsec >= 1000000000L) ts.tv_nsec = 999999999L;
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);  // a signal ends it early
}

Server::Server(const LineOptions& line, std::vector<SlaveOptions> slaves) : line_(line) {
  for (const auto& s : slaves) slaves_.push_back(std::make_unique<Slave>(s));
}

Server::~Server() {
  if (!linkPath_.empty()) ::unlink(linkPath_.c_str());
  if (slaveKeep_ >= 0) ::close(slaveKeep_);
  if (master_ >= 0) ::close(master_);
  if (log_) std::fclose(log_);
}

Slave* Server::FindSlave(uint8_t address) {
  for (auto& s : slaves_)
    if (s->Address() == address) return s.get();
  return nullptr;
}

bool Server::Open(std::string* error) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    *error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  ptsPath_ = ::ptsname(master_);
  slaveKeep_ = ::open(ptsPath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slaveKeep_ < 0) {
    *error = "cannot open " + ptsPath_ + ": " + std::strerror(errno);
    return false;
  }
  struct termios t;
  if (::tcgetattr(slaveKeep_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(slaveKeep_, TCSANOW, &t);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  linkPath_ = line_.portsDir + "/COM" + std::to_string(line_.com);
  ::unlink(linkPath_.c_str());
  if (::symlink(ptsPath_.c_str(), linkPath_.c_str()) != 0) {
    *error = "cannot create " + linkPath_ + ": " + std::strerror(errno);
    linkPath_.clear();
    return false;
  }
  if (!line_.logPath.empty()) {
    log_ = std::fopen(line_.logPath.c_str(), "w");
    if (!log_) {
      *error = "cannot write " + line_.logPath + ": " + std::strerror(errno);
      return false;
    }
  }
  started_ = Now();
  return true;
}

void Server::Log(const std::vector<uint8_t>& request, const Reply* reply, const char* note) {
  if (!log_) return;
  std::fprintf(log_, "%10.3f rx", (Now() - started_) * 1000.0);
  for (uint8_t b : request) std::fprintf(log_, " %02X", b);
  if (reply) {
    std::fprintf(log_, " | tx");
    for (uint8_t b : reply->bytes) std::fprintf(log_, " %02X", b);
    if (!reply->fault.empty()) std::fprintf(log_, " [%s]", reply->fault.c_str());
  }
  if (note && *note) std::fprintf(log_, " (%s)", note);
  std::fprintf(log_, "\n");
  std::fflush(log_);
}

void Server::Send(const Reply& reply, double start) {
  const double ct = CharSeconds();
  double t = start;
  for (size_t i = 0; i < reply.bytes.size();) {
    if (stop_ && *stop_) return;
    if (reply.pauseAt == static_cast<int>(i) && reply.pauseMs > 0) t += reply.pauseMs / 1000.0;
    size_t n = reply.bytes.size() - i;
    if (line_.pace) {
      // A byte is complete at the receiver one character time after it started.
      t += ct;
      n = 1;
    } else if (reply.pauseAt > static_cast<int>(i)) {
      n = static_cast<size_t>(reply.pauseAt) - i;
    }
    while (Now() < t) {
      if (stop_ && *stop_) return;
      SleepUntil(t);
    }
    const ssize_t w = ::write(master_, &reply.bytes[i], n);
    if (w > 0) {
      i += static_cast<size_t>(w);
    } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      struct pollfd p {
        master_, POLLOUT, 0
      };
      ::poll(&p, 1, 10);
    }
  }
}

void Server::HandleFrame(const std::vector<uint8_t>& frame, double frameEnd) {
  if (frame.size() < 4 || !CrcOk(frame.data(), frame.size())) {
    Log(frame, nullptr, "bad frame, ignored");
    return;
  }
  const uint8_t address = frame[0];
  if (address == 0) {
    for (auto& s : slaves_) {
      Reply unused;
      s->Respond(frame, &unused);
    }
    Log(frame, nullptr, "broadcast");
    return;
  }
  Slave* slave = FindSlave(address);
  if (!slave) {
    Log(frame, nullptr, "no such slave");
    return;
  }
  Reply reply;
  if (!slave->Respond(frame, &reply)) {
    Log(frame, nullptr, reply.fault.empty() ? "no answer" : reply.fault.c_str());
    return;
  }
  Log(frame, &reply, nullptr);
  Send(reply, frameEnd + (line_.turnaroundMs + reply.lateMs) / 1000.0);
}

void Server::Run(const std::atomic<bool>& stop) {
  stop_ = &stop;
  std::vector<uint8_t> buffer;
  double firstByte = 0, lastByte = 0;
  const double ct = CharSeconds();
  // Silence that ends a frame whose length the function code does not tell.
  const double gap = std::max(3.5 * ct, 0.002);
  while (!stop) {
    int timeoutMs = 100;
    if (!buffer.empty()) {
      const double left = lastByte + gap - Now();
      timeoutMs = left > 0 ? static_cast<int>(left * 1000.0) + 1 : 0;
    }
    struct pollfd p {
      master_, POLLIN, 0
    };
    const int r = ::poll(&p, 1, timeoutMs);
    if (r > 0 && (p.revents & POLLIN)) {
      uint8_t chunk[512];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n > 0) {
        if (buffer.empty()) firstByte = Now();
        lastByte = Now();
        buffer.insert(buffer.end(), chunk, chunk + n);
      }
    } else if (r > 0) {
      ::usleep(10000);  // hang-up without input: wait for the other side to come back
    }
    // Take every complete frame whose length is known from its first bytes.
    while (!buffer.empty()) {
      const int need = RequestLength(buffer.data(), buffer.size());
      if (need <= 0 || static_cast<size_t>(need) > buffer.size()) break;
      if (!CrcOk(buffer.data(), static_cast<size_t>(need))) break;
      std::vector<uint8_t> frame(buffer.begin(), buffer.begin() + need);
      buffer.erase(buffer.begin(), buffer.begin() + need);
      // On the real line the request's last byte arrives a frame time after its first.
      const double end = line_.pace ? firstByte + static_cast<double>(frame.size()) * ct : Now();
      HandleFrame(frame, end);
      firstByte = lastByte = Now();
    }
    if (!buffer.empty() && Now() - lastByte >= gap) {
      const double end = line_.pace ? firstByte + static_cast<double>(buffer.size()) * ct : Now();
      HandleFrame(buffer, end);
      buffer.clear();
    }
  }
}

}  // namespace devsim
