// Record arithmetic of the page reader, the page image layout and the parts' wiring; no device needed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>

#include "Modbus.h"
#include "ScopeGuard.h"

namespace {

TDFPageRecord MakeRecord(uint16_t fillPointer, uint8_t recordSize = 0) {
  TDFPageRecord r;
  std::memset(&r, 0xFF, sizeof r);
  r.FillPointer = fillPointer;
  r.RecordSize = recordSize;
  return r;
}

struct PageCase {
  uint8_t type;
  uint16_t fillPointer;
  uint8_t recordSize;
  uint16_t records;
};

TEST(RecordArithmetic, RecordsInAPage) {
  const PageCase cases[] = {
      {5, 16, 0, 0},  // a page record without records
      {5, 17, 0, 0},  // one byte is no record
      {5, 23, 0, 0},     {5, 24, 0, 1},    {5, 528, 0, 64},  {6, 96, 0, 10},
      {5, 529, 0, 0},                                                          // beyond the page: invalid
      {5, 0xFFFF, 0, 0},                                                       // erased
      {5, 0, 0, 0},      {10, 100, 28, 3}, {10, 528, 7, 73}, {10, 100, 0, 0},  // no record size: no division
      {10, 528, 255, 2}, {7, 100, 28, 10},  // other types use 8-byte records whatever the page says
  };
  TModbus modbus;
  TModbusStelvanFAT* fat = modbus.DeviceFamily->FAT.get();
  for (const PageCase& c : cases) {
    TDFPageRecord r = MakeRecord(c.fillPointer, c.recordSize);
    EXPECT_EQ(fat->GetPageNumberOf(&r, c.type), c.records)
        << "type " << int(c.type) << " fill pointer " << c.fillPointer << " record size "
        << int(c.recordSize);
  }
  EXPECT_EQ(fat->GetPageNumberOf(nullptr, 5), 0);
}

TEST(RecordArithmetic, RecordSizeByDeviceType) {
  TModbus modbus;
  TModbusStelvanFAT* fat = modbus.DeviceFamily->FAT.get();
  TDFPageRecord r = MakeRecord(100, 28);
  EXPECT_EQ(fat->GetRecordSize(5, &r), 8);
  EXPECT_EQ(fat->GetRecordSize(6, &r), 8);
  EXPECT_EQ(fat->GetRecordSize(10, &r), 28);
  EXPECT_EQ(fat->GetRecordSize(0, &r), 8);
  EXPECT_EQ(fat->GetRecordSize(255, &r), 8);
  EXPECT_EQ(fat->GetRecordSize(5, nullptr), 8);
}

struct VolumeCase {
  uint16_t first, last;
  uint8_t type;
  uint16_t fillPointer;
  uint8_t recordSize;
  uint32_t records;
};

TEST(RecordArithmetic, RecordsInAVolume) {
  const VolumeCase cases[] = {
      {8190, 1, 5, 96, 0, 3 * 64 + 10},     // wraps the ring: 8190, 8191, 0, 1
      {7, 7, 5, 96, 0, 10},                 // one page: only its own records
      {0, 8191, 6, 528, 0, 8192u * 64},     // the whole ring, full
      {100, 99, 5, 24, 0, 8191u * 64 + 1},  // ends just before it starts: the whole ring
      {10, 12, 10, 100, 28, 2 * (512 / 28) + 3},
      {10, 12, 10, 100, 0, 0},       // no record size
      {0, 2, 5, 0xFFFF, 0, 2 * 64},  // erased last page counts as empty
      {5, 6, 5, 16, 0, 64},
  };
  TModbus modbus;
  TModbusStelvanFAT* fat = modbus.DeviceFamily->FAT.get();
  for (const VolumeCase& c : cases) {
    TDFPageRecord last = MakeRecord(c.fillPointer, c.recordSize);
    EXPECT_EQ(fat->GetVolumeLen(c.first, c.last, &last, c.type), c.records)
        << c.first << ".." << c.last << " type " << int(c.type);
  }
}

TEST(PageImage, FieldsSitWhereTheDeviceStoresThem) {
  EXPECT_EQ(sizeof(TDFPageRecord), 528u);
  EXPECT_EQ(offsetof(TDFPageRecord, FillPointer), 0u);
  EXPECT_EQ(offsetof(TDFPageRecord, PeriodCode), 2u);
  EXPECT_EQ(offsetof(TDFPageRecord, Seconds), 3u);
  EXPECT_EQ(offsetof(TDFPageRecord, Minutes), 4u);
  EXPECT_EQ(offsetof(TDFPageRecord, Hours), 5u);
  EXPECT_EQ(offsetof(TDFPageRecord, Reserved), 6u);
  EXPECT_EQ(offsetof(TDFPageRecord, Day), 7u);
  EXPECT_EQ(offsetof(TDFPageRecord, Month), 8u);
  EXPECT_EQ(offsetof(TDFPageRecord, Year), 9u);
  EXPECT_EQ(offsetof(TDFPageRecord, VolumeNumber), 10u);
  EXPECT_EQ(offsetof(TDFPageRecord, RecordSize), 14u);
  EXPECT_EQ(offsetof(TDFPageRecord, ChannelMask), 15u);
  EXPECT_EQ(offsetof(TDFPageRecord, Records), 16u);
}

TEST(PageImage, AlignmentCopiesTheRawPageByteForByte) {
  TModbus modbus;
  TModbusStelvanFAT* fat = modbus.DeviceFamily->FAT.get();
  std::mt19937 random(7);
  for (int i = 0; i < TModbusStelvanFAT::DF_PAGE_SIZE; ++i) fat->RawPage[i] = static_cast<uint8_t>(random());
  fat->RangeAlignmentDFPage();
  EXPECT_EQ(std::memcmp(fat->Page.get(), fat->RawPage.get(), 528), 0);
  // Little-endian fields read as the device means them.
  fat->RawPage[0] = 0x10;
  fat->RawPage[1] = 0x02;
  fat->RawPage[10] = 0x04;
  fat->RawPage[11] = 0x03;
  fat->RawPage[12] = 0x02;
  fat->RawPage[13] = 0x01;
  fat->RangeAlignmentDFPage();
  EXPECT_EQ(uint16_t{fat->Page->FillPointer}, 0x0210);  // packed fields: compare copies
  EXPECT_EQ(uint32_t{fat->Page->VolumeNumber}, 0x01020304u);
}

TEST(Constants, ValuesOfTheProtocol) {
  EXPECT_EQ(TModbusAVR::MBFuncAvrReadEEPROM, 100);
  EXPECT_EQ(TModbusAVR::MBFuncAvrWriteEEPROM, 101);
  EXPECT_EQ(TModbusAVR::MBFuncAvrReadDataFlash, 102);
  EXPECT_EQ(TModbusAVR::MBFuncAvrReadSRAM, 104);
  EXPECT_EQ(TModbusAVR::MBFuncAvrReadSRAMDirect, 106);
  EXPECT_EQ(TModbusDevCtl::MBFuncAvrService, 108);
  EXPECT_EQ(TModbusFAT::MBFuncAvrArchive, 109);
  const uint8_t commands[] = {TModbusDevCtl::CMD_DeviceStart,    TModbusDevCtl::CMD_DeviceStop,
                              TModbusDevCtl::CMD_DeviceReset,    TModbusDevCtl::CMD_RS485Reset,
                              TModbusDevCtl::CMD_SetpointsApply, TModbusDevCtl::CMD_SettingsApply,
                              TModbusDevCtl::CMD_GetDeviceName,  TModbusDevCtl::CMD_GetDeviceId};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(commands[i], i + 1);
  EXPECT_EQ(TModbusFAT::AvrArchive_GetFirstVolume, 1);
  EXPECT_EQ(TModbusFAT::AvrArchive_GetLastVolume, 2);
  EXPECT_EQ(TModbusFAT::AvrArchive_GetVolumeBegin, 3);
  EXPECT_EQ(TModbusFAT::AvrArchive_GetVolumeEnd, 4);
  EXPECT_EQ(TModbusFAT::FAT_BAD_PAGE, 0xFFFF);
  EXPECT_EQ(TModbusFAT::FAT_BAD_VOLUME, 0xFFFFFFFFu);
  EXPECT_EQ(TModbusStelvanFAT::DF_PAGE_SIZE, 528);
  EXPECT_EQ(TModbusStelvanFAT::DF_NUMER_OF_PAGES, 8192);
  EXPECT_EQ(TModbusStelvanFAT::DF_PAGE_RECORD_START_ADDRESS, 0);
  EXPECT_EQ(TModbusStelvanFAT::DF_SIZE_OF_PAGERECORD, 16);
  EXPECT_EQ(TModbusStelvanFAT::DF_PAGE_CHANELS_DATA_START_ADDRESS, 16);
  EXPECT_EQ(TModbusStelvanFAT::FAT_DATA_OFFSET, 16);
}

TEST(Facade, BuildsItsPartsOnOneEngineWithTheGivenSettings) {
  {
    TModbus modbus;
    ASSERT_TRUE(modbus.Engine && modbus.AVR && modbus.DevCtl && modbus.DeviceFamily);
    EXPECT_EQ(modbus.Engine->Port->PortNumber, 1);
    EXPECT_EQ(modbus.Engine->Port->BaudRate, 9600u);
    EXPECT_EQ(modbus.Engine->Port->ByteSize, 8);
    EXPECT_EQ(modbus.Engine->Port->Parity, 0);
    EXPECT_EQ(modbus.Engine->Port->StopBits, 0);
    EXPECT_FALSE(modbus.Engine->Port->IsOpen());
    TModbusEngine* engine = modbus.Engine.get();
    EXPECT_EQ(modbus.AVR->Engine, engine);
    EXPECT_EQ(modbus.DevCtl->Engine, engine);
    EXPECT_EQ(modbus.DeviceFamily->AVR, modbus.AVR.get());
    EXPECT_EQ(modbus.DeviceFamily->FAT->Engine, engine);
    EXPECT_EQ(modbus.DeviceFamily->FAT->AVR, modbus.AVR.get());
    // Callers read these members directly, in this order.
    const auto at = [](const void* p) { return static_cast<const char*>(p); };
    EXPECT_LT(at(&modbus.Engine), at(&modbus.AVR));
    EXPECT_LT(at(&modbus.AVR), at(&modbus.DevCtl));
    EXPECT_LT(at(&modbus.DevCtl), at(&modbus.DeviceFamily));
    TModbusStelvan& family = *modbus.DeviceFamily;
    EXPECT_LT(at(&family.AVR), at(&family.FAT));
    EXPECT_LT(at(&family.FAT), at(&family.EEPROM));
    TModbusStelvanFAT& pages = *family.FAT;
    EXPECT_LT(at(&pages.Engine), at(&pages.AVR));
    EXPECT_LT(at(&pages.AVR), at(&pages.RawPage));
    EXPECT_LT(at(&pages.RawPage), at(&pages.Page));
    TModbusStelvanEEPROM* ee = modbus.DeviceFamily->EEPROM.get();
    for (TEEPROMParam* g :
         std::initializer_list<TEEPROMParam*>{ee->Input.get(), ee->Relay.get(), ee->OutCurrent.get(),
                                              ee->RS485.get(), ee->Recorder.get(), ee->Access.get()})
      EXPECT_EQ(g->AVR, modbus.AVR.get());
  }
  TModbus other(3, 19200, 7, 2, 2);
  EXPECT_EQ(other.Engine->Port->PortNumber, 3);
  EXPECT_EQ(other.Engine->Port->BaudRate, 19200u);
  EXPECT_EQ(other.Engine->Port->ByteSize, 7);
  EXPECT_EQ(other.Engine->Port->Parity, 2);
  EXPECT_EQ(other.Engine->Port->StopBits, 2);
}

struct ParamRow {
  uint16_t address;
  uint8_t size, count;
};

void ExpectTable(const TEEPROMParam& group, std::initializer_list<ParamRow> rows, const char* name) {
  ASSERT_EQ(group.Params->size(), rows.size()) << name;
  size_t i = 0;
  for (const ParamRow& row : rows) {
    const EEPROM_param_t& p = (*group.Params)[i++];
    EXPECT_EQ(p.address, row.address) << name << " #" << i;
    EXPECT_EQ(p.size, row.size) << name << " #" << i;
    EXPECT_EQ(p.count, row.count) << name << " #" << i;
    // Every value lies inside the group object itself.
    const auto* begin = reinterpret_cast<const uint8_t*>(&group);
    const auto* value = static_cast<const uint8_t*>(p.value);
    EXPECT_TRUE(value > begin && value < begin + 4096) << name << " #" << i;
  }
}

TEST(EepromGroups, TablesInRegistrationOrder) {
  TModbus modbus;
  TModbusStelvanEEPROM& ee = *modbus.DeviceFamily->EEPROM;
  ExpectTable(*ee.Input,
              {{0x21, 4, 3},
               {0x59, 1, 3},
               {0x2D, 4, 3},
               {0x5C, 1, 3},
               {0x69, 1, 2},
               {0x6D, 1, 2},
               {0x6B, 1, 2},
               {0x39, 4, 2},
               {0x41, 4, 2},
               {0x5F, 1, 2},
               {0x82, 1, 1}},
              "Input");
  ExpectTable(*ee.Relay, {{0x01, 4, 4}, {0x11, 4, 4}, {0x6F, 1, 4}, {0x65, 1, 4}}, "Relay");
  ExpectTable(*ee.OutCurrent, {{0x75, 1, 2}, {0x49, 4, 2}, {0x51, 4, 2}, {0x61, 1, 2}, {0x73, 1, 2}},
              "OutCurrent");
  ExpectTable(*ee.RS485, {{0x77, 1, 1}, {0x78, 1, 1}, {0x79, 1, 1}, {0x7A, 1, 1}, {0x7B, 1, 1}}, "RS485");
  ExpectTable(*ee.Recorder, {{0x7F, 1, 1}, {0x7D, 1, 1}, {0x7C, 1, 1}, {0x83, 1, 1}}, "Recorder");
  ExpectTable(*ee.Access, {{0x7E, 1, 1}}, "Access");
  // The value pointers are the groups' own fields.
  EXPECT_EQ((*ee.Input->Params)[0].value, static_cast<void*>(ee.Input->Amplifier));
  EXPECT_EQ((*ee.Input->Params)[10].value, static_cast<void*>(&ee.Input->ExtKeysFunction));
  EXPECT_EQ((*ee.Relay->Params)[3].value, static_cast<void*>(ee.Relay->RelayDestination));
  EXPECT_EQ((*ee.Access->Params)[0].value, static_cast<void*>(&ee.Access->AccessType));
}

TEST(EepromGroups, FactoryDefaults) {
  TModbus modbus;
  TModbusStelvanEEPROM& ee = *modbus.DeviceFamily->EEPROM;
  ee.SetDefault();
  const TStelvanInputCFG& in = *ee.Input;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(in.Amplifier[i], 1.0f);
    EXPECT_EQ(in.Amplifier_n_f[i], 1);
    EXPECT_EQ(in.Bias[i], 0.0f);
    EXPECT_EQ(in.Bias_n_f[i], 1);
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(in.SensorType[i], 19);
    EXPECT_EQ(in.CompensationState[i], 1);
    EXPECT_EQ(in.MathProcessing[i], 0);
    EXPECT_EQ(in.AnalogInMin[i], 0.0f);
    EXPECT_EQ(in.AnalogInMax[i], 100.0f);
    EXPECT_EQ(in.AnalogIn_n_f[i], 1);
    EXPECT_EQ(ee.OutCurrent->OutCurrentType[i], 1);
    EXPECT_EQ(ee.OutCurrent->OutCurrentMin[i], 0.0f);
    EXPECT_EQ(ee.OutCurrent->OutCurrentMax[i], 100.0f);
    EXPECT_EQ(ee.OutCurrent->OutCurrent_n_f[i], 1);
    EXPECT_EQ(ee.OutCurrent->OutCurrentChannel[i], i);
  }
  EXPECT_EQ(in.ExtKeysFunction, 3);
  const uint8_t destinations[] = {1, 1, 2, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ee.Relay->Ust[i], 50.0f);
    EXPECT_EQ(ee.Relay->dUst[i], 1.0f);
    EXPECT_EQ(ee.Relay->RelayDirLogic[i], 0);
    EXPECT_EQ(ee.Relay->RelayDestination[i], destinations[i]);
  }
  EXPECT_EQ(ee.RS485->RS485SlaveNumber, 1);
  EXPECT_EQ(ee.RS485->RS485BaudRate, 0);
  EXPECT_EQ(ee.RS485->RS485DataBit, 8);
  EXPECT_EQ(ee.RS485->RS485Parity, 0);
  EXPECT_EQ(ee.RS485->RS485StopBit, 1);
  EXPECT_EQ(ee.Recorder->DataRecordingMode, 1);
  EXPECT_EQ(ee.Recorder->SamplingInterval, 0);
  EXPECT_EQ(ee.Recorder->XScaleFactor, 2);
  EXPECT_EQ(ee.Recorder->DisplayMode, 3);
  EXPECT_EQ(ee.Access->AccessType, 0);
}

// Operations refused before any transaction: nothing reaches the (closed) port, so the engine writes none
// of its lines, and results do not depend on what an earlier operation left in the buffer.
TEST(Refusals, NoTransactionForInvalidRequests) {
  TModbus modbus;
  std::string log;  // the lines the library gives to the program's sink
  const sysutils::ScopeGuard restore([before = SetDevLog([&log](const std::string& line) { log += line + "\n"; })]() mutable {
    SetDevLog(std::move(before));
  });
  modbus.Engine->SetNumberOfRetries(2);
  TModbusEngine& engine = *modbus.Engine;
  uint8_t data[249] = {};

  // Service commands and volume queries for slave 0 or above 247 are refused without a line of their
  // own: the device operations write none, and no transaction means no engine line either.
  log.clear();
  // A stale exception reply in the buffer says nothing about an address we never asked.
  engine.Message[0] = 0;
  engine.Message[1] = 0x80 | TModbusDevCtl::MBFuncAvrService;
  EXPECT_EQ(modbus.DevCtl->GetId(0), 0);
  EXPECT_EQ(modbus.DevCtl->GetId(248), 0);
  EXPECT_EQ(modbus.DevCtl->GetName(0), nullptr);
  EXPECT_FALSE(modbus.DevCtl->Start(248));
  // Volume queries leave their out-parameter as it was.
  uint32_t volume = 77;
  uint16_t page = 77;
  EXPECT_FALSE(modbus.DeviceFamily->FAT->GetFirstVolume(0, &volume));
  EXPECT_FALSE(modbus.DeviceFamily->FAT->GetLastVolume(248, &volume));
  EXPECT_FALSE(modbus.DeviceFamily->FAT->GetVolumeBegin(0, 1, &page));
  EXPECT_FALSE(modbus.DeviceFamily->FAT->GetVolumeEnd(248, 1, &page));
  EXPECT_EQ(volume, 77u);
  EXPECT_EQ(page, 77);
  EXPECT_FALSE(modbus.DeviceFamily->ReadChannels(1, nullptr, nullptr));
  EXPECT_EQ(log, "");

  // Memory reads and writes that cannot be sent say why (reads to slave 0 would return the request's
  // own bytes).
  log.clear();
  EXPECT_EQ(modbus.AVR->ReadSram(0, 0, 8), nullptr);
  EXPECT_EQ(modbus.AVR->ReadEEPROM(0, 0x21, 12), nullptr);
  EXPECT_EQ(modbus.AVR->ReadSRAMDirect(0, 0, 8), nullptr);
  EXPECT_EQ(modbus.AVR->ReadDataFlash(0, 5, 66, 33), nullptr);
  // Replies that can never fit a frame.
  EXPECT_EQ(modbus.AVR->ReadSram(1, 0, 249), nullptr);
  EXPECT_EQ(modbus.AVR->ReadDataFlash(1, 0, 0, 247), nullptr);
  // Writes of nothing, of too much, or from nowhere.
  EXPECT_FALSE(modbus.AVR->WriteEEPROM(1, 0, data, 249));
  EXPECT_FALSE(modbus.AVR->WriteEEPROM(1, 0, data, 0));
  EXPECT_FALSE(modbus.AVR->WriteEEPROM(1, 0, nullptr, 4));
  float c1 = 5, c2 = 6;
  EXPECT_FALSE(modbus.DeviceFamily->ReadChannels(0, &c1, &c2));
  EXPECT_EQ(c1, 5);
  EXPECT_EQ(c2, 6);
  const std::string err = log;
  EXPECT_EQ(err.find("Class ModbusEngine"), std::string::npos) << err;
  EXPECT_NE(err.find("Class ModbusAVR, error: "), std::string::npos) << err;
  EXPECT_EQ(modbus.Engine->GetNumberOfRetries(), 2);
}

// On a closed port every attempt fails at the write; the attempt count is the engine's.
TEST(Refusals, ClosedPortFailsEveryAttempt) {
  TModbus modbus;
  std::string log;  // the lines the library gives to the program's sink
  const sysutils::ScopeGuard restore([before = SetDevLog([&log](const std::string& line) { log += line + "\n"; })]() mutable {
    SetDevLog(std::move(before));
  });
  modbus.Engine->SetNumberOfRetries(3);
  log.clear();
  EXPECT_EQ(modbus.DevCtl->GetId(1), 0);
  EXPECT_FALSE(modbus.DeviceFamily->FAT->ReadDFPageRecord(1, 0));
  const std::string err = log;
  size_t repeats = 0;
  for (size_t at = err.find("one more repeat"); at != std::string::npos;
       at = err.find("one more repeat", at + 1))
    ++repeats;
  EXPECT_EQ(repeats, 3u + 5u);  // GetId: the engine's 3; the page record: its own 5
  EXPECT_EQ(modbus.Engine->GetNumberOfRetries(), 3);
  // A failed page read leaves an erased-looking image.
  const auto* page = reinterpret_cast<const uint8_t*>(modbus.DeviceFamily->FAT->Page.get());
  for (int i = 0; i < 528; ++i) ASSERT_EQ(page[i], 0xFF) << i;
}

}  // namespace
