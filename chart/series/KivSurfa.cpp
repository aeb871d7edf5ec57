#include "KivSurfa.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <unordered_set>

#include "ClassesErrors.h"
#include "FloatText.h"
#include "Graphics.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "Streams.h"
#include "KivSeriesUnits.h"

const TEnumInfo KivPaletteStyleInfo("TKivPaletteStyle", {"psPale", "psStrong", "psGrayScale", "psInvGray",
                                                         "psRainbow", "psCustom"});

namespace {
// More cells than this in a regular grid index would take more memory than any real grid
// needs: such data is indexed by its distinct values instead.
constexpr int64_t kMaxRegularCells = int64_t(1) << 26;

// Whether an index of nx by nz positions fits in the cells of the largest regular grid. Room
// kept beyond the points for positions set later (NumXValues by NumZValues, which a file may
// give) is kept only then.
bool IndexFits(int64_t nx, int64_t nz) {
  return (double(nx) + 1) * (double(nz) + 1) <= double(kMaxRegularCells);
}

int Channel(int from, double fraction, int span) {
  return from + int(Round(fraction * span));
}

// The palette's stream form is little-endian, as the values lie in memory here.
static_assert(std::endian::native == std::endian::little,
              "palette entries are streamed as they lie in memory");

template <class T>
void WriteLE(TStream& stream, T value) {
  stream.WriteBuffer(&value, sizeof value);
}

template <class T>
T ReadLE(TStream& stream) {
  T value{};
  stream.ReadBuffer(&value, sizeof value);
  return value;
}
}  // namespace

// ================================================================ palette series

KIV_PROPERTIES(TCustom3DPaletteSeries) {
  return {
      PropMethod("OnGetColor", &Self::OnGetColor),
  };
}

std::vector<TPropInfo> TCustom3DPaletteSeries::PaletteProperties() {
  using S = TCustom3DPaletteSeries;
  return {
      PropColor("EndColor", &S::EndColor, &S::SetEndColor, clWhite),
      PropInt("LegendEvery", &S::LegendEvery, &S::SetLegendEvery, 1),
      PropColor("MidColor", &S::MidColor, &S::SetMidColor, clNone),
      PropFloat("PaletteMin", &S::PaletteMin, &S::SetPaletteMin, 0),
      PropFloat("PaletteStep", &S::PaletteStep, &S::SetPaletteStep, 0),
      PropInt("PaletteSteps", &S::PaletteSteps, &S::SetPaletteSteps, 32),
      PropEnum("PaletteStyle", &S::PaletteStyle, &S::SetPaletteStyle, KivPaletteStyleInfo, psPale),
      PropColor("StartColor", &S::StartColor, &S::SetStartColor, clNavy),
      PropBool("UseColorRange", &S::UseColorRange, &S::SetUseColorRange, true),
      PropBool("UsePalette", &S::UsePalette, &S::SetUsePalette, false),
      PropBool("UsePaletteMin", &S::UsePaletteMin, &S::SetUsePaletteMin, false),
  };
}

TCustom3DPaletteSeries::TCustom3DPaletteSeries(TComponent* owner) : TCustom3DSeries(owner) {
  CalcColorComponents();
}

void TCustom3DPaletteSeries::SetUseColorRange(bool value) {
  SetBooleanProperty(FUseColorRange, value);
  if (value) SetColorEachPoint(false);
}

void TCustom3DPaletteSeries::SetUsePalette(bool value) {
  SetBooleanProperty(FUsePalette, value);
  if (!value) return;
  SetColorEachPoint(false);
  CheckPaletteEmpty();
}

void TCustom3DPaletteSeries::SetStartColor(TColor value) {
  SetColorProperty(FStartColor, value);
  CalcColorComponents();
}

void TCustom3DPaletteSeries::SetMidColor(TColor value) {
  SetColorProperty(FMidColor, value);
  CalcColorComponents();
}

void TCustom3DPaletteSeries::SetEndColor(TColor value) {
  SetColorProperty(FEndColor, value);
  CalcColorComponents();
}

void TCustom3DPaletteSeries::SetPaletteSteps(int value) {
  FPaletteSteps = value;
  CreateDefaultPalette(0);
}

void TCustom3DPaletteSeries::SetPaletteStyle(TKivPaletteStyle value) {
  if (value == FPaletteStyle) return;
  FPaletteStyle = value;
  // A built palette is rebuilt before the next drawing; a custom one is the user's.
  if (value != psCustom) FPalette.clear();
  FPaletteAscending = -1;
  Repaint();
}

void TCustom3DPaletteSeries::SetPaletteMin(double value) {
  FPaletteMin = value;
  CreateDefaultPalette(0);
}

void TCustom3DPaletteSeries::SetPaletteStep(double value) {
  FPaletteStep = value;
  CreateDefaultPalette(0);
}

void TCustom3DPaletteSeries::SetUsePaletteMin(bool value) {
  FUsePaletteMin = value;
  CreateDefaultPalette(0);
}

void TCustom3DPaletteSeries::SetLegendEvery(int value) {
  SetIntegerProperty(FLegendEvery, std::max(1, value));
}

// ---------------------------------------------------------------- building the palette

TColor TCustom3DPaletteSeries::PaletteStyleColor(int i, int steps) const {
  // The pale and strong waves: red moves at half the speed of green and blue.
  constexpr double kRedDivisor = 2.0, kGreenDivisor = 1.0, kBlueDivisor = 1.0;
  auto wave = [&](double a) {
    return RGBColor(int(std::trunc((std::sin(a / kRedDivisor) + 1) * 127)),
                    int(std::trunc((std::sin(a / kGreenDivisor) + 1) * 127)),
                    int(std::trunc((std::cos(a / kBlueDivisor) + 1) * 127)));
  };
  switch (FPaletteStyle) {
    case psPale:
      return wave(i * std::numbers::pi / steps);
    case psStrong:
      return wave(i * 2 * std::numbers::pi / steps);
    case psGrayScale: {
      const int v = int(Round(i * 255.0 / steps));
      return RGBColor(v, v, v);
    }
    case psInvGray: {
      const int v = 255 - int(Round(i * 255.0 / steps));
      return RGBColor(v, v, v);
    }
    case psRainbow:
      // The chart's own palette stays as it is: the rainbow colours are taken directly.
      return RainbowPalette[size_t(i) % RainbowPalette.size()];
    case psCustom:
      break;
  }
  return clBlack;
}

namespace {
// A file may ask for 2^31 steps: some 25 GB of entries, and series that cut every cell at every
// entry would hang. No palette a user sets up comes near this bound; only such values meet it.
constexpr int kMaxPaletteSteps = 1 << 15;
}  // namespace

void TCustom3DPaletteSeries::CreateDefaultPalette(int steps) {
  const int n = std::clamp(steps == 0 ? FPaletteSteps : steps, 0, kMaxPaletteSteps);
  const double minY = PaletteValues()->GetMinValue();
  const double step =
      FPaletteStep != 0 ? FPaletteStep : (PaletteValues()->GetMaxValue() - minY) / std::max(1, n - 1);
  const double start = FUsePaletteMin ? FPaletteMin : minY;
  FPaletteAscending = -1;
  if (FPaletteStyle == psCustom) {
    const size_t oldLength = FPalette.size();
    FPalette.resize(size_t(n));
    for (size_t i = 0; i < FPalette.size(); ++i) {
      FPalette[i].UpToValue = start + double(i) * step;
      if (i >= oldLength && oldLength > 0) FPalette[i].Color = FPalette[i % oldLength].Color;
    }
  } else {
    FPalette.clear();
    // Without a chart there is no rainbow to take colours from.
    if (FPaletteStyle != psRainbow || ParentChart() != nullptr) {
      FPalette.reserve(size_t(n));
      for (int i = 0; i < n; ++i) FPalette.push_back(TGridPalette{start + i * step, PaletteStyleColor(i, n)});
      // In value order, each entry after those of equal value, as adding them one by one would
      // leave them, but without moving the whole palette for each entry when a step from a file
      // runs downward (no number sorts last, as it would be appended).
      std::stable_sort(FPalette.begin(), FPalette.end(), [](const TGridPalette& a, const TGridPalette& b) {
        return !std::isnan(a.UpToValue) && (std::isnan(b.UpToValue) || a.UpToValue < b.UpToValue);
      });
    }
  }
  Repaint();
}

int TCustom3DPaletteSeries::AddPalette(double value, TColor color) {
  const auto at = std::upper_bound(FPalette.begin(), FPalette.end(), value,
                                   [](double v, const TGridPalette& entry) { return v < entry.UpToValue; });
  const auto index = at - FPalette.begin();
  FPalette.insert(at, TGridPalette{value, color});
  FPaletteAscending = -1;
  return int(index);
}

void TCustom3DPaletteSeries::AddPalette(std::span<const TColor> colors) {
  if (colors.empty()) return;
  CreateDefaultPalette(0);
  const size_t n = std::min(size_t(std::max(0, FPaletteSteps)), FPalette.size());
  for (size_t i = 0; i < n; ++i) FPalette[i].Color = colors[i % colors.size()];
  Repaint();
}

void TCustom3DPaletteSeries::CreateRangePalette() {
  FPalette.clear();
  FPaletteAscending = -1;
  const double minY = PaletteValues()->GetMinValue();
  const double range = PaletteValues()->GetMaxValue() - minY;
  const int steps = std::min(FPaletteSteps, kMaxPaletteSteps);
  for (int i = 1; i <= steps; ++i) {
    if (range > 0)
      AddPalette(minY + i * range / steps, RangePercent(double(i) / steps));
    else
      AddPalette(minY, RGBColor(FEndRed, FEndGreen, FEndBlue));
  }
}

void TCustom3DPaletteSeries::GeneratePalette() {
  for (TGridPalette& entry : FPalette) entry.Color = GetValueColorValue(entry.UpToValue);
}

void TCustom3DPaletteSeries::InvertPalette() {
  // The values stay where they are; only the colours turn round.
  const size_t n = FPalette.size();
  for (size_t i = 0; i < n / 2; ++i) std::swap(FPalette[i].Color, FPalette[n - 1 - i].Color);
  Repaint();
}

void TCustom3DPaletteSeries::SetGalleryPalette() {
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  if (chart != nullptr && chart->ColorPaletteIndex() != 0) {
    SetPaletteStyle(psCustom);
    const std::vector<TColor> colors = chart->ChartPalette;
    AddPalette(colors);
  } else {
    SetPaletteStyle(psRainbow);
  }
}

int TCustom3DPaletteSeries::LegendPaletteIndex(int index) const {
  // The legend step from a file may be any count: taken wide, a far entry stays out of range.
  const int64_t entry = int64_t(FPalette.size()) - int64_t(index) * FLegendEvery - 1;
  return entry < 0 ? -1 : int(entry);
}

void TCustom3DPaletteSeries::CheckPaletteEmpty() {
  if (Count() > 0 && FPalette.empty()) CreateDefaultPalette(0);
}

// ---------------------------------------------------------------- colours

void TCustom3DPaletteSeries::CalcColorComponents() {
  // The low three bytes as they stand: system colours are not resolved.
  FEndRed = GetRValue(FEndColor);
  FEndGreen = GetGValue(FEndColor);
  FEndBlue = GetBValue(FEndColor);
  const bool middle = FMidColor != clNone;
  if (middle) {
    FMidRed = GetRValue(FMidColor);
    FMidGreen = GetGValue(FMidColor);
    FMidBlue = GetBValue(FMidColor);
  }
  const int startRed = GetRValue(FStartColor), startGreen = GetGValue(FStartColor),
            startBlue = GetBValue(FStartColor);
  FLowRed = (middle ? FMidRed : startRed) - FEndRed;
  FLowGreen = (middle ? FMidGreen : startGreen) - FEndGreen;
  FLowBlue = (middle ? FMidBlue : startBlue) - FEndBlue;
  FHighRed = startRed - FMidRed;
  FHighGreen = startGreen - FMidGreen;
  FHighBlue = startBlue - FMidBlue;
}

void TCustom3DPaletteSeries::CalcColorRange() {
  CalcColorComponents();
  const double range = PaletteValues()->GetMaxValue() - PaletteValues()->GetMinValue();
  FInverseRange = range != 0 ? 1 / range : 0;
}

TColor TCustom3DPaletteSeries::RangePercent(double percent) const {
  if (FMidColor == clNone)
    return RGBColor(Channel(FEndRed, percent, FLowRed), Channel(FEndGreen, percent, FLowGreen),
                    Channel(FEndBlue, percent, FLowBlue));
  if (percent < 0.5)
    return RGBColor(Channel(FEndRed, 2 * percent, FLowRed), Channel(FEndGreen, 2 * percent, FLowGreen),
                    Channel(FEndBlue, 2 * percent, FLowBlue));
  const double upper = (percent - 0.5) * 2;
  return RGBColor(Channel(FMidRed, upper, FHighRed), Channel(FMidGreen, upper, FHighGreen),
                  Channel(FMidBlue, upper, FHighBlue));
}

TColor TCustom3DPaletteSeries::GetSurfacePaletteColor(double value) const {
  auto greater = [value](const TGridPalette& entry) { return value < entry.UpToValue; };
  if (FPaletteAscending < 0)
    FPaletteAscending = std::is_sorted(FPalette.begin(), FPalette.end(), [](const TGridPalette& a, const TGridPalette& b) {
      return a.UpToValue < b.UpToValue;
    });
  // The first entry above the value; a palette running downward (a negative step, a palette
  // written or read as it stands) is walked from its first entry.
  const auto above =
      FPaletteAscending ? std::upper_bound(FPalette.begin(), FPalette.end(), value,
                                           [](double v, const TGridPalette& entry) { return v < entry.UpToValue; })
                        : std::find_if(FPalette.begin(), FPalette.end(), greater);
  return above != FPalette.end() ? above->Color : FPalette.back().Color;
}

TColor TCustom3DPaletteSeries::GetValueColorValue(double value) const {
  if (FUseColorRange) {
    const double minY = PaletteValues()->GetMinValue();
    if (FInverseRange == 0 || value < minY) return FEndColor;
    if (value > PaletteValues()->GetMaxValue()) return FStartColor;
    return RangePercent(std::min((value - minY) * FInverseRange, 1.0));
  }
  if (FUsePalette && !FPalette.empty()) return GetSurfacePaletteColor(value);
  return GetSeriesColor();
}

TColor TCustom3DPaletteSeries::GetValueColor(int index) const {
  TColor color = InternalColor(index);
  if (color == clDefault) {
    if (ColorEachPoint() || !ColorsFromScheme())
      color = TCustom3DSeries::GetValueColor(index);
    else
      color = GetValueColorValue(PaletteValues()->GetValue(index));
  }
  if (OnGetColor) OnGetColor(const_cast<TCustom3DPaletteSeries*>(this), index, color);
  return color;
}

// ---------------------------------------------------------------- legend

int TCustom3DPaletteSeries::CountLegendItems() {
  if (Count() == 0 || !ColorsFromScheme()) return TCustom3DSeries::CountLegendItems();
  const int length = int(FPalette.size());
  return int((int64_t(length) + FLegendEvery - 1) / FLegendEvery);
}

QString TCustom3DPaletteSeries::LegendString(int index, TLegendTextStyle style) {
  if (!ColorsFromScheme()) return TCustom3DSeries::LegendString(index, style);
  if (index < 0 || index >= CountLegendItems()) return QString();
  const int entry = LegendPaletteIndex(index);
  if (entry < 0 || entry >= int(FPalette.size())) return QString();
  return QString::fromStdString(FormatFloat(ValueFormat().toStdString(), FPalette[size_t(entry)].UpToValue));
}

TColor TCustom3DPaletteSeries::LegendItemColor(int index) const {
  const int entry = LegendPaletteIndex(index);
  const bool exists = index >= 0 && entry >= 0 && entry < int(FPalette.size());
  if (FUseColorRange && exists) return GetValueColorValue(FPalette[size_t(entry)].UpToValue);
  if (FUsePalette && exists) return FPalette[size_t(entry)].Color;
  return TCustom3DSeries::LegendItemColor(index);
}

void TCustom3DPaletteSeries::DrawLegendShape(int index, const TRect& rect) {
  if (index != -1 || !FUseColorRange || ParentChart() == nullptr) {
    TCustom3DSeries::DrawLegendShape(index, rect);
    return;
  }
  TCanvas3D* canvas = ParentChart()->Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(rect);
  TKivGradient gradient;
  gradient.SetStartColor(FEndColor);
  if (FMidColor != clNone) {
    gradient.UseMiddleColor();
    gradient.SetMidColor(FMidColor);
  }
  gradient.SetEndColor(FStartColor);
  gradient.Draw(canvas, TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
}

// ---------------------------------------------------------------- life cycle

void TCustom3DPaletteSeries::DoBeforeDrawChart() {
  TCustom3DSeries::DoBeforeDrawChart();
  CheckPaletteEmpty();
  CalcColorRange();
}

void TCustom3DPaletteSeries::Clear() {
  TCustom3DSeries::Clear();
  if (FUsePalette && FPaletteStyle != psCustom) FPalette.clear();
  FPaletteAscending = -1;
}

void TCustom3DPaletteSeries::AddValues(TChartSeries* source) {
  TCustom3DSeries::AddValues(source);
  CreateDefaultPalette(0);
}

void TCustom3DPaletteSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustom3DPaletteSeries*>(source)) {
    FUsePalette = s->FUsePalette;
    FUseColorRange = s->FUseColorRange;
    FStartColor = s->FStartColor;
    FEndColor = s->FEndColor;
    FMidColor = s->FMidColor;
    FLegendEvery = s->FLegendEvery;
    FPaletteSteps = s->FPaletteSteps;
    FPalette = s->FPalette;
    FPaletteAscending = -1;
    FUsePaletteMin = s->FUsePaletteMin;
    FPaletteStep = s->FPaletteStep;
    FPaletteMin = s->FPaletteMin;
    FPaletteStyle = s->FPaletteStyle;
    CalcColorComponents();
  }
  TCustom3DSeries::Assign(source);
}

// ---------------------------------------------------------------- gallery

QStringList TCustom3DPaletteSeries::CreateSubGallery() const {
  QStringList items = TCustom3DSeries::CreateSubGallery();
  items << KivMsg_ColorRange;
  return items;
}

void TCustom3DPaletteSeries::SetSubGallery(int index) {
  if (index != 1) return;
  SetUseColorRange(true);
  SetUsePalette(false);
}

void TCustom3DPaletteSeries::PrepareForGallery(bool enabled) {
  TCustom3DSeries::PrepareForGallery(enabled);
  SetUseColorRange(false);
  Pen()->SetColor(enabled ? clBlack : TColor(0x808080));
  SetUsePalette(enabled);
  SetGalleryPalette();
}

void TCustom3DPaletteSeries::GalleryChanged3D(bool is3D) {
  if (TCustomAxisPanel* chart = ParentChart()) {
    chart->SetView3D(true);
    TView3DOptions* view = chart->View3DOptions();
    view->SetZoom(60);
    view->SetVertOffset(-2);
    view->SetRotation(is3D ? 335 : 0);
    view->SetElevation(is3D ? 340 : 270);
    view->SetPerspective(is3D ? 160 : 0);
  }
  SetGalleryPalette();
}

// ---------------------------------------------------------------- chart files

void TCustom3DPaletteSeries::DefineProperties(TFiler& filer) {
  TCustom3DSeries::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "CustomPalette", [this](TStream& s) { ReadCustomPalette(s); },
      [this](TStream& s) { WriteCustomPalette(s); }, FPaletteStyle == psCustom);
}

void TCustom3DPaletteSeries::WriteCustomPalette(TStream& stream) const {
  WriteLE<int32_t>(stream, int32_t(FPalette.size()));
  for (const TGridPalette& entry : FPalette) {
    WriteLE<double>(stream, entry.UpToValue);
    WriteLE<int32_t>(stream, int32_t(entry.Color));
  }
}

void TCustom3DPaletteSeries::ReadCustomPalette(TStream& stream) {
  constexpr int64_t kEntrySize = 12;
  const int32_t count = ReadLE<int32_t>(stream);
  // The count must agree with what the stream holds: a damaged file is refused before any
  // memory is taken for it, and the palette stays as it was.
  if (count < 0 || count * kEntrySize > stream.Size() - stream.Position())
    throw EReadError("Stream read error");
  TCustom3DPalette palette(static_cast<size_t>(count));
  for (TGridPalette& entry : palette) {
    entry.UpToValue = ReadLE<double>(stream);
    entry.Color = TColor(ReadLE<int32_t>(stream));
  }
  FPalette = std::move(palette);
  FPaletteAscending = -1;
}

// ================================================================ grid series

KIV_PROPERTIES(TCustom3DGridSeries) {
  return {
      PropMethod("OnGetYValue", &Self::OnGetYValue),
  };
}

std::vector<TPropInfo> TCustom3DGridSeries::GridProperties() {
  using S = TCustom3DGridSeries;
  std::vector<TPropInfo> props = PaletteProperties();
  props.push_back(PropBool("IrregularGrid", &S::IrregularGrid, &S::SetIrregularGrid, false));
  props.push_back(PropInt("NumXValues", &S::NumXValues, &S::SetNumXValues, 10));
  props.push_back(PropInt("NumZValues", &S::NumZValues, &S::SetNumZValues, 10));
  return props;
}

TCustom3DGridSeries::TCustom3DGridSeries(TComponent* owner) : TCustom3DPaletteSeries(owner) {
  Clear();
}

void TCustom3DGridSeries::SetNumXValues(int value) {
  if (value == FNumXValues) return;
  FNumXValues = value;
  // Points made by code are the user's data: only generated grids are made again.
  if (CanCreateValues()) ReCreateValues();
  Repaint();
}

void TCustom3DGridSeries::SetNumZValues(int value) {
  if (value == FNumZValues) return;
  FNumZValues = value;
  if (CanCreateValues()) ReCreateValues();
  Repaint();
}

// ---------------------------------------------------------------- the grid index

void TCustom3DGridSeries::InitGridIndex(int nx, int nz) {
  FIndexRows = std::max(0, nx) + 1;
  FIndexCols = std::max(0, nz) + 1;
  FGridIndex.assign(size_t(FIndexRows) * size_t(FIndexCols), -1);
}

int TCustom3DGridSeries::GridIndex(int x, int z) const {
  if (x < 0 || z < 0 || x >= FIndexRows || z >= FIndexCols) return -1;
  return FGridIndex[size_t(x) * size_t(FIndexCols) + size_t(z)];
}

void TCustom3DGridSeries::FillGridIndex(int start) {
  if (FIrregularGrid)
    FillIrregularIndex(start);
  else
    FillRegularIndex(start);
}

void TCustom3DGridSeries::FillRegularIndex(int start) {
  const double minX = XValues()->GetMinValue(), maxX = XValues()->GetMaxValue();
  const double minZ = ZValues()->GetMinValue(), maxZ = ZValues()->GetMaxValue();
  const bool finite =
      std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minZ) && std::isfinite(maxZ);
  const double nx = finite ? double(Round(maxX)) - double(Round(minX)) + 1 : 0;
  const double nz = finite ? double(Round(maxZ)) - double(Round(minZ)) + 1 : 0;
  // Far-apart values (or none that are finite) cannot be laid on integer positions.
  if (!finite || nx * nz > double(kMaxRegularCells)) {
    FillIrregularIndex(start);
    return;
  }
  const int64_t firstX = Round(minX), firstZ = Round(minZ);
  InitGridIndex(int(nx), int(nz));
  for (int i = start; i < Count(); ++i) {
    // A point whose X or Z is no number has no position (the range leaves it out).
    if (std::isnan(XValue(i)) || std::isnan(ZValue(i))) continue;
    const int64_t x = Round(XValue(i)) - firstX + 1, z = Round(ZValue(i)) - firstZ + 1;
    if (x < 1 || z < 1 || x >= FIndexRows || z >= FIndexCols) continue;
    FGridIndex[size_t(x) * size_t(FIndexCols) + size_t(z)] = i;
  }
  FNumXValues = int(nx);
  FNumZValues = int(nz);
}

void TCustom3DGridSeries::FillIrregularIndex(int start) {
  // The distinct values in the order met, the minimum first, MaxIrregularValues at most.
  auto distinct = [&](const TChartValueList* list) {
    std::vector<double> values;
    std::unordered_set<double> seen;
    auto add = [&](double v) {
      if (std::isfinite(v) && int(values.size()) < MaxIrregularValues && seen.insert(v).second)
        values.push_back(v);
    };
    add(const_cast<TChartValueList*>(list)->GetMinValue());
    for (int i = start; i < Count(); ++i) add(list->GetValue(i));
    std::sort(values.begin(), values.end());
    return values;
  };
  const std::vector<double> xs = distinct(XValues()), zs = distinct(ZValues());
  const int cx = int(xs.size()), cz = int(zs.size());
  const int64_t roomX = std::max<int64_t>(int64_t(FNumXValues) + 1, cx);
  const int64_t roomZ = std::max<int64_t>(int64_t(FNumZValues) + 1, cz);
  if (IndexFits(roomX, roomZ))
    InitGridIndex(int(roomX), int(roomZ));
  else
    InitGridIndex(cx, cz);
  auto position = [](const std::vector<double>& values, double v) {
    const auto at = std::lower_bound(values.begin(), values.end(), v);
    return at != values.end() && *at == v ? int(at - values.begin()) + 1 : 0;
  };
  for (int i = start; i < Count(); ++i) {
    const int x = position(xs, XValue(i)), z = position(zs, ZValue(i));
    // A point whose value did not fit into the distinct values is left out.
    if (x > 0 && z > 0) FGridIndex[size_t(x) * size_t(FIndexCols) + size_t(z)] = i;
  }
  FNumXValues = cx;
  FNumZValues = cz;
}

bool TCustom3DGridSeries::ExistFourGridIndex(int x, int z) {
  ValueIndex0 = GridIndex(x, z);
  if (ValueIndex0 < 0) return false;
  ValueIndex1 = GridIndex(x + DX, z);
  if (ValueIndex1 < 0) return false;
  ValueIndex2 = GridIndex(x + DX, z + DZ);
  if (ValueIndex2 < 0) return false;
  ValueIndex3 = GridIndex(x, z + DZ);
  return ValueIndex3 >= 0;
}

double TCustom3DGridSeries::GetValue(int x, int z) const {
  const int index = GridIndex(x, z);
  if (index < 0)
    throw ChartException(KivFormatMessage(KivMsg_GridNoValueAt, {QString::number(x), QString::number(z)}));
  return YValue(index);
}

void TCustom3DGridSeries::SetValue(int x, int z, double value) {
  const int index = GridIndex(x, z);
  if (index >= 0) {
    SetYValue(index, value);
    return;
  }
  const int added = AddXYZ(x, value, z);
  if (added >= 0 && x >= 0 && z >= 0 && x < FIndexRows && z < FIndexCols)
    FGridIndex[size_t(x) * size_t(FIndexCols) + size_t(z)] = added;
}

// ---------------------------------------------------------------- generated values

double TCustom3DGridSeries::GetXZValue(int x, int z) {
  if (OnGetYValue) return OnGetYValue(this, x, z);
  if (!HasState(csDesigning) && !SampleData) return 0;
  const double cx = std::cos(x / (0.2 * FNumXValues)), cz = std::cos(z / (0.2 * FNumZValues));
  return 0.5 * cx * cx + cz * cz - std::cos(z / (0.5 * FNumZValues));
}

bool TCustom3DGridSeries::CanCreateValues() const {
  return bool(OnGetYValue) || HasState(csDesigning) || SampleData;
}

void TCustom3DGridSeries::CreateValues(int numX, int numZ) {
  if (!CanCreateValues()) return;
  FNumXValues = numX;
  FNumZValues = numZ;
  auto capacity = sysutils::ScopedAssign(KivDefaultCapacity, std::max(1, numX * numZ));
  Clear();
  {
    BeginUpdate();
    sysutils::ScopeGuard end([this] { EndUpdate(); });
    for (int z = 1; z <= numZ; ++z)
      for (int x = 1; x <= numX; ++x) AddXYZ(x, GetXZValue(x, z), z);
  }
  CreateDefaultPalette(0);
}

int TCustom3DGridSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  if (count > 0) {
    auto sample = sysutils::ScopedAssign(SampleData, true);
    CreateValues(count, count);
  }
  return Count() - 1;
}

// ---------------------------------------------------------------- sources and copies

bool TCustom3DGridSeries::IsValidSeriesSource(TChartSeries* series) {
  return series != nullptr && series != this && series->Is<TCustom3DGridSeries>();
}

void TCustom3DGridSeries::AddValues(TChartSeries* source) {
  if (auto* grid = dynamic_cast<TCustom3DGridSeries*>(source)) {
    FNumXValues = grid->FNumXValues;
    FNumZValues = grid->FNumZValues;
  }
  TCustom3DPaletteSeries::AddValues(source);
  FillGridIndex();
  Repaint();
}

void TCustom3DGridSeries::Clear() {
  TCustom3DPaletteSeries::Clear();
  XValues()->SetOrder(loNone);
  if (IndexFits(FNumXValues, FNumZValues))
    InitGridIndex(FNumXValues, FNumZValues);
  else
    InitGridIndex(0, 0);
}

void TCustom3DGridSeries::DoBeforeDrawChart() {
  TCustom3DPaletteSeries::DoBeforeDrawChart();
  if (Count() > 0) FillGridIndex();
}

void TCustom3DGridSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustom3DGridSeries*>(source)) {
    FNumXValues = s->FNumXValues;
    FNumZValues = s->FNumZValues;
    FIrregularGrid = s->FIrregularGrid;
  }
  TCustom3DPaletteSeries::Assign(source);
}

// ================================================================ surface series

namespace {

TRect BoundsOf(const TFourPoints& p) {
  TRect r{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const TPoint& q : p) {
    r.Left = std::min(r.Left, q.x);
    r.Top = std::min(r.Top, q.y);
    r.Right = std::max(r.Right, q.x);
    r.Bottom = std::max(r.Bottom, q.y);
  }
  return r;
}
}  // namespace

TSurfaceSideBrush::TSurfaceSideBrush(TNotifyCallback onChange) {
  SetStyle(bsClear);
  OnChange = std::move(onChange);
}

KIV_PROPERTIES(TSurfaceSideBrush) {
  return {PropRedeclare("Style").NoDefault().Stored([](TPersistent* o) {
    return static_cast<Self*>(o)->IsClearStyleStored(clDefault);
  })};
}

KIV_PROPERTIES(TSurfaceSeries) {
  std::vector<TPropInfo> props = GridProperties();
  const std::vector<TPropInfo> own{
      PropRedeclare("Brush"),
      PropBool("DotFrame", &Self::DotFrame, &Self::SetDotFrame, false),
      PropBool("FastBrush", &Self::FastBrush, &Self::SetFastBrush, false),
      PropBool("HideCells", &Self::HideCells, &Self::SetHideCells, false),
      PropRedeclare("Pen"),
      PropObject("SideBrush", &Self::SideBrush, &Self::SetSideBrush),
      PropObject("SideLines", &Self::SideLines, &Self::SetSideLines),
      PropBool("SmoothPalette", &Self::SmoothPalette, &Self::SetSmoothPalette, false),
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("WireFrame", &Self::WireFrame, &Self::SetWireFrame, false),
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues),
      // A surface takes its colours from the palette and its depth from the Z values: neither
      // setting goes into its files, and older files that hold them still load.
      PropRedeclare("ColorEachPoint").Unpublished(),
      PropRedeclare("Depth").Unpublished(),
  };
  props.insert(props.end(), own.begin(), own.end());
  return props;
}

TSurfaceSeries::TSurfaceSeries(TComponent* owner)
    : TCustom3DGridSeries(owner),
      FSideBrush(std::make_unique<TSurfaceSideBrush>([this] { Repaint(); })),
      FSideLines(std::make_unique<TChartHiddenPen>([this] { Repaint(); })),
      FWaterLines(std::make_unique<TChartPen>([this] { Repaint(); })) {
  DX = -1;
  DZ = -1;
}

TSurfaceSeries::~TSurfaceSeries() = default;

void TSurfaceSeries::SetWireFrame(bool value) {
  if (value) {
    Pen()->SetVisible(true);
    FDotFrame = false;
  }
  SetBooleanProperty(FWireFrame, value);
}

void TSurfaceSeries::SetDotFrame(bool value) {
  if (value) {
    Pen()->SetVisible(true);
    FWireFrame = false;
  }
  SetBooleanProperty(FDotFrame, value);
}

void TSurfaceSeries::SetFastBrush(bool value) {
  // Without the canvas' own brush colour call every cell takes its own brush: the property
  // stays off.
  FFastBrush = KivSetDCBrushColor != nullptr && value;
}

void TSurfaceSeries::SetCellBrushColor(TColor color) {
  if (FFastBrushActive && KivSetDCBrushColor != nullptr)
    KivSetDCBrushColor(PassCanvas()->ReferenceCanvas(), color);
  else
    PassCanvas()->Brush()->SetColor(color);
}

// ---------------------------------------------------------------- geometry

void TSurfaceSeries::Orientation(bool backFaced, int& xStart, int& xEnd, int& xStep, int& zStart, int& zEnd,
                                 int& zStep) {
  // A water-fall walks one more row: its cells use only their own row.
  const int w = FWaterFall ? 0 : 1;
  if (backFaced) {
    DZ = 1;
    zStart = 1;
    zEnd = NumZValues() - w;
    zStep = 1;
  } else {
    DZ = -1;
    zStart = NumZValues();
    zEnd = 1 + w;
    zStep = -1;
  }
  if (DrawValuesForward()) {
    DX = -1;
    xStart = 2;
    xEnd = NumXValues();
    xStep = 1;
  } else {
    DX = 1;
    xStart = NumXValues() - 1;
    xEnd = 1;
    xStep = -1;
  }
}

void TSurfaceSeries::CellsOrientation(int& xStart, int& xEnd, int& xStep, int& zStart, int& zEnd,
                                      int& zStep) {
  Orientation(BackFaced(), xStart, xEnd, xStep, zStart, zEnd, zStep);
}

void TSurfaceSeries::PrepareCalcPos() {
  InPass([this] {
    FHorizMap = FPass.Context().HorizMap;
    FVertMap = FPass.Context().VertMap;
  });
}

TPoint TSurfaceSeries::CalcPointPos(int index) const {
  return TPoint{FHorizMap.CalcPosValue(XValue(index)), FVertMap.CalcPosValue(YValue(index))};
}

bool TSurfaceSeries::FourGridIndex(int x, int z) {
  if (!ExistFourGridIndex(x, z)) return false;
  FCorners = {CalcPointPos(ValueIndex0), CalcPointPos(ValueIndex1), CalcPointPos(ValueIndex2),
              CalcPointPos(ValueIndex3)};
  return true;
}

void TSurfaceSeries::PointsTo2D(int z0, int z1, TFourPoints& points) {
  TCanvas3D* canvas = PassCanvas();
  for (int i = 0; i < 4; ++i)
    points[size_t(i)] = canvas->Calculate3DPosition(FCorners[size_t(i)], i < 2 ? z0 : z1);
}

bool TSurfaceSeries::FastCalcPoints(int x, int z, TPoint3D& p0, TPoint3D& p1, TColor& color0,
                                    TColor& color1) {
  const int i0 = GridIndex(x - 1, z), i1 = GridIndex(x, z);
  if (i0 < 0 || i1 < 0) return false;
  const TPoint a = CalcPointPos(i0), b = CalcPointPos(i1);
  p0 = TPoint3D{a.x, a.y, CalcZPos(i0)};
  p1 = TPoint3D{b.x, b.y, CalcZPos(i1)};
  if (!FSameBrush) {
    color0 = GetValueColor(i0);
    color1 = GetValueColor(i1);
  }
  return true;
}

bool TSurfaceSeries::ShouldDrawFast() {
  TCanvas3D* canvas = PassCanvas();
  return canvas != nullptr && canvas->GetSupportsFullRotation();
}

bool TSurfaceSeries::ShouldDrawSides() const {
  return FSideBrush->Style() != bsClear || FSideLines->Visible();
}

// ---------------------------------------------------------------- drawing

void TSurfaceSeries::PreparePenAndBrush() {
  TCanvas3D* canvas = PassCanvas();
  if (Pen()->Visible() || FWireFrame || FDotFrame)
    canvas->AssignVisiblePen(Pen());
  else
    canvas->Pen()->SetStyle(psClear);
  canvas->AssignBrush(Brush(), GetSeriesColor());
  const TPicture* picture = Brush()->ImageIfAny();
  FSameBrush = !(UseColorRange() || UsePalette()) || (picture != nullptr && picture->HasGraphic());
  if (FWireFrame || FDotFrame) canvas->Brush()->SetStyle(bsClear);
  canvas->SetBackMode(cbmTransparent);
}

void TSurfaceSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCanvas3D* canvas = PassCanvas();
  if (Count() == 0 || canvas == nullptr) return;
  PreparePenAndBrush();
  PrepareCalcPos();
  const bool sides = ShouldDrawSides();
  if (ShouldDrawFast()) {
    // The series' own brush: the canvas brush is already cleared for dots as for wires.
    const TKivCanvasSurfaceStyle style = (FWireFrame || Brush()->Style() == bsClear) ? tcsWire
                                         : FDotFrame                                  ? tcsDot
                                                                                      : tcsSolid;
    TKivBlend* blend = FTransparency > 0 ? canvas->BeginBlending(TRect{}, FTransparency) : nullptr;
    canvas->Surface3D(style, FSameBrush, NumXValues(), NumZValues(),
                      [this](int x, int z, TPoint3D& p0, TPoint3D& p1, TColor& c0, TColor& c1) {
                        return FastCalcPoints(x, z, p0, p1, c0, c1);
                      });
    if (blend) canvas->EndBlending(blend);
  } else {
    if (sides) {
      DrawSides(false);
      PreparePenAndBrush();
    }
    if (FTransparency > 0) FBlend = std::make_unique<TKivBlend>(canvas, TRect{});
    FFastBrushActive = FFastBrush && !FWireFrame && Brush()->Style() == bsSolid;
    sysutils::ScopeGuard cellsDone([this] {
      FBlend.reset();
      FFastBrushActive = false;
    });
    const double rotation = ParentChart() ? ParentChart()->View3DOptions()->GetRotation() : 0;
    const bool sortable = rotation <= 29 || rotation > 330 || (rotation > 150 && rotation < 210);
    if (FHideCells && sortable)
      DrawSortedCells();
    else
      DrawOrderedCells();
  }
  if (sides) DrawSides(true);
}

void TSurfaceSeries::DrawOrderedCells() {
  int xStart, xEnd, xStep, zStart, zEnd, zStep;
  CellsOrientation(xStart, xEnd, xStep, zStart, zEnd, zStep);
  std::vector<int> xs;
  for (int x = xStart; xStep > 0 ? x <= xEnd : x >= xEnd; x += xStep) xs.push_back(x);
  TCanvas3D* canvas = PassCanvas();
  const TCustomAxisPanel* chart = ParentChart();
  // Only a view exactly along the depth: a fraction of a degree already turns it.
  const double rotation = chart ? std::fmod(chart->View3DOptions()->GetRotation(), 360.0) : 1;
  // Looking straight along the depth with perspective, the middle columns are nearest the
  // eye: draw from both ends towards the middle.
  if (chart && !canvas->GetSupportsFullRotation() && chart->View3DOptions()->Perspective() >= 1 &&
      (rotation == 0 || rotation == 180)) {
    std::vector<int> outside;
    for (size_t lo = 0, hi = xs.size(); lo < hi;) {
      outside.push_back(xs[lo++]);
      if (lo < hi) outside.push_back(xs[--hi]);
    }
    xs = std::move(outside);
  }
  for (const int x : xs)
    for (int z = zStart; zStep > 0 ? z <= zEnd : z >= zEnd; z += zStep) DrawCell(x, z);
}

void TSurfaceSeries::DrawSortedCells() {
  int xStart, xEnd, xStep, zStart, zEnd, zStep;
  CellsOrientation(xStart, xEnd, xStep, zStart, zEnd, zStep);
  struct TCell {
    int X, Z;
    double Depth;
  };
  std::vector<TCell> cells;
  for (int x = xStart; xStep > 0 ? x <= xEnd : x >= xEnd; x += xStep)
    for (int z = zStart; zStep > 0 ? z <= zEnd : z >= zEnd; z += zStep)
      if (ExistFourGridIndex(x, z)) cells.push_back({x, z, ZValue(ValueIndex0)});
  const TCustomAxisPanel* chart = ParentChart();
  const double rotation = chart ? chart->View3DOptions()->GetRotation() : 0;
  const bool inverted = chart && chart->DepthAxis() && chart->DepthAxis()->Inverted();
  const bool ascending = inverted != (rotation > 150 && rotation < 210);
  std::stable_sort(cells.begin(), cells.end(), [ascending](const TCell& a, const TCell& b) {
    return ascending ? a.Depth < b.Depth : a.Depth > b.Depth;
  });
  for (const TCell& c : cells) DrawCell(c.X, c.Z);
}

TColor TSurfaceSeries::CellColor() const {
  // The corner with the smaller X and the larger Z of the cell.
  int corner;
  if (DX == 1)
    corner = DZ == 1 ? ValueIndex3 : ValueIndex0;
  else
    corner = DZ == 1 ? ValueIndex2 : ValueIndex1;
  return GetValueColor(corner);
}

void TSurfaceSeries::FillPolygon(const TPoint* points, int high, int z, bool clearPen) {
  TCanvas3D* canvas = PassCanvas();
  TPen* pen = canvas->Pen();
  const TPenStyle style = pen->Style();
  if (clearPen) pen->SetStyle(psClear);
  if (FBlend) {
    TFourPoints p{};
    for (int i = 0; i <= high && i < 4; ++i) p[size_t(i)] = canvas->Calculate3DPosition(points[i], z);
    FBlend->SetRectangle(BoundsOf(p));
    canvas->Polygon(p.data(), high);
    FBlend->DoBlend(FTransparency);
  } else {
    canvas->PolygonWithZ(points, high, z);
  }
  if (clearPen) pen->SetStyle(style);
}

void TSurfaceSeries::DrawCell(int x, int z) {
  TCanvas3D* canvas = PassCanvas();
  if (!FWaterFall) {
    if (!FourGridIndex(x, z)) return;
  } else {
    ValueIndex0 = ValueIndex3 = GridIndex(x, z);
    ValueIndex1 = ValueIndex2 = GridIndex(x + DX, z);
    if (ValueIndex0 < 0 || ValueIndex1 < 0) return;
    FCorners[0] = FCorners[3] = CalcPointPos(ValueIndex0);
    FCorners[1] = FCorners[2] = CalcPointPos(ValueIndex1);
  }
  TColor color = CellColor();
  if (color == clNone) return;
  const int z0 = CalcZPos(ValueIndex0);
  if (!FSameBrush) {
    if (FSmoothPalette)
      color = GetValueColorValue(
          (YValue(ValueIndex0) + YValue(ValueIndex1) + YValue(ValueIndex2) + YValue(ValueIndex3)) / 4);
    if (FWireFrame)
      canvas->Pen()->SetColor(color);
    else if (FFastBrushActive || canvas->Brush()->Style() != bsClear)
      SetCellBrushColor(color);
  }
  if (!FWaterFall && !FDotFrame) {
    const int z1 = CalcZPos(ValueIndex2);
    if (FBlend) {
      TFourPoints p{};
      PointsTo2D(z0, z1, p);
      FBlend->SetRectangle(BoundsOf(p));
      canvas->Polygon(p.data(), 3);
      FBlend->DoBlend(FTransparency);
    } else {
      TFourPoints p = FCorners;
      canvas->PlaneFour3D(p, z0, z1);
    }
  }
  if (FWaterFall) {
    const int bottom = FVertMap.EndPixel;
    if (!FDotFrame) {
      if (!FWireFrame) {
        const TPoint curtain[4] = {FCorners[0], FCorners[1], TPoint{FCorners[1].x, bottom},
                                   TPoint{FCorners[0].x, bottom}};
        FillPolygon(curtain, 3, z0, true);
      }
      canvas->LineWithZ(FCorners[0], FCorners[1], z0);
    }
    if (FWaterLines->Visible()) {
      canvas->AssignVisiblePen(FWaterLines.get());
      canvas->LineWithZ(FCorners[0], TPoint{FCorners[0].x, bottom}, z0);
      canvas->LineWithZ(FCorners[1], TPoint{FCorners[1].x, bottom}, z0);
      PreparePenAndBrush();
    }
  }
  if (FDotFrame) {
    const int z2 = CalcZPos(ValueIndex2);
    const int corners[4] = {ValueIndex0, ValueIndex1, ValueIndex2, ValueIndex3};
    for (int i = 0; i < 4; ++i)
      canvas->SetPixel3D(FCorners[size_t(i)].x, FCorners[size_t(i)].y, i < 2 ? z0 : z2,
                         GetValueColor(corners[i]));
  }
}

void TSurfaceSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  DrawCell(int(Round(XValue(index))), int(Round(ZValue(index))));
}

// ---------------------------------------------------------------- sides

int TSurfaceSeries::FloorPosition() {
  const bool inverted = GetVertAxis() && GetVertAxis()->Inverted();
  return FVertMap.CalcPosValue(inverted ? YValues()->GetMaxValue() : YValues()->GetMinValue());
}

void TSurfaceSeries::DrawSidePortion(TFourPoints& points, int z0, int z1) {
  PassCanvas()->PlaneFour3D(points, z0, z1);
}

void TSurfaceSeries::DrawSide(bool alongZ, int fixed) {
  TCanvas3D* canvas = PassCanvas();
  canvas->AssignVisiblePen(FSideLines.get());
  // An automatic side colour is the series colour.
  const TColor color = FSideBrush->Color() == clDefault ? GetSeriesColor() : FSideBrush->Color();
  canvas->AssignBrush(FSideBrush.get(), color);
  const int floor = FloorPosition();
  auto portion = [&](int a, int b) {
    if (a < 0 || b < 0) return;
    const TPoint pa = CalcPointPos(a), pb = CalcPointPos(b);
    TFourPoints p{pa, TPoint{pa.x, floor}, TPoint{pb.x, floor}, pb};
    DrawSidePortion(p, CalcZPos(a), CalcZPos(b));
  };
  if (alongZ) {
    for (int z = NumZValues(); z >= 2; --z) portion(GridIndex(fixed, z), GridIndex(fixed, z - 1));
  } else {
    for (int x = 2; x <= NumXValues(); ++x) portion(GridIndex(x - 1, fixed), GridIndex(x, fixed));
  }
}

void TSurfaceSeries::DrawSides(bool after) {
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  if (chart == nullptr) return;
  TCanvas3D* canvas = PassCanvas();
  const bool xInverted = GetHorizAxis() && GetHorizAxis()->Inverted();
  const bool zInverted = chart->DepthAxis() && chart->DepthAxis()->Inverted();
  // A side whose outer face is turned to the viewer covers the cells behind it and is drawn
  // after them; one seen from inside lies behind the cells and is drawn before. The walls of
  // the chart in the same planes tell which is which: the chart draws a wall in front of its
  // series (left: DrawLeftWallFirst, right: DrawRightWallAfter) when its outside shows.
  const int left = xInverted ? NumXValues() : 1, right = xInverted ? 1 : NumXValues();
  if (chart->DrawLeftWallFirst() == after) DrawSide(true, left);
  if (chart->DrawRightWallAfter() == after) DrawSide(true, right);
  // Whether the plane at a depth shows its front face: a corner triangle of the chart there.
  auto facing = [&](int z) {
    const TRect r = chart->ChartRect();
    const int bottom = r.Bottom + chart->CalcWallSize(chart->BottomAxis());
    return KivCull(canvas->Calculate3DPosition(r.Right, r.Top, z),
                   canvas->Calculate3DPosition(r.Right, bottom, z),
                   canvas->Calculate3DPosition(r.Left, bottom, z));
  };
  const int back = zInverted ? 1 : NumZValues(), front = zInverted ? NumZValues() : 1;
  if (!facing(EndZ) == after) DrawSide(false, back);
  if (facing(0) == after) {
    DrawSide(false, front);
    const int last = GridIndex(NumXValues(), front);
    if (last >= 0) {
      const TPoint p = CalcPointPos(last);
      canvas->Pen()->SetStyle(psSolid);
      canvas->LineWithZ(p, TPoint{p.x, FloorPosition()}, CalcZPos(last));
    }
  }
}

// ---------------------------------------------------------------- hit test

int TSurfaceSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  if (Count() == 0 || PassCanvas() == nullptr) return -1;
  PrepareCalcPos();
  int xStart, xEnd, xStep, zStart, zEnd, zStep;
  // Nearest row first: the depth walked the other way round.
  Orientation(!BackFaced(), xStart, xEnd, xStep, zStart, zEnd, zStep);
  const TPoint p{x, y};
  for (int gx = xStart; xStep > 0 ? gx <= xEnd : gx >= xEnd; gx += xStep)
    for (int gz = zStart; zStep > 0 ? gz <= zEnd : gz >= zEnd; gz += zStep) {
      if (!FourGridIndex(gx, gz)) continue;
      TFourPoints q{};
      PointsTo2D(CalcZPos(ValueIndex0), CalcZPos(ValueIndex2), q);
      if (PointInPolygon(p, q.data(), 3)) return ValueIndex0;
    }
  return -1;
}

// ---------------------------------------------------------------- gallery and copies

QStringList TSurfaceSeries::CreateSubGallery() const {
  QStringList items = TCustom3DGridSeries::CreateSubGallery();
  items << KivMsg_WireFrame << KivMsg_DotFrame << KivMsg_Sides << KivMsg_NoBorder;
  return items;
}

void TSurfaceSeries::SetSubGallery(int index) {
  switch (index) {
    case 2:
      SetWireFrame(true);
      break;
    case 3:
      SetDotFrame(true);
      break;
    case 4:
      FSideBrush->SetStyle(bsSolid);
      break;
    case 5:
      Pen()->SetVisible(false);
      break;
    default:
      TCustom3DGridSeries::SetSubGallery(index);
  }
}

void TSurfaceSeries::PrepareForGallery(bool enabled) {
  TCustom3DGridSeries::PrepareForGallery(enabled);
  SampleData = true;
  CreateValues(10, 10);
}

void TSurfaceSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TSurfaceSeries*>(source)) {
    FDotFrame = s->FDotFrame;
    FHideCells = s->FHideCells;
    FSideBrush->Assign(s->FSideBrush.get());
    FSideLines->Assign(s->FSideLines.get());
    FSmoothPalette = s->FSmoothPalette;
    FTransparency = s->FTransparency;
    FWaterLines->Assign(s->FWaterLines.get());
    FWireFrame = s->FWireFrame;
    FWaterFall = false;
  }
  TCustom3DGridSeries::Assign(source);
}

// ================================================================ water-fall series

KIV_PROPERTIES(TWaterFallSeries) {
  return {
      PropBool("WaterFall", &Self::WaterFall, &Self::SetWaterFall, true),
      PropObject("WaterLines", &Self::WaterLines, &Self::SetWaterLines),
  };
}

TWaterFallSeries::TWaterFallSeries(TComponent* owner) : TSurfaceSeries(owner) {
  SetWaterFall(true);
}

QStringList TWaterFallSeries::CreateSubGallery() const {
  return TSurfaceSeries::CreateSubGallery() << KivMsg_NoLines;
}

void TWaterFallSeries::SetSubGallery(int index) {
  if (index == 6)
    WaterLines()->SetVisible(false);
  else
    TSurfaceSeries::SetSubGallery(index);
}

void TWaterFallSeries::GalleryChanged3D(bool is3D) {
  TSurfaceSeries::GalleryChanged3D(is3D);
  if (ParentChart()) ParentChart()->SetView3D(is3D);
}

void TWaterFallSeries::Assign(const TPersistent* source) {
  TSurfaceSeries::Assign(source);
  SetWaterFall(true);
}

// ================================================================ registration

// The grid series of the 3D gallery page live in units of their own; they take their gallery
// places here, in one order.
void RegisterKivSurfaUnit() {
  RegisterKivSeries(TSurfaceSeries::StaticClass(), &KivMsg_GallerySurface, &KivMsg_Gallery3D, 1);
  RegisterKivContourUnit();
  RegisterKivSeries(TWaterFallSeries::StaticClass(), &KivMsg_GalleryWaterFall, &KivMsg_Gallery3D, 1);
  RegisterKivColorGridUnit();
  RegisterKivVector3DUnit();
  RegisterKivTowerUnit();
  RegisterKivIsoSurfaUnit();
}

void UnRegisterKivSurfaUnit() {
  UnRegisterKivIsoSurfaUnit();
  UnRegisterKivTowerUnit();
  UnRegisterKivVector3DUnit();
  UnRegisterKivColorGridUnit();
  UnRegisterKivContourUnit();
  UnRegisterKivSeries({TSurfaceSeries::StaticClass(), TWaterFallSeries::StaticClass()});
}
