// The bar-join series' page: the bar series' page with a button for the join line's pen.
#pragma once

#include "KivBarEdit.h"
#include "MyPoint.h"

class TBarJoinSeries;

class TBarJoinEditor : public TKivEditorPage<TBarJoinSeries, TBarSeriesEditor> {
 public:
  explicit TBarJoinEditor(QWidget* owner = nullptr);
  TButtonPen* BJoin;

 protected:
  void Load() override;
};
