// The histogram series' page: colour, border, separator lines, fill pattern and transparency.
// Controls act on the series at once.
#pragma once

#include "KivEdiSeri.h"
#include "StatCharHisto.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class TButtonColor;
class TButtonPen;
class THistogramSeries;

class THistogramSeriesEditor : public TKivEditorPage<THistogramSeries, TSeriesEditorPage> {
 public:
  explicit THistogramSeriesEditor(QWidget* owner = nullptr);

  QGroupBox* GroupBox1;     // "Color:"
  QCheckBox* CBColorEach;   // "Color &Each"
  TButtonColor* BAreaColor;  // "&Color..."
  TButtonPen* BAreaLinesPen;  // "&Lines..."
  TButtonPen* BAreaLinePen;   // "&Border..."
  QPushButton* Button1;     // "&Pattern..."
  QSpinBox* UDTransp;       // "&Transparency:"

  void ColorEachClick();
  void PatternClick();
  void TransparencyChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  THistogramSeries* FSeries = nullptr;
};
