#include "Modbusstelvaneeprom.h"

#include <algorithm>

const uint8_t TStelvanInputCFG::pEE_Amplifier;
const uint8_t TStelvanInputCFG::pEE_Amplifier_n_f;
const uint8_t TStelvanInputCFG::pEE_Bias;
const uint8_t TStelvanInputCFG::pEE_Bias_n_f;
const uint8_t TStelvanInputCFG::pEE_SensorType;
const uint8_t TStelvanInputCFG::pEE_CompensationState;
const uint8_t TStelvanInputCFG::pEE_MathProcessing;
const uint8_t TStelvanInputCFG::pEE_AnalogInMin;
const uint8_t TStelvanInputCFG::pEE_AnalogInMax;
const uint8_t TStelvanInputCFG::pEE_AnalogIn_n_f;
const uint8_t TStelvanInputCFG::pEE_ExtKeysFunction;
const uint8_t TStelvanRelayCFG::pEE_Ust;
const uint8_t TStelvanRelayCFG::pEE_dUst;
const uint8_t TStelvanRelayCFG::pEE_RelayDirLogic;
const uint8_t TStelvanRelayCFG::pEE_RelayDestination;
const uint8_t TStelvanOutCurrentCFG::pEE_OutCurrentType;
const uint8_t TStelvanOutCurrentCFG::pEE_OutCurrentMin;
const uint8_t TStelvanOutCurrentCFG::pEE_OutCurrentMax;
const uint8_t TStelvanOutCurrentCFG::pEE_OutCurrent_n_f;
const uint8_t TStelvanOutCurrentCFG::pEE_OutCurrentChannel;
const uint8_t TStelvanRS485CFG::pEE_RS485SlaveNumber;
const uint8_t TStelvanRS485CFG::pEE_RS485BaudRate;
const uint8_t TStelvanRS485CFG::pEE_RS485DataBit;
const uint8_t TStelvanRS485CFG::pEE_RS485Parity;
const uint8_t TStelvanRS485CFG::pEE_RS485StopBit;
const uint8_t TStelvanRecorderCFG::pEE_DataRecordingMode;
const uint8_t TStelvanRecorderCFG::pEE_SamplingInterval;
const uint8_t TStelvanRecorderCFG::pEE_XScaleFactor;
const uint8_t TStelvanRecorderCFG::pEE_DisplayMode;
const uint8_t TStelvanAccessCFG::pEE_AccessType;

// ---- Inputs

TStelvanInputCFG::TStelvanInputCFG(TModbusAVR* avr) : TEEPROMParam(avr) {
  Params->clear();
  AddParam(pEE_Amplifier, Amplifier, 3);
  AddParam(pEE_Amplifier_n_f, Amplifier_n_f, 3);
  AddParam(pEE_Bias, Bias, 3);
  AddParam(pEE_Bias_n_f, Bias_n_f, 3);
  AddParam(pEE_SensorType, SensorType, 2);
  AddParam(pEE_CompensationState, CompensationState, 2);
  AddParam(pEE_MathProcessing, MathProcessing, 2);
  AddParam(pEE_AnalogInMin, AnalogInMin, 2);
  AddParam(pEE_AnalogInMax, AnalogInMax, 2);
  AddParam(pEE_AnalogIn_n_f, AnalogIn_n_f, 2);
  AddParam(pEE_ExtKeysFunction, &ExtKeysFunction);
}

void TStelvanInputCFG::SetDefault() {
  std::fill_n(Amplifier, 3, 1.0f);
  std::fill_n(Amplifier_n_f, 3, 1);
  std::fill_n(Bias, 3, 0.0f);
  std::fill_n(Bias_n_f, 3, 1);
  std::fill_n(SensorType, 2, 19);
  std::fill_n(CompensationState, 2, 1);
  std::fill_n(MathProcessing, 2, 0);
  std::fill_n(AnalogInMin, 2, 0.0f);
  std::fill_n(AnalogInMax, 2, 100.0f);
  std::fill_n(AnalogIn_n_f, 2, 1);
  ExtKeysFunction = 3;
}

// ---- Relays

TStelvanRelayCFG::TStelvanRelayCFG(TModbusAVR* avr) : TEEPROMParam(avr) {
  Params->clear();
  AddParam(pEE_Ust, Ust, 4);
  AddParam(pEE_dUst, dUst, 4);
  AddParam(pEE_RelayDirLogic, RelayDirLogic, 4);
  AddParam(pEE_RelayDestination, RelayDestination, 4);
}

void TStelvanRelayCFG::SetDefault() {
  std::fill_n(Ust, 4, 50.0f);
  std::fill_n(dUst, 4, 1.0f);
  std::fill_n(RelayDirLogic, 4, 0);
  RelayDestination[0] = 1;
  RelayDestination[1] = 1;
  RelayDestination[2] = 2;
  RelayDestination[3] = 2;
}

// ---- Current outputs

TStelvanOutCurrentCFG::TStelvanOutCurrentCFG(TModbusAVR* avr) : TEEPROMParam(avr) {
  Params->clear();
  AddParam(pEE_OutCurrentType, OutCurrentType, 2);
  AddParam(pEE_OutCurrentMin, OutCurrentMin, 2);
  AddParam(pEE_OutCurrentMax, OutCurrentMax, 2);
  AddParam(pEE_OutCurrent_n_f, OutCurrent_n_f, 2);
  AddParam(pEE_OutCurrentChannel, OutCurrentChannel, 2);
}

void TStelvanOutCurrentCFG::SetDefault() {
  std::fill_n(OutCurrentType, 2, 1);
  std::fill_n(OutCurrentMin, 2, 0.0f);
  std::fill_n(OutCurrentMax, 2, 100.0f);
  std::fill_n(OutCurrent_n_f, 2, 1);
  OutCurrentChannel[0] = 0;
  OutCurrentChannel[1] = 1;
}

// ---- RS-485

TStelvanRS485CFG::TStelvanRS485CFG(TModbusAVR* avr) : TEEPROMParam(avr) {
  Params->clear();
  AddParam(pEE_RS485SlaveNumber, &RS485SlaveNumber);
  AddParam(pEE_RS485BaudRate, &RS485BaudRate);
  AddParam(pEE_RS485DataBit, &RS485DataBit);
  AddParam(pEE_RS485Parity, &RS485Parity);
  AddParam(pEE_RS485StopBit, &RS485StopBit);
}

void TStelvanRS485CFG::SetDefault() {
  RS485SlaveNumber = 1;
  RS485BaudRate = 0;
  RS485DataBit = 8;
  RS485Parity = 0;
  RS485StopBit = 1;
}

// ---- Recording

TStelvanRecorderCFG::TStelvanRecorderCFG(TModbusAVR* avr) : TEEPROMParam(avr) {
  Params->clear();
  AddParam(pEE_DataRecordingMode, &DataRecordingMode);
  AddParam(pEE_SamplingInterval, &SamplingInterval);
  AddParam(pEE_XScaleFactor, &XScaleFactor);
  AddParam(pEE_DisplayMode, &DisplayMode);
}

void TStelvanRecorderCFG::SetDefault() {
  DataRecordingMode = 1;
  SamplingInterval = 0;
  XScaleFactor = 2;
  DisplayMode = 3;
}

// ---- Access

TStelvanAccessCFG::TStelvanAccessCFG(TModbusAVR* avr) : TEEPROMParam(avr) {
  Params->clear();
  AddParam(pEE_AccessType, &AccessType);
}

void TStelvanAccessCFG::SetDefault() {
  AccessType = 0;
}

// ---- The whole configuration

TModbusStelvanEEPROM::TModbusStelvanEEPROM(TModbusAVR* avr)
    : Input(std::make_unique<TStelvanInputCFG>(avr)),
      Relay(std::make_unique<TStelvanRelayCFG>(avr)),
      OutCurrent(std::make_unique<TStelvanOutCurrentCFG>(avr)),
      RS485(std::make_unique<TStelvanRS485CFG>(avr)),
      Recorder(std::make_unique<TStelvanRecorderCFG>(avr)),
      Access(std::make_unique<TStelvanAccessCFG>(avr)) {}

TModbusStelvanEEPROM::~TModbusStelvanEEPROM() = default;

bool TModbusStelvanEEPROM::Read(uint8_t slave) {
  return Input->Read(slave) && Relay->Read(slave) && OutCurrent->Read(slave) && RS485->Read(slave) &&
         Recorder->Read(slave) && Access->Read(slave);
}

bool TModbusStelvanEEPROM::Write(uint8_t slave) {
  return Input->Write(slave) && Relay->Write(slave) && OutCurrent->Write(slave) && RS485->Write(slave) &&
         Recorder->Write(slave) && Access->Write(slave);
}

void TModbusStelvanEEPROM::SetDefault() {
  Input->SetDefault();
  Relay->SetDefault();
  OutCurrent->SetDefault();
  RS485->SetDefault();
  Recorder->SetDefault();
  Access->SetDefault();
}

void ModbusstelvaneepromInitialization() {}
void ModbusstelvaneepromFinalization() {}
