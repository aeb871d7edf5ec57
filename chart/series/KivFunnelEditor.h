// The funnel's page: separator and border pens, the fill pattern, the three class colours and
// the width of the band below quota.
#pragma once

#include "KivEdiSeri.h"
#include "KivFunnel.h"

class QLabel;
class QPushButton;
class QSpinBox;
class TButtonColor;
class TButtonPen;
class TFunnelSeries;

class TFunnelSeriesEditor : public TKivEditorPage<TFunnelSeries, TSeriesEditorPage> {
 public:
  explicit TFunnelSeriesEditor(QWidget* owner = nullptr);

  TButtonPen* ButtonPen1;
  TButtonPen* ButtonPen2;
  QPushButton* Button1;
  TButtonColor* AboveColor;
  TButtonColor* WithinColor;
  TButtonColor* BelowColor;
  QLabel* Label1;
  QSpinBox* DifLimit;
  void PatternClick();
  void DifLimitChange();

 protected:
  void Load() override;

 private:
  TFunnelSeries* FSeries = nullptr;
};
