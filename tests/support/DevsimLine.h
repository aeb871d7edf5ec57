#pragma once
// Lines for the device tests and the benchmarks, each on a pseudo-terminal published as COMn in a
// ports directory private to the process, where Pelvarin looks for it: the simulator program as a
// child process, or a slave scripted by the test and served by a thread of the test process.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Modbus.h"

namespace testline {

// The ports directory of this process: made on first use, PELVARIN_PORTS points at it, removed with
// all it holds when the process ends.
const std::string& PortsDir();

// A port number of its own for each line of a process, so links never collide; numbers come round
// again after a while, when the line that used one has long removed its link. 240-255 are never
// handed out: tests use them for absent ports.
uint16_t NextCom();

// The whole content of a file (empty when it cannot be read).
std::vector<uint8_t> ReadBytes(const std::string& path);

// A frame with its CRC appended.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame);

// A TModbus on COMn at 115200 baud 8N1 with a short end-of-frame silence (pseudo-terminals deliver a
// reply in one piece) and a reply window generous for loaded machines. Null when the port does not
// open.
std::unique_ptr<TModbus> Connect(uint16_t com, uint8_t attempts = 10, float replyTimeout = 2.0f,
                                 float frameSilence = 0.02f);

// One transaction of the simulator's log.
struct Frame {
  std::vector<uint8_t> request;  // CRC included
  std::vector<uint8_t> reply;    // empty when none was sent
  std::string note;              // what the simulator said of it: faults, "(no such slave)", ...
};

// The transactions of a simulator log, oldest first. Each line reads
// "<ms> rx <request bytes> [| tx <reply bytes>] [<fault>] [(<note>)]".
std::vector<Frame> ReadLog(const std::string& path);

// ostrilo-devsim as a child process serving one line, with every transaction logged.
class DevsimProcess {
 public:
  explicit DevsimProcess(uint16_t com = NextCom()) : com_(com) {}
  DevsimProcess(const DevsimProcess&) = delete;
  DevsimProcess& operator=(const DevsimProcess&) = delete;
  ~DevsimProcess() { Stop(); }

  // Starts the simulator with these options (slaves, faults, pacing, dumps); true once it reports
  // ready.
  bool Start(const std::vector<std::string>& options);
  // Ends the simulator; its log is complete afterwards.
  void Stop();

  uint16_t Com() const { return com_; }
  // Why Start failed.
  const std::string& Error() const { return error_; }
  // The pseudo-terminal the simulator serves, from its ready line.
  std::string PtsPath() const;
  // A path in the ports directory for files of this line (dumps, the log).
  std::string FilePath(const std::string& name) const;
  std::string LogPath() const { return FilePath("log.txt"); }
  // The transactions logged so far, oldest first.
  std::vector<Frame> Log() const { return ReadLog(LogPath()); }

 private:
  int pid_ = -1;
  uint16_t com_;
  std::string ready_;
  std::string error_;
};

// A pseudo-terminal in raw mode: the master side for the test (non-blocking), the other side kept
// open so that the line never hangs up between the opens of a program.
class PseudoTerminal {
 public:
  PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal();

  bool Ok() const { return master_ >= 0; }
  int Master() const { return master_; }
  // The device a program opens.
  const std::string& Path() const { return path_; }

 private:
  int master_ = -1;
  int keep_ = -1;
  std::string path_;
};

// COMn in the ports directory, a link to a device; removed again with the object.
class PortLink {
 public:
  PortLink(uint16_t com, const std::string& device);
  PortLink(const PortLink&) = delete;
  PortLink& operator=(const PortLink&) = delete;
  ~PortLink();

  bool Ok() const { return ok_; }

 private:
  std::string link_;
  bool ok_ = false;
};

// A slave scripted by the test: every request frame goes to the handler, whose bytes (if any) are
// sent back as they are, CRC and all.
class ScriptedSlave {
 public:
  using Handler = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& request)>;
  // How requests are told apart: a frame ends with a few milliseconds of quiet (the engine writes
  // each request in one piece), or it is as long as its function code says, and then one with a bad
  // CRC is dropped unseen and an incomplete one is dropped after a silence, as a slave would.
  enum class Framing { ByPause, ByLength };

  explicit ScriptedSlave(Handler handler, Framing framing = Framing::ByPause);
  ScriptedSlave(const ScriptedSlave&) = delete;
  ScriptedSlave& operator=(const ScriptedSlave&) = delete;
  ~ScriptedSlave();

  bool Ok() const { return link_.Ok(); }
  uint16_t Com() const { return com_; }
  // Every request received so far (CRC included).
  std::vector<std::vector<uint8_t>> Requests();
  // The requests once there are at least `count`, or when `most` has passed: a request that gets
  // no answer may still be on its way through the slave's thread when the engine gives up.
  std::vector<std::vector<uint8_t>> RequestsOnceThereAre(size_t count, std::chrono::milliseconds most);

 private:
  void Run();
  // Logs a request and sends the handler's reply.
  void Serve(const std::vector<uint8_t>& request);

  Handler handler_;
  Framing framing_;
  PseudoTerminal pty_;
  uint16_t com_;
  PortLink link_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> requests_;
  std::thread thread_;
};

}  // namespace testline
