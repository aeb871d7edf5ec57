// The editor page of the fader tool: speed, colour, style and initial delay, with buttons that
// run a fade and repaint the chart. While the page lives it takes over the tool's OnStop.
#pragma once

#include <QDialog>

#include "KivChart.h"
#include "KivFormTagged.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSpinBox;
class TButtonColor;
class TFaderTool;

class TFaderEditor : public TKivEditorPage<TFaderTool, QDialog> {
 public:
  explicit TFaderEditor(QWidget* parent = nullptr);
  ~TFaderEditor() override;
  QScrollBar* SBSpeed;
  QLabel* Label2;
  TButtonColor* ButtonColor1;
  QGroupBox* RGStyle;
  QButtonGroup* RGStyleButtons;
  QSpinBox* UDDelay;
  QPushButton* BStart;
  QPushButton* BReset;

  void FormShow();
  TFaderTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowSpeed();
  void Release();
  TFaderTool* FTool = nullptr;
  TNamedHandler<TNotifyEvent> FOldStop;
  bool FLoading = false;
};
