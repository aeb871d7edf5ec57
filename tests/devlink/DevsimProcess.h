#pragma once
// Runs ostrilo-devsim as a child process on a pseudo-terminal published as COMn in a private ports
// directory, and points Pelvarin at that directory.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

class DevsimProcess {
 public:
  // The ports directory of this test process; every simulator of the process publishes there.
  static const std::string& PortsDir() {
    // Never destroyed, so the clean-up at exit can still use it.
    static const std::string* dir = [] {
      std::string pattern = (std::filesystem::temp_directory_path() / "pelvarin-ports-XXXXXX").string();
      const char* made = ::mkdtemp(pattern.data());
      auto* d = new std::string(made ? made : "/tmp");
      ::setenv("PELVARIN_PORTS", d->c_str(), 1);
      if (made) std::atexit([] { std::filesystem::remove_all(PortsDir()); });
      return d;
    }();
    return *dir;
  }

  DevsimProcess() = default;
  DevsimProcess(const DevsimProcess&) = delete;
  DevsimProcess& operator=(const DevsimProcess&) = delete;
  ~DevsimProcess() { Stop(); }

  // Starts the simulator as COM`com` with the given options; true once it reports ready.
  bool Start(unsigned com, const std::vector<std::string>& options) {
    std::vector<std::string> args = {DEVSIM_PROGRAM, "--ports",           PortsDir(),
                                     "--com",        std::to_string(com), "--exit-with-parent"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const int rc = posix_spawn(&pid_, DEVSIM_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      pid_ = -1;
      return false;
    }
    // Wait for the ready line (generous: CI machines may be loaded).
    std::string line;
    struct pollfd p {
      out[0], POLLIN, 0
    };
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
      char buf[256];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    ready_ = line;
    return line.rfind("ready COM" + std::to_string(com) + " ", 0) == 0;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  const std::string& ReadyLine() const { return ready_; }
  std::string PtsPath() const {
    const auto space = ready_.rfind(' ');
    std::string p = ready_.substr(space + 1);
    while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
    return p;
  }

 private:
  pid_t pid_ = -1;
  std::string ready_;
};

// A port number of its own for each test in a process, so links never collide; numbers come round
// again after a while, when the simulator that used one has long removed its link.
inline unsigned NextComNumber() {
  static unsigned next = 100;
  const unsigned n = next;
  next = next == 239 ? 100 : next + 1;  // 240-255 stay unpublished for the tests of absent ports
  return n;
}
