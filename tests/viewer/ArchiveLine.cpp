#include "ArchiveLine.h"

namespace archivetest {

std::string SlaveSpec(uint8_t address, const devsim::ArchiveOptions& a, const std::string& name) {
  std::string s = std::to_string(address) + ",type=" + std::to_string(a.deviceType) +
                  ",seed=" + std::to_string(a.seed) + ",volumes=" + std::to_string(a.volumes);
  if (a.pagesPerVolume) s += ",pages=" + std::to_string(a.pagesPerVolume);
  if (a.startPage >= 0) s += ",start=" + std::to_string(a.startPage);
  if (a.firstVolume) s += ",first=" + std::to_string(a.firstVolume);
  if (a.periodCode >= 0) s += ",period=" + std::to_string(a.periodCode);
  if (!a.newPeriodTable) s += ",oldtable";
  if (a.channelMask) s += ",mask=" + std::to_string(a.channelMask);
  if (a.recordSize) s += ",recsize=" + std::to_string(a.recordSize);
  if (a.badTime) s += ",badtime";
  if (!name.empty()) s += ",name=" + name;
  return s;
}

InProcessLine::InProcessLine(const devsim::SlaveOptions& slave, Rewrite rewrite)
    : slave_(slave),
      rewrite_(std::move(rewrite)),
      line_([this](const std::vector<uint8_t>& request) { return Answer(request); },
            testline::ScriptedSlave::Framing::ByLength) {}

std::vector<uint8_t> InProcessLine::Answer(const std::vector<uint8_t>& request) {
  devsim::Reply reply;
  if (request[0] != slave_.Address() || !slave_.Respond(request, &reply)) return {};
  if (rewrite_) {
    rewrite_(request, reply.bytes);
    if (reply.bytes.size() >= 2) {
      reply.bytes.resize(reply.bytes.size() - 2);
      devsim::AppendCrc(reply.bytes);
    }
  }
  return reply.bytes;
}

}  // namespace archivetest
