// What the analysis function tests share: a chart with a source and an output series that
// takes its points through a function, the output's points as plain numbers, and pictures kept
// for a look when $FUNCTION_PICTURES names a folder.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <ostream>
#include <vector>

#include "KivChart.h"
#include "KivOHLC.h"
#include "KivSeries.h"
#include "QStringPrint.h"
#include "RecordedChart.h"

struct TFunctionChart : TRecordedChart {
  // The chart owns its series, so that chart files hold them.
  TLineSeries* Source = new TLineSeries(Chart);
  TLineSeries* Output = new TLineSeries(Chart);

  TFunctionChart();
  // Source points with X = firstX, firstX + 1, ...
  void SetValues(const std::vector<double>& ys, double firstX = 0);
  // Makes the function (owned by the chart) the output's function over source and recalculates.
  template <class F>
  F* Use(TChartSeries* source = nullptr) {
    auto* f = new F(Chart);
    Attach(f, source ? source : Source);
    return f;
  }
  void Attach(TKivFunction* f, TChartSeries* source);
  std::vector<double> Xs() const;
  std::vector<double> Ys() const;
  QImage Render(int width = 400, int height = 300) const;
  // Saves the picture under $FUNCTION_PICTURES/<name>.png when the variable is set.
  static void Keep(const QImage& image, const char* name);
};

// Candles with X = 0, 1, 2, ... from rows of open, high, low, close.
struct TCandleRow {
  double Open, High, Low, Close;
};
TOHLCSeries* AddCandles(TFunctionChart& f, const std::vector<TCandleRow>& rows);

// Expects each value within 1e-9 of the wanted one, naming the index.
void ExpectValues(const std::vector<double>& got, const std::vector<double>& want, const char* what);

