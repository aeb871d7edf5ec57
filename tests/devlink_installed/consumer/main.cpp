// A program outside the tree: it includes only the installed headers and links only the installed
// library. It checks the members the viewer uses and where they come from.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Modbus.h"

static int failures = 0;

#define CHECK(cond)                                                   \
  do {                                                                \
    if (!(cond)) {                                                    \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

int main() {
  // The library that answers must be the installed one.
  Dl_info info{};
  auto member = &TModbusStelvanFAT::GetVolumeLen;
  void* symbol = nullptr;
  static_assert(sizeof member >= sizeof symbol);
  std::memcpy(&symbol, &member, sizeof symbol);
  CHECK(dladdr(symbol, &info) != 0);
  const std::string from = info.dli_fname ? info.dli_fname : "";
  CHECK(from.rfind(std::string(PELVARIN_PREFIX) + "/", 0) == 0);
  std::printf("GetVolumeLen comes from %s\n", from.c_str());

  // Exported constants, read from the library's own definitions.
  const uint16_t* pageSize = &TModbusStelvanFAT::DF_PAGE_SIZE;
  const uint8_t* readFlash = &TModbusAVR::MBFuncAvrReadDataFlash;
  CHECK(*pageSize == 528);
  CHECK(*readFlash == 102);
  CHECK(TModbusFAT::FAT_BAD_PAGE == 0xFFFF);

  auto* modbus = new TModbus();
  CHECK(modbus->Engine->Port->PortNumber == 1);
  CHECK(modbus->Engine->Port->BaudRate == 9600);
  TModbusStelvanFAT* fat = modbus->DeviceFamily->FAT.get();
  TDFPageRecord last{};
  last.FillPointer = 16 + 80;
  CHECK(fat->GetVolumeLen(8190, 1, &last, 5) == 202);
  CHECK(fat->GetPageNumberOf(&last, 5) == 10);
  CHECK(fat->GetRecordSize(10, &last) == 0);
  // The port is closed: one failing attempt, reported on stderr, never thrown.
  modbus->Engine->SetNumberOfRetries(1);
  CHECK(modbus->DevCtl->GetId(1) == 0);
  CHECK(modbus->DevCtl->GetName(1) == nullptr);
  uint32_t volume = 1;
  CHECK(!fat->GetFirstVolume(1, &volume) && volume == 0);
  CHECK(!fat->ReadDFPage(1, 0));
  delete modbus;

  std::printf(failures ? "FAILED\n" : "ok\n");
  return failures ? 1 : 0;
}
