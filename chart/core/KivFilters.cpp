// Bitmap filters, the hue/lightness/saturation model, the filter registry
// and the filtered image control.
#include "KivFilters.h"

#include <sched.h>

#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Filer.h"
#include "KivCoreUnits.h"
#include "KivDrawLimits.h"

namespace {
inline uint8_t Clamp255(int v) {
  return uint8_t(std::clamp(v, 0, 255));
}

// The rectangle limited to the bitmap; false when nothing of it is left.
bool ClipToBitmap(const TBitmap* bitmap, const TRect& r, TRect& out) {
  out.Left = std::max(0, r.Left);
  out.Top = std::max(0, r.Top);
  out.Right = std::min(bitmap->Width() - 1, r.Right);
  out.Bottom = std::min(bitmap->Height() - 1, r.Bottom);
  return out.Left <= out.Right && out.Top <= out.Bottom;
}

// Runs f on every pixel of the clipped rectangle.
template <class F>
void ForEachPixel(TKivFilter* filter, TBitmap* bitmap, const TRect& rect, F f) {
  TRect r;
  if (!ClipToBitmap(bitmap, rect, r)) return;
  for (int y = r.Top; y <= r.Bottom; ++y) {
    TRGB* row = filter->ScanLines[y];
    for (int x = r.Left; x <= r.Right; ++x) f(row[x]);
  }
}

// Runs work(0) .. work(count - 1), spread over the cores this process may run on when parallel
// (through Qt's pool, whose threads are already there); each index once, all done on return. The
// calling thread takes its share and waits only for indices under way: a helper that the pool
// starts late, or never, finds none left and holds nothing up.
void ForEachIndex(int count, bool parallel, const std::function<void(int)>& work) {
  struct TShared {
    std::atomic<int> next{0}, done{0};
    int count = 0;
    const std::function<void(int)>* work = nullptr;
    std::mutex lock;
    std::condition_variable finished;
  };
  auto shared = std::make_shared<TShared>();
  shared->count = count;
  shared->work = &work;
  const auto drain = [](TShared& s) {
    for (int i = s.next++; i < s.count; i = s.next++) {
      (*s.work)(i);
      if (++s.done == s.count) {
        std::lock_guard<std::mutex> hold(s.lock);
        s.finished.notify_all();
      }
    }
  };
  if (parallel) {
    QThreadPool* pool = QThreadPool::globalInstance();
    int cores = pool->maxThreadCount();
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) cores = std::min(cores, int(CPU_COUNT(&allowed)));
    for (int t = 1; t < std::min(cores, count); ++t) pool->start([shared, drain] { drain(*shared); });
  }
  drain(*shared);
  std::unique_lock<std::mutex> hold(shared->lock);
  shared->finished.wait(hold, [&] { return shared->done == count; });
}

// Plain nearest-pixel stretch of source into the whole of destination.
void PlainStretch(const QImage& source, QImage& destination) {
  const int sw = source.width(), sh = source.height();
  const int dw = destination.width(), dh = destination.height();
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  for (int y = 0; y < dh; ++y) {
    const uchar* s = source.constScanLine(int(int64_t(y) * sh / dh));
    uchar* d = destination.scanLine(y);
    for (int x = 0; x < dw; ++x) {
      const uchar* p = s + int64_t(x) * sw / dw * 3;
      d[x * 3] = p[0];
      d[x * 3 + 1] = p[1];
      d[x * 3 + 2] = p[2];
    }
  }
}

// Resamples source into destination's size; the high-quality resampler
// needs two pixels each way, smaller pictures are stretched plainly so that
// they are not lost.
void StretchInto(TBitmap* source, TBitmap* destination, bool smooth) {
  source->Make24();
  destination->Make24();
  if (smooth && source->Width() > 1 && source->Height() > 1 && destination->Width() > 1 &&
      destination->Height() > 1)
    SmoothStretch(source, destination);
  else
    PlainStretch(source->Image(), destination->Image());
}

// Copies w x h pixels from (sx, sy) of source to (dx, dy) of destination,
// whatever lies inside both.
void CopyPixels(const QImage& source, int sx, int sy, QImage& destination, int dx, int dy, int w, int h) {
  for (int j = 0; j < h; ++j) {
    const int ys = sy + j, yd = dy + j;
    if (ys < 0 || ys >= source.height() || yd < 0 || yd >= destination.height()) continue;
    const uchar* s = source.constScanLine(ys);
    uchar* d = destination.scanLine(yd);
    for (int i = 0; i < w; ++i) {
      const int xs = sx + i, xd = dx + i;
      if (xs < 0 || xs >= source.width() || xd < 0 || xd >= destination.width()) continue;
      std::copy_n(s + xs * 3, 3, d + xd * 3);
    }
  }
}
}  // namespace

// ---------------------------------------------------------------- colour model

void RGBToHLS(TColor rgb, int& hue, int& lightness, int& saturation) {
  uint8_t R, G, B;
  RGBValue(rgb, R, G, B);
  const float cMax = std::max({R, G, B}), cMin = std::min({R, G, B});
  const float L = ((cMax + cMin) * 240.0f + 255.0f) / 510.0f;
  float H, S;
  if (cMax == cMin) {
    H = 160;
    S = 0;
  } else {
    const float d = cMax - cMin;
    if (L <= 120)
      S = (d * 240.0f + (cMax + cMin) / 2.0f) / (cMax + cMin);
    else
      S = (d * 240.0f + (510.0f - cMax - cMin) / 2.0f) / (510.0f - cMax - cMin);
    const float Rd = ((cMax - R) * 40.0f + d / 2.0f) / d;
    const float Gd = ((cMax - G) * 40.0f + d / 2.0f) / d;
    const float Bd = ((cMax - B) * 40.0f + d / 2.0f) / d;
    if (R == cMax)
      H = Bd - Gd;
    else if (G == cMax)
      H = 80.0f + Rd - Bd;
    else
      H = 160.0f + Gd - Rd;
    if (H < 0) H += 240;
    if (H > 240) H -= 240;
  }
  hue = int(Round(H));
  lightness = int(Round(L));
  saturation = int(Round(S));
}

namespace {
float HueToValue(float m1, float m2, float h) {
  if (h < 0) h += 240;
  if (h > 240) h -= 240;
  float v;
  if (h < 40)
    v = m1 + ((m2 - m1) * h + 20.0f) / 40.0f;
  else if (h < 120)
    v = m2;
  else if (h < 160)
    v = m1 + ((m2 - m1) * (160.0f - h) + 20.0f) / 40.0f;
  else
    v = m1;
  return float(Round(v));
}
int ValueToChannel(float v) {
  return std::min(255, int(Round((v * 255.0f + 120.0f) / 240.0f)));
}
}  // namespace

void HLSToRGB(int hue, int lightness, int saturation, TColor& rgb) {
  const float H = float(hue), L = float(lightness), S = float(saturation);
  if (saturation == 0) {
    const int v = std::min(255, int(Round(L * 255.0f / 240.0f)));
    rgb = RGBColor(v, v, v);
    return;
  }
  const float m2 = L <= 120 ? (L * (240.0f + S) + 120.0f) / 240.0f : L + S - (L * S + 120.0f) / 240.0f;
  const float m1 = 2.0f * L - m2;
  const int r = ValueToChannel(HueToValue(m1, m2, H + 80.0f));
  const int g = ValueToChannel(HueToValue(m1, m2, H));
  const int b = ValueToChannel(HueToValue(m1, m2, H - 80.0f));
  rgb = RGBColor(std::max(0, r), std::max(0, g), std::max(0, b));
}

TColor HLSToColor(int hue, int lightness, int saturation) {
  TColor c;
  HLSToRGB(hue, lightness, saturation, c);
  return c;
}

void ColorToHLS(TColor color, int& hue, int& lightness, int& saturation) {
  RGBToHLS(ColorToRGB(color), hue, lightness, saturation);
}

// ---------------------------------------------------------------- per-pixel filters

void TInvertFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  ForEachPixel(this, bitmap, r, [](TRGB& p) {
    p.Blue = 255 - p.Blue;
    p.Green = 255 - p.Green;
    p.Red = 255 - p.Red;
  });
}

void TGrayScaleFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  const TGrayMethod method = Method;
  ForEachPixel(this, bitmap, r, [method](TRGB& p) {
    int g;
    switch (method) {
      case gmSimple:
        g = (p.Blue + p.Green + p.Red) / 3;
        break;
      case gmEye:
        g = int(Round(0.3 * p.Red + 0.59 * p.Green + 0.11 * p.Blue));
        break;
      default:
        g = (11 * p.Red + 16 * p.Green + 5 * p.Blue) >> 5;
        break;
    }
    p.Blue = p.Green = p.Red = Clamp255(g);
  });
}

void TGrayScaleFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (creator) creator->AddCombo(QStringLiteral("Method"));
}

void TGrayScaleFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TGrayScaleFilter*>(src)) Method = f->Method;
}

int TAmountFilter::AmountMin() const {
  if (OnlyPositive) return 0;
  return Percent ? -100 : -255;
}

void TAmountFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddScroll(QStringLiteral("Amount"), AmountMin(), AmountMax());
  // Percent and absolute amounts have different ranges.
  creator->AddCheckBox(QStringLiteral("Percent"), QStringLiteral("Percent"), [this, creator] {
    creator->SetScrollRange(QStringLiteral("Amount"), AmountMin(), AmountMax());
  });
}

void TAmountFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TAmountFilter*>(src)) {
    Amount = f->Amount;
    Percent = f->Percent;
  }
}

void TBrightnessFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  if (Amount == 0) return;
  const int offset = Percent ? int(Round(float(Amount) * 0.01f * 255.0f)) : Amount;
  ForEachPixel(this, bitmap, r, [offset](TRGB& p) {
    p.Blue = Clamp255(p.Blue + offset);
    p.Green = Clamp255(p.Green + offset);
    p.Red = Clamp255(p.Red + offset);
  });
}

void TContrastFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  const int amount = Amount;
  const bool percent = Percent;
  auto channel = [amount, percent](uint8_t v) {
    const int factor = percent ? int(Round(v * amount / 100.0)) : amount;
    return Clamp255(v + factor * (v - 128) / 256);
  };
  ForEachPixel(this, bitmap, r, [&channel](TRGB& p) {
    p.Blue = channel(p.Blue);
    p.Green = channel(p.Green);
    p.Red = channel(p.Red);
  });
}

void TColorFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  if (Red == 0 && Green == 0 && Blue == 0) return;
  const int dr = Red, dg = Green, db = Blue;
  ForEachPixel(this, bitmap, r, [=](TRGB& p) {
    p.Blue = Clamp255(p.Blue + db);
    p.Green = Clamp255(p.Green + dg);
    p.Red = Clamp255(p.Red + dr);
  });
}

void TColorFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddScroll(QStringLiteral("Red"), -255, 255);
  creator->AddScroll(QStringLiteral("Green"), -255, 255);
  creator->AddScroll(QStringLiteral("Blue"), -255, 255);
}

void TColorFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TColorFilter*>(src)) {
    Red = f->Red;
    Green = f->Green;
    Blue = f->Blue;
  }
}

void THueLumSatFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  if (Hue == 0 && Luminance == 0 && Saturation == 0) return;
  const int dh = Hue, dl = Luminance, ds = Saturation;
  ForEachPixel(this, bitmap, r, [=](TRGB& p) {
    int h, l, s;
    RGBToHLS(RGBColor(p.Red, p.Green, p.Blue), h, l, s);
    if (dh != 0) h = std::clamp(h + dh, 0, 255);
    if (dl != 0) l = std::clamp(l + dl, 0, 255);
    if (ds != 0) s = std::clamp(s + ds, 0, 255);
    TColor c;
    HLSToRGB(h, l, s, c);
    uint8_t R, G, B;
    RGBValue(c, R, G, B);
    p.Red = R;
    p.Green = G;
    p.Blue = B;
  });
}

void THueLumSatFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddScroll(QStringLiteral("Hue"), -255, 255);
  creator->AddScroll(QStringLiteral("Luminance"), -255, 255);
  creator->AddScroll(QStringLiteral("Saturation"), -255, 255);
}

void THueLumSatFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const THueLumSatFilter*>(src)) {
    Hue = f->Hue;
    Luminance = f->Luminance;
    Saturation = f->Saturation;
  }
}

TGammaCorrectionFilter::TGammaCorrectionFilter(TFilterItems* list) : TAmountFilter(list) {
  Amount = 70;
  OnlyPositive = true;
}

void TGammaCorrectionFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  const double g = std::max(std::abs(Amount) / 100.0, 0.001);
  uint8_t table[256];
  table[0] = 0;
  for (int i = 1; i < 256; ++i) table[i] = Clamp255(int(Round(255.0 * std::pow(i / 255.0, 1.0 / g))));
  ForEachPixel(this, bitmap, r, [&table](TRGB& p) {
    p.Blue = table[p.Blue];
    p.Green = table[p.Green];
    p.Red = table[p.Red];
  });
}

// ---------------------------------------------------------------- block filters

TMosaicFilter::TMosaicFilter(TFilterItems* list) : TAmountFilter(list) {
  Amount = 8;
  OnlyPositive = true;
}

void TMosaicFilter::Apply(TBitmap* bitmap, const TRect& rect) {
  TKivFilter::Apply(bitmap, rect);
  const int a = Amount;
  TRect r;
  if (a <= 0 || !ClipToBitmap(bitmap, rect, r)) return;
  // The last block of a row or column takes what is left, up to a + 1 pixels.
  for (int y = r.Top; y <= r.Bottom;) {
    const int y2 = y < r.Bottom - a ? y + a - 1 : r.Bottom;
    for (int x = r.Left; x <= r.Right;) {
      const int x2 = x < r.Right - a ? x + a - 1 : r.Right;
      int64_t sb = 0, sg = 0, sr = 0;
      for (int j = y; j <= y2; ++j)
        for (int i = x; i <= x2; ++i) {
          const TRGB& p = ScanLines[j][i];
          sb += p.Blue;
          sg += p.Green;
          sr += p.Red;
        }
      const double inv = 1.0 / (double(y2 - y + 1) * (x2 - x + 1));
      const TRGB avg{Clamp255(int(Round(sb * inv))), Clamp255(int(Round(sg * inv))),
                     Clamp255(int(Round(sr * inv)))};
      for (int j = y; j <= y2; ++j)
        for (int i = x; i <= x2; ++i) ScanLines[j][i] = avg;
      x = x2 + 1;
    }
    y = y2 + 1;
  }
}

void TFlipFilter::Apply(TBitmap* bitmap, const TRect& rect) {
  TKivFilter::Apply(bitmap, rect);
  TRect r;
  if (!ClipToBitmap(bitmap, rect, r)) return;
  for (int a = r.Top, b = r.Bottom; a < b; ++a, --b)
    std::swap_ranges(ScanLines[a] + r.Left, ScanLines[a] + r.Right + 1, ScanLines[b] + r.Left);
}

void TReverseFilter::Apply(TBitmap* bitmap, const TRect& rect) {
  TKivFilter::Apply(bitmap, rect);
  TRect r;
  if (!ClipToBitmap(bitmap, rect, r)) return;
  for (int y = r.Top; y <= r.Bottom; ++y) std::reverse(ScanLines[y] + r.Left, ScanLines[y] + r.Right + 1);
}

TSharpenFilter::TSharpenFilter(TFilterItems* list) : TConvolveFilter(list) {
  const float w[9] = {-0.125f, -0.125f, -0.125f, -0.125f, 2, -0.125f, -0.125f, -0.125f, -0.125f};
  std::copy(std::begin(w), std::end(w), Weights);
}

TEmbossFilter::TEmbossFilter(TFilterItems* list) : TConvolveFilter(list) {
  const float w[9] = {0, -1, 0, -1, 1, 1, 0, -1, 0};
  std::copy(std::begin(w), std::end(w), Weights);
}

TSoftenFilter::TSoftenFilter(TFilterItems* list) : TConvolveFilter(list) {
  const float w[9] = {0, 0, 0, 0, 1, 1, 0, 1, 1};
  std::copy(std::begin(w), std::end(w), Weights);
}

// ---------------------------------------------------------------- geometry filters

void TResizeFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  if (Width <= 0 || Height <= 0 || bitmap->Empty()) return;
  TBitmap copy(Width, Height);
  StretchInto(bitmap, &copy, true);
  bitmap->SetImage(copy.Image());
  ScanLines.clear();
}

void TResizeFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddInteger(QStringLiteral("Width"), QString(), 0, 10000);
  creator->AddInteger(QStringLiteral("Height"), QString(), 0, 10000);
}

void TResizeFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TResizeFilter*>(src)) {
    Width = f->Width;
    Height = f->Height;
  }
}

void TCropFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  if (Width < 1 || Height < 1 || bitmap->Empty()) return;
  // Exactly Width x Height pixels from (Left, Top); what lies outside the
  // bitmap stays white. The crop then fills the whole bitmap again.
  TBitmap part(Width, Height);
  CopyPixels(bitmap->Image(), Left, Top, part.Image(), 0, 0, Width, Height);
  TBitmap whole(bitmap->Width(), bitmap->Height());
  StretchInto(&part, &whole, Smooth);
  bitmap->SetImage(whole.Image());
  ScanLines.clear();
}

void TCropFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TResizeFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddInteger(QStringLiteral("Left"), QString(), 0, 10000);
  creator->AddInteger(QStringLiteral("Top"), QString(), 0, 10000);
  creator->AddCheckBox(QStringLiteral("Smooth"), QStringLiteral("Smooth"));
}

void TCropFilter::Assign(const TPersistent* src) {
  TResizeFilter::Assign(src);
  if (auto* f = dynamic_cast<const TCropFilter*>(src)) {
    Left = f->Left;
    Top = f->Top;
    Smooth = f->Smooth;
  }
}

void TZoomFilter::Apply(TBitmap* bitmap, const TRect& rect) {
  TKivFilter::Apply(bitmap, rect);
  TRect r;
  if (!ClipToBitmap(bitmap, rect, r)) return;
  const int w = r.Right - r.Left + 1, h = r.Bottom - r.Top + 1;
  const int mx = int(Round(w * Percent * 0.005)), my = int(Round(h * Percent * 0.005));
  TCropFilter crop;
  crop.Width = std::max(1, w - 2 * mx);
  crop.Height = std::max(1, h - 2 * my);
  crop.Smooth = Smooth;
  if (w == bitmap->Width() && h == bitmap->Height()) {
    crop.Left = r.Left + mx;
    crop.Top = r.Top + my;
    crop.Apply(bitmap);
  } else {
    TBitmap part(w, h);
    CopyPixels(bitmap->Image(), r.Left, r.Top, part.Image(), 0, 0, w, h);
    crop.Left = mx;
    crop.Top = my;
    crop.Apply(&part);
    CopyPixels(part.Image(), 0, 0, bitmap->Image(), r.Left, r.Top, w, h);
  }
  ScanLines.clear();
}

void TZoomFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddScroll(QStringLiteral("Percent"), 0, 100);
  creator->AddCheckBox(QStringLiteral("Smooth"), QStringLiteral("Smooth"));
}

void TZoomFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TZoomFilter*>(src)) {
    Percent = f->Percent;
    Smooth = f->Smooth;
  }
}

void TTileFilter::Apply(TBitmap* bitmap, const TRect& rect) {
  TKivFilter::Apply(bitmap, rect);
  if (NumCols < 1) NumCols = 1;
  if (NumRows < 1) NumRows = 1;
  TRect r;
  if (!ClipToBitmap(bitmap, rect, r)) return;
  const int tw = (r.Right - r.Left) / NumCols, th = (r.Bottom - r.Top) / NumRows;
  if (tw < 1 || th < 1 || bitmap->Empty()) return;
  TBitmap tile(tw, th);
  StretchInto(bitmap, &tile, true);
  for (int row = 0; row < NumRows; ++row)
    for (int col = 0; col < NumCols; ++col)
      CopyPixels(tile.Image(), 0, 0, bitmap->Image(), col * tw, row * th, tw, th);
  ScanLines.clear();
}

void TTileFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddInteger(QStringLiteral("NumCols"), QStringLiteral("Columns"), 1, 1000);
  creator->AddInteger(QStringLiteral("NumRows"), QStringLiteral("Rows"), 1, 1000);
}

void TTileFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TTileFilter*>(src)) {
    NumCols = f->NumCols;
    NumRows = f->NumRows;
  }
}

TMirrorFilter::TMirrorFilter(TFilterItems* list) : TKivFilter(list) {
  UsesRegion = false;
}

void TMirrorFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  const int w = bitmap->Width(), h = bitmap->Height();
  if (w == 0 || h == 0) return;
  const QImage src = bitmap->Image();
  const bool vertical = Direction == mdDown || Direction == mdUp;
  const QImage turned = src.mirrored(!vertical, vertical);
  TBitmap out(vertical ? w : 2 * w, vertical ? 2 * h : h);
  const bool imageFirst = Direction == mdDown || Direction == mdRight;
  const QImage& first = imageFirst ? src : turned;
  const QImage& second = imageFirst ? turned : src;
  CopyPixels(first, 0, 0, out.Image(), 0, 0, w, h);
  CopyPixels(second, 0, 0, out.Image(), vertical ? 0 : w, vertical ? h : 0, w, h);
  bitmap->SetImage(out.Image());
  ScanLines.clear();
}

void TMirrorFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (creator) creator->AddCombo(QStringLiteral("Direction"));
}

void TMirrorFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TMirrorFilter*>(src)) Direction = f->Direction;
}

void TBevelFilter::Apply(TBitmap* bitmap, const TRect& rect) {
  TKivFilter::Apply(bitmap, rect);
  TRect r;
  if (!ClipToBitmap(bitmap, rect, r)) return;
  const int h = r.Bottom - r.Top + 1, w = r.Right - r.Left + 1;
  const int bright = Bright;
  auto lighter = [bright](TRGB& p) {
    p.Blue = Clamp255(p.Blue + bright);
    p.Green = Clamp255(p.Green + bright);
    p.Red = Clamp255(p.Red + bright);
  };
  auto darker = [bright](TRGB& p) {
    p.Blue = Clamp255(p.Blue - bright);
    p.Green = Clamp255(p.Green - bright);
    p.Red = Clamp255(p.Red - bright);
  };
  for (int k = 0; k < Size; ++k) {
    if (2 * k < h) {
      for (int x = r.Left + k; x <= r.Right - k; ++x) {
        lighter(ScanLines[r.Top + k][x]);
        darker(ScanLines[r.Bottom - k][x]);
      }
    }
    if (2 * k < w) {
      for (int y = r.Top + k + 1; y <= r.Bottom - k; ++y) {
        lighter(ScanLines[y][r.Left + k]);
        darker(ScanLines[y][r.Right - k]);
      }
    }
  }
}

void TBevelFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddScroll(QStringLiteral("Bright"), 1, 255);
  creator->AddScroll(QStringLiteral("Size"), 1, 1000);
}

void TBevelFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TBevelFilter*>(src)) {
    Bright = f->Bright;
    Size = f->Size;
  }
}

void TRotateFilter::Apply(TBitmap* bitmap, const TRect& rect) {
  TKivFilter::Apply(bitmap, rect);
  Angle = KivReduceAngleAbove360(Angle);
  if (Angle == 0 || bitmap->Empty()) return;
  if (Angle == 180) {
    TRect whole{0, 0, bitmap->Width() - 1, bitmap->Height() - 1};
    TFlipFilter flip;
    flip.Apply(bitmap, whole);
    TReverseFilter reverse;
    reverse.Apply(bitmap, whole);
    ScanLines.clear();
    return;
  }
  const int W = bitmap->Width(), H = bitmap->Height();
  const bool quarter = Angle == 90 || Angle == 270;
  const double rad = (360 - Angle) * M_PI / 180.0;
  const double s = std::sin(rad), c = std::cos(rad);
  int nw = W, nh = H;
  if (quarter) {
    nw = H;
    nh = W;
  } else if (AutoSize) {
    if (s * c > 0) {
      nw = std::abs(int(Round(W * c + H * s)));
      nh = std::abs(int(Round(W * s + H * c)));
    } else {
      nw = std::abs(int(Round(W * c - H * s)));
      nh = std::abs(int(Round(W * s - H * c)));
    }
  }
  // Not filled first: every pixel of the result is written once below, the picture's or the
  // background's (a fill would write half the result twice).
  QImage dst(std::max(1, nw), std::max(1, nh), QImage::Format_BGR888);
  nw = dst.width();
  nh = dst.height();
  const TColor back = BackColor == clNone ? clWhite : ColorToRGB(BackColor);
  const QImage& src = bitmap->Image();
  if (Angle == 90) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        std::copy_n(src.constScanLine(y) + x * 3, 3, dst.scanLine(x) + (H - 1 - y) * 3);
  } else if (Angle == 270) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        std::copy_n(src.constScanLine(y) + x * 3, 3, dst.scanLine(W - 1 - x) + y * 3);
  } else {
    // Nearest source pixel, halves to even as Round; stepped along each row.
    const int cx = nw / 2, cy = nh / 2;
    const uchar* bits = src.constBits();
    const qsizetype stride = src.bytesPerLine();
    // Rounds half to even as nearbyint does in the default rounding mode, without a library
    // call per pixel: adding and taking away 1.5 * 2^52 leaves the nearest integer (|v| < 2^51).
    const auto nearest = [](double v) {
      constexpr double kShift = 6755399441055744.0;
      return int((v + kShift) - kShift);  // exact arithmetic: no compiler may fold it to v
    };
    // Both source coordinates move linearly along a row: the pixels that fall inside the source
    // lie between ends worked out once per row (with a margin for rounding), and the rest of the
    // row keeps the background without being visited.
    struct TRowSpan {
      double x0, y0;
      int first, last;
    };
    std::vector<TRowSpan> rows(static_cast<size_t>(nh));
    for (int dy = 0; dy < nh; ++dy) {
      const int v = dy - cy;
      const double x0 = -cx * c - v * s + W / 2, y0 = -cx * s + v * c + H / 2;
      double lo = 0, hi = nw;
      const auto clip = [&](double u0, double step, int size) {
        if (step == 0) {
          if (u0 < -1 || u0 > size) hi = lo;
          return;
        }
        double a = (-1 - u0) / step, b = (size - u0) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
      };
      clip(x0, c, W);
      clip(y0, s, H);
      rows[size_t(dy)] = lo < hi ? TRowSpan{x0, y0, std::max(0, int(std::floor(lo)) - 1),
                                            std::min(nw, int(std::ceil(hi)) + 2)}
                                 : TRowSpan{x0, y0, 0, 0};
    }
    // Square tiles of the result: a row of the result runs slantwise through the source, and
    // within a tile the source rows it reads stay in the cache.
    constexpr int kTile = 32;
    // The background's bytes, in the picture's order (blue, green, red).
    const QRgb backRgb = ColorToQColor(back).rgb();
    const uchar back0 = uchar(qBlue(backRgb)), back1 = uchar(qGreen(backRgb)), back2 = uchar(qRed(backRgb));
    uchar* const dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    const TRowSpan* const spans = rows.data();
    // One band of tiles. Bands write rows of their own and only read the source, so they run
    // side by side. Everything is taken by value: a byte store may alias anything reached
    // through a reference, and the inner loop would reload it after every pixel.
    const auto band = [=](int top) {
      const int w = W, h = H, width = nw, height = nh;
      const double cs = c, sn = s;
      const uchar b0 = back0, b1 = back1, b2 = back2;
      const uchar* const from = bits;
      const qsizetype fromStride = stride;
      uchar* const to = dstBits;
      const qsizetype toStride = dstStride;
      // The source bytes a tile reads, asked for ahead of it: the slanting walk defeats the
      // processor's own read-ahead, and every source line would otherwise be waited for.
      const auto prefetch = [&](int tx, int ty) {
        if (tx >= width || ty >= height) return;
        const int x1 = std::min(width, tx + kTile) - 1, y1 = std::min(height, ty + kTile) - 1;
        double minX = w, maxX = -1, minY = h, maxY = -1;
        for (const int dy : {ty, y1})
          for (const int dx : {tx, x1}) {
            const TRowSpan& row = spans[dy];
            const double x = row.x0 + dx * cs, y = row.y0 + dx * sn;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
          }
        const int sx0 = std::max(0, int(minX) - 1), sx1 = std::min(w - 1, int(maxX) + 1);
        const int sy0 = std::max(0, int(minY) - 1), sy1 = std::min(h - 1, int(maxY) + 1);
        for (int y = sy0; y <= sy1; ++y)
          for (int x = sx0 * 3; x <= sx1 * 3 + 2; x += 64) __builtin_prefetch(from + y * fromStride + x);
      };
      const auto putBack = [&](uchar* d, int first, int last) {
        for (uchar *q = d + first * 3, *e = d + last * 3; q < e; q += 3) {
          q[0] = b0;
          q[1] = b1;
          q[2] = b2;
        }
      };
      for (int tx = 0; tx < width; tx += kTile) {
        prefetch(tx + kTile < width ? tx + kTile : 0, tx + kTile < width ? top : top + kTile);
        const int end = std::min(width, tx + kTile);
        for (int dy = top; dy < std::min(height, top + kTile); ++dy) {
          const TRowSpan row = spans[dy];
          uchar* d = to + dy * toStride;
          int lo = std::clamp(row.first, tx, end), hi = std::clamp(row.last, lo, end);
          putBack(d, tx, lo);
          putBack(d, hi, end);
          // Both source coordinates are monotone along the row, so the pixels that fall inside
          // the source form one run: the ends outside it are trimmed, and the run needs no test.
          const auto inside = [&](int dx) {
            const int sx = nearest(row.x0 + dx * cs), sy = nearest(row.y0 + dx * sn);
            return sx >= 0 && sx < w && sy >= 0 && sy < h;
          };
          for (; lo < hi && !inside(lo); ++lo) putBack(d, lo, lo + 1);
          for (; hi > lo && !inside(hi - 1); --hi) putBack(d, hi - 1, hi);
          for (int dx = lo; dx < hi; ++dx) {
            const int sx = nearest(row.x0 + dx * cs), sy = nearest(row.y0 + dx * sn);
            // Three bytes by hand: a call per pixel costs more than the rest of its work.
            const uchar* p = from + sy * fromStride + sx * 3;
            uchar* q = d + dx * 3;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
          }
        }
      }
    };
    // A small picture is done sooner than threads start.
    ForEachIndex((nh + kTile - 1) / kTile, int64_t(nw) * nh >= 256 * 256, [&](int i) { band(i * kTile); });
  }
  bitmap->SetImage(dst);
  // Without a back colour the corners the picture left are see-through.
  if (BackColor == clNone) {
    bitmap->SetTransparent(true);
    bitmap->SetTransparentMode(tmAuto);
  }
  ScanLines.clear();
}

void TRotateFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddScroll(QStringLiteral("Angle"), 0, 360);
  creator->AddColor(QStringLiteral("BackColor"), QStringLiteral("Back"));
  creator->AddCheckBox(QStringLiteral("AutoSize"), QStringLiteral("Autosize"));
}

void TRotateFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TRotateFilter*>(src)) {
    Angle = f->Angle;
    AutoSize = f->AutoSize;
    BackColor = f->BackColor;
  }
}

// ---------------------------------------------------------------- helpers and registry

void KivGrayScale(TBitmap* bitmap, bool inverted, int quality) {
  TGrayScaleFilter gray;
  gray.Method = quality != 0 ? gmEye : gmSimple;
  gray.Apply(bitmap);
  if (inverted) {
    TInvertFilter invert;
    invert.Apply(bitmap);
  }
}

void RotateGradientBitmap(TCustomKivGradient* gradient, TBitmap* bitmap) {
  if (!gradient || !bitmap) return;
  TRotateFilter rotate;
  rotate.Angle = gradient->Angle();
  rotate.Apply(bitmap);
}

std::vector<const TClassInfo*>* FilterClasses = nullptr;

void KivRegisterFilters(std::initializer_list<const TClassInfo*> classes) {
  if (!FilterClasses) FilterClasses = new std::vector<const TClassInfo*>();
  for (const TClassInfo* cls : classes) {
    if (std::find(FilterClasses->begin(), FilterClasses->end(), cls) != FilterClasses->end()) continue;
    FilterClasses->push_back(cls);
    RegisterClass(cls);
  }
}

void KivUnRegisterFilters(std::initializer_list<const TClassInfo*> classes) {
  for (const TClassInfo* cls : classes) {
    if (FilterClasses) std::erase(*FilterClasses, cls);
    UnRegisterClass(cls);
  }
}

std::unique_ptr<TKivFilter> KivNewFilter(const TClassInfo* cls) {
  if (!cls || !cls->NewPersistent) return nullptr;
  std::unique_ptr<TPersistent> p(cls->NewPersistent());
  if (auto* f = dynamic_cast<TKivFilter*>(p.get())) {
    p.release();
    return std::unique_ptr<TKivFilter>(f);
  }
  return nullptr;
}

void TKivFilter::ApplyTo(const TClassInfo* filterClass, TBitmap* bitmap) {
  if (!bitmap) return;
  if (std::unique_ptr<TKivFilter> filter = KivNewFilter(filterClass)) filter->Apply(bitmap);
}

// ---------------------------------------------------------------- image control

TImageFiltered::TImageFiltered(TComponent* owner) : TCustomPanelNoCaption(owner) {
  FPicture.OnChange = [this] { Invalidate(); };
}

TImageFiltered::~TImageFiltered() = default;

void TImageFiltered::SetStretch(bool v) {
  if (v == FStretch) return;
  FStretch = v;
  Invalidate();
}

TRect TImageFiltered::DestRect() const {
  if (FStretch || !FPicture.HasGraphic()) return ClientRect();
  return TRect{0, 0, FPicture.Graphic()->Width(), FPicture.Graphic()->Height()};
}

TBitmap* TImageFiltered::Filtered() {
  if (!FPicture.HasGraphic()) return nullptr;
  auto bitmap = std::make_unique<TBitmap>(FPicture.Graphic()->Image());
  bitmap->AssignTransparency(*FPicture.Graphic());
  const TRect d = DestRect();
  const int w = d.Right - d.Left, h = d.Bottom - d.Top;
  if (w > 0 && h > 0 && (w != bitmap->Width() || h != bitmap->Height())) {
    TBitmap sized(w, h);
    StretchInto(bitmap.get(), &sized, true);
    bitmap->SetImage(sized.Image());
  }
  FFilters.ApplyTo(bitmap.get());
  return bitmap.release();
}

void TImageFiltered::Paint() {
  TCanvas* canvas = ControlCanvas();
  if (!canvas) return;
  if (std::unique_ptr<TBitmap> bitmap{Filtered()}) canvas->Painter()->drawImage(0, 0, bitmap->DrawnImage());
  if (HasState(csDesigning)) {
    QPainter* p = canvas->Painter();
    p->save();
    p->setPen(QPen(Qt::black, 1, Qt::DashLine));
    p->setBrush(Qt::NoBrush);
    p->drawRect(0, 0, Width() - 1, Height() - 1);
    p->restore();
  }
}

void TImageFiltered::DefineProperties(TFiler& filer) {
  TCustomPanelNoCaption::DefineProperties(filer);
  filer.DefineProperty(
      "FilterItems", [this](TReader& r) { TKivPicture::ReadFilters(r, &FFilters); },
      [this](TWriter& w) { TKivPicture::WriteFilters(w, &FFilters); }, FFilters.Count() > 0);
}

// ---------------------------------------------------------------- published properties

namespace {
const TEnumInfo GrayMethodInfo("TGrayMethod", {"gmSimple", "gmEye", "gmEye2"});
const TEnumInfo MirrorDirectionInfo("TMirrorDirection", {"mdDown", "mdUp", "mdRight", "mdLeft"});
}  // namespace

KIV_IMPLEMENT(TInvertFilter)
KIV_PROPERTIES(TGrayScaleFilter) {
  return {PropEnum("Method", &Self::Method, &Self::Method, GrayMethodInfo, gmSimple)};
}
KIV_PROPERTIES(TAmountFilter) {
  return {
      PropInt("Amount", &Self::Amount, &Self::Amount, 5),
      PropBool("Percent", &Self::Percent, &Self::Percent, true),
  };
}
KIV_PROPERTIES(TMosaicFilter) {
  return {PropRedeclare("Amount").Default(8)};
}
KIV_IMPLEMENT(TFlipFilter)
KIV_IMPLEMENT(TReverseFilter)
KIV_IMPLEMENT(TBrightnessFilter)
KIV_IMPLEMENT(TContrastFilter)
KIV_PROPERTIES(TColorFilter) {
  return {
      PropInt("Blue", &Self::Blue, &Self::Blue, 0),
      PropInt("Green", &Self::Green, &Self::Green, 0),
      PropInt("Red", &Self::Red, &Self::Red, 0),
  };
}
KIV_PROPERTIES(THueLumSatFilter) {
  return {
      PropInt("Hue", &Self::Hue, &Self::Hue, 0),
      PropInt("Luminance", &Self::Luminance, &Self::Luminance, 0),
      PropInt("Saturation", &Self::Saturation, &Self::Saturation, 0),
  };
}
KIV_IMPLEMENT(TSharpenFilter)
KIV_PROPERTIES(TGammaCorrectionFilter) {
  return {PropRedeclare("Amount").Default(70)};
}
KIV_IMPLEMENT(TEmbossFilter)
KIV_IMPLEMENT(TSoftenFilter)
KIV_PROPERTIES(TResizeFilter) {
  return {
      PropInt("Height", &Self::Height, &Self::Height, 0),
      PropInt("Width", &Self::Width, &Self::Width, 0),
  };
}
KIV_PROPERTIES(TCropFilter) {
  return {
      PropInt("Left", &Self::Left, &Self::Left, 0),
      PropBool("Smooth", &Self::Smooth, &Self::Smooth, false),
      PropInt("Top", &Self::Top, &Self::Top, 0),
  };
}
KIV_PROPERTIES(TRotateFilter) {
  return {
      PropFloat("Angle", &Self::Angle, &Self::Angle, 0),
      PropBool("AutoSize", &Self::AutoSize, &Self::AutoSize, true),
      PropColor("BackColor", &Self::BackColor, &Self::BackColor, clWhite),
  };
}
KIV_PROPERTIES(TMirrorFilter) {
  return {PropEnum("Direction", &Self::Direction, &Self::Direction, MirrorDirectionInfo, mdDown)};
}
KIV_PROPERTIES(TTileFilter) {
  return {
      PropInt("NumCols", &Self::NumCols, &Self::NumCols, 3),
      PropInt("NumRows", &Self::NumRows, &Self::NumRows, 3),
  };
}
KIV_PROPERTIES(TBevelFilter) {
  return {
      PropInt("Bright", &Self::Bright, &Self::Bright, 64),
      PropInt("Size", &Self::Size, &Self::Size, 15),
  };
}
KIV_PROPERTIES(TZoomFilter) {
  return {
      PropFloat("Percent", &Self::Percent, &Self::Percent, 10),
      PropBool("Smooth", &Self::Smooth, &Self::Smooth, false),
  };
}
KIV_PROPERTIES(TImageFiltered) {
  return {
      PropObject("Picture", &Self::Picture, &Self::SetPicture),
      PropBool("Stretch", &Self::Stretch, &Self::SetStretch, false),
  };
}

// ---------------------------------------------------------------- unit start-up

namespace {
template <class T>
std::pair<const char*, TKivFilterFactory> Factory() {
  return {T().FilterClassName(), [] { return std::unique_ptr<TKivFilter>(new T); }};
}

// The filters that those who create filters by name without the registry (the panel's
// anti-aliasing) find too.
std::vector<std::pair<const char*, TKivFilterFactory>> FilterFactories() {
  return {Factory<TInvertFilter>(),
          Factory<TGrayScaleFilter>(),
          Factory<TMosaicFilter>(),
          Factory<TFlipFilter>(),
          Factory<TReverseFilter>(),
          Factory<TBrightnessFilter>(),
          Factory<TContrastFilter>(),
          Factory<TColorFilter>(),
          Factory<THueLumSatFilter>(),
          Factory<TSharpenFilter>(),
          Factory<TGammaCorrectionFilter>(),
          Factory<TEmbossFilter>(),
          Factory<TSoftenFilter>(),
          Factory<TCropFilter>(),
          Factory<TResizeFilter>(),
          Factory<TRotateFilter>(),
          Factory<TMirrorFilter>(),
          Factory<TTileFilter>(),
          Factory<TBevelFilter>(),
          Factory<TZoomFilter>()};
}

}  // namespace

void RegisterKivFiltersUnit() {
  KivRegisterFilters({TInvertFilter::StaticClass(),    TGrayScaleFilter::StaticClass(),
                      TMosaicFilter::StaticClass(),    TFlipFilter::StaticClass(),
                      TReverseFilter::StaticClass(),   TBrightnessFilter::StaticClass(),
                      TContrastFilter::StaticClass(),  TColorFilter::StaticClass(),
                      THueLumSatFilter::StaticClass(), TBlurFilter::StaticClass(),
                      TSharpenFilter::StaticClass(),   TGammaCorrectionFilter::StaticClass(),
                      TEmbossFilter::StaticClass(),    TSoftenFilter::StaticClass(),
                      TCropFilter::StaticClass(),      TResizeFilter::StaticClass(),
                      TRotateFilter::StaticClass(),    TMirrorFilter::StaticClass(),
                      TTileFilter::StaticClass(),      TBevelFilter::StaticClass(),
                      TZoomFilter::StaticClass()});
  // Those who create filters by name without the registry (the panel's
  // anti-aliasing) find them too.
  for (const auto& [name, make] : FilterFactories()) KivRegisterFilter(name, make);
  RegisterClass<TImageFiltered>();
  KivGradientRotate = RotateGradientBitmap;
}

void UnRegisterKivFiltersUnit() {
  for (const auto& [name, make] : FilterFactories()) KivUnRegisterFilter(name);
  KivGradientRotate = nullptr;
  delete FilterClasses;
  FilterClasses = nullptr;
}
