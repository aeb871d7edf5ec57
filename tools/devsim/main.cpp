// ostrilo-devsim: a simulated instrument line for tests, benchmarks and demonstrations.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "DevsimServer.h"

namespace {

const char kHelp[] = R"(Usage: ostrilo-devsim --ports DIR [options] [--slave SPEC]...

A Modbus RTU slave line on a pseudo-terminal. The terminal is published as DIR/COMn (a symbolic
link to /dev/pts/N); Pelvarin finds it when PELVARIN_PORTS=DIR. When ready the program prints one
line on stdout:
  ready COMn /dev/pts/N
and serves until SIGINT or SIGTERM, then removes the link.

Line options:
  --ports DIR          directory for the COMn link (required unless only dumping)
  --com N              port number n of COMn (default 1)
  --baud RATE          line rate for pacing and frame gaps (default 9600)
  --bits 10|11         bits per character on the line: 10 for 8N1, 11 with parity or 2 stop bits
  --pace               send reply bytes at the line rate and let requests take their line time
  --turnaround MS      from the end of a request to the reply's first byte (default 1, fractions ok)
  --log FILE           write every transaction (time in ms, request, reply, faults) to FILE
  --dump ADDR:FILE     write the DataFlash image of slave ADDR (8192 x 528 bytes) to FILE
  --dump-only          exit after the dumps instead of serving
  --exit-with-parent   end when the parent process ends
  --help               this text

Slaves: --slave ADDR[,KEY=VALUE|FLAG]...  (default: one slave, address 1, type 5)
  Device and archive (the archive: volumes of consecutive pages in the ring of 8192 pages of
  528 bytes, time stamps advancing by records x period, 5 min to 3 h between volumes, the last
  page of each volume partly filled, every other page erased to 0xFF):
    type=N             device type code answered to identification (5, 6, 10, others; 255 answers
                       identification with an exception) (default 5)
    name=TEXT          device name (bytes as given, sent with its NUL); defaults per type, e.g.
                       type 5 "Stelvan-2 v1.40" (a name cannot hold a comma)
    seed=N             seed of the archive (default 1); same seed and options, same image
    volumes=N          number of volumes (default 3; 0 gives an empty archive)
    pages=N            pages per volume (default from the seed, 2..12)
    start=PAGE         first page of the oldest volume (default: the second volume wraps 8191 -> 0)
    first=N            number of the oldest volume (default from the seed, 1..20)
    period=CODE        record period code (default from the seed, 1 s .. 1 min)
    oldtable           period codes of firmware before 1.40 (code 0 = 1 s); default for names
                       ending in a version below v1.40
    mask=N             type 10: channel mask (default from the seed)
    recsize=N          type 10: record size in bytes (default 4 per channel)
    badtime            the second page of each volume has month 13 and hour 24
    nan                some records hold NaN, +Inf and -Inf
  Faults (hit every request unless func= or count= narrow them):
    silent             no answer
    exception=CODE     an exception reply (function code | 0x80) with CODE
    badcrc             a wrong CRC
    swapcrc            the CRC bytes in the wrong order
    short=N            the reply N bytes short
    long=N             N extra data bytes before a valid CRC
    pause=MS           a pause of MS in the middle of the reply
    late=MS            the reply MS later
    badecho            the first field the reply repeats of the request (address, page,
                       command, query) is wrong, under a valid CRC
    wrongslave         the reply carries another slave address, under a valid CRC
    wrongfunc          the reply carries another function code, under a valid CRC
    dropafter=N        no answer at all after N answered transactions
    func=F             the faults only hit requests with function code F
    page=P             the faults only hit DataFlash reads of page P
    offset=N           the faults only hit DataFlash reads at offset N in the page (one chunk)
    share=PERCENT      the faults only hit a random share of the matching requests
    shareseed=N        seed of that share (default 1): same seed and requests, same hits
    count=N            the faults only hit the first N matching requests (count=1: once)

Served function codes: 100 read EEPROM, 101 write EEPROM, 102 read DataFlash, 104 read SRAM,
106 read SRAM direct, 108 service commands 1-8 (7 device name, 8 device type), 109 first and
last volume (1, 2), first and last page of a volume (3, 4; 0xFFFF for none). Other addresses,
broadcasts (carried out, not answered) and frames with a bad CRC get no answer.
)";

std::atomic<bool> gStop{false};
void OnSignal(int) {
  gStop = true;
}

bool ParseInt(const std::string& text, long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0') return false;
  *out = v;
  return true;
}

bool ParseSlave(const std::string& spec, devsim::SlaveOptions* s, std::string* error) {
  std::stringstream in(spec);
  std::string item;
  bool first = true;
  bool tableSet = false;
  while (std::getline(in, item, ',')) {
    if (first) {
      long a;
      if (!ParseInt(item, &a) || a < 1 || a > 247) {
        *error = "slave address must be 1..247: " + item;
        return false;
      }
      s->address = static_cast<uint8_t>(a);
      first = false;
      continue;
    }
    const auto eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    long v = 0;
    const bool numeric = ParseInt(value, &v);
    auto need = [&](long lo, long hi) {
      if (!numeric || v < lo || v > hi) {
        *error = "bad value for " + key + ": '" + value + "'";
        return false;
      }
      return true;
    };
    auto& a = s->archive;
    auto& f = s->faults;
    if (key == "type") {
      if (!need(0, 255)) return false;
      a.deviceType = static_cast<uint8_t>(v);
    } else if (key == "name") {
      s->name = value;
      s->nameSet = true;
    } else if (key == "seed") {
      if (!need(0, 0xFFFFFFFFL)) return false;
      a.seed = static_cast<uint32_t>(v);
    } else if (key == "volumes") {
      if (!need(0, 1000)) return false;
      a.volumes = static_cast<unsigned>(v);
    } else if (key == "pages") {
      if (!need(1, 8192)) return false;
      a.pagesPerVolume = static_cast<unsigned>(v);
    } else if (key == "start") {
      if (!need(0, 8191)) return false;
      a.startPage = static_cast<int>(v);
    } else if (key == "first") {
      if (!need(0, 0xFFFFFFFEL)) return false;
      a.firstVolume = static_cast<uint32_t>(v);
    } else if (key == "period") {
      if (!need(0, 255)) return false;
      a.periodCode = static_cast<int>(v);
    } else if (key == "oldtable") {
      a.newPeriodTable = false;
      tableSet = true;
    } else if (key == "mask") {
      if (!need(1, 255)) return false;
      a.channelMask = static_cast<uint8_t>(v);
    } else if (key == "recsize") {
      if (!need(1, 255)) return false;
      a.recordSize = static_cast<uint8_t>(v);
    } else if (key == "badtime") {
      a.badTime = true;
    } else if (key == "nan") {
      a.specialValues = true;
    } else if (key == "silent") {
      f.silent = true;
    } else if (key == "exception") {
      if (!need(0, 255)) return false;
      f.exception = static_cast<int>(v);
    } else if (key == "badcrc") {
      f.badCrc = true;
    } else if (key == "swapcrc") {
      f.swapCrc = true;
    } else if (key == "short") {
      if (!need(1, 255)) return false;
      f.shortBy = static_cast<int>(v);
    } else if (key == "long") {
      if (!need(1, 255)) return false;
      f.longBy = static_cast<int>(v);
    } else if (key == "pause") {
      if (!need(1, 60000)) return false;
      f.pauseMs = static_cast<int>(v);
    } else if (key == "late") {
      if (!need(1, 60000)) return false;
      f.lateMs = static_cast<int>(v);
    } else if (key == "badecho") {
      f.badEcho = true;
    } else if (key == "wrongslave") {
      f.wrongSlave = true;
    } else if (key == "wrongfunc") {
      f.wrongFunction = true;
    } else if (key == "page") {
      if (!need(0, 8191)) return false;
      f.onlyPage = static_cast<int>(v);
    } else if (key == "offset") {
      if (!need(0, 527)) return false;
      f.onlyOffset = static_cast<int>(v);
    } else if (key == "share") {
      if (!need(0, 100)) return false;
      f.sharePercent = static_cast<int>(v);
    } else if (key == "shareseed") {
      if (!need(0, 0xFFFFFFFFL)) return false;
      f.shareSeed = static_cast<uint32_t>(v);
    } else if (key == "dropafter") {
      if (!need(0, 1000000000L)) return false;
      f.dropAfter = static_cast<int>(v);
    } else if (key == "func") {
      if (!need(0, 255)) return false;
      f.onlyFunction = static_cast<int>(v);
    } else if (key == "count") {
      if (!need(0, 1000000000L)) return false;
      f.count = static_cast<int>(v);
    } else {
      *error = "unknown slave option: " + key;
      return false;
    }
  }
  if (first) {
    *error = "empty slave description";
    return false;
  }
  if (!tableSet) {
    const std::string name = s->nameSet ? s->name : devsim::DefaultName(s->archive.deviceType);
    s->archive.newPeriodTable = !devsim::UsesOldPeriodTable(s->archive.deviceType, name);
  }
  return true;
}

int Fail(const std::string& message) {
  std::cerr << "ostrilo-devsim: " << message << std::endl;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  devsim::LineOptions line;
  std::vector<devsim::SlaveOptions> slaves;
  std::vector<std::pair<long, std::string>> dumps;
  bool dumpOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string value;
    long v = 0;
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    } else if (arg == "--ports") {
      if (!next(&line.portsDir)) return Fail("--ports needs a directory");
    } else if (arg == "--com") {
      if (!next(&value) || !ParseInt(value, &v) || v < 1 || v > 255) return Fail("--com needs 1..255");
      line.com = static_cast<unsigned>(v);
    } else if (arg == "--baud") {
      if (!next(&value) || !ParseInt(value, &v) || v < 50 || v > 4000000) return Fail("--baud needs a rate");
      line.baud = static_cast<uint32_t>(v);
    } else if (arg == "--bits") {
      if (!next(&value) || !ParseInt(value, &v) || (v != 10 && v != 11)) return Fail("--bits needs 10 or 11");
      line.bitsPerChar = static_cast<unsigned>(v);
    } else if (arg == "--pace") {
      line.pace = true;
    } else if (arg == "--turnaround") {
      char* end = nullptr;
      if (!next(&value)) return Fail("--turnaround needs milliseconds");
      line.turnaroundMs = std::strtod(value.c_str(), &end);
      if (*end || line.turnaroundMs < 0) return Fail("--turnaround needs milliseconds");
    } else if (arg == "--log") {
      if (!next(&line.logPath)) return Fail("--log needs a file");
    } else if (arg == "--dump") {
      if (!next(&value)) return Fail("--dump needs ADDR:FILE");
      const auto colon = value.find(':');
      if (colon == std::string::npos || !ParseInt(value.substr(0, colon), &v))
        return Fail("--dump needs ADDR:FILE");
      dumps.emplace_back(v, value.substr(colon + 1));
    } else if (arg == "--dump-only") {
      dumpOnly = true;
    } else if (arg == "--exit-with-parent") {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() == 1) return 0;
    } else if (arg == "--slave") {
      devsim::SlaveOptions s;
      std::string error;
      if (!next(&value)) return Fail("--slave needs a slave description");
      if (!ParseSlave(value, &s, &error)) return Fail(error);
      for (const auto& other : slaves)
        if (other.address == s.address)
          return Fail("slave address given twice: " + std::to_string(s.address));
      slaves.push_back(s);
    } else {
      return Fail("unknown option " + arg + " (see --help)");
    }
  }
  if (slaves.empty()) {
    devsim::SlaveOptions s;
    std::string error;
    ParseSlave("1", &s, &error);
    slaves.push_back(s);
  }
  if (line.portsDir.empty() && !dumpOnly) return Fail("--ports is required (see --help)");

  devsim::Server server(line, slaves);
  for (const auto& [address, path] : dumps) {
    devsim::Slave* slave = server.FindSlave(static_cast<uint8_t>(address));
    if (!slave) return Fail("--dump: no slave " + std::to_string(address));
    FILE* f = std::fopen(path.c_str(), "wb");
    const auto& flash = slave->GetArchive().flash;
    if (!f || std::fwrite(flash.data(), 1, flash.size(), f) != flash.size() || std::fclose(f) != 0)
      return Fail("cannot write " + path);
  }
  if (dumpOnly) return 0;

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::string error;
  if (!server.Open(&error)) return Fail(error);
  std::cout << "ready COM" << line.com << " " << server.PtsPath() << std::endl;
  server.Run(gStop);
  return 0;
}
