// A 2D chart without legend drawing on a recording canvas (or on pixels), for the series tests
// that read what reached the canvas; the same chart rendered into an image to look at.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "KivChart.h"
#include "KivRecCanvas.h"
#include "QStringPrint.h"

class QWidget;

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
  // The texts written (the third field of each TextOut line).
  QStringList Texts() const;
};

// The chart drawn into an image (the real canvas), kept as a picture when name is given.
QImage RenderChart(TChart* chart, const char* name = nullptr);
// Saves the picture under $KIVGRAF_PICTURES/<name>.png when the variable is set.
void KeepPicture(const QImage& image, const char* name);
// Keeps a picture of a widget (an editor page) the same way.
void KeepWidgetPicture(QWidget* widget, const char* name);
// A picture of the size filled with one colour.
QImage FilledImage(int width, int height, QRgb color);

