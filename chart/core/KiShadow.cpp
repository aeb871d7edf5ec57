// Shadows: plain, graduated and smooth (blurred).
#include <QPainterPath>
#include <cmath>

#include "KivFormat.h"
#include "KivDrawLimits.h"

namespace {
// The smooth shadow blurs over its offsets: every pixel of the work bitmap costs their width, and
// the bitmap grows with them. Past this a single repaint takes minutes, so the blur stops here.
constexpr int kMaxSmoothOffset = 128;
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
  return std::max(std::abs(KivDrawnOffset(FHorizSize)), std::abs(KivDrawnOffset(FVertSize)));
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

// A smooth shadow darkens the pixels under it: it needs a canvas drawing
// into pixels.
bool TKivShadow::ValidCanvas(TKivCanvas* canvas) {
  return !canvas->CanvasMetafiling && canvas->Supports(cfRasterBuffer);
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
  const int hs = std::clamp(FHorizSize, -kMaxSmoothOffset, kMaxSmoothOffset);
  const int vs = std::clamp(FVertSize, -kMaxSmoothOffset, kMaxSmoothOffset);
  const int ah = std::abs(hs), av = std::abs(vs);
  // Only the part of the shape the picture shows, with what the blur reaches from beyond its
  // edges, is blurred: a shape sized by file values may be many times larger than any picture,
  // and its whole image would take gigabytes. The shape is drawn whole and cut by the image.
  const int reach = 4 * std::max(ah, av) + 2;
  const QRect limit = pixels->rect().adjusted(-reach, -reach, reach, reach);
  const int left = std::max(r.Left, limit.left()), top = std::max(r.Top, limit.top());
  const int right = std::min(r.Right, limit.right() + 1), bottom = std::min(r.Bottom, limit.bottom() + 1);
  if ((r.Right >= r.Left && left > right) || (r.Bottom >= r.Top && top > bottom)) return;  // not in the picture
  const int dx = left - r.Left, dy = top - r.Top;
  const int w = right - left, hgt = bottom - top;
  const int wholeW = r.Right - r.Left, wholeH = r.Bottom - r.Top;
  const int bw = std::max(1, w + 2 * ah + 1), bh = std::max(1, hgt + 2 * av + 1);
  QImage shape(bw, bh, QImage::Format_RGB888);
  shape.fill(Qt::white);
  {
    QPainter p(&shape);
    p.translate(-dx, -dy);
    p.setPen(Qt::NoPen);
    p.setBrush(ColorToQColor(FColor));
    if (IsPolygon && points) {
      QPolygon poly;
      for (int i = 0; i <= high; ++i) poly << QPoint(points[i].x, points[i].y);
      p.drawPolygon(poly);
    } else if (IsEllipse) {
      p.drawEllipse(QRect(ah, av, wholeW + 1, wholeH + 1));
    } else if (RoundSize >= 1) {
      p.drawRoundedRect(QRectF(ah, av, wholeW + 1, wholeH + 1), RoundSize / 2.0, RoundSize / 2.0);
    } else {
      p.drawRect(QRect(ah, av, wholeW + 1, wholeH + 1));
    }
  }
  const bool full = IsPolygon || IsEllipse || RoundSize >= 1 || FullDraw;
  // Only the area the blur can reach is taken from the buffer and put back.
  const QRect area =
      QRect(left - 2 * ah, top - 2 * av, bw + 2 * ah, bh + 2 * av).intersected(pixels->rect());
  if (area.isEmpty()) return;
  QImage back = pixels->copy(area).convertToFormat(QImage::Format_RGB888);
  KivShadowSmooth(shape, &back, left - area.left(), top - area.top(), bw, bh, hs, vs,
                  (double(FSmoothBlur) + 180) * 0.01, full, canvas, FClip, TPoint{area.left(), area.top()});
  QPainter* p = canvas->ReferenceCanvas()->PainterForFill();
  const auto mode = p->compositionMode();
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->drawImage(area.topLeft(), back);
  p->setCompositionMode(mode);
}

void KivShadowSmooth(QImage& shape, QImage* back, int X, int Y, int Width, int Height, int HorizSize,
                     int VertSize, double factor, bool Full, TKivCanvas* canvas, bool Clip, TPoint origin) {
  HorizSize = std::clamp(HorizSize, -kMaxSmoothOffset, kMaxSmoothOffset);
  VertSize = std::clamp(VertSize, -kMaxSmoothOffset, kMaxSmoothOffset);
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
  const double B = (factor + 180) * 0.01;
  auto weights = [&](int r) {
    std::vector<int> w(2 * r + 1);
    for (int d = -r; d <= r; ++d)
      w[d + r] = r == 0 ? 100000 : int(Round(std::pow(B, -double(d * d) / r) * 100000));
    return w;
  };
  const std::vector<int> wx = weights(rx), wy = weights(ry);
  const int dw = back ? back->width() : Width, dh = back ? back->height() : Height;
  const int c0 = std::max(0, -X), c1 = std::min(Width, dw - X) - 1;
  const int r0 = std::max(0, -Y), r1 = std::min(Height, dh - Y) - 1;
  if (c1 < c0 || r1 < r0) return;
  if (shape.format() != QImage::Format_RGB888) shape = shape.convertToFormat(QImage::Format_RGB888);
  const int bandY = Height - (2 * ry + 1), bandX = Width - (2 * rx + 1);
  auto needed = [&](int row, int col) { return Full || row >= bandY || col >= bandX; };
  // Horizontal pass.
  std::vector<double> tmp(size_t(Width) * Height * 3, 255.0);
  for (int row = r0; row <= r1; ++row) {
    const uchar* s = shape.constScanLine(row);
    for (int col = c0; col <= c1; ++col) {
      if (!needed(row, col)) continue;
      double sum[3] = {0, 0, 0};
      double tot = 0;
      for (int d = -rx; d <= rx; ++d) {
        const int cc = col + d;
        if (cc < 0 || cc >= Width) continue;
        const int w = wx[d + rx];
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
      if (!needed(row, col)) continue;
      if (clipped && !clip.contains(QPoint(X + col, Y + row))) continue;
      double sum[3] = {0, 0, 0};
      double tot = 0;
      for (int d = -ry; d <= ry; ++d) {
        const int rr = row + d;
        if (rr < 0 || rr >= Height) continue;
        const int w = wy[d + ry];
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
    const int ah = std::abs(std::clamp(FHorizSize, -kMaxSmoothOffset, kMaxSmoothOffset));
    const int av = std::abs(std::clamp(FVertSize, -kMaxSmoothOffset, kMaxSmoothOffset));
    for (int i = 0; i <= high; ++i) rel[i] = TPoint{points[i].x - b.Left + ah, points[i].y - b.Top + av};
    DrawSmooth(canvas, b, rel.data(), high, 0, true, false);
  } else {
    TPointArray moved(std::max(0, high + 1));
    const int h = KivDrawnOffset(FHorizSize), v = KivDrawnOffset(FVertSize);
    for (int i = 0; i <= high; ++i) moved[i] = TPoint{points[i].x + h, points[i].y + v};
    canvas->Polygon(moved.data(), high);
  }
  FinishBlending(canvas);
}
