#include "KivReadXLS.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Reasons the reader gives.
namespace msg {
constexpr const char* NotCompound = "not an Excel 97 workbook (no compound file signature)";
constexpr const char* BadHeader = "the compound file header is damaged";
constexpr const char* CutShort = "the file is cut short";
constexpr const char* BadChain = "a sector chain of the file is broken";
constexpr const char* NoWorkbook = "the file holds no Excel 97 workbook stream";
constexpr const char* OlderExcel = "the workbook is of an Excel version before 97";
constexpr const char* Encrypted = "the workbook is protected by a password";
constexpr const char* BadRecord = "a record of the workbook is damaged";
constexpr const char* BadSheet = "the worksheet \"%1\" is damaged";
constexpr const char* TooBig = "the file is larger than a workbook can be";
constexpr const char* CannotRead = "%1";
}  // namespace msg

[[noreturn]] void Fail(const char* reason) {
  throw EXLSRead(QString::fromUtf8(reason));
}

uint16_t U16(std::string_view d, size_t at) {
  if (at + 2 > d.size()) Fail(msg::BadRecord);
  return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}

uint32_t U32(std::string_view d, size_t at) {
  if (at + 4 > d.size()) Fail(msg::BadRecord);
  return uint32_t(U16(d, at)) | uint32_t(U16(d, at + 2)) << 16;
}

double F64(std::string_view d, size_t at) {
  if (at + 8 > d.size()) Fail(msg::BadRecord);
  double v;
  std::memcpy(&v, d.data() + at, 8);  // little-endian, as the machines we run on
  return v;
}

// ---------------------------------------------------------------- compound file

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;

class TCompoundFile {
 public:
  explicit TCompoundFile(std::string_view file) : F(file) {
    static const char kSignature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    if (F.size() < 512 || std::memcmp(F.data(), kSignature, 8) != 0) Fail(msg::NotCompound);
    const uint16_t shift = U16(F, 0x1E);
    if (shift != 9 && shift != 12) Fail(msg::BadHeader);
    if (U16(F, 0x20) != 6) Fail(msg::BadHeader);
    FSectorSize = 1u << shift;
    FSectors = F.size() > FSectorSize ? (F.size() - FSectorSize + FSectorSize - 1) / FSectorSize : 0;
    FMiniCutoff = U32(F, 0x38);
    ReadFat();
  }

  // The stream's bytes, found by name among the directory entries.
  bool Stream(std::u16string_view name, std::string& out) {
    const std::string dir = Chain(U32(F, 0x30), FFat, UINT64_MAX);
    const size_t entries = dir.size() / 128;
    for (size_t i = 0; i < entries; ++i) {
      const std::string_view e(dir.data() + i * 128, 128);
      if (e[66] != 2) continue;  // a stream
      const uint16_t bytes = U16(e, 64);
      if (bytes < 2 || bytes > 64 || bytes % 2) continue;
      std::u16string entryName;
      for (size_t k = 0; k + 2 < bytes; k += 2) entryName += char16_t(U16(e, k));
      if (!SameName(entryName, name)) continue;
      // Version 3 files keep only the low half of the size.
      const uint64_t size = FSectorSize == 512 ? U32(e, 120) : uint64_t(U32(e, 120)) | uint64_t(U32(e, 124)) << 32;
      if (size > F.size()) Fail(msg::CutShort);
      const uint32_t start = U32(e, 116);
      out = size < FMiniCutoff ? MiniChain(start, size) : Chain(start, FFat, size);
      if (out.size() < size) Fail(msg::CutShort);
      out.resize(size_t(size));
      return true;
    }
    return false;
  }

 private:
  static bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
      if (up(a[i]) != up(b[i])) return false;
    }
    return true;
  }

  // A sector's bytes; the last sector of a file may be cut at the file's end.
  std::string_view Sector(uint32_t id) const {
    const uint64_t at = (uint64_t(id) + 1) * FSectorSize;
    if (at >= F.size()) Fail(msg::CutShort);
    return F.substr(size_t(at), FSectorSize);
  }

  void AppendIds(std::string_view sector, size_t count, std::vector<uint32_t>& ids) const {
    for (size_t k = 0; k < count && (k + 1) * 4 <= sector.size(); ++k) ids.push_back(U32(sector, k * 4));
  }

  void ReadFat() {
    const uint32_t fatSectors = U32(F, 0x2C);
    if (fatSectors > FSectors + 1) Fail(msg::BadHeader);
    std::vector<uint32_t> fatIds;
    for (size_t k = 0; k < 109 && fatIds.size() < fatSectors; ++k) fatIds.push_back(U32(F, 0x4C + 4 * k));
    uint32_t difat = U32(F, 0x44);
    const size_t perSector = FSectorSize / 4 - 1;
    for (size_t steps = 0; fatIds.size() < fatSectors; ++steps) {
      if (difat == kEndOfChain || difat == kFreeSector || steps > FSectors) Fail(msg::BadChain);
      const std::string_view s = Sector(difat);
      AppendIds(s, std::min(perSector, size_t(fatSectors) - fatIds.size()), fatIds);
      if (s.size() < FSectorSize) Fail(msg::CutShort);
      difat = U32(s, perSector * 4);
    }
    FFat.reserve(size_t(fatSectors) * (FSectorSize / 4));
    for (uint32_t id : fatIds) AppendIds(Sector(id), FSectorSize / 4, FFat);
  }

  // The sectors of a chain, joined, up to limit bytes.
  std::string Chain(uint32_t start, const std::vector<uint32_t>& fat, uint64_t limit) const {
    std::string out;
    size_t steps = 0;
    // A chain longer than the file has sectors runs in a circle.
    for (uint32_t id = start; id != kEndOfChain && out.size() < limit; id = fat[id]) {
      if (id >= fat.size() || ++steps > FSectors) Fail(msg::BadChain);
      out += Sector(id);
    }
    return out;
  }

  std::string MiniChain(uint32_t start, uint64_t size) {
    if (!FMiniLoaded) {
      FMiniLoaded = true;
      const std::string_view dir = Sector(U32(F, 0x30));
      if (dir.size() < 128 || dir[66] != 5) Fail(msg::BadHeader);  // the root entry comes first
      const uint64_t rootSize = U32(dir, 120);
      if (rootSize > F.size()) Fail(msg::CutShort);
      FMiniStream = Chain(U32(dir, 116), FFat, rootSize);
      const std::string miniFat = Chain(U32(F, 0x3C), FFat, UINT64_MAX);
      AppendIds(miniFat, miniFat.size() / 4, FMiniFat);
    }
    std::string out;
    size_t steps = 0;
    for (uint32_t id = start; id != kEndOfChain && out.size() < size; id = FMiniFat[id]) {
      if (id >= FMiniFat.size() || ++steps > FMiniStream.size() / 64) Fail(msg::BadChain);
      const uint64_t at = uint64_t(id) * 64;
      if (at + 64 > FMiniStream.size()) Fail(msg::CutShort);
      out.append(FMiniStream, size_t(at), 64);
    }
    return out;
  }

  std::string_view F;
  uint32_t FSectorSize = 512;
  uint64_t FSectors = 0;
  uint32_t FMiniCutoff = 4096;
  std::vector<uint32_t> FFat;
  bool FMiniLoaded = false;
  std::string FMiniStream;
  std::vector<uint32_t> FMiniFat;
};

// ---------------------------------------------------------------- records

constexpr uint16_t kBOF = 0x0809, kEOF = 0x000A, kContinue = 0x003C, kBoundSheet = 0x0085, kSST = 0x00FC,
                   kFilePass = 0x002F, kDimensions = 0x0200, kNumber = 0x0203, kRK = 0x027E, kMulRK = 0x00BD,
                   kLabelSST = 0x00FD, kLabel = 0x0204, kRString = 0x00D6, kBoolErr = 0x0205, kFormula = 0x0006,
                   kString = 0x0207, kDateMode = 0x0022, kFormat = 0x041E, kXF = 0x00E0;

struct TRecord {
  uint16_t Id = 0;
  std::string_view Data;
};

class TRecords {
 public:
  TRecords(std::string_view stream, size_t at) : S(stream), P(at) {}
  bool Next(TRecord& r) {
    if (P + 4 > S.size()) return false;
    r.Id = U16(S, P);
    const uint16_t size = U16(S, P + 2);
    if (P + 4 + size > S.size()) Fail(msg::BadRecord);
    r.Data = S.substr(P + 4, size);
    P += 4 + size;
    return true;
  }
  // The record that would come next, without taking it.
  uint16_t PeekId() const { return P + 4 <= S.size() ? U16(S, P) : 0; }

 private:
  std::string_view S;
  size_t P;
};

// Characters of a string that may run on into CONTINUE records: each continuation starts with
// a new byte saying whether its characters take one byte or two.
class TPieces {
 public:
  explicit TPieces(std::vector<std::string_view> pieces) : FPieces(std::move(pieces)) {}
  bool AtEnd() {
    while (FIndex < FPieces.size() && FAt >= FPieces[FIndex].size()) NextPiece();
    return FIndex >= FPieces.size();
  }
  uint8_t Byte() {
    if (AtEnd()) Fail(msg::BadRecord);
    return uint8_t(FPieces[FIndex][FAt++]);
  }
  uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
  uint32_t Long() { return uint32_t(Word()) | uint32_t(Word()) << 16; }
  void Skip(uint64_t n) {
    while (n > 0) {
      if (AtEnd()) Fail(msg::BadRecord);
      const size_t take = size_t(std::min<uint64_t>(n, FPieces[FIndex].size() - FAt));
      FAt += take;
      n -= take;
    }
  }
  QString Chars(unsigned count, bool wide) {
    QString out;
    out.reserve(int(count));
    while (count > 0) {
      if (FIndex >= FPieces.size()) Fail(msg::BadRecord);
      if (FAt >= FPieces[FIndex].size()) {
        NextPiece();
        if (FIndex >= FPieces.size() || FPieces[FIndex].empty()) Fail(msg::BadRecord);
        wide = (uint8_t(FPieces[FIndex][FAt++]) & 1) != 0;
        continue;
      }
      const std::string_view p = FPieces[FIndex];
      if (wide) {
        if (FAt + 2 > p.size()) Fail(msg::BadRecord);
        out += QChar(char16_t(uint8_t(p[FAt]) | uint8_t(p[FAt + 1]) << 8));
        FAt += 2;
      } else {
        out += QChar(char16_t(uint8_t(p[FAt])));
        FAt += 1;
      }
      --count;
    }
    return out;
  }

 private:
  void NextPiece() {
    ++FIndex;
    FAt = 0;
  }
  std::vector<std::string_view> FPieces;
  size_t FIndex = 0, FAt = 0;
};

// A string with a 16-bit length and its flags byte (cells, formula results).
QString UnicodeString(std::string_view d, size_t at) {
  const uint16_t count = U16(d, at);
  const bool wide = (uint8_t(d.size() > at + 2 ? d[at + 2] : 0) & 1) != 0;
  if (at + 3 > d.size() || at + 3 + size_t(count) * (wide ? 2 : 1) > d.size()) Fail(msg::BadRecord);
  TPieces p({d.substr(at + 3)});
  return p.Chars(count, wide);
}

double RKValue(uint32_t rk) {
  double v;
  if (rk & 2) {
    v = double(int32_t(rk) >> 2);
  } else {
    const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, 8);
  }
  return rk & 1 ? v / 100 : v;
}

constexpr unsigned kMaxRows = 65536, kMaxColumns = 256;

// The built-in number formats that show dates and times (d/m/yyyy ... [h]:mm:ss, mm:ss.0).
bool BuiltInDateFormat(uint16_t index) { return (index >= 14 && index <= 22) || (index >= 45 && index <= 47); }

// A format picture shows a date or a time when it has a day, month, year, hour or second code
// outside quoted text, escaped and padding characters and [colour] or [condition] brackets;
// [h], [mm] and [ss] (elapsed time) count.
bool DateFormatPicture(const QString& picture) {
  const auto dateLetter = [](QChar c) {
    const QChar l = c.toLower();
    return l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's';
  };
  for (qsizetype i = 0; i < picture.size(); ++i) {
    const QChar c = picture[i];
    if (c == u'"') {
      const qsizetype end = picture.indexOf(u'"', i + 1);
      if (end < 0) return false;
      i = end;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
    } else if (c == u'[') {
      const qsizetype end = picture.indexOf(u']', i + 1);
      if (end < 0) return false;
      const QString inside = picture.mid(i + 1, end - i - 1).toLower();
      if (!inside.isEmpty() && std::all_of(inside.begin(), inside.end(), [](QChar k) {
            return k == u'h' || k == u'm' || k == u's';
          }))
        return true;
      i = end;
    } else if (dateLetter(c)) {
      return true;
    }
  }
  return false;
}

}  // namespace

TXLSWorkbookReader TXLSWorkbookReader::FromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EXLSRead(file.errorString());
  // A workbook of Excel 97 holds at most 65,536 rows of 256 cells: far below this.
  if (file.size() > (qint64(1) << 30)) Fail(msg::TooBig);
  const QByteArray bytes = file.readAll();
  if (bytes.size() != file.size()) throw EXLSRead(QString::fromUtf8(msg::CannotRead).arg(file.errorString()));
  return TXLSWorkbookReader(std::string_view(bytes.constData(), size_t(bytes.size())));
}

TXLSWorkbookReader::TXLSWorkbookReader(std::string_view bytes) {
  TCompoundFile file(bytes);
  if (!file.Stream(u"Workbook", FStream)) {
    std::string older;
    if (file.Stream(u"Book", older)) Fail(msg::OlderExcel);
    Fail(msg::NoWorkbook);
  }
  TRecords records(FStream, 0);
  TRecord r;
  if (!records.Next(r) || r.Id != kBOF || r.Data.size() < 4) Fail(msg::NoWorkbook);
  if (U16(r.Data, 0) != 0x0600) Fail(msg::OlderExcel);
  if (U16(r.Data, 2) != 0x0005) Fail(msg::NoWorkbook);
  bool ended = false;
  std::unordered_map<uint16_t, QString> pictures;  // the workbook's own number formats
  std::vector<uint16_t> xfFormats;                  // the number format of each XF record
  while (!ended && records.Next(r)) {
    switch (r.Id) {
      case kEOF: ended = true; break;
      case kFilePass: Fail(msg::Encrypted);
      // Formats only tell dates from numbers: a damaged one counts as no date, and the
      // workbook still reads as before.
      case kDateMode: F1904 = r.Data.size() >= 2 && U16(r.Data, 0) != 0; break;
      case kFormat:
        try {
          pictures[U16(r.Data, 0)] = UnicodeString(r.Data, 2);
        } catch (const EXLSRead&) {
        }
        break;
      case kXF: xfFormats.push_back(r.Data.size() >= 4 ? U16(r.Data, 2) : 0); break;
      case kBoundSheet: {
        if (r.Data.size() < 8) Fail(msg::BadRecord);
        const uint32_t offset = U32(r.Data, 0);
        const uint8_t type = uint8_t(r.Data[5]);
        const unsigned count = uint8_t(r.Data[6]);
        const bool wide = (uint8_t(r.Data[7]) & 1) != 0;
        if (8 + size_t(count) * (wide ? 2 : 1) > r.Data.size()) Fail(msg::BadRecord);
        TPieces p({r.Data.substr(8)});
        const QString name = p.Chars(count, wide);
        if (type == 0) {  // worksheets only: charts and macro sheets hold no cells
          FSheets.push_back({name, offset});
          FSheetNames << name;
        }
        break;
      }
      case kSST: {
        std::vector<std::string_view> pieces{r.Data};
        while (records.PeekId() == kContinue && records.Next(r)) pieces.push_back(r.Data);
        TPieces p(std::move(pieces));
        p.Skip(4);
        const uint32_t unique = p.Long();
        for (uint32_t i = 0; i < unique && !p.AtEnd(); ++i) {
          const uint16_t count = p.Word();
          const uint8_t flags = p.Byte();
          const uint16_t runs = flags & 0x08 ? p.Word() : 0;
          const uint32_t extra = flags & 0x04 ? p.Long() : 0;
          FStrings.push_back(p.Chars(count, flags & 0x01));
          p.Skip(uint64_t(runs) * 4);
          p.Skip(extra);
        }
        break;
      }
      default: break;
    }
  }
  // A format of the workbook's own overrides the built-in one of the same number.
  FDateFormats.reserve(xfFormats.size());
  for (uint16_t format : xfFormats) {
    const auto own = pictures.find(format);
    FDateFormats.push_back(own != pictures.end() ? DateFormatPicture(own->second) : BuiltInDateFormat(format));
  }
}

void TXLSWorkbookReader::SelectSheet(int index) {
  FCells.clear();
  FDateCells.clear();
  FRows = FColumns = 0;
  if (index < 0 || index >= int(FSheets.size())) return;
  const TSheet& sheet = FSheets[size_t(index)];
  const QString damaged = QString::fromUtf8(msg::BadSheet).arg(sheet.Name);
  try {
    TRecords records(FStream, sheet.Offset);
    TRecord r;
    if (!records.Next(r) || r.Id != kBOF) Fail(msg::BadRecord);
    auto put = [this](uint16_t row, uint16_t column, TCell cell) {
      if (column >= kMaxColumns) return;
      FRows = std::max(FRows, unsigned(row) + 1);
      FColumns = std::max(FColumns, unsigned(column) + 1);
      FCells[uint64_t(row) << 16 | column] = std::move(cell);
      FDateCells.erase(uint64_t(row) << 16 | column);
    };
    // A number cell, with the XF record that formats it.
    auto putNumber = [this, &put](uint16_t row, uint16_t column, uint16_t xf, double value) {
      put(row, column, value);
      if (column < kMaxColumns && xf < FDateFormats.size() && FDateFormats[xf])
        FDateCells.insert(uint64_t(row) << 16 | column);
    };
    int depth = 1;  // charts inside a sheet come as nested substreams
    while (depth > 0 && records.Next(r)) {
      const std::string_view d = r.Data;
      switch (r.Id) {
        case kBOF: ++depth; break;
        case kEOF: --depth; break;
        default:
          if (depth != 1) break;
          switch (r.Id) {
            case kDimensions:
              if (d.size() >= 12) {
                FRows = std::max(FRows, std::min(U32(d, 4), kMaxRows));
                FColumns = std::max(FColumns, std::min(unsigned(U16(d, 10)), kMaxColumns));
              }
              break;
            case kNumber: putNumber(U16(d, 0), U16(d, 2), U16(d, 4), F64(d, 6)); break;
            case kRK: putNumber(U16(d, 0), U16(d, 2), U16(d, 4), RKValue(U32(d, 6))); break;
            case kMulRK: {
              if (d.size() < 6) Fail(msg::BadRecord);
              const uint16_t row = U16(d, 0), first = U16(d, 2);
              const size_t n = (d.size() - 6) / 6;
              for (size_t k = 0; k < n; ++k)
                putNumber(row, uint16_t(first + k), U16(d, 4 + 6 * k), RKValue(U32(d, 4 + 6 * k + 2)));
              break;
            }
            case kLabelSST: {
              const uint32_t i = U32(d, 6);
              if (i >= FStrings.size()) Fail(msg::BadRecord);
              put(U16(d, 0), U16(d, 2), FStrings[i]);
              break;
            }
            case kLabel:
            case kRString: put(U16(d, 0), U16(d, 2), UnicodeString(d, 6)); break;
            case kBoolErr:
              if (d.size() < 8) Fail(msg::BadRecord);
              if (d[7] == 0)
                put(U16(d, 0), U16(d, 2), double(uint8_t(d[6])));
              else
                put(U16(d, 0), U16(d, 2), TError{uint8_t(d[6])});
              break;
            case kFormula: {
              const uint16_t row = U16(d, 0), column = U16(d, 2);
              if (U16(d, 12) != 0xFFFF) {
                putNumber(row, column, U16(d, 4), F64(d, 6));
              } else if (d[6] == 0) {  // a text: its STRING record follows
                TRecord s;
                if (records.PeekId() == kString && records.Next(s)) put(row, column, UnicodeString(s.Data, 0));
              } else if (d[6] == 1) {
                put(row, column, double(uint8_t(d[8])));
              } else if (d[6] == 2) {
                put(row, column, TError{uint8_t(d[8])});
              } else if (d[6] == 3) {
                put(row, column, QString());
              }
              break;
            }
            default: break;
          }
      }
    }
  } catch (const EXLSRead&) {
    FCells.clear();
    FDateCells.clear();
    FRows = FColumns = 0;
    throw EXLSRead(damaged);
  }
}

QString TXLSWorkbookReader::TError::Text() const {
  switch (Code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#ERROR!");
  }
}

TXLSWorkbookReader::TCell TXLSWorkbookReader::Cell(unsigned row, unsigned column) const {
  if (row > 0xFFFF || column > 0xFFFF) return {};
  const auto it = FCells.find(uint64_t(row) << 16 | column);
  return it == FCells.end() ? TCell{} : it->second;
}

std::optional<double> TXLSWorkbookReader::DateValue(unsigned row, unsigned column) const {
  if (row > 0xFFFF || column > 0xFFFF) return std::nullopt;
  const uint64_t key = uint64_t(row) << 16 | column;
  if (!FDateCells.contains(key)) return std::nullopt;
  const double* days = std::get_if<double>(&FCells.at(key));
  if (!days) return std::nullopt;
  // Day 0 of the 1904 system is 1 January 1904, 1462 days after day 0 of the 1900 system.
  return F1904 ? *days + 1462 : *days;
}
