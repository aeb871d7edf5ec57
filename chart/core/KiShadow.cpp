// Shadows: plain, graduated and smooth (blurred).
#include <QPainterPath>
#include <climits>
#include <cmath>
#include <cstdint>

#include "KivFormat.h"
#include "KivDrawLimits.h"

namespace {
// The smooth shadow weighs a neighbour d pixels off by base^(-d²/r), r being the shadow's offset.
// In whole hundred-thousandths those weights vanish a few √r pixels out, long before r: summed
// over all 2r + 1 of them, a shadow of offset 1024 took minutes a repaint. The blur reaches no
// further than its weights do, and never further than this (a blur setting that flattens the
// weights would bring that hang back).
constexpr int kMaxBlurReach = 150;

double BlurBase(double factor) {
  return (factor + 180) * 0.01;
}

// Weight of a neighbour d pixels off in a blur of radius r, scaled by 100000.
int BlurWeight(double base, int d, int r) {
  if (r == 0) return d == 0 ? 100000 : 0;
  const double w = std::pow(base, -double(d) * d / r) * 100000;
  if (!(w >= 0)) return 0;  // no weight from a base below zero
  return int(Round(std::min(w, 1e9)));
}

// How far a blur of radius r reaches: out to its last weight that is not 0.
int BlurReach(double base, int r) {
  int k = std::min(r, kMaxBlurReach);
  while (k > 0 && BlurWeight(base, k, r) == 0) --k;
  return k;
}

// Pixels of the shape bitmap that the shape itself covers once drawn: columns [Left, Right) of
// rows [Top, Bottom). Empty when either span is.
struct Covered {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int col, int row) const { return col >= Left && col < Right && row >= Top && row < Bottom; }
};

// Blurs shape (Width x Height) with the weights of radii rx, ry, as far as kx, ky reach, and
// darkens back by it, the shape's corner at (X, Y) of back (without back, the blur is written into
// shape). Pixels in skip (shape coordinates) lie under the shape and are left alone.
void BlurShadow(QImage& shape, QImage* back, int X, int Y, int Width, int Height, int rx, int ry, int kx,
                int ky, double base, const Covered& skip, TKivCanvas* canvas, bool Clip, TPoint origin) {
  auto weights = [&](int r, int k) {
    std::vector<int> w(2 * k + 1);
    for (int d = -k; d <= k; ++d) w[d + k] = BlurWeight(base, d, r);
    return w;
  };
  const std::vector<int> wx = weights(rx, kx), wy = weights(ry, ky);
  const int dw = back ? back->width() : Width, dh = back ? back->height() : Height;
  const int c0 = std::max(0, -X), c1 = std::min(Width, dw - X) - 1;
  const int r0 = std::max(0, -Y), r1 = std::min(Height, dh - Y) - 1;
  if (c1 < c0 || r1 < r0) return;
  if (shape.format() != QImage::Format_RGB888) shape = shape.convertToFormat(QImage::Format_RGB888);
  // The horizontal pass covers every pixel the vertical pass reads, ky rows up and down from the
  // pixels it writes (beyond the destination's edge, or inside the covered part near its rim too):
  // a row left out would be read as white and lighten the shadow next to it.
  const Covered hskip{skip.Left, skip.Top > r0 ? skip.Top + ky : skip.Top, skip.Right,
                     skip.Bottom <= r1 ? skip.Bottom - ky : skip.Bottom};
  const int h0 = std::max(0, r0 - ky), h1 = std::min(Height - 1, r1 + ky);
  std::vector<double> tmp(size_t(Width) * Height * 3, 255.0);
  for (int row = h0; row <= h1; ++row) {
    const uchar* s = shape.constScanLine(row);
    for (int col = c0; col <= c1; ++col) {
      if (hskip.Contains(col, row)) continue;
      double sum[3] = {0, 0, 0};
      double tot = 0;
      for (int d = -kx; d <= kx; ++d) {
        const int cc = col + d;
        if (cc < 0 || cc >= Width) continue;
        const int w = wx[d + kx];
        for (int k = 0; k < 3; ++k) sum[k] += double(w) * s[cc * 3 + k];
        tot += w;
      }
      for (int k = 0; k < 3; ++k) tmp[(size_t(row) * Width + col) * 3 + k] = tot > 0 ? sum[k] / tot : 255;
    }
  }
  bool clipped = false;
  QRegion clip;
  if (Clip && canvas && canvas->ReferenceCanvas() && canvas->ReferenceCanvas()->HasClip()) {
    clip = canvas->ReferenceCanvas()->ClipRegion().translated(-origin.x, -origin.y);
    clipped = true;
  }
  // Vertical pass, darkening the destination.
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) {
      if (skip.Contains(col, row)) continue;
      if (clipped && !clip.contains(QPoint(X + col, Y + row))) continue;
      double sum[3] = {0, 0, 0};
      double tot = 0;
      for (int d = -ky; d <= ky; ++d) {
        const int rr = row + d;
        if (rr < 0 || rr >= Height) continue;
        const int w = wy[d + ky];
        for (int k = 0; k < 3; ++k) sum[k] += w * tmp[(size_t(rr) * Width + col) * 3 + k];
        tot += w;
      }
      if (tot <= 0) continue;
      if (back) {
        uchar* d = back->scanLine(Y + row) + (X + col) * 3;
        for (int k = 0; k < 3; ++k) d[k] = uchar(std::clamp(int(Round(d[k] * (sum[k] / 255) / tot)), 0, 255));
      } else {
        uchar* d = shape.scanLine(row) + col * 3;
        for (int k = 0; k < 3; ++k) d[k] = uchar(std::clamp(int(Round(sum[k] / tot)), 0, 255));
      }
    }
  }
}
}  // namespace

TKivShadow::TKivShadow(TNotifyCallback onChange) : OnChange(std::move(onChange)) {}

KIV_CHANGE_SETTER(TKivShadow, SetClip, bool, FClip, Changed)
KIV_CHANGE_SETTER(TKivShadow, SetColor, TColor, FColor, Changed)
KIV_CHANGE_SETTER(TKivShadow, SetHorizSize, int, FHorizSize, Changed)
KIV_CHANGE_SETTER(TKivShadow, SetSmooth, bool, FSmooth, Changed)
KIV_CHANGE_SETTER(TKivShadow, SetSmoothBlur, int, FSmoothBlur, Changed)
KIV_CHANGE_SETTER(TKivShadow, SetTransparency, TKivTransparency, FTransparency, Changed)
KIV_CHANGE_SETTER(TKivShadow, SetVertSize, int, FVertSize, Changed)
KIV_CHANGE_SETTER(TKivShadow, SetVisible, bool, FVisible, Changed)

int TKivShadow::GetSize() const {
  // Taken wide: |INT_MIN| overflows an int; it is answered as INT_MAX.
  const int64_t size = std::max(std::abs(int64_t(FHorizSize)), std::abs(int64_t(FVertSize)));
  return int(std::min<int64_t>(size, INT_MAX));
}

void TKivShadow::SetSize(int v) {
  if (v == FHorizSize && v == FVertSize) return;
  FHorizSize = FVertSize = v;
  Changed();
}

void TKivShadow::InitValues(TColor color, int size) {
  FColor = ColorDefault = color;
  FHorizSize = FVertSize = SizeDefault = size;
}

void TKivShadow::Assign(const TPersistent* src) {
  auto* s = dynamic_cast<const TKivShadow*>(src);
  if (!s) return TPersistent::Assign(src);
  if (s == this) return;
  FColor = s->FColor;
  FHorizSize = s->FHorizSize;
  FVertSize = s->FVertSize;
  FSmooth = s->FSmooth;
  FSmoothBlur = s->FSmoothBlur;
  FTransparency = s->FTransparency;
  FVisible = s->FVisible;
}

// A smooth shadow darkens the pixels of the canvas' off-screen image: drawn straight onto a
// target or into a metafile, the shadow is graduated instead.
bool TKivShadow::ValidCanvas(TKivCanvas* canvas) {
  auto* c = dynamic_cast<TKivCanvas3D*>(canvas);
  // An image kept while a vector device is drawn on leaves no pixels to darken: the shadow
  // would be lost.
  return c && !c->CanvasMetafiling && c->BufferBitmap() && c->Supports(cfRasterBuffer);
}

bool TKivShadow::PrepareCanvas(TCanvas3D* canvas, const TRect& r, int Z) {
  if (FColor == clNone || (FHorizSize == 0 && FVertSize == 0)) return false;
  if (!(FSmooth && ValidCanvas(canvas))) {
    canvas->Brush()->SetBitmap(nullptr);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FColor);
    canvas->Pen()->SetStyle(psClear);
  }
  if (FTransparency > 0) {
    const int h = KivDrawnOffset(FHorizSize), v = KivDrawnOffset(FVertSize);
    TRect moved{r.Left + h, r.Top + v, r.Right + h, r.Bottom + v};
    FBlend = canvas->BeginBlending(canvas->RectFromRectZ(moved, Z), FTransparency);
  }
  return true;
}

void TKivShadow::FinishBlending(TCanvas3D* canvas) {
  if (FTransparency > 0 && FBlend) {
    canvas->EndBlending(FBlend);
    FBlend = nullptr;
  }
}

void TKivShadow::Draw(TCanvas3D* canvas, const TRect& r, int Z, int RoundSize) {
  const TPenStyle oldStyle = canvas->Pen()->Style();
  const TColor oldColor = canvas->Pen()->Color();
  if (PrepareCanvas(canvas, r, Z)) {
    const int h = KivDrawnOffset(FHorizSize), v = KivDrawnOffset(FVertSize);
    if (!FSmooth || GetSize() == 0) {
      if (RoundSize >= 1) {
        canvas->RoundRect(r.Left + h, r.Top + v, r.Right + h, r.Bottom + v, RoundSize, RoundSize);
      } else if (canvas->FrontPlaneLevel == 0) {
        canvas->RectangleWithZ(TRect{r.Left + h, r.Bottom, r.Right + h, r.Bottom + v}, Z);
        canvas->RectangleWithZ(TRect{r.Right, r.Top + v, r.Right + h, r.Bottom + v}, Z);
      } else {
        if (v > 0) canvas->Rectangle(r.Left + h, r.Bottom, r.Right + h, r.Bottom + v + 1);
        if (v < 0) canvas->Rectangle(r.Left + h, r.Top + 1, r.Right + h, r.Top + v);
        if (h > 0) canvas->Rectangle(r.Right, r.Top + v, r.Right + h + 1, r.Bottom + v + 1);
        if (h < 0) canvas->Rectangle(r.Left + 1, r.Top + v, r.Left + h, r.Bottom + v + 1);
      }
    } else if (ValidCanvas(canvas)) {
      DrawSmooth(canvas, r, nullptr, -1, RoundSize, false, false);
    } else if (RoundSize >= 1) {
      canvas->RoundRect(r.Left + h, r.Top + v, r.Right + h, r.Bottom + v, RoundSize, RoundSize);
    } else {
      // Graduated: lines that fade outwards.
      const int size = std::max(1, GetSize());
      TColor c = FColor;
      const TColor rgb = ColorToRGB(FColor);
      const int q = (255 - (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3) / size;
      canvas->Pen()->SetStyle(psSolid);
      canvas->Pen()->SetWidth(1);
      const bool rot = canvas->FrontPlaneLevel == 0;
      auto line = [&](int x0, int y0, int x1, int y1) {
        if (rot)
          canvas->LineWithZ(x0, y0, x1, y1, Z);
        else
          canvas->Line(x0, y0, x1, y1);
      };
      for (int i = 0; i < std::abs(v); ++i) {
        canvas->Pen()->SetColor(c);
        const int y = v > 0 ? r.Bottom + i : r.Top - 1 - i;
        line(r.Left + h, y, r.Right + h, y);
        c = ApplyBright(c, uint8_t(std::clamp(q, 0, 255)));
      }
      c = FColor;
      for (int i = 0; i < std::abs(h); ++i) {
        canvas->Pen()->SetColor(c);
        const int x = h > 0 ? r.Right + i : r.Left - 1 - i;
        line(x, r.Top + v, x, r.Bottom + v);
        line(x, r.Bottom + v, x + 1, r.Bottom + v);  // corner pixel
        c = ApplyBright(c, uint8_t(std::clamp(q, 0, 255)));
      }
    }
    FinishBlending(canvas);
  }
  canvas->Pen()->SetStyle(oldStyle);
  canvas->Pen()->SetColor(oldColor);
}

void TKivShadow::DrawSmooth(TCanvas3D* canvas, const TRect& r, const TPoint* points, int high, int RoundSize,
                            bool IsPolygon, bool IsEllipse) {
  QImage* pixels = canvas->RasterBuffer();
  if (!pixels) return;
  const int h = KivDrawnOffset(FHorizSize), v = KivDrawnOffset(FVertSize);
  const int ah = std::abs(h), av = std::abs(v);
  const double base = BlurBase((double(FSmoothBlur) + 180) * 0.01);
  const int kx = BlurReach(base, ah), ky = BlurReach(base, av);
  // The work bitmap holds the shape with a white margin: a rectangle or ellipse has one on every
  // side, a polygon only on the side its shadow moves to (the far side lies under the polygon).
  // Past twice the blur's reach a margin changes nothing (no pixel near enough the shape to be
  // shaded reaches beyond it), so a large offset moves the shape without widening the bitmap.
  int mLeft, mRight, mTop, mBottom;
  if (IsPolygon) {
    const int mx = std::min(2 * ah, 2 * kx), my = std::min(2 * av, 2 * ky);
    mLeft = h < 0 ? mx : 0;
    mRight = h > 0 ? mx : 0;
    mTop = v < 0 ? my : 0;
    mBottom = v > 0 ? my : 0;
  } else {
    mLeft = mRight = std::min(ah, 2 * kx);
    mTop = mBottom = std::min(av, 2 * ky);
  }
  // Only the part of the shape whose shadow the picture shows, with what the blur reaches from
  // beyond its edges, is blurred: a shape sized by file values may be many times larger than any
  // picture, and its whole image would take gigabytes. The shape is drawn whole and cut by the image.
  const QRect limit = pixels->rect().translated(-h, -v).adjusted(-kx - 2, -ky - 2, kx + 2, ky + 2);
  const int left = std::max(r.Left, limit.left()), top = std::max(r.Top, limit.top());
  const int right = std::min(r.Right, limit.right() + 1), bottom = std::min(r.Bottom, limit.bottom() + 1);
  if ((r.Right >= r.Left && left > right) || (r.Bottom >= r.Top && top > bottom)) return;  // not in the picture
  const int dx = left - r.Left, dy = top - r.Top;
  const int w = right - left, hgt = bottom - top;
  const int wholeW = r.Right - r.Left, wholeH = r.Bottom - r.Top;
  const int bw = std::max(1, w + mLeft + mRight + 1), bh = std::max(1, hgt + mTop + mBottom + 1);
  QImage shape(bw, bh, QImage::Format_RGB888);
  shape.fill(Qt::white);
  {
    QPainter p(&shape);
    p.translate(mLeft - dx, mTop - dy);
    p.setPen(Qt::NoPen);
    p.setBrush(ColorToQColor(FColor));
    if (IsPolygon && points) {
      QPolygon poly;
      for (int i = 0; i <= high; ++i) poly << QPoint(points[i].x, points[i].y);
      p.drawPolygon(poly);
    } else if (IsEllipse) {
      p.drawEllipse(QRect(0, 0, wholeW + 1, wholeH + 1));
    } else if (RoundSize >= 1) {
      p.drawRoundedRect(QRectF(0, 0, wholeW + 1, wholeH + 1), RoundSize / 2.0, RoundSize / 2.0);
    } else {
      p.drawRect(QRect(0, 0, wholeW + 1, wholeH + 1));
    }
  }
  // A shadow up or left is not hidden by its shape at the right and bottom: all of it is blurred.
  const bool full = IsPolygon || IsEllipse || RoundSize >= 1 || FullDraw || h < 0 || v < 0;
  // The shape's corner lands where its shadow falls.
  const int ox = left + h - mLeft, oy = top + v - mTop;
  // Only the area the blur can reach is taken from the buffer and put back.
  const QRect area = QRect(ox, oy, bw, bh).intersected(pixels->rect());
  if (area.isEmpty()) return;
  // What lies under the shape itself is covered by it.
  const Covered under = full ? Covered{} : Covered{left - ox, top - oy, left - ox + w, top - oy + hgt};
  QImage back = pixels->copy(area).convertToFormat(QImage::Format_RGB888);
  BlurShadow(shape, &back, ox - area.left(), oy - area.top(), bw, bh, ah, av, kx, ky, base, under, canvas, FClip,
             TPoint{area.left(), area.top()});
  QPainter* p = canvas->ReferenceCanvas()->PainterForFill();
  const auto mode = p->compositionMode();
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->drawImage(area.topLeft(), back);
  p->setCompositionMode(mode);
}

void KivShadowSmooth(QImage& shape, QImage* back, int X, int Y, int Width, int Height, int HorizSize,
                     int VertSize, double factor, bool Full, TKivCanvas* canvas, bool Clip, TPoint origin) {
  HorizSize = KivDrawnOffset(HorizSize);
  VertSize = KivDrawnOffset(VertSize);
  if (HorizSize < 0) {
    HorizSize = -HorizSize;
    X -= 2 * HorizSize;
    Full = true;
  }
  if (VertSize < 0) {
    VertSize = -VertSize;
    Y -= 2 * VertSize;
    Full = true;
  }
  const int rx = HorizSize, ry = VertSize;
  const double base = BlurBase(factor);
  // Unless the whole shape is blurred, only the bands right of and below it are: the rest lies
  // under the shape.
  const Covered under = Full ? Covered{} : Covered{0, 0, Width - (2 * rx + 1), Height - (2 * ry + 1)};
  BlurShadow(shape, back, X, Y, Width, Height, rx, ry, BlurReach(base, rx), BlurReach(base, ry), base, under,
             canvas, Clip, origin);
}

void TKivShadow::DrawEllipse(TCanvas3D* canvas, const TRect& r, int Z) {
  if (!PrepareCanvas(canvas, r, Z)) return;
  const int h = KivDrawnOffset(FHorizSize), v = KivDrawnOffset(FVertSize);
  const TRect moved{r.Left + h, r.Top + v, r.Right + h, r.Bottom + v};
  if (FSmooth) {
    const TRect pr = canvas->CalcRect3D(moved, Z);
    if (ValidCanvas(canvas)) {
      // As for polygons: the smooth shadow is given the shape, not its shadow.
      DrawSmooth(canvas, canvas->CalcRect3D(r, Z), nullptr, -1, 0, false, true);
    } else {
      canvas->ClipEllipse(pr);
      TCustomKivGradient g;
      g.SetStartColor(ApplyDark(FColor, 128));
      g.SetEndColor(ApplyBright(FColor, 32));
      g.DrawRadial(canvas, pr);
      canvas->UnClipRectangle();
    }
  } else {
    canvas->EllipseWithZ(moved, Z);
  }
  FinishBlending(canvas);
}

void TKivShadow::Draw(TCanvas3D* canvas, const TPoint* points, int high) {
  // The smooth shadow moves the shape by the offsets itself: it is given the
  // polygon where it stands, not where its shadow falls. The blend, too, is given
  // the shape's own bounds and moves them onto the shadow once: bounds of the moved
  // polygon would be moved twice and the blend would miss the shadow.
  const TRect b = PolygonBounds(points, high);
  if (!PrepareCanvas(canvas, b, 0)) return;
  if (FSmooth && ValidCanvas(canvas)) {
    TPointArray rel(std::max(0, high + 1));
    for (int i = 0; i <= high; ++i) rel[i] = TPoint{points[i].x - b.Left, points[i].y - b.Top};
    DrawSmooth(canvas, b, rel.data(), high, 0, true, false);
  } else {
    TPointArray moved(std::max(0, high + 1));
    const int h = KivDrawnOffset(FHorizSize), v = KivDrawnOffset(FVertSize);
    for (int i = 0; i <= high; ++i) moved[i] = TPoint{points[i].x + h, points[i].y + v};
    canvas->Polygon(moved.data(), high);
  }
  FinishBlending(canvas);
}
