#pragma once
// Opaque pixels written straight into the image a painter draws on, where the painter's state
// lets that come out as the painter would draw it: rectangles, thin solid polylines and thin
// lines along a pixel row or column. The painter's own thin-line stroker and span blender spend
// their time pixel by pixel and call by call; a chart of millions of points is mostly that.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>

class QColor;
class QImage;
class QPainter;

class TPixelFiller {
 public:
  // Writes directly on an image of 32 or 24 bits a pixel, painted opaquely, plainly composed,
  // at most translated, clipped to at most one rectangle; else every call goes to the painter.
  explicit TPixelFiller(QPainter* p);
  bool Direct() const { return FBytes != 0; }

  // Fills r (in the painter's coordinates) as the painter's fillRect would.
  void Fill(const QRect& r, const QColor& colour);
  void Fill(const QRect& r, QRgb opaque);

  // A thin solid polyline of n >= 2 points in the colour: every segment lights, at each pixel
  // along its longer axis, the pixel the line passes through (its exact position rounded down
  // across), both ends included, whichever way it runs; with lastPixel false the polyline's very last
  // point is left out (a flat cap). So a polyline's pixels are the union of its segments',
  // whatever their order: points inside a pixel column may be cut to its lowest, highest, first
  // and last without a pixel changing. False, with nothing drawn, when pixels cannot be written
  // directly or a point lies 2^28 pixels or more away.
  bool ThinPolyline(const QPoint* points, int n, QRgb opaque, bool lastPixel);

  // A thin dashed line along a pixel row (vertical false) or column at `across`, over the pixels
  // [low, low + length) along it. The pattern (whole pixels: drawn, skipped, drawn, ...) counts
  // from low when forward, else from the other end.
  void Dashes(bool vertical, int across, int low, int length, const QList<qreal>& pattern, bool forward,
              const QColor& colour);

  // Dashes (or, with an empty pattern, a solid run) along each of n rows or columns at across[i],
  // all over the same pixels [low, low + length) along: the same pixels as each line by itself.
  // Columns go row by row, each row visited once for all of them, not once a line.
  void Lines(bool vertical, const int* across, int n, int low, int length, const QList<qreal>& pattern,
             bool forward, const QColor& colour);

  // Pixels of 32 bits read and copied directly (a label's kept pixels, see KiTextShapes.h).
  // The image's format, or Format_Invalid when these cannot be used.
  int PixelFormat() const;
  // Whether the painter moves what it draws by whole pixels (a label's kept pixels then land
  // where its glyphs would).
  bool WholeShift() const { return FWholeShift; }
  // Whether r (in the painter's coordinates) lies wholly within what may be written and every
  // pixel in it holds the same value, which goes to value.
  bool Uniform(const QRect& r, QRgb& value) const;
  // The pixel at (in the painter's coordinates), when it lies within what may be written.
  bool PixelAt(QPoint at, QRgb& value) const;
  // Writes runs of pixels of this image's format, as a label's ink (TKivTextShapes::LabelPixels:
  // per run four bytes y << 20 | x << 8 | n, lowest first, then n indexes into colours),
  // relative to `at` (in the painter's coordinates): the box they lie in must be one Uniform
  // accepted.
  void PutRuns(const uchar* runs, size_t count, const QRgb* colours, QPoint at);

 private:
  template <int Bytes>
  void Polyline(const QPoint* points, int n, QRgb opaque, bool lastPixel);

  QPainter* FPainter;
  QImage* FImage = nullptr;
  int FBytes = 0;
  bool FRgb = false;
  QPoint FShift;
  bool FWholeShift = false;
  QRect FBox;
  uchar* FBits = nullptr;
  qsizetype FStride = 0;
};
