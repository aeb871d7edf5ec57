// The editor page of the transpose tool: one button that transposes the chart's series.
#pragma once

#include <QDialog>

class QPushButton;
class TTransposeSeriesTool;

class TTransposeSeriesToolEdit : public QDialog {
 public:
  explicit TTransposeSeriesToolEdit(QWidget* parent = nullptr);
  QPushButton* BTranspose;

  void FormShow();
  TTransposeSeriesTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TTransposeSeriesTool* FTool = nullptr;
};
