// The water-fall series page: the surface page with a button for the curtain lines.
#pragma once

#include "KivSurfEdit.h"

class TWaterFallEditor : public TSurfaceSeriesEditor {
 public:
  explicit TWaterFallEditor(QWidget* owner = nullptr);
  TButtonPen* BLines;

 protected:
  void Load() override;
};
