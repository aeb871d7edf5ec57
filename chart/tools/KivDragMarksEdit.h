// The editor page of the drag marks tool: the series chooser ("(all)" first) and a button
// that gives the marks their automatic places back.
#pragma once

#include "KivToolSeriesEdit.h"

class QPushButton;
class TDragMarksTool;

class TDragMarksToolEditor : public TKivEditorPage<TDragMarksTool, TSeriesToolEditor> {
 public:
  explicit TDragMarksToolEditor(QWidget* parent = nullptr);
  QPushButton* Button1;

  void FormShow() override;
  void Button1Click();
};
