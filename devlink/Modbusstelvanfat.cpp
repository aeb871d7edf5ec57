#include "Modbusstelvanfat.h"

#include <cstring>

#include "ScopeGuard.h"

using namespace Pelvarin;

const uint16_t TModbusStelvanFAT::DF_PAGE_SIZE;
const uint16_t TModbusStelvanFAT::DF_NUMER_OF_PAGES;
const uint16_t TModbusStelvanFAT::DF_PAGE_RECORD_START_ADDRESS;
const uint16_t TModbusStelvanFAT::DF_SIZE_OF_PAGERECORD;
const uint16_t TModbusStelvanFAT::DF_PAGE_CHANELS_DATA_START_ADDRESS;
const uint16_t TModbusStelvanFAT::FAT_DATA_OFFSET;

namespace {
constexpr uint16_t kChunks = 16;
constexpr uint16_t kChunkSize = TModbusStelvanFAT::DF_PAGE_SIZE / kChunks;  // 33
constexpr uint8_t kPageRecordAttempts = 5;
constexpr uint16_t kRecordArea = TModbusStelvanFAT::DF_PAGE_SIZE - TModbusStelvanFAT::DF_SIZE_OF_PAGERECORD;
}  // namespace

TModbusStelvanFAT::TModbusStelvanFAT(TModbusEngine* engine, TModbusAVR* avr)
    : TModbusFAT(engine),
      AVR(avr),
      RawPage(std::make_unique<uint8_t[]>(DF_PAGE_SIZE)),
      Page(std::make_unique<TDFPageRecord>()) {
  std::memset(RawPage.get(), 0xFF, DF_PAGE_SIZE);
  std::memset(Page.get(), 0xFF, sizeof(TDFPageRecord));
}

TModbusStelvanFAT::~TModbusStelvanFAT() = default;

TDevStatus TModbusStelvanFAT::ReadPage(uint8_t slave, uint16_t page) {
  std::memset(Page.get(), 0xFF, sizeof(TDFPageRecord));
  if (!AVR) return TDevError::BadArgument;
  for (uint16_t k = 0; k < kChunks; ++k) {
    const uint16_t offset = static_cast<uint16_t>(kChunkSize * k);
    const TDevResult<TDevBytes> data = AVR->ReadFlash(slave, page, offset, kChunkSize);
    if (!data) return data.error();
    // An erased page starts with 0xFF 0xFF: the rest is not worth reading.
    if (k == 0 && (*data)[0] == 0xFF && (*data)[1] == 0xFF) return {};
    std::memcpy(RawPage.get() + offset, data->data(), kChunkSize);
  }
  RangeAlignmentDFPage();
  return {};
}

TDevStatus TModbusStelvanFAT::ReadPageRecord(uint8_t slave, uint16_t page) {
  std::memset(Page.get(), 0xFF, sizeof(TDFPageRecord));
  if (!AVR) return TDevError::BadArgument;
  TDevResult<TDevBytes> data = TDevError::NoAttempts;
  {
    const uint8_t saved = AVR->GetNumberOfRetries();
    AVR->SetNumberOfRetries(kPageRecordAttempts);
    const sysutils::ScopeGuard restore([this, saved] { AVR->SetNumberOfRetries(saved); });
    data = AVR->ReadFlash(slave, page, DF_PAGE_RECORD_START_ADDRESS, DF_SIZE_OF_PAGERECORD);
  }
  if (!data) return data.error();
  std::memcpy(RawPage.get(), data->data(), DF_SIZE_OF_PAGERECORD);
  RangeAlignmentDFPage();
  return {};
}

bool TModbusStelvanFAT::ReadDFPage(uint8_t slave, uint16_t page) {
  return static_cast<bool>(ReadPage(slave, page));
}

bool TModbusStelvanFAT::ReadDFPageRecord(uint8_t slave, uint16_t page) {
  return static_cast<bool>(ReadPageRecord(slave, page));
}

void TModbusStelvanFAT::RangeAlignmentDFPage() {
  const uint8_t* raw = RawPage.get();
  TDFPageRecord* p = Page.get();
  p->FillPointer = GetU16(raw + 0);
  p->PeriodCode = raw[2];
  p->Seconds = raw[3];
  p->Minutes = raw[4];
  p->Hours = raw[5];
  p->Reserved = raw[6];
  p->Day = raw[7];
  p->Month = raw[8];
  p->Year = raw[9];
  p->VolumeNumber = GetU32(raw + 10);
  p->RecordSize = raw[14];
  p->ChannelMask = raw[15];
  // Records keep their bytes as they are: type 10 packs records of other sizes into the same area.
  std::memcpy(reinterpret_cast<uint8_t*>(p) + DF_PAGE_CHANELS_DATA_START_ADDRESS,
              raw + DF_PAGE_CHANELS_DATA_START_ADDRESS, kRecordArea);
}

uint16_t TModbusStelvanFAT::GetRecordSize(uint8_t deviceType, TDFPageRecord* page) {
  if (deviceType == 10) return page ? page->RecordSize : 0;
  return 8;
}

uint16_t TModbusStelvanFAT::GetPageNumberOf(TDFPageRecord* page, uint8_t deviceType) {
  if (!page || page->FillPointer < 17 || page->FillPointer > DF_PAGE_SIZE) return 0;
  const uint16_t size = GetRecordSize(deviceType, page);
  // A type-10 page record that gives no record size holds no records we could count.
  if (size == 0) return 0;
  return static_cast<uint16_t>((page->FillPointer - DF_SIZE_OF_PAGERECORD) / size);
}

uint32_t TModbusStelvanFAT::GetVolumeLen(uint16_t firstPage, uint16_t lastPage, TDFPageRecord* lastPageRecord,
                                         uint8_t deviceType) {
  const uint32_t pages = ((static_cast<uint32_t>(lastPage) - firstPage) & 0x1FFF) + 1;
  const uint16_t size = GetRecordSize(deviceType, lastPageRecord);
  const uint32_t perPage = size ? kRecordArea / size : 0;
  return (pages - 1) * perPage + GetPageNumberOf(lastPageRecord, deviceType);
}

void ModbusstelvanfatInitialization() {}
void ModbusstelvanfatFinalization() {}
