// The editor page of the magnify tool: following the mouse, the zoom, the border, the round
// shape, the cursor, dragging and resizing and the wheel step, beside the position and size
// tabs of the annotation page.
#pragma once

#include <QDialog>
#include "KivFormTagged.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class QSpinBox;
class QTabWidget;
class TAnnotationToolEdit;
class TButtonPen;
class TMagnifyTool;

class TMagnifyToolEditor : public TKivEditorPage<TMagnifyTool, QDialog> {
 public:
  explicit TMagnifyToolEditor(QWidget* parent = nullptr);
  ~TMagnifyToolEditor() override;

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QCheckBox* CBFollow;
  QGroupBox* GroupBox1;
  QSlider* TBFactor;
  TButtonPen* BBorder;
  QCheckBox* CBCircled;
  QComboBox* CBCursor;
  QCheckBox* CBDrag;
  QCheckBox* CBResize;
  QSpinBox* UDWheel;
  // The annotation page whose "Position" and "Size" tabs this page shows.
  TAnnotationToolEdit* AnnotationPage = nullptr;

  void FormShow();
  TMagnifyTool* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TMagnifyTool* FTool = nullptr;
  bool FLoading = false;
};
