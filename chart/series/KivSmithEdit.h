// The Smith series' page: the reactance (C) and resistance (R) grids' labels, pens and fonts,
// the outer circle, the line through the points, colour per point and the imaginary symbol,
// with the round series page added as a further tab.
#pragma once

#include <QPointer>

#include "KivEdiSeri.h"
#include "KivSmith.h"

class QLineEdit;
class TSmithSeries;

class TSmithSeriesEdit : public TKivEditorPage<TSmithSeries, TSeriesEditorPage> {
 public:
  explicit TSmithSeriesEdit(QWidget* owner = nullptr);
  ~TSmithSeriesEdit() override;

  QCheckBox* CBC;
  QCheckBox* CBR;
  TButtonPen* BCPen;
  TButtonPen* BRPen;
  TButtonPen* BCircle;
  TButtonPen* BBorder;
  QCheckBox* CBColorEach;
  QPushButton* BCFont;
  QPushButton* BRFont;
  QLabel* Label1;
  QLineEdit* EImag;

  void CLabelsClick();
  void RLabelsClick();
  void ColorEachClick();
  void CFontClick();
  void RFontClick();
  void ImagChange();
  QWidget* CircledForm() const { return FCircledForm; }

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TSmithSeries* FSeries = nullptr;
  QPointer<QWidget> FCircledForm;
};
