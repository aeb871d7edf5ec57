#pragma once
// Instruments for the archive reader's tests, beside the simulator program of tests/support: a
// simulated slave served inside the test process whose replies a test may rewrite (volume numbers
// and gaps the program never produces).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DevsimArchive.h"
#include "DevsimLine.h"
#include "DevsimSlave.h"

namespace archivetest {

// The simulator's slave option text for an archive: "ADDR,type=..,seed=..,...".
std::string SlaveSpec(uint8_t address, const devsim::ArchiveOptions& archive, const std::string& name = "");

// One simulated slave served in this process. `Rewrite` sees each request and the slave's reply
// (CRC included) and may change the reply; the CRC is made anew afterwards.
class InProcessLine {
 public:
  using Rewrite = std::function<void(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply)>;
  InProcessLine(const devsim::SlaveOptions& slave, Rewrite rewrite);

  bool Ok() const { return line_.Ok(); }
  uint16_t Com() const { return line_.Com(); }
  const devsim::Archive& GetArchive() const { return slave_.GetArchive(); }
  // Every request received so far (CRC included).
  std::vector<std::vector<uint8_t>> Requests() { return line_.Requests(); }

 private:
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& request);

  devsim::Slave slave_;
  Rewrite rewrite_;
  testline::ScriptedSlave line_;  // last: its thread uses the members above
};

}  // namespace archivetest
