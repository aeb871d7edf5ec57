// The volume pipe's page: cone percent, border and section pens, fill pattern (optionally
// without back colour) and the 2D gradient with its direction.
#pragma once

#include "KivEdiSeri.h"
#include "KivVolumePipe.h"

class QAbstractSpinBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TButtonPen;
class TComboFlat;
class TVolumePipeSeries;

class TVolumePipeSeriesEditor : public TKivEditorPage<TVolumePipeSeries, TSeriesEditorPage> {
 public:
  explicit TVolumePipeSeriesEditor(QWidget* owner = nullptr);

  QLabel* Label1;
  // The cone percent is typed: the up-down beside it only steps the number in the text.
  QLineEdit* Edit2;
  QAbstractSpinBox* UpDown1;
  TButtonPen* ButtonPen1;
  TButtonPen* ButtonPen2;
  QPushButton* Button1;
  QCheckBox* CheckBox1;
  QCheckBox* CheckGradient;
  QLabel* Label2;
  TComboFlat* CBDirection;
  // Raises the conversion error for a text that is no integer; the series keeps its value.
  void ConeChange();
  void PatternClick();
  void BackClearClick();
  void GradientClick();
  void DirectionChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TVolumePipeSeries* FSeries = nullptr;
};
