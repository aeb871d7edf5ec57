#include "ArchiveLine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace archivetest {

namespace {
std::string MadeDir;
// Dumps are 4 MB each: leave nothing behind in the temporary folder.
void RemovePortsDir() {
  std::error_code ignored;
  if (!MadeDir.empty()) std::filesystem::remove_all(MadeDir, ignored);
}
}  // namespace

const std::string& PortsDir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrilo-viewer-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    std::string d = made ? made : "/tmp";
    if (made) {
      MadeDir = d;
      std::atexit(RemovePortsDir);
    }
    ::setenv("PELVARIN_PORTS", d.c_str(), 1);
    return d;
  }();
  return dir;
}

uint16_t NextCom() {
  static uint16_t next = 100;
  return next++;
}

std::string SlaveSpec(uint8_t address, const devsim::ArchiveOptions& a, const std::string& name) {
  std::string s = std::to_string(address) + ",type=" + std::to_string(a.deviceType) +
                  ",seed=" + std::to_string(a.seed) + ",volumes=" + std::to_string(a.volumes);
  if (a.pagesPerVolume) s += ",pages=" + std::to_string(a.pagesPerVolume);
  if (a.startPage >= 0) s += ",start=" + std::to_string(a.startPage);
  if (a.firstVolume) s += ",first=" + std::to_string(a.firstVolume);
  if (a.periodCode >= 0) s += ",period=" + std::to_string(a.periodCode);
  if (!a.newPeriodTable) s += ",oldtable";
  if (a.channelMask) s += ",mask=" + std::to_string(a.channelMask);
  if (a.recordSize) s += ",recsize=" + std::to_string(a.recordSize);
  if (a.badTime) s += ",badtime";
  if (!name.empty()) s += ",name=" + name;
  return s;
}

std::unique_ptr<TModbus> Connect(uint16_t com, uint8_t attempts, float replyTimeout) {
  PortsDir();
  auto modbus = std::make_unique<TModbus>(com, 115200, 8, 0, 0);
  modbus->Engine->FrameSilence = 0.01f;
  modbus->Engine->ReplyTimeout = replyTimeout;
  modbus->Engine->SetNumberOfRetries(attempts);
  if (!modbus->Engine->Start()) return nullptr;
  return modbus;
}

bool DevsimProgram::Start(const std::vector<std::string>& slaves, const std::vector<std::string>& extra) {
  com_ = NextCom();
  const std::string dir = PortsDir();
  logPath_ = dir + "/COM" + std::to_string(com_) + ".log";
  std::vector<std::string> args = {DEVSIM_PROGRAM,       "--ports", dir,     "--com", std::to_string(com_),
                                   "--exit-with-parent", "--log",   logPath_};
  for (const std::string& s : slaves) {
    args.push_back("--slave");
    args.push_back(s);
    const uint8_t address = static_cast<uint8_t>(std::atoi(s.c_str()));
    addresses_.push_back(address);
    args.push_back("--dump");
    args.push_back(std::to_string(address) + ":" + dir + "/COM" + std::to_string(com_) + "-" +
                   std::to_string(address) + ".img");
  }
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, DEVSIM_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    error_ = "cannot start " DEVSIM_PROGRAM;
    return false;
  }
  pid_ = pid;
  // The ready line; generous, a loaded machine may take its time.
  std::string line;
  struct pollfd p {
    out[0], POLLIN, 0
  };
  while (line.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0) {
    char buf[256];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  ::close(out[0]);
  if (line.rfind("ready COM" + std::to_string(com_) + " ", 0) != 0) {
    error_ = "the simulator did not get ready: " + line;
    return false;
  }
  return true;
}

void DevsimProgram::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::vector<uint8_t> DevsimProgram::Dump(uint8_t address) const {
  std::ifstream f(PortsDir() + "/COM" + std::to_string(com_) + "-" + std::to_string(address) + ".img",
                  std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

InProcessLine::InProcessLine(const devsim::SlaveOptions& slave, Rewrite rewrite)
    : slave_(slave), rewrite_(std::move(rewrite)) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    return;
  }
  const std::string pts = ::ptsname(master_);
  keep_ = ::open(pts.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  struct termios t;
  if (keep_ >= 0 && ::tcgetattr(keep_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(keep_, TCSANOW, &t);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  com_ = NextCom();
  link_ = PortsDir() + "/COM" + std::to_string(com_);
  ::unlink(link_.c_str());
  if (::symlink(pts.c_str(), link_.c_str()) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

InProcessLine::~InProcessLine() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (!link_.empty()) ::unlink(link_.c_str());
  if (keep_ >= 0) ::close(keep_);
  if (master_ >= 0) ::close(master_);
}

std::vector<std::vector<uint8_t>> InProcessLine::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void InProcessLine::Run() {
  std::vector<uint8_t> buffer;
  while (!stop_) {
    struct pollfd p {
      master_, POLLIN, 0
    };
    const int r = ::poll(&p, 1, 20);
    if (r > 0 && (p.revents & POLLIN)) {
      uint8_t chunk[512];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n > 0) buffer.insert(buffer.end(), chunk, chunk + n);
    } else if (r > 0) {
      ::usleep(5000);  // hang-up while the port is closed
    } else if (!buffer.empty()) {
      buffer.clear();  // silence after an incomplete frame: drop it, as a slave would
    }
    while (!buffer.empty()) {
      const int need = devsim::RequestLength(buffer.data(), buffer.size());
      if (need <= 0 || static_cast<size_t>(need) > buffer.size()) break;
      std::vector<uint8_t> frame(buffer.begin(), buffer.begin() + need);
      buffer.erase(buffer.begin(), buffer.begin() + need);
      if (!devsim::CrcOk(frame.data(), frame.size())) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(frame);
      }
      devsim::Reply reply;
      if (frame[0] != slave_.Address() || !slave_.Respond(frame, &reply)) continue;
      if (rewrite_) {
        rewrite_(frame, reply.bytes);
        if (reply.bytes.size() >= 2) {
          reply.bytes.resize(reply.bytes.size() - 2);
          devsim::AppendCrc(reply.bytes);
        }
      }
      size_t done = 0;
      while (done < reply.bytes.size()) {
        const ssize_t w = ::write(master_, reply.bytes.data() + done, reply.bytes.size() - done);
        if (w > 0) {
          done += static_cast<size_t>(w);
        } else {
          struct pollfd o {
            master_, POLLOUT, 0
          };
          ::poll(&o, 1, 10);
        }
      }
    }
  }
}

}  // namespace archivetest
