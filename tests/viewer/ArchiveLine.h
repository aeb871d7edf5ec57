#pragma once
// Instruments for the archive reader's tests: the simulator program on a pseudo-terminal, or a
// simulated slave served inside the test process whose replies a test may rewrite (volume numbers
// and gaps the program never produces). Both publish COMn in a ports directory private to the test
// process, where Pelvarin looks for it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DevsimArchive.h"
#include "DevsimSlave.h"
#include "Modbus.h"

namespace archivetest {

// The ports directory of this process (PELVARIN_PORTS points at it).
const std::string& PortsDir();
uint16_t NextCom();

// The simulator's slave option text for an archive: "ADDR,type=..,seed=..,...".
std::string SlaveSpec(uint8_t address, const devsim::ArchiveOptions& archive, const std::string& name = "");

// A TModbus on COMn at 115200 baud with a short end-of-frame silence (pseudo-terminals deliver a
// reply in one piece) and a generous reply window for loaded machines.
std::unique_ptr<TModbus> Connect(uint16_t com, uint8_t attempts = 10, float replyTimeout = 2.0f);

// ostrilo-devsim as a child process, with DataFlash dumps of its slaves.
class DevsimProgram {
 public:
  DevsimProgram() = default;
  DevsimProgram(const DevsimProgram&) = delete;
  DevsimProgram& operator=(const DevsimProgram&) = delete;
  ~DevsimProgram() { Stop(); }

  // `slaves`: one option text per slave (SlaveSpec); `extra`: further line options. Each slave's
  // DataFlash is dumped to a file before the line is served.
  bool Start(const std::vector<std::string>& slaves, const std::vector<std::string>& extra = {});
  void Stop();
  uint16_t Com() const { return com_; }
  const std::string& Error() const { return error_; }
  // The DataFlash image the simulator dumped for a slave (8192 x 528 bytes; empty when missing).
  std::vector<uint8_t> Dump(uint8_t address) const;
  std::string LogPath() const { return logPath_; }

 private:
  int pid_ = -1;
  uint16_t com_ = 0;
  std::string logPath_;
  std::string error_;
  std::vector<uint8_t> addresses_;
};

// One simulated slave served in this process. `Rewrite` sees each request and the slave's reply
// (CRC included) and may change the reply; the CRC is made anew afterwards.
class InProcessLine {
 public:
  using Rewrite = std::function<void(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply)>;
  InProcessLine(const devsim::SlaveOptions& slave, Rewrite rewrite);
  InProcessLine(const InProcessLine&) = delete;
  InProcessLine& operator=(const InProcessLine&) = delete;
  ~InProcessLine();

  bool Ok() const { return master_ >= 0; }
  uint16_t Com() const { return com_; }
  const devsim::Archive& GetArchive() const { return slave_.GetArchive(); }
  // Every request received so far (CRC included).
  std::vector<std::vector<uint8_t>> Requests();

 private:
  void Run();

  devsim::Slave slave_;
  Rewrite rewrite_;
  int master_ = -1;
  int keep_ = -1;
  uint16_t com_ = 0;
  std::string link_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> requests_;
  std::thread thread_;
};

}  // namespace archivetest
