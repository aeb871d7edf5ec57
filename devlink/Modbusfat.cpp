#include "Modbusfat.h"

#include "Modbusavr.h"

using namespace Pelvarin;

const uint8_t TModbusFAT::MBFuncAvrArchive;
const uint8_t TModbusFAT::AvrArchive_GetFirstVolume;
const uint8_t TModbusFAT::AvrArchive_GetLastVolume;
const uint8_t TModbusFAT::AvrArchive_GetVolumeBegin;
const uint8_t TModbusFAT::AvrArchive_GetVolumeEnd;
const uint16_t TModbusFAT::FAT_BAD_PAGE;
const uint32_t TModbusFAT::FAT_BAD_VOLUME;

TModbusFAT::TModbusFAT(TModbusEngine* engine) : Engine(engine) {}

TModbusFAT::~TModbusFAT() = default;

TDevResult<uint32_t> TModbusFAT::QueryVolume(uint8_t slave, uint8_t query) {
  if (!Engine || slave == 0 || slave > 247) return TDevError::BadSlave;
  uint8_t* m = Engine->Message.get();
  m[0] = slave;
  m[1] = MBFuncAvrArchive;
  m[2] = query;
  const TDevResult<TDevBytes> reply = TModbusAVR::Transact(Engine, 3, 3 + 4 + kCrcBytes, 1);
  if (!reply) return reply.error();
  return GetU32(reply->data() + 3);
}

TDevResult<uint16_t> TModbusFAT::QueryPage(uint8_t slave, uint8_t query, uint32_t volume) {
  if (!Engine || slave == 0 || slave > 247) return TDevError::BadSlave;
  uint8_t* m = Engine->Message.get();
  m[0] = slave;
  m[1] = MBFuncAvrArchive;
  m[2] = query;
  PutU32(m + 3, volume);
  const TDevResult<TDevBytes> reply = TModbusAVR::Transact(Engine, 7, 7 + 2 + kCrcBytes, 5);
  if (!reply) return reply.error();
  return GetU16(reply->data() + 7);
}

TDevResult<uint32_t> TModbusFAT::FirstVolume(uint8_t slave) {
  return QueryVolume(slave, AvrArchive_GetFirstVolume);
}

TDevResult<uint32_t> TModbusFAT::LastVolume(uint8_t slave) {
  return QueryVolume(slave, AvrArchive_GetLastVolume);
}

TDevResult<uint16_t> TModbusFAT::VolumeBegin(uint8_t slave, uint32_t volume) {
  return QueryPage(slave, AvrArchive_GetVolumeBegin, volume);
}

TDevResult<uint16_t> TModbusFAT::VolumeEnd(uint8_t slave, uint32_t volume) {
  return QueryPage(slave, AvrArchive_GetVolumeEnd, volume);
}

namespace {
// The out-parameter forms: an invalid slave or a missing out-parameter leaves it alone; a failed
// transaction sets it to 0.
template <class T>
bool Answer(const TDevResult<T>& r, T* out) {
  if (r.error() == TDevError::BadSlave) return false;
  *out = r.value_or(0);
  return r.has_value();
}
}  // namespace

bool TModbusFAT::GetFirstVolume(uint8_t slave, uint32_t* volume) {
  return volume && Answer(FirstVolume(slave), volume);
}

bool TModbusFAT::GetLastVolume(uint8_t slave, uint32_t* volume) {
  return volume && Answer(LastVolume(slave), volume);
}

bool TModbusFAT::GetVolumeBegin(uint8_t slave, uint32_t volume, uint16_t* page) {
  return page && Answer(VolumeBegin(slave, volume), page);
}

bool TModbusFAT::GetVolumeEnd(uint8_t slave, uint32_t volume, uint16_t* page) {
  return page && Answer(VolumeEnd(slave, volume), page);
}

void ModbusfatInitialization() {}
void ModbusfatFinalization() {}
