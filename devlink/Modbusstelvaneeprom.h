#pragma once
#include <cstdint>
#include <memory>

#include "Eepromparam.h"

// The configuration groups of the Stelvan recorders. Each group's values are its fields, registered in
// the constructor in the order of the device's table; they hold nothing meaningful until SetDefault or
// Read.

// Measuring inputs.
class TStelvanInputCFG : public TEEPROMParam {
 public:
  static const uint8_t pEE_Amplifier = 0x21;
  static const uint8_t pEE_Amplifier_n_f = 0x59;
  static const uint8_t pEE_Bias = 0x2D;
  static const uint8_t pEE_Bias_n_f = 0x5C;
  static const uint8_t pEE_SensorType = 0x69;
  static const uint8_t pEE_CompensationState = 0x6D;
  static const uint8_t pEE_MathProcessing = 0x6B;
  static const uint8_t pEE_AnalogInMin = 0x39;
  static const uint8_t pEE_AnalogInMax = 0x41;
  static const uint8_t pEE_AnalogIn_n_f = 0x5F;
  static const uint8_t pEE_ExtKeysFunction = 0x82;

  float Amplifier[3]{};
  uint8_t Amplifier_n_f[3]{};
  float Bias[3]{};
  uint8_t Bias_n_f[3]{};
  uint8_t SensorType[2]{};
  uint8_t CompensationState[2]{};
  uint8_t MathProcessing[2]{};
  float AnalogInMin[2]{};
  float AnalogInMax[2]{};
  uint8_t AnalogIn_n_f[2]{};
  uint8_t ExtKeysFunction{};

  explicit TStelvanInputCFG(TModbusAVR* avr);
  void SetDefault();
};

// Relays.
class TStelvanRelayCFG : public TEEPROMParam {
 public:
  static const uint8_t pEE_Ust = 0x01;
  static const uint8_t pEE_dUst = 0x11;
  static const uint8_t pEE_RelayDirLogic = 0x6F;
  static const uint8_t pEE_RelayDestination = 0x65;

  float Ust[4]{};
  float dUst[4]{};
  uint8_t RelayDirLogic[4]{};
  uint8_t RelayDestination[4]{};

  explicit TStelvanRelayCFG(TModbusAVR* avr);
  void SetDefault();
};

// Current outputs.
class TStelvanOutCurrentCFG : public TEEPROMParam {
 public:
  static const uint8_t pEE_OutCurrentType = 0x75;
  static const uint8_t pEE_OutCurrentMin = 0x49;
  static const uint8_t pEE_OutCurrentMax = 0x51;
  static const uint8_t pEE_OutCurrent_n_f = 0x61;
  static const uint8_t pEE_OutCurrentChannel = 0x73;

  uint8_t OutCurrentType[2]{};
  float OutCurrentMin[2]{};
  float OutCurrentMax[2]{};
  uint8_t OutCurrent_n_f[2]{};
  uint8_t OutCurrentChannel[2]{};

  explicit TStelvanOutCurrentCFG(TModbusAVR* avr);
  void SetDefault();
};

// The instrument's own RS-485 port.
class TStelvanRS485CFG : public TEEPROMParam {
 public:
  static const uint8_t pEE_RS485SlaveNumber = 0x77;
  static const uint8_t pEE_RS485BaudRate = 0x78;
  static const uint8_t pEE_RS485DataBit = 0x79;
  static const uint8_t pEE_RS485Parity = 0x7A;
  static const uint8_t pEE_RS485StopBit = 0x7B;

  uint8_t RS485SlaveNumber{};
  uint8_t RS485BaudRate{};
  uint8_t RS485DataBit{};
  uint8_t RS485Parity{};
  uint8_t RS485StopBit{};

  explicit TStelvanRS485CFG(TModbusAVR* avr);
  void SetDefault();
};

// Recording.
class TStelvanRecorderCFG : public TEEPROMParam {
 public:
  static const uint8_t pEE_DataRecordingMode = 0x7F;
  static const uint8_t pEE_SamplingInterval = 0x7D;
  static const uint8_t pEE_XScaleFactor = 0x7C;
  static const uint8_t pEE_DisplayMode = 0x83;

  uint8_t DataRecordingMode{};
  uint8_t SamplingInterval{};
  uint8_t XScaleFactor{};
  uint8_t DisplayMode{};

  explicit TStelvanRecorderCFG(TModbusAVR* avr);
  void SetDefault();
};

// Access mode.
class TStelvanAccessCFG : public TEEPROMParam {
 public:
  static const uint8_t pEE_AccessType = 0x7E;

  uint8_t AccessType{};

  explicit TStelvanAccessCFG(TModbusAVR* avr);
  void SetDefault();
};

// The whole configuration of a recorder: the six groups, read, written and reset in this order.
class TModbusStelvanEEPROM {
 public:
  std::unique_ptr<TStelvanInputCFG> Input;
  std::unique_ptr<TStelvanRelayCFG> Relay;
  std::unique_ptr<TStelvanOutCurrentCFG> OutCurrent;
  std::unique_ptr<TStelvanRS485CFG> RS485;
  std::unique_ptr<TStelvanRecorderCFG> Recorder;
  std::unique_ptr<TStelvanAccessCFG> Access;

  explicit TModbusStelvanEEPROM(TModbusAVR* avr);
  virtual ~TModbusStelvanEEPROM();

  // Stop at the first group that fails.
  bool Read(uint8_t slave);
  bool Write(uint8_t slave);
  void SetDefault();
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusstelvaneepromInitialization();
void ModbusstelvaneepromFinalization();
