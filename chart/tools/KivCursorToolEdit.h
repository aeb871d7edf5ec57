// The editor page of the cursor tool: the series chooser with style, snap and mouse tabs.
#pragma once

#include "KivToolSeriesEdit.h"

class QCheckBox;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TCursorTool;

class TCursorToolEditor : public TKivEditorPage<TCursorTool, TSeriesToolEditor> {
 public:
  explicit TCursorToolEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  TButtonPen* BPen;
  TComboFlat* CBStyle;
  QSpinBox* UDHorizSize;
  QSpinBox* UDVertSize;
  QSpinBox* UDScope;
  TComboFlat* CBScopeStyle;
  QCheckBox* CBSnap;
  TComboFlat* CBSnapStyle;
  QCheckBox* CBZ;
  QCheckBox* CBFollow;
  QSpinBox* UDClick;

  void FormShow() override;
  TCursorTool* CursorTool() const { return FCursor; }

 private:
  void CBStyleChange(int index);
  void EnableScope();
  void EnableSnap();
  TCursorTool* FCursor = nullptr;
  bool FLoading = false;
};
