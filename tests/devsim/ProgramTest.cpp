// The simulator program's command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DevsimArchive.h"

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
                             "ready COMn"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST(DevsimProgram, DumpWritesTheGeneratedImage) {
  const auto file = std::filesystem::temp_directory_path() / ("devsim-dump-" + std::to_string(getpid()));
  const ProgramRun run =
      RunDevsim("--slave 4,type=10,seed=31,volumes=5 --dump 4:" + file.string() + " --dump-only");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
