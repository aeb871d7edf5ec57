#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "DevsimArchive.h"

// One simulated instrument on the line: its memories, its archive and the faults it is told to
// make. Respond() turns a request frame into the reply frame, with no I/O, so it can be tested alone.
namespace devsim {

uint16_t Crc16(const uint8_t* data, size_t length);
void AppendCrc(std::vector<uint8_t>& frame);
bool CrcOk(const uint8_t* frame, size_t length);

// Expected length of a request frame (CRC included) from its first bytes; 0 when not yet known
// (too few bytes) and -1 when the function code has no fixed layout.
int RequestLength(const uint8_t* data, size_t length);

struct Faults {
  bool silent = false;    // never answers
  int exception = -1;     // answers every request with this exception code
  bool badCrc = false;    // a wrong CRC
  bool swapCrc = false;   // the CRC bytes in the wrong order
  int shortBy = 0;        // drops this many bytes off the end of the reply
  int longBy = 0;         // puts this many extra data bytes before the CRC (CRC still valid)
  int pauseMs = 0;        // a pause in the middle of the reply
  int lateMs = 0;         // answers this much later
  bool badEcho = false;   // the first field the reply repeats from the request is wrong (CRC valid)
  bool wrongSlave = false;     // the reply carries another slave address (CRC valid)
  bool wrongFunction = false;  // the reply carries another function code (CRC valid)
  int dropAfter = -1;     // stops answering after this many answered transactions
  int onlyFunction = -1;  // the faults above (but dropAfter) only hit this function code
  int onlyPage = -1;      // ... only DataFlash reads of this page
  int onlyOffset = -1;    // ... only DataFlash reads at this offset in the page (one chunk)
  int sharePercent = -1;  // ... only a random share of the requests, in percent; -1 all of them
  uint32_t shareSeed = 1; // seed of that choice: the same seed and requests, the same hits
  int count = -1;         // the faults hit only the first `count` matching requests; -1 always
};

struct SlaveOptions {
  uint8_t address = 1;
  ArchiveOptions archive;
  std::string name;  // empty: a default for the device type
  bool nameSet = false;
  Faults faults;
};

// Bytes of a reply and how to send it.
struct Reply {
  std::vector<uint8_t> bytes;
  int pauseAt = -1;  // index of the byte before which the pause goes
  int pauseMs = 0;
  int lateMs = 0;
  std::string fault;  // names the faults applied, for the log
};

class Slave {
 public:
  explicit Slave(const SlaveOptions& options);

  uint8_t Address() const { return options_.address; }
  uint8_t DeviceType() const { return options_.archive.deviceType; }
  const std::string& Name() const { return name_; }
  const Archive& GetArchive() const { return archive_; }
  std::vector<uint8_t>& Eeprom() { return eeprom_; }
  std::vector<uint8_t>& Sram() { return sram_; }
  bool Recording() const { return recording_; }
  unsigned Answered() const { return answered_; }

  // Handles one request frame addressed to this slave (or a broadcast), CRC already checked.
  // Returns false when nothing is to be sent.
  bool Respond(const std::vector<uint8_t>& request, Reply* reply);

  // The two live channel values in SRAM change with every request.
  void Tick();

  static const unsigned kEepromSize = 4096;
  static const unsigned kSramSize = 1024;

 private:
  std::vector<uint8_t> Handle(const std::vector<uint8_t>& request);
  std::vector<uint8_t> Exception(uint8_t function, uint8_t code) const;
  bool FaultApplies(const std::vector<uint8_t>& request);

  SlaveOptions options_;
  Archive archive_;
  std::string name_;
  std::vector<uint8_t> eeprom_;
  std::vector<uint8_t> sram_;
  bool recording_ = true;
  unsigned answered_ = 0;
  unsigned faultHits_ = 0;
  uint64_t ticks_ = 0;
  std::mt19937 shareDraw_;
};

// The factory settings of the recorder's configuration, as the EEPROM of a new instrument holds them.
void FillDefaultEeprom(std::vector<uint8_t>& eeprom);

std::string DefaultName(uint8_t deviceType);

// Whether a recorder with this type and name reads period codes through the older table: a type-5
// name that ends in a version below v1.40 ("...v1.39").
bool UsesOldPeriodTable(uint8_t deviceType, const std::string& name);

}  // namespace devsim
