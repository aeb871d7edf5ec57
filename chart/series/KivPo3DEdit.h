// The page of the 3D point and 3D bubble series: line and base line pens, the symbols' depth,
// the series colour or a colour per point, with the point page added as the "Point" tab.
#pragma once

#include <QPointer>

#include "KivEdiSeri.h"
#include "KivPoin3.h"

class QGroupBox;
class TPoint3DSeries;

class TPoint3DSeriesEditor : public TKivEditorPage<TPoint3DSeries, TSeriesEditorPage> {
 public:
  explicit TPoint3DSeriesEditor(QWidget* owner = nullptr);
  ~TPoint3DSeriesEditor() override;

  TButtonPen* Button1;
  TButtonPen* BBasePen;
  QLabel* Label4;
  QSpinBox* SEPointDepth;
  // The edit and its up-down are one spin box named UDPointDepth, its edit named SEPointDepth.
  QSpinBox* UDPointDepth;
  QGroupBox* GPLine;
  TButtonColor* BColor;
  QCheckBox* CBColorEach;

  void DepthChange();
  void ColorEachClick();
  QWidget* PointerForm() const { return FPointerForm; }

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TPoint3DSeries* FSeries = nullptr;
  QPointer<QWidget> FPointerForm;
};
