#pragma once
#include <cstdint>

#include "Modbusengine.h"

// The archive's volume table: first and last volume number, first and last page of a volume.
class TModbusFAT {
 public:
  static const uint8_t MBFuncAvrArchive = 109;

  static const uint8_t AvrArchive_GetFirstVolume = 1;
  static const uint8_t AvrArchive_GetLastVolume = 2;
  static const uint8_t AvrArchive_GetVolumeBegin = 3;
  static const uint8_t AvrArchive_GetVolumeEnd = 4;

  static const uint16_t FAT_BAD_PAGE = 0xFFFF;        // page a device answers for a volume it lacks
  static const uint32_t FAT_BAD_VOLUME = 0xFFFFFFFF;  // no volume

  TModbusEngine* Engine;  // not owned

  explicit TModbusFAT(TModbusEngine* engine);
  virtual ~TModbusFAT();

  bool GetFirstVolume(uint8_t slave, uint32_t* volume);
  bool GetLastVolume(uint8_t slave, uint32_t* volume);
  bool GetVolumeBegin(uint8_t slave, uint32_t volume, uint16_t* page);
  bool GetVolumeEnd(uint8_t slave, uint32_t volume, uint16_t* page);

 private:
  bool QueryVolume(uint8_t slave, uint8_t query, uint32_t* volume);
  bool QueryPage(uint8_t slave, uint8_t query, uint32_t volume, uint16_t* page);
};
