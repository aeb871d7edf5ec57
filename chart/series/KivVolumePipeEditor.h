// The volume pipe's page: cone percent, border and section pens, fill pattern (optionally
// without back colour) and the 2D gradient with its direction.
#pragma once

#include "KivEdiSeri.h"
#include "KivVolumePipe.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TButtonPen;
class TComboFlat;
class TVolumePipeSeries;

class TVolumePipeSeriesEditor : public TKivEditorPage<TVolumePipeSeries, TSeriesEditorPage> {
 public:
  explicit TVolumePipeSeriesEditor(QWidget* owner = nullptr);

  QLabel* Label1;
  QSpinBox* UpDown1;
  TButtonPen* ButtonPen1;
  TButtonPen* ButtonPen2;
  QPushButton* Button1;
  QCheckBox* CheckBox1;
  QCheckBox* CheckGradient;
  QLabel* Label2;
  TComboFlat* CBDirection;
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
