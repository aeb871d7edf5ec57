#pragma once
// Instruments on a pseudo-terminal for the device tests: the simulator program as a child process, or a
// scripted slave inside the test for replies the simulator does not make. Both publish COMn in a ports
// directory private to the test process, where Pelvarin looks for it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Modbus.h"

namespace linetest {

// The ports directory of this process (created on first use, PELVARIN_PORTS points at it).
const std::string& PortsDir();
// A port number no other line of this process uses.
uint16_t NextCom();

// Opens a TModbus on COMn with short frame silence and a generous reply window.
std::unique_ptr<TModbus> Connect(uint16_t com, uint8_t attempts = 10, float replyTimeout = 2.0f);

struct Frame {
  std::vector<uint8_t> request;  // CRC included
  std::vector<uint8_t> reply;    // empty when none was sent
  std::string note;
};

// ostrilo-devsim on its own pseudo-terminal, with a transaction log.
class Devsim {
 public:
  Devsim() = default;
  Devsim(const Devsim&) = delete;
  Devsim& operator=(const Devsim&) = delete;
  ~Devsim();

  // Starts the simulator with these options (slaves, faults, --dump) as COMn (n = `com`, or a fresh
  // number when 0); true once it is ready.
  bool Start(const std::vector<std::string>& options, uint16_t com = 0);
  void Stop();
  uint16_t Com() const { return com_; }
  const std::string& Error() const { return error_; }
  // The transactions logged so far, oldest first.
  std::vector<Frame> Log() const;
  // A path in the ports directory for files of this line (dumps).
  std::string FilePath(const std::string& name) const;

 private:
  int pid_ = -1;
  uint16_t com_ = 0;
  std::string logPath_;
  std::string error_;
};

// A slave scripted by the test: every request frame goes to the handler, whose bytes (if any) are sent
// back as they are, CRC and all.
class ScriptedSlave {
 public:
  using Handler = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& request)>;
  explicit ScriptedSlave(Handler handler);
  ScriptedSlave(const ScriptedSlave&) = delete;
  ScriptedSlave& operator=(const ScriptedSlave&) = delete;
  ~ScriptedSlave();

  bool Ok() const { return master_ >= 0; }
  uint16_t Com() const { return com_; }
  std::vector<std::vector<uint8_t>> Requests();

 private:
  void Run();

  Handler handler_;
  int master_ = -1;
  int keep_ = -1;
  uint16_t com_ = 0;
  std::string link_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> requests_;
  std::thread thread_;
};

// A frame with its CRC appended.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame);
std::string Hex(const std::vector<uint8_t>& bytes);

}  // namespace linetest
