#include "KivStoreXLS.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "Graphics.h"
#include "KivConst.h"
#include "ScopeGuard.h"

namespace {

// Diagnostic texts of the workbook writer.
namespace msg {
constexpr const char* ColumnRange = "Workbook column %1 is outside the sheet's columns 0 to 255";
constexpr const char* RowRange = "Workbook row %1 is outside the sheet's rows 0 to 65535";
constexpr const char* Closed = "The workbook is already closed";
constexpr const char* NoSeek = "A workbook stream can only be appended to";
constexpr const char* TooWide =
    "The export needs %1 workbook columns, more than the sheet's 256";
}  // namespace msg

std::string Text(const char* pattern, long long n) {
  return QString::fromUtf8(pattern).arg(n).toStdString();
}

constexpr int kSector = 512;
constexpr int32_t kFree = -1, kEndOfChain = -2, kSATSector = -3, kMSATSector = -4;

// Compound-file layout: header, SAT sector 0, directory sector 1, then the
// workbook stream from sector 2 on.
constexpr int64_t kHeaderSATCount = 44;
constexpr int64_t kHeaderFirstMSAT = 68;
constexpr int64_t kHeaderMSATCount = 72;
constexpr int64_t kHeaderMSAT = 76;
constexpr int64_t kHeaderLastMSAT = kHeaderMSAT + 108 * 4;
constexpr int64_t kSATPos = kSector;
constexpr int64_t kDirectoryPos = 2 * kSector;
constexpr int64_t kStreamPos = 3 * kSector;
constexpr int64_t kWorkbookSizeField = kDirectoryPos + 128 + 120;
constexpr int32_t kFirstStreamSector = 2;
constexpr int64_t kMinStreamSize = 4096;

// The stream offset of the body of the sheet's DIMENSIONS record, and the
// offset of the sheet's BOF that BOUNDSHEET names.
constexpr int64_t kDimensionsBody = 2186;
constexpr uint32_t kSheetOffset = 1844;
constexpr size_t kPrologueSize = 2200;

constexpr int kMaxLabel = 255;

// The writer collects this much of the file before it hands it on; the buffer
// holds a SAT sector's worth of stream (64 KiB) more, so that a stretch of
// rows built in place is not cut short by the buffer's end.
constexpr size_t kFlushAt = size_t(1) << 20;
constexpr size_t kBufferSize = kFlushAt + (size_t(128) << 10);
constexpr int64_t kPage = 4096;

void PutLE(uint8_t* p, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Builds little-endian BIFF records.
class TBiff {
 public:
  std::vector<uint8_t> Bytes;

  TBiff& U8(unsigned v) { return Raw(v, 1); }
  TBiff& U16(unsigned v) { return Raw(v, 2); }
  TBiff& U32(uint32_t v) { return Raw(v, 4); }
  TBiff& F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Raw(bits, 8);
  }
  TBiff& Fill(uint8_t byte, size_t count) {
    Bytes.insert(Bytes.end(), count, byte);
    return *this;
  }
  TBiff& Latin(std::string_view s) {
    Bytes.insert(Bytes.end(), s.begin(), s.end());
    return *this;
  }
  TBiff& Utf16(const QString& s) {
    for (QChar c : s) U16(c.unicode());
    return *this;
  }
  // Character count (u8 or u16), the flags byte 01 and the UTF-16 text.
  TBiff& Str8(const QString& s) { return U8(s.size()).U8(1).Utf16(s); }
  TBiff& Str16(const QString& s) { return U16(s.size()).U8(1).Utf16(s); }

  // Starts a record whose length is filled in by the next Begin or by End.
  TBiff& Begin(uint16_t type) {
    End();
    FStart = Bytes.size();
    return U16(type).U16(0);
  }
  TBiff& End() {
    if (FStart != npos) PutLE(&Bytes[FStart + 2], Bytes.size() - FStart - 4, 2);
    FStart = npos;
    return *this;
  }
  // A record with one u16 value.
  TBiff& Rec16(uint16_t type, unsigned v) { return Begin(type).U16(v); }

 private:
  static constexpr size_t npos = size_t(-1);
  TBiff& Raw(uint64_t v, int bytes) {
    const size_t at = Bytes.size();
    Bytes.resize(at + bytes);
    PutLE(&Bytes[at], v, bytes);
    return *this;
  }
  size_t FStart = npos;
};

void Bof(TBiff& b, uint16_t kind) {
  b.Begin(0x0809).U16(0x0600).U16(kind).U16(8169).U16(1997).U32(0x0000C0D1).U32(0x00000306);
}

// One XF record: font, format, type and protection, the attribute-used flags.
void Xf(TBiff& b, uint16_t font, uint16_t format, uint16_t typeProt, uint8_t used) {
  b.Begin(0x00E0).U16(font).U16(format).U16(typeProt).U8(0x20).U8(0).U8(0).U8(used);
  b.U32(0).U32(0).U16(0x20C0);
}

std::vector<uint8_t> BuildPrologue() {
  TBiff b;
  // Workbook globals.
  Bof(b, 0x0005);
  b.Rec16(0x00E1, 1251);  // INTERFACEHDR
  b.Rec16(0x00C1, 0);     // MMS
  b.Begin(0x00E2);        // INTERFACEEND
  b.Begin(0x005C).U16(6).U8(0).Fill(' ', 112 - 3);  // WRITEACCESS
  b.Rec16(0x0042, 1251);                            // CODEPAGE
  b.Rec16(0x0161, 0);                               // DSF
  b.Begin(0x01C0);                                  // EXCEL9FILE
  b.Rec16(0x013D, 1);                               // TABID
  b.Rec16(0x009C, 14);  // FNGROUPCOUNT
  for (uint16_t t : {0x0019, 0x0012, 0x0013, 0x01AF, 0x01BC}) b.Rec16(t, 0);  // protection
  b.Begin(0x003D).U16(0).U16(0).U16(16380).U16(8190).U16(0x0038).U16(0).U16(0).U16(1).U16(163);
  b.Rec16(0x0040, 0);  // BACKUP
  b.Rec16(0x008D, 0);  // HIDEOBJ
  b.Rec16(0x0022, 0);  // DATEMODE: 1900 system
  b.Rec16(0x000E, 1);  // PRECISION
  b.Rec16(0x01B7, 0);  // REFRESHALL
  b.Rec16(0x00DA, 0);  // BOOKBOOL
  for (int i = 0; i < 4; ++i) {
    b.Begin(0x0031).U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0);
    b.U8(i == 0 ? 2 : 0).U8(204).U8(0).Str8(QStringLiteral("Arial"));
  }
  // Currency and accounting formats of a Russian locale, then the date-time
  // format of the time column (stored as 8-bit text).
  const struct {
    uint16_t index;
    const char* text;
  } formats[] = {
      {5, "#,##0\"р.\";\\-#,##0\"р.\""},
      {6, "#,##0\"р.\";[Red]\\-#,##0\"р.\""},
      {7, "#,##0.00\"р.\";\\-#,##0.00\"р.\""},
      {8, "#,##0.00\"р.\";[Red]\\-#,##0.00\"р.\""},
      {42, "_-* #,##0\"р.\"_-;\\-* #,##0\"р.\"_-;_-* \"-\"\"р.\"_-;_-@_-"},
      {41, "_-* #,##0_р_._-;\\-* #,##0_р_._-;_-* \"-\"_р_._-;_-@_-"},
      {44, "_-* #,##0.00\"р.\"_-;\\-* #,##0.00\"р.\"_-;_-* \"-\"??\"р.\"_-;_-@_-"},
      {43, "_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* \"-\"??_р_._-;_-@_-"},
  };
  for (const auto& f : formats) b.Begin(0x041E).U16(f.index).Str16(QString::fromUtf8(f.text));
  const std::string_view dateFormat = "dd/mm/yyyy\\ hh:mm:ss";
  b.Begin(0x041E).U16(164).U16(dateFormat.size()).U8(0).Latin(dateFormat);
  // XF 0-14 style formats, 15 the default cell format, 16-20 styles with
  // number formats, 21 the date-time cells.
  Xf(b, 0, 0, 0xFFF5, 0x00);
  for (uint16_t font : {1, 1, 2, 2}) Xf(b, font, 0, 0xFFF5, 0xF4);
  for (int i = 5; i <= 14; ++i) Xf(b, 0, 0, 0xFFF5, 0xF4);
  Xf(b, 0, 0, 0x0001, 0x00);
  for (uint16_t format : {44, 42, 9, 43, 41}) Xf(b, 1, format, 0xFFF5, 0xF8);
  Xf(b, 0, 164, 0x0001, 0x04);
  // Built-in styles: Comma, Currency, Normal, Percent, Comma [0], Currency [0].
  const struct {
    uint16_t xf;
    uint8_t style;
  } styles[] = {{16, 3}, {17, 4}, {0, 0}, {18, 5}, {19, 6}, {20, 7}};
  for (const auto& s : styles) b.Begin(0x0293).U16(0x8000 | s.xf).U8(s.style).U8(0xFF);
  b.Rec16(0x0160, 1);  // USESELFS
  b.Begin(0x0085).U32(kSheetOffset).U8(0).U8(0).Str8(QStringLiteral("Лист1"));
  b.Begin(0x008C).U16(7).U16(1);               // COUNTRY
  b.Begin(0x01C1).U16(0x01C1).U16(0).U32(101716);  // RECALCID
  const size_t sst = b.Bytes.size();
  b.Begin(0x00FC).U32(2).U32(2).Str16(QStringLiteral("Дата")).Str16(QStringLiteral("Число"));
  b.Begin(0x00FF).U16(8).U32(static_cast<uint32_t>(sst + 12)).U16(12).U16(0);  // EXTSST
  b.Begin(0x0863).U16(0x0863).U16(0).U32(0).U32(0).U32(21).U32(0).U8(0);        // BOOKEXT
  b.Begin(0x000A);
  // The sheet.
  Bof(b, 0x0010);
  b.Begin(0x020B).U32(0).U32(0).U32(3).U32(2176).U32(static_cast<uint32_t>(kPrologueSize));
  b.Rec16(0x000C, 100);  // CALCCOUNT
  b.Rec16(0x0011, 0);    // ITERATION
  b.Rec16(0x002A, 0);    // PRINTHEADERS
  b.Begin(0x0225).U16(0).U16(255);
  b.Begin(0x0014).Str16(QStringLiteral("&C&\"Times New Roman,Обычный\"&12&A"));
  b.Begin(0x0015).Str16(QStringLiteral("&C&\"Times New Roman,Обычный\"&12Страница &P"));
  b.Rec16(0x0083, 0);
  b.Rec16(0x0084, 0);
  for (uint16_t t : {0x0026, 0x0027}) b.Begin(t).F64(0.7875);
  for (uint16_t t : {0x0028, 0x0029}) b.Begin(t).F64(1.0527777777777778);
  b.Begin(0x00A1).U16(9).U16(100).U16(1).U16(1).U16(1).U16(0x0082).U16(300).U16(300);
  b.F64(0.7875).F64(0.7875).U16(1);
  b.Rec16(0x0055, 32);  // DEFCOLWIDTH
  b.Begin(0x0200).U32(0).U32(3).U16(0).U16(3).U16(0);  // DIMENSIONS, patched on Close
  b.End();
  return b.Bytes;
}

const std::vector<uint8_t>& Prologue() {
  static const std::vector<uint8_t> bytes = BuildPrologue();
  return bytes;
}

// Header, SAT sector 0 and the directory sector.
std::vector<uint8_t> BuildFrame() {
  std::vector<uint8_t> f(3 * kSector, 0);
  uint8_t* h = f.data();
  const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::memcpy(h, signature, 8);
  PutLE(h + 24, 0x003E, 2);
  PutLE(h + 26, 0x0003, 2);
  PutLE(h + 28, 0xFFFE, 2);
  PutLE(h + 30, 9, 2);
  PutLE(h + 32, 6, 2);
  PutLE(h + kHeaderSATCount, 1, 4);
  PutLE(h + 48, 1, 4);
  PutLE(h + 56, 4096, 4);
  PutLE(h + 60, uint32_t(kEndOfChain), 4);
  PutLE(h + kHeaderFirstMSAT, uint32_t(kEndOfChain), 4);
  std::memset(h + kHeaderMSAT, 0xFF, kSector - kHeaderMSAT);
  PutLE(h + kHeaderMSAT, 0, 4);

  uint8_t* sat = f.data() + kSATPos;
  std::memset(sat, 0xFF, kSector);
  PutLE(sat + 0, uint32_t(kSATSector), 4);
  PutLE(sat + 4, uint32_t(kEndOfChain), 4);
  PutLE(sat + 8, uint32_t(kEndOfChain), 4);

  auto entry = [&](int i, const char16_t* name, uint8_t type, uint8_t colour, int32_t child,
                   int32_t start, uint32_t size) {
    uint8_t* e = f.data() + kDirectoryPos + 128 * i;
    int n = 0;
    for (; name[n]; ++n) PutLE(e + 2 * n, name[n], 2);
    PutLE(e + 64, 2 * (n + 1), 2);
    e[66] = type;
    e[67] = colour;
    PutLE(e + 68, uint32_t(kFree), 4);
    PutLE(e + 72, uint32_t(kFree), 4);
    PutLE(e + 76, uint32_t(child), 4);
    PutLE(e + 116, uint32_t(start), 4);
    PutLE(e + 120, size, 4);
    return e;
  };
  // The root names no mini stream. Pointing it into the workbook stream's sectors (start 2, 2560
  // bytes) makes the two streams share sectors, and xlrd then refuses the whole file ("Workbook
  // corruption: seen[2] == 4"); every stream here is at least 4096 bytes and needs none.
  uint8_t* root = entry(0, u"Root Entry", 5, 0, 1, kEndOfChain, 0);
  const uint8_t workbookClass[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  std::memcpy(root + 80, workbookClass, 16);
  const uint8_t modified[8] = {0xF0, 0x7A, 0x0C, 0xA1, 0xC3, 0x60, 0xCB, 0x01};
  std::memcpy(root + 108, modified, 8);
  entry(1, u"Workbook", 2, 1, kFree, kFirstStreamSector, kMinStreamSize);
  return f;
}

}  // namespace

// ------------------------------------------------------------------ writer

void XLSFileStream::CellError(int column, int row) const {
  if (FClosed) throw EWriteError(msg::Closed);
  if (column < 0 || column >= MaxColumns) throw EWriteError(Text(msg::ColumnRange, column));
  throw EWriteError(Text(msg::RowRange, row));
}

XLSFileStream::XLSFileStream(TStream& target) : FTarget(&target) { Start(); }

XLSFileStream::XLSFileStream(const std::string& fileName, uint16_t mode)
    : FOwnedFile(std::make_unique<TFileStream>(fileName, mode)) {
  FTarget = FOwnedFile.get();
  Start();
}

XLSFileStream::~XLSFileStream() {
  try {
    Close();
  } catch (...) {
    // A destructor must not throw; callers that care call Close first.
  }
}

void XLSFileStream::Start() {
  FBase = FTarget->Position();
  // Not zero-filled: every byte is written before it is handed on.
  FBuf.reset(new uint8_t[kBufferSize]);
  FBufSize = kBufferSize;
  const std::vector<uint8_t> frame = BuildFrame();
  Append(frame.data(), frame.size());
  FSizeFieldPos = kWorkbookSizeField;
  FLastSector = kFirstStreamSector;
  FLastSectorEntryPos = kSATPos + 4 * kFirstStreamSector;
  FMSATEntryPos = kHeaderMSAT;
  FSATSectorCount = 1;
  FMSATSectorCount = 0;
  const std::vector<uint8_t>& prologue = Prologue();
  WriteBuffer(prologue.data(), static_cast<int64_t>(prologue.size()));
}

int64_t XLSFileStream::Read(void*, int64_t) { return 0; }

int64_t XLSFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t size = WorkbookSize();
  const int64_t to = origin == soBeginning ? offset : size + offset;
  if (to != size) throw EStreamError(msg::NoSeek);
  return size;
}

int64_t XLSFileStream::Write(const void* buffer, int64_t count) {
  if (FClosed) throw EWriteError(msg::Closed);
  auto* p = static_cast<const uint8_t*>(buffer);
  int64_t left = count;
  while (left > 0) {
    const int64_t size = WorkbookSize();
    const int64_t room = kSector - size % kSector;
    if (room == kSector && size > 0) Add_Sector();
    const int64_t n = std::min(room, left);
    Append(p, static_cast<size_t>(n));
    p += n;
    left -= n;
  }
  return count;
}

// The sector after the last one continues the stream. Sector numbers follow
// the file: SAT and MSAT sectors appended on the way take their numbers.
void XLSFileStream::Add_Sector() {
  if (FBufLen >= kFlushAt) FlushDone();
  if (FLastSectorEntryPos % kSector == kSector - 4) {
    const int64_t previous = FLastSectorEntryPos;
    Add_Sector_to_SAT();
    FLastSectorEntryPos += 4;
    ++FLastSector;
    Patch32(previous, FLastSector);
    Patch32(FLastSectorEntryPos, kEndOfChain);
  } else {
    ChainNextSector();
  }
}

// The next entry of the current SAT sector links the stream on to the sector
// after the last one.
void XLSFileStream::ChainNextSector() {
  const int64_t previous = FLastSectorEntryPos;
  FLastSectorEntryPos += 4;
  ++FLastSector;
  Patch32(previous, FLastSector);
  Patch32(FLastSectorEntryPos, kEndOfChain);
}

// Hands on what is done, in whole pages of the target, but keeps the SAT
// sector that is being filled: its entries change with every sector added.
void XLSFileStream::FlushDone() {
  const int64_t sat = FBase + FLastSectorEntryPos - FLastSectorEntryPos % kSector;
  Flush(sat - sat % kPage - FBase);
}

size_t XLSFileStream::ContiguousRoom() {
  if (FClosed) return 0;
  if (FBufLen >= kFlushAt) FlushDone();
  const int64_t size = WorkbookSize();
  // Each sector the stream enters takes the next entry of the current SAT
  // sector; once its last entry is taken, a new SAT sector follows the stream
  // in the file.
  const int64_t entriesLeft = (kSector - 4 - FLastSectorEntryPos % kSector) / 4;
  const int64_t sectorEnd = (size + kSector - 1) / kSector * kSector;
  const int64_t room = sectorEnd + entriesLeft * kSector - size;
  return std::min(static_cast<size_t>(room), FBufSize - FBufLen);
}

uint8_t* XLSFileStream::Claim(size_t count) {
  const int64_t size = WorkbookSize();
  const int64_t end = size + static_cast<int64_t>(count);
  for (int64_t boundary = (size + kSector - 1) / kSector * kSector; boundary < end; boundary += kSector)
    ChainNextSector();
  uint8_t* p = FBuf.get() + FBufLen;
  FBufLen += count;
  return p;
}

void XLSFileStream::Add_Sector_to_SAT() {
  const bool lastMSATEntry = FMSATEntryPos < kSector ? FMSATEntryPos == kHeaderLastMSAT
                                                     : FMSATEntryPos % kSector == kSector - 8;
  if (lastMSATEntry)
    Add_Sector_to_MSAT();
  else
    FMSATEntryPos += 4;
  ++FSATSectorCount;
  Patch32(kHeaderSATCount, FSATSectorCount);
  const int64_t sat = FileSize();
  const std::vector<uint8_t> empty(kSector, 0xFF);
  Append(empty.data(), empty.size());
  int64_t own = sat;
  if (lastMSATEntry) {
    Patch32(sat, kMSATSector);
    own += 4;
  }
  Patch32(own, kSATSector);
  ++FLastSector;
  Patch32(FMSATEntryPos, FLastSector);
  FLastSectorEntryPos = own;
}

void XLSFileStream::Add_Sector_to_MSAT() {
  ++FLastSector;
  if (FMSATSectorCount == 0)
    Patch32(kHeaderFirstMSAT, FLastSector);
  else
    Patch32(FMSATEntryPos + 4, FLastSector);
  ++FMSATSectorCount;
  Patch32(kHeaderMSATCount, FMSATSectorCount);
  const int64_t pos = FileSize();
  std::vector<uint8_t> sector(kSector, 0xFF);
  PutLE(&sector[kSector - 4], uint32_t(kEndOfChain), 4);
  Append(sector.data(), sector.size());
  FMSATEntryPos = pos;
}

void XLSFileStream::Append(const void* data, size_t count) {
  if (FBufLen + count > FBufSize) {
    const size_t size = std::max(2 * FBufSize, FBufLen + count);
    std::unique_ptr<uint8_t[]> grown(new uint8_t[size]);
    std::memcpy(grown.get(), FBuf.get(), FBufLen);
    FBuf = std::move(grown);
    FBufSize = size;
  }
  std::memcpy(FBuf.get() + FBufLen, data, count);
  FBufLen += count;
}

// Bytes already handed on are changed at the end, all at once: the header's
// counts and the MSAT entries change every 64 KiB of stream.
void XLSFileStream::Patch(int64_t pos, const void* data, size_t count) {
  auto* p = static_cast<const uint8_t*>(data);
  if (pos >= FBufStart) {
    std::memcpy(FBuf.get() + (pos - FBufStart), p, count);
    return;
  }
  for (size_t i = 0; i < count; ++i, ++pos) {
    if (pos >= FBufStart)
      FBuf[static_cast<size_t>(pos - FBufStart)] = p[i];
    else
      FLatePatches[pos] = p[i];
  }
}

void XLSFileStream::Flush(int64_t upTo) {
  if (upTo <= FBufStart) return;
  const size_t n = static_cast<size_t>(upTo - FBufStart);
  FTarget->WriteBuffer(FBuf.get(), static_cast<int64_t>(n));
  std::memmove(FBuf.get(), FBuf.get() + n, FBufLen - n);
  FBufLen -= n;
  FBufStart = upTo;
}

// Writes the late changes, one write per run of adjacent bytes.
void XLSFileStream::WriteLatePatches() {
  std::vector<uint8_t> run;
  for (auto it = FLatePatches.begin(); it != FLatePatches.end();) {
    const int64_t start = it->first;
    run.clear();
    for (; it != FLatePatches.end() && it->first == start + int64_t(run.size()); ++it) run.push_back(it->second);
    FTarget->Seek(FBase + start, soBeginning);
    FTarget->WriteBuffer(run.data(), static_cast<int64_t>(run.size()));
  }
  FLatePatches.clear();
}

namespace {
// Record header, row, column and XF of a cell record with a body of bodySize bytes.
void PutCellHead(uint8_t* rec, uint16_t type, size_t bodySize, int column, int row, uint16_t xf) {
  PutLE(rec, type, 2);
  PutLE(rec + 2, bodySize, 2);
  PutLE(rec + 4, static_cast<uint64_t>(row), 2);
  PutLE(rec + 6, static_cast<uint64_t>(column), 2);
  PutLE(rec + 8, xf, 2);
}
}  // namespace

void XLSFileStream::Widen(int column, int row) {
  FMinRow = std::min(FMinRow, row);
  FMaxRow = std::max(FMaxRow, row);
  FMinColumn = std::min(FMinColumn, column);
  FMaxColumn = std::max(FMaxColumn, column);
}

void XLSFileStream::WriteNumberSlow(int column, int row, uint16_t xf, double value) {
  CheckCell(column, row);
  uint8_t rec[18];
  PutCellHead(rec, 0x0203, 14, column, row, xf);
  PutLE(rec + 10, std::bit_cast<uint64_t>(value), 8);
  WriteBuffer(rec, sizeof rec);
  Track(column, row);
}

void XLSFileStream::Write_NumberRows(int firstRow, int rows, std::span<const TNumberColumn> columns) {
  if (rows <= 0 || columns.empty()) return;
  for (const TNumberColumn& c : columns) CheckCell(c.Column, firstRow);
  if (rows > MaxRows - firstRow) CellError(columns[0].Column, MaxRows);  // the first row past the sheet
  const auto value = [firstRow](const TNumberColumn& c, int r) {
    return c.Values ? c.Values[r] : double(firstRow + r);
  };
  const size_t rowBytes = sizeof(TNumberRecord) * columns.size();
  for (int r = 0; r < rows;) {
    const int fit = static_cast<int>(std::min<size_t>(size_t(rows - r), ContiguousRoom() / rowBytes));
    if (fit == 0) {
      // A SAT sector or the end of the buffer falls inside this row.
      for (const TNumberColumn& c : columns) WriteNumber(c.Column, firstRow + r, c.XF, value(c, r));
      ++r;
      continue;
    }
    uint8_t* p = Claim(fit * rowBytes);
    for (const int end = r + fit; r < end; ++r) {
      // Type, length, row and column in one store, then the format and the value.
      const uint64_t row = uint64_t(firstRow + r) << 32;
      for (const TNumberColumn& c : columns) {
        const uint64_t head =
            0x0203 | (uint64_t(sizeof(TNumberRecord) - 4) << 16) | row | (uint64_t(c.Column) << 48);
        const double v = value(c, r);
        std::memcpy(p, &head, 8);
        std::memcpy(p + 8, &c.XF, 2);
        std::memcpy(p + 10, &v, 8);
        p += sizeof(TNumberRecord);
      }
    }
  }
  for (const TNumberColumn& c : columns) {
    Track(c.Column, firstRow);
    Track(c.Column, firstRow + rows - 1);
  }
}

void XLSFileStream::Write_Integer(int column, int row, int value) {
  // An RK integer holds 30 bits; larger values go as a number cell.
  if (value < -(1 << 29) || value >= (1 << 29)) return Write_Float(column, row, value);
  CheckCell(column, row);
  uint8_t rec[14];
  PutCellHead(rec, 0x027E, 10, column, row, XFGeneral);
  PutLE(rec + 10, static_cast<uint32_t>(value) * 4u + 2u, 4);
  WriteBuffer(rec, sizeof rec);
  Track(column, row);
}

void XLSFileStream::Write_String(int column, int row, const QString& text) {
  CheckCell(column, row);
  // An empty text leaves the cell empty: over a LABEL record without characters FreeXL drops the
  // whole sheet (it opens the file and finds no rows, no columns and no cells).
  if (text.isEmpty()) return;
  qsizetype n = std::min<qsizetype>(text.size(), kMaxLabel);
  if (n < text.size() && text[n - 1].isHighSurrogate()) --n;  // never half a character
  std::vector<uint8_t> rec(static_cast<size_t>(13 + 2 * n));
  PutCellHead(rec.data(), 0x0204, rec.size() - 4, column, row, XFGeneral);
  PutLE(&rec[10], static_cast<uint64_t>(n), 2);
  rec[12] = 1;
  for (qsizetype i = 0; i < n; ++i) PutLE(&rec[13 + 2 * i], text[i].unicode(), 2);
  WriteBuffer(rec.data(), static_cast<int64_t>(rec.size()));
  Track(column, row);
}

void XLSFileStream::Write_String(int column, int row, std::string_view text) {
  Write_String(column, row, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void XLSFileStream::Close() {
  if (FClosed) return;
  // However completing ends, the file is not written again and a file opened
  // here is closed.
  sysutils::ScopeGuard done([this] {
    FClosed = true;
    FOwnedFile.reset();
  });
  const uint8_t eof[4] = {0x0A, 0x00, 0x00, 0x00};
  WriteBuffer(eof, 4);
  const int64_t padded = std::max(kMinStreamSize, (WorkbookSize() + kSector - 1) / kSector * kSector);
  const std::vector<uint8_t> zeros(kSector, 0);
  while (WorkbookSize() < padded) WriteBuffer(zeros.data(), std::min<int64_t>(kSector, padded - WorkbookSize()));
  Patch32(FSizeFieldPos, static_cast<int32_t>(WorkbookSize()));
  // DIMENSIONS: first used row and one past the last; the same for columns.
  // Left at the prologue's 3 x 3, readers that size the sheet from it (FreeXL,
  // and with it GDAL) cannot open a sheet with more cells at all.
  // The prologue lies in the first, consecutive stream sectors.
  uint8_t dim[12] = {};
  if (FMaxRow >= 0) {
    PutLE(dim, FMinRow, 4);
    PutLE(dim + 4, FMaxRow + 1, 4);
    PutLE(dim + 8, FMinColumn, 2);
    PutLE(dim + 10, FMaxColumn + 1, 2);
  }
  Patch(kStreamPos + kDimensionsBody, dim, sizeof dim);
  Flush(FileSize());
  WriteLatePatches();
  FTarget->Seek(FBase + FileSize(), soBeginning);
}

// ------------------------------------------------------------ workbook export

namespace {

constexpr int kBlockRows = 65530;
constexpr int kBlockGap = 4;
const QString kTimeHeader = QStringLiteral("Время");

// Where the columns of one block go. Series that disagree on the position of
// a point get a time column each: sharing the first one's would give the
// others wrong times.
class TXLSLayout {
 public:
  TXLSLayout(const TSeriesData& data, bool labels, bool colors)
      : FIndex(data.ShowIndexColumn()), FLabels(labels), FColors(colors) {
    const std::vector<TChartSeries*> exported = data.ExportedSeries();
    for (TChartSeries* s : exported)
      if (s->Count() > 0) FSeries.push_back(View(s));
    FSharedTime = exported.size() <= 1 || PositionsAgree();
    FColumns = FIndex ? 1 : 0;
    if (FSharedTime) ++FColumns;
    for (TChartSeries* s : exported)
      FColumns += (labels ? 1 : 0) + (colors ? 1 : 0) + s->ValuesLists().Count() - (FSharedTime ? 1 : 0);
  }

  // C: the columns one block uses.
  int Columns() const { return FColumns; }
  int BlockWidth() const { return FColumns + kBlockGap; }

  void WriteHeader(XLSFileStream& x, int column) const {
    if (FIndex) x.Write_String(column++, 0, KivMsg_Index);
    if (FSharedTime) x.Write_String(column++, 0, kTimeHeader);
    for (const TSeriesView& v : FSeries) {
      if (!FSharedTime) x.Write_String(column++, 0, kTimeHeader);
      if (FLabels) x.Write_String(column++, 0, KivMsg_Text);
      if (FColors) x.Write_String(column++, 0, KivMsg_Colors);
      const TChartValueLists& lists = v.Series->ValuesLists();
      for (int l = 1; l < lists.Count(); ++l) x.Write_String(column++, 0, lists[l]->Name());
    }
  }

  // Point i in the given row of a block (rows count from 1, below the header).
  void WriteRow(XLSFileStream& x, int column, int row, int i) const {
    if (FIndex) x.Write_Float(column++, row, row);
    // Where the positions agree, the longest series has them all.
    if (FSharedTime) x.Write_Time(column++, row, FSeries[FLongest].Positions[i]);
    for (const TSeriesView& v : FSeries) {
      const bool has = i < v.Count;
      if (!FSharedTime) {
        if (has) x.Write_Time(column, row, v.Positions[i]);
        ++column;
      }
      if (FLabels) x.Write_String(column++, row, has ? v.Series->PointLabels().GetLabel(i) : QString());
      if (FColors) x.Write_String(column++, row, has ? SeriesDataColorText(v.Series->GetValueColor(i)) : QString());
      if (has && !(v.MayBeNull && v.Series->IsNull(i))) {
        x.Write_Float(column, row, v.Values[i]);
        for (size_t l = 0; l < v.Extras.size(); ++l) x.Write_Float(column + 1 + int(l), row, v.Extras[l][i]);
      }
      column += 1 + int(v.Extras.size());
    }
  }

  // Points first .. first + rows - 1 in the rows from row on. Without text
  // columns every cell is a number: each stretch of rows whose points leave
  // the same cells empty goes to the writer at once.
  void WriteRows(XLSFileStream& x, int column, int row, int rows, int first) const {
    if (FLabels || FColors) {
      for (int r = 0; r < rows; ++r) WriteRow(x, column, row + r, first + r);
      return;
    }
    using TNumberColumn = XLSFileStream::TNumberColumn;
    std::vector<TNumberColumn> cells;
    for (int i = first; i < first + rows;) {
      const int end = SameCellsUntil(i, first + rows);
      cells.clear();
      int c = column;
      if (FIndex) cells.push_back(TNumberColumn{c++, XLSFileStream::XFGeneral, nullptr});  // the row number
      if (FSharedTime)
        cells.push_back(TNumberColumn{c++, XLSFileStream::XFDateTime, FSeries[FLongest].Positions + i});
      for (const TSeriesView& v : FSeries) {
        const bool has = i < v.Count;
        if (!FSharedTime) {
          if (has) cells.push_back(TNumberColumn{c, XLSFileStream::XFDateTime, v.Positions + i});
          ++c;
        }
        if (has && !(v.MayBeNull && v.Series->IsNull(i))) {
          cells.push_back(TNumberColumn{c, XLSFileStream::XFGeneral, v.Values + i});
          for (size_t l = 0; l < v.Extras.size(); ++l)
            cells.push_back(TNumberColumn{c + 1 + int(l), XLSFileStream::XFGeneral, v.Extras[l] + i});
        }
        c += 1 + int(v.Extras.size());
      }
      x.Write_NumberRows(row + (i - first), end - i, cells);
      i = end;
    }
  }

 private:
  // One series as the rows read it.
  struct TSeriesView {
    TChartSeries* Series;
    int Count;
    const double* Positions;  // the not-mandatory values: the time column
    const double* Values;     // the mandatory values
    std::vector<const double*> Extras;
    // Null points are those drawn in clNone: a point colour of their own, or the series colour.
    bool MayBeNull;
  };

  static TSeriesView View(TChartSeries* s) {
    TSeriesView v{s, s->Count(), s->NotMandatoryValueList()->Values().data(),
                  s->MandatoryValueList()->Values().data(), {},
                  s->PointColors() != nullptr || s->GetSeriesColor() == clNone};
    const TChartValueLists& lists = s->ValuesLists();
    for (int l = 2; l < lists.Count(); ++l) v.Extras.push_back(lists[l]->Values().data());
    return v;
  }

  // The end of the stretch of points from i on (before limit) in which every
  // series keeps having a point or not, and a null point or not.
  int SameCellsUntil(int i, int limit) const {
    int end = limit;
    for (const TSeriesView& v : FSeries) {
      if (i >= v.Count) continue;  // no more points
      end = std::min(end, v.Count);
      if (!v.MayBeNull) continue;
      const bool null = v.Series->IsNull(i);
      int j = i + 1;
      while (j < end && v.Series->IsNull(j) == null) ++j;
      end = j;
    }
    return end;
  }

  // Whether every series that has a point i puts it where the others do:
  // where each agrees with the longest one.
  bool PositionsAgree() {
    if (FSeries.empty()) return true;
    for (size_t k = 1; k < FSeries.size(); ++k)
      if (FSeries[k].Count > FSeries[FLongest].Count) FLongest = k;
    // Compared bit for bit: the same stored times, not merely equal ones.
    const double* reference = FSeries[FLongest].Positions;
    for (const TSeriesView& v : FSeries)
      if (v.Positions != reference &&
          std::memcmp(v.Positions, reference, sizeof(double) * size_t(v.Count)) != 0)
        return false;
    return true;
  }

  bool FIndex, FLabels, FColors;
  std::vector<TSeriesView> FSeries;  // the exported series that have points
  size_t FLongest = 0;
  bool FSharedTime = true;
  int FColumns = 0;
};

}  // namespace

void TSeriesDataXLS::SaveToStream(TStream& stream) {
  // No caller prepares the flags before a save: without this the label and colour columns asked
  // for were missing from the workbook, and the save said nothing of it.
  Prepare();
  const TXLSLayout layout(*this, HasFlag(tfLabel), HasFlag(tfColor));
  const int n = MaxSeriesCount();
  const int blocks = std::max(1, (n + kBlockRows - 1) / kBlockRows);
  const int needed = (blocks - 1) * layout.BlockWidth() + layout.Columns();
  if (needed > XLSFileStream::MaxColumns) throw ChartException(QString::fromStdString(Text(msg::TooWide, needed)));

  XLSFileStream x(stream);
  for (int k = 0; k < blocks; ++k) {
    const int column = k * layout.BlockWidth();
    if (FIncludeHeader) layout.WriteHeader(x, column);
    const int first = k * kBlockRows;
    const int rows = std::min(kBlockRows, n - first);
    layout.WriteRows(x, column, 1, rows, first);
  }
  x.Close();
}

KIV_IMPLEMENT(TSeriesDataXLS)
