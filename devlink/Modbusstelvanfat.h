#pragma once
#include <cstdint>
#include <memory>

#include "Modbusavr.h"
#include "Modbusfat.h"

// The image of one DataFlash page, byte for byte as the device stores it (little-endian): a 16-byte page
// record, then 512 bytes of measurement records. An erased page reads 0xFF in every byte.
#pragma pack(push, 1)
struct TDFPageRecord {
  uint16_t FillPointer;  // offset of the first free byte: 16 for a page without records, at most 528
  uint8_t PeriodCode;    // record period code
  uint8_t Seconds;       // time stamp of the page's first record
  uint8_t Minutes;
  uint8_t Hours;
  uint8_t Reserved;
  uint8_t Day;
  uint8_t Month;
  uint8_t Year;           // year minus 2000
  uint32_t VolumeNumber;  // 0xFFFFFFFF: none
  uint8_t RecordSize;     // bytes per record (device type 10)
  uint8_t ChannelMask;    // one bit per channel present (device type 10)
  float Records[64][2];   // two-channel records (types 5 and 6); other types pack RecordSize-byte records
};
#pragma pack(pop)
static_assert(sizeof(TDFPageRecord) == 528, "a page image is 528 bytes");

// Reads DataFlash pages and page records, and counts the records of pages and volumes.
class TModbusStelvanFAT : public TModbusFAT {
 public:
  static const uint16_t DF_PAGE_SIZE = 528;
  static const uint16_t DF_NUMER_OF_PAGES = 8192;
  static const uint16_t DF_PAGE_RECORD_START_ADDRESS = 0;
  static const uint16_t DF_SIZE_OF_PAGERECORD = 16;
  static const uint16_t DF_PAGE_CHANELS_DATA_START_ADDRESS = 16;
  static const uint16_t FAT_DATA_OFFSET = 16;

  TModbusAVR* AVR;                      // not owned
  std::unique_ptr<uint8_t[]> RawPage;   // the bytes as received
  std::unique_ptr<TDFPageRecord> Page;  // the page image; valid after a read until the next one

  TModbusStelvanFAT(TModbusEngine* engine, TModbusAVR* avr);
  ~TModbusStelvanFAT() override;

  // The whole page into Page (16 reads of 33 bytes); an erased page costs one read and reads all 0xFF.
  TDevStatus ReadPage(uint8_t slave, uint16_t page);
  // Only the 16-byte page record into Page, with at most 5 attempts.
  TDevStatus ReadPageRecord(uint8_t slave, uint16_t page);
  bool ReadDFPage(uint8_t slave, uint16_t page);
  bool ReadDFPageRecord(uint8_t slave, uint16_t page);
  void RangeAlignmentDFPage();

  uint16_t GetRecordSize(uint8_t deviceType, TDFPageRecord* page);
  uint16_t GetPageNumberOf(TDFPageRecord* page, uint8_t deviceType);
  uint32_t GetVolumeLen(uint16_t firstPage, uint16_t lastPage, TDFPageRecord* lastPageRecord,
                        uint8_t deviceType);

  TModbusStelvanFAT(const TModbusStelvanFAT&) = delete;
  TModbusStelvanFAT& operator=(const TModbusStelvanFAT&) = delete;
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusstelvanfatInitialization();
void ModbusstelvanfatFinalization();
