// Shared test helpers: a canvas that records what it is asked to draw, and
// a small image canvas for the tests where pixels matter.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "KivFormat.h"
#include "KivRecCanvas.h"
#include "QStringPrint.h"

inline const char* kTestFont = "DejaVu Sans";

using TRecordingCanvas = TKivRecordingCanvas;

// The canvas with every way of writing pixels itself switched off: all goes to the painter.
class TPainterOnlyCanvas : public TKivCanvas3D {
 public:
  bool Supports(TCanvasFeature feature) override {
    return feature != cfRasterBuffer && feature != cfThinLineReduction && TKivCanvas3D::Supports(feature);
  }
};

// A canvas drawing into a small white image, unbuffered so that pixels can
// be read back directly.
struct ImageCanvas {
  explicit ImageCanvas(int w = 40, int h = 40) : image(w, h, QImage::Format_RGB32), device(&image) {
    image.fill(Qt::white);
    canvas.SetUseBuffer(false);
    canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, w, h});
    canvas.ResetState();
    canvas.Font()->SetName(kTestFont);
  }
  QImage& Done() {
    canvas.EndPaint();
    return image;
  }
  TColor At(int x, int y) {
    canvas.FlushLines();
    return canvas.GetPixel(x, y);
  }
  QImage image;
  TCanvas device;
  TKivCanvas3D canvas;
};

// How many pixels of the first w × h differ between the canvas's image and the painter's, and
// the first twelve as " (x,y) canvas/painter" in hex.
struct PixelDifference {
  int Count = 0;
  QString Where;
};
inline PixelDifference ComparePixels(const QImage& fast, const QImage& painter, int w, int h) {
  PixelDifference d;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (fast.pixel(x, y) != painter.pixel(x, y) && d.Count++ < 12)
        d.Where += QString(" (%1,%2) %3/%4")
                       .arg(x)
                       .arg(y)
                       .arg(fast.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'))
                       .arg(painter.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'));
  return d;
}
