#pragma once
#include <cstdint>

#include "Devresult.h"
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

  // The volume table's answers, or why the transaction failed.
  TDevResult<uint32_t> FirstVolume(uint8_t slave);
  TDevResult<uint32_t> LastVolume(uint8_t slave);
  TDevResult<uint16_t> VolumeBegin(uint8_t slave, uint32_t volume);
  TDevResult<uint16_t> VolumeEnd(uint8_t slave, uint32_t volume);

  bool GetFirstVolume(uint8_t slave, uint32_t* volume);
  bool GetLastVolume(uint8_t slave, uint32_t* volume);
  bool GetVolumeBegin(uint8_t slave, uint32_t volume, uint16_t* page);
  bool GetVolumeEnd(uint8_t slave, uint32_t volume, uint16_t* page);

 private:
  TDevResult<uint32_t> QueryVolume(uint8_t slave, uint8_t query);
  TDevResult<uint16_t> QueryPage(uint8_t slave, uint8_t query, uint32_t volume);
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusfatInitialization();
void ModbusfatFinalization();
