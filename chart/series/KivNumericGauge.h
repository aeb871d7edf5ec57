// The gauge base: a series that shows one value (the Y value of its single point) over a framed
// face inside its share of the chart rectangle, with its own colour palette indexed by role.
// The frame is three rings (outer, middle, inner) round a fill that the face then covers.
#pragma once

#include <memory>
#include <vector>

#include "KiEngine.h"
#include "KivShape.h"
#include "KivTools.h"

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
  TNamedHandler<TNotifyEvent> OnChange;

  // The gauge's share of the chart rectangle (the frame's outside) and the face inside the
  // frame, both as last drawn.
  const TRect& OrigRect() const { return FOrigRect; }
  const TRect& FaceRect() const { return FFaceRect; }

  void DrawAllValues(const TChartDrawContext& context) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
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
  // value in the series' ValueFormat.
  QString ValueText(double value) const;

  TRect FOrigRect{};
  TRect FFaceRect{};

 private:
  std::unique_ptr<TFramedBorder> FFrame;
  std::unique_ptr<TKivShape> FFace;
  std::vector<TColor> FPalette;

 protected:
};

// ---------------------------------------------------------------- numeric gauge

class TNumericGauge;

enum TDigitalFont { dfBar, dfDot, dfCustom };
extern const TEnumInfo DigitalFontInfo;

// The face names of the two embedded digital fonts (dfBar: "KIVLEDFONT", dfDot: "KIVLCDFONT").
QString KivDigitalFontFace(TDigitalFont font);
// Registers the embedded fonts with the font database the first time one is needed (the
// database exists only once the application object does); true when both are registered.
bool KivLoadDigitalFonts();

// A text box of a numeric gauge: an annotation laid out in the gauge's face. Markers are not
// chart tools: they stay out of the chart's tool list and draw only with their gauge.
class TNumericMarker : public TAnnotationTool {
  KIV_CLASS(TNumericMarker, TAnnotationTool)

 public:
  explicit TNumericMarker(TComponent* owner = nullptr);
  ~TNumericMarker() override;

  TNumericGauge* Gauge() const { return FGauge; }
  void SetGauge(TNumericGauge* gauge) { FGauge = gauge; }
  // Points the marker and its shape at chart without joining the chart's tool list.
  void SetParentChart(TCustomAxisPanel* chart) override;
  // The box laid out by the marker's position preset within face (chart pixels).
  TRect BoundsIn(const TRect& face);
  void DrawIn(const TRect& face);

 private:
  TNumericGauge* FGauge = nullptr;
};

// The markers of one gauge, in drawing order: 0 the value, 1 the units, 2 the text.
class TNumericMarkers : public TChartTools {
 public:
  explicit TNumericMarkers(TNumericGauge* gauge) : FGauge(gauge) {}
  ~TNumericMarkers();

  TNumericGauge* Gauge() const { return FGauge; }
  TNumericMarker* Get(int index) const { return static_cast<TNumericMarker*>(TChartTools::Get(index)); }
  void Put(int index, const TNumericMarker* marker) { Get(index)->Assign(marker); }
  // A transparent, borderless marker in the dfBar face, joined to the gauge.
  TNumericMarker* Add(const QString& text);
  // ... placed at position with its font size and its font and back colours from the palette.
  TNumericMarker* Add(const QString& text, int size, TAnnotationPosition position, int fontColorIndex,
                      int backColorIndex);
  // Joins a marker made elsewhere (a copy, a marker read from a stream) to the gauge.
  TNumericMarker* Adopt(TNumericMarker* marker);
  using TChartTools::Assign;
  void Assign(const TNumericMarkers& other);
  void SetParentChart(TCustomAxisPanel* chart);

 private:
  TNumericGauge* FGauge;
};

// The value as text in a digital-display face, with a units caption and a title.
class TNumericGauge : public TCustomGauge {
  KIV_CLASS(TNumericGauge, TCustomGauge)

 public:
  explicit TNumericGauge(TComponent* owner);
  ~TNumericGauge() override;

  TDigitalFont DigitalFont() const { return FDigitalFont; }
  void SetDigitalFont(TDigitalFont v);
  TNumericMarkers* Markers() const { return FMarkers.get(); }
  // Markers 0, 1, 2; missing ones are added with empty text first.
  TNumericMarker* GetValueMarker() { return MarkerAt(0); }
  TNumericMarker* GetUnitsMarker() { return MarkerAt(1); }
  TNumericMarker* GetTextMarker() { return MarkerAt(2); }

  void SetValue(double value) override;
  void SetValueFormat(const QString& value) override;
  void SetGaugePalette(const TColor* colors, int high) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;
  QString GetEditorClass() const override { return "TNumericGaugeEditor"; }
  bool UseAxis() const override { return false; }
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  int NumSampleValues() const override { return 1; }
  void PrepareForGallery(bool enabled) override;

  void WriteMarkers(TStream& stream) const;
  void ReadMarkers(TStream& stream);

  static const TColor LCDPalette[24];
  static const TColor LEDPalette[24];

 protected:
  void SetPartsParent(TCustomAxisPanel* chart) override;

 private:
  TNumericMarker* MarkerAt(int index);
  void ChangeValueMarker();
  TDigitalFont FDigitalFont = dfBar;
  std::unique_ptr<TNumericMarkers> FMarkers;
};
