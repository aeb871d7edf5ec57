#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ArchivePages.h"
#include "Modbus.h"
#include "SysUtils.h"
#include "Timeunit.h"

// Archive read results, passed on by the window and as the batch mode's exit code.
enum : int {
  ArchiveOk = 0,
  ArchiveNoDevice = -3,  // no answer, a communication failure or a page that could not be read
  ArchiveNoData = -7,    // no data for the period, no such volume or bad page numbers
  ArchiveBadInfo = -8,   // the archive analysis failed
};

// The page record of a volume's first and last page as the analysis found them.
struct VolumeRecord {
  TDFPageRecord FirstHeader;  // only the 16-byte page record is defined
  TDFPageRecord LastHeader;   // only the 16-byte page record is defined
  uint16_t FirstPage;
  uint16_t LastPage;
};

struct VolumeTable {
  static constexpr uint32_t Capacity = 8192;
  uint32_t First = 0;               // first volume covered, 0-based as the device counts
  uint32_t Last = 0;                // last volume covered
  VolumeRecord* Records = nullptr;  // the record of volume v is Records[v - First]
  uint32_t Count = 0;               // records read from First on by the analysis that built the table
};

// The read log: lines the window shows in its memo and the batch mode keeps to itself.
class TReadLog {
 public:
  virtual ~TReadLog() = default;
  virtual void Clear() { Lines.clear(); }
  virtual void Add(const std::string& line) { Lines.push_back(line); }
  // Shows what has been added so far at once (the window repaints its memo).
  virtual void Repaint() {}
  std::vector<std::string> Lines;
};

// How the last read of pages ended, so that a partial read is never shown as a whole one.
struct TReadOutcome {
  uint32_t Total = 0;     // pages the read was to cover; 0 when it ended before the pages
  uint32_t Read = 0;      // pages read
  uint32_t Failed = 0;    // pages that could not be read
  bool Stopped = false;   // ended by a stop before its last page
  bool Complete() const { return !Stopped && Failed == 0 && Read == Total; }
};

// Called once per volume of an analysis and once per page of a read, with the progress so far,
// always on the application's thread (the read itself may run beside it), like the log's calls:
// the window shows progress, the batch mode may. Setting the stop flag from it ends the loop.
using TArchivePump = std::function<void(uint32_t done, uint32_t total)>;

// The archive's own date-time form: short dates and full times ("dd/mm/yy hh:nn:ss" with the
// locale's separators). The log and the volume titles use it; once a volume line has been
// written, the window takes it as the program's form for the rest of the run.
TFormatSettings ArchiveDateFormat();
std::string ArchiveDateTimeText(TDateTime value);

// One instrument's archive: an image of the whole DataFlash and the volume table built by the
// analysis. Nothing here raises; failures are log lines and results.
class TArchive {
 public:
  static constexpr uint32_t PageCount = ::PageCount;
  static constexpr uint32_t PageSize = ::PageSize;
  static constexpr uint32_t NoVolumeLimit = 0xFFFFFFFE;

  TArchive(TModbus* modbus, THWTime* time, TArchivePump pump = {}, TReadLog* log = nullptr);
  ~TArchive();
  TArchive(const TArchive&) = delete;
  TArchive& operator=(const TArchive&) = delete;

  TDateTime StartTime = 0;
  TDateTime EndTime = 0;
  TDFPageRecord* PageBuffer = nullptr;  // PageCount page images, 0xFF where nothing was read
  uint8_t DeviceAddress = 1;
  uint8_t DeviceId = 0;
  uint32_t SelectedVolume = 0;
  uint32_t RangeFirst = 0;
  uint32_t RangeLast = NoVolumeLimit;
  bool VersionFlag = false;
  THWTime* Time;
  VolumeTable* Table;
  TModbus* Modbus;
  TArchivePump Pump;
  TReadLog* Log;
  std::atomic<bool> StopRequested{false};  // set from the window while the work runs beside it
  TReadOutcome LastRead;  // of the last ReadAll, ReadVolume or ReadTimeRange
  TReadOutcome ImageRead; // of the read whose pages the page image holds
  bool VolumeLogged = false;  // a volume line has been written to the log since start

  // Empty when the page image holds every page its read was to read; otherwise one line saying
  // how much of it is there, for the chart that shows it.
  std::string IncompleteNote() const;

  // The analysis: device type, firmware version, first and last volume, then each volume's pages.
  bool GetInfo(bool withLog);
  bool GetFullInfo(bool withLog);
  // a and b are 1-based volume numbers, in either order.
  bool GetInfoRange(bool withLog, uint32_t a, uint32_t b);

  // False for a volume outside First..Last or whose records were not read. A failed analysis that
  // got no volume numbers leaves the table as the last one built.
  bool GetVolumeRecord(uint32_t volume, VolumeRecord* out) const;
  void GetVolumeTimes(uint32_t volume, TDateTime* start, TDateTime* end) const;
  bool GetVolumeLimits(uint8_t address, uint32_t* first, uint32_t* last);
  bool GetVolumePages(uint8_t address, uint32_t volume, uint16_t* first, uint16_t* last);
  bool CheckDeviceVersion(uint8_t address);

  // Pages firstPage..lastPage in ring order into the page image: 0, -3 or -7. The image is
  // replaced only once a page has come: a read that brings none leaves it as it was.
  int ReadPages(uint16_t firstPage, uint16_t lastPage);
  void ClearPages();
  void Stop() { StopRequested = true; }
  void LogVolume(uint32_t volume);

  int ReadAll();
  int ReadVolume();
  int ReadTimeRange();
  bool FindFirstVolume(TDateTime* start, TDateTime* end, uint32_t* volume);
  bool FindLastVolume(TDateTime* start, TDateTime* end, uint32_t* volume);
  bool FindStartPage(TDateTime* start, uint32_t volume, uint16_t* page);
  bool FindEndPage(TDateTime* end, uint32_t volume, uint16_t* page);

  // The page image of one page number (0..8191).
  const uint8_t* PageBytes(uint16_t page) const {
    return reinterpret_cast<const uint8_t*>(&PageBuffer[page]);
  }

 private:
  void AddLine(const std::string& line);
  void ClearLog();
  void CallPump(uint32_t done, uint32_t total);
  // Starts a read: the log cleared, and what the page image is decoded with (device type, firmware
  // flag) kept until the read ends, to be put back when it brought no page, so that a refused read
  // leaves the archive as the chart shows it.
  [[nodiscard]] auto StartRead();
  bool HasVolume(uint32_t volume) const;
  TModbusStelvanFAT* FAT() const;
  TDateTime VolumeStart(uint32_t volume) const;
  TDateTime VolumeEnd(uint32_t volume) const;
  TDateTime VolumePeriod(uint32_t volume) const;
  uint32_t VolumeRecords(uint32_t volume) const;
  uint32_t RecordsPerPage(uint32_t volume) const;

  std::unique_ptr<TDFPageRecord[]> Pages;
  std::unique_ptr<VolumeRecord[]> RecordStore;
  std::unique_ptr<VolumeTable> TableStore;
};
