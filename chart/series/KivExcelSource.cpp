#include "KivExcelSource.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

#include "DateText.h"
#include "FloatText.h"
#include "KivProCo.h"
#include "KivReadXLS.h"
#include "KivSeriesUnits.h"

// One open workbook, read by our own reader: every record of a file from elsewhere is checked
// before it is believed.
class TExcelWorkbook {
 public:
  explicit TExcelWorkbook(const QString& fileName) : FFileName(fileName) {
    if (!QFileInfo(fileName).isFile())
      throw ChartException(KivFormatMessage(KivMsg_ExcelCannotOpen, {fileName, QStringLiteral("file not found")}));
    try {
      FBook.emplace(TXLSWorkbookReader::FromFile(fileName));
    } catch (const EXLSRead& e) {
      throw ChartException(KivFormatMessage(KivMsg_ExcelCannotOpen, {fileName, e.Reason()}));
    }
  }

  QStringList SheetNames() const { return FBook->SheetNames(); }

  // Makes the named sheet (any case) the active one; false when there is none. A damaged
  // sheet is a ChartException.
  bool SelectSheet(const QString& name) {
    const QStringList names = SheetNames();
    for (int i = 0; i < names.size(); ++i) {
      if (names[i].compare(name, Qt::CaseInsensitive) != 0) continue;
      try {
        FBook->SelectSheet(i);
      } catch (const EXLSRead& e) {
        throw ChartException(KivFormatMessage(KivMsg_ExcelCannotOpen, {FFileName, e.Reason()}));
      }
      FSheet = names[i];
      return true;
    }
    return false;
  }

  const QString& FileName() const { return FFileName; }
  const QString& Sheet() const { return FSheet; }
  unsigned Rows() const { return FBook->Rows(); }
  unsigned Columns() const { return FBook->Columns(); }

  // A cell of the active sheet: empty, a number (dates as day numbers), a text or an error value.
  using TCell = TXLSWorkbookReader::TCell;
  using TError = TXLSWorkbookReader::TError;
  TCell Cell(unsigned row, unsigned column) const { return FBook->Cell(row, column); }
  // A number cell the sheet shows as a date or time: its date.
  std::optional<TDateTime> DateValue(unsigned row, unsigned column) const { return FBook->DateValue(row, column); }

 private:
  QString FFileName, FSheet;
  std::optional<TXLSWorkbookReader> FBook;
};

namespace {

// The rows and columns of an Excel 97 worksheet.
constexpr unsigned kSheetRows = 65536, kSheetColumns = 256;

struct TCellRef {
  unsigned Row = 0, Column = 0;
};

// "A1", "$B$10", "iv65536" -> zero-based row and column.
bool ParseCell(const QString& text, TCellRef& ref) {
  static const QRegularExpression re(QStringLiteral("^\\s*\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return false;
  unsigned column = 0;
  for (QChar c : m.captured(1).toUpper()) column = column * 26 + unsigned(c.unicode() - u'A' + 1);
  const unsigned row = m.captured(2).toUInt();
  if (row == 0) return false;
  ref = {row - 1, column - 1};
  return true;
}

QString CellName(unsigned row, unsigned column) {
  QString letters;
  for (unsigned c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
  return letters + QString::number(row + 1);
}

// The cells of one range: a single value when the range is one cell, else an array read down
// the column of a one-column range and across the first row of any wider one (labels always go
// down the first column).
struct TRangeCells {
  bool Single = false;
  std::vector<std::pair<unsigned, unsigned>> Cells;
};

TRangeCells RangeCells(TExcelWorkbook& book, const QString& from, const QString& to, bool downFirstColumn = false) {
  TCellRef a, b;
  if (!ParseCell(from, a) || !ParseCell(to, b))
    throw ChartException(KivFormatMessage(KivMsg_ExcelBadRange, {from, to}));
  const unsigned top = std::min(a.Row, b.Row), bottom = std::max(a.Row, b.Row);
  const unsigned left = std::min(a.Column, b.Column), right = std::max(a.Column, b.Column);
  // Cells past the used area are empty (they read as 0); past what a worksheet of the format can
  // hold the range is refused, as the spreadsheet program refuses it.
  if (bottom >= kSheetRows || right >= kSheetColumns)
    throw ChartException(KivFormatMessage(KivMsg_ExcelRangeOutside, {from, to, book.Sheet(), QString::number(kSheetRows),
                                                                     QString::number(kSheetColumns)}));
  TRangeCells range;
  range.Single = top == bottom && left == right;
  if (left == right || downFirstColumn)
    for (unsigned r = top; r <= bottom; ++r) range.Cells.emplace_back(r, left);
  else
    for (unsigned c = left; c <= right; ++c) range.Cells.emplace_back(top, c);
  return range;
}

// An empty cell counts 0 and a text must read as a number, as a variant would convert; an error
// value is no number.
double CellNumber(const TExcelWorkbook& book, unsigned row, unsigned column) {
  // A date counts from 30 December 1899 also in a workbook of the 1904 date system.
  if (const auto date = book.DateValue(row, column)) return *date;
  const auto cell = book.Cell(row, column);
  if (const double* v = std::get_if<double>(&cell)) return *v;
  if (const QString* s = std::get_if<QString>(&cell)) {
    double v = 0;
    if (TryStrToFloat(s->trimmed().toStdString(), v)) return v;
    throw ChartException(KivFormatMessage(KivMsg_ExcelBadCell, {CellName(row, column), book.Sheet(), *s}));
  }
  if (const auto* e = std::get_if<TExcelWorkbook::TError>(&cell))
    throw ChartException(KivFormatMessage(KivMsg_ExcelBadCell, {CellName(row, column), book.Sheet(), e->Text()}));
  return 0;
}

QString CellText(const TExcelWorkbook& book, unsigned row, unsigned column) {
  // A date cell reads as a date, as the sheet shows it, not as its day number.
  if (const auto date = book.DateValue(row, column)) return QString::fromStdString(DateTimeToStr(*date));
  const auto cell = book.Cell(row, column);
  if (const double* v = std::get_if<double>(&cell)) return QString::fromStdString(FloatToStr(*v));
  if (const QString* s = std::get_if<QString>(&cell)) return *s;
  return QString();
}

// "From:To" split at the first colon; false when there is no colon.
bool SplitRange(const QString& text, QString& from, QString& to) {
  const int colon = text.indexOf(u':');
  if (colon < 0) return false;
  from = text.left(colon);
  to = text.mid(colon + 1);
  return true;
}

}  // namespace

KIV_PROPERTIES(TKivExcelSource) {
  return {
      PropStr("WorkSheet", &Self::WorkSheet, &Self::SetWorkSheet),
      PropStr("RangeFrom", &Self::RangeFrom, &Self::SetRangeFrom),
      PropStr("RangeTo", &Self::RangeTo, &Self::SetRangeTo),
      PropStr("LabelsFrom", &Self::LabelsFrom, &Self::SetLabelsFrom),
      PropStr("LabelsTo", &Self::LabelsTo, &Self::SetLabelsTo),
  };
}

TKivExcelSource::TKivExcelSource(TComponent* owner) : TKivSeriesSourceFile(owner) {}

TKivExcelSource::~TKivExcelSource() = default;

QString TKivExcelSource::Description() const { return KivMsg_ExcelFile; }

void TKivExcelSource::SetRangeText(QString& field, const QString& value) {
  if (field == value) return;
  field = value;
  Close();
}

void TKivExcelSource::SetWorkSheet(const QString& value) { SetRangeText(FWorkSheet, value); }
void TKivExcelSource::SetRangeFrom(const QString& value) { SetRangeText(FRangeFrom, value); }
void TKivExcelSource::SetRangeTo(const QString& value) { SetRangeText(FRangeTo, value); }
void TKivExcelSource::SetLabelsFrom(const QString& value) { SetRangeText(FLabelsFrom, value); }
void TKivExcelSource::SetLabelsTo(const QString& value) { SetRangeText(FLabelsTo, value); }

void TKivExcelSource::SetActive(bool value) {
  if (!value) CloseWorkBook();
  TKivSeriesSourceFile::SetActive(value);
}

void TKivExcelSource::CloseWorkBook() { FWorkBook.reset(); }

void TKivExcelSource::OpenWorkBook() {
  if (FWorkBook && FWorkBook->FileName() == FileName()) return;
  FWorkBook.reset();
  FWorkBook = std::make_unique<TExcelWorkbook>(FileName());
}

QStringList TKivExcelSource::WorkSheetNames() const { return FWorkBook ? FWorkBook->SheetNames() : QStringList(); }

void TKivExcelSource::Load() {
  if (FileName().isEmpty()) throw ChartException(KivMsg_ExcelEmptyFile);
  TChartSeries* series = Series();
  if (series == nullptr) throw ChartException(KivMsg_NoSeriesSelected);
  OpenWorkBook();
  if (!FWorkBook->SelectSheet(FWorkSheet))
    throw ChartException(KivFormatMessage(KivMsg_ExcelNoSheet, {FWorkSheet, FileName()}));

  // Without a range of its own the source takes the mandatory list's source text as its range;
  // a text that names no range leaves both corners empty, so no stale corner reaches a file.
  if (FRangeFrom.isEmpty()) {
    QString textFrom, textTo;
    SplitRange(series->MandatoryValueList()->ValueSource(), textFrom, textTo);
    FRangeFrom = textFrom;
    FRangeTo = textTo;
  }
  const QString from = FRangeFrom, to = FRangeTo;
  if (from.isEmpty() || to.isEmpty())
    throw ChartException(KivFormatMessage(KivMsg_ExcelBadRange, {from, to}));

  const TRangeCells values = RangeCells(*FWorkBook, from, to);
  if (values.Single) return;
  series->Clear();
  for (auto [r, c] : values.Cells) series->Add(CellNumber(*FWorkBook, r, c));
  const int count = series->Count();
  for (TChartValueList* list : series->ValuesLists()) {
    QString lf, lt;
    if (list == series->MandatoryValueList() || !SplitRange(list->ValueSource(), lf, lt)) continue;
    const TRangeCells cells = RangeCells(*FWorkBook, lf, lt);
    if (cells.Single) continue;
    for (int k = 0; k < count && k < static_cast<int>(cells.Cells.size()); ++k) {
      const auto [r, c] = cells.Cells[size_t(k)];
      list->SetValue(k, CellNumber(*FWorkBook, r, c));
    }
  }
  if (!FLabelsFrom.isEmpty() && !FLabelsTo.isEmpty()) {
    const TRangeCells labels = RangeCells(*FWorkBook, FLabelsFrom, FLabelsTo, true);
    if (!labels.Single)
      // Every row of the range labels its point, also rows past the points read: a point added
      // later takes up its label.
      for (int k = 0; k < static_cast<int>(labels.Cells.size()); ++k) {
        const auto [r, c] = labels.Cells[size_t(k)];
        series->SetXLabel(k, CellText(*FWorkBook, r, c));
      }
  }
  series->Repaint();
}

void RegisterKivExcelSourceUnit() {
  RegisterClasses({TKivExcelSource::StaticClass()});
  KivSources().push_back(TKivExcelSource::StaticClass());
}

void UnRegisterKivExcelSourceUnit() {
  std::erase(KivSources(), TKivExcelSource::StaticClass());
}
