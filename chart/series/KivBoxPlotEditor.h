// The box plot's page: position, whisker length, median and whisker pens, with the box and the
// two outlier symbols added as pointer tabs of the series editor.
#pragma once

#include <QPointer>

#include "KivBoxPlot.h"
#include "KivEdiSeri.h"

class QLineEdit;
class QLabel;
class TButtonPen;
class TCustomBoxSeries;

class TBoxSeriesEditor : public TKivEditorPage<TCustomBoxSeries, TSeriesEditorPage> {
 public:
  explicit TBoxSeriesEditor(QWidget* owner = nullptr);
  ~TBoxSeriesEditor() override;

  QLabel* Label1;
  QLineEdit* EPos;
  QLabel* Label2;
  QLineEdit* ELength;
  TButtonPen* BMedian;
  TButtonPen* BWhisker;
  // EConvertError for text that is not a number; the property keeps its value.
  void EPosChange();
  void ELengthChange();
  QWidget* PointerForm(int i) const { return FPointerForms[i]; }

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading && isVisible(); }
  TCustomBoxSeries* FSeries = nullptr;
  QPointer<QWidget> FPointerForms[3];
};
