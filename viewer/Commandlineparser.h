#pragma once
// The batch mode's command line:
//   Ostrilo <port> <speed> <data-bits> <parity> <stop-bits> <dev addr> <type> <out-file> <cmd> <parameters>
// The command line is one text split at blanks: runs of blanks count as one and there is no
// quoting, so a file name cannot hold a blank. Each step prints its own message (through a 256-byte
// buffer) and the usage text where the grammar calls for it; the caller ends the process with -1
// when Parse fails.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Comport.h"
#include "DateTime.h"

class CommandLineParser {
 public:
  static constexpr int MaxArgs = 11;

  enum TOutType { otTXT = 1, otXLS = 2 };
  enum TCommand { cmdReadVolume = 1, cmdReadTimeInterval = 2 };

  // Messages go to this stream (standard output unless a test redirects them).
  explicit CommandLineParser(FILE* out = stdout) : FOut(out) {}

  // 0 when the command line (without the program name) was accepted, 1 otherwise.
  int Parse(const std::string& commandLine);

  void PrintText();
  void PrintUsage();
  // Our messages already reach the calling shell's terminal through the inherited standard output.
  void AttachParentConsole() {}

  // Splits the command line at blanks; more than MaxArgs arguments are refused.
  int SplitArgs(const std::string& commandLine);
  int ParsePort();
  int ParseBaudRate();
  int ParseByteSize();
  int ParseParity();
  int ParseStopBits();
  int ParseDevAddress();
  int ParseOutType();
  int ParseCommand();
  int ParseCommandParams();
  int ParseDateTime(const char* text, TDateTime* value);

  int GetArgCount() const { return FArgCount; }
  const std::vector<std::string>& GetArgs() const { return FArgs; }
  uint16_t GetPort() const { return FPort; }
  uint32_t GetBaudRate() const { return FBaudRate; }
  TByteSize GetByteSize() const { return FByteSize; }
  TParity GetParity() const { return FParity; }
  TStopBits GetStopBits() const { return FStopBits; }
  uint8_t GetDevAddress() const { return FDevAddress; }
  int GetOutType() const { return FOutType; }
  const std::string& GetOutFile() const { return FOutFile; }
  int GetCommand() const { return FCommand; }
  uint32_t GetVolume() const { return FVolume; }
  TDateTime GetStartTime() const { return FStartTime; }
  TDateTime GetEndTime() const { return FEndTime; }

  static const char* const UsageText;

 private:
  // Formats into the message buffer (cut at 255 characters) and prints it.
  void Message(const char* format, ...) __attribute__((format(printf, 2, 3)));

  FILE* FOut;
  char FText[256] = {};
  int FArgCount = 0;
  std::vector<std::string> FArgs;
  uint16_t FPort = 0;
  uint32_t FBaudRate = 0;
  TByteSize FByteSize = 8;
  TParity FParity = 0;
  TStopBits FStopBits = 0;
  uint8_t FDevAddress = 0;
  int FOutType = 0;
  std::string FOutFile;
  int FCommand = 0;
  uint32_t FVolume = 0;
  TDateTime FStartTime = 0;
  TDateTime FEndTime = 0;
};

// Exit codes of a batch run.
enum TBatchExitCode {
  beOk = 0,
  beBadCommandLine = -1,
  bePortNotOpened = -2,
  beNoAnswer = -3,
  beFileNotCreated = -4,
  beExporterNotCreated = -6,
  beNoData = -7,
  beAnalysisFailed = -8,
};
