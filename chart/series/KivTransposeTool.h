// The grid transpose tool: on request exchanges the X and Z values of every point of a 3D
// grid series, turning the grid by 90 degrees, keeping its palette; and its page, with a
// button that transposes at once.
#pragma once

#include <QDialog>

#include "KivChart.h"
#include "KivSurfa.h"
#include "KivFormTagged.h"

class QLabel;
class QPushButton;
class TComboFlat;

class TGridTransposeTool : public TKivCustomTool {
  KIV_CLASS(TGridTransposeTool, TKivCustomTool)

 public:
  explicit TGridTransposeTool(TComponent* owner = nullptr) : TKivCustomTool(owner) {}
  ~TGridTransposeTool() override;

  TCustom3DGridSeries* Series() const { return FSeries; }
  void SetSeries(TCustom3DGridSeries* series);
  // Swaps X and Z of every point of the series (only while active and with a series).
  void Transpose();

  QString Description() const override;
  QString LongDescription() const override;
  QString GetEditorClass() const override { return QStringLiteral("TGridTransposeToolEdit"); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TCustom3DGridSeries* FSeries = nullptr;
};

class TGridTransposeToolEdit : public TKivEditorPage<TGridTransposeTool, QDialog> {
 public:
  explicit TGridTransposeToolEdit(QWidget* parent = nullptr);
  QLabel* Label1;
  TComboFlat* CBSeries;
  QPushButton* BTranspose;

  // Reads the tool from the form's tag and lists its chart's 3D grid series.
  void FormShow();
  void CBSeriesChange();
  void BTransposeClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TGridTransposeTool* FTool = nullptr;
};

// The tool, registered for the gallery and for chart files.
void RegisterKivTransposeTool();
