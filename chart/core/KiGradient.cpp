// Gradient settings and drawing, and the canvas's band primitive.
#include <cmath>

#include "KivFormat.h"
#include "ScopeGuard.h"

TCustomKivGradient::TCustomKivGradient(TNotifyCallback onChange) : OnChange(std::move(onChange)) {}
TCustomKivGradient::~TCustomKivGradient() = default;

KIV_CHANGE_SETTER(TCustomKivGradient, SetAngle, int, FAngle, Changed)
KIV_CHANGE_SETTER(TCustomKivGradient, SetBalance, int, FBalance, Changed)
KIV_CHANGE_SETTER(TCustomKivGradient, SetDirection, TGradientDirection, FDirection, Changed)
KIV_CHANGE_SETTER(TCustomKivGradient, SetEndColor, TColor, FEndColor, Changed)
KIV_CHANGE_SETTER(TCustomKivGradient, SetStartColor, TColor, FStartColor, Changed)
KIV_CHANGE_SETTER(TCustomKivGradient, SetRadialX, int, FRadialX, Changed)
KIV_CHANGE_SETTER(TCustomKivGradient, SetRadialY, int, FRadialY, Changed)
KIV_CHANGE_SETTER(TCustomKivGradient, SetVisible, bool, FVisible, Changed)

void TCustomKivGradient::SetMidColor(TColor v) {
  if (FMiddleColorOn) {
    if (v == clNone) {
      FMiddleColorOn = false;
      Changed();
    } else if (v != FMidColor) {
      FMidColor = v;
      Changed();
    }
  } else if (v != clNone) {
    FMiddleColorOn = true;
    FMidColor = v;
    Changed();
  }
}

void TCustomKivGradient::UseMiddleColor() {
  if (FMiddleColorOn) return;
  FMiddleColorOn = true;
  Changed();
}

TSubGradient* TCustomKivGradient::GetSub() {
  if (!FSub) FSub = std::make_unique<TSubGradient>(OnChange);
  return FSub.get();
}

void TCustomKivGradient::SetSub(const TSubGradient* v) {
  if (!v) {
    FSub.reset();
    return;
  }
  GetSub()->Assign(v);
}

void TCustomKivGradient::Assign(const TPersistent* src) {
  auto* s = dynamic_cast<const TCustomKivGradient*>(src);
  if (!s) return TPersistent::Assign(src);
  if (s == this) return;
  FAngle = s->FAngle;
  FBalance = s->FBalance;
  FDirection = s->FDirection;
  FEndColor = s->FEndColor;
  FMidColor = s->FMidColor;
  FRadialX = s->FRadialX;
  FRadialY = s->FRadialY;
  FStartColor = s->FStartColor;
  if (s->FSub)
    GetSub()->Assign(s->FSub.get());
  else
    FSub.reset();
  FVisible = s->FVisible;
  FMiddleColorOn = s->FMiddleColorOn;
}

TSubGradient::TSubGradient(TNotifyCallback onChange) : TCustomKivGradient(std::move(onChange)) {}

void TSubGradient::SetTransparency(TKivTransparency v) {
  if (v == FTransparency) return;
  FTransparency = v;
  Changed();
}

void TSubGradient::Assign(const TPersistent* s) {
  TCustomKivGradient::Assign(s);
  if (auto* sg = dynamic_cast<const TSubGradient*>(s)) FTransparency = sg->FTransparency;
}

void TKivFontGradient::SetOutline(bool v) {
  if (v == FOutline) return;
  FOutline = v;
  Changed();
}

void TKivFontGradient::Assign(const TPersistent* s) {
  TKivGradient::Assign(s);
  if (auto* fg = dynamic_cast<const TKivFontGradient*>(s)) FOutline = fg->FOutline;
}

namespace {
// 64 MB of picture: some eight times the largest screen.
constexpr double kMaxTurnedGradientPixels = 1 << 24;

TColor GreyOf(TColor c) {
  c = ColorToRGB(c);
  const int g = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
  return RGBColor(g, g, g);
}
}  // namespace

void TCustomKivGradient::Draw(TKivCanvas* canvas, const TRect& r, int RoundSize) {
  if (FAngle != 0) {
    DrawRotated(canvas, r);
    return;
  }
  TColor start = FStartColor, end = FEndColor, mid = FMidColor;
  if (canvas->GetMonochrome()) {
    start = GreyOf(start);
    end = GreyOf(end);
    mid = GreyOf(mid);
  }
  if (RoundSize > 0) canvas->ClipRectangle(r, RoundSize);
  if (FDirection == gdRadial) {
    canvas->GradientFill(r, start, end, gdRadial, FBalance, FRadialX, FRadialY);
  } else if (FMiddleColorOn && FDirection != gdDiagonalUp && FDirection != gdDiagonalDown) {
    const int my = (r.Top + r.Bottom) / 2, mx = (r.Left + r.Right) / 2;
    switch (FDirection) {
      case gdTopBottom:
        canvas->GradientFill(TRect{r.Left, r.Top, r.Right, my}, mid, end, FDirection, 50);
        canvas->GradientFill(TRect{r.Left, my, r.Right, r.Bottom}, start, mid, FDirection, 50);
        break;
      case gdBottomTop:
        canvas->GradientFill(TRect{r.Left, r.Top, r.Right, my}, start, mid, FDirection, 50);
        canvas->GradientFill(TRect{r.Left, my, r.Right, r.Bottom}, mid, end, FDirection, 50);
        break;
      case gdLeftRight:
        canvas->GradientFill(TRect{r.Left, r.Top, mx, r.Bottom}, mid, end, FDirection, 50);
        canvas->GradientFill(TRect{mx, r.Top, r.Right, r.Bottom}, start, mid, FDirection, 50);
        break;
      case gdRightLeft:
        canvas->GradientFill(TRect{r.Left, r.Top, mx, r.Bottom}, start, mid, FDirection, 50);
        canvas->GradientFill(TRect{mx, r.Top, r.Right, r.Bottom}, mid, end, FDirection, 50);
        break;
      default:
        canvas->GradientFill(r, start, end, FDirection, 50);
        break;
    }
  } else {
    canvas->GradientFill(r, start, end, FDirection, FBalance, 0, 0);
  }
  if (RoundSize > 0) canvas->UnClipRectangle();
  if (FSub && FSub->Visible()) DrawSubGradient(canvas, r, RoundSize);
}

void TCustomKivGradient::Draw(TKivCanvas* canvas, const TFourPoints& p) {
  canvas->Pen()->SetStyle(psClear);
  canvas->PolygonGradient(p.data(), 3, this);
}

void TCustomKivGradient::Draw(TCanvas3D* canvas, const TFourPoints& p, int Z) {
  TFourPoints q;
  for (int i = 0; i < 4; ++i) q[i] = canvas->Calculate3DPosition(p[i], Z);
  Draw(static_cast<TKivCanvas*>(canvas), q);
}

void TCustomKivGradient::Draw(TCanvas3D* canvas, TPointArray& p, int Z, bool Project) {
  if (Project)
    for (auto& pt : p) pt = canvas->Calculate3DPosition(pt, Z);
  canvas->PolygonGradient(p.data(), int(p.size()) - 1, this);
}

void TCustomKivGradient::DrawSubGradient(TKivCanvas* canvas, const TRect& r, int RoundSize) {
  TKivBlend* blend = canvas->BeginBlending(r, FSub->Transparency());
  sysutils::ScopeGuard endBlend([&] { canvas->EndBlending(blend); });
  if (FSub->Direction() == gdRadial)
    FSub->DrawRadial(canvas, r);
  else
    FSub->Draw(canvas, r, RoundSize);
}

void TCustomKivGradient::DrawRotated(TKivCanvas* canvas, const TRect& r) {
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  const double A = (360.0 - FAngle) * M_PI / 180;
  const double sA = std::sin(A), cA = std::cos(A);
  const double dw = sA * cA > 0 ? std::abs(w * cA + h * sA) : std::abs(w * cA - h * sA);
  const double dh = sA * cA > 0 ? std::abs(w * sA + h * cA) : std::abs(w * sA - h * cA);
  // The turned gradient is drawn into a picture of its whole size: a shape sized by file values
  // may be far larger than any picture, and is filled unturned instead.
  if ((dw + 2) * (dh + 2) > kMaxTurnedGradientPixels) {
    auto unturned = sysutils::ScopedAssign(FAngle, 0);
    Draw(canvas, r, 0);
    return;
  }
  const int bw = int(Round(dw)) + 2, bh = int(Round(dh)) + 2;
  TBitmap bmp;
  {
    QImage img(bw, bh, QImage::Format_RGB32);
    img.fill(Qt::white);
    bmp.SetImage(img);
  }
  {
    // Drawn unturned into the picture, which is then turned.
    auto unturned = sysutils::ScopedAssign(FAngle, 0);
    TKivCanvas3D tmp;
    tmp.SetUseBuffer(false);
    TCanvas dev(&bmp.Image());
    tmp.SetCanvas(&dev);
    Draw(&tmp, TRect{0, 0, bw, bh}, 0);
    tmp.EndPaint();
  }
  // The bitmap filters turn the picture; without them there is no routine to call (calling the
  // unset hook would crash), and the picture is drawn as it is.
  if (KivGradientRotate) KivGradientRotate(this, &bmp);
  canvas->ClipRectangle(r);
  canvas->Draw(r.Left - (bmp.Width() - w) / 2, r.Top - (bmp.Height() - h) / 2, &bmp);
  const TBrushStyle old = canvas->Brush()->Style();
  canvas->Brush()->SetStyle(bsClear);
  if (canvas->Pen()->Style() != psClear) canvas->Rectangle(r);
  canvas->Brush()->SetStyle(old);
  canvas->UnClipRectangle();
}

void TCustomKivGradient::DrawRadial(TKivCanvas* canvas, const TRect& rect) {
  const TRect r = OrientRectangle(rect);
  canvas->ClipRectangle(r);
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  const int n = std::max(1, std::min(255, std::max(w, h)));
  const double stepX = w * 0.5 / n, stepY = h * 0.5 / n;
  const TColor s = ColorToRGB(FStartColor), e = ColorToRGB(FEndColor);
  const int r0 = GetRValue(s), g0 = GetGValue(s), b0 = GetBValue(s);
  const int dr = GetRValue(e) - r0, dg = GetGValue(e) - g0, db = GetBValue(e) - b0;
  const TPenStyle oldPen = canvas->Pen()->Style();
  const TColor oldBrush = canvas->Brush()->Color();
  const TBrushStyle oldStyle = canvas->Brush()->Style();
  {
    sysutils::ScopeGuard restore([&] {
      canvas->Pen()->SetStyle(oldPen);
      canvas->Brush()->SetColor(oldBrush);
      canvas->Brush()->SetStyle(oldStyle);
      canvas->UnClipRectangle();
    });
    canvas->Pen()->SetStyle(psClear);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(e);
    canvas->FillRect(r);
    int m = n;
    if ((w & 1) || (h & 1)) --m;
    const double cx = FRadialX + 1 + (r.Left + r.Right) * 0.5;
    const double cy = FRadialY + 1 + (r.Top + r.Bottom) * 0.5;
    for (int k = m; k >= 0; --k) {
      TColor c;
      if (FBalance == 50) {
        c = RGBColor(r0 + int(Round(double(k) * dr / n)), g0 + int(Round(double(k) * dg / n)),
                     b0 + int(Round(double(k) * db / n)));
      } else {
        const double t = std::pow(double(k + 1) / (m + 1), 0.015 * FBalance + 0.5);
        c = RGBColor(r0 + int(Round(t * dr)), g0 + int(Round(t * dg)), b0 + int(Round(t * db)));
      }
      canvas->Brush()->SetColor(c);
      canvas->Ellipse(int(Round(cx - k * stepX)), int(Round(cy - k * stepY)), int(Round(cx + k * stepX)),
                      int(Round(cy + k * stepY)));
    }
  }
  if (FSub && FSub->Visible()) DrawSubGradient(canvas, r, 0);
}

// ---------------------------------------------------------------- band primitive

void TKivCanvas3D::GradientFill(const TRect& rect, TColor StartColor, TColor EndColor,
                                TGradientDirection direction, int Balance, int RadialX, int RadialY) {
  const TRect r = OrientRectangle(rect);
  if (direction == gdRadial) {
    TCustomKivGradient g;
    g.SetStartColor(StartColor);
    g.SetEndColor(EndColor);
    g.SetBalance(Balance);
    g.SetRadialX(RadialX);
    g.SetRadialY(RadialY);
    g.DrawRadial(this, r);
    return;
  }
  FlushLines();
  if (direction != gdTopBottom && direction != gdLeftRight && direction != gdDiagonalUp &&
      direction != gdDiagonalDown)
    std::swap(StartColor, EndColor);
  const TColor c0 = ColorToRGB(StartColor), c1 = ColorToRGB(EndColor);
  const int R0 = GetRValue(c0), G0 = GetGValue(c0), B0 = GetBValue(c0);
  const int dR = GetRValue(c1) - R0, dG = GetGValue(c1) - G0, dB = GetBValue(c1) - B0;
  auto band = [&](int i, int n) -> QColor {
    if (Balance == 50) return QColor(R0 + i * dR / n, G0 + i * dG / n, B0 + i * dB / n);
    const double t = std::pow(double(i + 1) / (n + 1), 0.015 * Balance + 0.5);
    return QColor(R0 + int(Round(t * dR)), G0 + int(Round(t * dG)), B0 + int(Round(t * dB)));
  };
  QPainter* p = FCanvas->PainterForFill();
  const auto mode = p->compositionMode();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  auto fill = [&](int x, int y, int fw, int fh, const QColor& c) {
    if (fw > 0 && fh > 0) p->fillRect(QRect(x, y, fw, fh), c);
  };
  switch (direction) {
    case gdTopBottom:
    case gdBottomTop: {
      const int m = std::min(h, 256), n = m - 1;
      if (n <= 0) break;
      for (int i = 0; i < m; ++i) {
        const int b0 = int((long long)h * i / m), b1 = int((long long)h * (i + 1) / m);
        fill(r.Left, r.Bottom - b1, w, b1 - b0, band(i, n));
      }
      break;
    }
    case gdLeftRight:
    case gdRightLeft: {
      const int m = std::min(w, 256), n = m - 1;
      if (n <= 0) break;
      for (int i = 0; i < m; ++i) {
        const int b0 = int((long long)w * i / m), b1 = int((long long)w * (i + 1) / m);
        fill(r.Right - b1, r.Top, b1 - b0, h, band(i, n));
      }
      break;
    }
    case gdFromCenter: {
      const int n = std::max(1, w / 2 + h / 2);
      int c = 0, d = 0;
      while (c < h / 2 || d < w / 2) {
        const QColor col = band(c + d, n);
        fill(r.Left + d, r.Top + c, 1, h - 2 * c, col);
        fill(r.Right - d - 1, r.Top + c, 1, h - 2 * c, col);
        fill(r.Left + d, r.Top + c, w - 2 * d, 1, col);
        fill(r.Left + d, r.Bottom - c - 1, w - 2 * d, 1, col);
        if (c < h / 2) ++c;
        if (d < w / 2) ++d;
      }
      break;
    }
    case gdFromTopLeft:
    case gdFromBottomLeft: {
      const bool fromTop = direction == gdFromTopLeft;
      const int n = std::max(1, w + h);
      const int y0 = fromTop ? r.Top : r.Bottom;
      int i = 0, j = 0, y = y0;
      while (j < h || i < w) {
        const QColor col = band(i + j, n);
        // the column at x = Left + i from y to y0; once i has reached the width (a rectangle
        // taller than wide) that column and the row's last pixel lie outside the rectangle
        const int row = std::min(i + 1, w);
        if (i < w) {
          if (fromTop)
            fill(r.Left + i, y0, 1, y - y0 + 1, col);
          else
            fill(r.Left + i, y, 1, y0 - y, col);
        }
        if (j < h) {
          ++j;
          if (fromTop) {
            fill(r.Left, y, row, 1, col);
            if (y < r.Bottom - 1) ++y;  // the bottom edge is not part of the rectangle
          } else {
            fill(r.Left, y - 1, row, 1, col);
            if (y > r.Top) --y;
          }
        }
        if (i < w) ++i;
      }
      break;
    }
    case gdDiagonalUp:
    case gdDiagonalDown: {
      const bool up = direction == gdDiagonalUp;
      TRect rr = r;
      if (!up) --rr.Bottom;
      const int ww = rr.Right - rr.Left, hh = rr.Bottom - rr.Top;
      const int b = ww + hh;
      const int n = std::max(1, std::min(255, b - 1));
      QPoint e1(rr.Left, up ? rr.Bottom : rr.Top), e2 = e1;
      QPen pen;
      pen.setWidth(0);
      pen.setCapStyle(Qt::FlatCap);
      const QPen oldPen = p->pen();
      for (int c = 0; c < b; ++c) {
        // Each line runs from the first end up to, not onto, the second, so a line of no length
        // paints nothing (the painter would put a dot there, below the rectangle for gdDiagonalUp).
        const bool topRow = !up && rr.Bottom >= rr.Top && e2.y() == rr.Top && e2.x() < rr.Right;
        if (e1 != e2 || topRow) {
          pen.setColor(band(c * n / b, n));
          p->setPen(pen);
        }
        if (e1 != e2) p->drawLine(e1, e2);
        // For gdDiagonalDown the second end walks the top row, which no line reaches: left out,
        // the fill would show a row of whatever lay under it along its top edge.
        if (topRow) p->drawPoint(e2);
        if (up) {
          if (e2.x() < rr.Right)
            e2.rx()++;
          else if (e2.y() > rr.Top)
            e2.ry()--;
          if (e1.y() > rr.Top)
            e1.ry()--;
          else if (e1.x() < rr.Right)
            e1.rx()++;
        } else {
          if (e2.x() < rr.Right)
            e2.rx()++;
          else if (e2.y() < rr.Bottom)
            e2.ry()++;
          if (e1.y() < rr.Bottom)
            e1.ry()++;
          else if (e1.x() < rr.Right)
            e1.rx()++;
        }
      }
      p->setPen(oldPen);
      FCanvas->PainterForFill();  // the painter's pen is no longer known
      break;
    }
    case gdRadial:
      break;
  }
  p->setCompositionMode(mode);
}
