// The 3D text tool: a text drawn as filled letter outlines on a plane of the chart's 3D space,
// optionally turned further than the chart's own view. Letters keep their holes, and are filled
// with the tool's brush, the font's gradient or the font's picture.
#pragma once

#include <memory>
#include <vector>

#include "KivChart.h"

class TText3DTool : public TKivCustomTool {
  KIV_CLASS(TText3DTool, TKivCustomTool)

 public:
  explicit TText3DTool(TComponent* owner = nullptr);
  ~TText3DTool() override;

  // Degrees the text turns in its own plane.
  double Angle() const { return FAngle; }
  void SetAngle(double v) { SetDoubleProperty(FAngle, v); }
  TKivFont* Font() const { return FFont.get(); }
  void SetFont(const TKivFont* v);
  // X, Y: pixel position of the first line; Z: depth of the text plane.
  TFloatXYZ* Position() const { return FPosition.get(); }
  void SetPosition(const TFloatXYZ* v) { FPosition->Assign(v); }
  // Added to the view's rotation, elevation and tilt while the text is drawn.
  TFloatXYZ* Rotation() const { return FRotation.get(); }
  void SetRotation(const TFloatXYZ* v) { FRotation->Assign(v); }
  // Lines separated by KivLineSeparator.
  const QString& Text() const { return FText; }
  void SetText(const QString& v) { SetStringProperty(FText, v); }

  // The letter outlines of the last draw, in canvas pixels before projection, and which of
  // them are holes.
  const std::vector<TPointArray>& Polygons() const { return FPolygons; }
  const std::vector<bool>& Holes() const { return FHoles; }

  void ChartEvent(TChartToolEvent event) override;
  QString GetEditorClass() const override { return "TText3DEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  void Draw();
  // The outlines of the text as the device's font draws it, flattened to polygons.
  // A long text leaves out the letters that fall further than margin pixels off the canvas
  // when projected at depth z.
  void BuildPolygons(TCanvas3D* canvas, int z, int margin);
  void DropPolygons();
  // Fills every polygon projected at depth z and moved by (dx, dy), holes cut out, with the
  // font's picture, else its gradient, else the canvas brush.
  void FillPolygons(TCanvas3D* canvas, int z, int dx, int dy, bool outline);
  double FAngle = 0;
  std::unique_ptr<TKivFont> FFont;
  std::unique_ptr<TFloatXYZ> FPosition;
  std::unique_ptr<TFloatXYZ> FRotation;
  QString FText;
  std::vector<TPointArray> FPolygons;
  std::vector<bool> FHoles;
  // Per polygon, the polygons inside it, cut out of its fill.
  std::vector<std::vector<int>> FInner;
};
