// Test doubles of the series tests: a chart that maps values to pixels by a fixed scale and
// records the series events it broadcasts, a series that publishes what a series type would,
// and a data-source component that loads a fixed set of points.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>
#include <vector>

#include "KiEngine.h"
#include "KivFunci.h"
#include "KivRecCanvas.h"
#include "QStringPrint.h"

// Without axes: the test series place x at XOrigin + value * Scale, y at YOrigin - value * Scale.
class TTestChart : public TCustomAxisPanel, public IKivEventListener {
  KIV_CLASS(TTestChart, TCustomAxisPanel)

 public:
  explicit TTestChart(TComponent* owner = nullptr);
  ~TTestChart() override;
  // Puts a recording canvas in place; the chart owns it.
  TKivRecordingCanvas* Record();

  int XOrigin = 100, YOrigin = 300, Scale = 10;
  // "seAdd Series1", "seDataChanged Series1", ...
  QStringList Events;
  int Invalidates = 0;

  // Drawn after the panel's background.
  std::function<void()> OnDraw;
  void InternalDraw(const TRect& rect) override;

  void KivEvent(TKivEvent* event) override;
  void Invalidate() override;
  QString FormattedValueLegend(TChartSeries* series, int valueIndex) override;
};

class TTestSeries : public TChartSeries {
  KIV_CLASS(TTestSeries, TChartSeries)

 public:
  explicit TTestSeries(TComponent* owner = nullptr);
  // Horizontal axis positions use the X value, vertical ones the Y value.
  int CalcXPos(int index) override;
  int CalcYPos(int index) override;
  TChartValueList* ZValues() const { return FZ; }
  // Adds a third value list ("Z").
  void AddZList();

 private:
  TChartValueList* FZ = nullptr;
};

// A series with X as its mandatory list.
class THorizTestSeries : public TTestSeries {
  KIV_CLASS(THorizTestSeries, TTestSeries)

 public:
  explicit THorizTestSeries(TComponent* owner = nullptr);
};

class TTestSource : public TKivSeriesSource {
  KIV_CLASS(TTestSource, TKivSeriesSource)

 public:
  explicit TTestSource(TComponent* owner = nullptr) : TKivSeriesSource(owner) {}
  int Loads = 0;
  void Load() override;
};

// Readable QString values in test failures.

// The values of a list, rounded to 3 decimals, as "1 2 3".
QString ValuesText(const TChartValueList* list);
// The labels of a series as "a,,c".
QString LabelsText(const TChartSeries* series);
// A folder of the build tree for pictures the tests draw.
QString SeriesOutputDir();
// Bytes as lower-case hexadecimal.
QString Hex(const std::vector<uint8_t>& bytes);
