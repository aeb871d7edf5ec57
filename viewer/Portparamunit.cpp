#include "Portparamunit.h"

#include <filesystem>

#include "IniFiles.h"
#include "Modbus.h"
#include "Modbusengine.h"
#include "Warning.h"

const char* const TPortParam::Section = "Сеть";

namespace {
const char* const KeyPort = "Номер порта";
const char* const KeyBaud = "Скорость обмена";
const char* const KeyByteSize = "Бит данных";
const char* const KeyParity = "Чётность";
const char* const KeyStopBits = "Стоп бит";
}  // namespace

TPortParam::TPortParam(TModbus* modbus, const std::string& iniPath) : Modbus(modbus) {
  OpenIniFile(iniPath);
  LoadPortSettings();
  ApplyToEngine();
}

TPortParam::~TPortParam() {
  SavePortSettings();
}

void TPortParam::OpenIniFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    ShowWarning("Ошибка конфикурационного файла!\nПереустановите программу.");
    return;
  }
  IniFile = std::make_unique<TIniFile>(path);
}

void TPortParam::LoadPortSettings() {
  if (!IniFile) return;
  PortNumber = static_cast<uint16_t>(IniFile->ReadInteger(Section, KeyPort, 1));
  BaudRate = static_cast<uint32_t>(IniFile->ReadInteger(Section, KeyBaud, 9600));
  ByteSize = static_cast<TByteSize>(IniFile->ReadInteger(Section, KeyByteSize, 8));
  Parity = static_cast<TParity>(IniFile->ReadInteger(Section, KeyParity, 0));
  StopBits = static_cast<TStopBits>(IniFile->ReadInteger(Section, KeyStopBits, 0));
}

void TPortParam::SavePortSettings() {
  if (!IniFile) return;
  try {
    IniFile->WriteInteger(Section, KeyPort, PortNumber);
    IniFile->WriteInteger(Section, KeyBaud, static_cast<int32_t>(BaudRate));
    IniFile->WriteInteger(Section, KeyByteSize, ByteSize);
    IniFile->WriteInteger(Section, KeyParity, Parity);
    IniFile->WriteInteger(Section, KeyStopBits, StopBits);
  } catch (const std::exception&) {
    ShowWarning("Ошибка сохранения параметров КОМ-порта в файл!");
  }
}

void TPortParam::ApplyToEngine() {
  Modbus->Engine->Init(PortNumber, BaudRate, ByteSize, Parity, StopBits);
}

void TPortParam::SetPort(uint16_t port) {
  TModbusEngine& e = *Modbus->Engine;
  if (!e.CommPing(port)) {
    ShowWarning("Ком-порт №%u отсутствует!", unsigned(port));
    return;
  }
  PortNumber = port;
  e.Init(port, e.Port->BaudRate, e.Port->ByteSize, e.Port->Parity, e.Port->StopBits);
}

void TPortParam::SetupPort() {
  TModbusEngine& e = *Modbus->Engine;
  if (!e.CommPing(PortNumber)) {
    ShowWarning("Ком-порт №%u отсутствует!", unsigned(PortNumber));
    return;
  }
  e.Init(PortNumber, e.Port->BaudRate, e.Port->ByteSize, e.Port->Parity, e.Port->StopBits);
  if (e.CommDialog()) {
    PortNumber = e.Port->PortNumber;
    ReadFromEngine();
  }
}

void TPortParam::ReadFromEngine() {
  const TModbusEngine& e = *Modbus->Engine;
  BaudRate = e.Port->BaudRate;
  ByteSize = e.Port->ByteSize;
  Parity = e.Port->Parity;
  StopBits = e.Port->StopBits;
}
