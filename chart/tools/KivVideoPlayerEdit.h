// The editor page of the video player tool: the file, play and stop, filters, loop, delay,
// and where the frames are shown (the chart's background or another picture of the chart).
// While playing from the page, the page takes over the tool's OnFrame to show progress.
#pragma once

#include <QDialog>

#include "KivChart.h"
#include "KivFormTagged.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TPicture;
class TVideoPlayerTool;

class TVideoPlayerEditor : public TKivEditorPage<TVideoPlayerTool, QDialog> {
 public:
  explicit TVideoPlayerEditor(QWidget* parent = nullptr);
  ~TVideoPlayerEditor() override;
  QLineEdit* EName;
  QToolButton* SpeedButton1;
  QPushButton* BPlay;
  QPushButton* Button1;
  QCheckBox* CBLoop;
  QSpinBox* UDDelay;
  QLabel* LFrame;
  QRadioButton* RBBack;
  QRadioButton* RBOther;
  QComboBox* CBDisplay;
  QComboBox* CBItem;

  void FormShow();
  void PlayClick();
  void BrowseClick();
  void DisplayChange(int index);
  void ItemChange(int index);
  void BackClick();
  void OtherClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PlaySetup();
  void RestoreFrame();
  void ShowTarget();
  // Selects item among CBItem's objects; false when it is not there.
  bool SelectItem(TPicture* picture);
  TVideoPlayerTool* FTool = nullptr;
  TNamedHandler<TNotifyEvent> FOldFrame;
  bool FProgress = false;
  int FFrameCount = 0;
  bool FLoading = false;
};
