// The editor page of the nearest point tool: the series chooser with the marker's pens,
// brush, size and style.
#pragma once

#include "KivToolSeriesEdit.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class TButtonPen;
class TNearestTool;

class TNearestToolEdit : public TKivEditorPage<TNearestTool, TSeriesToolEditor> {
 public:
  explicit TNearestToolEdit(QWidget* parent = nullptr);
  TButtonPen* BPen;
  QPushButton* Button1;
  TButtonPen* BLine;
  QSpinBox* UDSize;
  TComboFlat* CBStyle;
  QCheckBox* CBFull;

  void FormShow() override;

 private:
  TNearestTool* FNearest = nullptr;
  bool FLoading = false;
};
