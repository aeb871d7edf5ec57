// A 2D chart without legend drawing on a recording canvas (or on pixels), for the series tests
// that read what reached the canvas; the same chart rendered into an image to look at.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

#include "KivChart.h"
#include "KivRecCanvas.h"
#include "QStringPrint.h"

class QWidget;

// How a harness wants its chart when it differs from the default (2D, white, no legend, a
// recording canvas).
struct TRecordedChartLook {
  // False: the chart draws pixels and Canvas stays null.
  bool Recording = true;
  bool Legend = false;
  bool View3D = false;
  // clDefault keeps the chart's own colour.
  TColor Color = clWhite;
  // False: the chart has no owner (as on a form the editor made), and the harness frees it.
  bool OnForm = true;
  // The chart's name; none by default.
  const char* Name = nullptr;
  // Makes the chart on its owner (the form, or none): a test's chart double; a plain TChart
  // when empty.
  std::function<TChart*(TComponent* owner)> Make{};
};

struct TRecordedChart {
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  // An ownerless chart, freed before the form.
  std::unique_ptr<TChart> Ownerless;
  TChart* Chart = nullptr;
  // Null on a chart that draws pixels.
  TKivRecordingCanvas* Canvas = nullptr;

  explicit TRecordedChart(int width = 400, int height = 300, bool recording = true);
  TRecordedChart(int width, int height, const TRecordedChartLook& look);
  template <class T>
  T* Add(const char* name) {
    auto* s = new T(Chart);
    s->SetName(name);
    Chart->AddSeries(s);
    return s;
  }
  // Makes canvas (a recording canvas of the test's own, or the first on a pixel chart) the
  // chart's; the chart owns it.
  void UseCanvas(TKivRecordingCanvas* canvas);
  // Draws the chart afresh into an empty log.
  void Draw();
  // The chart drawn into an image on the real canvas (a recording chart keeps its canvas).
  QImage Render() const;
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

