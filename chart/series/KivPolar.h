// Series plotted by angle and radius around a circle: the polar base (circle frame, rings and
// spokes, circle labels, the chart's axes drawn as radii, filled sectors, nulls, hit tests),
// the polar series with free angles, the radar with one evenly spaced spoke per point, and the
// polar bar that draws each point as a spoke from the centre.
#pragma once

#include <functional>
#include <memory>

#include "KivPie.h"
#include "KivSeries.h"

class TCustomPolarSeries;

using TOnGetPolarLabel =
    std::function<void(TCustomPolarSeries* sender, double angle, int index, QString& text)>;
using TOnGetPointerStyle = std::function<TSeriesPointerStyle(TChartSeries* sender, int valueIndex)>;

class TCustomPolarSeries : public TCircledSeries {
  KIV_CLASS(TCustomPolarSeries, TCircledSeries)

 public:
  explicit TCustomPolarSeries(TComponent* owner);
  ~TCustomPolarSeries() override;

  // Angles (X) in degrees, radii (Y) in vertical axis values.
  TChartValueList* AngleValues() const { return XValues(); }
  void SetAngleValues(const TChartValueList* list) { SetXValues(list); }
  TChartValueList* RadiusValues() const { return YValues(); }
  void SetRadiusValues(const TChartValueList* list) { SetYValues(list); }
  bool IsRadiusValuesStored() const;

  // The increments live on the series' axes: angle on the horizontal, radius on the vertical.
  double AngleIncrement() const;
  void SetAngleIncrement(double value);
  double RadiusIncrement() const;
  void SetRadiusIncrement(double value);
  // The angle between spokes as drawn: the step of a series that spaces its spokes by its own
  // points or sectors, else AngleIncrement.
  double DrawnAngleStep() const { return FAngleStep > 0 ? FAngleStep : AngleIncrement(); }

  bool CircleLabels() const { return FCircleLabels; }
  void SetCircleLabels(bool v) { SetBooleanProperty(FCircleLabels, v); }
  TKivFont* CircleLabelsFont() const { return FCircleLabelsFont.get(); }
  void SetCircleLabelsFont(const TKivFont* v) { FCircleLabelsFont->Assign(v); }
  bool CircleLabelsInside() const { return FCircleLabelsInside; }
  void SetCircleLabelsInside(bool v) { SetBooleanProperty(FCircleLabelsInside, v); }
  bool CircleLabelsRotated() const { return FCircleLabelsRotated; }
  void SetCircleLabelsRotated(bool v) { SetBooleanProperty(FCircleLabelsRotated, v); }
  TChartPen* CirclePen() const { return FCirclePen.get(); }
  void SetCirclePen(const TChartPen* v) { FCirclePen->Assign(v); }
  bool ClockWiseLabels() const { return FClockWiseLabels; }
  void SetClockWiseLabels(bool v) { SetBooleanProperty(FClockWiseLabels, v); }
  bool CloseCircle() const { return FCloseCircle; }
  void SetCloseCircle(bool v) { SetBooleanProperty(FCloseCircle, v); }
  int LabelsMargin() const { return FLabelsMargin; }
  void SetLabelsMargin(int v) { SetIntegerProperty(FLabelsMargin, v); }
  TSeriesPointer* Pointer() const { return FPointer.get(); }
  void SetPointer(const TSeriesPointer* v) { FPointer->Assign(v); }
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v) { SetIntegerProperty(FTransparency, v); }
  TTreatNullsStyle TreatNulls() const { return FTreatNulls; }
  void SetTreatNulls(TTreatNullsStyle v);
  TKivGradient* CircleGradient() const { return Gradient(); }
  void SetCircleGradient(const TKivGradient* v) { SetGradient(v); }
  TChartBrush* GetBrush() const { return Brush(); }
  TChartPen* GetPen() const { return Pen(); }

  TNamedHandler<TOnGetPolarLabel> OnGetCircleLabel;
  TNamedHandler<TOnGetPointerStyle> OnGetPointerStyle;

  // Corners of the frame: 0 for round circles, the spoke count of a radar.
  int CornerCount() const { return FCornerCount; }

  // Pixel position of point index at radius pixels, and of a value at an angle (degrees).
  void CalcXYPos(int index, double radius, int& x, int& y);
  void CalcXYPosition(double radius, int& x, int& y, double value, double angle) const;
  // The radii (horizontal, vertical) of the ring at a vertical axis value.
  void CalcXYRadius(double value, int& xRadius, int& yRadius) const;
  // The ring (circle or polygon) of an axis value, unfilled.
  void DrawRing(double value, int z);
  // Fills the ring between two axis values with the canvas' brush and pen.
  void DrawZone(double minimum, double maximum, int z);
  // Spokes, circle labels, rings and the chart's axes as radii.
  void DrawAxis();
  bool DrawAxesBehind() const;
  // The point colour, with nulls painted in the series or palette colour under tnIgnore.
  TColor CalcValueColor(int index) const;

  virtual void DrawPolarCircle(int halfWidth, int halfHeight, int z);
  virtual QString GetCircleLabel(double angle, int index);
  virtual void InternalDrawValue(int index, int x, int y);
  void DrawCircleGradient() override;

  int CalcXPos(int index) override;
  int CalcYPos(int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  bool DrawValuesForward() const override { return true; }
  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  void DoAfterDrawValues() override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void DrawLegendShape(int index, const TRect& rect) override;
  TColor LegendItemColor(int index) const override { return CalcValueColor(index); }
  void SetSeriesColor(TColor color) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return QStringLiteral("TPolarSeriesEditor"); }

  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void PrepareForGallery(bool enabled) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void Assign(const TPersistent* source) override;

 protected:
  // Whether series is active and of this series' class or a class derived from it: such
  // series share this one's frame.
  bool SharesFrameWith(const TChartSeries* series) const;
  // The first active series of the chart that shares this one's frame.
  TCustomPolarSeries* FirstOfClass() const;
  bool LastOfClass() const;
  void PrepareLinePen(int index);
  int FCornerCount = 0;
  // Set before drawing by a series whose spokes follow its own points or sectors (0: the axis'
  // increment); kept off the axis so that a chart file holds only what the user set there.
  double FAngleStep = 0;

 private:
  // The positions and the gradient in the open pass (the public ones open it when needed).
  void PassXYPosition(double radius, int& x, int& y, double value, double angle) const;
  void PassXYRadius(double value, int& xRadius, int& yRadius) const;
  void DrawCornersGradient();
  void ShrinkForLabels(TRect& rect) const;
  void DrawBackImage();
  void DrawFrame();
  void DrawSpokesAndLabels();
  void DrawRings();
  void DrawChartAxes();
  void DrawCircleLabel(double angle, int index);
  void PrepareGridPen(TChartPen* grid);
  void FillSector(int index, int x, int y);
  int SegmentHit(const TPoint& p, const TPoint& from, const TPoint& to) const;

  bool FCircleLabels = false;
  std::unique_ptr<TKivFont> FCircleLabelsFont;
  bool FCircleLabelsInside = false;
  bool FCircleLabelsRotated = false;
  std::unique_ptr<TChartPen> FCirclePen;
  bool FClockWiseLabels = false;
  bool FCloseCircle = true;
  int FLabelsMargin = 3;
  std::unique_ptr<TSeriesPointer> FPointer;
  TKivTransparency FTransparency = 0;
  TTreatNullsStyle FTreatNulls = tnIgnore;
  int FOldX = 0, FOldY = 0;
};

class TPolarSeries : public TCustomPolarSeries {
  KIV_CLASS(TPolarSeries, TCustomPolarSeries)

 public:
  using TCustomPolarSeries::TCustomPolarSeries;
  // Adds a point at an angle (degrees) and a radius value; its index.
  int AddPolar(double angle, double value, const QString& label = QString(), TColor color = clDefault) {
    return AddXY(angle, value, label, color);
  }
};

class TPolarBarSeries : public TPolarSeries {
  KIV_CLASS(TPolarBarSeries, TPolarSeries)

 public:
  using TPolarSeries::TPolarSeries;
  void InternalDrawValue(int index, int x, int y) override;
};

class TRadarSeries : public TCustomPolarSeries {
  KIV_CLASS(TRadarSeries, TCustomPolarSeries)

 public:
  using TCustomPolarSeries::TCustomPolarSeries;
  // One spoke per point of the fullest series, the first straight up.
  void DoBeforeDrawChart() override;
  double GetxValue(int index) const override;
  QString GetCircleLabel(double angle, int index) override;
  int NumSampleValues() const override { return 5; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
};

// What a series of the family publishes of the polar properties, and their stored defaults.
struct TPolarPublished {
  bool FreeAngles = true;  // AngleIncrement and AngleValues
  bool LabelsInside = true;
  bool ClockWise = true;
  bool LabelsMargin = true;
  bool CircleLabels = false;
  int RotationAngle = 0;
  bool Rotation = true;  // RotationAngle and TreatNulls: a radar turns and treats nulls its own way
};
std::vector<TPropInfo> KivPolarProperties(const TPolarPublished& what);

// Registers the polar, radar and polar bar series in the gallery (done at start-up).
void RegisterKivPolar();
