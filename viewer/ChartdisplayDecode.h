#pragma once
// Decoding of the archive's page image into one time array and one value array per measuring
// channel, with the record layout of the device family. Nothing here knows a chart: the chart
// displays hand the arrays to their series.
#include <array>
#include <cstdint>
#include <vector>

#include "Modbusstelvanfat.h"
#include "SysUtils.h"
#include "Timeunit.h"

// How the records of a family's pages are laid out.
enum class TRecordFamily {
  None,     // layout only, no data
  Stelvan,  // device types 5 and 6: two channels, 8-byte records
  Vantor,   // device type 10: up to seven channels, record size and channel mask in each page record
};
TRecordFamily FamilyOfDevice(uint8_t deviceType);
// Channels a family's display shows.
int ChannelsOf(TRecordFamily family);

constexpr int StelvanChannels = 2;
constexpr int VantorChannels = 7;

// The values of one channel in recording order; X and Y always have the same length.
struct TChannelValues {
  std::vector<double> X;  // TDateTime of each record, or its angle in the polar presentation
  std::vector<double> Y;
  size_t Count() const { return Y.size(); }
};

// Where the floats of one page's records go.
struct TRecordLayout {
  unsigned RecordSize = 0;             // bytes per record; 0: the page holds nothing readable
  unsigned Floats = 0;                 // floats kept per record, from the record's start
  std::array<uint8_t, 7> Channel{};    // channel of float position k < Floats
  uint8_t PresentMask = 0;             // channels the page declares present (bit n: channel n)
};
// Type 10: the k-th float goes to the k-th set bit's channel, a float past the set bits to
// channel k; floats that would go to channel 7 or above have no channel and are dropped, and a
// record size below 4 holds no float at all.
TRecordLayout LayoutOf(const TDFPageRecord& page, TRecordFamily family);

// An infinity becomes the largest single float with its sign, a NaN the largest positive one.
double SanitizeFloat(float value);

// A page holds records when 16 < FillPointer <= 528 and it belongs to a volume.
bool PageHoldsRecords(const TDFPageRecord& page);

// The page numbers of the image that hold records, oldest first. The ring starts at the first
// page of the lowest volume met after a page of another volume; when every page belongs to one
// volume, at the first page after the longest run of pages without records.
// Once the recorder has gone round its ring, the newest pages stand at the low page numbers:
// taken in page-number order, the chart and every export would run backwards in time there.
std::vector<uint16_t> RingOrder(const TDFPageRecord* pages);
// first .. last in ring order (the span wraps from 8191 to 0).
std::vector<uint16_t> VolumeSpan(uint16_t first, uint16_t last);

// The polar presentation of one volume: X is the angle in degrees along the volume's time span.
struct TPolarSpan {
  uint32_t Volume = 0;
  TDateTime Start = 0;
  TDateTime End = 0;
};

struct TDecodedArchive {
  std::vector<TChannelValues> Channels;
  uint8_t PresentMask = 0;  // channels present in the last page decoded
};

// Decodes pages in the given order. The time base of a run of pages comes from the run's first
// page (its stamp and record period) and advances one period per record; it starts again at
// every page of another volume and at every page that does not follow the one before in the ring.
class TArchiveDecoder {
 public:
  TArchiveDecoder(const THWTime& time, bool versionFlag) : FTime(time), FVersionFlag(versionFlag) {}

  // With a polar span only the pages of that volume are decoded.
  TDecodedArchive Decode(const TDFPageRecord* pages, const std::vector<uint16_t>& order,
                         TRecordFamily family, const TPolarSpan* polar = nullptr) const;

 private:
  const THWTime& FTime;
  bool FVersionFlag;
};
