// The iso-surface page: the surface page without the smooth-palette box, with a button for
// the pen of the lines between bands.
#pragma once

#include "KivSurfEdit.h"

class TIsoSurfaceSeries;

class TIsoSurfaceEditor : public TKivEditorPage<TIsoSurfaceSeries, TSurfaceSeriesEditor> {
 public:
  explicit TIsoSurfaceEditor(QWidget* owner = nullptr);
  TButtonPen* BBandsPen;

 protected:
  void Load() override;
};
