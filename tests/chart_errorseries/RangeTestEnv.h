// What the tests of the range, curve and bar variant series share: a recording canvas that
// also notes the pen colour of each line and the brush colour of each fill, and a draw context
// of values 0..100 on both axes of a 100 x 100 rectangle (X pixel = value, Y pixel = 100 - value).
#pragma once

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "OhlcTestEnv.h"
#include "KiEngineAxis.h"
#include "KivRecCanvas.h"

class TColourRecordingCanvas : public TKivRecordingCanvas {
 public:
  // Colours are noted as " pen=<TColor hex>" and " fill=<TColor hex>".
  bool NoteColours = false;
  void LineTo(int X, int Y) override {
    TKivRecordingCanvas::LineTo(X, Y);
    if (NoteColours) Log.last() += QString(" pen=%1").arg(uint(Pen()->Color()), 0, 16);
  }
  void Polyline(const TPoint* p, int high) override {
    TKivRecordingCanvas::Polyline(p, high);
    if (NoteColours) Log.last() += QString(" pen=%1").arg(uint(Pen()->Color()), 0, 16);
  }
  void Polygon(const TPoint* p, int high) override {
    TKivRecordingCanvas::Polygon(p, high);
    if (NoteColours) Log.last() += QString(" fill=%1").arg(uint(Brush()->Color()), 0, 16);
  }
  using TKivRecordingCanvas::LineTo;
  using TKivRecordingCanvas::Polygon;
  using TKivRecordingCanvas::Polyline;
};

struct RangeDraw : testing::Test {
  TColourRecordingCanvas canvas;
  TChartDrawContext context;

  RangeDraw() {
    context.Canvas = &canvas;
    context.HorizMap = TAxisMap::Make(0, 100, 0, 100, true);
    context.VertMap = TAxisMap::Make(0, 100, 0, 100, false);
    context.ChartRect = TRect{0, 0, 100, 100};
  }
  QStringList Draw(TChartSeries& s, const QString& pattern = "^(MoveTo|LineTo|Polygon|Polyline|Rectangle)") {
    canvas.Log.clear();
    s.Draw(context);
    return canvas.Log.filter(QRegularExpression(pattern));
  }
};

// Renders the chart, keeps the picture under $OHLC_PICTURES and answers it.
inline QImage RenderAndKeep(const TChartOnForm& f, const char* name) {
  QImage image = f.Render();
  TChartOnForm::Keep(image, name);
  return image;
}
