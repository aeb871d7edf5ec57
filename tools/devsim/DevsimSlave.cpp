#include "DevsimSlave.h"

#include <cmath>
#include <cstring>

namespace devsim {

uint16_t Crc16(const uint8_t* data, size_t length) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

void AppendCrc(std::vector<uint8_t>& frame) {
  const uint16_t crc = Crc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
}

bool CrcOk(const uint8_t* frame, size_t length) {
  if (length < 4) return false;
  const uint16_t crc = Crc16(frame, length - 2);
  return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

int RequestLength(const uint8_t* d, size_t n) {
  if (n < 2) return 0;
  switch (d[1]) {
    case 3:
    case 4:
    case 100:
    case 104:
    case 106:
      return 8;
    case 101:
      if (n < 6) return 0;
      return 8 + (d[4] | d[5] << 8);
    case 102:
      return 10;
    case 108:
      return 5;
    case 109:
      if (n < 3) return 0;
      return (d[2] == 3 || d[2] == 4) ? 9 : 5;
    default:
      return -1;
  }
}

namespace {
uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void Add16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Add32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void PutFloat(uint8_t* p, float f) {
  std::memcpy(p, &f, 4);
}
void PutFloats(std::vector<uint8_t>& e, unsigned address, std::initializer_list<float> values) {
  for (float f : values) {
    PutFloat(&e[address], f);
    address += 4;
  }
}
void PutBytes(std::vector<uint8_t>& e, unsigned address, std::initializer_list<uint8_t> values) {
  for (uint8_t b : values) e[address++] = b;
}
}  // namespace

void FillDefaultEeprom(std::vector<uint8_t>& e) {
  PutFloats(e, 0x21, {1, 1, 1});
  PutBytes(e, 0x59, {1, 1, 1});
  PutFloats(e, 0x2D, {0, 0, 0});
  PutBytes(e, 0x5C, {1, 1, 1});
  PutBytes(e, 0x69, {19, 19});
  PutBytes(e, 0x6D, {1, 1});
  PutBytes(e, 0x6B, {0, 0});
  PutFloats(e, 0x39, {0, 0});
  PutFloats(e, 0x41, {100, 100});
  PutBytes(e, 0x5F, {1, 1});
  PutBytes(e, 0x82, {3});
  PutFloats(e, 0x01, {50, 50, 50, 50});
  PutFloats(e, 0x11, {1, 1, 1, 1});
  PutBytes(e, 0x6F, {0, 0, 0, 0});
  PutBytes(e, 0x65, {1, 1, 2, 2});
  PutBytes(e, 0x75, {1, 1});
  PutFloats(e, 0x49, {0, 0});
  PutFloats(e, 0x51, {100, 100});
  PutBytes(e, 0x61, {1, 1});
  PutBytes(e, 0x73, {0, 1});
  PutBytes(e, 0x77, {1, 0, 8, 0, 1});
  PutBytes(e, 0x7F, {1});
  PutBytes(e, 0x7D, {0});
  PutBytes(e, 0x7C, {2});
  PutBytes(e, 0x83, {3});
  PutBytes(e, 0x7E, {0});
}

std::string DefaultName(uint8_t deviceType) {
  switch (deviceType) {
    case 5:
      return "Stelvan-2 v1.40";
    case 6:
      return "Stelvan-2M";
    case 10:
      return "Vantor PM-7";
    default:
      return "Device " + std::to_string(deviceType);
  }
}

bool UsesOldPeriodTable(uint8_t deviceType, const std::string& name) {
  if (deviceType != 5 || name.size() < 5) return false;
  const std::string v = name.substr(name.size() - 5);
  if (v[0] != 'v' || v[2] != '.') return false;
  const int version = (v[1] - '0') * 100 + (v[3] - '0') * 10 + (v[4] - '0');
  return version < 140;
}

Slave::Slave(const SlaveOptions& options)
    : options_(options),
      archive_(GenerateArchive(options.archive)),
      name_(options.nameSet ? options.name : DefaultName(options.archive.deviceType)),
      eeprom_(kEepromSize, 0xFF),
      sram_(kSramSize, 0),
      shareDraw_(options.faults.shareSeed) {
  FillDefaultEeprom(eeprom_);
  Tick();
}

void Slave::Tick() {
  const double x = static_cast<double>(ticks_++);
  PutFloat(&sram_[0], static_cast<float>(21.5 + std::sin(x * 0.1)));
  PutFloat(&sram_[4], static_cast<float>(48.0 + 2.0 * std::cos(x * 0.07)));
}

std::vector<uint8_t> Slave::Exception(uint8_t function, uint8_t code) const {
  std::vector<uint8_t> r{options_.address, static_cast<uint8_t>(function | 0x80), code};
  AppendCrc(r);
  return r;
}

// Exception codes: 1 illegal function, 2 illegal data address, 3 illegal data value.
std::vector<uint8_t> Slave::Handle(const std::vector<uint8_t>& q) {
  const uint8_t f = q[1];
  const size_t n = q.size() - 2;  // without the CRC
  std::vector<uint8_t> r{options_.address, f};
  switch (f) {
    case 100:
    case 104:
    case 106: {
      if (n != 6) return Exception(f, 3);
      const uint16_t address = Get16(&q[2]), length = Get16(&q[4]);
      const std::vector<uint8_t>& mem = f == 100 ? eeprom_ : sram_;
      if (static_cast<size_t>(address) + length > mem.size()) return Exception(f, 2);
      r.insert(r.end(), q.begin() + 2, q.begin() + 6);
      r.insert(r.end(), mem.begin() + address, mem.begin() + address + length);
      break;
    }
    case 101: {
      if (n < 6) return Exception(f, 3);
      const uint16_t address = Get16(&q[2]), length = Get16(&q[4]);
      if (length == 0 || length > 248 || n != 6u + length) return Exception(f, 3);
      if (static_cast<size_t>(address) + length > eeprom_.size()) return Exception(f, 2);
      std::memcpy(&eeprom_[address], &q[6], length);
      r.insert(r.end(), q.begin() + 2, q.begin() + 6);
      break;
    }
    case 102: {
      if (n != 8) return Exception(f, 3);
      const uint16_t page = Get16(&q[2]), offset = Get16(&q[4]), length = Get16(&q[6]);
      if (page >= kPageCount || static_cast<unsigned>(offset) + length > kPageSize) return Exception(f, 2);
      r.insert(r.end(), q.begin() + 2, q.begin() + 8);
      const uint8_t* p = archive_.Page(page) + offset;
      r.insert(r.end(), p, p + length);
      break;
    }
    case 108: {
      if (n != 3) return Exception(f, 3);
      const uint8_t command = q[2];
      r.push_back(command);
      switch (command) {
        case 1:
          recording_ = true;
          break;
        case 2:
          recording_ = false;
          break;
        case 3:
        case 4:
        case 5:
        case 6:
          break;
        case 7:
          r.insert(r.end(), name_.begin(), name_.end());
          r.push_back(0);
          break;
        case 8:
          if (options_.archive.deviceType == 255) return Exception(f, 1);
          r.push_back(options_.archive.deviceType);
          break;
        default:
          return Exception(f, 3);
      }
      break;
    }
    case 109: {
      if (n < 3) return Exception(f, 3);
      const uint8_t query = q[2];
      r.push_back(query);
      if (query == 1 || query == 2) {
        if (n != 3) return Exception(f, 3);
        Add32(r, query == 1 ? archive_.FirstVolume() : archive_.LastVolume());
      } else if (query == 3 || query == 4) {
        if (n != 7) return Exception(f, 3);
        const uint32_t volume = Get32(&q[3]);
        Add32(r, volume);
        const VolumeInfo* v = archive_.FindVolume(volume);
        Add16(r, v ? (query == 3 ? v->firstPage : v->lastPage) : kNoPage);
      } else {
        return Exception(f, 3);
      }
      break;
    }
    default:
      return Exception(f, 1);
  }
  AppendCrc(r);
  return r;
}

bool Slave::FaultApplies(const std::vector<uint8_t>& request) {
  const Faults& fl = options_.faults;
  if (fl.onlyFunction >= 0 && fl.onlyFunction != request[1]) return false;
  if (fl.onlyPage >= 0 || fl.onlyOffset >= 0) {
    if (request[1] != 102 || request.size() < 10) return false;
    if (fl.onlyPage >= 0 && Get16(&request[2]) != fl.onlyPage) return false;
    if (fl.onlyOffset >= 0 && Get16(&request[4]) != fl.onlyOffset) return false;
  }
  if (fl.sharePercent >= 0 && static_cast<int>(shareDraw_() % 100) >= fl.sharePercent) return false;
  return fl.count < 0 || faultHits_ < static_cast<unsigned>(fl.count);
}

bool Slave::Respond(const std::vector<uint8_t>& request, Reply* reply) {
  Tick();
  const bool broadcast = request[0] == 0;
  const Faults& fl = options_.faults;
  if (fl.dropAfter >= 0 && answered_ >= static_cast<unsigned>(fl.dropAfter)) return false;
  std::vector<uint8_t> bytes = Handle(request);
  if (broadcast) return false;  // broadcasts are carried out, never answered

  const bool hit = FaultApplies(request);
  reply->fault.clear();
  reply->pauseAt = -1;
  reply->pauseMs = 0;
  reply->lateMs = 0;
  if (hit) {
    ++faultHits_;
    if (fl.silent) {
      reply->fault = "silent";
      return false;
    }
    auto note = [&](const char* what) {
      reply->fault += reply->fault.empty() ? what : std::string(",") + what;
    };
    if (fl.exception >= 0) {
      bytes = Exception(request[1], static_cast<uint8_t>(fl.exception));
      note("exception");
    }
    // Fields rewritten with a valid CRC: the reply looks sound and answers something else.
    auto rewrite = [&](size_t at, uint8_t value, const char* what) {
      if (bytes.size() < at + 3) return;
      bytes.resize(bytes.size() - 2);
      bytes[at] = value;
      AppendCrc(bytes);
      note(what);
    };
    if (fl.wrongSlave) rewrite(0, static_cast<uint8_t>(options_.address % 247 + 1), "wrongslave");
    if (fl.wrongFunction) rewrite(1, static_cast<uint8_t>((bytes[1] + 1) & 0x7F), "wrongfunc");
    if (fl.badEcho) rewrite(2, static_cast<uint8_t>(bytes[2] ^ 0x01), "badecho");
    if (fl.longBy > 0) {
      bytes.resize(bytes.size() - 2);
      for (int i = 0; i < fl.longBy; ++i) bytes.push_back(static_cast<uint8_t>(0xA0 + i));
      AppendCrc(bytes);
      note("long");
    }
    if (fl.badCrc) {
      bytes.back() ^= 0x5A;
      note("badcrc");
    }
    if (fl.swapCrc) {
      std::swap(bytes[bytes.size() - 1], bytes[bytes.size() - 2]);
      note("swapcrc");
    }
    if (fl.shortBy > 0) {
      bytes.resize(bytes.size() > static_cast<size_t>(fl.shortBy) ? bytes.size() - fl.shortBy : 1);
      note("short");
    }
    if (fl.pauseMs > 0) {
      reply->pauseAt = static_cast<int>(bytes.size() / 2);
      reply->pauseMs = fl.pauseMs;
      note("pause");
    }
    if (fl.lateMs > 0) {
      reply->lateMs = fl.lateMs;
      note("late");
    }
  }
  reply->bytes = std::move(bytes);
  ++answered_;
  return true;
}

}  // namespace devsim
