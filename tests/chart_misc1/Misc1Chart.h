// A 2D chart without legend drawing on a recording canvas (or on pixels) for the calendar, box
// plot, funnel, pyramid, volume pipe and gauge series tests.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

class QWidget;

#include "KivChart.h"
#include "KivRecCanvas.h"

struct TMiscChart {
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  TChart* Chart = new TChart(Form.get());
  // Null on a chart that draws pixels.
  TKivRecordingCanvas* Canvas = nullptr;

  explicit TMiscChart(int width = 400, int height = 300, bool recording = true);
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

// The chart drawn into an image (the real canvas), kept under $MISC1_PICTURES/<name>.png when
// that variable is set.
QImage RenderChart(TChart* chart, const char* name);
// Keeps a picture of a widget (an editor page) the same way.
void KeepWidgetPicture(QWidget* widget, const char* name);

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
