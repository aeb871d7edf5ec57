// A data source that fills a series from cell ranges of an Excel 97 (.xls) workbook:
// one range gives the points, ranges named in the other value lists' source texts
// ("B1:B10") fill those lists, and an optional range gives the labels.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "KivURL.h"

class TExcelWorkbook;

class TKivExcelSource : public TKivSeriesSourceFile {
  KIV_CLASS(TKivExcelSource, TKivSeriesSourceFile)

 public:
  explicit TKivExcelSource(TComponent* owner);
  ~TKivExcelSource() override;

  const QString& WorkSheet() const { return FWorkSheet; }
  void SetWorkSheet(const QString& value);
  const QString& RangeFrom() const { return FRangeFrom; }
  void SetRangeFrom(const QString& value);
  const QString& RangeTo() const { return FRangeTo; }
  void SetRangeTo(const QString& value);
  const QString& LabelsFrom() const { return FLabelsFrom; }
  void SetLabelsFrom(const QString& value);
  const QString& LabelsTo() const { return FLabelsTo; }
  void SetLabelsTo(const QString& value);

  QString Description() const override;
  QString Editor() const override { return QStringLiteral("TExcelSourceForm"); }
  // Deactivating also closes the workbook.
  void SetActive(bool value) override;

  // Opens FileName (kept open until the source closes); ChartException when it is
  // missing or no workbook.
  void OpenWorkBook();
  bool WorkBookOpen() const { return FWorkBook != nullptr; }
  // The names of the open workbook's sheets, in order.
  QStringList WorkSheetNames() const;
  // Clears the series and adds the values range's points, then fills the other value lists and
  // the labels. A range of one cell gives no array and changes nothing. A cell that is no number
  // raises, leaving what was read before it; a bad file, sheet or values range changes nothing.
  void Load() override;

 private:
  void SetRangeText(QString& field, const QString& value);
  void CloseWorkBook();

  QString FWorkSheet, FRangeFrom, FRangeTo, FLabelsFrom, FLabelsTo;
  std::unique_ptr<TExcelWorkbook> FWorkBook;
};
