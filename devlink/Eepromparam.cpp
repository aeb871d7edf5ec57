#include "Eepromparam.h"

#include <bit>
#include <cstring>

// Values travel as the device stores them: little-endian integers and IEEE singles.
static_assert(std::endian::native == std::endian::little, "EEPROM values are copied as little-endian bytes");
static_assert(sizeof(float) == 4, "EEPROM floats are IEEE singles");

TEEPROMParam::TEEPROMParam(TModbusAVR* avr)
    : AVR(avr),
      Scratch(std::make_unique<EEPROM_param_t>()),
      Params(std::make_unique<TEEPROM_param_vector>()) {}

TEEPROMParam::~TEEPROMParam() = default;

void TEEPROMParam::Append(uint16_t address, void* value, uint8_t size, uint8_t count) {
  Scratch->address = address;
  Scratch->value = value;
  Scratch->size = size;
  Scratch->count = count;
  Params->push_back(*Scratch);
}

void TEEPROMParam::AddParam(uint16_t address, float* value) {
  Append(address, value, 4, 1);
}
void TEEPROMParam::AddParam(uint16_t address, float* value, uint8_t count) {
  Append(address, value, 4, count);
}
void TEEPROMParam::AddParam(uint16_t address, uint8_t* value) {
  Append(address, value, 1, 1);
}
void TEEPROMParam::AddParam(uint16_t address, uint8_t* value, uint8_t count) {
  Append(address, value, 1, count);
}

bool TEEPROMParam::Read(uint8_t slave) {
  if (!AVR) return false;
  for (const EEPROM_param_t& p : *Params) {
    const uint16_t bytes = static_cast<uint16_t>(p.size * p.count);
    const TDevResult<TDevBytes> data = AVR->ReadMemory(TModbusAVR::MBFuncAvrReadEEPROM, slave, p.address, bytes);
    if (!data || !p.value) return false;
    std::memcpy(p.value, data->data(), bytes);
  }
  return true;
}

bool TEEPROMParam::Write(uint8_t slave) {
  if (!AVR) return false;
  for (const EEPROM_param_t& p : *Params) {
    if (!AVR->WriteMemory(slave, p.address, p.value, static_cast<uint16_t>(p.size * p.count))) return false;
  }
  return true;
}

void EepromparamInitialization() {}
void EepromparamFinalization() {}
