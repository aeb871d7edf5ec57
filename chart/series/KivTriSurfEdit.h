// The triangulated surface page: pen, brush, border outline, fast brush, hidden triangles and
// transparency, with the grid and palette page added as a tab of the series form.
#pragma once

#include <QPointer>

#include "KivEdiSeri.h"
#include "KivGriEd.h"
#include "KivTriSurface.h"

class TButtonPen;
class TCustomTriSurfaceSeries;

class TTriSurfaceSeriesEditor : public TKivEditorPage<TCustomTriSurfaceSeries, TSeriesEditorPage> {
 public:
  explicit TTriSurfaceSeriesEditor(QWidget* owner = nullptr);
  ~TTriSurfaceSeriesEditor() override;

  TButtonPen* Button2;
  QPushButton* Button3;
  TButtonPen* Button1;
  QCheckBox* CBFastBrush;
  QCheckBox* CBHide;
  QLabel* LHeight;
  QSpinBox* UDTransp;
  // The embedded grid and palette page (null until the first show).
  TGrid3DSeriesEditor* Grid3DForm() const { return FGrid3DForm; }

  void BrushClick();
  void FastBrushClick();
  void HideClick();
  void TranspChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries != nullptr && !FLoading; }
  TCustomTriSurfaceSeries* FSeries = nullptr;
  QPointer<TGrid3DSeriesEditor> FGrid3DForm;
};
