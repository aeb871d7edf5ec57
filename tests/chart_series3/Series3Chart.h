// A chart drawing on a recording canvas (or on pixels), 2D, without legend, for the picture, 3D point and
// Smith series tests; the same chart rendered into an image to look at.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "KivChart.h"
#include "KivRecCanvas.h"

struct TRecordedChart {
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  TChart* Chart = new TChart(Form.get());
  // Null on a chart that draws pixels.
  TKivRecordingCanvas* Canvas = nullptr;

  explicit TRecordedChart(int width = 400, int height = 300, bool recording = true);
  template <class T>
  T* Add(const char* name) {
    auto* s = new T(Chart);
    s->SetName(name);
    Chart->AddSeries(s);
    return s;
  }
  // Draws the chart afresh into an empty log.
  void Draw();
  // The lines of the log that start with prefix.
  QStringList Lines(const QString& prefix) const;
};

// The chart drawn into an image (the real canvas).
QImage RenderChart(TChart* chart);
// Saves the picture under $SERIES3_PICTURES/<name>.png when the variable is set.
void KeepPicture(const QImage& image, const char* name);
// A picture of the size filled with one colour.
QImage FilledImage(int width, int height, QRgb color);

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
