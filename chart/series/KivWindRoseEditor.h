// The wind rose page: the polar page with mirrored angles and labels, and without the
// clockwise switch (compass labels run their own way).
#pragma once

#include "KivPolarEditor.h"
#include "KivRose.h"

class TWindRoseSeries;

class TWindRoseEditor : public TKivEditorPage<TWindRoseSeries, TPolarSeriesEditor> {
 public:
  explicit TWindRoseEditor(QWidget* owner = nullptr);

  QCheckBox* CBMirrorAngles;
  QCheckBox* CBMirror;

  // The wind rose has free angles: "Angle Increment" always shows.
  void HideAngleInc() override {}
  void MirrorAnglesClick();
  void MirrorClick();

 protected:
  void Load() override;

 private:
  TWindRoseSeries* FRose = nullptr;
};
