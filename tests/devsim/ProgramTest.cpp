// The simulator program's command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DevsimArchive.h"
#include "DevsimLine.h"
#include "DevsimSlave.h"

namespace {

struct ProgramRun {
  int status;
  std::string output;
};

ProgramRun RunDevsim(const std::string& args) {
  const std::string command = std::string(DEVSIM_PROGRAM) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ProgramRun run{-1, {}};
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(DevsimProgram, HelpListsEveryOption) {
  const ProgramRun run = RunDevsim("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--ports",      "--com",    "--baud",     "--bits",      "--pace",
                             "--turnaround", "--log",    "--dump",     "--dump-only", "--exit-with-parent",
                             "--slave",      "type=",    "name=",      "seed=",       "volumes=",
                             "pages=",       "start=",   "first=",     "period=",     "oldtable",
                             "mask=",        "recsize=", "badtime",    "nan",         "silent",
                             "exception=",   "badcrc",   "swapcrc",    "short=",      "long=",
                             "pause=",       "late=",    "dropafter=", "func=",       "count=",
                             "badecho",      "wrongslave", "wrongfunc", "page=",      "offset=",
                             "share=",       "shareseed=", "ready COMn"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST(DevsimProgram, DumpWritesTheGeneratedImage) {
  const auto file = std::filesystem::temp_directory_path() / ("devsim-dump-" + std::to_string(getpid()));
  const ProgramRun run =
      RunDevsim("--slave 4,type=10,seed=31,volumes=5 --dump 4:" + file.string() + " --dump-only");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<uint8_t> bytes = testline::ReadBytes(file.string());
  std::filesystem::remove(file);
  devsim::ArchiveOptions o;
  o.deviceType = 10;
  o.seed = 31;
  o.volumes = 5;
  EXPECT_EQ(bytes.size(), 8192u * 528u);
  EXPECT_TRUE(bytes == devsim::GenerateArchive(o).flash);
}

TEST(DevsimProgram, BadCommandLinesAreRefusedWithAReason) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--slave 1", "--ports is required"},
      {"--ports /tmp --com 0", "--com needs 1..255"},
      {"--ports /tmp --slave 248", "slave address must be 1..247"},
      {"--ports /tmp --slave 1,colour=red", "unknown slave option: colour"},
      {"--ports /tmp --slave 1,type=x", "bad value for type"},
      {"--ports /tmp --slave 1,share=101", "bad value for share"},
      {"--ports /tmp --slave 1,page=8192", "bad value for page"},
      {"--ports /tmp --slave 1 --slave 1", "slave address given twice"},
      {"--ports /tmp --bits 9", "--bits needs 10 or 11"},
      {"--frobnicate", "unknown option --frobnicate"},
      {"--slave 1 --dump 2:/tmp/x --dump-only", "--dump: no slave 2"},
      {"--ports /nonexistent/dir --com 3", "cannot create /nonexistent/dir/COM3"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunDevsim(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
}

}  // namespace

namespace {

using testline::WithCrc;

// Talks to the running program through its pseudo-terminal with raw frames.
class RawLine {
 public:
  explicit RawLine(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {
    struct termios t;
    tcgetattr(fd_, &t);
    cfmakeraw(&t);
    tcsetattr(fd_, TCSANOW, &t);
  }
  ~RawLine() { close(fd_); }
  bool ok() const { return fd_ >= 0; }
  // Sends a frame and collects what comes back within `ms` after the last byte.
  std::vector<uint8_t> Exchange(const std::vector<uint8_t>& frame, int ms = 300) {
    tcflush(fd_, TCIOFLUSH);
    EXPECT_EQ(write(fd_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    std::vector<uint8_t> reply;
    struct pollfd p {
      fd_, POLLIN, 0
    };
    while (poll(&p, 1, ms) > 0) {
      uint8_t buf[300];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      reply.insert(reply.end(), buf, buf + n);
    }
    return reply;
  }

 private:
  int fd_;
};

TEST(DevsimProgram, AnswersOnlyGoodFramesForItsSlavesAndLogsEveryOne) {
  testline::DevsimProcess sim;  // logs every transaction to sim.LogPath()
  ASSERT_TRUE(sim.Start({"--slave", "3,type=6", "--slave", "4,type=10"}));
  RawLine line(sim.PtsPath());
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line.Exchange(WithCrc({3, 108, 8})), WithCrc({3, 108, 8, 6}));
  EXPECT_EQ(line.Exchange(WithCrc({4, 108, 8})), WithCrc({4, 108, 8, 10}));
  std::vector<uint8_t> bad = WithCrc({3, 108, 8});
  bad.back() ^= 1;
  EXPECT_TRUE(line.Exchange(bad).empty());                         // bad CRC: silence
  EXPECT_TRUE(line.Exchange(WithCrc({5, 108, 8})).empty());        // nobody there
  EXPECT_TRUE(line.Exchange(WithCrc({0, 108, 2})).empty());        // broadcast: carried out only
  EXPECT_TRUE(line.Exchange(WithCrc({3, 77, 1, 2})).size() == 5);  // unknown function: exception
  sim.Stop();

  std::ifstream in(sim.LogPath());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("rx 03 6C 08"), std::string::npos) << text;
  EXPECT_NE(text.find("| tx 03 6C 08 06"), std::string::npos) << text;
  EXPECT_NE(text.find("(bad frame, ignored)"), std::string::npos) << text;
  EXPECT_NE(text.find("(no such slave)"), std::string::npos) << text;
  EXPECT_NE(text.find("(broadcast)"), std::string::npos) << text;
  EXPECT_NE(text.find("| tx 03 CD 01"), std::string::npos) << text;
}

}  // namespace
