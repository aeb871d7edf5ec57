// Scatter series placed in the chart's 3D space by X, Y and Z: a point symbol per point, joined
// by a line through the depth and dropped to the floor by a base line; and the bubble series
// whose points are bubbles sized by a fourth value, their radius.
#pragma once

#include <functional>
#include <memory>

#include "KivSeries.h"
#include "KivSeries3D.h"
#include "NamedHandler.h"

class TPoint3DSeries;
using TSeriesClickPointer3DEvent = std::function<void(TPoint3DSeries* sender, int valueIndex, int x, int y)>;

class TPoint3DSeries : public TCustom3DSeries {
  KIV_CLASS(TPoint3DSeries, TCustom3DSeries)

 public:
  explicit TPoint3DSeries(TComponent* owner);
  ~TPoint3DSeries() override;

  TChartHiddenPen* BaseLine() const { return FBaseLine.get(); }
  void SetBaseLine(const TChartHiddenPen* v) { FBaseLine->Assign(v); }
  double DepthSize() const { return FDepthSize; }
  void SetDepthSize(double v) { SetDoubleProperty(FDepthSize, v); }
  TChartPen* LinePen() const { return Pen(); }
  void SetLinePen(const TChartPen* v) { SetPen(v); }
  TSeriesPointer* Pointer() const { return FPointer.get(); }
  void SetPointer(const TSeriesPointer* v) { FPointer->Assign(v); }
  TNamedHandler<TSeriesClickPointer3DEvent> OnClickPointer;
  TNamedHandler<TOnGetPointerStyle> OnGetPointerStyle;

  // Sets the series' start, middle and end depth to those of point index.
  virtual void CalcZPositions(int index);
  // Half the depth of a point's symbol in pixels.
  virtual int GetDepthSize(int index) const;
  // Whether the gallery offers the 2D symbol and the symbol shapes.
  virtual bool SubGalleryStyles() const { return true; }
  // Gives the pointer the size point index is drawn with (the caller puts the size back).
  virtual void SizePointer(int index) { (void)index; }

  double MaxZValue() override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void DrawLegendShape(int index, const TRect& rect) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  bool RaiseClicked() const override {
    return TCustom3DSeries::RaiseClicked() || (FPointer->Visible() && bool(OnClickPointer));
  }
  void CalcHorizMargins(int& left, int& right) override;
  void CalcVerticalMargins(int& top, int& bottom) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return QStringLiteral("TPoint3DSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TChartHiddenPen> FBaseLine;
  double FDepthSize = 0;
  std::unique_ptr<TSeriesPointer> FPointer;
  // The last point drawn in this pass, where the line goes on from.
  int FOldX = 0, FOldY = 0, FOldZ = 0;
  bool FHasOld = false;
};

class TBubble3DSeries : public TPoint3DSeries {
  KIV_CLASS(TBubble3DSeries, TPoint3DSeries)

 public:
  explicit TBubble3DSeries(TComponent* owner);

  TChartValueList* RadiusValues() const { return FRadiusValues; }
  void SetRadiusValues(const TChartValueList* v) { SetChartValueList(FRadiusValues, v); }
  // The new point's index (-1 when an OnBeforeAdd handler refuses it).
  int AddBubble(double x, double y, double z, double radius, const QString& label = QString(),
                TColor color = clDefault);

  void CalcZPositions(int index) override;
  int GetDepthSize(int index) const override;
  bool SubGalleryStyles() const override { return false; }
  void SizePointer(int index) override;
  double MaxYValue() override;
  double MinYValue() override;
  double MaxZValue() override;
  double MinZValue() override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  bool IsValidSourceOf(TChartSeries* series) override;

 private:
  TChartValueList* FRadiusValues;
};
