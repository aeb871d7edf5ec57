// The editor page of the frame tool: size, style and picture of the frame, the mat and its
// border, and a colour change of the frame picture.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabWidget;
class TButtonPen;
class TColorFilter;
class TComboFlat;
class TFrameTool;

class TFrameToolEditor : public TKivEditorPage<TFrameTool, QDialog> {
 public:
  explicit TFrameToolEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QScrollBar* SBSize;
  QLabel* LSize;
  TComboFlat* CBStyle;
  QPushButton* BBrowse;
  QPushButton* Button1;
  QCheckBox* CBResize;
  QScrollBar* SBPasSize;
  QLabel* LPasSize;
  QPushButton* Button2;
  TButtonPen* BBorder;
  QCheckBox* CBChangeColor;
  QGroupBox* GroupColors;
  QScrollBar* SBRed;
  QScrollBar* SBGreen;
  QScrollBar* SBBlue;
  QLabel* LRed;
  QLabel* LGreen;
  QLabel* LBlue;

  void FormShow();
  TFrameTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The first colour filter of the frame picture, null when it has none.
  TColorFilter* ColorFilter() const;
  void RefreshColors();
  void ColorChanged(QScrollBar* bar, QLabel* label, int TColorFilter::*amount);
  TFrameTool* FTool = nullptr;
  bool FLoading = false;
};
