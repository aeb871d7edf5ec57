// The colour grid page: transparency, smoothing, frame and picture loading; grid lines and
// their intervals; the plane and position of the map; the grid and palette page below.
#pragma once

#include <QPointer>

#include "KivEdiSeri.h"
#include "KivGriEd.h"

class QTabWidget;
class TButtonPen;
class TColorGridSeries;

class TColorGridEditor : public TKivEditorPage<TColorGridSeries, TSeriesEditorPage> {
 public:
  explicit TColorGridEditor(QWidget* owner = nullptr);
  ~TColorGridEditor() override;

  QTabWidget* PageControl1;
  QSpinBox* Edit3;
  QCheckBox* CBSmooth;
  TButtonPen* ButtonPen1;
  QPushButton* Button2;
  TButtonPen* BGrid;
  QSpinBox* Edit2;
  QSpinBox* Edit1;
  QSpinBox* Edit4;
  QComboBox* CBPlane;
  QCheckBox* CBCentered;
  TGrid3DSeriesEditor* Grid3DForm() const { return FGrid3DForm; }

  // Loads a picture file as the series' points.
  void LoadPicture(const QString& fileName);
  void LoadClick();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries != nullptr && !FLoading; }
  TColorGridSeries* FSeries = nullptr;
  QPointer<TGrid3DSeriesEditor> FGrid3DForm;
};
