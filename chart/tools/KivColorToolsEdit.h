// The editor pages of the colour line and colour band tools: the axis-tool page with the
// tool's own tabs below it.
#pragma once

#include "KivAxisToolEdit.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TBackImageEditor;
class TButtonColor;
class TButtonGradient;
class TColorBandTool;
class TColorLineTool;

class TColorLineToolEditor : public TKivEditorPage<TColorLineTool, TAxisToolEditor> {
 public:
  explicit TColorLineToolEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QLineEdit* EValue;
  QComboBox* CBStyle;
  QCheckBox* CBAllowDrag;
  QCheckBox* CBDragRepaint;
  QCheckBox* CBNoLimitDrag;
  QCheckBox* CBDrawBehind;
  QCheckBox* CBDraw3D;

  void FormShow() override;
  void EValueChange();
  void CBStyleChange();

 private:
  TColorLineTool* FLine = nullptr;
  // Held from creation to the end of the first fill: the value and style handlers wait.
  bool FLoading = true;
};

class TColorBandToolEditor : public TKivEditorPage<TColorBandTool, TAxisToolEditor> {
 public:
  explicit TColorBandToolEditor(QWidget* parent = nullptr);
  QPushButton* BPattern;
  QTabWidget* PageControl1;
  QLineEdit* EStart;
  QCheckBox* CBStart;
  TButtonPen* BStart;
  QCheckBox* CBStartActive;
  QLineEdit* EEnd;
  QCheckBox* CBEnd;
  TButtonPen* BEnd;
  QCheckBox* CBEndActive;
  TButtonGradient* BGradient;
  TButtonColor* ButtonColor1;
  QSpinBox* ETrans;
  QCheckBox* CBDrawBehind;
  QCheckBox* CBBeforeAxes;
  QComboBox* CBCursor;
  TBackImageEditor* ImageEditor;

  void FormShow() override;
  void EStartChange();
  void EEndChange();

 private:
  // The drag box and the active box of an edge switch the same flag.
  void SetEdgeActive(bool start, bool active);
  void RefreshEdges();
  TColorBandTool* FBand = nullptr;
  bool FLoading = false;
};
