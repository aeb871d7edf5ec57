#include "Modbusfat.h"

#include "Modbusavr.h"

using namespace Pelvarin;

const uint8_t TModbusFAT::MBFuncAvrArchive;
const uint8_t TModbusFAT::AvrArchive_GetFirstVolume;
const uint8_t TModbusFAT::AvrArchive_GetLastVolume;
const uint8_t TModbusFAT::AvrArchive_GetVolumeBegin;
const uint8_t TModbusFAT::AvrArchive_GetVolumeEnd;
const uint16_t TModbusFAT::FAT_BAD_PAGE;
const uint32_t TModbusFAT::FAT_BAD_VOLUME;

namespace {
constexpr uint16_t kCrcBytes = 2;
}

TModbusFAT::TModbusFAT(TModbusEngine* engine) : Engine(engine) {}

TModbusFAT::~TModbusFAT() = default;

bool TModbusFAT::QueryVolume(uint8_t slave, uint8_t query, uint32_t* volume) {
  if (!Engine || !volume || slave == 0 || slave > 247) return false;
  uint8_t* m = &Engine->Message[0];
  m[0] = slave;
  m[1] = MBFuncAvrArchive;
  m[2] = query;
  if (!TModbusAVR::Transact(Engine, 3, 3 + 4 + kCrcBytes, 1)) {
    *volume = 0;
    return false;
  }
  *volume = GetU32(&Engine->Message[3]);
  return true;
}

bool TModbusFAT::QueryPage(uint8_t slave, uint8_t query, uint32_t volume, uint16_t* page) {
  if (!Engine || !page || slave == 0 || slave > 247) return false;
  uint8_t* m = &Engine->Message[0];
  m[0] = slave;
  m[1] = MBFuncAvrArchive;
  m[2] = query;
  PutU32(m + 3, volume);
  if (!TModbusAVR::Transact(Engine, 7, 7 + 2 + kCrcBytes, 5)) {
    *page = 0;
    return false;
  }
  *page = GetU16(&Engine->Message[7]);
  return true;
}

bool TModbusFAT::GetFirstVolume(uint8_t slave, uint32_t* volume) {
  return QueryVolume(slave, AvrArchive_GetFirstVolume, volume);
}

bool TModbusFAT::GetLastVolume(uint8_t slave, uint32_t* volume) {
  return QueryVolume(slave, AvrArchive_GetLastVolume, volume);
}

bool TModbusFAT::GetVolumeBegin(uint8_t slave, uint32_t volume, uint16_t* page) {
  return QueryPage(slave, AvrArchive_GetVolumeBegin, volume, page);
}

bool TModbusFAT::GetVolumeEnd(uint8_t slave, uint32_t volume, uint16_t* page) {
  return QueryPage(slave, AvrArchive_GetVolumeEnd, volume, page);
}
