#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DevsimSlave.h"

// The line: a pseudo-terminal published as COMn in a ports directory, with slaves listening on it.
namespace devsim {

struct LineOptions {
  std::string portsDir;
  unsigned com = 1;
  uint32_t baud = 9600;
  unsigned bitsPerChar = 10;  // 10 for 8N1, 11 with parity or two stop bits
  bool pace = false;          // send bytes at the line's rate and let requests take their time
  double turnaroundMs = 1.0;  // from the end of a request to the first byte of the reply
  std::string logPath;
};

class Server {
 public:
  Server(const LineOptions& line, std::vector<SlaveOptions> slaves);
  ~Server();

  // Creates the pseudo-terminal and the COMn link. False with a message in `error` on failure.
  bool Open(std::string* error);
  const std::string& PtsPath() const { return ptsPath_; }
  const std::string& LinkPath() const { return linkPath_; }
  Slave* FindSlave(uint8_t address);

  // Serves until `stop` becomes true.
  void Run(const std::atomic<bool>& stop);

 private:
  double CharSeconds() const { return static_cast<double>(line_.bitsPerChar) / line_.baud; }
  void HandleFrame(const std::vector<uint8_t>& frame, double frameEnd);
  void Send(const Reply& reply, double start);
  void Log(const std::vector<uint8_t>& request, const Reply* reply, const char* note);

  LineOptions line_;
  std::vector<std::unique_ptr<Slave>> slaves_;
  int master_ = -1;
  int slaveKeep_ = -1;  // our own descriptor of the terminal side, so the line never hangs up
  std::string ptsPath_;
  std::string linkPath_;
  FILE* log_ = nullptr;
  const std::atomic<bool>* stop_ = nullptr;
  double started_ = 0;
};

// Monotonic seconds.
double Now();
void SleepUntil(double when);

}  // namespace devsim
