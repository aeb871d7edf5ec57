// The vector series page: the arrow heads' pens, colours and size, with the palette page.
#pragma once

#include <QPointer>

#include "KivEdiSeri.h"
#include "KivGriEd.h"

class TButtonPen;
class TVector3DSeries;

class TVectorSeriesEditor : public TKivEditorPage<TVector3DSeries, TSeriesEditorPage> {
 public:
  explicit TVectorSeriesEditor(QWidget* owner = nullptr);
  ~TVectorSeriesEditor() override;

  TButtonPen* BStart;
  TButtonPen* BEnd;
  QCheckBox* CBStart;
  QCheckBox* CBEnd;
  QSpinBox* Edit1;
  QSpinBox* Edit2;
  TGrid3DSeriesEditor* Grid3DForm() const { return FGrid3DForm; }

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries != nullptr && !FLoading; }
  TVector3DSeries* FSeries = nullptr;
  QPointer<TGrid3DSeriesEditor> FGrid3DForm;
};
