// The candle series' page: style, width, ticks, 3D and pens on "Options"; the up and down
// colours and gradients on "Colors". Every control writes into the series at once.
#pragma once

#include "CandleCh.h"
#include "KivEdiSeri.h"

class QButtonGroup;
class QGroupBox;
class TButtonGradient;
class TButtonPen;
class TCandleSeries;

class TCandleEditor : public TKivEditorPage<TCandleSeries, TSeriesEditorPage> {
 public:
  explicit TCandleEditor(QWidget* owner = nullptr);

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QWidget* TabColors;
  QGroupBox* RGStyle;
  QButtonGroup* StyleButtons;
  QSpinBox* UDWidth;
  QCheckBox* CBShowOpen;
  QCheckBox* CBShowClose;
  QCheckBox* CBDraw3D;
  QCheckBox* CBDark3D;
  TButtonPen* Button1;
  TButtonPen* BHighLow;
  TComboFlat* CBColorStyle;
  TButtonColor* BUpColor;
  TButtonColor* BDownColor;
  TButtonGradient* BUpGradient;
  TButtonGradient* BDownGradient;

  void StyleClick();
  void WidthChange();
  void ShowOpenClick();
  void ShowCloseClick();
  void Draw3DClick();
  void Dark3DClick();
  void ColorStyleChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  // Enables what the current style uses.
  void RefreshControls();
  TCandleSeries* FSeries = nullptr;
};
