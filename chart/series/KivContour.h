// Contour lines of a grid series: for each level the places where the surface Y(X, Z) crosses
// it, traced cell by cell, joined into polylines and drawn flat (X across, Z up) in 2D or on a
// horizontal plane in 3D, optionally smoothed and with pointers at the vertices.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Collection.h"
#include "NamedHandler.h"
#include "KiEnginePointer.h"
#include "KivSurfa.h"

class TContourSeries;

// A contour vertex in data units: X, then Z.
struct TContourPoint {
  double X = 0, Z = 0;
};
using TContourPolyline = std::vector<TContourPoint>;

class TContourLevel : public TCollectionItem {
  KIV_CLASS(TContourLevel, TCollectionItem)

 public:
  explicit TContourLevel(TCollection* collection);
  ~TContourLevel() override;

  TContourSeries* ParentSeries() const;
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  double UpToValue() const { return FUpToValue; }
  void SetUpToValue(double value);
  // Created on first use, in the level's colour.
  TChartPen* Pen() const;
  // Copies the pen into the own pen; nil drops the own pen.
  void SetPen(const TChartPen* value);
  bool DefaultPen() const { return FPen == nullptr; }
  // The own pen, else the series' pen.
  TChartPen* InternalPen() const;
  // Color, or the chart's default colour for the level's index when it is clDefault.
  TColor InternalColor() const;
  void Assign(const TPersistent* source) override;

  // The traced lines, in data units.
  const std::vector<TContourPolyline>& Segments() const { return FSegments; }
  int SegmentCount() const { return int(FSegments.size()); }
  void ClearSegments() { FSegments.clear(); }
  // Adds the piece P-Q to the polyline it continues, else as a new polyline.
  void AddSegment(const TContourPoint& p, const TContourPoint& q);
  // The polyline's points on screen: X on the horizontal axis, Z on the series' Z axis.
  std::vector<TPoint> GetSegmentPoints(int segment) const;
  bool ClickedSegment(int x, int y, int segment, int& pointIndex) const;
  bool Clicked(int x, int y, int& segment, int& pointIndex) const;

 private:
  friend class TContourLevels;
  friend class TContourSeries;
  void JoinSegments(size_t changed, bool atStart);
  void CheckAuto();
  TColor FColor = clDefault;
  double FUpToValue = 0;
  mutable std::unique_ptr<TChartPen> FPen;
  std::vector<TContourPolyline> FSegments;
};

class TContourLevels : public TOwnedCollection {
  KIV_CLASS(TContourLevels, TOwnedCollection)

 public:
  explicit TContourLevels(TContourSeries* series);
  TContourSeries* Series() const { return FSeries; }
  TContourLevel* AddLevel(double value, TColor color);
  TContourLevel* Items(int index) const { return static_cast<TContourLevel*>(TCollection::Items(index)); }
  TContourLevel* operator[](int index) const { return Items(index); }
  void SetItem(int index, const TContourLevel* value) { Items(index)->Assign(value); }
  // The index of the first level hit, or -1.
  int Clicked(int x, int y, int& segment, int& pointIndex) const;

 protected:
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  TContourSeries* FSeries;
};

class TContourMarks : public TPersistent {
  KIV_CLASS(TContourMarks, TPersistent)

 public:
  explicit TContourMarks(TContourSeries* series = nullptr) : FSeries(series) {}
  bool AntiOverlap() const { return FAntiOverlap; }
  void SetAntiOverlap(bool v) { Store(FAntiOverlap, v); }
  bool AtSegments() const { return FAtSegments; }
  void SetAtSegments(bool v) { Store(FAtSegments, v); }
  bool ColorLevel() const { return FColorLevel; }
  void SetColorLevel(bool v) { Store(FColorLevel, v); }
  int Density() const { return FDensity; }
  // At least 1.
  void SetDensity(int v) { Store(FDensity, std::max(1, v)); }
  int Margin() const { return FMargin; }
  void SetMargin(int v) { Store(FMargin, v); }
  bool Visible() const;
  void SetVisible(bool v);
  void Assign(const TPersistent* source) override;

 private:
  template <class T>
  void Store(T& field, T value);
  TContourSeries* FSeries;
  bool FAntiOverlap = false, FAtSegments = true, FColorLevel = false;
  int FDensity = 4, FMargin = 0;
};

class TSmoothPoints : public TPersistent {
  KIV_CLASS(TSmoothPoints, TPersistent)

 public:
  explicit TSmoothPoints(TContourSeries* series = nullptr) : FSeries(series) {}
  bool Active() const { return FActive; }
  void SetActive(bool v);
  bool Interpolate() const { return FInterpolate; }
  void SetInterpolate(bool v);
  int Factor() const { return FFactor; }
  // A B-spline through (or near) the points, Factor fragments per point.
  std::vector<TPoint> Calculate(const std::vector<TPoint>& points) const;
  void Assign(const TPersistent* source) override;

 private:
  TContourSeries* FSeries;
  bool FActive = false, FInterpolate = false;
  int FFactor = 4;
};

using TOnBeforeDrawLevelEvent = std::function<void(TContourSeries* sender, int levelIndex)>;
using TOnGetLevelEvent = std::function<void(TContourSeries* sender, int levelIndex, double& value, TColor& color)>;

class TContourSeries : public TCustom3DGridSeries {
  KIV_CLASS(TContourSeries, TCustom3DGridSeries)

 public:
  explicit TContourSeries(TComponent* owner);
  ~TContourSeries() override;
  bool AutomaticLevels() const { return FAutomaticLevels; }
  void SetAutomaticLevels(bool value);
  TContourMarks* ContourMarks() const { return FContourMarks.get(); }
  void SetContourMarks(const TContourMarks* v) { FContourMarks->Assign(v); }
  TChartHiddenPen* Frame() const { return FFrame.get(); }
  void SetFrame(const TChartPen* v) { FFrame->Assign(v); }
  bool LegendLines() const { return FLegendLines; }
  void SetLegendLines(bool v) { SetBooleanProperty(FLegendLines, v); }
  TContourLevels* Levels() const { return FLevels.get(); }
  void SetLevels(const TContourLevels* v) { FLevels->Assign(v); }
  TColor LinesColor() const { return FLinesColor; }
  void SetLinesColor(TColor v) { SetColorProperty(FLinesColor, v); }
  // The list's size when levels are not automatic.
  int NumLevels() const;
  void SetNumLevels(int value);
  TSeriesPointer* Pointer() const { return FPointer.get(); }
  void SetPointer(const TSeriesPointer* v) { FPointer->Assign(v); }
  TSmoothPoints* Smoothing() const { return FSmoothing.get(); }
  void SetSmoothing(const TSmoothPoints* v) { FSmoothing->Assign(v); }
  int Transparency() const { return FTransparency; }
  void SetTransparency(int v);
  double YPosition() const { return FYPosition; }
  void SetYPosition(double v) { SetDoubleProperty(FYPosition, v); }
  bool YPositionLevel() const { return FYPositionLevel; }
  void SetYPositionLevel(bool v) { SetBooleanProperty(FYPositionLevel, v); }
  TNamedHandler<TOnBeforeDrawLevelEvent> OnBeforeDrawLevel;
  TNamedHandler<TOnGetLevelEvent> OnGetLevel;

  void CreateAutoLevels();
  void TryCreateLevels();
  void ClearAutoLevels();
  // True while the series itself rebuilds its levels.
  bool RebuildingLevels() const { return FRebuilding; }
  TChartAxis* GetZAxis() const;
  // Traces every level over the grid (the levels' segments are replaced).
  void TraceLevels();

  QString GetEditorClass() const override { return QStringLiteral("TContourSeriesEditor"); }
  double MinYValue() override;
  double MaxYValue() override;
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawMarks(const TChartDrawContext& context) override;
  using TCustom3DGridSeries::DrawMarks;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void NotifyValue(TValueEvent event, int index) override;
  void DoBeforeDrawChart() override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  int CountLegendItems() override;
  QString LegendString(int index, TLegendTextStyle style) override;
  TColor LegendItemColor(int index) const override;
  void DrawLegendShape(int index, const TRect& rect) override;
  void Assign(const TPersistent* source) override;

 private:
  friend class TContourLevel;
  friend class TContourLevels;
  int LegendLevel(int index) const;
  void TraceCell(int x, int z, const std::vector<double>& values);
  void DrawLevel(int k, TColor lineColor, int height);
  // What a level's labels say and how much line they cut out.
  struct TLevelLabel {
    bool On = false;
    QString Text;
    int Height = 0, Gap = 0;
  };
  TLevelLabel LevelLabel(int k);
  void DrawSegment(const std::vector<TPoint>& points, int height);
  void DrawLabelledSegment(const std::vector<TPoint>& points, int height, const TLevelLabel& label,
                           TColor color, TColor lineColor);
  void DrawLabel(const TPoint& at, int height, int angle, const TLevelLabel& label, TColor color, TColor lineColor);
  void DrawLonePoints(TContourLevel* level, TColor lineColor, int height, const TLevelLabel& label);
  void DrawFrame(int height);

  bool FAutomaticLevels = true;
  std::unique_ptr<TContourMarks> FContourMarks;
  std::unique_ptr<TChartHiddenPen> FFrame;
  bool FLegendLines = false;
  std::unique_ptr<TContourLevels> FLevels;
  TColor FLinesColor = clBlack;
  int FNumLevels = 10;
  std::unique_ptr<TSeriesPointer> FPointer;
  std::unique_ptr<TSmoothPoints> FSmoothing;
  int FTransparency = 0;
  double FYPosition = 0;
  bool FYPositionLevel = false;
  bool FRebuilding = false;
};
