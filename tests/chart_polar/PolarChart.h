// A 2D chart drawing on a recording canvas, with the vertical axis fixed at 0..100 in steps of
// 25, spokes every 90 degrees and the chart's axes hidden, for the polar series tests; and a real chart to look at.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <ostream>

#include "KivChart.h"
#include "KivPolar.h"
#include "KivRecCanvas.h"

struct TPolarChart {
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  TChart* Chart = new TChart(Form.get());
  TKivRecordingCanvas* Canvas = new TKivRecordingCanvas;

  TPolarChart();
  // A series of the chart with a round frame of radius 100 pixels.
  template <class T>
  T* Add(const char* name) {
    auto* s = new T(Form.get());
    s->SetName(name);
    Chart->AddSeries(s);
    s->SetCustomXRadius(100);
    s->SetCustomYRadius(100);
    return s;
  }
  // Draws the chart afresh into an empty log.
  void Draw();
  // The lines of the log that start with prefix.
  QStringList Lines(const QString& prefix) const;
};

// The chart drawn into an image (the real canvas).
QImage RenderChart(TChart* chart);
// Saves the picture under $POLAR_PICTURES/<name>.png when the variable is set.
void KeepPicture(const QImage& image, const char* name);

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
