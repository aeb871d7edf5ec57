#include "DevsimLine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DevsimSlave.h"

extern char** environ;

namespace testline {

const std::string& PortsDir() {
  // Never destroyed, so the clean-up at exit can still use it.
  static const std::string* dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrilo-ports-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    auto* d = new std::string(made ? made : "/tmp");
    ::setenv("PELVARIN_PORTS", d->c_str(), 1);
    // Dumps are 4 MB each: leave nothing behind in the temporary folder.
    if (made)
      std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(PortsDir(), ignored);
      });
    return d;
  }();
  return *dir;
}

uint16_t NextCom() {
  static uint16_t next = 100;
  const uint16_t n = next;
  next = n == 239 ? 100 : static_cast<uint16_t>(n + 1);
  return n;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
  devsim::AppendCrc(frame);
  return frame;
}

std::unique_ptr<TModbus> Connect(uint16_t com, uint8_t attempts, float replyTimeout, float frameSilence) {
  PortsDir();
  auto modbus = std::make_unique<TModbus>(com, 115200, 8, 0, 0);
  modbus->Engine->SetFrameSilence(frameSilence);
  modbus->Engine->ReplyTimeout = replyTimeout;
  modbus->Engine->SetNumberOfRetries(attempts);
  if (!modbus->Engine->Start()) return nullptr;
  return modbus;
}

std::vector<Frame> ReadLog(const std::string& path) {
  std::vector<Frame> frames;
  std::ifstream in(path);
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

// ---- ostrilo-devsim

bool DevsimProcess::Start(const std::vector<std::string>& options) {
  std::vector<std::string> args = {DEVSIM_PROGRAM,       "--ports", PortsDir(), "--com",
                                   std::to_string(com_), "--log",   LogPath(),  "--exit-with-parent"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error_ = "cannot make a pipe for the simulator's output";
    return false;
  }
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
  ready_ = line;
  if (line.rfind("ready COM" + std::to_string(com_) + " ", 0) != 0) {
    error_ = "the simulator did not get ready: " + line;
    return false;
  }
  error_.clear();
  return true;
}

void DevsimProcess::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string DevsimProcess::PtsPath() const {
  std::string p = ready_.substr(ready_.rfind(' ') + 1);
  while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
  return p;
}

std::string DevsimProcess::FilePath(const std::string& name) const {
  return PortsDir() + "/COM" + std::to_string(com_) + "-" + name;
}

// ---- pseudo-terminals and their links

PseudoTerminal::PseudoTerminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return;
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    ::close(master);
    return;
  }
  path_ = ::ptsname(master);
  keep_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (keep_ >= 0 && ::tcgetattr(keep_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(keep_, TCSANOW, &t);
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  master_ = master;
}

PseudoTerminal::~PseudoTerminal() {
  if (keep_ >= 0) ::close(keep_);
  if (master_ >= 0) ::close(master_);
}

PortLink::PortLink(uint16_t com, const std::string& device) {
  if (device.empty()) return;
  link_ = PortsDir() + "/COM" + std::to_string(com);
  ::unlink(link_.c_str());
  ok_ = ::symlink(device.c_str(), link_.c_str()) == 0;
}

PortLink::~PortLink() {
  if (ok_) ::unlink(link_.c_str());
}

// ---- scripted slave

ScriptedSlave::ScriptedSlave(Handler handler, Framing framing)
    : handler_(std::move(handler)), framing_(framing), com_(NextCom()), link_(com_, pty_.Path()) {
  if (Ok()) thread_ = std::thread([this] { Run(); });
}

ScriptedSlave::~ScriptedSlave() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<std::vector<uint8_t>> ScriptedSlave::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::vector<uint8_t>> ScriptedSlave::RequestsOnceThereAre(size_t count,
                                                                      std::chrono::milliseconds most) {
  const auto end = std::chrono::steady_clock::now() + most;
  std::vector<std::vector<uint8_t>> seen = Requests();
  while (seen.size() < count && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    seen = Requests();
  }
  return seen;
}

void ScriptedSlave::Run() {
  const bool byPause = framing_ == Framing::ByPause;
  std::vector<uint8_t> buffer;
  while (!stop_) {
    pollfd p{pty_.Master(), POLLIN, 0};
    const int ready = ::poll(&p, 1, byPause && !buffer.empty() ? 5 : 20);
    if (ready > 0 && (p.revents & POLLIN)) {
      uint8_t chunk[512];
      const ssize_t n = ::read(pty_.Master(), chunk, sizeof chunk);
      if (n > 0) buffer.insert(buffer.end(), chunk, chunk + n);
    } else if (ready > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // hang-up while the port is closed
      continue;
    } else if (!buffer.empty()) {
      // Quiet after some bytes: the end of a frame, or of an incomplete one that a slave drops.
      if (byPause) Serve(buffer);
      buffer.clear();
    }
    while (!byPause && !buffer.empty()) {
      const int need = devsim::RequestLength(buffer.data(), buffer.size());
      if (need <= 0 || static_cast<size_t>(need) > buffer.size()) break;
      const std::vector<uint8_t> frame(buffer.begin(), buffer.begin() + need);
      buffer.erase(buffer.begin(), buffer.begin() + need);
      if (devsim::CrcOk(frame.data(), frame.size())) Serve(frame);
    }
  }
}

void ScriptedSlave::Serve(const std::vector<uint8_t>& request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
  }
  const std::vector<uint8_t> reply = handler_(request);
  size_t done = 0;
  while (done < reply.size() && !stop_) {
    const ssize_t w = ::write(pty_.Master(), reply.data() + done, reply.size() - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd o{pty_.Master(), POLLOUT, 0};
      ::poll(&o, 1, 10);
    } else {
      break;
    }
  }
}

}  // namespace testline
