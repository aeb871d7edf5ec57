// The ostrilo program in batch mode against the simulated instrument: the exit code of every way a
// run ends, the text and workbook files, and that standard output holds the parser's texts alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Batchoutput.h"
#include "Commandlineparser.h"
#include "DevsimLine.h"
#include "FileText.h"
#include "ScopeGuard.h"
#include "Maincore.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size())
    out.push_back(text.substr(at, next - at));
  out.push_back(text.substr(at));
  return out;
}

struct Result {
  int status = -1000;  // what a shell sees
  std::string out, err;
};

// Runs ostrilo in dir with the arguments. fileLimit > 0 caps the size of files it writes, as a
// shell's "ulimit -f" does: SIGXFSZ keeps its default, which would end the process at the write.
Result RunOstrilo(const fs::path& dir, const std::vector<std::string>& args, long fileLimit = 0) {
  std::vector<std::string> all = {OSTRILO_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
  const std::string where = dir.string();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(where.c_str()) != 0) _exit(120);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(121);
    if (fileLimit > 0) {
      const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(argv[0], argv.data());
    _exit(122);
  }
  Result r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = Slurp(out);
  r.err = Slurp(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

// What the parser prints for the arguments, joined into one command line.
std::string ParserText(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  FILE* f = tmpfile();
  CommandLineParser parser(f);
  parser.Parse(line);
  fflush(f);
  rewind(f);
  std::string out;
  for (int c; (c = fgetc(f)) != EOF;) out += char(c);
  fclose(f);
  return out;
}

QJsonObject ReadWorkbook(const fs::path& file) {
  const std::string command = "/usr/bin/python3 " OSTRILO_SOURCE_DIR "/tests/support/read_workbook.py '" +
                              file.string() + "' 0,0 0,1 1,0 1,1";
  FILE* p = popen(command.c_str(), "r");
  std::string json;
  char buf[4096];
  for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) json.append(buf, n);
  if (p) pclose(p);
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

// One simulated line for the whole suite: address 1 a seven-channel meter with three short volumes,
// 2 a recorder whose name carries no firmware version (its analysis fails), 3 silent, 4 the meter
// of address 1 garbling the CRC of a fixed share of its replies (the same ones in every run of
// the suite; the first read loses the second type query in the analysis).
class BatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LC_ALL", "C.UTF-8", 1);
    // The user's own settings must not change the exports: a settings folder that does not exist.
    static const std::string config = "/tmp/ostrilo-batch-config-" + std::to_string(getpid());
    setenv("OSTRILO_CONFIG_DIR", config.c_str(), 1);
    line_ = new testline::DevsimProcess();
    ASSERT_TRUE(line_->Start({"--baud", "115200", "--slave", "1,type=10,seed=7,volumes=3,pages=2,first=4,mask=31",
                              "--slave", "2,type=5,name=Stelvan,first=1", "--slave", "3,silent", "--slave",
                              "4,type=10,seed=7,volumes=3,pages=2,first=4,mask=31,badcrc,share=60"}))
        << line_->Error();
  }
  static void TearDownTestSuite() {
    delete line_;
    line_ = nullptr;
  }
  void SetUp() override {
    char pattern[] = "/tmp/ostrilo-batch-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The chart layout of the seven-channel meter, in the folder the runs start from.
    UseLayout("layout_seven_series");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void UseLayout(const std::string& folder) {
    fs::copy_file(fs::path(TEST_DATA_DIR) / folder / "user_cfg_vantor.kiv", dir_ / "user_cfg_vantor.kiv",
                  fs::copy_options::overwrite_existing);
  }

  std::string Com() const { return "COM" + std::to_string(line_->Com()); }
  // The arguments of a run on the simulated line.
  std::vector<std::string> Args(int address, const std::string& type, const std::string& file,
                                std::vector<std::string> command) const {
    std::vector<std::string> a = {Com(), "115200", "8", "n", "1", std::to_string(address), type, file};
    a.insert(a.end(), command.begin(), command.end());
    return a;
  }
  // Files of the working folder other than the chart layouts the run leaves there.
  std::vector<std::string> OutputFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() != ".kiv") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static testline::DevsimProcess* line_;
  fs::path dir_;
};
testline::DevsimProcess* BatchTest::line_ = nullptr;

TEST_F(BatchTest, ReadVolumeWritesTheTextExportOfTheGoldenFile) {
  const Result r = RunOstrilo(dir_, Args(1, "TXT", "volume.txt", {"READ_VOLUME", "6"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The missing settings file and the layouts made from the defaults are silent in batch mode.
  EXPECT_EQ(r.err, "");
  const std::string text = Slurp(dir_ / "volume.txt");
  if (getenv("OSTRILO_UPDATE_GOLDEN")) std::ofstream(TEST_DATA_DIR "/volume6.txt", std::ios::binary) << text;
  EXPECT_EQ(text, Slurp(TEST_DATA_DIR "/volume6.txt"));
  // Nothing but the export: no temporary file, the settings file was neither needed nor made.
  EXPECT_EQ(OutputFiles(), std::vector<std::string>{"volume.txt"});
}

TEST_F(BatchTest, TheWorkbookHoldsWhatTheTextHolds) {
  ASSERT_EQ(RunOstrilo(dir_, Args(1, "TXT", "v.txt", {"read_volume", "6"})).status, 0);
  const Result r = RunOstrilo(dir_, Args(1, "xls", "v.xls", {"read_volume", "6"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");

  // The text: a header, one line per record, then the closing empty line.
  std::vector<std::string> lines = Split(Slurp(dir_ / "v.txt"), "\r\n");
  ASSERT_GE(lines.size(), 4u);
  ASSERT_EQ(lines.back(), "");
  lines.pop_back();
  ASSERT_EQ(lines.back(), "");
  lines.pop_back();
  // Per series a time column and a value column; a series without points has empty fields.
  const std::vector<std::string> header = Split(lines[0], "\t");
  std::vector<double> textSums;
  std::vector<std::string> textNames;
  for (size_t c = 1; c < header.size(); c += 2) {
    double sum = 0;
    int count = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> fields = Split(lines[i], "\t");
      ASSERT_EQ(fields.size(), header.size()) << lines[i];
      if (!fields[c].empty()) sum += std::stod(fields[c]), ++count;
    }
    if (count == 0) continue;
    textSums.push_back(sum);
    textNames.push_back(header[c]);
  }
  ASSERT_FALSE(textSums.empty());

  const QJsonObject book = ReadWorkbook(dir_ / "v.xls");
  ASSERT_FALSE(book.isEmpty());
  EXPECT_EQ(book["xlrd_log"].toString(), "");
  EXPECT_EQ(book["nrows"].toInt(), int(lines.size()));
  EXPECT_EQ(book["cells"]["1,0"]["type"].toInt(), 3) << "the first column holds date-time cells";
  // The workbook's value columns come in the order of the text's; each sums to the same.
  std::vector<double> bookSums;
  for (const auto& c : book["columns"].toArray()) {
    const QJsonObject column = c.toObject();
    if (column["counts"].toObject().contains("2")) bookSums.push_back(column["sum"].toDouble());
  }
  ASSERT_EQ(bookSums.size(), textSums.size());
  for (size_t c = 0; c < textSums.size(); ++c) {
    SCOPED_TRACE(textNames[c]);
    EXPECT_NEAR(bookSums[c], textSums[c], 1e-6 * (1 + std::abs(textSums[c])));
  }
}

TEST_F(BatchTest, TimeIntervalOverTheWholeArchive) {
  const Result r = RunOstrilo(
      dir_, Args(1, "TXT", "range.txt", {"READ_TIME_INTERVAL", "2000.01.01-00:00:00", "2099.12.31-23:59:59"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // Three volumes hold more records than the one of the volume read.
  const auto rows = [](const std::string& text) { return Split(text, "\r\n").size(); };
  ASSERT_EQ(RunOstrilo(dir_, Args(1, "TXT", "one.txt", {"READ_VOLUME", "6"})).status, 0);
  EXPECT_GT(rows(Slurp(dir_ / "range.txt")), rows(Slurp(dir_ / "one.txt")));
}

TEST_F(BatchTest, RefusedCommandLinesPrintExactlyTheParserTextsAndEndWithMinusOne) {
  const std::string com = Com();
  const std::vector<std::vector<std::string>> cases = {
      {" "},
      {"", ""},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt"},
      {com, "4800", "8", "n", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1"},
      {com, "115200", "6", "n", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1"},
      {com, "115200", "8", "x", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1"},
      {com, "115200", "8", "n", "3", "1", "TXT", "a.txt", "READ_VOLUME", "1"},
      {com, "115200", "8", "n", "1", "248", "TXT", "a.txt", "READ_VOLUME", "1"},
      {com, "115200", "8", "n", "1", "1", "CSV", "a.txt", "READ_VOLUME", "1"},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_ALL", "1"},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1", "2"},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_TIME_INTERVAL", "2017.01.03"},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_TIME_INTERVAL", "2017.01.03", "2017.01.04-00:00:00"},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_TIME_INTERVAL", "2017.13.03-00:00:00",
       "2017.12.04-00:00:00"},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_TIME_INTERVAL", "2017.04.31-00:00:00",
       "2017.12.04-00:00:00"},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1", "2", "3"},
      {com, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1", "2", "3", "4", "5"},
  };
  for (const auto& args : cases) {
    std::string line;
    for (const auto& a : args) line += (line.empty() ? "" : " ") + a;
    SCOPED_TRACE(line);
    const Result r = RunOstrilo(dir_, args);
    EXPECT_EQ(r.status, 255);
    const std::string expected = ParserText(args);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{});
  }
  // Two of them byte for byte, so that the comparison above cannot pass on empty texts.
  EXPECT_EQ(ParserText({" "}), std::string("There are not enough parameters.\n") + CommandLineParser::UsageText);
  EXPECT_EQ(ParserText({com, "4800", "8", "n", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1"}),
            "Parameter 2 is wrong.Unknown serial rate - 4800.\nPossible values are 9660, 14400, 19200, "
            "38400,57600, 115200, 230400, 460800, 921600\n,");
}

TEST_F(BatchTest, DeviceAndArchiveFailuresEndWithTheReadResult) {
  struct Case {
    const char* what;
    int address;
    std::vector<std::string> command;
    int status;
    std::string cause;  // the line on standard error
  };
  const Case cases[] = {
      {"no answer", 3, {"READ_VOLUME", "1"}, 256 - 3,
       "The device at address 3 does not answer, or its answers are garbled.\n"},
      {"no such volume", 1, {"READ_VOLUME", "99"}, 256 - 7,
       "Volume 99 is not in the archive of the device at address 1.\n"},
      // Volume 0 is read as volume 1: the text names the volume asked of the device.
      {"volume 0, read as 1", 1, {"READ_VOLUME", "0"}, 256 - 7,
       "Volume 1 is not in the archive of the device at address 1.\n"},
      {"no data in the interval", 1, {"READ_TIME_INTERVAL", "2001.01.01-00:00:00", "2001.01.02-00:00:00"}, 256 - 7,
       "The archive of the device at address 1 holds no records from 2001.01.01-00:00:00 to "
       "2001.01.02-00:00:00.\n"},
      {"interval ends before it starts", 1,
       {"READ_TIME_INTERVAL", "2030.01.02-00:00:00", "2030.01.01-00:00:00"}, 256 - 7,
       "The archive of the device at address 1 holds no records from 2030.01.02-00:00:00 to "
       "2030.01.01-00:00:00.\n"},
      {"analysis fails", 2, {"READ_VOLUME", "2"}, 256 - 8,
       "The device at address 2 gave a name without a firmware version vX.XX; its archive cannot be analysed.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = RunOstrilo(dir_, Args(c.address, "TXT", "out.txt", c.command));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
    if (c.address == 3) {
      EXPECT_NE(r.err.find("Class ModbusEngine: Rx timeout!"), std::string::npos) << r.err;
    }
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{});
  }
}

TEST_F(BatchTest, APortThatDoesNotOpenIsMinusTwoWithTheDeviceFileAndTheCause) {
  // A link to a device that is not there, as when an adapter is unplugged.
  const uint16_t com = testline::NextCom();
  testline::PortLink link(com, "/dev/ttyUSB-absent");
  ASSERT_TRUE(link.Ok());
  const std::string port = "COM" + std::to_string(com);
  Result r = RunOstrilo(dir_, {port, "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1"});
  EXPECT_EQ(r.status, 256 - 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Cannot open " + port + " (" + testline::PortsDir() + "/" + port + "): No such file"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(OutputFiles(), std::vector<std::string>{});

  // A number no device file belongs to.
  r = RunOstrilo(dir_, {"COM250", "115200", "8", "n", "1", "1", "TXT", "a.txt", "READ_VOLUME", "1"});
  EXPECT_EQ(r.status, 256 - 2);
  EXPECT_NE(r.err.find("Cannot open COM250: no device file belongs to it"), std::string::npos) << r.err;
}

TEST_F(BatchTest, PortFailureTextsNameTheFix) {
  EXPECT_EQ(PortOpenFailureText(33, "/dev/ttyUSB0", EACCES),
            "Cannot open COM33 (/dev/ttyUSB0): Permission denied. Serial devices belong to the group dialout: "
            "add your user to it with \"sudo usermod -aG dialout $USER\", then log out and in again.");
  EXPECT_NE(PortOpenFailureText(1, "/dev/ttyS0", EBUSY).find("Another program holds the port"), std::string::npos);
  EXPECT_NE(PortOpenFailureText(65, "/dev/ttyACM0", ENOENT).find("/dev/ttyACM0): No such file or directory"),
            std::string::npos);
}

TEST_F(BatchTest, AnOutputThatCannotBeWrittenIsMinusFourAndLeavesNoFile) {
  // The read comes first (the silent device at address 3 ends in -3 whatever the target), then a
  // target that cannot take the file ends in -4.
  fs::create_directory(dir_ / "folder");
  struct Case {
    std::string file;
    std::string cause;
  } cases[] = {
      {"missing/out.txt", "Cannot write the export \"missing/out.txt\": the folder \"missing\" does not exist.\n"},
      {"folder", "Cannot write the export \"folder\": it is a folder, not a file.\n"},
      {"folder/", "Cannot write the export \"folder/\": it is a folder, not a file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(RunOstrilo(dir_, Args(3, "TXT", c.file, {"READ_VOLUME", "1"})).status, 256 - 3);
    const Result r = RunOstrilo(dir_, Args(1, "TXT", c.file, {"READ_VOLUME", "6"}));
    EXPECT_EQ(r.status, 256 - 4) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.cause);
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  }
  fs::remove(dir_ / "folder");
  Result r;

  // Created, then the disk refuses more bytes: no half-written file under either name, and an
  // older export of that name stays as it was.
  for (const char* type : {"TXT", "XLS"}) {
    SCOPED_TRACE(type);
    { std::ofstream(dir_ / "out.dat") << "older export"; }
    r = RunOstrilo(dir_, Args(1, type, "out.dat", {"READ_VOLUME", "6"}), 2000);
    EXPECT_EQ(r.status, 256 - 4) << r.err;
    EXPECT_EQ(r.err, "Cannot write the export \"out.dat\": the file is larger than the system allows.\n");
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{"out.dat"});
    EXPECT_EQ(Slurp(dir_ / "out.dat"), "older export");
  }
}

// Only regular files are replaced. A link is followed to the file it names and stays a link;
// a pipe, /dev/null or a link to it gets the export in place; what is no file is refused.
TEST_F(BatchTest, FilesAreReplacedPipesAndDevicesWrittenInPlaceAndLinksFollowed) {
  const std::string golden = Slurp(TEST_DATA_DIR "/volume6.txt");
  fs::create_directory(dir_ / "real");
  { std::ofstream(dir_ / "real" / "old.txt") << "older export"; }
  fs::permissions(dir_ / "real" / "old.txt", fs::perms(0640));
  fs::create_symlink("real/old.txt", dir_ / "to-old.txt");
  fs::create_symlink(dir_ / "real" / "new.txt", dir_ / "to-new.txt");
  fs::create_symlink("/dev/null", dir_ / "to-null");
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0644), 0);

  Result r = RunOstrilo(dir_, Args(1, "TXT", "to-old.txt", {"READ_VOLUME", "6"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "to-old.txt"));
  EXPECT_EQ(Slurp(dir_ / "real" / "old.txt"), golden);
  // The replaced file keeps its modes.
  EXPECT_EQ(fs::status(dir_ / "real" / "old.txt").permissions(), fs::perms(0640));

  r = RunOstrilo(dir_, Args(1, "TXT", "to-new.txt", {"READ_VOLUME", "6"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "to-new.txt"));
  EXPECT_EQ(Slurp(dir_ / "real" / "new.txt"), golden);

  // A terminal, /dev/null or a pipe with a reader takes the export in place.
  for (const char* file : {"to-null", "/dev/null"}) {
    SCOPED_TRACE(file);
    r = RunOstrilo(dir_, Args(1, "TXT", file, {"READ_VOLUME", "6"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  {
    // The reader is there before the run looks: opened here, read on another thread.
    const int readEnd = open((dir_ / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);
    fcntl(readEnd, F_SETFL, fcntl(readEnd, F_GETFL) & ~O_NONBLOCK);
    std::string piped;
    std::atomic<bool> ended{false};
    std::thread reader([&] {
      char buffer[4096];
      // Before the writer comes, a read finds no writer and ends at once: wait for data.
      for (bool started = false;;) {
        const ssize_t n = read(readEnd, buffer, sizeof buffer);
        if (n > 0) {
          started = true;
          piped.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 && !started && !ended) {
          usleep(10000);
        } else if (n == 0 || errno != EINTR) {
          break;
        }
      }
    });
    r = RunOstrilo(dir_, Args(1, "TXT", "pipe", {"READ_VOLUME", "6"}));
    ended = true;
    reader.join();
    close(readEnd);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(piped, golden);
  }
  // The program's own standard output as a pipe: /dev/stdout leads there through a link that names
  // no path.
  {
    std::string command = "cd '" + dir_.string() + "' && '" OSTRILO_PROGRAM "'";
    for (const std::string& a : Args(1, "TXT", "/dev/stdout", {"READ_VOLUME", "6"})) command += " '" + a + "'";
    FILE* out = popen((command + " 2>stderr.txt; echo \"status $?\"").c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    pclose(out);
    EXPECT_EQ(text, golden + "status 0\n");
    EXPECT_EQ(Slurp(dir_ / "stderr.txt"), "");
    fs::remove(dir_ / "stderr.txt");
  }
  // A pipe nobody reads would hold the run for ever; a socket is no file at all.
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir_ / "sock").c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* file;
    const char* cause;
  } cases[] = {{"pipe", "it is a named pipe that nothing reads"},
               {"sock", "it is a socket, not a regular file, a character device or a named pipe"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The read comes first; then the target is refused.
    r = RunOstrilo(dir_, Args(1, "TXT", c.file, {"READ_VOLUME", "6"}));
    EXPECT_EQ(r.status, 256 - 4) << r.err;
    EXPECT_EQ(r.err, std::string("Cannot write the export \"") + c.file + "\": " + c.cause + ".\n");
  }
  close(sock);
  fs::remove(dir_ / "sock");
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "to-null"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Nothing left beside the targets.
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"pipe", "real", "to-new.txt", "to-null", "to-old.txt"}));
  size_t inReal = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_ / "real")) ++inReal;
  EXPECT_EQ(inReal, 2u);
}

// The arguments make one command line, split again at blanks: what the shell kept together or
// left empty does not decide the parameters.
TEST_F(BatchTest, TheCommandLineIsSplitAtBlanksWhateverTheShellGave) {
  const std::string golden = Slurp(TEST_DATA_DIR "/volume6.txt");
  // The whole line as one argument, runs of blanks included.
  Result r = RunOstrilo(dir_, {Com() + "  115200 8 n 1 1   TXT one.txt READ_VOLUME 6 "});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Slurp(dir_ / "one.txt"), golden);
  // Empty arguments are no parameters.
  r = RunOstrilo(dir_, Args(1, "TXT", "two.txt", {"", "READ_VOLUME", "", "6", ""}));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Slurp(dir_ / "two.txt"), golden);

  // A file name with a blank is two parameters: its second half is then the command, and wrong.
  fs::create_directory(dir_ / "my exports");
  const std::vector<std::string> blank = Args(1, "TXT", "my exports/volume6.txt", {"READ_VOLUME", "6"});
  r = RunOstrilo(dir_, blank);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, ParserText(blank));
  EXPECT_NE(r.out.find("Parameter 9 is wrong.Wrong command. - exports/volume6.txt."), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_empty(dir_ / "my exports"));
  // Numbers are read from their leading digits: the line is taken, and the meter has no volume 2.
  r = RunOstrilo(dir_, {Com() + "x", "115200abc", "8bits", "n", "1", "1", "TXT", "y.txt", "READ_VOLUME", "2abc"});
  EXPECT_EQ(r.status, 256 - 7) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"my exports", "one.txt", "two.txt"}));
}

// A read that loses the device (here the type query of the analysis, to garbled replies) fails with
// a line saying so and writes nothing; a read that goes through writes the records.
TEST_F(BatchTest, AReadThatLosesTheDeviceWritesNoFile) {
  const std::string golden = Slurp(TEST_DATA_DIR "/volume6.txt");
  int failures = 0;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    fs::remove(dir_ / "out.txt");
    const Result r = RunOstrilo(dir_, Args(4, "TXT", "out.txt", {"READ_VOLUME", "6"}));
    EXPECT_EQ(r.out, "");
    if (r.status == 0) {
      EXPECT_EQ(Slurp(dir_ / "out.txt"), golden);
    } else {
      ++failures;
      EXPECT_TRUE(r.status == 256 - 3 || r.status == 256 - 8) << r.status;
      EXPECT_TRUE(r.err.find("The device at address 4 ") != std::string::npos) << r.err;
      EXPECT_EQ(OutputFiles(), std::vector<std::string>{});
    }
  }
  // The first run of the suite's line is the one that lost the type query.
  EXPECT_GE(failures, 1);
}

TEST_F(BatchTest, SettingsFileIsOptionalAndLeftAlone) {
  // A settings file that names another port and holds garbage: the command line rules, the file
  // stays as it was.
  const std::string ini = "[Сеть]\nНомер порта=7\nСкорость обмена=abc\n\x01\x02 junk\n[Архив]\nПоследний прочитанный том=x\n";
  { std::ofstream(dir_ / "Ostrilo.ini", std::ios::binary) << ini; }
  const Result r = RunOstrilo(dir_, Args(1, "TXT", "volume.txt", {"READ_VOLUME", "6"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Slurp(dir_ / "Ostrilo.ini"), ini);
  EXPECT_EQ(Slurp(dir_ / "volume.txt"), Slurp(TEST_DATA_DIR "/volume6.txt"));
}

// The user's chart layout decides which channels the export holds. A layout without series gives
// a file without a data column, and says so. A layout with fewer series than the read has channels
// names those left out; an unreadable one is named with why.
TEST_F(BatchTest, TheLayoutDecidesTheColumnsAndSaysWhatItLeavesOut) {
  struct Case {
    std::string folder;  // empty: a file that is no chart
    std::string err;     // its start
  } cases[] = {
      {"layout_zero_series",
       "The chart layout shows none of the channels read: \"out.txt\" holds no data column.\n"},
      {"layout_two_series",
       "The chart layout shows 2 of 5 channels; not exported: Частота, Полная мощность, Активная мощность.\n"},
      {"layout_many_series",
       "The chart layout has 100 series for 7 channels: 93 series without a channel get no data and are "
       "written as empty columns.\n"},
      {"", "The chart layout \"user_cfg_vantor.kiv\" could not be read: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    if (c.folder.empty())
      std::ofstream(dir_ / "user_cfg_vantor.kiv") << "no chart at all";
    else
      UseLayout(c.folder);
    const Result r = RunOstrilo(dir_, Args(1, "TXT", "out.txt", {"READ_VOLUME", "6"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "out.txt"));
    fs::remove(dir_ / "out.txt");
  }
}

// A run ended while it writes the export leaves neither the export nor its hidden temporary file.
TEST_F(BatchTest, EndingSignalsDuringTheWriteRemoveTheTemporaryFile) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM,
                           SIGPROF, SIGPWR, SIGRTMIN + 3, SIGSEGV}) {
    SCOPED_TRACE(signal);
    const pid_t pid = fork();
    if (pid == 0) {
      const rlimit noCore{0, 0};  // SIGQUIT and SIGSEGV would leave a core file
      setrlimit(RLIMIT_CORE, &noCore);
      std::string reason;
      WriteExportFile((dir_ / "out.txt").string(),
                      [signal](const std::string& path) {
                        std::ofstream(path) << "half an export";
                        raise(signal);
                      },
                      &reason);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{});
  }
  // The handlers were the write's own: afterwards the signals end a process as before.
  std::string reason;
  EXPECT_TRUE(WriteExportFile((dir_ / "out.txt").string(), [](const std::string& path) { std::ofstream(path) << "x"; },
                              &reason))
      << reason;
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// An export is replaced when the process may write the file, and not otherwise: what decides is
// what the system lets this process do (root may write a read-only file), not the mode bits alone.
TEST_F(BatchTest, AnExportIsReplacedWhenTheProcessMayWriteIt) {
  const std::string golden = Slurp(TEST_DATA_DIR "/volume6.txt");
  { std::ofstream(dir_ / "out.txt") << "older export"; }
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(dir_ / "out.txt", readOnly);
  const int probe = open((dir_ / "out.txt").c_str(), O_WRONLY | O_CLOEXEC);
  const bool mayWrite = probe >= 0;
  if (probe >= 0) close(probe);
  const Result r = RunOstrilo(dir_, Args(1, "TXT", "out.txt", {"READ_VOLUME", "6"}));
  if (mayWrite) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(dir_ / "out.txt"), golden);
    EXPECT_EQ(fs::status(dir_ / "out.txt").permissions(), readOnly);
  } else {
    EXPECT_EQ(r.status, 256 - 4) << r.err;
    EXPECT_EQ(r.err, "Cannot write the export \"out.txt\": permission denied.\n");
    EXPECT_EQ(Slurp(dir_ / "out.txt"), "older export");
  }
  if (geteuid() != 0) return;

  // Run as root with another user's effective ids: a file of root's that this user may not write
  // is refused, even in a folder where the user could put another file in its place.
  fs::permissions(dir_, fs::perms(0755));
  fs::create_directory(dir_ / "shared");
  fs::permissions(dir_ / "shared", fs::perms(0777));
  const fs::path theirs = dir_ / "shared" / "out.txt";
  { std::ofstream(theirs) << "older export"; }
  fs::permissions(theirs, fs::perms(0644));
  const pid_t pid = fork();
  if (pid == 0) {
    if (setegid(65534) != 0 || seteuid(65534) != 0) _exit(10);
    std::string reason;
    const bool written =
        WriteExportFile(theirs.string(), [](const std::string& path) { std::ofstream(path) << "new export"; }, &reason);
    _exit(written ? 11 : reason == "Cannot write the export \"" + theirs.string() + "\": permission denied." ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Slurp(theirs), "older export");
}

}  // namespace
