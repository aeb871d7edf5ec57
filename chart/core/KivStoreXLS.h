#pragma once
// Series-data export to Excel 97 workbooks: the compound-file writer XLSFileStream and
// TSeriesDataXLS (the exporters' base is in KivStore.h).
#include <QString>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DateTime.h"
#include "KiEngine.h"
#include "KivStore.h"
#include "Streams.h"

// Writes one workbook (a compound file holding the stream "Workbook" with a
// fixed prologue: code page 1251, Russian number formats, the sheet "Лист1")
// and takes its cells. Write appends raw bytes to the workbook stream; the
// Write_* methods append one cell record each. The file is complete only
// after Close (or destruction, which swallows errors: call Close to see them).
class XLSFileStream : public TStream {
 public:
  static constexpr int MaxColumns = 256;
  static constexpr int MaxRows = 65536;
  // Cell formats of the prologue: General, and "dd/mm/yyyy\ hh:mm:ss".
  static constexpr uint16_t XFGeneral = 15;
  static constexpr uint16_t XFDateTime = 21;

  // Writes onto target from its current position. The target stays the
  // caller's: it is never closed here.
  explicit XLSFileStream(TStream& target);
  // Creates (or opens) the file itself and closes it in Close.
  XLSFileStream(const std::string& fileName, uint16_t mode);
  ~XLSFileStream() override;
  XLSFileStream(const XLSFileStream&) = delete;
  XLSFileStream& operator=(const XLSFileStream&) = delete;

  // Write-only: Read gives nothing, Seek only reports the stream length.
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  // Cells. Columns 0..255 and rows 0..65535; anything else raises EWriteError.
  void Write_Float(int column, int row, double value) { WriteNumber(column, row, XFGeneral, value); }
  void Write_Time(int column, int row, TDateTime value) { WriteNumber(column, row, XFDateTime, value); }
  void Write_Integer(int column, int row, int value);
  // Texts longer than 255 characters are cut; an empty text leaves the cell
  // empty.
  void Write_String(int column, int row, const QString& text);
  // 8-bit text in the system code page (UTF-8 here).
  void Write_String(int column, int row, std::string_view text);

  // One column of number cells for Write_NumberRows.
  struct TNumberColumn {
    int Column;
    uint16_t XF;           // XFGeneral or XFDateTime
    const double* Values;  // one per row; null: the row number itself
  };
  // Number cells in rows firstRow .. firstRow + rows - 1, in the same columns in each row, in
  // the order given: the cell of columns[k] in row firstRow + r holds columns[k].Values[r]. The bytes
  // are those of Write_Float and Write_Time called cell by cell, row by row; whole rows are
  // built in place wherever the stream lies in one piece in the file.
  void Write_NumberRows(int firstRow, int rows, std::span<const TNumberColumn> columns);

  // Ends the stream (EOF record, padding), stores its size and the used
  // cell range, writes everything out and closes a file opened here.
  void Close();

  // Bytes written to the workbook stream so far: whatever the file holds
  // beyond the header, the directory and the allocation tables.
  int64_t WorkbookSize() const { return FileSize() - 512 * (2 + FSATSectorCount + FMSATSectorCount); }

 private:
  void Start();
  void Add_Sector();
  void ChainNextSector();
  // Bytes that can be appended to the stream in one piece of the buffer and of the file: up to
  // the sector where the next SAT sector goes, or the end of the buffer.
  size_t ContiguousRoom();
  // Chains the sectors the next count bytes (at most ContiguousRoom) reach and hands out their
  // place in the buffer.
  uint8_t* Claim(size_t count);
  void Add_Sector_to_SAT();
  void Add_Sector_to_MSAT();
  void CheckCell(int column, int row) const {
    if (FClosed || unsigned(column) >= unsigned(MaxColumns) || unsigned(row) >= unsigned(MaxRows))
      CellError(column, row);
  }
  [[noreturn]] void CellError(int column, int row) const;
  // Keeps the used cell range.
  void Track(int column, int row) {
    if (row < FMinRow || row > FMaxRow || column < FMinColumn || column > FMaxColumn) Widen(column, row);
  }
  void Widen(int column, int row);
  // A NUMBER record as it lies in the stream.
  struct [[gnu::packed]] TNumberRecord {
    uint16_t Type = 0x0203, Length = 14, Row, Column, XF;
    double Value;
  };
  // Number cells are most of a workbook: as long as one fits into the
  // current sector it is built straight in the buffer.
  void WriteNumber(int column, int row, uint16_t xf, double value) {
    static_assert(std::endian::native == std::endian::little, "records are built as they lie in memory");
    static_assert(sizeof(TNumberRecord) == 18);
    constexpr size_t size = sizeof(TNumberRecord);
    // Stream sectors lie at multiples of 512 in the file.
    const size_t used = static_cast<size_t>(FileSize()) % 512;
    if (used == 0 || used + size > 512 || FBufLen + size > FBufSize)
      return WriteNumberSlow(column, row, xf, value);
    CheckCell(column, row);
    new (FBuf.get() + FBufLen)
        TNumberRecord{.Row = uint16_t(row), .Column = uint16_t(column), .XF = xf, .Value = value};
    FBufLen += size;
    Track(column, row);
  }
  void WriteNumberSlow(int column, int row, uint16_t xf, double value);

  // File bytes: offsets are relative to where the workbook starts in the target.
  int64_t FileSize() const { return FBufStart + static_cast<int64_t>(FBufLen); }
  void Append(const void* data, size_t count);
  void Patch(int64_t pos, const void* data, size_t count);
  void Patch32(int64_t pos, int32_t value) { Patch(pos, &value, 4); }
  void Flush(int64_t upTo);
  void FlushDone();
  void WriteLatePatches();

  std::unique_ptr<TFileStream> FOwnedFile;
  TStream* FTarget = nullptr;
  int64_t FBase = 0;
  // The first FBufLen bytes of FBuf (of FBufSize) are the file from
  // FBufStart on, not yet in the target.
  std::unique_ptr<uint8_t[]> FBuf;
  size_t FBufSize = 0;
  size_t FBufLen = 0;
  int64_t FBufStart = 0;
  // Changes to bytes before FBufStart, written by Close.
  std::map<int64_t, uint8_t> FLatePatches;
  bool FClosed = false;

  int64_t FSizeFieldPos = 0;
  int64_t FLastSectorEntryPos = 0;
  int64_t FMSATEntryPos = 0;
  int32_t FSATSectorCount = 0;
  int32_t FMSATSectorCount = 0;
  int32_t FLastSector = 0;

  // Used cell range, for the sheet's DIMENSIONS record.
  int FMinRow = MaxRows, FMaxRow = -1, FMinColumn = MaxColumns, FMaxColumn = -1;
};

// The points as an Excel 97 workbook: a date-time column, then per series its
// label, colour and values; blocks of 65,530 rows continue side by side.
class TSeriesDataXLS : public TSeriesData {
  KIV_CLASS(TSeriesDataXLS, TSeriesData)

 public:
  using TSeriesData::TSeriesData;

  // Writes the workbook onto the stream from its current position; the stream
  // stays open. ChartException before anything is written when the blocks
  // need more than the sheet's 256 columns.
  void SaveToStream(TStream& stream) override;
};
