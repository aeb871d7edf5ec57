// The editor page of the 3D text tool: text and fill, font, position and extra rotation.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class TKivFontEditor;
class TText3DTool;

class TText3DEditor : public TKivEditorPage<TText3DTool, QDialog> {
 public:
  explicit TText3DEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QWidget* TabFormat;
  QPlainTextEdit* MemoText;
  QPushButton* Button1;
  QPushButton* Button2;
  QWidget* TabFont;
  TKivFontEditor* FontEditor = nullptr;
  QWidget* TabPosition;
  QSpinBox* UDLeft;
  QSpinBox* UDTop;
  QSpinBox* UDZ;
  QWidget* TabRotation;
  QSlider* TBRotation;
  QSlider* TBElevation;
  QSlider* TBTilt;
  QLabel* LRotation;
  QLabel* LElevation;
  QLabel* LTilt;

  void FormShow();
  TText3DTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TText3DTool* FTool = nullptr;
  bool FLoading = false;
};
