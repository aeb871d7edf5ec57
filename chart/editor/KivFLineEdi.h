// The fast line series' page: the pen dialog on the series pen plus the series' own options.
#pragma once

#include "KivEdiSeri.h"
#include "KivPenDialog.h"
#include "KivSeries.h"

class TFastLineSeries;

class TFastLineSeriesEditor : public TKivEditorPage<TFastLineSeries, TPenDialog> {
 public:
  explicit TFastLineSeriesEditor(QWidget* owner = nullptr);

  QCheckBox* CBDrawAll;
  QGroupBox* GBLineMode;
  QCheckBox* CBStairs;
  QCheckBox* CBInvertedStairs;
  TComboFlat* CBNulls;

  // The show handler: binds the pen dialog to the series pen and loads the controls.
  void SeriesShow();
  void PenColorClick();
  void DrawAllClick();
  void StairsClick();
  void InvertedStairsClick();
  void NullsChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TFastLineSeries* FSeries = nullptr;
  bool FLoading = true;
};
