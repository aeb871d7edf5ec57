#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Commandlineparser.h"
#include "DateTime.h"

namespace {

struct Parsed {
  int result;
  std::string out;
};

// Parses the command line and returns what the parser printed; the parser's values are copied to
// *values.
Parsed ParseLine(const std::string& line, CommandLineParser* values = nullptr) {
  FILE* f = std::tmpfile();
  CommandLineParser p(f);
  int r = p.Parse(line);
  std::rewind(f);
  std::string out;
  char chunk[512];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
  std::fclose(f);
  if (values) *values = p;
  return {r, out};
}

std::string Join(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
  return line;
}

const std::string Usage = CommandLineParser::UsageText;
const std::string Good = "COM5 9600 8 n 1 1 XLS output.xls ";

}  // namespace

TEST(CommandLine, AcceptsTheUsageExamples) {
  CommandLineParser p;
  Parsed r = ParseLine("COM5 9600 8 n 1 1 XLS output.xls read_volume 4", &p);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(p.GetPort(), 5);
  EXPECT_EQ(p.GetBaudRate(), 9600u);
  EXPECT_EQ(p.GetByteSize(), 8);
  EXPECT_EQ(p.GetParity(), 0);
  EXPECT_EQ(p.GetStopBits(), 0);
  EXPECT_EQ(p.GetDevAddress(), 1);
  EXPECT_EQ(p.GetOutType(), CommandLineParser::otXLS);
  EXPECT_EQ(p.GetOutFile(), "output.xls");
  EXPECT_EQ(p.GetCommand(), CommandLineParser::cmdReadVolume);
  EXPECT_EQ(p.GetVolume(), 4u);

  r = ParseLine("  com12   19200 7 E 2 247 txt  out.txt READ_TIME_INTERVAL 1982.05.15-18:23:00 1984.5.3-6:45:0", &p);
  EXPECT_EQ(r.result, 0) << r.out;
  EXPECT_EQ(p.GetPort(), 12);
  EXPECT_EQ(p.GetParity(), 2);
  EXPECT_EQ(p.GetStopBits(), 2);
  EXPECT_EQ(p.GetDevAddress(), 247);
  EXPECT_EQ(p.GetOutType(), CommandLineParser::otTXT);
  EXPECT_EQ(p.GetCommand(), CommandLineParser::cmdReadTimeInterval);
  EXPECT_DOUBLE_EQ(p.GetStartTime(), EncodeDateTime(1982, 5, 15, 18, 23, 0, 0));
  EXPECT_DOUBLE_EQ(p.GetEndTime(), EncodeDateTime(1984, 5, 3, 6, 45, 0, 0));
}

TEST(CommandLine, ParityLettersInAnyCase) {
  const char* letters[] = {"n", "O", "e", "M", "s"};
  for (int i = 0; i < 5; ++i) {
    CommandLineParser p;
    Parsed r = ParseLine(std::string("COM1 9600 8 ") + letters[i] + " 1 1 TXT o.txt read_volume 1", &p);
    EXPECT_EQ(r.result, 0) << letters[i];
    EXPECT_EQ(p.GetParity(), i) << letters[i];
  }
}

// Every refused command line: the exact text printed, usage included where the grammar wants it.
TEST(CommandLine, RefusedLinesPrintTheirMessage) {
  struct Case {
    std::string line;
    std::string out;
  } cases[] = {
      {"", "There are not enough parameters.\n" + Usage},
      {"COM5 9600 8 n 1 1 XLS output.xls", "There are not enough parameters.\n" + Usage},
      {"LPT1 9600 8 n 1 1 XLS o read_volume 1",
       "Parameter 1 is wrong.Unknown COM-port - LPT1, It should be like COMx\n"},
      {"COM5 4800 8 n 1 1 XLS o read_volume 1",
       "Parameter 2 is wrong.Unknown serial rate - 4800.\nPossible values are 9660, 14400, 19200, 38400,57600, "
       "115200, 230400, 460800, 921600\n,"},
      {"COM5 9600 6 n 1 1 XLS o read_volume 1",
       "Parameter 3 is wrong.Data bits number is unsupported. - 6.\nPossible values are 7 or 8.\n,"},
      {"COM5 9600 8 x 1 1 XLS o read_volume 1",
       "Parameter 4 is wrong.Parity type is unknown. - x.\nPossible values are 'n' (none), 'o'(odd), 'e'(even), "
       "'m'(mark) and 's'(space).\n,"},
      {"COM5 9600 8 n 3 1 XLS o read_volume 1",
       "Parameter 5 is wrong.Stop bits number is unsupported. - 3.\nPossible values are 1 or 2.\n"},
      {"COM5 9600 8 n 1 248 XLS o read_volume 1",
       "Parameter 6 is wrong.Wrong device number. - 248.\nPossible values are from 1 to 247.\n,"},
      {"COM5 9600 8 n 1 0 XLS o read_volume 1",
       "Parameter 6 is wrong.Wrong device number. - 0.\nPossible values are from 1 to 247.\n,"},
      {"COM5 9600 8 n 1 1 CSV o read_volume 1",
       "Parameter 7 is wrong. Possible values are TXT and XLS. Actual valus is CSV\n"},
      {Good + "read_all 1",
       "Parameter 9 is wrong.Wrong command. - read_all.\nPossible values are READ_VOLUME and READ_TIME_INTERVAL.\n,"},
      {Good + "read_volume 4 5",
       "Too much parameters. Command READ_VOLUME needs only one additional parameter.\n" + Usage},
      {Good + "read_volume",
       "There are not enough parameters. Command READ_VOLUME needs one additional parameter.\n" + Usage},
      {Good + "read_time_interval 2017.01.03-00:00:00",
       "There are not enough parameters. Command READ_TIME_INVERVAL needs two additional parameters.\n" + Usage},
      {Good + "read_time_interval",
       "There are not enough parameters. Command READ_TIME_INVERVAL needs two additional parameters.\n" + Usage},
      {Good + "read_time_interval 2017.01.03 2017.01.04-00:00:00",
       "Date-Time format is wrong (2017.01.03). Only 3 from 6 fields have been read. It should be "
       "YYYY.MM.DD-HH:MM:SS\n"},
      {Good + "read_time_interval 2017.01.03-00:00:00 junk",
       "Date-Time format is wrong (junk). Only 0 from 6 fields have been read. It should be YYYY.MM.DD-HH:MM:SS\n"},
      {Good + "read_time_interval 03.01.2017-00:00:0 2017.01.04-00:00:00",
       "Date-Time format is wrong (03.01.2017-00:00:0). It should be DD.MM.YYYY-HH:MM:SS\n"},
      {Good + "read_time_interval 2017.13.01-00:00:00 2017.01.04-00:00:00",
       "Date-Time is wrong (2017.13.01-00:00:00). There is no such date or time.\n"},
      {Good + "read_time_interval 2017.04.31-00:00:00 2017.01.04-00:00:00",
       "Date-Time is wrong (2017.04.31-00:00:00). There is no such date or time.\n"},
      {Good + "read_time_interval 2017.01.01-00:00:00 2017.01.04-25:00:00",
       "Date-Time is wrong (2017.01.04-25:00:00). There is no such date or time.\n"},
      // A day-first time of full length reads as year 3, day 2017: no such date.
      {Good + "read_time_interval 03.01.2017-00:00:00 2017.01.04-00:00:00",
       "Date-Time is wrong (03.01.2017-00:00:00). There is no such date or time.\n"},
      {Good + "read_volume 1 2 3", "Too many parameters.\n" + Usage},
      {Good + "read_volume 1 2 3 4 5 6", "Too many parameters.\n" + Usage},
  };
  for (const Case& c : cases) {
    Parsed r = ParseLine(c.line);
    EXPECT_EQ(r.result, 1) << c.line;
    EXPECT_EQ(r.out, c.out) << c.line;
  }
}

// The first step splits the line at blanks, runs of them as one, with no quoting; up to eleven
// arguments are taken.
TEST(CommandLine, SplitArgsSplitsAtBlanksIntoUpToElevenArguments) {
  struct Case {
    std::string line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"    ", {}},
      {"a", {"a"}},
      {"  a   b ", {"a", "b"}},
      {"\"my file.txt\" 'x y'", {"\"my", "file.txt\"", "'x", "y'"}},
      {"a\tb", {"a\tb"}},
      {"1 2 3 4 5 6 7 8 9 10 11", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FILE* f = std::tmpfile();
    CommandLineParser p(f);
    EXPECT_EQ(p.SplitArgs(c.line), 0);
    EXPECT_EQ(p.GetArgCount(), int(c.args.size()));
    EXPECT_EQ(p.GetArgs(), c.args);
    EXPECT_EQ(std::ftell(f), 0);
    std::fclose(f);
  }
  FILE* f = std::tmpfile();
  CommandLineParser p(f);
  EXPECT_EQ(p.SplitArgs(" 1 2 3 4 5 6 7 8 9 10 11  12 "), 1);
  std::rewind(f);
  std::string out;
  for (int c; (c = std::fgetc(f)) != EOF;) out += char(c);
  std::fclose(f);
  EXPECT_EQ(out, "Too many parameters.\n" + Usage);
}

TEST(CommandLine, FailedStartTimeIsNotFollowedByTheEndTime) {
  Parsed r = ParseLine(Good + "read_time_interval bad also-bad");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.out.find("also-bad"), std::string::npos);
}

TEST(CommandLine, LongMessagesAreCutAt255Characters) {
  std::string port = "LPT" + std::string(400, '9');
  Parsed r = ParseLine(port + " 9600 8 n 1 1 XLS o read_volume 1");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.out.size(), 255u);
}

// Where the blanks fall decides the arguments: a file name with a blank is two of them, and a
// run of blanks is no empty argument.
TEST(CommandLine, BlanksSeparateTheArgumentsWhereverTheyStand) {
  CommandLineParser p;
  Parsed r = ParseLine("COM5 9600 8 n 1 1 TXT my exports/volume4.txt READ_VOLUME 4", &p);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.out,
            "Parameter 9 is wrong.Wrong command. - exports/volume4.txt.\nPossible values are READ_VOLUME and "
            "READ_TIME_INTERVAL.\n,");
  r = ParseLine("COM5 9600 8 n 1 1 TXT \"my exports/volume4.txt\" READ_VOLUME 4");
  EXPECT_EQ(r.out,
            "Parameter 9 is wrong.Wrong command. - exports/volume4.txt\".\nPossible values are READ_VOLUME and "
            "READ_TIME_INTERVAL.\n,");

  r = ParseLine("COM5  9600   8 n 1 1 TXT out.txt READ_VOLUME 4 ", &p);
  EXPECT_EQ(r.result, 0) << r.out;
  EXPECT_EQ(p.GetOutFile(), "out.txt");
  EXPECT_EQ(p.GetVolume(), 4u);
}

// Numbers are read from their leading digits; a text that begins with none reads as 0, which
// each parameter then takes or refuses as it would the number 0. The port's number is what
// follows "COM", and a time may be followed by other text.
TEST(CommandLine, NumbersAreReadFromTheirLeadingDigits) {
  const std::vector<std::string> good = {"COM5", "115200", "8", "n", "1", "1", "TXT", "o.txt", "READ_VOLUME", "2"};
  const std::vector<std::string> interval = {"COM5", "115200", "8", "n", "1", "1", "TXT", "o.txt",
                                             "READ_TIME_INTERVAL", "2017.01.03-00:00:00", "2017.01.04-00:00:00"};
  using Get = int64_t (*)(const CommandLineParser&);
  const Get port = [](const CommandLineParser& p) -> int64_t { return p.GetPort(); };
  const Get speed = [](const CommandLineParser& p) -> int64_t { return p.GetBaudRate(); };
  const Get bits = [](const CommandLineParser& p) -> int64_t { return p.GetByteSize(); };
  const Get stop = [](const CommandLineParser& p) -> int64_t { return p.GetStopBits(); };
  const Get address = [](const CommandLineParser& p) -> int64_t { return p.GetDevAddress(); };
  const Get volume = [](const CommandLineParser& p) -> int64_t { return p.GetVolume(); };
  struct Case {
    std::vector<std::string> base;
    size_t at;
    std::string value;
    Get get;
    int64_t expected;  // the value read, when accepted
    std::string out;   // the message, when refused
  } cases[] = {
      {good, 0, "COM5x", port, 5, ""},
      {good, 0, "com7", port, 7, ""},
      {good, 0, "COM0", port, 0, ""},
      {good, 0, "COMx", port, 0, ""},
      {good, 0, "COM", port, 0, ""},
      {good, 0, "COM300", port, 300, ""},
      {good, 0, "COM65541", port, 0, ""},  // no port rather than port 5 by wrapping round
      {good, 1, "115200abc", speed, 115200, ""},
      {good, 1, "abc", speed, 0,
       "Parameter 2 is wrong.Unknown serial rate - abc.\nPossible values are 9660, 14400, 19200, "
       "38400,57600, 115200, 230400, 460800, 921600\n,"},
      {good, 1, "4294977896", speed, 0,  // not 9600 by wrapping round
       "Parameter 2 is wrong.Unknown serial rate - 4294977896.\nPossible values are 9660, 14400, 19200, "
       "38400,57600, 115200, 230400, 460800, 921600\n,"},
      {good, 2, "8bits", bits, 8, ""},
      {good, 4, "1.5", stop, 0, ""},
      {good, 5, "1x", address, 1, ""},
      {good, 5, "+1", address, 0,
       "Parameter 6 is wrong.Wrong device number. - +1.\nPossible values are from 1 to 247.\n,"},
      {good, 9, "2abc", volume, 2, ""},
      {good, 9, "0", volume, 0, ""},  // the window's volume field makes it 1
      {good, 9, "abc", volume, 0, ""},
      {good, 9, "4294967295", volume, 4294967295, ""},
      {good, 9, "99999999999", volume, 4294967295, ""},  // past the largest: no such volume
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.base;
    args[c.at] = c.value;
    SCOPED_TRACE(c.value);
    CommandLineParser p;
    const Parsed r = ParseLine(Join(args), &p);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.result, c.out.empty() ? 0 : 1);
    if (c.out.empty()) {
      EXPECT_EQ(c.get(p), c.expected);
    }
  }
  // Six numbers of a time, then other text: the time is read.
  std::vector<std::string> args = interval;
  args[10] = "2017.01.04-00:00:00x";
  CommandLineParser p;
  EXPECT_EQ(ParseLine(Join(args), &p).result, 0);
  EXPECT_EQ(p.GetEndTime(), EncodeDate(2017, 1, 4));
}
