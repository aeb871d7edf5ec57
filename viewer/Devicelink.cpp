#include "Devicelink.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

#include "Modbus.h"

const std::array<TDeviceLinkName, 20> DeviceLinkNames = {{
    {"TModbus", "TModbus", "_ZN7TModbusC1Ev"},
    {"TModbusEngine", "Init", "_ZN13TModbusEngine4InitEtjhhh"},
    {"TModbusEngine", "Start", "_ZN13TModbusEngine5StartEv"},
    {"TModbusEngine", "Stop", "_ZN13TModbusEngine4StopEv"},
    {"TModbusEngine", "CommDialog", "_ZN13TModbusEngine10CommDialogEv"},
    {"TModbusEngine", "CommPing", "_ZN13TModbusEngine8CommPingEt"},
    {"TModbusEngine", "~TModbusEngine", "_ZN13TModbusEngineD1Ev"},
    {"ThreadModel", "~ThreadModel", "_ZN11ThreadModelD1Ev"},
    {"TModbusDevCtl", "GetId", "_ZN13TModbusDevCtl5GetIdEh"},
    {"TModbusDevCtl", "GetName", "_ZN13TModbusDevCtl7GetNameEh"},
    {"TModbusFAT", "GetFirstVolume", "_ZN10TModbusFAT14GetFirstVolumeEhPj"},
    {"TModbusFAT", "GetLastVolume", "_ZN10TModbusFAT13GetLastVolumeEhPj"},
    {"TModbusFAT", "GetVolumeBegin", "_ZN10TModbusFAT14GetVolumeBeginEhjPt"},
    {"TModbusFAT", "GetVolumeEnd", "_ZN10TModbusFAT12GetVolumeEndEhjPt"},
    {"TModbusStelvanFAT", "ReadDFPage", "_ZN17TModbusStelvanFAT10ReadDFPageEht"},
    {"TModbusStelvanFAT", "ReadDFPageRecord", "_ZN17TModbusStelvanFAT16ReadDFPageRecordEht"},
    {"TModbusStelvanFAT", "GetPageNumberOf", "_ZN17TModbusStelvanFAT15GetPageNumberOfEP13TDFPageRecordh"},
    {"TModbusStelvanFAT", "GetRecordSize", "_ZN17TModbusStelvanFAT13GetRecordSizeEhP13TDFPageRecord"},
    {"TModbusStelvanFAT", "GetVolumeLen", "_ZN17TModbusStelvanFAT12GetVolumeLenEttP13TDFPageRecordh"},
    {"TModbusStelvan", "~TModbusStelvan", "_ZN14TModbusStelvanD1Ev"},
}};

namespace {
const char* const TextCannotStart = "ostrilo cannot start: the device link library %s";
const char* const TextNotLoaded = " is not loaded.";
const char* const TextLacks = " lacks these operations:";
const char* const TextReinstall = "Install the Pelvarin library that came with this program.";

std::string Format(const char* pattern, const std::string& value) {
  const int n = std::snprintf(nullptr, 0, pattern, value.c_str());
  std::string text(size_t(std::max(n, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, pattern, value.c_str());
  return text;
}
}  // namespace

std::vector<const TDeviceLinkName*> MissingDeviceLinkNames(void* handle, std::span<const TDeviceLinkName> names) {
  std::vector<const TDeviceLinkName*> missing;
  for (const TDeviceLinkName& name : names)
    if (!handle || !dlsym(handle, name.Symbol)) missing.push_back(&name);
  return missing;
}

std::string DeviceLinkFailureText(const std::string& library, const std::vector<const TDeviceLinkName*>& missing) {
  if (missing.empty()) return {};
  std::string text = Format(TextCannotStart, library) + TextLacks + "\n";
  for (const TDeviceLinkName* name : missing)
    text += std::string("  ") + name->Class + "::" + name->Operation + " (" + name->Symbol + ")\n";
  return text + TextReinstall;
}

int BindDeviceLink(FILE* err, std::span<const TDeviceLinkName> names) {
  // The library the program was linked with, as loaded; none is loaded anew.
  void* handle = dlopen(PELVARIN_SONAME, RTLD_LAZY | RTLD_NOLOAD);
  std::string failure;
  if (!handle)
    failure = Format(TextCannotStart, PELVARIN_SONAME) + TextNotLoaded + "\n" + TextReinstall;
  else
    failure = DeviceLinkFailureText(PELVARIN_SONAME, MissingDeviceLinkNames(handle, names));
  if (handle) dlclose(handle);
  if (failure.empty()) return 0;
  std::fprintf(err, "%s\n", failure.c_str());
  return 127;
}

// Each part goes by its own class's destructor, called by name as the viewer binds it; the
// library's destructor of the object then finds nothing left to free.
void TModbusDeleter::operator()(TModbus* modbus) const {
  if (!modbus) return;
  if (TModbusStelvan* family = modbus->DeviceFamily.release()) {
    family->TModbusStelvan::~TModbusStelvan();
    ::operator delete(family);
  }
  modbus->DevCtl.reset();
  modbus->AVR.reset();
  if (TModbusEngine* engine = modbus->Engine.release()) {
    engine->TModbusEngine::~TModbusEngine();
    ::operator delete(engine);
  }
  delete modbus;
}

TModbusPtr NewModbus() {
  return TModbusPtr(new TModbus);
}
