#include "LineHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Crc16.h"

extern char** environ;

namespace linetest {

namespace {
std::atomic<unsigned> gNextCom{1};

struct PortsDirOwner {
  std::string path;
  ~PortsDirOwner() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::string& PortsDir() {
  static PortsDirOwner owner = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelvarin-services-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    PortsDirOwner o;
    o.path = made ? made : "";
    ::setenv("PELVARIN_PORTS", o.path.c_str(), 1);
    return o;
  }();
  return owner.path;
}

uint16_t NextCom() {
  return static_cast<uint16_t>(gNextCom++);
}

std::unique_ptr<TModbus> Connect(uint16_t com, uint8_t attempts, float replyTimeout) {
  PortsDir();
  auto modbus = std::make_unique<TModbus>(com, 115200, 8, 0, 0);
  modbus->Engine->FrameSilence = 0.02f;
  modbus->Engine->ReplyTimeout = replyTimeout;
  modbus->Engine->SetNumberOfRetries(attempts);
  if (!modbus->Engine->Start()) return nullptr;
  return modbus;
}

std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
  const uint16_t crc = TCRC16::CRC16(frame.data(), static_cast<uint16_t>(frame.size()));
  frame.push_back(static_cast<uint8_t>(crc));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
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

// ---- ostrilo-devsim

Devsim::~Devsim() {
  Stop();
}

bool Devsim::Start(const std::vector<std::string>& options, uint16_t com) {
  com_ = com ? com : NextCom();
  logPath_ = FilePath("log.txt");
  std::vector<std::string> args = {DEVSIM_PROGRAM,       "--ports", PortsDir(), "--com",
                                   std::to_string(com_), "--log",   logPath_,   "--exit-with-parent"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const int rc = ::posix_spawn(&pid_, DEVSIM_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    pid_ = -1;
    error_ = "cannot start " DEVSIM_PROGRAM;
    return false;
  }
  // Generous: a loaded machine may take a while to generate the archives.
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0) {
    char buf[256];
    const ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  ::close(out[0]);
  error_ = line;
  return line.rfind("ready COM" + std::to_string(com_) + " ", 0) == 0;
}

void Devsim::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string Devsim::FilePath(const std::string& name) const {
  return PortsDir() + "/COM" + std::to_string(com_) + "-" + name;
}

std::vector<Frame> Devsim::Log() const {
  std::vector<Frame> frames;
  std::ifstream in(logPath_);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string w;
    words >> w;  // time
    Frame f;
    std::vector<uint8_t>* into = nullptr;
    while (words >> w) {
      if (w == "rx") {
        into = &f.request;
      } else if (w == "tx") {
        into = &f.reply;
      } else if (w == "|") {
        into = nullptr;
      } else if (w.size() == 2 && into && std::isxdigit(static_cast<unsigned char>(w[0])) &&
                 std::isxdigit(static_cast<unsigned char>(w[1]))) {
        into->push_back(static_cast<uint8_t>(std::stoul(w, nullptr, 16)));
      } else {
        into = nullptr;
        f.note += (f.note.empty() ? "" : " ") + w;
      }
    }
    if (!f.request.empty()) frames.push_back(std::move(f));
  }
  return frames;
}

// ---- scripted slave

ScriptedSlave::ScriptedSlave(Handler handler) : handler_(std::move(handler)) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return;
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ::close(master);
    return;
  }
  const std::string pts = ::ptsname(master);
  keep_ = ::open(pts.c_str(), O_RDWR | O_NOCTTY);  // so the line never hangs up between opens
  if (keep_ >= 0) {
    termios t{};
    ::tcgetattr(keep_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(keep_, TCSANOW, &t);
  }
  com_ = NextCom();
  link_ = PortsDir() + "/COM" + std::to_string(com_);
  std::error_code ec;
  std::filesystem::remove(link_, ec);
  std::filesystem::create_symlink(pts, link_, ec);
  if (ec) {
    ::close(master);
    return;
  }
  master_ = master;
  thread_ = std::thread([this] { Run(); });
}

ScriptedSlave::~ScriptedSlave() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  std::error_code ec;
  if (!link_.empty()) std::filesystem::remove(link_, ec);
  if (master_ >= 0) ::close(master_);
  if (keep_ >= 0) ::close(keep_);
}

std::vector<std::vector<uint8_t>> ScriptedSlave::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void ScriptedSlave::Run() {
  std::vector<uint8_t> frame;
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    // A frame ends with a few milliseconds of quiet; the engine writes each request in one piece.
    const int ready = ::poll(&p, 1, frame.empty() ? 20 : 5);
    if (ready > 0 && (p.revents & POLLIN)) {
      uint8_t buf[512];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) frame.insert(frame.end(), buf, buf + n);
      continue;
    }
    if (ready > 0 && (p.revents & (POLLHUP | POLLERR))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (frame.empty()) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(frame);
    }
    const std::vector<uint8_t> reply = handler_(frame);
    frame.clear();
    size_t done = 0;
    while (done < reply.size()) {
      const ssize_t w = ::write(master_, reply.data() + done, reply.size() - done);
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
  }
}

}  // namespace linetest
