// One 3D line segment per point, from its start (X, Y, Z) to its end (EndX, EndY, EndZ),
// coloured by the palette's rules, with optional arrow heads at either end.
#pragma once

#include <memory>

#include "KivSurfa.h"

class TVector3DSeries : public TCustom3DPaletteSeries {
  KIV_CLASS(TVector3DSeries, TCustom3DPaletteSeries)

 public:
  explicit TVector3DSeries(TComponent* owner);
  ~TVector3DSeries() override;

  int ArrowHeight() const { return FArrowHeight; }
  void SetArrowHeight(int value) { SetIntegerProperty(FArrowHeight, value); }
  int ArrowWidth() const { return FArrowWidth; }
  void SetArrowWidth(int value) { SetIntegerProperty(FArrowWidth, value); }
  // An arrow pen in the automatic colour (clDefault) takes the vector's colour.
  TChartPen* EndArrow() const { return FEndArrow.get(); }
  void SetEndArrow(const TChartPen* value) { FEndArrow->Assign(value); }
  TChartHiddenPen* StartArrow() const { return FStartArrow.get(); }
  void SetStartArrow(const TChartPen* value) { FStartArrow->Assign(value); }
  TChartValueList* EndXValues() const { return FEndX; }
  void SetEndXValues(const TChartValueList* list) { SetChartValueList(FEndX, list); }
  TChartValueList* EndYValues() const { return FEndY; }
  void SetEndYValues(const TChartValueList* list) { SetChartValueList(FEndY, list); }
  TChartValueList* EndZValues() const { return FEndZ; }
  void SetEndZValues(const TChartValueList* list) { SetChartValueList(FEndZ, list); }

  // The new vector's point index (-1 when refused).
  int AddVector(double x0, double y0, double z0, double x1, double y1, double z1,
                const QString& text = QString(), TColor color = clDefault);

  double MinXValue() override;
  double MaxXValue() override;
  double MinYValue() override;
  double MaxYValue() override;
  double MinZValue() override;
  double MaxZValue() override;
  bool IsValidSourceOf(TChartSeries* series) override;
  int NumSampleValues() const override { return 250; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  QString GetEditorClass() const override { return QStringLiteral("TVectorSeriesEditor"); }
  void DrawValue(const TChartDrawContext& context, int index) override;
  void Assign(const TPersistent* source) override;

 private:
  // A head at a screen point, its sides measured in pixels from there.
  void DrawArrowHead(const TPoint& at, double angle);

  int FArrowHeight = 4;
  int FArrowWidth = 4;
  std::unique_ptr<TChartPen> FEndArrow;
  std::unique_ptr<TChartHiddenPen> FStartArrow;
  TChartValueList* FEndX;
  TChartValueList* FEndY;
  TChartValueList* FEndZ;
};
