// The page that binds a series to a range of a workbook.
#pragma once

#include "KivFuncEdit.h"

class QFileDialog;
class QGroupBox;
class QLineEdit;
class TComboFlat;
class TKivExcelSource;

class TExcelSourceForm : public TBaseSourceEditor {
 public:
  explicit TExcelSourceForm(QWidget* owner = nullptr);

  QLineEdit* EFileName;  // "&Excel file:"
  QPushButton* Button1;  // "&Browse..."
  TComboFlat* CBWorkSheet;  // "&Worksheet:"
  QGroupBox* GroupBox1;  // "&Values Range:"
  QLineEdit* EValFrom;
  QLineEdit* EValTo;
  QGroupBox* GroupBox2;  // "&Labels Range:"
  QLineEdit* ELabFrom;
  QLineEdit* ELabTo;

  TKivExcelSource* Source() const { return FSource; }

  void FormShow() override;
  void ApplyClick() override;
  // Lists the sheets of the workbook named in EFileName; a file that is no workbook raises its
  // error for the caller to show, with the list left empty.
  void FillWorkSheets();
  void CheckControls();
  void Browse();

 private:
  void EnableRanges(bool enable);
  TKivExcelSource* FSource = nullptr;
  bool FFilling = false;
};
