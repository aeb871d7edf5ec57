// The common editor page of tools bound to an axis: an axis chooser and the tool's pen.
#pragma once

#include <QDialog>

#include "KivButtons.h"
#include "KiEngineList.h"
#include "KivFormTagged.h"

class QLabel;
class TButtonPen;
class TKivCustomToolAxis;

class TAxisToolEditor : public TKivEditorPage<TKivCustomToolAxis, QDialog> {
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
  // The combo lists the editor's axis list without the depth axes unless ShowDepthAxis is
  // set: these translate between its items and the list's.
  int ListItem(int comboItem) const;
  int ComboItem(int listItem) const;
  TKivCustomToolAxis* FTool = nullptr;
};
