// The editor page of the anti-alias tool: smoothing on or off and the tool's filter list.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QPushButton;
class TAntiAliasTool;

class TAntiAliasEditor : public TKivEditorPage<TAntiAliasTool, QDialog> {
 public:
  explicit TAntiAliasEditor(QWidget* parent = nullptr);
  QCheckBox* CBAnti;
  QPushButton* Button1;
  void FormShow();
  // Edits the filters over a picture of the chart drawn without the tool.
  void EditFilters();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TAntiAliasTool* FTool = nullptr;
};
