// The gauge base: a series that shows one value (the Y value of its single point) over a framed
// face inside its share of the chart rectangle, with its own colour palette indexed by role.
// The frame is three rings (outer, middle, inner) round a fill that the face then covers.
#pragma once

#include <memory>
#include <vector>

#include "KiEngine.h"
#include "KivShape.h"

class TCustomGauge;

// A ring's fill: a chart brush with a gradient of its own.
class TFrameBrush : public TChartBrush {
  KIV_CLASS(TFrameBrush, TChartBrush)

 public:
  explicit TFrameBrush(TNotifyCallback onChange = {});
  ~TFrameBrush() override;
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TKivGradient> FGradient;
};

// The border round a gauge's face, owned by one gauge.
class TFramedBorder : public TPersistent {
  KIV_CLASS(TFramedBorder, TPersistent)

 public:
  explicit TFramedBorder(TCustomGauge* gauge = nullptr);
  ~TFramedBorder() override;

  TFrameBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const TFrameBrush* v) { FBrush->Assign(v); }
  TFrameBrush* InnerBrush() const { return FInner.get(); }
  void SetInner(const TFrameBrush* v) { FInner->Assign(v); }
  TFrameBrush* MiddleBrush() const { return FMiddle.get(); }
  void SetMiddle(const TFrameBrush* v) { FMiddle->Assign(v); }
  TFrameBrush* OuterBrush() const { return FOuter.get(); }
  void SetOuter(const TFrameBrush* v) { FOuter->Assign(v); }
  TKivShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v) { FShadow->Assign(v); }
  bool Circled() const { return FCircled; }
  void SetCircled(bool v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // Percent of the smaller side of the rectangle the frame is drawn into.
  int Width() const { return FWidth; }
  void SetWidth(int v);
  // Sets Circled and the class default that decides whether a chart file stores it.
  void SetDefaultCircled(bool v);
  bool DefaultCircled() const { return FDefaultCircled; }
  bool IsCircledStored() const { return FCircled != FDefaultCircled; }

  TCustomGauge* Gauge() const { return FGauge; }
  // The frame thickness in pixels for rect.
  int CalcWidth(const TRect& rect) const;
  // Ring colours from the gauge palette: inner, middle, outer take entries 2, 1, 0 as the back
  // colour and the gradient's end colour.
  void GetPalette();
  // Shadow, then the outer, middle and inner rings, then Brush where the face goes.
  void Draw(TCanvas3D* canvas, const TRect& rect);

  void Assign(const TPersistent* source) override;

 private:
  void Changed();
  void Fill(TCanvas3D* canvas, TFrameBrush* brush, const TRect& rect) const;

  TCustomGauge* FGauge;
  std::unique_ptr<TFrameBrush> FBrush;
  std::unique_ptr<TFrameBrush> FInner;
  std::unique_ptr<TFrameBrush> FMiddle;
  std::unique_ptr<TFrameBrush> FOuter;
  std::unique_ptr<TKivShadow> FShadow;
  bool FCircled = false;
  bool FDefaultCircled = false;
  bool FVisible = true;
  int FWidth = 10;
};

// Palette roles shared by every gauge class (an index beyond the palette takes its last entry).
namespace GaugeColor {
enum : int {
  OuterRing = 0,
  MiddleRing = 1,
  InnerRing = 2,
  FaceStart = 3,
  FaceMiddle = 4,
  FaceEnd = 5,
  RedStart = 6,
  RedMiddle = 7,
  RedEnd = 8,
  GreenStart = 9,
  GreenMiddle = 10,
  GreenEnd = 11,
  HandPen = 12,
  HandGradientEnd = 13,
  HandGradientMiddle = 14,
  HandGradientStart = 15,
  Labels = 20,
  AxisTitle = 21,
  MajorTick = 22,
  MinorTick = 23,
};
}  // namespace GaugeColor

// Never in the gallery: the numeric, linear and circular gauges build on it and publish Value,
// Face, Frame and OnChange.
class TCustomGauge : public TChartSeries {
  KIV_CLASS(TCustomGauge, TChartSeries)

 public:
  explicit TCustomGauge(TComponent* owner);
  ~TCustomGauge() override;

  // Point 0's value; 0 while the series holds no point.
  double GetValue() const;
  // Adds the point when there is none; an unchanged value does nothing.
  virtual void SetValue(double value);

  TKivShape* Face() const { return FFace.get(); }
  void SetFace(const TKivShape* v) { FFace->Assign(v); }
  TFramedBorder* Frame() const { return FFrame.get(); }
  void SetFrame(const TFramedBorder* v) { FFrame->Assign(v); }

  // The palette (run-time only). An empty one falls back to the chart's colours.
  const std::vector<TColor>& GaugePalette() const { return FPalette; }
  // Replaces the palette by colors[0..high] (high -1 empties it) and recolours face and frame.
  virtual void SetGaugePalette(const TColor* colors, int high);
  TColor GetPaletteColor(int index) const;

  // Fired when the value changes.
  TNotifyEvent OnChange;

  // The gauge's share of the chart rectangle (the frame's outside) and the face inside the
  // frame, both as last drawn.
  const TRect& OrigRect() const { return FOrigRect; }
  const TRect& FaceRect() const { return FFaceRect; }

  void DrawAllValues() override;
  int Clicked(int x, int y) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void Removed() override;
  void Assign(const TPersistent* source) override;

 protected:
  // The stacking band of this gauge among the chart's active gauges.
  virtual void CalcOrigRect();
  // Prepares the face rectangle (the frame's inset here) and whatever descendants need.
  virtual void SetValues();
  virtual void DrawFace();
  // Points the face (and the descendants' parts) at chart, or at nothing.
  virtual void SetPartsParent(TCustomAxisPanel* chart);
  // The canvas of the drawing in progress.
  TCanvas3D* GaugeCanvas() const;

  TRect FOrigRect{};
  TRect FFaceRect{};

 private:
  std::unique_ptr<TFramedBorder> FFrame;
  std::unique_ptr<TKivShape> FFace;
  std::vector<TColor> FPalette;
};
