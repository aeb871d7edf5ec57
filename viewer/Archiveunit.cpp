#include "Archiveunit.h"

#include <algorithm>
#include <cstring>

#include "ArchivePages.h"
#include "Devicethread.h"
#include "ScopeGuard.h"

namespace {
constexpr uint16_t BadPage = 0xFFFF;
constexpr uint32_t BadVolume = 0xFFFFFFFF;

std::string Num(uint64_t n) {
  return std::to_string(n);
}

// The families whose firmware has no version check. Their flag is set, not kept: kept, it would be
// whatever the instrument analysed before left, and the same archive would decode to other times
// after an instrument with older firmware. They count their period codes from 100 ms, like type 5
// from firmware 1.40 on.
bool FixedPeriodTable(uint8_t deviceType) {
  return deviceType == 6 || deviceType == 10;
}
}  // namespace

TArchive::TArchive(TModbus* modbus, THWTime* time, TArchivePump pump, TReadLog* log)
    : Time(time), Modbus(modbus), Pump(std::move(pump)), Log(log) {
  Pages = std::make_unique<TDFPageRecord[]>(PageCount);
  PageBuffer = Pages.get();
  RecordStore = std::make_unique<VolumeRecord[]>(VolumeTable::Capacity);
  std::memset(static_cast<void*>(RecordStore.get()), 0xFF, sizeof(VolumeRecord) * VolumeTable::Capacity);
  TableStore = std::make_unique<VolumeTable>();
  Table = TableStore.get();
  Table->Records = RecordStore.get();
  ClearPages();
}

TArchive::~TArchive() = default;

TModbusStelvanFAT* TArchive::FAT() const {
  return Modbus->DeviceFamily->FAT.get();
}

void TArchive::AddLine(const std::string& line) {
  if (Log) OnWindowThread([this, &line] { Log->Add(line); });
}

void TArchive::ClearLog() {
  if (Log) OnWindowThread([this] { Log->Clear(); });
}

auto TArchive::StartRead() {
  ClearLog();
  LastRead = TReadOutcome{};
  return sysutils::ScopeGuard([this, deviceId = DeviceId, versionFlag = VersionFlag] {
    if (LastRead.Read > 0) {
      ImageRead = LastRead;
      return;
    }
    DeviceId = deviceId;
    VersionFlag = versionFlag;
  });
}

std::string TArchive::IncompleteNote() const {
  const TReadOutcome& r = ImageRead;
  if (r.Complete()) return {};
  std::string note = "Архив прочитан не полностью: " + Num(r.Read) + " из " + Num(r.Total) + " стр.";
  if (r.Failed) note += ", не прочитано " + Num(r.Failed);
  if (r.Stopped)
    note += ", чтение остановлено";
  return note + ".";
}

void TArchive::CallPump(uint32_t done, uint32_t total) {
  if (Pump) OnWindowThread([this, done, total] { Pump(done, total); });
}

void TArchive::ClearPages() {
  std::memset(static_cast<void*>(Pages.get()), 0xFF, sizeof(TDFPageRecord) * PageCount);
}

bool TArchive::GetVolumeLimits(uint8_t address, uint32_t* first, uint32_t* last) {
  TModbusStelvanFAT* fat = FAT();
  return fat->GetFirstVolume(address, first) && fat->GetLastVolume(address, last);
}

bool TArchive::GetVolumePages(uint8_t address, uint32_t volume, uint16_t* first, uint16_t* last) {
  TModbusStelvanFAT* fat = FAT();
  return fat->GetVolumeBegin(address, volume, first) && fat->GetVolumeEnd(address, volume, last);
}

bool TArchive::CheckDeviceVersion(uint8_t address) {
  const char* name = Modbus->DevCtl->GetName(address);
  std::string raw = name ? std::string(name) : std::string();
  AddLine(Cp1251ToUtf8(raw));
  switch (DeviceId) {
    case 5: {
      size_t n = raw.size();
      if (n < 5 || raw[n - 5] != 'v' || raw[n - 3] != '.') {
        AddLine("Неизвестный формат версии прибора (ожидается vX.XX)!");
        return false;
      }
      int version = (raw[n - 4] - '0') * 100 + (raw[n - 2] - '0') * 10 + (raw[n - 1] - '0');
      VersionFlag = version >= 140;
      AddLine(VersionFlag ? "Ver>=1.40" : "Ver<1.40");
      return true;
    }
    default:
      if (!FixedPeriodTable(DeviceId)) return false;
      VersionFlag = true;
      return true;
  }
}

bool TArchive::GetInfo(bool withLog) {
  ClearLog();
  if (withLog && Log) OnWindowThread([this] { Log->Repaint(); });
  DeviceId = Modbus->DevCtl->GetId(DeviceAddress);
  // Type 5 takes its flag from the version check below; other families keep theirs.
  if (FixedPeriodTable(DeviceId)) VersionFlag = true;
  if (DeviceId == 5 && !CheckDeviceVersion(DeviceAddress)) {
    AddLine("Узнать информацию об архиве возможно лишь");
    AddLine("начиная с версии прибора Стельван 1.40 и далее!!!");
    AddLine("");
    return false;
  }
  if (withLog) AddLine("Анализ архива.");
  // No answer to the type query: analysing on as a device of no known type would give pages
  // decoded as nothing (and a batch export without data) reported as a read that went well.
  if (DeviceId == 0) {
    AddLine("Ошибка связи в модуле: TArchive::GetInfo !");
    return false;
  }
  uint32_t first = 0, last = 0;
  if (!GetVolumeLimits(DeviceAddress, &first, &last)) {
    AddLine("Ошибка связи в модуле: TArchive::GetInfo !");
    return false;
  }
  // The table is rebuilt from here on: none of its records is read yet.
  Table->First = first;
  Table->Last = last;
  Table->Count = 0;
  if (first == BadVolume) {
    AddLine("Анализ архива окончен. Архив пуст!");
    return false;
  }
  if (withLog) {
    AddLine("Первый номер тома в архиве: " + Num(uint64_t(first) + 1));
    AddLine("Последний номер тома в архиве: " + Num(uint64_t(last) + 1));
  }
  Table->First = std::max(Table->First, RangeFirst);
  Table->Last = std::min(Table->Last, RangeLast);
  // The table holds 8192 volumes; a device may number more (or report nonsense): cover the first
  // 8192 of the range rather than write past the table.
  if (Table->Last >= Table->First && Table->Last - Table->First >= VolumeTable::Capacity)
    Table->Last = Table->First + (VolumeTable::Capacity - 1);

  AddLine("Начат анализ архива. Это может занять некоторое время.");
  StopRequested = false;
  const uint32_t tableFirst = Table->First;
  const uint32_t tableLast = Table->Last;
  const uint32_t total = tableLast >= tableFirst ? tableLast - tableFirst + 1 : 0;
  uint32_t i = 0;
  for (; i < total; ++i) {
    const uint32_t v = tableFirst + i;
    CallPump(i, total);
    VolumeRecord& record = Table->Records[i];
    uint16_t firstPage = 0, lastPage = 0;
    bool ok = GetVolumePages(DeviceAddress, v, &firstPage, &lastPage);
    // A page number outside the ring (0xFFFF: the device holds no such volume) names no page of
    // this archive: asked for it, a device may answer with another page's record, and the volume
    // would get that page's times.
    if (ok) ok = firstPage <= RingMask && lastPage <= RingMask;
    if (ok) {
      ok = FAT()->ReadDFPageRecord(DeviceAddress, firstPage);
      if (ok) std::memcpy(&record.FirstHeader, FAT()->Page.get(), HeaderSize);
    }
    if (ok) {
      ok = FAT()->ReadDFPageRecord(DeviceAddress, lastPage);
      if (ok) std::memcpy(&record.LastHeader, FAT()->Page.get(), HeaderSize);
    }
    if (!ok) {
      if (withLog) AddLine("Ошибка связи в модуле: TArchive::GetInfo !");
      Table->Last = v == tableFirst ? 0 : v - 1;
      return false;
    }
    record.FirstPage = firstPage;
    record.LastPage = lastPage;
    Table->Count = i + 1;
    if (withLog) LogVolume(v);
    if (StopRequested) {
      // The table ends before the volume just analysed; stopped on the first one, it ends at
      // volume 0, which keeps that volume only when the table starts there.
      Table->Last = v == tableFirst ? 0 : v - 1;
      Table->Count = Table->Last >= tableFirst ? Table->Last - tableFirst + 1 : 0;
      AddLine("Анализ архива прерван.");
      return true;
    }
  }
  if (withLog) AddLine("Анализ архива окончен.");
  return true;
}

bool TArchive::GetFullInfo(bool withLog) {
  RangeFirst = 0;
  RangeLast = NoVolumeLimit;
  return GetInfo(withLog);
}

bool TArchive::GetInfoRange(bool withLog, uint32_t a, uint32_t b) {
  RangeFirst = std::min(a - 1, b - 1);
  RangeLast = std::max(a - 1, b - 1);
  return GetInfo(withLog);
}

// First..Last alone may name a volume whose records were never read: volume 0 of a table never
// built, a first volume 0 whose read failed (the table then ends at 0), the volume "none" of an
// empty archive. Its record would be erased bytes or another volume's, taken for this one's.
bool TArchive::HasVolume(uint32_t volume) const {
  return volume >= Table->First && volume <= Table->Last && volume - Table->First < Table->Count;
}

bool TArchive::GetVolumeRecord(uint32_t volume, VolumeRecord* out) const {
  if (!HasVolume(volume)) return false;
  *out = Table->Records[volume - Table->First];
  return true;
}

TDateTime TArchive::VolumeStart(uint32_t volume) const {
  TDateTime t = 0;
  Time->DecodeTime(&Table->Records[volume - Table->First].FirstHeader, &t);
  return t;
}

TDateTime TArchive::VolumeEnd(uint32_t volume) const {
  TDateTime t = 0;
  Time->GetPageEndTime(&Table->Records[volume - Table->First].LastHeader, &t, VersionFlag, DeviceId);
  return t;
}

TDateTime TArchive::VolumePeriod(uint32_t volume) const {
  TDateTime t = 0;
  Time->GetRecordPeriod(&Table->Records[volume - Table->First].FirstHeader, &t, VersionFlag);
  return t;
}

uint32_t TArchive::VolumeRecords(uint32_t volume) const {
  VolumeRecord& r = Table->Records[volume - Table->First];
  return FAT()->GetVolumeLen(r.FirstPage, r.LastPage, &r.LastHeader, DeviceId);
}

uint32_t TArchive::RecordsPerPage(uint32_t volume) const {
  VolumeRecord& r = Table->Records[volume - Table->First];
  uint16_t size = FAT()->GetRecordSize(DeviceId, &r.FirstHeader);
  // A page record may give size 0: no records then, rather than a division by zero.
  return size ? 512u / size : 0u;
}

void TArchive::GetVolumeTimes(uint32_t volume, TDateTime* start, TDateTime* end) const {
  if (!HasVolume(volume)) return;
  *start = VolumeStart(volume);
  *end = VolumeEnd(volume);
}

TFormatSettings ArchiveDateFormat() {
  TFormatSettings fs = FormatSettings;
  fs.ShortDateFormat = "dd/mm/yy";
  fs.ShortTimeFormat = "hh:nn:ss";
  fs.LongTimeFormat = "hh:nn:ss";
  return fs;
}

std::string ArchiveDateTimeText(TDateTime value) {
  return DateTimeToStr(value, ArchiveDateFormat());
}

void TArchive::LogVolume(uint32_t volume) {
  if (!HasVolume(volume)) return;
  TDateTime start = 0, end = 0;
  GetVolumeTimes(volume, &start, &end);
  VolumeLogged = true;
  AddLine("Том №" + Num(uint64_t(volume) + 1) + "     от: " + ArchiveDateTimeText(start) +
          "     по: " + ArchiveDateTimeText(end));
}

int TArchive::ReadPages(uint16_t firstPage, uint16_t lastPage) {
  const uint32_t count = ((lastPage - firstPage) & RingMask) + 1;
  LastRead = TReadOutcome{};
  if (!CheckDeviceVersion(DeviceAddress)) {
    AddLine("Ошибка связи в модуле: TArchive::ReadPages !");
  }
  // The gauge starts empty: the analysis before moved it, and the first page may take its
  // time-outs before the loop moves it again.
  CallPump(0, count);
  AddLine("Начальная страница = " + Num(firstPage));
  AddLine("Конечная страница = " + Num(lastPage));
  if (firstPage > RingMask || lastPage > RingMask) {
    AddLine("Неверные номера страниц");
    return ArchiveNoData;
  }
  AddLine("Буду читать " + Num(count) + " страниц.");
  LastRead.Total = count;
  StopRequested = false;
  int result = ArchiveOk;
  uint32_t done = 0;
  for (uint32_t i = 0; i < count && !StopRequested; ++i) {
    const uint16_t page = (firstPage + i) & RingMask;
    done = i + 1;
    CallPump(done, count);
    if (FAT()->ReadDFPage(DeviceAddress, page)) {
      AddLine("Страница: " + Num(page) + " прочитана.");
      if (LastRead.Read == 0) ClearPages();
      std::memcpy(&PageBuffer[page], FAT()->Page.get(), PageSize);
      ++LastRead.Read;
    } else {
      AddLine("Ошибка чтения страницы: " + Num(page) + "!");
      ++LastRead.Failed;
      result = ArchiveNoDevice;
    }
  }
  LastRead.Stopped = StopRequested && LastRead.Read + LastRead.Failed < count;
  return result;
}

int TArchive::ReadAll() {
  const auto read = StartRead();
  // No check of the answer: every page is tried even when nobody answers; the read shows its
  // progress and a stop ends it.
  DeviceId = Modbus->DevCtl->GetId(DeviceAddress);
  return ReadPages(0, RingMask);
}

int TArchive::ReadVolume() {
  const auto read = StartRead();
  DeviceId = Modbus->DevCtl->GetId(DeviceAddress);
  if (DeviceId == 0) {
    return ArchiveNoDevice;
  }
  uint16_t first = 0, last = 0;
  if (!GetVolumePages(DeviceAddress, SelectedVolume, &first, &last)) {
    AddLine("Непредвиденная ошибка. Попробуйте повторить операцию.");
    return ArchiveNoDevice;
  }
  if (first == BadPage || last == BadPage) {
    AddLine("В архиве нет требуемого тома!");
    return ArchiveNoData;
  }
  RangeFirst = SelectedVolume;
  RangeLast = SelectedVolume;
  if (!GetInfo(true)) {
    AddLine("Непредвиденная ошибка. Попробуйте повторить операцию.");
    return ArchiveBadInfo;
  }
  return ReadPages(first, last);
}

int TArchive::ReadTimeRange() {
  const auto read = StartRead();
  DeviceId = Modbus->DevCtl->GetId(DeviceAddress);
  if (DeviceId == 0) {
    return ArchiveNoDevice;
  }
  // Always the whole archive: the range left by an earlier read of one volume would hide the rest.
  RangeFirst = 0;
  RangeLast = NoVolumeLimit;
  if (!GetInfo(false)) {
    AddLine("Непредвиденная ошибка. В случае ошибок воспользуевайтесь функцией считывания тома.");
    return ArchiveBadInfo;
  }
  uint32_t firstVolume = 0, lastVolume = 0;
  uint16_t startPage = 0, endPage = 0;
  bool found = FindFirstVolume(&StartTime, &EndTime, &firstVolume) &&
               FindLastVolume(&StartTime, &EndTime, &lastVolume) &&
               FindStartPage(&StartTime, firstVolume, &startPage) &&
               FindEndPage(&EndTime, lastVolume, &endPage);
  if (found) {
    // The interval may fall between two records, end before it starts, or the volumes' clocks may
    // run backwards: an end before the start in ring order would otherwise wrap into a read of the
    // whole ring.
    const uint16_t base = Table->Records[firstVolume - Table->First].FirstPage;
    found = firstVolume <= lastVolume && ((endPage - base) & RingMask) >= ((startPage - base) & RingMask);
  }
  if (!found) {
    AddLine("В архиве нет данных за указанный период!");
    return ArchiveNoData;
  }
  return ReadPages(startPage, endPage);
}

bool TArchive::FindFirstVolume(TDateTime* start, TDateTime* end, uint32_t* volume) {
  if (Table->Count == 0) return false;
  for (uint32_t v = Table->First; v - Table->First < Table->Count; ++v) {
    const TDateTime s = VolumeStart(v), e = VolumeEnd(v);
    if ((s <= *start && *start <= e) || (*start <= s && s <= *end)) {
      *volume = v;
      return true;
    }
  }
  return false;
}

bool TArchive::FindLastVolume(TDateTime* start, TDateTime* end, uint32_t* volume) {
  for (uint32_t i = Table->Count; i-- > 0;) {
    const uint32_t v = Table->First + i;
    const TDateTime s = VolumeStart(v), e = VolumeEnd(v);
    if ((s <= *end && *end <= e) || (*start <= e && e <= *end)) {
      *volume = v;
      return true;
    }
  }
  return false;
}

bool TArchive::FindStartPage(TDateTime* start, uint32_t volume, uint16_t* page) {
  if (!HasVolume(volume)) return false;
  const uint32_t n = VolumeRecords(volume), per = RecordsPerPage(volume);
  if (per == 0) return false;
  const TDateTime period = VolumePeriod(volume);
  const uint16_t firstPage = Table->Records[volume - Table->First].FirstPage;
  TDateTime t = VolumeStart(volume);
  for (uint32_t i = 0; i < n; ++i) {
    if (*start <= t) {
      *page = (firstPage + i / per) & RingMask;
      return true;
    }
    t += period;
  }
  return false;
}

bool TArchive::FindEndPage(TDateTime* end, uint32_t volume, uint16_t* page) {
  if (!HasVolume(volume)) return false;
  const uint32_t n = VolumeRecords(volume), per = RecordsPerPage(volume);
  if (per == 0) return false;
  const TDateTime period = VolumePeriod(volume);
  const uint16_t firstPage = Table->Records[volume - Table->First].FirstPage;
  TDateTime t = VolumeEnd(volume);
  for (uint32_t i = 0; i < n; ++i) {
    if (t <= *end) {
      *page = (firstPage + (n - i - 1) / per) & RingMask;
      return true;
    }
    t -= period;
  }
  return false;
}
