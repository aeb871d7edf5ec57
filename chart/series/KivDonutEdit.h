// The donut series' page: the size of the hole, with the pie series' page added as a tab.
#pragma once

#include <QPointer>

#include "KivDonut.h"
#include "KivEdiSeri.h"

class TDonutSeries;

class TDonutSeriesEditor : public TKivEditorPage<TDonutSeries, TSeriesEditorPage> {
 public:
  explicit TDonutSeriesEditor(QWidget* owner = nullptr);
  ~TDonutSeriesEditor() override;

  QSpinBox* EDonut;
  QWidget* PieForm() const { return FPieForm; }
  void DonutChange();

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TDonutSeries* FSeries = nullptr;
  QPointer<QWidget> FPieForm;
};
