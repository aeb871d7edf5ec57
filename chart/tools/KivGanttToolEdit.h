// The editor page of the Gantt drag tool: the Gantt series chooser, the grab tolerance, what
// may be dragged and the two cursors.
#pragma once

#include "KivToolSeriesEdit.h"

class QCheckBox;
class QSpinBox;
class TGanttTool;

class TGanttToolEditor : public TKivEditorPage<TGanttTool, TSeriesToolEditor> {
 public:
  explicit TGanttToolEditor(QWidget* parent = nullptr);
  // The edit with its up-down, as one spin box.
  QSpinBox* UpDown1;
  QCheckBox* CBAllowDrag;
  QCheckBox* CBAllowResize;
  TComboFlat* CBCursorDrag;
  TComboFlat* CBCursorResize;

  void FormShow() override;

 private:
  TGanttTool* FGantt = nullptr;
  // Set from creation to the end of showing: the tolerance edit does not write meanwhile.
  bool FFilling = true;
};
