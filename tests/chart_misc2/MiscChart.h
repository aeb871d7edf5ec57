// A flat chart on a white background with one series of a given class, drawn into an image
// or through the recording canvas; pictures are kept when MISC2_PICTURES names a folder.
#pragma once

#include <QImage>
#include <QLineF>
#include <memory>
#include <string>
#include <vector>

#include "KivChart.h"
#include "KivRecCanvas.h"
#include "RecordedChart.h"

struct TMiscChart : TRecordedChart {
  explicit TMiscChart(int width = 500, int height = 360);
  template <class T>
  T* AddSeries() {
    return Add<T>(("Series" + std::to_string(Chart->SeriesCount() + 1)).c_str());
  }
  QImage Paint() { return Render(); }
  // Draws through a recording canvas that stays the chart's canvas; its log.
  TKivRecordingCanvas* Record();
  static void Keep(const QImage& image, const char* name);
};

// The segments of MoveTo/LineTo pairs of a log.
std::vector<QLineF> LoggedLines(const QStringList& log);
