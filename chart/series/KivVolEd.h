// The volume series' page: the pen dialog on the series' line pen, with colour-each-point and
// the origin the lines start from.
#pragma once

#include "CandleCh.h"
#include "KivPenDialog.h"
#include "KivFormTagged.h"

class QLineEdit;
class TVolumeSeries;

class TVolumeSeriesEditor : public TKivEditorPage<TVolumeSeries, TPenDialog> {
 public:
  explicit TVolumeSeriesEditor(QWidget* owner = nullptr);

  QCheckBox* CBColorEach;
  QCheckBox* CBUseOrigin;
  QLineEdit* EOrigin;

  // The show handler: binds the pen dialog to the line pen and loads the controls.
  void SeriesShow();
  void ColorEachClick();
  void PenColorClick();
  void UseOriginClick();
  void OriginChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The colour-each box stands at top 102 in the column of the colour button.
  void PlaceColorEach();
  bool Editable() const { return FSeries && !FLoading; }
  TVolumeSeries* FSeries = nullptr;
  bool FLoading = true;
};
