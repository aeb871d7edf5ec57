// A grid drawn as a flat map of coloured cells: X along the horizontal axis, Z up the
// vertical one, each cell in its point's colour. A regular grid becomes one bitmap pixel per
// position stretched over the map; an irregular grid is filled cell by cell. In a 3D chart
// the map lies on one of the three planes.
#pragma once

#include <memory>

#include "KivSurfa.h"

class TBitmap;

extern const TEnumInfo KivCanvasPlaneInfo;

class TColorGridSeries : public TCustom3DGridSeries {
  KIV_CLASS(TColorGridSeries, TCustom3DGridSeries)

 public:
  explicit TColorGridSeries(TComponent* owner);
  ~TColorGridSeries() override;

  bool CenteredPoints() const { return FCenteredPoints; }
  void SetCenteredPoints(bool value) { SetBooleanProperty(FCenteredPoints, value); }
  TCanvas3DPlane DrawPlane3D() const { return FDrawPlane3D; }
  void SetDrawPlane3D(TCanvas3DPlane value);
  int DrawPosition() const { return FDrawPosition; }
  void SetDrawPosition(int value) { SetIntegerProperty(FDrawPosition, value); }
  TChartHiddenPen* Frame() const { return FFrame.get(); }
  void SetFrame(const TChartPen* value) { FFrame->Assign(value); }
  bool SmoothBitmap() const { return FSmoothBitmap; }
  void SetSmoothBitmap(bool value) { SetBooleanProperty(FSmoothBitmap, value); }
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency value) { SetIntegerProperty(FTransparency, value); }
  int XGridEvery() const { return FXGridEvery; }
  void SetXGridEvery(int value) { SetIntegerProperty(FXGridEvery, std::max(1, value)); }
  int ZGridEvery() const { return FZGridEvery; }
  void SetZGridEvery(int value) { SetIntegerProperty(FZGridEvery, std::max(1, value)); }

  // The screen rectangle of the cell at a grid position, or of a point's cell.
  TRect CellBounds(int x, int z);
  TRect CellBounds(int valueIndex);
  // One point per pixel (X = column + 1, Z = row + 1, coloured as the pixel).
  void SetBitmap(const TBitmap* bitmap);
  // The bitmap of the last drawing (or of SetBitmap), one pixel per grid position.
  const TBitmap* Bitmap() const { return FBitmap.get(); }

  double MinXValue() override;
  double MaxXValue() override;
  double MinYValue() override { return MinZValue(); }
  double MaxYValue() override { return MaxZValue(); }
  double MinZValue() override;
  double MaxZValue() override;

  QString GetEditorClass() const override { return QStringLiteral("TColorGridEditor"); }
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  void GalleryChanged3D(bool is3D) override;
  void PrepareForGallery(bool enabled) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void Assign(const TPersistent* source) override;

 private:
  // The lower and upper edge of the cell that starts at a value.
  double CalcMinValue(double value) const { return FCenteredPoints ? value - 0.5 : value; }
  double CalcMaxValue(double value) const;
  struct TMapRange;
  bool VisibleRange(TMapRange& range);
  void DrawIrregularCells();
  void DrawRegularBitmap(const TMapRange& range);
  void PlaceBitmap(const TRect& target, const TGraphic* bitmap);
  void DrawGridLines(const TMapRange& range);
  void DrawFrame(const TRect& map);
  // A point of the map's screen rectangle carried onto the chosen plane.
  TPoint OnPlane(const TRect& map, int h, int v);
  bool FlatOnScreen() const;
  // The plane the map is drawn on: the chosen one in 3D, the screen's when flat.
  TCanvas3DPlane ShownPlane() const;
  TRect PlaneRect(const TRect& map, int& position);

  bool FCenteredPoints = false;
  TCanvas3DPlane FDrawPlane3D = cpZ;
  int FDrawPosition = 0;
  std::unique_ptr<TChartHiddenPen> FFrame;
  bool FSmoothBitmap = false;
  TKivTransparency FTransparency = 0;
  int FXGridEvery = 1;
  int FZGridEvery = 1;
  std::unique_ptr<TBitmap> FBitmap;
};
