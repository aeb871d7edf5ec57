// A grid drawn as a field of 3D bars: at each grid position a solid rises from a base level
// (the lowest Y, or Origin) to the point's Y, coloured by the palette's rules.
#pragma once

#include "KivSurfa.h"

enum TTowerStyle { tsCube, tsRectangle, tsCover, tsCylinder, tsArrow, tsCone, tsPyramid, tsSlantCube };
extern const TEnumInfo TowerStyleInfo;

class TTowerSeries : public TCustom3DGridSeries {
  KIV_CLASS(TTowerSeries, TCustom3DGridSeries)

 public:
  explicit TTowerSeries(TComponent* owner);

  bool Dark3D() const { return FDark3D; }
  void SetDark3D(bool value) { SetBooleanProperty(FDark3D, value); }
  double Origin() const { return FOrigin; }
  void SetOrigin(double value) { SetDoubleProperty(FOrigin, value); }
  int PercentDepth() const { return FPercentDepth; }
  void SetPercentDepth(int value) { SetIntegerProperty(FPercentDepth, value); }
  int PercentWidth() const { return FPercentWidth; }
  void SetPercentWidth(int value) { SetIntegerProperty(FPercentWidth, value); }
  TTowerStyle TowerStyle() const { return FTowerStyle; }
  void SetTowerStyle(TTowerStyle value);
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency value) { SetIntegerProperty(FTransparency, value); }
  bool UseOrigin() const { return FUseOrigin; }
  void SetUseOrigin(bool value) { SetBooleanProperty(FUseOrigin, value); }

  // The screen box of a point's tower: its front rectangle (Top <= Bottom), the y of the
  // point and of the base, and the depths of its front and back.
  struct TTowerCell {
    TRect Rect{};
    int TopY = 0, BaseY = 0, Z0 = 0, Z1 = 0;
  };
  TTowerCell CalcCell(int index);

  double MinXValue() override { return XValues()->GetMinValue() - 0.5; }
  double MaxXValue() override { return XValues()->GetMaxValue() + 0.5; }
  double MinZValue() override { return ZValues()->GetMinValue() - 0.5; }
  double MaxZValue() override { return ZValues()->GetMaxValue() + 0.5; }

  QString GetEditorClass() const override { return QStringLiteral("TTowerSeriesEditor"); }
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  void PrepareForGallery(bool enabled) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void Assign(const TPersistent* source) override;

 private:
  void DrawTower(int x, int z, bool clearBrush, TKivBlend* blend);
  // The tower of a grid position, -1 when it is empty or hidden.
  int ShownIndex(int x, int z) const;

  bool FDark3D = true;
  double FOrigin = 0;
  int FPercentDepth = 100;
  int FPercentWidth = 100;
  TTowerStyle FTowerStyle = tsCube;
  TKivTransparency FTransparency = 0;
  bool FUseOrigin = false;
};
