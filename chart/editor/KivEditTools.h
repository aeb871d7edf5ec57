// The chart editor's "Tools" tab: the chart's tools with add, delete, clone, reorder and
// activate commands, and the editor page of the chosen tool beside the list.
#pragma once

#include <QDialog>
#include <functional>

#include "KivChart.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TFormKivTools : public QDialog {
 public:
  explicit TFormKivTools(QWidget* owner = nullptr);
  ~TFormKivTools() override;

  TChartTools* Tools() const { return FTools; }
  void SetTools(TChartTools* tools) { FTools = tools; }
  // Called after a tool joined the list, and before a tool is freed.
  std::function<void(TKivCustomTool* tool)> OnAddedTool;
  std::function<void(TKivCustomTool* tool)> OnDeletedTool;

  void FormShow();
  void FillTools();
  void FillAndSet();
  // When the editor shows the tab again.
  void Reload();
  // The selected tool, or null.
  TKivCustomTool* CurrentTool() const;
  // The tool of a list item, or null.
  TKivCustomTool* ToolAt(int index) const;
  void SwapTool(int index1, int index2);
  void EnableButtons();
  // Frees the embedded editor page.
  void DeleteForm();
  // Selects a listed tool and opens its page; false when it is not listed.
  bool SelectTool(TKivCustomTool* tool);
  // Puts the editor panel back beside the list (the editor's tree may show it alone).
  void ReparentEditorPanel();
  // The editor page of the chosen tool, or null.
  QWidget* ToolEditor() const { return FEditor; }

  // Handlers.
  void LBToolsClick();
  void BAddClick();
  void BDeleteClick();
  void SBCloneClick();
  void BMoveUpClick();
  void BMoveDownClick();
  void CBActiveClick();
  void CBShowEditorClick();

  // The copy of a tool, joined to the tool's chart.
  virtual TKivCustomTool* CloneTool(TKivCustomTool* tool);
  // A new tool of the kind chosen in the tools gallery, or null.
  virtual TKivCustomTool* GetNewTool();

  QPushButton* BAdd;
  QPushButton* BDelete;
  QToolButton* SBClone;
  QCheckBox* CBActive;
  QCheckBox* CBShowEditor;
  QToolButton* BMoveUp;
  QToolButton* BMoveDown;
  QListWidget* LBTools;
  QWidget* PanelToolEditor;
  QWidget* PBottom;
  QLabel* LabelBottom;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TCustomChart* Chart() const;
  void Choose(TKivCustomTool* tool);
  TChartTools* FTools = nullptr;
  class QHBoxLayout* FBody = nullptr;
  QWidget* FEditor = nullptr;
  bool FShown = false;
};
