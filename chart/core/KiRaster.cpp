#include "KiRaster.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

TPixelFiller::TPixelFiller(QPainter* p) : FPainter(p) {
  QPaintDevice* device = p->device();
  if (!device || device->devType() != QInternal::Image || p->opacity() != 1.0 ||
      p->compositionMode() != QPainter::CompositionMode_SourceOver)
    return;
  // Made once for each label and line: the painter multiplies its matrices on every call.
  const QTransform transform = p->combinedTransform();
  if (transform.type() > QTransform::TxTranslate) return;
  FImage = static_cast<QImage*>(device);
  const QImage::Format f = FImage->format();
  FBytes = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied
               ? 4
           : f == QImage::Format_BGR888 || f == QImage::Format_RGB888 ? 3
                                                                      : 0;
  FRgb = f == QImage::Format_RGB888;
  FShift = transform.map(QPoint(0, 0));
  FWholeShift = transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy());
  FBox = FImage->rect();
  if (FBytes && p->hasClipping()) {
    const QRegion clip = p->clipRegion();
    if (clip.rectCount() > 1) FBytes = 0;
    FBox &= clip.boundingRect().translated(FShift);
  }
  // One detach for all the fills, not one a row (a dotted grid line is hundreds of fills).
  if (FBytes) {
    FBits = FImage->bits();
    FStride = FImage->bytesPerLine();
  }
}

namespace {

// An opaque colour written to one pixel of an image of Bytes bytes a pixel.
template <int Bytes>
struct TPixelPut {
  QRgb Colour;
  uchar B0, B1, B2;  // the colour's bytes on a 24-bit image
  TPixelPut(QRgb c, bool rgb)
      : Colour(c),
        B0(uchar(rgb ? qRed(c) : qBlue(c))),
        B1(uchar(qGreen(c))),
        B2(uchar(rgb ? qBlue(c) : qRed(c))) {}
  void operator()(uchar* q) const {
    if constexpr (Bytes == 4) {
      *reinterpret_cast<QRgb*>(q) = Colour;
    } else {
      q[0] = B0;
      q[1] = B1;
      q[2] = B2;
    }
  }
};

// n pixels of the colour from p on, in plain stores 16 bytes at a time where the processor can
// (what the compiler makes of a fill loop is half as fast). Not past the caches: the image is
// in them from the drawing before, and stores that bypass them must first evict those lines.
void RowFill(QRgb* p, int n, QRgb c) {
#ifdef __SSE2__
  for (; n > 0 && (reinterpret_cast<quintptr>(p) & 15) != 0; --n) *p++ = c;
  const __m128i v = _mm_set1_epi32(int(c));
  auto* q = reinterpret_cast<__m128i*>(p);
  for (; n >= 16; n -= 16, q += 4) {
    _mm_store_si128(q, v);
    _mm_store_si128(q + 1, v);
    _mm_store_si128(q + 2, v);
    _mm_store_si128(q + 3, v);
  }
  for (; n >= 4; n -= 4) _mm_store_si128(q++, v);
  p = reinterpret_cast<QRgb*>(q);
#endif
  std::fill_n(p, n, c);
}

}  // namespace

void TPixelFiller::Fill(const QRect& r, const QColor& colour) {
  if (FBytes == 0 || colour.alpha() != 255) {
    FPainter->fillRect(r, colour);
    return;
  }
  Fill(r, colour.rgba());
}

void TPixelFiller::Fill(const QRect& r, QRgb c) {
  if (FBytes == 0) {
    FPainter->fillRect(r, QColor::fromRgba(c));
    return;
  }
  // Clipped in plain integers: this runs for every dash of a dotted grid line.
  const int left = std::max(r.left() + FShift.x(), FBox.left()),
            right = std::min(r.right() + FShift.x(), FBox.right()),
            top = std::max(r.top() + FShift.y(), FBox.top()),
            bottom = std::min(r.bottom() + FShift.y(), FBox.bottom());
  if (left > right || top > bottom) return;
  const int width = right - left + 1;
  if (FBytes == 4) {
    for (int y = top; y <= bottom; ++y) RowFill(reinterpret_cast<QRgb*>(FBits + y * FStride) + left, width, c);
    return;
  }
  const TPixelPut<3> put(c, FRgb);
  for (int y = top; y <= bottom; ++y)
    for (uchar *q = FBits + y * FStride + 3 * left, *e = q + 3 * width; q < e; q += 3) put(q);
}

int TPixelFiller::PixelFormat() const {
  return FBytes == 4 ? int(FImage->format()) : int(QImage::Format_Invalid);
}

bool TPixelFiller::Uniform(const QRect& r, QRgb& value) const {
  if (FBytes != 4 || r.isEmpty()) return false;
  const QRect d = r.translated(FShift);
  if (!FBox.contains(d)) return false;
  const QRgb v = reinterpret_cast<const QRgb*>(FBits + d.top() * FStride)[d.left()];
  for (int y = d.top(); y <= d.bottom(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(FBits + y * FStride) + d.left();
    QRgb differ = 0;
    for (int x = 0; x < d.width(); ++x) differ |= row[x] ^ v;
    if (differ != 0) return false;
  }
  value = v;
  return true;
}

bool TPixelFiller::PixelAt(QPoint at, QRgb& value) const {
  if (FBytes != 4) return false;
  const QPoint d = at + FShift;
  if (!FBox.contains(d)) return false;
  value = reinterpret_cast<const QRgb*>(FBits + d.y() * FStride)[d.x()];
  return true;
}

void TPixelFiller::PutRuns(const uchar* runs, size_t count, const QRgb* colours, QPoint at) {
  const QPoint d = at + FShift;
  uchar* origin = FBits + d.y() * FStride + d.x() * 4;
  for (const uchar *p = runs, *end = runs + count; p < end;) {
    const quint32 head = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    p += 4;
    // Runs are a few pixels long: a plain loop, not a call.
    QRgb* q = reinterpret_cast<QRgb*>(origin + qsizetype(head >> 20) * FStride) + ((head >> 8) & 0xFFF);
    for (const uchar* e = p + (head & 0xFF); p < e;) *q++ = colours[*p++];
  }
}

// Dash patterns up to this many pixels long are drawn through a mask of one period.
constexpr int kMaskPeriod = 256;

void TPixelFiller::Dashes(bool vertical, int across, int low, int length, const QList<qreal>& pattern,
                          bool forward, const QColor& colour) {
  QVarLengthArray<int, 16> runs;  // the pattern in whole pixels: dash, gap, dash, ...
  for (qreal d : pattern) runs.append(int(d));
  if (runs.isEmpty() || length <= 0) return;
  // Along the line, in the painter's coordinates: the part that can show.
  int lo = low, hi = low + length - 1;
  // Hands each dash, the pixels [from, to) along, to dash.
  auto walk = [&](auto&& dash) {
    const int n = int(runs.size());
    int along = 0;
    for (int i = 0; along < length;) {
      const int run = std::min(runs[i], length - along);
      if ((i & 1) == 0 && run > 0) {
        const int start = low + (forward ? along : length - along - run);
        dash(start, start + run);
      }
      along += run;
      if (forward ? low + along > hi : low + length - along < lo) break;  // the rest cannot show
      if (++i == n) i = 0;
    }
  };
  if (FBytes == 0 || colour.alpha() != 255) {
    walk([&](int from, int to) {
      Fill(vertical ? QRect(across, from, 1, to - from) : QRect(from, across, to - from, 1), colour);
    });
    return;
  }
  // Clipped once: a dotted grid line is hundreds of dashes of a pixel.
  const int x = across + (vertical ? FShift.x() : FShift.y()), offset = vertical ? FShift.y() : FShift.x();
  if (x < (vertical ? FBox.left() : FBox.top()) || x > (vertical ? FBox.right() : FBox.bottom())) return;
  lo = std::max(lo, (vertical ? FBox.top() : FBox.left()) - offset);
  hi = std::min(hi, (vertical ? FBox.bottom() : FBox.right()) - offset);
  if (lo > hi) return;
  const qsizetype step = vertical ? FStride : FBytes;
  uchar* const origin = FBits + (vertical ? x * qsizetype(FBytes) + offset * FStride
                                          : x * FStride + offset * qsizetype(FBytes));
  int period = 0;
  for (int r : runs) period += r;
  auto direct = [&](const auto& put) {
    if (period > kMaskPeriod) {
      walk([&](int from, int to) {
        from = std::max(from, lo);
        to = std::min(to, hi + 1);
        for (uchar* q = origin + from * step; from < to; ++from, q += step) put(q);
      });
      return;
    }
    // Which places of one period of the pattern are drawn.
    bool drawn[kMaskPeriod];
    for (int i = 0, at = 0; i < int(runs.size()); at += runs[i], ++i)
      std::fill_n(drawn + at, runs[i], (i & 1) == 0);
    int phase = (forward ? lo - low : low + length - 1 - lo) % period;
    // Each place of the period on its own, every period-th pixel from it: only the pixels the
    // pattern draws are written, and none is read back (a dotted line is a pixel every other one).
    uchar* const first = origin + lo * step;
    const int n = hi - lo + 1;
    const qsizetype jump = qsizetype(period) * step;
    for (int j = 0; j < std::min(period, n); ++j) {
      const int at = forward ? (phase + j) % period : ((phase - j) % period + period) % period;
      if (!drawn[at]) continue;
      uchar* q = first + j * step;
      int k = j;
      // Four at a time: a grid line is hundreds of these pixels, and the loop's own count and
      // compare cost as much as the store.
      for (const qsizetype jump4 = 4 * jump; k + 3 * period < n; k += 4 * period, q += jump4) {
        put(q);
        put(q + jump);
        put(q + 2 * jump);
        put(q + 3 * jump);
      }
      for (; k < n; k += period, q += jump) put(q);
    }
  };
  if (FBytes == 4)
    direct(TPixelPut<4>(colour.rgba(), FRgb));
  else
    direct(TPixelPut<3>(colour.rgba(), FRgb));
}

void TPixelFiller::Lines(bool vertical, const int* across, int n, int low, int length, const QList<qreal>& pattern,
                         bool forward, const QColor& colour) {
  if (length <= 0 || n <= 0) return;
  int period = 0;
  bool drawn[kMaskPeriod];
  if (pattern.isEmpty()) {
    period = 1;
    drawn[0] = true;
  } else {
    for (qreal d : pattern) period += int(d);
  }
  if (!vertical && pattern.isEmpty() && FBytes == 4 && colour.alpha() == 255) {
    // Solid runs along rows (a vertical axis' ticks, a few pixels each): clipped along once, each
    // row as Fill clips it.
    const int left = std::max(low + FShift.x(), FBox.left()),
              right = std::min(low + length - 1 + FShift.x(), FBox.right());
    if (left > right) return;
    const QRgb c = colour.rgba();
    for (int i = 0; i < n; ++i) {
      const int y = across[i] + FShift.y();
      if (y >= FBox.top() && y <= FBox.bottom())
        RowFill(reinterpret_cast<QRgb*>(FBits + y * FStride) + left, right - left + 1, c);
    }
    return;
  }
  if (!vertical || n < 2 || FBytes != 4 || colour.alpha() != 255 || period <= 0 || period > kMaskPeriod) {
    for (int i = 0; i < n; ++i) {
      if (!pattern.isEmpty())
        Dashes(vertical, across[i], low, length, pattern, forward, colour);
      else
        Fill(vertical ? QRect(across[i], low, 1, length) : QRect(low, across[i], length, 1), colour);
    }
    return;
  }
  if (!pattern.isEmpty())
    for (int i = 0, at = 0; i < int(pattern.size()); at += int(pattern[i]), ++i)
      std::fill_n(drawn + at, int(pattern[i]), (i & 1) == 0);
  // Clipped as Dashes clips each line: the rows in the box, the columns in it.
  const int lo = std::max(low, FBox.top() - FShift.y()), hi = std::min(low + length - 1, FBox.bottom() - FShift.y());
  if (lo > hi) return;
  QVarLengthArray<int, 64> columns;
  for (int i = 0; i < n; ++i) {
    const int x = across[i] + FShift.x();
    if (x >= FBox.left() && x <= FBox.right()) columns.append(x);
  }
  if (columns.isEmpty()) return;
  const QRgb c = colour.rgba();
  int phase = (forward ? lo - low : low + length - 1 - lo) % period;
  for (int y = lo; y <= hi; ++y) {
    if (drawn[phase]) {
      QRgb* row = reinterpret_cast<QRgb*>(FBits + qsizetype(y + FShift.y()) * FStride);
      for (int x : columns) row[x] = c;
    }
    if (forward) {
      if (++phase == period) phase = 0;
    } else if (--phase < 0) {
      phase = period - 1;
    }
  }
}

namespace {

// The image a polyline is walked on: pixels of Bytes bytes, the box it is clipped to, the colour.
template <int Bytes>
struct TRasterTarget {
  uchar* Bits;
  qsizetype Stride;
  int Left, Top, Right, Bottom;
  TPixelPut<Bytes> Put;
};

// One segment's pixels, walked along its longer axis a (b the other): at each a, the pixel the
// line passes through (its exact b rounded down), the same whichever end the walk starts from.
// Clipped to the target's box; skipEnd leaves out the pixel of the end (a1, b1).
template <bool Steep, int Bytes>
inline void Walk(int a0, int b0, int a1, int b1, bool skipEnd, const TRasterTarget<Bytes>& t) {
  const int aLo = Steep ? t.Top : t.Left, aHi = Steep ? t.Bottom : t.Right;
  const int bLo = Steep ? t.Left : t.Top, bHi = Steep ? t.Right : t.Bottom;
  bool skipFirst = false, skipLast = skipEnd;
  if (a0 > a1) {
    std::swap(a0, a1);
    std::swap(b0, b1);
    std::swap(skipFirst, skipLast);
  }
  const int from = std::max(a0 + int(skipFirst), aLo), to = std::min(a1 - int(skipLast), aHi);
  if (from > to) return;
  const int64_t da = int64_t(a1) - a0, db = int64_t(b1) - b0;
  const qsizetype stepA = Steep ? t.Stride : Bytes;
  // Along one pixel row or column (a frame's edges, a dense line's column runs): the same pixels
  // without stepping across, a row as one fill.
  if (db == 0) {
    if (b0 < bLo || b0 > bHi) return;
    uchar* q = t.Bits + (Steep ? from : b0) * t.Stride + qsizetype(Steep ? b0 : from) * Bytes;
    if constexpr (!Steep && Bytes == 4) {
      RowFill(reinterpret_cast<QRgb*>(q), to - from + 1, t.Put.Colour);
    } else {
      for (int a = from; a <= to; ++a, q += stepA) t.Put(q);
    }
    return;
  }
  // b at a is b0 + floor((a - a0) db / da): kept as a quotient and a remainder in [0, da).
  int64_t q = 0, r = 0;
  if (from != a0) {
    const int64_t num = (int64_t(from) - a0) * db;
    q = num >= 0 ? num / da : -((-num + da - 1) / da);
    r = num - q * da;
  }
  int b = b0 + int(q);
  // One step along a, and one across, in bytes.
  const qsizetype stepB = Steep ? Bytes : t.Stride;
  // An offset, not a pointer: it may lie outside the image where the walk is clipped across.
  qsizetype p = (Steep ? from : b) * t.Stride + qsizetype(Steep ? b : from) * Bytes;
  const int bDir = db >= 0 ? 1 : -1;
  const qsizetype pDir = db >= 0 ? stepB : -stepB;
  const int64_t adb = db >= 0 ? db : -db;
  // Going down, b drops once the remainder would fall below 0: counted upwards, as da - 1 - r.
  if (db < 0) r = da - 1 - r;
  // Both ends inside the box across: so is every pixel between them.
  const bool inside = std::min(b0, b1) >= bLo && std::max(b0, b1) <= bHi;
  for (int a = from; a <= to; ++a) {
    if (inside || (b >= bLo && b <= bHi)) t.Put(t.Bits + p);
    p += stepA;
    r += adb;
    if (r >= da) {
      r -= da;
      b += bDir;
      p += pDir;
    }
  }
}

}  // namespace

template <int Bytes>
void TPixelFiller::Polyline(const QPoint* points, int n, QRgb c, bool lastPixel) {
  const TRasterTarget<Bytes> t{FBits,        FStride,       FBox.left(), FBox.top(),
                               FBox.right(), FBox.bottom(), {c, FRgb}};
  const int sx = FShift.x(), sy = FShift.y();
  int x0 = points[0].x() + sx, y0 = points[0].y() + sy;
  // Segments along one pixel column in a row (a dense line's runs: first, lowest, highest, last
  // point of a column) light the union of their pixels, which is one run down the column: it is
  // written once, not once a segment.
  bool pending = false;
  int runX = 0, runLow = 0, runHigh = 0;
  auto flush = [&] {
    if (pending && runX >= t.Left && runX <= t.Right) Walk<true>(runLow, runX, runHigh, runX, false, t);
    pending = false;
  };
  for (int i = 1; i < n; ++i) {
    const int x1 = points[i].x() + sx, y1 = points[i].y() + sy;
    const bool skipEnd = !lastPixel && i == n - 1;
    if (x1 == x0 && !skipEnd) {
      // Joined at (x0, y0) to the run before, if any: the union stays one run.
      if (!pending) {
        pending = true;
        runX = x0;
        runLow = runHigh = y0;
      }
      runLow = std::min(runLow, y1);
      runHigh = std::max(runHigh, y1);
      y0 = y1;
      continue;
    }
    flush();
    // Both ends beyond one side of the box: nothing of it shows.
    const bool out = (x0 < t.Left && x1 < t.Left) || (x0 > t.Right && x1 > t.Right) ||
                     (y0 < t.Top && y1 < t.Top) || (y0 > t.Bottom && y1 > t.Bottom);
    if (!out) {
      if (std::abs(x1 - x0) >= std::abs(y1 - y0))
        Walk<false>(x0, y0, x1, y1, skipEnd, t);
      else
        Walk<true>(y0, x0, y1, x1, skipEnd, t);
    }
    x0 = x1;
    y0 = y1;
  }
  flush();
}

bool TPixelFiller::ThinPolyline(const QPoint* points, int n, QRgb c, bool lastPixel) {
  if (FBytes == 0 || n < 2 || FBox.isEmpty()) return FBytes != 0 && n >= 2;
  constexpr int kFar = 1 << 28;
  for (int i = 0; i < n; ++i) {
    const int x = points[i].x(), y = points[i].y();
    if (x <= -kFar || x >= kFar || y <= -kFar || y >= kFar) return false;
  }
  if (FBytes == 4)
    Polyline<4>(points, n, c, lastPixel);
  else
    Polyline<3>(points, n, c, lastPixel);
  return true;
}
