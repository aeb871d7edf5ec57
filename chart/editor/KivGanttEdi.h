// The Gantt series' page, with the pointer page (bar height only) as the "Gantt" tab.
#pragma once

#include "KivEdiSeri.h"
#include "KivGanttBubble.h"

class TGanttSeries;

class TGanttSeriesEditor : public TKivEditorPage<TGanttSeries, TSeriesEditorPage> {
 public:
  explicit TGanttSeriesEditor(QWidget* owner = nullptr);
  ~TGanttSeriesEditor() override;

  QSpinBox* SEPointVertSize;
  QCheckBox* CBColorEach;
  TButtonColor* BColor;
  QSpinBox* ETransparency;
  TButtonPen* BConnectingPen;
  QWidget* PointerForm() const { return FPointerForm; }

  void VertSizeChange();
  void ColorEachClick();
  void TransparencyChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TGanttSeries* FSeries = nullptr;
  QPointer<QWidget> FPointerForm;
};
