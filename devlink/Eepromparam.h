#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Modbusavr.h"

// One configuration parameter kept in EEPROM: where it lives on the device and where its value lives in
// the group object.
struct EEPROM_param_t {
  uint16_t address;  // EEPROM address
  void* value;       // first element of the value inside the group object
  uint8_t size;      // element size: 4 for single floats, 1 for bytes
  uint8_t count;     // number of elements
};

typedef std::vector<EEPROM_param_t> TEEPROM_param_vector;

// Base of the parameter groups: a table of parameters read and written one transaction each, in the
// order they were registered.
class TEEPROMParam {
 public:
  TModbusAVR* AVR;                               // not owned
  std::unique_ptr<EEPROM_param_t> Scratch;       // filled by AddParam before it is appended
  std::unique_ptr<TEEPROM_param_vector> Params;  // in registration order

  explicit TEEPROMParam(TModbusAVR* avr);
  virtual ~TEEPROMParam();

  void AddParam(uint16_t address, float* value);
  void AddParam(uint16_t address, float* value, uint8_t count);
  void AddParam(uint16_t address, uint8_t* value);
  void AddParam(uint16_t address, uint8_t* value, uint8_t count);

  // Reads every parameter into its value; stops at the first failure (earlier values keep what was read).
  bool Read(uint8_t slave);
  // Writes every parameter; stops at the first failure (nothing is rolled back).
  bool Write(uint8_t slave);

  // The table points into the object itself, so a copy would point into the original.
  TEEPROMParam(const TEEPROMParam&) = delete;
  TEEPROMParam& operator=(const TEEPROMParam&) = delete;

 private:
  void Append(uint16_t address, void* value, uint8_t size, uint8_t count);
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void EepromparamInitialization();
void EepromparamFinalization();
