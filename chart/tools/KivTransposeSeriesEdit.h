// The editor page of the transpose tool: one button that transposes the chart's series.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QPushButton;
class TTransposeSeriesTool;

class TTransposeSeriesToolEdit : public TKivEditorPage<TTransposeSeriesTool, QDialog> {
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
