// The common editor page of tools bound to an axis: an axis chooser and the tool's pen.
#pragma once

#include <QWidget>

#include "KivButtons.h"
#include "KiEngineList.h"

class QLabel;
class TButtonPen;

// Lists a chart's axes: left, right, top, bottom, the depth axes when asked, then the custom
// axes, each item carrying its axis.
void KivAddAxes(TCustomAxisPanel* chart, QComboBox* list, bool withDepthAxes);

class TAxisToolEditor : public QWidget {
 public:
  explicit TAxisToolEditor(QWidget* parent = nullptr);
  QWidget* PanelTop;
  QLabel* Label1;
  TComboFlat* CBAxis;
  TButtonPen* BPen;
  // Nothing in the system lists the depth axes here.
  bool ShowDepthAxis = false;

  virtual void FormShow();
  void CBAxisChange();
  TKivCustomToolAxis* Tool() const { return FTool; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TKivCustomToolAxis* FTool = nullptr;
};
