// The surface series page: pen, brush, drawing mode, smooth palette, sides, transparency and
// cell sorting, with the grid and palette page added below it as a tab.
#pragma once

#include <QPointer>

#include "KivEdiSeri.h"
#include "KivGriEd.h"

class QButtonGroup;
class QGroupBox;
class TButtonPen;
class TSurfaceSeries;

class TSurfaceSeriesEditor : public TKivEditorPage<TSurfaceSeries, TSeriesEditorPage> {
 public:
  explicit TSurfaceSeriesEditor(QWidget* owner = nullptr);
  ~TSurfaceSeriesEditor() override;

  TButtonPen* Button2;
  QPushButton* Button3;
  QGroupBox* RadioGroup1;
  QButtonGroup* DrawingMode;
  QCheckBox* CBSmooth;
  QPushButton* Button1;
  TButtonPen* BSideLines;
  // Edit1 and its up-down UDTransp are one spin box named UDTransp, its edit named Edit1.
  QSpinBox* Edit1;
  QSpinBox* UDTransp;
  QCheckBox* CBFastBrush;
  QCheckBox* CBHideCells;
  // The embedded grid and palette page (null until the first show).
  TGrid3DSeriesEditor* Grid3DForm() const { return FGrid3DForm; }

  void BrushClick();
  void DrawingModeClick(int index);
  void SmoothClick();
  void SideBrushClick();
  void TransparencyChange();
  void FastBrushClick();
  void HideCellsClick();

 protected:
  void Load() override;
  // The grid in the form: free for pages that add rows of their own.
  QGridLayout* FOptions;
  TSurfaceSeries* FSeries = nullptr;

 private:
  bool Editable() const { return FSeries != nullptr && !FLoading; }
  QPointer<TGrid3DSeriesEditor> FGrid3DForm;
};
