// The line-point series' page: the point-symbol page with a button for the lines' pen.
#pragma once

#include "KivPoEdi.h"
#include "MyPoint.h"

class TMyPointSeries;

class TLinePointEditor : public TKivEditorPage<TMyPointSeries, TSeriesPointerEditor> {
 public:
  explicit TLinePointEditor(QWidget* owner = nullptr);
  TButtonPen* BLines;

 protected:
  void Load() override;
};
