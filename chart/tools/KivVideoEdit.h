// The editor page of the video recording tool: the file, the frame duration, the quality and
// the Start and Stop buttons with the count of frames written. While a recording runs from
// the page, the page takes over the tool's OnNewFrame and gives it back on stop or close.
#pragma once

#include <QDialog>

#include "KivChart.h"
#include "KivFormTagged.h"

class QComboBox;
namespace ui {
class TComboBox;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class TVideoTool;

class TVideoToolEditor : public TKivEditorPage<TVideoTool, QDialog> {
 public:
  explicit TVideoToolEditor(QWidget* parent = nullptr);
  ~TVideoToolEditor() override;
  QLineEdit* EFile;
  QToolButton* SpeedButton1;
  QScrollBar* SBMsec;
  QLabel* Label2;
  ui::TComboBox* CBCompress;  // filled with the compressors when first dropped down
  QPushButton* BEdit;
  QComboBox* CBQuality;
  QPushButton* BStart;
  QPushButton* BStop;
  QLabel* LFrame;

  void FormShow();
  void StartClick();
  void StopClick();
  // The file dialog, starting from the file text.
  void BrowseClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillCompressors();
  void InstallProgress();
  void RestoreProgress();
  void ShowFrames();
  TVideoTool* FTool = nullptr;
  TNamedHandler<TNotifyEvent> FOldNewFrame;
  bool FProgress = false;
  bool FLoading = false;
  bool FCompressorsFilled = false;
};
