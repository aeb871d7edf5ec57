// The editor page of the organisation chart: line style, spacing and connector pen, and the
// node tree with each node's text, alignment, cursor, visibility, size, margins and box format.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TComboFlat;
class TFormKivShape;
class TMarginsEditor;
class TOrgSeries;
class TOrgShape;

class TOrgSeriesEditor : public TKivEditorPage<TOrgSeries, QDialog> {
 public:
  explicit TOrgSeriesEditor(QWidget* parent = nullptr);

  QTabWidget* PageControl2;
  QWidget* TabSheet1;
  TComboFlat* CBLineStyle;
  QScrollBar* ScrollBar1;
  QScrollBar* ScrollBar2;
  TButtonPen* ButtonPen1;
  QWidget* TabSheet2;
  QListWidget* LBNodes;
  QPushButton* SpeedButton1;
  QPushButton* SpeedButton2;
  QTabWidget* PageControl1;
  QWidget* TabText;
  QPlainTextEdit* Memo1;
  QPushButton* Button1;
  TComboFlat* ComboFlat1;
  TComboFlat* CBCursor;
  QCheckBox* CBVisible;
  QWidget* TabSheet3;
  QCheckBox* CBAutoSize;
  QSpinBox* UDWidth;
  QSpinBox* UDHeight;
  QCheckBox* CBClip;
  QWidget* TabMargins;
  TMarginsEditor* MarginsEditor = nullptr;
  TFormKivShape* ShapeEditor = nullptr;

  void FormShow();
  void SetupEditor(TOrgSeries* series);
  // Rebuilds the node list depth first; selects and loads node select (-1: none).
  void AddListNodes(TOrgSeries* series, int select);
  // The node index of the selected entry, -1 when none.
  int SelectedNode() const;
  TOrgSeries* Series() const { return FSeries; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The list entries of the whole tree, depth first from the top-level nodes.
  void AddTree();
  void LoadNode(int node);
  TOrgShape* Box() const;
  void AddClick();
  void DeleteClick();

  TOrgSeries* FSeries = nullptr;
  bool FLoading = false;
};
