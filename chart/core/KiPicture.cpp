// Pictures with filter lists, the convolution and blur filters, the
// scan-line table and high-quality resampling.
#include <QMap>
#include <cmath>

#include "KivFilters.h"
#include "KivFormat.h"

void KivCalcLines(TRGBArray& table, TBitmap* bitmap) {
  bitmap->Make24();
  const int h = bitmap->Height();
  table.resize(h);
  if (h == 0) return;
  table[0] = reinterpret_cast<TRGB*>(bitmap->ScanLine(0));
  if (h == 1) return;
  table[1] = reinterpret_cast<TRGB*>(bitmap->ScanLine(1));
  const std::ptrdiff_t step = reinterpret_cast<uint8_t*>(table[1]) - reinterpret_cast<uint8_t*>(table[0]);
  for (int i = 2; i < h; ++i)
    table[i] = reinterpret_cast<TRGB*>(reinterpret_cast<uint8_t*>(table[i - 1]) + step);
}

// ---------------------------------------------------------------- filters

TKivFilter::TKivFilter(TFilterItems*) {}
TKivFilter::~TKivFilter() = default;

TFilterRegion* TKivFilter::GetRegion() {
  if (!FRegion) FRegion = std::make_unique<TFilterRegion>();
  return FRegion.get();
}

void TKivFilter::SetRegion(const TFilterRegion* r) {
  if (r)
    GetRegion()->Assign(r);
  else
    FRegion.reset();
}

void TKivFilter::CalcLines(TBitmap* bitmap) {
  KivCalcLines(ScanLines, bitmap);
}

void TKivFilter::Apply(TBitmap* bitmap) {
  bitmap->Make24();
  const int w = bitmap->Width(), h = bitmap->Height();
  TRect r{0, 0, w - 1, h - 1};
  if (UsesRegion && FRegion) {
    r.Left = FRegion->Left;
    r.Top = FRegion->Top;
    r.Right = FRegion->Width != 0 ? std::min(w - 1, FRegion->Left + FRegion->Width)
                                  : std::max(FRegion->Left, w - 1);
    r.Bottom = FRegion->Height != 0 ? std::min(h - 1, FRegion->Top + FRegion->Height)
                                    : std::max(FRegion->Top, h - 1);
  }
  Apply(bitmap, r);
}

void TKivFilter::Apply(TBitmap* bitmap, const TRect&) {
  if (!KeepScanLines) CalcLines(bitmap);
}

void TKivFilter::CreateEditor(IFormCreator*, TNotifyCallback onChange) {
  FChanged = std::move(onChange);
}

QString TKivFilter::Description() const {
  return QString::fromLatin1(FilterClassName());
}

void TKivFilter::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TKivFilter*>(source);
  if (!src) return TPersistent::Assign(source);
  Enabled = src->Enabled;
  SetRegion(src->FRegion.get());
}

TConvolveFilter::TConvolveFilter(TFilterItems* list) : TKivFilter(list) {}

void TConvolveFilter::Apply(TBitmap* bitmap, const TRect& rect) {
  TKivFilter::Apply(bitmap, rect);
  const int w = bitmap->Width(), h = bitmap->Height();
  if (w == 0 || h == 0) return;
  float total = 0;
  for (float wt : Weights) total += wt;
  InvTotalWeight = total != 0 ? 1.0f / total : 1.0f;
  TRect r = rect;
  r.Top = std::max(0, r.Top);
  r.Left = std::max(0, r.Left);
  r.Bottom = std::min(h - 1, r.Bottom);
  r.Right = std::min(w - 1, r.Right);
  if (r.Bottom - r.Top < 2 || r.Right - r.Left < 2) return;
  const int iw = r.Right - r.Left - 1, ih = r.Bottom - r.Top - 1;
  std::vector<uint8_t> out(size_t(iw) * ih * 3);
  for (int y = r.Top + 1; y <= r.Bottom - 1; ++y) {
    const TRGB* rows[3] = {ScanLines[y - 1], ScanLines[y], ScanLines[y + 1]};
    for (int x = r.Left + 1; x <= r.Right - 1; ++x) {
      float sb = 0, sg = 0, sr = 0;
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          const TRGB& px = rows[j][x - 1 + i];
          const float wt = Weights[j * 3 + i];
          sb += wt * px.Blue;
          sg += wt * px.Green;
          sr += wt * px.Red;
        }
      uint8_t* o = &out[(size_t(y - r.Top - 1) * iw + (x - r.Left - 1)) * 3];
      o[0] = uint8_t(std::clamp(int(Round(sb * InvTotalWeight)), 0, 255));
      o[1] = uint8_t(std::clamp(int(Round(sg * InvTotalWeight)), 0, 255));
      o[2] = uint8_t(std::clamp(int(Round(sr * InvTotalWeight)), 0, 255));
    }
  }
  for (int y = 0; y < ih; ++y) {
    TRGB* row = ScanLines[r.Top + 1 + y];
    for (int x = 0; x < iw; ++x) {
      const uint8_t* o = &out[(size_t(y) * iw + x) * 3];
      row[r.Left + 1 + x] = TRGB{o[0], o[1], o[2]};
    }
  }
}

TBlurFilter::TBlurFilter(TFilterItems* list) : TConvolveFilter(list) {}

void TBlurFilter::Apply(TBitmap* bitmap, const TRect& r) {
  for (float& w : Weights) w = 1;
  Weights[4] = float(Amount);
  CalcLines(bitmap);
  KeepScanLines = true;
  for (int i = 0; i < Steps; ++i) TConvolveFilter::Apply(bitmap, r);
  KeepScanLines = false;
  ScanLines.clear();
}

void TBlurFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddScroll(QStringLiteral("Steps"), 1, 20);
  creator->AddScroll(QStringLiteral("Amount"), 0, 50);
}

void TBlurFilter::Assign(const TPersistent* src) {
  TConvolveFilter::Assign(src);
  if (auto* b = dynamic_cast<const TBlurFilter*>(src)) {
    Amount = b->Amount;
    Steps = b->Steps;
  }
}

void TFilterItems::ApplyTo(TBitmap* bitmap) {
  for (auto& f : FItems)
    if (f->Enabled) f->Apply(bitmap);
}

void TFilterItems::Assign(const TFilterItems* src) {
  if (src == this) return;
  FItems.clear();
  if (!src) return;
  for (const auto& f : src->FItems) {
    auto n = f->NewSame();
    n->Assign(f.get());
    FItems.push_back(std::move(n));
  }
}

void TFilterItems::Assign(const TPersistent* src) {
  if (!src) {
    Assign(static_cast<const TFilterItems*>(nullptr));
    return;
  }
  if (auto* list = dynamic_cast<const TFilterItems*>(src)) {
    Assign(list);
    return;
  }
  TPersistent::Assign(src);
}

namespace {
QMap<QString, TKivFilterFactory>& FilterRegistry() {
  static QMap<QString, TKivFilterFactory> reg;
  return reg;
}
}  // namespace

void KivRegisterFilter(const char* className, TKivFilterFactory factory) {
  FilterRegistry().insert(QString::fromLatin1(className).toUpper(), factory);
}

void KivUnRegisterFilter(const char* className) {
  FilterRegistry().remove(QString::fromLatin1(className).toUpper());
}

std::unique_ptr<TKivFilter> KivCreateFilter(const QString& className) {
  auto it = FilterRegistry().find(className.toUpper());
  if (it == FilterRegistry().end()) return nullptr;
  return it.value()();
}

// ---------------------------------------------------------------- pictures

TKivPicture::~TKivPicture() = default;

TFilterItems* TKivPicture::GetFilters() {
  if (!FFilters) FFilters = std::make_unique<TFilterItems>();
  return FFilters.get();
}

void TKivPicture::SetFilters(const TFilterItems* f) {
  if (f)
    GetFilters()->Assign(f);
  else
    FFilters.reset();
}

const TGraphic* TKivPicture::Filtered() {
  if (!FFilters || FFilters->Count() == 0 || !HasGraphic()) return Graphic();
  if (!FFilteredBitmap) FFilteredBitmap = std::make_unique<TBitmap>();
  const QImage& source = Graphic()->Image();
  FFilteredBitmap->SetImage(source);
  FFilteredBitmap->Make24();
  FFilters->ApplyTo(FFilteredBitmap.get());
  // The filters work on colours only: the picture keeps its alpha and its transparency. Made
  // opaque, its clear parts would cover what lies under the picture in black.
  if (source.hasAlphaChannel() && FFilteredBitmap->Image().size() == source.size()) {
    QImage withAlpha = FFilteredBitmap->Image().convertToFormat(QImage::Format_ARGB32);
    withAlpha.setAlphaChannel(source.convertToFormat(QImage::Format_Alpha8));
    FFilteredBitmap->SetImage(withAlpha);
  }
  FFilteredBitmap->AssignTransparency(*Graphic());
  return FFilteredBitmap.get();
}

void TKivPicture::AssignPicture(const TPicture* src) {
  if (auto* kp = dynamic_cast<const TKivPicture*>(src)) {
    if (kp->FFilters)
      GetFilters()->Assign(kp->FFilters.get());
    else
      FFilters.reset();
  }
  TPicture::AssignPicture(src);
}

// ---------------------------------------------------------------- resampling

namespace {
double Lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1;
  if (x >= 3) return 0;
  const double px = M_PI * x;
  return std::sin(px) / px * std::sin(px / 3) / (px / 3);
}
double Triangle(double x) {
  x = std::fabs(x);
  return x < 1 ? 1 - x : 0;
}

struct Contrib {
  int index;
  int weight;
};

std::vector<std::vector<Contrib>> Contributions(int srcSize, int dstSize, bool quality) {
  const double support = quality ? 3 : 1;
  const double scale = double(srcSize - 1) / (dstSize - 1);
  const double widen = scale > 1 ? scale : 1;  // shrinking widens the kernel
  std::vector<std::vector<Contrib>> out(dstSize);
  for (int i = 0; i < dstSize; ++i) {
    const double center = i * scale;
    const double width = support * widen;
    const int left = int(std::floor(center - width)), right = int(std::ceil(center + width));
    for (int j = left; j <= right; ++j) {
      const double x = (center - j) / widen;
      const double f = (quality ? Lanczos3(x) : Triangle(x)) / widen;
      const int w = int(Round(f * 1024));
      if (w == 0) continue;
      int k = j;
      if (k < 0) k = -k;
      if (k >= srcSize) k = 2 * srcSize - k - 1;
      k = std::clamp(k, 0, srcSize - 1);
      out[i].push_back({k, w});
    }
  }
  return out;
}
}  // namespace

void SmoothStretch(TBitmap* source, TBitmap* destination, TSmoothStretchOption option) {
  if (!source || !destination) return;
  if (source->Width() <= 1 || source->Height() <= 1 || destination->Width() <= 1 ||
      destination->Height() <= 1)
    return;
  source->Make24();
  destination->Make24();
  const int sw = source->Width(), sh = source->Height(), dw = destination->Width(),
            dh = destination->Height();
  const bool q = option == ssBestQuality;
  QImage work(dw, sh, QImage::Format_BGR888);
  const auto cx = Contributions(sw, dw, q);
  for (int y = 0; y < sh; ++y) {
    const uchar* s = source->Image().constScanLine(y);
    uchar* d = work.scanLine(y);
    for (int x = 0; x < dw; ++x)
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (const auto& c : cx[x]) sum += c.weight * s[c.index * 3 + k];
        d[x * 3 + k] = uchar(std::clamp(sum / 1024, 0, 255));
      }
  }
  const auto cy = Contributions(sh, dh, q);
  QImage& dst = destination->Image();
  for (int y = 0; y < dh; ++y) {
    uchar* d = dst.scanLine(y);
    for (int x = 0; x < dw; ++x)
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (const auto& c : cy[y]) sum += c.weight * work.constScanLine(c.index)[x * 3 + k];
        d[x * 3 + k] = uchar(std::clamp(sum / 1024, 0, 255));
      }
  }
}
