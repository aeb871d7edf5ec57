// The bar series' stacking page: origin, multiple bars and the stack group.
#pragma once

#include "KivBar.h"
#include "KivEdiSeri.h"

class QButtonGroup;
class TCustomBarSeries;

class TStackBarSeriesEditor : public TKivEditorPage<TCustomBarSeries, TSeriesEditorPage> {
 public:
  explicit TStackBarSeriesEditor(QWidget* owner = nullptr);

  QCheckBox* CBYOrigin;
  QLineEdit* EYOrigin;
  QGroupBox* RGMultiBar;
  QButtonGroup* MultiBarButtons;
  QLabel* LStackGroup;
  QSpinBox* SEStackGroup;

  void YOriginClick();
  void YOriginChange();
  void MultiBarClick();
  void StackGroupChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  void CheckStackGroup();
  TCustomBarSeries* FSeries = nullptr;
};
