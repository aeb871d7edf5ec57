// Reading Excel 97 workbooks (BIFF8 records in a compound file), the counterpart of the
// workbook writer: sheet names and the number and text cells of a sheet. Every size, offset
// and sector chain of the file is checked before it is used, so a damaged or hostile file
// gives a reason instead of a wrong read.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

class TXLSWorkbookReader {
 public:
  // An error value (#DIV/0!, #N/A, ...): a cell that holds one is not empty.
  struct TError {
    uint8_t Code = 0;
    // The text the spreadsheet shows for it.
    QString Text() const;
  };
  // A cell: empty, a number (dates are day numbers), a text or an error value.
  using TCell = std::variant<std::monostate, double, QString, TError>;

  // Reads the workbook's global part; EXLSRead with the reason when the bytes are no
  // readable Excel 97 workbook.
  explicit TXLSWorkbookReader(std::string_view bytes);
  static TXLSWorkbookReader FromFile(const QString& fileName);

  const QStringList& SheetNames() const { return FSheetNames; }
  // Reads the cells of sheet index (0-based); EXLSRead when the sheet is damaged.
  void SelectSheet(int index);
  // The selected sheet's size: one past the last row and column that hold a cell.
  unsigned Rows() const { return FRows; }
  unsigned Columns() const { return FColumns; }
  TCell Cell(unsigned row, unsigned column) const;
  // A number cell that the sheet shows as a date or a time (by its cell format): its value in
  // days since 30 December 1899, whichever date system the workbook counts in. Nothing for any
  // other cell.
  std::optional<double> DateValue(unsigned row, unsigned column) const;

 private:
  struct TSheet {
    QString Name;
    uint32_t Offset;
  };
  std::string FStream;  // the "Workbook" stream
  std::vector<TSheet> FSheets;
  QStringList FSheetNames;
  std::vector<QString> FStrings;  // the shared strings
  bool F1904 = false;
  // Per cell format (XF record) of the workbook: whether it shows numbers as dates or times.
  std::vector<bool> FDateFormats;
  unsigned FRows = 0, FColumns = 0;
  std::unordered_map<uint64_t, TCell> FCells;
  std::unordered_set<uint64_t> FDateCells;
};

class EXLSRead {
 public:
  explicit EXLSRead(QString reason) : FReason(std::move(reason)) {}
  const QString& Reason() const { return FReason; }

 private:
  QString FReason;
};
