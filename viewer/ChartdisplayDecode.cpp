#include "ChartdisplayDecode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>

#include "ArchivePages.h"

namespace {
constexpr uint32_t NoVolume = 0xFFFFFFFF;

bool OneFloatPerChannel(const TRecordLayout& layout) {
  unsigned seen = 0;
  for (unsigned k = 0; k < layout.Floats; ++k) seen |= 1u << layout.Channel[k];
  return static_cast<unsigned>(std::popcount(seen)) == layout.Floats;
}

uint16_t NextPage(uint16_t page) {
  return static_cast<uint16_t>((page + 1) & RingMask);
}

// A page taken for decoding, with what the counting pass found out about it.
struct TTakenPage {
  uint16_t Page;
  bool Restart;  // the time base starts again from this page's own stamp
  unsigned Records;
  TRecordLayout Layout;
};
}  // namespace

TRecordFamily FamilyOfDevice(uint8_t deviceType) {
  switch (deviceType) {
    case 5:
    case 6:
      return TRecordFamily::Stelvan;
    case 10:
      return TRecordFamily::Vantor;
    default:
      return TRecordFamily::None;
  }
}

int ChannelsOf(TRecordFamily family) {
  switch (family) {
    case TRecordFamily::Stelvan:
      return StelvanChannels;
    case TRecordFamily::Vantor:
      return VantorChannels;
    default:
      return 0;
  }
}

TRecordLayout LayoutOf(const TDFPageRecord& page, TRecordFamily family) {
  TRecordLayout layout;
  switch (family) {
    case TRecordFamily::Stelvan:
      layout.RecordSize = 8;
      layout.Floats = 2;
      layout.Channel[0] = 0;
      layout.Channel[1] = 1;
      layout.PresentMask = 0x03;
      break;
    case TRecordFamily::Vantor: {
      if (page.RecordSize < 4) break;  // no float fits: nothing to read, nothing to divide by
      layout.RecordSize = page.RecordSize;
      layout.PresentMask = page.ChannelMask & 0x7F;
      layout.Floats = std::min<unsigned>(page.RecordSize / 4, VantorChannels);
      unsigned k = 0;
      for (unsigned b = 0; b < VantorChannels; ++b)
        if (layout.PresentMask & (1u << b)) layout.Channel[k++] = static_cast<uint8_t>(b);
      // Floats past the declared channels go to the channel of their own position.
      for (; k < layout.Floats; ++k) layout.Channel[k] = static_cast<uint8_t>(k);
      break;
    }
    case TRecordFamily::None:
      break;
  }
  return layout;
}

double SanitizeFloat(float value) {
  constexpr double largest = std::numeric_limits<float>::max();
  if (std::isfinite(value)) return value;
  if (std::isnan(value)) return largest;
  return std::signbit(value) ? -largest : largest;
}

bool PageHoldsRecords(const TDFPageRecord& page) {
  return page.FillPointer > HeaderSize && page.FillPointer <= PageSize && page.VolumeNumber != NoVolume;
}

std::vector<uint16_t> RingOrder(const TDFPageRecord* pages) {
  std::vector<uint16_t> order;
  int lastValid = -1;
  uint32_t lowest = NoVolume;
  for (unsigned p = 0; p < PageCount; ++p) {
    if (!PageHoldsRecords(pages[p])) continue;
    lastValid = static_cast<int>(p);
    const uint32_t volume = pages[p].VolumeNumber;  // a packed field: no reference to it
    lowest = std::min(lowest, volume);
  }
  if (lastValid < 0) return order;

  // Recording runs through the ring in rising volume numbers: the oldest page is where the
  // lowest volume begins, right after a page of another volume (the newest one).
  int start = -1;
  uint32_t before = pages[lastValid].VolumeNumber;
  for (unsigned p = 0; p < PageCount && start < 0; ++p) {
    if (!PageHoldsRecords(pages[p])) continue;
    if (pages[p].VolumeNumber == lowest && before != lowest) start = static_cast<int>(p);
    before = pages[p].VolumeNumber;
  }
  if (start < 0) {
    // One volume only: it starts after the widest stretch of pages without records.
    unsigned run = 0, widest = 0;
    start = 0;
    for (unsigned i = 1; i <= PageCount; ++i) {
      const unsigned p = (static_cast<unsigned>(lastValid) + i) & RingMask;
      if (!PageHoldsRecords(pages[p])) {
        ++run;
        continue;
      }
      if (run > widest) {
        widest = run;
        start = static_cast<int>(p);
      }
      run = 0;
    }
  }
  order.reserve(PageCount);
  for (unsigned i = 0; i < PageCount; ++i) {
    const uint16_t p = static_cast<uint16_t>((static_cast<unsigned>(start) + i) & RingMask);
    if (PageHoldsRecords(pages[p])) order.push_back(p);
  }
  return order;
}

std::vector<uint16_t> VolumeSpan(uint16_t first, uint16_t last) {
  const unsigned count = ((last - first) & RingMask) + 1u;
  std::vector<uint16_t> span(count);
  for (unsigned i = 0; i < count; ++i) span[i] = static_cast<uint16_t>((first + i) & RingMask);
  return span;
}

namespace {
// The pages a decode takes, in order, and how many values each channel gets from them.
struct TPagePlan {
  std::vector<TTakenPage> Pages;
  std::array<size_t, VantorChannels> Counts{};
  uint8_t PresentMask = 0;  // of the last page taken
};

TPagePlan PlanPages(const TDFPageRecord* pages, const std::vector<uint16_t>& order, TRecordFamily family,
                    const TPolarSpan* polar) {
  TPagePlan plan;
  plan.Pages.reserve(order.size());
  int previous = -1;
  uint32_t previousVolume = NoVolume;
  for (uint16_t p : order) {
    p &= RingMask;
    const TDFPageRecord& page = pages[p];
    if (!PageHoldsRecords(page)) continue;
    if (polar && page.VolumeNumber != polar->Volume) continue;
    const TRecordLayout layout = LayoutOf(page, family);
    if (layout.RecordSize == 0) continue;
    // A page after a gap (pages without records between) takes its own time stamp: continued from
    // the page before the gap, its records would be dated as if the recording had not stopped.
    const bool restart =
        previous < 0 || page.VolumeNumber != previousVolume || p != NextPage(static_cast<uint16_t>(previous));
    previous = p;
    previousVolume = page.VolumeNumber;
    // FillPointer <= 528 and RecordSize >= 4: at most 128 records, all inside the page.
    const unsigned records = (page.FillPointer - HeaderSize) / layout.RecordSize;
    for (unsigned k = 0; k < layout.Floats; ++k) plan.Counts[layout.Channel[k]] += records;
    plan.PresentMask = layout.PresentMask;
    plan.Pages.push_back({p, restart, records, layout});
  }
  return plan;
}

// SanitizeFloat with the common case, a finite value, inline.
inline double Sanitized(float value) {
  return std::isfinite(value) ? static_cast<double>(value) : SanitizeFloat(value);
}

// The floats at one position of a page's records, read as doubles as they stand (NaNs and
// infinities included). Handed to a vector's insert, the values are built in place at the end:
// one capacity check for the whole run, and no zeroing of the room before it is written.
class TFieldReader {
 public:
  // Random access, so that the insert measures a run by subtraction instead of walking it.
  using iterator_category = std::random_access_iterator_tag;
  using value_type = double;
  using difference_type = std::ptrdiff_t;
  using pointer = const double*;
  using reference = double;

  TFieldReader(const uint8_t* at, unsigned stride) : FAt(at), FStride(stride) {}
  double operator*() const {
    float value;
    std::memcpy(&value, FAt, sizeof value);
    return value;
  }
  double operator[](difference_type n) const { return *(*this + n); }
  TFieldReader& operator++() {
    FAt += FStride;
    return *this;
  }
  TFieldReader operator++(int) {
    TFieldReader before = *this;
    FAt += FStride;
    return before;
  }
  TFieldReader& operator--() {
    FAt -= FStride;
    return *this;
  }
  TFieldReader operator--(int) {
    TFieldReader before = *this;
    FAt -= FStride;
    return before;
  }
  TFieldReader& operator+=(difference_type n) {
    FAt += n * static_cast<difference_type>(FStride);
    return *this;
  }
  TFieldReader& operator-=(difference_type n) { return *this += -n; }
  friend TFieldReader operator+(TFieldReader it, difference_type n) { return it += n; }
  friend TFieldReader operator+(difference_type n, TFieldReader it) { return it += n; }
  friend TFieldReader operator-(TFieldReader it, difference_type n) { return it -= n; }
  friend difference_type operator-(const TFieldReader& a, const TFieldReader& b) {
    return (a.FAt - b.FAt) / static_cast<difference_type>(a.FStride);
  }
  friend auto operator<=>(const TFieldReader& a, const TFieldReader& b) { return a.FAt <=> b.FAt; }
  bool operator==(const TFieldReader& other) const { return FAt == other.FAt; }

 private:
  const uint8_t* FAt;
  unsigned FStride;
};

// Whether any of the n floats at field (stride bytes apart) is a NaN or an infinity: all its
// exponent bits set.
bool AnySpecial(const uint8_t* field, unsigned stride, unsigned n) {
  unsigned specials = 0;
  for (unsigned r = 0; r < n; ++r) {
    uint32_t bits;
    std::memcpy(&bits, field + size_t{r} * stride, sizeof bits);
    specials += (bits & 0x7F800000u) == 0x7F800000u;
  }
  return specials != 0;
}

// Appends the records of one page, whose record times are given, to their channels.
void AppendPage(std::vector<TChannelValues>& channels, const TDFPageRecord& page, const TTakenPage& tp,
                const double* times) {
  const TRecordLayout& layout = tp.Layout;
  const uint8_t* records = reinterpret_cast<const uint8_t*>(&page) + HeaderSize;
  if (!OneFloatPerChannel(layout)) {
    // A channel that takes several floats of a record gets them record by record.
    for (unsigned r = 0; r < tp.Records; ++r, records += layout.RecordSize) {
      for (unsigned k = 0; k < layout.Floats; ++k) {
        float value;
        std::memcpy(&value, records + 4 * k, sizeof value);
        TChannelValues& ch = channels[layout.Channel[k]];
        ch.X.push_back(times[r]);
        ch.Y.push_back(Sanitized(value));
      }
    }
    return;
  }
  // Otherwise each float position goes down the records into its channel: long runs of
  // contiguous writes. The rare NaN or infinity is put right afterwards.
  for (unsigned k = 0; k < layout.Floats; ++k) {
    TChannelValues& ch = channels[layout.Channel[k]];
    ch.X.insert(ch.X.end(), times, times + tp.Records);
    const uint8_t* field = records + 4 * k;
    const size_t at = ch.Y.size();
    ch.Y.insert(ch.Y.end(), TFieldReader(field, layout.RecordSize),
                TFieldReader(field + size_t{tp.Records} * layout.RecordSize, layout.RecordSize));
    if (!AnySpecial(field, layout.RecordSize, tp.Records)) continue;
    for (size_t i = at; i < ch.Y.size(); ++i)
      if (!std::isfinite(ch.Y[i])) ch.Y[i] = SanitizeFloat(static_cast<float>(ch.Y[i]));
  }
}
}  // namespace

TDecodedArchive TArchiveDecoder::Decode(const TDFPageRecord* pages, const std::vector<uint16_t>& order,
                                        TRecordFamily family, const TPolarSpan* polar) const {
  TDecodedArchive result;
  result.Channels.resize(static_cast<size_t>(ChannelsOf(family)));
  if (result.Channels.empty()) return result;

  const TPagePlan plan = PlanPages(pages, order, family, polar);
  result.PresentMask = plan.PresentMask;
  // Reserved at the exact size, not resized: each value is written once, with no zero-filling.
  for (size_t c = 0; c < result.Channels.size(); ++c) {
    result.Channels[c].X.reserve(plan.Counts[c]);
    result.Channels[c].Y.reserve(plan.Counts[c]);
  }

  double origin = 0, factor = 1;
  if (polar) {
    origin = polar->Start;
    factor = polar->End > polar->Start ? 360.0 / (polar->End - polar->Start) : 0.0;
  }
  TDateTime t = 0, period = 0;
  std::array<double, 128> times;
  for (const TTakenPage& tp : plan.Pages) {
    const TDFPageRecord& page = pages[tp.Page];
    if (tp.Restart) {
      FTime.GetRecordPeriod(&page, &period, FVersionFlag);
      FTime.DecodeTime(&page, &t);
    }
    for (unsigned r = 0; r < tp.Records; ++r) {
      times[r] = polar ? (t - origin) * factor : t;
      t += period;
    }
    AppendPage(result.Channels, page, tp, times.data());
  }
  return result;
}
