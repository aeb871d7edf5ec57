#pragma once
#include <cstdint>

#include "Devresult.h"
#include "Modbusengine.h"

// Memory access of the instruments: SRAM, EEPROM and DataFlash reads and EEPROM writes, one Modbus
// transaction each through the shared engine. The Read... members give the data as their own bytes or the
// reason of the failure; the older pointer forms point into the engine's message buffer and stay valid
// until the engine's next transaction.
class TModbusAVR {
 public:
  static const uint8_t MBFuncAvrReadEEPROM = 100;
  static const uint8_t MBFuncAvrWriteEEPROM = 101;
  static const uint8_t MBFuncAvrReadDataFlash = 102;
  static const uint8_t MBFuncAvrReadSRAM = 104;
  static const uint8_t MBFuncAvrReadSRAMDirect = 106;

  // The largest EEPROM write: 6 header bytes + data + 2 CRC bytes fill the 256-byte frame.
  static const uint16_t MaxWriteLength = 248;

  TModbusEngine* Engine;  // not owned

  explicit TModbusAVR(TModbusEngine* engine);
  virtual ~TModbusAVR();

  // `function` is one of the three memory read codes.
  TDevResult<TDevBytes> ReadMemory(uint8_t function, uint8_t slave, uint16_t address, uint16_t length);
  TDevResult<TDevBytes> ReadFlash(uint8_t slave, uint16_t page, uint16_t offset, uint16_t length);
  TDevStatus WriteMemory(uint8_t slave, uint16_t address, const void* data, uint16_t length);

  uint8_t* ReadSram(uint8_t slave, uint16_t address, uint16_t length);
  uint8_t* ReadEEPROM(uint8_t slave, uint16_t address, uint16_t length);
  uint8_t* ReadSRAMDirect(uint8_t slave, uint16_t address, uint16_t length);
  uint8_t* ReadDataFlash(uint8_t slave, uint16_t page, uint16_t offset, uint16_t length);
  bool WriteEEPROM(uint8_t slave, uint16_t address, void* data, uint16_t length);

  uint8_t GetNumberOfRetries();
  void SetNumberOfRetries(uint8_t retries);

  // Runs the request of `length` bytes that the caller built in the engine's buffer, with the engine's
  // number of attempts. An attempt succeeds only when the engine accepts the reply, the reply holds at
  // least `replyNeeds` bytes (CRC included), so that no operation reads stale bytes behind a short reply,
  // and the reply repeats the `echoBytes` request bytes that follow the function code (address and
  // length, page and offset, command, query and volume), so that a late reply to an earlier request is
  // never taken for this one. Shared by every device operation of the library.
  // Gives the reply (CRC included) or the reason of the last attempt's failure.
  static TDevResult<TDevBytes> Transact(TModbusEngine* engine, uint16_t length, uint16_t replyNeeds,
                                        uint16_t echoBytes = 0);

  // Number of bytes of the last reply the engine received, 0 when none arrived.
  static uint16_t ReplyLength(TModbusEngine* engine);
};

// Little-endian fields of the frames.
namespace Pelvarin {
inline void PutU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
inline uint16_t GetU16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
inline void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
}  // namespace Pelvarin

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusavrInitialization();
void ModbusavrFinalization();
