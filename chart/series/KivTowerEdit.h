// The tower series page: border, pattern, shading, shape, origin, sizes and transparency,
// with the grid and palette page.
#pragma once

#include <QPointer>

#include "KivEdiSeri.h"
#include "KivGriEd.h"

class QLineEdit;
class TButtonPen;
class TTowerSeries;

class TTowerSeriesEditor : public TKivEditorPage<TTowerSeries, TSeriesEditorPage> {
 public:
  explicit TTowerSeriesEditor(QWidget* owner = nullptr);
  ~TTowerSeriesEditor() override;

  TButtonPen* ButtonPen1;
  QPushButton* Button1;
  QCheckBox* CBDark3D;
  QComboBox* CBStyle;
  QCheckBox* CBOrigin;
  QLineEdit* EOrigin;
  QSpinBox* Edit1;
  QSpinBox* Edit2;
  QSpinBox* Edit3;
  TGrid3DSeriesEditor* Grid3DForm() const { return FGrid3DForm; }

  void OriginChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries != nullptr && !FLoading; }
  TTowerSeries* FSeries = nullptr;
  QPointer<TGrid3DSeriesEditor> FGrid3DForm;
};
