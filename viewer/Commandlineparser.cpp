#include "Commandlineparser.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

const char* const CommandLineParser::UsageText =
    "\nUsage: \nOstrilo <port> <speed> <data-bits> <parity> <stop-bits> <dev addr> <type> <out-file> <cmd> "
    "<parameters>\n\n   <cmd>        - read_volume, read_time_interval\n   <parameters> - <volume_number> "
    "for "
    "read_volume command\n                - <start-time> <end-time> for read_time_interval "
    "command\n\nExamples: "
    "\n   Ostrilo COM5 9600 8 n 1 1 XLS output.xls read_volume 4\n   Ostrilo COM5 9600 8 n 1 1 TXT "
    "output.txt "
    "read_time_interval 1982.05.15-18:23:00 1984.05.03-06:45:00\n";

namespace {

// The value of the decimal digits a text begins with ("12abc" is 12); a text that does not begin
// with a digit is 0. A number too long for 32 bits stays above them instead of wrapping round
// into a value that would be taken (4294977896 is no 9600 baud).
int64_t LeadingNumber(const char* text) {
  int64_t v = 0;
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) v = std::min<int64_t>(v * 10 + (*p - '0'), int64_t{1} << 33);
  return v;
}

// Day-first times of this exact shape are told apart from the year-first pattern.
bool LooksDayFirst(const char* t) {
  return std::strlen(t) == 18 && t[2] == '.' && t[5] == '.' && t[10] == '-' && t[13] == ':' && t[16] == ':';
}

}  // namespace

void CommandLineParser::Message(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(FText, sizeof FText, format, ap);
  va_end(ap);
  PrintText();
}

void CommandLineParser::PrintText() {
  std::fputs(FText, FOut);
  std::fflush(FOut);
}

void CommandLineParser::PrintUsage() {
  std::fputs(UsageText, FOut);
  std::fflush(FOut);
}

int CommandLineParser::SplitArgs(const std::string& commandLine) {
  FArgs.clear();
  for (size_t at = 0; (at = commandLine.find_first_not_of(' ', at)) != std::string::npos;) {
    const size_t end = std::min(commandLine.find(' ', at), commandLine.size());
    FArgs.push_back(commandLine.substr(at, end - at));
    at = end;
  }
  FArgCount = static_cast<int>(FArgs.size());
  if (FArgCount > MaxArgs) {
    Message("Too many parameters.\n");
    PrintUsage();
    return 1;
  }
  return 0;
}

int CommandLineParser::ParsePort() {
  const char* a = FArgs[0].c_str();
  if (strncasecmp(a, "COM", 3) != 0) {
    Message("Parameter %d is wrong.Unknown COM-port - %s, It should be like COMx\n", 1, a);
    return 1;
  }
  // A number past the port numbers is no port (0), not another port by wrapping round.
  const int64_t n = LeadingNumber(a + 3);
  FPort = n <= 0xFFFF ? static_cast<uint16_t>(n) : 0;
  return 0;
}

int CommandLineParser::ParseBaudRate() {
  static const int64_t rates[] = {9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
  const int64_t v = LeadingNumber(FArgs[1].c_str());
  for (int64_t r : rates)
    if (r == v) {
      FBaudRate = static_cast<uint32_t>(v);
      return 0;
    }
  Message(
      "Parameter %d is wrong.Unknown serial rate - %s.\nPossible values are 9660, 14400, 19200, 38400,57600, "
      "115200, 230400, 460800, 921600\n,",
      2, FArgs[1].c_str());
  return 1;
}

int CommandLineParser::ParseByteSize() {
  const int64_t v = LeadingNumber(FArgs[2].c_str());
  if (v != 7 && v != 8) {
    Message("Parameter %d is wrong.Data bits number is unsupported. - %s.\nPossible values are 7 or 8.\n,", 3,
            FArgs[2].c_str());
    return 1;
  }
  FByteSize = static_cast<TByteSize>(v);
  return 0;
}

int CommandLineParser::ParseParity() {
  static const char* const names[] = {"N", "O", "E", "M", "S"};
  for (int i = 0; i < 5; ++i)
    if (strcasecmp(FArgs[3].c_str(), names[i]) == 0) {
      FParity = static_cast<TParity>(i);
      return 0;
    }
  Message(
      "Parameter %d is wrong.Parity type is unknown. - %s.\nPossible values are 'n' (none), 'o'(odd), "
      "'e'(even), 'm'(mark) and 's'(space).\n,",
      4, FArgs[3].c_str());
  return 1;
}

int CommandLineParser::ParseStopBits() {
  const int64_t v = LeadingNumber(FArgs[4].c_str());
  if (v != 1 && v != 2) {
    Message("Parameter %d is wrong.Stop bits number is unsupported. - %s.\nPossible values are 1 or 2.\n", 5,
            FArgs[4].c_str());
    return 1;
  }
  FStopBits = v == 1 ? 0 : 2;
  return 0;
}

int CommandLineParser::ParseDevAddress() {
  const int64_t v = LeadingNumber(FArgs[5].c_str());
  if (v < 1 || v > 247) {
    Message("Parameter %d is wrong.Wrong device number. - %s.\nPossible values are from 1 to 247.\n,", 6,
            FArgs[5].c_str());
    return 1;
  }
  FDevAddress = static_cast<uint8_t>(v);
  return 0;
}

int CommandLineParser::ParseOutType() {
  if (strcasecmp(FArgs[6].c_str(), "TXT") == 0) {
    FOutType = otTXT;
  } else if (strcasecmp(FArgs[6].c_str(), "XLS") == 0) {
    FOutType = otXLS;
  } else {
    Message("Parameter %d is wrong. Possible values are TXT and XLS. Actual valus is %s\n", 7,
            FArgs[6].c_str());
    return 1;
  }
  return 0;
}

int CommandLineParser::ParseCommand() {
  if (strcasecmp(FArgs[8].c_str(), "READ_VOLUME") == 0) {
    FCommand = cmdReadVolume;
  } else if (strcasecmp(FArgs[8].c_str(), "READ_TIME_INTERVAL") == 0) {
    FCommand = cmdReadTimeInterval;
  } else {
    Message(
        "Parameter %d is wrong.Wrong command. - %s.\nPossible values are READ_VOLUME and "
        "READ_TIME_INTERVAL.\n,",
        9, FArgs[8].c_str());
    return 1;
  }
  return 0;
}

int CommandLineParser::ParseCommandParams() {
  if (FCommand == cmdReadVolume) {
    if (FArgCount < 10) {
      Message("There are not enough parameters. Command READ_VOLUME needs one additional parameter.\n");
      PrintUsage();
      return 1;
    }
    if (FArgCount > 10) {
      Message("Too much parameters. Command READ_VOLUME needs only one additional parameter.\n");
      PrintUsage();
      return 1;
    }
    // A number past the volume numbers asks for the last one there can be (no such volume), not
    // for the volume it would wrap round to.
    FVolume = static_cast<uint32_t>(std::min<int64_t>(LeadingNumber(FArgs[9].c_str()), 0xFFFFFFFF));
    return 0;
  }
  if (FArgCount < 11) {
    Message("There are not enough parameters. Command READ_TIME_INVERVAL needs two additional parameters.\n");
    PrintUsage();
    return 1;
  }
  if (ParseDateTime(FArgs[9].c_str(), &FStartTime) != 0) return 1;
  return ParseDateTime(FArgs[10].c_str(), &FEndTime);
}

int CommandLineParser::ParseDateTime(const char* text, TDateTime* value) {
  if (LooksDayFirst(text)) {
    Message("Date-Time format is wrong (%s). It should be DD.MM.YYYY-HH:MM:SS\n", text);
    return 1;
  }
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Field widths keep an absurdly long number from overflowing.
  int n = std::sscanf(text, "%9d.%9d.%9d-%9d:%9d:%9d\n", &y, &mo, &d, &h, &mi, &s);
  if (n < 0) n = 0;
  if (n < 6) {
    Message(
        "Date-Time format is wrong (%s). Only %d from 6 fields have been read. It should be "
        "YYYY.MM.DD-HH:MM:SS\n",
        text, n);
    return 1;
  }
  // Six numbers that are no date or time (month 13, 31 April, hour 25) end here, not in the read.
  if (!TryEncodeDateTime(y, mo, d, h, mi, s, 0, *value)) {
    Message("Date-Time is wrong (%s). There is no such date or time.\n", text);
    return 1;
  }
  return 0;
}

int CommandLineParser::Parse(const std::string& commandLine) {
  if (SplitArgs(commandLine) != 0) return 1;
  AttachParentConsole();
  if (FArgCount < 9) {
    Message("There are not enough parameters.\n");
    PrintUsage();
    return 1;
  }
  if (ParsePort() || ParseBaudRate() || ParseByteSize() || ParseParity() || ParseStopBits() ||
      ParseDevAddress() || ParseOutType())
    return 1;
  FOutFile = FArgs[7];
  if (ParseCommand() || ParseCommandParams()) return 1;
  return 0;
}
