// The editor page of the sub-chart tool: the list of inner charts (add, delete, rename, move
// up and down), the position and size of the selected one, its transparency, and the chart
// editor embedded for it.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TChartEditorPanel;
class TSubChart;
class TSubChartTool;

class TSubChartEditor : public TKivEditorPage<TSubChartTool, QDialog> {
 public:
  explicit TSubChartEditor(QWidget* parent = nullptr);

  QListWidget* LBCharts;
  QPushButton* BUp;
  QPushButton* BDown;
  QPushButton* BAdd;
  QPushButton* BDelete;
  QPushButton* BRename;
  QTabWidget* PageControl1;
  QWidget* TabPosition;
  QSpinBox* UDLeft;
  QSpinBox* UDTop;
  QSpinBox* UDWidth;
  QSpinBox* UDHeight;
  QCheckBox* CBTransp;
  QWidget* TabChart;
  TChartEditorPanel* ChartEditor = nullptr;

  void FormShow();
  TSubChartTool* Tool() const { return FTool; }
  // The entry of the selected line, or null.
  TSubChart* Current() const;
  // The text of a line: the chart's name, else "Chart" and the 1-based position.
  static QString LineText(TSubChart* entry);

  void AddClick();
  void DeleteClick();
  void RenameClick();
  void MoveClick(int delta);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillList(int select);
  void ShowEntry();
  void EnableControls();
  TSubChartTool* FTool = nullptr;
  bool FLoading = false;
};
