// Series persistence: the custom stream properties of the series and the "Data" point stream.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "Cp1251.h"
#include "KiEngineFunction.h"
#include "KiEngineMarks.h"
#include "KiEnginePanel.h"
#include "KiEngineSeries.h"
#include "ScopeGuard.h"

namespace {

constexpr KivFormatFlag Flag(TKivFormatFlagItem item) {
  return static_cast<KivFormatFlag>(1u << item);
}

// Gathers little-endian fields in a buffer of fixed size and hands each full buffer to the
// stream, so that the points of a long series never wait whole in memory.
class TDataWriter {
 public:
  static constexpr size_t kChunk = 256 * 1024;
  explicit TDataWriter(TStream& stream) : FStream(stream), FOut(new uint8_t[kChunk]) {}
  void Byte(uint8_t b) { Raw(&b, 1); }
  void Int32(int32_t v) { Raw(&v, 4); }
  void Double(double v) { Raw(&v, 8); }
  void Raw(const void* p, size_t n) {
    if (kChunk - FPos < n) {
      Flush();
      if (n > kChunk) {
        FStream.WriteBuffer(p, static_cast<int64_t>(n));
        return;
      }
    }
    std::memcpy(FOut.get() + FPos, p, n);
    FPos += n;
  }
  // Room for at least n bytes (n at most kChunk), written in place and then passed with Advance.
  uint8_t* Room(size_t n) {
    if (kChunk - FPos < n) Flush();
    return FOut.get() + FPos;
  }
  size_t Space() const { return kChunk - FPos; }
  void Advance(size_t n) { FPos += n; }
  void Flush() {
    FStream.WriteBuffer(FOut.get(), static_cast<int64_t>(FPos));
    FPos = 0;
  }

 private:
  TStream& FStream;
  std::unique_ptr<uint8_t[]> FOut;  // not zeroed: every byte handed on was written first
  size_t FPos = 0;
};

// Reads little-endian fields; a payload that ends early is the stream's read error.
class TDataReader {
 public:
  TDataReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  const uint8_t* Take(size_t n) {
    if (FSize - FPos < n) throw EReadError("Stream read error");
    const uint8_t* p = FData + FPos;
    FPos += n;
    return p;
  }
  // The next n bytes without consuming them, or null when fewer remain.
  const uint8_t* Peek(size_t n) const { return FSize - FPos < n ? nullptr : FData + FPos; }
  void Skip(size_t n) { FPos += n; }
  size_t Remaining() const { return FSize - FPos; }
  uint8_t Byte() { return *Take(1); }
  int32_t Int32() {
    int32_t v;
    std::memcpy(&v, Take(4), 4);
    return v;
  }
  double Double() {
    double v;
    std::memcpy(&v, Take(8), 8);
    return v;
  }

 private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

// A label as it travels: Windows-1251 bytes, at most 255 of them (the length is one byte).
std::string LabelBytes(const QString& label) {
  std::string bytes;
  Utf8ToCp1251(label.toStdString(), bytes);
  if (bytes.size() > 255) bytes.resize(255);
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Content tests. They look at every point: a position, colour or label that lies beyond the
// first points must not be dropped from a save.

bool HasNoMandatoryValues(const TChartSeries* series) {
  if (!series->UseNotMandatory) return false;
  const int n = series->Count();
  if (n == 0) return false;
  const TChartValueList* list = series->NotMandatoryValueList();
  const double* v = list->Values().data();
  for (int i = 0; i < n; ++i)
    if (v[i] != i) return true;
  return false;
}

bool HasColors(const TChartSeries* series) {
  const std::vector<TColor>* colors = series->PointColors();
  if (colors == nullptr) return false;
  const TColor seriesColor = series->GetSeriesColor();
  const size_t n = std::min(colors->size(), static_cast<size_t>(series->Count()));
  for (size_t i = 0; i < n; ++i) {
    const TColor c = (*colors)[i];
    if (c != clDefault && c != seriesColor) return true;
  }
  return false;
}

bool HasLabels(const TChartSeries* series) {
  const TLabelsList& labels = series->PointLabels();
  const int n = std::min(labels.Count(), series->Count());
  for (int i = 0; i < n; ++i)
    if (!labels.GetLabel(i).isEmpty()) return true;
  return false;
}

KivFormatFlag TChartSeries::SeriesGuessContents() {
  KivFormatFlag flags = 0;
  if (HasNoMandatoryValues(this)) flags |= Flag(tfNoMandatory);
  if (HasColors(this)) flags |= Flag(tfColor);
  if (HasLabels(this)) flags |= Flag(tfLabel);
  if (FMarks && FMarks->Positions().ExistCustom()) flags |= Flag(tfMarkPosition);
  return flags;
}

// ---------------------------------------------------------------------------------------------
// "Data"

void TChartSeries::WriteData(TStream& stream) {
  const KivFormatFlag flags = SeriesGuessContents();
  const int n = Count();
  const int extra = FValuesList.Count() - 2;
  const double* mandatory = FMandatory->Values().data();
  const double* notMandatory = FNotMandatory->Values().data();

  // Plain values appended to a stream in memory go in place: the stream grows once to its size
  // instead of doubling (and copying) as the pieces arrive.
  auto* memory = dynamic_cast<TMemoryStream*>(&stream);
  if (memory && extra == 0 && (flags & ~Flag(tfNoMandatory)) == 0 && memory->Position() == memory->Size()) {
    const bool positions = (flags & Flag(tfNoMandatory)) != 0;
    const int64_t record = positions ? 16 : 8;
    const int64_t at = memory->Position();
    memory->SetSize(at + 5 + record * n);
    uint8_t* p = memory->Memory() + at;
    *p++ = static_cast<uint8_t>(flags);
    std::memcpy(p, &n, 4);
    p += 4;
    if (!positions) {
      if (n > 0) std::memcpy(p, mandatory, 8 * static_cast<size_t>(n));
    } else {
      for (int i = 0; i < n; ++i, p += 16) {
        std::memcpy(p, notMandatory + i, 8);
        std::memcpy(p + 8, mandatory + i, 8);
      }
    }
    memory->Seek(0, soEnd);
    return;
  }
  TDataWriter w(stream);
  w.Byte(flags);
  w.Int32(n);

  // The common case, plain values: whole blocks of records at a time.
  if (extra == 0 && (flags & ~Flag(tfNoMandatory)) == 0) {
    if (!(flags & Flag(tfNoMandatory))) {
      w.Flush();
      stream.WriteBuffer(mandatory, 8 * static_cast<int64_t>(n));
      return;
    }
    for (int i = 0; i < n;) {
      uint8_t* p = w.Room(16);
      const int m = static_cast<int>(std::min<size_t>(w.Space() / 16, static_cast<size_t>(n - i)));
      for (int k = 0; k < m; ++k, p += 16) {
        std::memcpy(p, notMandatory + i + k, 8);
        std::memcpy(p + 8, mandatory + i + k, 8);
      }
      w.Advance(16 * static_cast<size_t>(m));
      i += m;
    }
    w.Flush();
    return;
  }

  for (int i = 0; i < n; ++i) {
    if (flags & Flag(tfNoMandatory)) w.Double(notMandatory[i]);
    w.Double(mandatory[i]);
    if (flags & Flag(tfColor)) w.Int32(InternalColor(i));
    if (flags & Flag(tfLabel)) {
      // Longer labels are cut to what the one-byte length can say.
      const std::string bytes = LabelBytes(FLabels.GetLabel(i));
      w.Byte(static_cast<uint8_t>(bytes.size()));
      w.Raw(bytes.data(), bytes.size());
    }
    for (int l = 2; l < FValuesList.Count(); ++l) w.Double(FValuesList[l]->GetValue(i));
    if (flags & Flag(tfMarkPosition)) {
      TSeriesMarkPosition* position = FMarks->Positions().Get(i);
      if (position == nullptr) {
        TSeriesMarkPosition zero;
        FMarks->UsePosition(i, zero);
        position = FMarks->Positions().Get(i);
      }
      uint8_t record[TSeriesMarkPosition::kStreamSize];
      position->WriteRecord(record);
      w.Raw(record, sizeof record);
    }
  }
  w.Flush();
}

namespace {

// The rest of the stream to read from: in place for a memory stream, else copied into owned.
// The copy is not zero-filled first: the read fills it, or fails.
TDataReader ReaderOfRest(TStream& stream, std::unique_ptr<uint8_t[]>& owned) {
  const int64_t remaining = std::max<int64_t>(stream.Size() - stream.Position(), 0);
  if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
    const uint8_t* data = memory->Memory() + memory->Position();
    memory->Seek(0, soEnd);
    return TDataReader(data, static_cast<size_t>(remaining));
  }
  owned.reset(new uint8_t[static_cast<size_t>(remaining)]);
  stream.ReadBuffer(owned.get(), remaining);
  return TDataReader(owned.get(), static_cast<size_t>(remaining));
}

// Walks the point records as ReadData does, failing where it would fail, and keeps nothing.
void CheckDataRecords(TDataReader& r, KivFormatFlag flags, int lists) {
  const int n = std::max(r.Int32(), 0);
  const size_t before = ((flags & Flag(tfNoMandatory)) ? 8 : 0) + 8 + ((flags & Flag(tfColor)) ? 4 : 0);
  const size_t after = 8 * static_cast<size_t>(std::max(lists - 2, 0)) +
                       ((flags & Flag(tfMarkPosition)) ? TSeriesMarkPosition::kStreamSize : 0);
  if (!(flags & Flag(tfLabel))) {
    const size_t record = before + after;
    if (r.Remaining() / record < static_cast<size_t>(n)) throw EReadError("Stream read error");
    r.Skip(record * static_cast<size_t>(n));
    return;
  }
  for (int i = 0; i < n; ++i) {
    r.Take(before);
    r.Take(r.Byte());
    r.Take(after);
  }
}

// Records of fixed size (no labels) need no reading to be checked: the flags, the count and
// the length of the rest tell whether they are all there. True when the stream was checked
// that way and now stands past the points; false when the records must be walked.
bool CheckFixedRecords(TStream& stream, int lists) {
  const int64_t start = stream.Position();
  const int64_t size = stream.Size() - start;
  uint8_t head[5];
  if (size < 5) return false;
  stream.ReadBuffer(head, 5);
  const KivFormatFlag flags = head[0];
  if (flags & Flag(tfLabel)) {
    stream.SetPosition(start);
    return false;
  }
  int32_t count;
  std::memcpy(&count, head + 1, 4);
  const size_t n = static_cast<size_t>(std::max(count, 0));
  const size_t record = ((flags & Flag(tfNoMandatory)) ? 8 : 0) + 8 + ((flags & Flag(tfColor)) ? 4 : 0) +
                        8 * static_cast<size_t>(std::max(lists - 2, 0)) +
                        ((flags & Flag(tfMarkPosition)) ? TSeriesMarkPosition::kStreamSize : 0);
  if (static_cast<size_t>(size - 5) / record < n) throw EReadError("Stream read error");
  stream.SetPosition(start + 5 + static_cast<int64_t>(record * n));
  return true;
}

}  // namespace

void TChartSeries::ReadData(TStream& stream) {
  const bool checkOnly = FParentChart != nullptr && FParentChart->LoadCheckOnly;
  if (checkOnly && CheckFixedRecords(stream, FValuesList.Count())) return;
  std::unique_ptr<uint8_t[]> owned;
  const int64_t start = stream.Position();
  const int lists = FValuesList.Count();
  // A stream not in memory is read in pieces as long as its points are plain values in order
  // (most of a chart file): each piece is still in the cache when its values go to the lists,
  // instead of the whole payload being copied out first and walked again.
  uint8_t head[5];
  bool pieces = false;
  if (!checkOnly && !OnBeforeAdd && lists == 2 && FX->Order() != loDescending &&
      dynamic_cast<TMemoryStream*>(&stream) == nullptr && stream.Size() - start >= 5) {
    stream.ReadBuffer(head, 5);
    pieces = (head[0] & ~Flag(tfNoMandatory)) == 0;
    if (!pieces) stream.SetPosition(start);
  }
  // r holds the bytes from rStart on (all of them, or the rest after the pieces).
  TDataReader r(nullptr, 0);
  int64_t rStart = start;
  size_t size = 0;
  const auto readRest = [&] {
    rStart = stream.Position();
    r = ReaderOfRest(stream, owned);
    size = r.Remaining();
  };
  if (!pieces) readRest();
  // The stream stays just past this series' points: more may follow.
  sysutils::ScopeGuard after(
      [&] { stream.SetPosition(rStart + static_cast<int64_t>(size - r.Remaining())); });
  if (!checkOnly) Clear();
  const KivFormatFlag flags = pieces ? head[0] : r.Byte();
  if (checkOnly) return CheckDataRecords(r, flags, FValuesList.Count());
  int32_t count;
  if (pieces)
    std::memcpy(&count, head + 1, 4);
  else
    count = r.Int32();
  const int n = std::max(count, 0);
  const bool horizontal = FMandatory != FY;
  const int64_t available =
      pieces ? std::max<int64_t>(stream.Size() - stream.Position(), 0) : static_cast<int64_t>(r.Remaining());

  BeginUpdate();
  sysutils::ScopeGuard end([this] { EndUpdate(); });

  // Points that arrive in order are appended straight into the lists; the rest (and a series
  // that vets its points) go through AddXY.
  std::optional<TValueAppender> append;
  if (!OnBeforeAdd) {
    append.emplace(FValuesList);
    append->Reserve(std::min<size_t>(static_cast<size_t>(n), static_cast<size_t>(available) / 8 + 1));
  }
  const int xList = FValuesList.IndexOf(FX), yList = FValuesList.IndexOf(FY);
  const int positionList = FValuesList.IndexOf(FNotMandatory);

  // The common case, plain X and Y values in order, in one tight loop.
  int i = 0;
  if (append && lists == 2 && (flags & ~Flag(tfNoMandatory)) == 0 && FX->Order() != loDescending) {
    const bool positions = (flags & Flag(tfNoMandatory)) != 0;
    const size_t record = positions ? 16 : 8;
    double* xs = append->Data(xList) + append->Count();
    double* ys = append->Data(yList) + append->Count();
    const bool ordered = FX->Order() == loAscending;
    double last = -std::numeric_limits<double>::infinity();
    // Records from p on as points base, base + 1, ...; stops at a value that is not finite or a
    // point out of order, which the loop below takes.
    const auto take = [&](const uint8_t* p, size_t count, size_t base) {
      size_t k = 0;
      for (; k < count; ++k, p += record) {
        double first = static_cast<double>(base + k), second;
        if (positions) std::memcpy(&first, p, 8);
        std::memcpy(&second, p + (positions ? 8 : 0), 8);
        if (!std::isfinite(first) || !std::isfinite(second)) break;
        double x = first, y = second;
        if (horizontal) std::swap(x, y);
        if (ordered && x < last) break;
        last = x;
        xs[base + k] = x;
        ys[base + k] = y;
      }
      return k;
    };
    // Whole records present, so that the loop needs no bounds check of its own.
    const size_t whole =
        std::min({static_cast<size_t>(n), append->Room(), static_cast<size_t>(available) / record});
    size_t taken = 0;
    if (pieces) {
      constexpr size_t kPiece = 256 * 1024;
      const size_t perPiece = kPiece / record;
      std::unique_ptr<uint8_t[]> piece(new uint8_t[perPiece * record]);
      while (taken < whole) {
        const size_t m = std::min(perPiece, whole - taken);
        stream.ReadBuffer(piece.get(), static_cast<int64_t>(m * record));
        const size_t k = take(piece.get(), m, taken);
        taken += k;
        if (k < m) {
          // The rest, from the point that stopped the loop on, is read as a whole below.
          stream.Seek(-static_cast<int64_t>((m - k) * record), soCurrent);
          break;
        }
      }
      append->Advance(taken);
      readRest();
    } else {
      taken = take(r.Peek(0), whole, 0);
      append->Advance(taken);
      r.Skip(taken * record);
    }
    i = static_cast<int>(taken);
  } else if (pieces) {
    readRest();
  }

  std::vector<double> point(static_cast<size_t>(lists));
  for (; i < n; ++i) {
    double first = (flags & Flag(tfNoMandatory)) ? r.Double() : i;
    double second = r.Double();
    TColor color = (flags & Flag(tfColor)) ? r.Int32() : clDefault;
    QString label;
    if (flags & Flag(tfLabel)) {
      const uint8_t length = r.Byte();
      const uint8_t* bytes = r.Take(length);
      label = QString::fromStdString(Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes), length)));
    }
    // A damaged file may carry NaN or infinities; such a point is kept as a null point at a
    // finite place so that nothing non-finite reaches the pixel arithmetic.
    bool bad = !std::isfinite(first) || !std::isfinite(second);
    for (int l = 2; l < lists; ++l) {
      double v = r.Double();
      if (!std::isfinite(v)) {
        v = 0;
        bad = true;
      }
      point[static_cast<size_t>(l)] = v;
      FValuesList[l]->StageValue(v);
    }
    if (!std::isfinite(second)) second = 0;
    if (!std::isfinite(first)) {
      const int count = append ? append->Count() : FNotMandatory->Count();
      first = count <= 0 ? 0 : append ? append->At(positionList, count - 1) : FNotMandatory->GetValue(count - 1);
    }
    if (bad) color = clNone;
    double x = first, y = second;
    if (horizontal) std::swap(x, y);

    if (append) {
      const int appended = append->Count();
      const TChartListOrder order = FX->Order();
      const double last = appended > 0 ? append->At(xList, appended - 1) : x;
      const bool inOrder = order == loNone || (order == loAscending && x >= last) ||
                           (order == loDescending && x <= last);
      if (inOrder) {
        point[static_cast<size_t>(xList)] = x;
        point[static_cast<size_t>(yList)] = y;
        append->Push(point);
        if (FColors) {
          FColors->push_back(color);
        } else if (color != clDefault) {
          FColors = std::make_unique<std::vector<TColor>>(static_cast<size_t>(appended), clDefault);
          FColors->push_back(color);
        }
        if (!label.isEmpty() || !FLabels.Empty()) FLabels.InsertLabel(appended, label);
      } else {
        append.reset();  // the counts are set; from here on every point takes the ordered insert
      }
    }
    if (!append) {
      // A type's own AddXY stages its defaults for the extra lists (a Gantt task starts
      // unlinked); the file's values are the ones to keep.
      const int index = AddXY(x, y, label, color);
      if (index >= 0)
        for (int l = 2; l < lists; ++l) FValuesList[l]->EditValues()[static_cast<size_t>(index)] = point[size_t(l)];
    }
    if (flags & Flag(tfMarkPosition)) {
      auto position = std::make_unique<TSeriesMarkPosition>();
      position->ReadRecord(r.Take(TSeriesMarkPosition::kStreamSize));
      FMarks->Positions().Append(std::move(position));
    }
  }
  HasManualData = true;
}

bool TChartSeries::ShouldWriteData() const {
  return SaveDataAlways || (HasManualData && !SaveDataNever);
}

// ---------------------------------------------------------------------------------------------
// Custom properties

void TChartSeries::DefineProperties(TFiler& filer) {
  TCustomChartSeries::DefineProperties(filer);
  filer.DefineProperty(
      "DataSources", [this](TReader& r) { ReadDataSources(r); }, [this](TWriter& w) { WriteDataSources(w); },
      FDataSources.Count() > 1);
  const int horizIndex =
      FCustomHorizAxis != nullptr && FParentChart != nullptr ? FParentChart->CustomAxisIndex(FCustomHorizAxis) : -1;
  const int vertIndex =
      FCustomVertAxis != nullptr && FParentChart != nullptr ? FParentChart->CustomAxisIndex(FCustomVertAxis) : -1;
  filer.DefineProperty(
      "CustomHorizAxis", [this](TReader& r) { ReadCustomAxis(r, true); },
      [horizIndex](TWriter& w) { w.WriteInteger(horizIndex); }, horizIndex >= 0);
  filer.DefineProperty(
      "CustomVertAxis", [this](TReader& r) { ReadCustomAxis(r, false); },
      [vertIndex](TWriter& w) { w.WriteInteger(vertIndex); }, vertIndex >= 0);
  filer.DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, ShouldWriteData());
}

void TChartSeries::ReadDataSources(TReader& reader) {
  FTempDataSources = std::make_unique<std::vector<std::string>>();
  reader.ReadListBegin();
  while (!reader.EndOfList()) FTempDataSources->push_back(reader.ReadString());
  reader.ReadListEnd();
}

void TChartSeries::WriteDataSources(TWriter& writer) {
  writer.WriteListBegin();
  for (TComponent* source : FDataSources) writer.WriteString(source->Name());
  writer.WriteListEnd();
}

void TChartSeries::ReadCustomAxis(TReader& reader, bool horizontal) {
  const int index = reader.ReadInteger();
  (horizontal ? FCustomHorizAxisIndex : FCustomVertAxisIndex) = index;
}

void TChartSeries::Loaded() {
  TCustomChartSeries::Loaded();
  if (FParentChart != nullptr) {
    if (FCustomHorizAxisIndex >= 0) SetCustomHorizAxis(FParentChart->CustomAxis(FCustomHorizAxisIndex));
    if (FCustomVertAxisIndex >= 0) SetCustomVertAxis(FParentChart->CustomAxis(FCustomVertAxisIndex));
  }
  FCustomHorizAxisIndex = FCustomVertAxisIndex = -1;
  if (FTempDataSources) {
    std::unique_ptr<std::vector<std::string>> names = std::move(FTempDataSources);
    if (!names->empty()) {
      FDataSources.FItems.clear();
      for (const std::string& name : *names)
        if (Owner() != nullptr)
          if (TComponent* c = Owner()->FindComponent(name)) InternalAddDataSource(c);
    }
  }
  // A function that cannot compute from the file's points leaves its series empty, with the
  // reason kept by the function: the rest of the chart still opens.
  try {
    CheckDataSource();
  } catch (const std::exception&) {
    if (FFunction == nullptr || FFunction->CalculationError().isEmpty()) throw;
  }
}
