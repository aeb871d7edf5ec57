// The editor page of the series animation tool: the series chooser, the animation's settings
// and a button that runs the animation and, while it runs, stops it.
#pragma once

#include "KivToolSeriesEdit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class TSeriesAnimationTool;

class TSeriesAnimToolEditor : public TKivEditorPage<TSeriesAnimationTool, TSeriesToolEditor> {
 public:
  explicit TSeriesAnimToolEditor(QWidget* parent = nullptr);
  QScrollBar* SBSteps;
  QLabel* Label3;
  QCheckBox* CBStartMin;
  QLineEdit* EStart;
  QSpinBox* UDEvery;
  TComboFlat* ComboFlat1;
  QSpinBox* UDDelay;
  // Tag 0: runs the animation; tag 1 (while it runs): stops it.
  QPushButton* Button1;

  void FormShow() override;
  void Button1Click();
  int Button1Tag() const { return FButton1Tag; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetStopMode(bool stop);
  void EnableButton();
  TSeriesAnimationTool* FAnim = nullptr;
  int FButton1Tag = 0;
  bool FLoading = false;
};
