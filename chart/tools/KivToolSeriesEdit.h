// The common editor page of tools bound to a series: a series chooser.
#pragma once

#include <QDialog>

#include "KivButtons.h"
#include "KiEngineList.h"
#include "KivFormTagged.h"

class QLabel;
class TKivCustomToolSeries;

class TSeriesToolEditor : public TKivEditorPage<TKivCustomToolSeries, QDialog> {
 public:
  explicit TSeriesToolEditor(QWidget* parent = nullptr);
  QWidget* Panel1;
  QLabel* Label1;
  TComboFlat* CBSeries;

  // Reads the tool from the form's tag.
  virtual void FormShow();
  // The chart's editor-visible series (none disabled the combo), "(none)" first, the given
  // series selected.
  static void FillSeriesCombo(TComboFlat* combo, TChartSeries* series, TCustomAxisPanel* chart);
  // The edited tool's chart's series of one class (or derived); clearFirst empties the combo.
  void FillSeries(TComboFlat* combo, const TClassInfo* seriesClass, TChartSeries* series, bool clearFirst);
  void CBSeriesChange();
  TKivCustomToolSeries* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TKivCustomToolSeries* FTool = nullptr;
};
