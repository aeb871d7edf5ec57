#include "KivTagCloud.h"

#include <algorithm>
#include <cmath>

#include "KivFormat.h"
#include "KiEngineAxis.h"
#include "KivChart.h"
#include "KivPanel.h"
#include "KivProCo.h"
#include "KivDrawLimits.h"
#include "KivProcs.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {
// Brushes and pens use it; the chart palette is fixed once loaded.
TColor TagCloudEndColor() {
  static const TColor color = OperaPalette[2];
  return color;
}
}  // namespace

KIV_PROPERTIES(TTagCloudSeries) {
  std::vector<TPropInfo> p{
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
  };
  const std::vector<TPropInfo> palette = PaletteProperties();
  p.insert(p.end(), palette.begin(), palette.end());
  const std::vector<TPropInfo> own{
      PropStr("Filter", &Self::Filter, &Self::SetFilter),
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropInt("TagSeparation", &Self::TagSeparation, &Self::SetTagSeparation, 5),
      PropMethod("OnDrawTag", &Self::OnDrawTag),
  };
  p.insert(p.end(), own.begin(), own.end());
  return p;
}

TTagCloudSeries::TTagCloudSeries(TComponent* owner)
    : TCustom3DPaletteSeries(owner),
      FFont(std::make_unique<TKivFont>([this] { Repaint(); })),
      FGradient(std::make_unique<TKivGradient>([this] { Repaint(); })) {
  FFont->SetSize(32);
  Brush()->SetStyle(bsClear);
  Pen()->VisibleDefault = false;
  Pen()->SetVisible(false);
  SetEndColor(TagCloudEndColor());
}

TTagCloudSeries::~TTagCloudSeries() = default;

void TTagCloudSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TTagCloudSeries*>(source)) {
    FFont->Assign(s->FFont.get());
    FFilter = s->FFilter;
    FGradient->Assign(s->FGradient.get());
    FTagSeparation = s->FTagSeparation;
  }
  TCustom3DPaletteSeries::Assign(source);
}

void TTagCloudSeries::SetTagSeparation(int v) {
  if (v == FTagSeparation) return;
  FTagSeparation = v;
  Repaint();
}

void TTagCloudSeries::SetFilter(const QString& v) {
  if (v == FFilter) return;
  FFilter = v;
  Repaint();
}

// ---------------------------------------------------------------- points

int TTagCloudSeries::AddTag(const QString& text, double value) { return AddXYZ(0, value, 0, text, clDefault); }

void TTagCloudSeries::Sort(TTagCloudOrder order, TChartListOrder direction) {
  if (order == toNone) return;
  if (order == toText) {
    SortByLabels(direction);
  } else {
    YValues()->SetOrder(direction);
    YValues()->Sort();
  }
  Repaint();
}

bool TTagCloudSeries::ShouldDraw(int valueIndex) const {
  return FFilter.isEmpty() || GetXLabel(valueIndex).toUpper().contains(FFilter.toUpper());
}

int TTagCloudSeries::GetTagFontSize(int valueIndex) const {
  const int s = FFont->Size();
  const double max = YValues()->GetMaxValue(), min = YValues()->GetMinValue();
  // Equal values give no range to scale by: every tag takes the full size.
  if (max == min) return std::max(1, s);
  const double v = YValues()->GetValue(valueIndex);
  return std::max(1, s - int(Round(s * 0.75 * (max - v) / (max - min))));
}

TRect TTagCloudSeries::TagRect(int valueIndex) const {
  return valueIndex >= 0 && size_t(valueIndex) < FRects.size() ? FRects[size_t(valueIndex)] : TRect{};
}

int TTagCloudSeries::CalcXPos(int index) {
  const TRect r = TagRect(index);
  return (r.Left + r.Right) / 2;
}

int TTagCloudSeries::CalcYPos(int index) {
  const TRect r = TagRect(index);
  return (r.Top + r.Bottom) / 2;
}

int TTagCloudSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  // A tag not laid out keeps an empty rectangle, which holds no point, not even its corner.
  for (size_t i = 0; i < FRects.size(); ++i)
    if (PtInRect(FRects[i], TPoint{x, y})) return int(i);
  return -1;
}

// ---------------------------------------------------------------- chart

void TTagCloudSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCustom3DPaletteSeries::SetParentChart(chart);
  if (chart != nullptr && HasState(csDesigning) && !HasState(csLoading)) chart->SetView3D(false);
}

void TTagCloudSeries::GalleryChanged3D(bool is3D) {
  TCustom3DPaletteSeries::GalleryChanged3D(is3D);
  if (ParentChart() != nullptr) ParentChart()->SetView3D(false);
}

void TTagCloudSeries::PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) {
  TCustom3DPaletteSeries::PrepareLegendCanvas(index, backColor, brushStyle);
  brushStyle = bsSolid;
}

// ---------------------------------------------------------------- drawing

void TTagCloudSeries::DrawPlotBackground(TCanvas3D* c, const TRect& r) {
  const bool gradient = FGradient->Visible();
  if (gradient) FGradient->Draw(c, r);
  if (!Pen()->Visible() && Brush()->Style() == bsClear) return;
  c->AssignVisiblePen(Pen());
  if (gradient || Brush()->Style() == bsClear)
    c->Brush()->SetStyle(bsClear);
  else
    c->AssignBrush(Brush());
  c->Rectangle(r);
}

void TTagCloudSeries::PrepareTagFont(TCanvas3D* c, int index, bool reassign) {
  if (reassign) c->AssignFont(FFont.get());
  c->Font()->SetSize(GetTagFontSize(index));
}

int TTagCloudSeries::LayOutRows(TCanvas3D* c, const TRect& r) {
  const int n = Count();
  const bool view3D = FPass.IsOpen() && FPass.Context().View3D;
  const bool reassign = bool(OnDrawTag);
  // The gap follows the font of the tag it is measured with, not the largest one.
  const auto gap = [this, c] { return KivDrawnPixels(c->TextWidth(QStringLiteral("W")) * double(FTagSeparation) * 5 * 0.01); };
  const int plotWidth = r.Right - r.Left;
  int first = 0, top = r.Top;
  while (first < n && top <= r.Bottom) {
    // Measure the row: which points fit, and how tall the tallest is.
    int rowWidth = 0, rowHeight = 0, tags = 0, end = first;
    for (; end < n; ++end) {
      if (!ShouldDraw(end)) continue;
      PrepareTagFont(c, end, reassign);
      if (OnDrawTag) OnDrawTag(this, end);
      const QString text = GetXLabel(end);
      const int w = c->TextWidth(text) + (tags > 0 ? gap() : 0);
      if (rowWidth + w > plotWidth) {
        if (tags > 0) break;
        // Alone and wider than the plot: a row of its own.
        rowHeight = c->TextHeight(text);
        ++end;
        ++tags;
        break;
      }
      rowWidth += w;
      rowHeight = std::max(rowHeight, c->TextHeight(text));
      ++tags;
    }
    // Draw it.
    int x = r.Left;
    const bool topAligned = c->GetTextAlign() < 8;
    for (int i = first; i < end; ++i) {
      if (!ShouldDraw(i)) continue;
      // Only the size: what a handler changed stays on the canvas for the tags after it.
      PrepareTagFont(c, i, false);
      c->Font()->SetColor(GetValueColor(i));
      if (OnDrawTag) OnDrawTag(this, i);
      const QString text = GetXLabel(i);
      const int w = c->TextWidth(text);
      TRect& tag = FRects[size_t(i)];
      tag.Left = x;
      tag.Bottom = top + rowHeight;
      tag.Top = topAligned ? tag.Bottom - c->TextHeight(text) : tag.Bottom;
      tag.Right = x + w;
      if (view3D)
        c->TextOut3D(tag.Left, tag.Top, 0, text);
      else
        c->TextOut(tag.Left, tag.Top, text);
      x += gap() + w;
    }
    first = end;
    top += rowHeight;
    if (rowHeight == 0) break;  // nothing left to show
  }
  return first;
}

void TTagCloudSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCustom3DPaletteSeries::DrawAllValues(context);
  TCanvas3D* c = FPass.IsOpen() ? FPass.Context().Canvas : (ParentChart() ? ParentChart()->Canvas() : nullptr);
  TCustomAxisPanel* chart = ParentChart();
  if (c == nullptr || chart == nullptr) return;
  const TRect r = chart->ChartRect();
  const bool clip = chart->ClipPoints();
  if (clip) c->ClipRectangle(r);
  sysutils::ScopeGuard unclip([c, clip] {
    if (clip) c->UnClipRectangle();
  });
  DrawPlotBackground(c, r);
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);
  FRects.assign(size_t(Count()), TRect{0, 0, 0, 0});
  c->AssignFont(FFont.get());
  const int after = LayOutRows(c, r);
  FirstValueIndex = 0;
  LastValueIndex = after;
}

// ---------------------------------------------------------------- samples

int TTagCloudSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const TRandomBounds b = RandomBounds(count);
  const TKivSeriesTypes& types = KivSeriesTypes();
  for (int k = 0; k < count; ++k) {
    QString text = types.Count() > 0 ? types.Get(RandomValue(types.Count()))->Caption() : QString();
    text.replace(QChar(KivLineSeparator), QChar(' '));
    AddTag(text, RandomValue(1000) * b.DifY + b.StartY);
  }
  Sort(toText, loAscending);
  return Count() - 1;
}

void RegisterKivTagCloudUnit() {
  RegisterKivSeries(TTagCloudSeries::StaticClass(), &KivMsg_GalleryTagCloud, &KivMsg_GallerySamples, 1);
}

void UnRegisterKivTagCloudUnit() {
  UnRegisterKivSeries({TTagCloudSeries::StaticClass()});
}
