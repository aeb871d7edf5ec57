// The Fibonacci tool: a trend line between two points in axis values and, from it, Fibonacci
// levels drawn as half-circle arcs round the end point or as fan lines from the start point,
// each level with its own pen and an optional rotated label.
#pragma once

#include <memory>

#include "Collection.h"
#include "KivChart.h"

class TKivFont;
class TFibonacciTool;

enum TFibonacciStyle { fsArc, fsFan };
extern const TEnumInfo FibonacciStyleInfo;

class TFibonacciItem : public TCollectionItem {
  KIV_CLASS(TFibonacciItem, TCollectionItem)

 public:
  explicit TFibonacciItem(TCollection* collection);
  ~TFibonacciItem() override;

  TChartPen* Pen() const { return FPen.get(); }
  void SetPen(const TChartPen* v);
  // The ratio in percent; storing it does not repaint.
  double Value() const { return FValue; }
  void SetValue(double v) { FValue = v; }
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TChartPen> FPen;
  double FValue = 0;
};

class TFibonacciLevels : public TOwnedCollection {
  KIV_CLASS(TFibonacciLevels, TOwnedCollection)

 public:
  explicit TFibonacciLevels(TFibonacciTool* tool = nullptr);
  TFibonacciTool* Tool() const { return FTool; }
  TFibonacciItem* Get(int index) const { return static_cast<TFibonacciItem*>(Items(index)); }
  TFibonacciItem* operator[](int index) const { return Get(index); }
  void Put(int index, const TFibonacciItem* item) { Get(index)->Assign(item); }

 private:
  TFibonacciTool* FTool;
};

class TFibonacciTool : public TKivCustomToolSeries {
  KIV_CLASS(TFibonacciTool, TKivCustomToolSeries)

 public:
  explicit TFibonacciTool(TComponent* owner = nullptr);
  ~TFibonacciTool() override;

  TFibonacciStyle DrawStyle() const { return FDrawStyle; }
  void SetDrawStyle(TFibonacciStyle v);
  double StartX() const { return FStartX; }
  void SetStartX(double v) { SetDoubleProperty(FStartX, v); }
  double StartY() const { return FStartY; }
  void SetStartY(double v) { SetDoubleProperty(FStartY, v); }
  double EndX() const { return FEndX; }
  void SetEndX(double v) { SetDoubleProperty(FEndX, v); }
  double EndY() const { return FEndY; }
  void SetEndY(double v) { SetDoubleProperty(FEndY, v); }
  int LabelsAngle() const { return FLabelsAngle; }
  void SetLabelsAngle(int v) { SetIntegerProperty(FLabelsAngle, v); }
  TKivFont* LabelsFont() const { return FLabelsFont.get(); }
  void SetLabelsFont(const TKivFont* v);
  TFibonacciLevels* Levels() const { return FLevels.get(); }
  void SetLevels(const TFibonacciLevels* v);
  bool ShowLabels() const { return FShowLabels; }
  void SetShowLabels(bool v) { SetBooleanProperty(FShowLabels, v); }
  TChartPen* TrendPen() const { return FTrendPen.get(); }
  void SetTrendPen(const TChartPen* v);

  // The level ratios of a new tool, in percent.
  static const double DefaultRatios[3];
  // Clears the levels and adds one per default ratio.
  void CreateDefaultLevels();
  // A pen whose changes repaint the tool (the levels' pens).
  std::unique_ptr<TChartPen> NewPen() { return CreateChartPen(); }

  // Length in pixels of the trend line's span along both axes.
  double Radius() const;
  TPoint AxisPoint(double x, double y) const;
  // Where the levels were last drawn from; (-1, -1) before the first drawing.
  TPoint LevelCenter() const { return FCenter; }
  void ClipDrawingRegion();
  void DrawLevel(int index);

  void ChartEvent(TChartToolEvent event) override;
  QString GetEditorClass() const override { return "TFibonacciEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  TFibonacciStyle FDrawStyle = fsArc;
  double FStartX = 0, FStartY = 0, FEndX = 0, FEndY = 0;
  int FLabelsAngle = 90;
  std::unique_ptr<TKivFont> FLabelsFont;
  std::unique_ptr<TFibonacciLevels> FLevels;
  bool FShowLabels = true;
  std::unique_ptr<TChartPen> FTrendPen;
  TPoint FCenter{-1, -1};
};

// The tool, registered for the gallery and for chart files.
void RegisterKivFibonacciTool();
