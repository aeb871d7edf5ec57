// The line series' page: colours, pens, stacking, line mode, 3D, nulls, transparency, pattern
// and shadow, with the pointer page added as the "Point" tab.
#pragma once

#include "KivEdiSeri.h"
#include "KivSeries.h"

class QSlider;
class TButtonGradient;
class TSeriesPointerEditor;
class TCustomSeries;

class TCustomSeriesEditor : public TKivEditorPage<TCustomSeries, TSeriesEditorPage> {
 public:
  explicit TCustomSeriesEditor(QWidget* owner = nullptr);
  ~TCustomSeriesEditor() override;

  QCheckBox* CBColorEach;
  TButtonPen* BLinePen;
  TButtonColor* BColor;
  TComboFlat* CBStack;
  QCheckBox* CBClickable;
  QCheckBox* CBColorEachLine;
  QGroupBox* GBLineMode;
  QCheckBox* CBStairs;
  QCheckBox* CBInvStairs;
  QCheckBox* CBDark3D;
  QLabel* LHeight3D;
  QSpinBox* SEHeight3D;
  TButtonPen* BOutLine;
  TButtonGradient* BGradient;
  TComboFlat* CBTreatNulls;
  QLabel* LTransparency;
  QSlider* TBTransparency;
  QPushButton* BPattern;
  QPushButton* BShadow;
  // The "Point" tab, added on the first show.
  TSeriesPointerEditor* PointerForm() const;

  void ColorEachClick();
  void StackChange();
  void ClickableClick();
  void ColorEachLineClick();
  void StairsClick();
  void InvStairsClick();
  void Dark3DClick();
  void Height3DChange();
  void TreatNullsChange();
  void TransparencyChange();
  void PatternClick();
  void ShadowClick();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TCustomSeries* FSeries = nullptr;
  QPointer<QWidget> FPointerForm;
};

// The shadow dialog for a series shadow: no smoothing, no transparency of its own.
void KivEditSeriesShadow(QWidget* owner, TKivShadow* shadow);
