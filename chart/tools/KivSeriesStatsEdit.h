// The editor page of the series statistics tool: companion series of the tool's series, one
// per analysis function, switched on and off, and the statistics as text.
#pragma once

#include <array>

#include "KivToolSeriesEdit.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TKivFunction;
class TSeriesStatsTool;

class TSeriesStatsEditor : public TKivEditorPage<TSeriesStatsTool, TSeriesToolEditor> {
 public:
  explicit TSeriesStatsEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QWidget* TabStats;
  QWidget* TabInfo;
  // Average, trend, low, high, median and curve fitting, in that order.
  std::array<QCheckBox*, 6> CheckBoxes{};
  std::array<QPushButton*, 6> Buttons{};
  QPlainTextEdit* Memo1;

  // The function class of each row, by class name.
  static const char* const RowFunctions[6];
  // The companion function a row's check box stands for (null when none).
  TKivFunction* RowFunction(int row) const { return FFunctions[size_t(row)]; }

  void FormShow() override;
  void RefreshInfo();
  void CheckBoxClick(int row);
  void EditClick(int row);

 private:
  void RefreshRows();
  TSeriesStatsTool* FStats = nullptr;
  std::array<TKivFunction*, 6> FFunctions{};
};
