// The Renko chart: equal bricks of BoxSize value units built from the close values (the Y
// values), one brick per column (brick k spans k - 0.5 .. k + 0.5), rising bricks in one colour
// and falling bricks in another. The points' X values place nothing.
#pragma once

#include <QDialog>

#include "KiEngineSeries.h"
#include "KivFormTagged.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TButtonColor;
class TButtonPen;

class TRenkoSeries : public TChartSeries {
  KIV_CLASS(TRenkoSeries, TChartSeries)

 public:
  explicit TRenkoSeries(TComponent* owner = nullptr);

  double BoxSize() const { return FBoxSize; }
  void SetBoxSize(double v) { SetDoubleProperty(FBoxSize, v); }
  TColor UpSwingColor() const { return FUpSwingColor; }
  void SetUpSwingColor(TColor v) { SetColorProperty(FUpSwingColor, v); }
  TColor DownSwingColor() const { return FDownSwingColor; }
  void SetDownSwingColor(TColor v) { SetColorProperty(FDownSwingColor, v); }
  bool Draw3D() const { return FDraw3D; }
  void SetDraw3D(bool v) { SetBooleanProperty(FDraw3D, v); }
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v) { SetIntegerProperty(FTransparency, v); }

  // Round(|b - a| / BoxSize), halves to even.
  int CalcNumBricks(double a, double b) const;
  // Computes the bricks (and draws them when draw); their number.
  int CalcBricks(bool draw);
  // The lowest and highest brick level of the last computation.
  double LowestLevel() const { return FLowest; }
  double HighestLevel() const { return FHighest; }

  void DrawAllValues(const TChartDrawContext& context) override;
  void CalcFirstLastVisibleIndex(const TChartDrawContext& context) override;
  using TChartSeries::CalcFirstLastVisibleIndex;
  int CountLegendItems() override { return 2; }
  TColor LegendItemColor(int index) const override;
  QString LegendString(int index, TLegendTextStyle style) override;
  double MaxXValue() override;
  double MinXValue() override { return -0.5; }
  double MaxYValue() override;
  double MinYValue() override;
  int NumSampleValues() const override { return 8; }
  void PrepareForGallery(bool enabled) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  QString GetEditorClass() const override { return "TRenkoSeriesEditor"; }
  void Assign(const TPersistent* source) override;

 private:
  void DrawBricks(int firstIndex, int count, bool up, double base);
  void DrawBrick(int index, double top, double bottom);

  double FBoxSize = 1;
  TColor FUpSwingColor = clWhite;
  TColor FDownSwingColor = clBlack;
  bool FDraw3D = true;
  TKivTransparency FTransparency = 0;
  double FLowest = 0, FHighest = 0;
  TKivBlend* FBlend = nullptr;
  TColor FBrickColor = clWhite;
};

class TRenkoSeriesEditor : public TKivEditorPage<TRenkoSeries, QDialog> {
 public:
  explicit TRenkoSeriesEditor(QWidget* parent = nullptr);
  QLineEdit* EBoxSize;
  QSpinBox* UDTransp;
  QCheckBox* CBDraw3D;
  TButtonColor* BUp;
  TButtonColor* BDown;
  TButtonPen* BPen;
  QPushButton* BBrush;

  void FormShow();
  TRenkoSeries* Series() const { return FSeries; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TRenkoSeries* FSeries = nullptr;
  bool FLoading = false;
};
