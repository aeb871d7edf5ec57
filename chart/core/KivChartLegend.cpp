// The legend: what it lists, its layout beside or over the chart, the symbols and check boxes
// it draws, the room it takes from the chart rectangle and the item under a point.
#include <algorithm>
#include <cmath>

#include "KivChart.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "KivDrawLimits.h"
#include "Numeric.h"

namespace {
int RoundEven(double v) {
  return int(Round(v));
}

// Legend text styles whose first / second column is right-aligned.
bool FirstColumnRight(TLegendTextStyle s) {
  switch (s) {
    case ltsLeftValue:
    case ltsLeftPercent:
    case ltsXValue:
    case ltsValue:
    case ltsPercent:
    case ltsXAndValue:
    case ltsXAndPercent:
      return true;
    default:
      return false;
  }
}

bool SecondColumnRight(TLegendTextStyle s) {
  return s == ltsRightValue || s == ltsRightPercent || s == ltsXAndValue || s == ltsXAndPercent;
}
}  // namespace

const TEnumInfo LegendAlignmentInfo{"TLegendAlignment", {"laLeft", "laRight", "laTop", "laBottom"}};
const TEnumInfo CheckBoxesStyleInfo{"TCheckBoxesStyle", {"cbsCheck", "cbsRadio"}};
const TEnumInfo LegendStyleInfo{"TLegendStyle",
                                {"lsAuto", "lsSeries", "lsValues", "lsLastValues", "lsSeriesGroups"}};
const TEnumInfo LegendTextStyleInfo{
    "TLegendTextStyle",
    {"ltsPlain", "ltsLeftValue", "ltsRightValue", "ltsLeftPercent", "ltsRightPercent", "ltsXValue",
     "ltsValue", "ltsPercent", "ltsXAndValue", "ltsXAndPercent"}};
const TEnumInfo LegendSymbolPositionInfo{"TLegendSymbolPosition", {"spLeft", "spRight"}};
const TEnumInfo LegendSymbolSizeInfo{"TLegendSymbolSize", {"lcsPercent", "lcsPixels"}};

// ================================================================ symbol

TLegendSymbol::TLegendSymbol(TCustomChartLegend* legend) : FLegend(legend) {
  auto changed = [this] { Changed(); };
  FGradient = std::make_unique<TKivGradient>(changed);
  FPen = std::make_unique<TChartPen>(changed);
  FShadow = std::make_unique<TKivShadow>(changed);
  FShadow->InitValues(clSilver, 3);
}

TLegendSymbol::~TLegendSymbol() = default;

void TLegendSymbol::Changed() {
  if (FLegend) FLegend->Repaint();
}

#define KIV_SYMBOL_SETTER(Name, Type, Field) \
  void TLegendSymbol::Name(Type v) {         \
    if (Field == v) return;                  \
    Field = v;                               \
    Changed();                               \
  }
KIV_SYMBOL_SETTER(SetContinuous, bool, FContinuous)
KIV_SYMBOL_SETTER(SetDefaultPen, bool, FDefaultPen)
KIV_SYMBOL_SETTER(SetPosition, TLegendSymbolPosition, FPosition)
KIV_SYMBOL_SETTER(SetSquared, bool, FSquared)
KIV_SYMBOL_SETTER(SetVisible, bool, FVisible)
KIV_SYMBOL_SETTER(SetWidth, int, FWidth)
KIV_SYMBOL_SETTER(SetWidthUnits, TLegendSymbolSize, FWidthUnits)
#undef KIV_SYMBOL_SETTER

int TLegendSymbol::CalcWidth(int textWidth, int itemHeight) const {
  if (!FVisible) return 0;
  if (FSquared) return itemHeight - 5;
  // The width from a file: no wider than a picture, however wide the text.
  if (FWidthUnits == lcsPixels) return KivDrawnPosition(FWidth);
  // Text width times percentage first: the product is whole, so a half stays exact and rounds
  // to even.
  return KivDrawnPosition(Round(double(textWidth) * FWidth * 0.01));
}

void TLegendSymbol::Draw(TColor color, TRect rect) {
  TCustomKivPanel* panel = FLegend ? FLegend->Parent() : nullptr;
  if (!panel) return;
  TCanvas3D* c = panel->Canvas();
  if (FShadow->Visible() && FShadow->GetSize() != 0) {
    // A shadow drawn without blur leaves the brush solid: the symbol would lose the pattern
    // or picture its series gave it (a patterned slice printed with a plain box).
    TBrush brush;
    brush.AssignBrush(*c->Brush());
    FShadow->Draw(c, rect);
    c->Brush()->AssignBrush(brush);
  }
  if (!FDefaultPen) c->AssignVisiblePen(FPen.get());
  if (FGradient->Visible()) {
    FGradient->SetEndColor(color);
    FGradient->Draw(c, rect);
    c->Brush()->SetStyle(bsClear);
  } else {
    c->Brush()->SetColor(color);
  }
  if (c->Pen()->Style() == psClear && c->Brush()->Style() != bsClear) {
    ++rect.Right;
    ++rect.Bottom;
  }
  c->Rectangle(rect);
}

void TLegendSymbol::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TLegendSymbol*>(source)) {
    FContinuous = s->FContinuous;
    FDefaultPen = s->FDefaultPen;
    FGradient->Assign(s->FGradient.get());
    FPen->Assign(s->FPen.get());
    FPosition = s->FPosition;
    FShadow->Assign(s->FShadow.get());
    FSquared = s->FSquared;
    FVisible = s->FVisible;
    FWidth = s->FWidth;
    FWidthUnits = s->FWidthUnits;
    return;
  }
  TPersistent::Assign(source);
}

KIV_PROPERTIES(TLegendSymbol) {
  return {
      PropBool("Continuous", &Self::Continuous, &Self::SetContinuous, false),
      PropBool("DefaultPen", &Self::DefaultPen, &Self::SetDefaultPen, true),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropEnum("Position", &Self::Position, &Self::SetPosition, LegendSymbolPositionInfo, spLeft),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropBool("Squared", &Self::Squared, &Self::SetSquared, false),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
      PropInt("Width", &Self::Width, &Self::SetWidth, 20),
      PropEnum("WidthUnits", &Self::WidthUnits, &Self::SetWidthUnits, LegendSymbolSizeInfo, lcsPercent),
      PropMethod("OnDraw", &Self::OnDraw),
  };
}

// ================================================================ title

TLegendTitle::TLegendTitle(TCustomAxisPanel* chart) : TKivShape(chart) {
  FText = std::make_unique<TStringList>();
  FText->OnChange = [this](TStringList&) { Repaint(); };
  TransparentDefault = true;
  SetTransparent(true);
  Font()->StyleDefault = FontStyleBit(fsBold);
  Font()->SetStyle(FontStyleBit(fsBold));
  // The constructed shadow is the one a file need not mention.
  Shadow()->InitValues(clSilver, 2);
}

TLegendTitle::~TLegendTitle() = default;

void TLegendTitle::SetText(const TStrings* v) {
  FText->Assign(v);
}

void TLegendTitle::SetTextAlignment(TAlignment v) {
  if (FTextAlignment == v) return;
  FTextAlignment = v;
  Repaint();
}

bool TLegendTitle::HasText() const {
  for (int i = 0; i < FText->Count(); ++i)
    if (!FText->Get(i).empty()) return true;
  return false;
}

int TLegendTitle::TotalWidth() {
  TCanvas3D* c = Parent()->Canvas();
  c->AssignFont(Font());
  int widest = 0;
  for (int i = 0; i < FText->Count(); ++i) widest = std::max(widest, c->TextWidth(KivShownText(FText->Get(i))));
  int result = widest + c->TextWidth(QStringLiteral("W"));
  if (!Transparent()) {
    if (Pen()->Visible()) result += 2 * Pen()->Width();
    if (Shadow()->Visible()) result += KivDrawnOffset(Shadow()->HorizSize());
  }
  return result;
}

int TLegendTitle::TotalHeight() {
  TCanvas3D* c = Parent()->Canvas();
  c->AssignFont(Font());
  int result = FText->Count() * c->GetFontHeight();
  if (!Transparent()) {
    result += 2;
    if (Pen()->Visible()) result += 2 * Pen()->Width();
  }
  return result;
}

void TLegendTitle::Assign(const TPersistent* source) {
  if (auto* t = dynamic_cast<const TLegendTitle*>(source)) {
    FText->Assign(t->FText.get());
    FTextAlignment = t->FTextAlignment;
  }
  TKivShape::Assign(source);
}

KIV_PROPERTIES(TLegendTitle) {
  return {
      PropObject("Text", &Self::Text, &Self::SetText),
      PropEnum("TextAlignment", &Self::TextAlignment, &Self::SetTextAlignment, AlignmentInfo, taLeftJustify),
      PropRedeclare("TextFormat"),
      PropRedeclare("Transparent").Default(int64_t{1}),
  };
}

// ================================================================ items

TLegendItem& TLegendItems::Item(int index) {
  if (index >= Count()) FItems.resize(size_t(index) + 1);
  return FItems[size_t(index)];
}

void TLegendItems::SetText(int index, const QString& text) {
  TLegendItem& item = Item(index);
  if (item.Text == text) return;
  item.Text = text;
  FCustom = true;
  FLegend->Repaint();
}

void TLegendItems::SetText2(int index, const QString& text) {
  TLegendItem& item = Item(index);
  if (item.Text2 == text) return;
  item.Text2 = text;
  FCustom = true;
  FLegend->Repaint();
}

void TLegendItems::Clear() {
  FItems.clear();
  FCustom = false;
  FLegend->Repaint();
}

// ================================================================ legend

KIV_PROPERTIES(TChartLegendGradient) {
  return {
      PropRedeclare("Direction").Default(int64_t{gdRightLeft}),
      PropRedeclare("EndColor").Default(int64_t{clWhite}),
      PropRedeclare("StartColor").Default(int64_t{clSilver}),
  };
}

TChartLegendGradient::TChartLegendGradient(TNotifyCallback onChange) : TKivGradient(std::move(onChange)) {
  SetDirection(gdRightLeft);
  SetStartColor(clSilver);
  SetEndColor(clWhite);
}

std::unique_ptr<TKivGradient> TCustomChartLegend::CreateGradient() {
  return std::make_unique<TChartLegendGradient>();
}

TCustomChartLegend::TCustomChartLegend(TCustomAxisPanel* chart) : TKivCustomShapePosition(chart) {
  FDividingLines = std::make_unique<TChartHiddenPen>([this] { Repaint(); });
  FSymbol = std::make_unique<TLegendSymbol>(this);
  FTitle = std::make_unique<TLegendTitle>(chart);
}

TCustomChartLegend::~TCustomChartLegend() = default;

TCustomChart* TCustomChartLegend::Chart() const {
  return dynamic_cast<TCustomChart*>(Parent());
}

#define KIV_LEGEND_SETTER(Name, Type, Field) \
  void TCustomChartLegend::Name(Type v) {    \
    if (Field == v) return;                  \
    Field = v;                               \
    Repaint();                               \
  }
KIV_LEGEND_SETTER(SetAlignment, TLegendAlignment, FAlignment)
KIV_LEGEND_SETTER(SetCheckBoxes, bool, FCheckBoxes)
KIV_LEGEND_SETTER(SetCurrentPage, bool, FCurrentPage)
KIV_LEGEND_SETTER(SetFontSeriesColor, bool, FFontSeriesColor)
KIV_LEGEND_SETTER(SetHorizMargin, int, FHorizMargin)
KIV_LEGEND_SETTER(SetInverted, bool, FInverted)
KIV_LEGEND_SETTER(SetLeftPercent, int, FLeftPercent)
KIV_LEGEND_SETTER(SetTopPercent, int, FTopPercent)
KIV_LEGEND_SETTER(SetMaxNumRows, int, FMaxNumRows)
KIV_LEGEND_SETTER(SetPositionUnits, TKivUnits, FPositionUnits)
KIV_LEGEND_SETTER(SetResizeChart, bool, FResizeChart)
KIV_LEGEND_SETTER(SetTextStyle, TLegendTextStyle, FTextStyle)
KIV_LEGEND_SETTER(SetTopPos, int, FTopPos)
KIV_LEGEND_SETTER(SetVertMargin, int, FVertMargin)
KIV_LEGEND_SETTER(SetVertSpacing, int, FVertSpacing)
KIV_LEGEND_SETTER(SetLegendStyle, TLegendStyle, FLegendStyle)
#undef KIV_LEGEND_SETTER

void TCustomChartLegend::SetFirstValue(int v) {
  if (v < 0) throw LegendException(KivMsg_LegendFirstValue);
  if (FFirstValue == v) return;
  FFirstValue = v;
  Repaint();
}

void TCustomChartLegend::SetCheckBoxesStyle(TCheckBoxesStyle v) {
  if (FCheckBoxesStyle == v) return;
  FCheckBoxesStyle = v;
  TCustomAxisPanel* chart = Chart();
  if (v == cbsRadio && chart) {
    bool first = true;
    for (TChartSeries* s : chart->SeriesList())
      if (s->Active() && s->ShowInLegend()) {
        if (!first) s->SetActive(false);
        first = false;
      }
  }
  Repaint();
}

TLegendStyle TCustomChartLegend::ResolvedStyle() const {
  if (FLegendStyle != lsAuto) return FLegendStyle;
  if (FCheckBoxes) return lsSeries;
  const TCustomAxisPanel* chart = Chart();
  return chart && chart->CountActiveSeries() >= 2 ? lsSeries : lsValues;
}

bool TCustomChartLegend::HasCheckBoxes() const {
  return FCheckBoxes && ResolvedStyle() != lsValues;
}

bool TCustomChartLegend::ShouldDraw() const {
  const TCustomAxisPanel* chart = Chart();
  return Visible() && chart && (HasCheckBoxes() || chart->CountActiveSeries() > 0);
}

TChartSeries* TCustomChartLegend::ShownSeries(int index) const {
  return Chart()->SeriesLegend(index, !HasCheckBoxes());
}

TChartSeries* TCustomChartLegend::GetLegendSeries() const {
  if (Series) return Series;
  TCustomAxisPanel* chart = Chart();
  if (!chart) return nullptr;
  TChartSeries* firstActive = nullptr;
  for (TChartSeries* s : chart->SeriesList())
    if (s->Active()) {
      if (!firstActive) firstActive = s;
      if (s->ShowInLegend()) return s;
    }
  return firstActive;
}

int TCustomChartLegend::ItemCount() const {
  TCustomAxisPanel* chart = Chart();
  if (!chart) return 0;
  int n = 0;
  switch (ResolvedStyle()) {
    case lsSeriesGroups:
      return chart->SeriesGroups()->Count();
    case lsValues: {
      TChartSeries* s = GetLegendSeries();
      if (s && s->ShowInLegend()) n = s->CountLegendItems() - FFirstValue;
      break;
    }
    default: {
      const bool activeOnly = !HasCheckBoxes();
      for (TChartSeries* s : chart->SeriesList())
        if (s->ShowInLegend() && (!activeOnly || s->Active())) ++n;
      n -= FFirstValue;
    }
  }
  return std::max(0, n);
}

QString TCustomChartLegend::FormattedValue(TChartSeries* series, int valueIndex) {
  if (!series || valueIndex == -1) return QString();
  QString s = series->LegendString(valueIndex, FTextStyle);
  s.replace(QChar(KivLineSeparator), QLatin1Char(' '));
  return s;
}

QString TCustomChartLegend::FormattedLegend(int index) {
  TCustomChart* chart = Chart();
  if (!chart) return QString();
  const TLegendStyle style = ResolvedStyle();
  QString text;
  switch (style) {
    case lsSeries:
      text = chart->SeriesTitleLegend(index, !HasCheckBoxes());
      break;
    case lsValues: {
      // A legend bound to its series (a grouped slice's, a tool's) is that series' own.
      TChartSeries* series = GetLegendSeries();
      if (series != nullptr && series == Series && this != chart->Legend()) {
        auto own = sysutils::ScopedAssign(series->OwnLegend, this);
        text = chart->FormattedValueLegend(series, index);
      } else {
        text = chart->FormattedValueLegend(series, index);
      }
      break;
    }
    case lsLastValues:
      if (TChartSeries* s = ShownSeries(index))
        text = chart->FormattedValueLegend(s, s->CountLegendItems() - 1);
      break;
    case lsSeriesGroups:
      if (index >= 0 && index < chart->SeriesGroups()->Count())
        text = chart->SeriesGroups()->Get(index)->Name();
      break;
    default:
      break;
  }
  if (chart->OnGetLegendText) chart->OnGetLegendText(chart, style, index, text);
  return text;
}

int TCustomChartLegend::FrameWidth() const {
  if (Bevel() != bvNone) return BevelWidth();
  return Pen()->Visible() ? Pen()->Width() : 0;
}

int TCustomChartLegend::ExtraSize() {
  int size = 0;
  if (OnCalcSize) OnCalcSize(this, size);
  return size;
}

int TCustomChartLegend::CalcItemHeight() {
  int h = Parent()->Canvas()->GetFontHeight();
  if (HasCheckBoxes()) h = std::max(h, 17);
  // Spacing and line width come from the file: the height stays within a picture.
  int64_t wide = int64_t(h) + FVertSpacing;
  if (GetVertical() && FDividingLines->Visible()) wide += FDividingLines->Width();
  return KivDrawnPosition(wide);
}

int TCustomChartLegend::TitleHeightPart() {
  if (!FTitleDrawn) return 0;
  int h = FTitle->TotalHeight() + 2;
  if (!FTitle->Transparent() && FTitle->Shadow()->Visible()) h += std::abs(KivDrawnOffset(FTitle->Shadow()->VertSize()));
  return h;
}

int TCustomChartLegend::FirstItemTop() {
  return ShapeBounds.Top + TitleHeightPart();
}

void TCustomChartLegend::PrepareSymbolPen() {
  if (TCustomChart* chart = Chart())
    chart->LegendSymbolPen = FSymbol->DefaultPen() ? nullptr : FSymbol->Pen();
}

// The state of one drawing.
struct TCustomChartLegend::TLayout {
  TLegendStyle Style = lsAuto;
  int Fw = 0, H = 0, W = 0;
  int First = 0, Count = 0, Last = -1;
  int T = 0, SymbolWidth = 0;
  int TextX = 0, SymbolX = 0, BoxX = 0;
  int Margin = 0;
  std::vector<std::array<QString, 2>> Texts;  // by slot
};

void TCustomChartLegend::CollectTexts(TLayout& l, bool measure) {
  TCanvas3D* c = Parent()->Canvas();
  const int n = std::max(0, l.Last - l.First + 1);
  l.Texts.assign(size_t(n), {});
  for (int slot = 0; slot < n; ++slot) {
    // A custom item keeps its texts in its own slot (where its position is), inverted or not.
    const bool custom = FItems.Custom() && slot < FItems.Count();
    const int index = FInverted ? l.Last - slot : l.First + slot;
    const QString text = custom ? FItems.Item(slot).Text : FormattedLegend(index);
    const QStringList parts = text.split(QChar(KivColumnSeparator));
    std::array<QString, 2> cols{parts.value(0), parts.value(1)};
    if (custom) cols[1] = FItems.Item(slot).Text2;
    l.Texts[size_t(slot)] = cols;
  }
  if (!measure) return;
  if (ColumnWidthAuto) {
    FColumnWidths = {0, 0};
    for (const auto& cols : l.Texts)
      for (size_t k = 0; k < 2; ++k) {
        const int w = TextFormat() == ttfHtml ? c->TextExtent(cols[k]).cx : c->TextWidth(cols[k]);
        FColumnWidths[k] = std::max(FColumnWidths[k], w);
      }
  }
  l.T = 0;
  for (int w : FColumnWidths)
    if (w > 0) l.T += w + l.W - 1;
}

void TCustomChartLegend::PlaceColumns(TLayout& l, int x) {
  const int shadow = FSymbol->Visible() && FSymbol->Shadow()->Visible() ? KivDrawnOffset(FSymbol->Shadow()->HorizSize()) : 0;
  if (!FSymbol->Visible() || FSymbol->Position() == spRight) {
    l.TextX = KivDrawnPosition(int64_t(x) + (FSymbol->Visible() ? 6 : 8));
    l.SymbolX = l.TextX + l.T;
  } else {
    l.SymbolX = KivDrawnPosition(int64_t(x) + 6);
    l.TextX = KivDrawnPosition(int64_t(x) + l.SymbolWidth + 12 + std::abs(int64_t(shadow)));
    if (shadow < 0) l.SymbolX += std::abs(shadow);
  }
}

void TCustomChartLegend::LayoutVertical(TLayout& l) {
  TCustomKivPanel* panel = Parent();
  const TRect& area = panel->ChartArea;
  const TRect& bounds = panel->PanelBounds;
  if (!CustomPosition()) {
    const TKivShadow* ps = panel->Shadow();
    const int s = ps->Visible() && ps->VertSize() < 0 ? 2 * std::abs(ps->VertSize()) : 0;
    const int top = RoundEven(FTopPos * ((bounds.Bottom - bounds.Top) - s) * 0.01) + s + bounds.Top;
    const int h = ShapeBounds.Bottom - ShapeBounds.Top;
    ShapeBounds.Top = top;
    ShapeBounds.Bottom = top + h;
  }
  const int firstTop = FirstItemTop();
  FNumCols = 1;
  // Items of no height (a spacing that takes back the font's) fit no row.
  FNumRows = firstTop >= area.Bottom || l.H <= 0
                 ? 0
                 : int(std::min<int64_t>((int64_t(area.Bottom) - 2 * l.Fw - firstTop) / l.H, l.Count));
  FNumRows = std::max(0, FNumRows);
  l.Last = l.First + std::min(l.Count, FNumRows) - 1;
  // The room asked for below (a scroll bar's) depends on the items this layout shows, not on
  // those the last drawing showed: the first drawing would lack it and every later one have it.
  FLastValue = l.Last;
  CollectTexts(l, true);

  int width = l.T + 12;
  l.SymbolWidth = l.Style == lsSeriesGroups ? 0 : FSymbol->CalcWidth(width, l.H);
  width += l.SymbolWidth;
  if (FSymbol->Visible()) width += 2;
  if (FSymbol->Visible() && FSymbol->Shadow()->Visible()) width += std::abs(KivDrawnOffset(FSymbol->Shadow()->HorizSize()));
  width += ExtraSize();
  if (FTitleDrawn) width = std::max(width, FTitle->TotalWidth());

  if (CustomPosition() || FAlignment == laLeft) {
    if (!CustomPosition()) ShapeBounds.Left = area.Left + l.Fw + 1;
  } else {
    const int shadow = Shadow()->Visible() ? KivDrawnOffset(Shadow()->HorizSize()) : 0;
    ShapeBounds.Right = area.Right - shadow - l.Fw - 1;
    ShapeBounds.Left = ShapeBounds.Right - width - (HasCheckBoxes() ? 15 : 0);
  }
  int x = ShapeBounds.Left;
  if (HasCheckBoxes()) {
    l.BoxX = x + 4;
    x += 15;
  }
  ShapeBounds.Right = KivSaturatedSum(x, width);
  PlaceColumns(l, x);
}

void TCustomChartLegend::LayoutHorizontal(TLayout& l) {
  TCustomKivPanel* panel = Parent();
  const TRect& area = panel->ChartArea;
  l.Last = l.First + l.Count - 1;
  // The room asked for below is for the items this layout shows (all, until the rows are known).
  FLastValue = l.Last;
  CollectTexts(l, true);
  l.SymbolWidth = l.Style == lsSeriesGroups ? 0 : FSymbol->CalcWidth(l.T, l.H);
  if (!CustomPosition()) {
    if (FAlignment == laTop) {
      ShapeBounds.Top = area.Top + l.Fw + 1;
    } else {
      const int shadow = Shadow()->Visible() ? KivDrawnOffset(Shadow()->VertSize()) : 0;
      ShapeBounds.Bottom = area.Bottom - (l.Fw + 1 + shadow + ExtraSize());
    }
  }
  const bool boxes = HasCheckBoxes();
  const int itemWidth = l.SymbolWidth + l.T + 8 + (boxes ? 27 : 0);
  FNumCols = 8 >= area.Right || itemWidth <= 0
                 ? 0
                 : std::max(0, std::min((panel->ChartAreaWidth() - 2 * l.Fw - 8) / itemWidth, l.Count));
  FNumRows = FNumCols > 0 ? std::min((l.Count + FNumCols - 1) / FNumCols, FMaxNumRows) : 0;
  const int shown = std::min(l.Count, FNumCols * FNumRows);
  if (shown < l.Count) {
    // Only the items that fit are drawn; the column widths stay those of all items.
    l.Last = l.First + shown - 1;
    CollectTexts(l, false);
  }

  int width = FNumCols * (l.T + l.SymbolWidth) + 8 + 6 * (FNumCols - 1) + 4 + 2 * FNumCols;
  if (boxes) width += 15 * FNumCols + 4;
  if (FTitleDrawn) width = std::max(width, FTitle->TotalWidth());
  width = std::min(width, panel->ChartAreaWidth());
  const int half = width / 2;
  if (!CustomPosition()) {
    const int bw = panel->PanelBounds.Right - panel->PanelBounds.Left;
    ShapeBounds.Left = RoundEven(FTopPos * (bw - 2 * half) * 0.01) + panel->ChartAreaCenterX() - half;
  }
  ShapeBounds.Right = ShapeBounds.Left + 2 * half;
  int x = ShapeBounds.Left;
  if (boxes) {
    l.BoxX = ShapeBounds.Left + 4;
    x = ShapeBounds.Left + 15;
  }
  PlaceColumns(l, x);
}

void TCustomChartLegend::DrawItem(TLayout& l, int slot) {
  TCustomChart* chart = Chart();
  TCanvas3D* c = chart->Canvas();
  const bool vertical = GetVertical();
  const bool boxes = HasCheckBoxes();
  const int n = l.Last - l.First + 1;
  const int valueIndex = FInverted ? l.Last - slot : l.First + slot;

  c->Brush()->SetColor(Color());
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);
  PrepareSymbolPen();

  const int row = vertical ? slot : slot / std::max(1, FNumCols);
  const int colOffset =
      vertical ? 0 : (l.T + l.SymbolWidth + 8 + (boxes ? 15 : 0)) * (slot % std::max(1, FNumCols));
  int textX = l.TextX + colOffset;
  int symbolX = l.SymbolX + colOffset;
  int y = KivDrawnPosition(int64_t(FirstItemTop()) + l.Margin + 1 + int64_t(l.H) * row + FVertSpacing / 2);
  if (chart->OnGetLegendPos) chart->OnGetLegendPos(chart, valueIndex, textX, y, symbolX);

  TChartSeries* series = nullptr;
  int symbolIndex = -1;
  if (l.Style == lsValues) {
    series = GetLegendSeries();
    // The point the item stands for (a pie lists only the points it does not group).
    symbolIndex = series ? series->LegendToValueIndex(valueIndex) : valueIndex;
  } else if (l.Style != lsSeriesGroups) {
    series = ShownSeries(valueIndex);
  }
  if (FFontSeriesColor && series)
    c->Font()->SetColor(l.Style == lsValues ? series->LegendItemColor(symbolIndex) : series->GetSeriesColor());

  const bool custom = FItems.Custom() && slot < FItems.Count();
  TLegendItem& item = FItems.Item(slot);
  int x = custom ? item.Left : textX - 2;
  const int textY = custom ? item.Top : y + (boxes ? 1 : 0);
  const auto& texts = l.Texts[size_t(slot)];
  // The item keeps the alignment of its first column; a custom item is drawn with its own.
  const bool firstRight =
      custom ? item.Align == taRightJustify : l.Style != lsSeries && FirstColumnRight(FTextStyle);
  for (size_t k = 0; k < 2; ++k) {
    bool right = firstRight;
    if (k == 1) right = l.Style != lsSeries && SecondColumnRight(FTextStyle);
    if (right) x += FColumnWidths[k];
    const QString& text = texts[k];
    if (!text.isEmpty()) {
      c->SetTextAlign(right ? TA_RIGHT : TA_LEFT);
      c->TextOut(x, textY, text, TextFormat() == ttfHtml);
    }
    if (!right) x += FColumnWidths[k];
    x += l.W;
  }
  c->SetTextAlign(TA_LEFT);
  if (!custom) {
    item.Left = textX - 2;
    item.Top = textY;
    item.Text = texts[0];
    item.Text2 = texts[1];
    item.Align = firstRight ? taRightJustify : taLeftJustify;
  }

  TRect symbol{symbolX, y + 2, symbolX + l.SymbolWidth, y + l.H + 1 - (FVertSpacing + 3)};
  if (FSymbol->Continuous()) {
    symbol.Top = y + (slot == 0 ? 2 : 0);
    symbol.Bottom = y + l.H + 1 - (slot == n - 1 ? FVertSpacing + 3 : 0);
  }
  if (custom)
    symbol = item.SymbolRect;
  else
    item.SymbolRect = symbol;
  if (FSymbol->OnDraw) {
    FSymbol->OnDraw(FSymbol.get(), series, symbolIndex, symbol);
  } else if (l.SymbolWidth > 0 && l.Style != lsSeriesGroups) {
    if (series)
      series->DrawLegend(symbolIndex, symbol);
    else
      FSymbol->Draw(clWhite, symbol);
  }

  if (boxes) {
    bool checked = false;
    if (l.Style == lsSeriesGroups) {
      if (valueIndex < chart->SeriesGroups()->Count())
        checked = chart->SeriesGroups()->Get(valueIndex)->Active() != gaNo;
    } else {
      checked = series && series->Active();
    }
    KivDrawCheckBox(l.BoxX + colOffset, y + (l.H - FVertSpacing - 11) / 2 - 1, c->ReferenceCanvas(), checked,
                    Color(), FCheckBoxesStyle == cbsCheck);
  }

  if (slot > 0 && FDividingLines->Visible() && (vertical || row == 0)) {
    const int p = Pen()->Visible() ? (Pen()->Width() + 1) / 2 : 0;
    c->AssignVisiblePen(FDividingLines.get());
    if (vertical) {
      const int ly = y - FVertSpacing / 2;
      c->DoHorizLine(ShapeBounds.Left + p, ShapeBounds.Right - p, ly);
    } else {
      c->DoVertLine(ShapeBounds.Left + colOffset + 2, ShapeBounds.Top + p, ShapeBounds.Bottom - p);
    }
  }
}

void TCustomChartLegend::DrawItems(TLayout& l) {
  for (int slot = 0; slot <= l.Last - l.First; ++slot) DrawItem(l, slot);
}

void TCustomChartLegend::ResizeChartArea() {
  TCustomKivPanel* panel = Parent();
  if (!FResizeChart || CustomPosition() || panel->CustomChartArea) return;
  TRect& area = panel->ChartArea;
  // The default margin is a share of the chart area the legend stood beside, before it took
  // its own room.
  const int areaWidth = area.Right - area.Left, areaHeight = area.Bottom - area.Top;
  switch (FAlignment) {
    case laLeft:
      area.Left = ShapeBounds.Right;
      break;
    case laRight:
      area.Right = ShapeBounds.Left;
      break;
    case laTop:
      area.Top = ShapeBounds.Bottom + (panel->Shadow()->Visible() ? KivDrawnOffset(panel->Shadow()->VertSize()) : 0);
      break;
    case laBottom:
      area.Bottom = ShapeBounds.Top;
      break;
  }
  if (GetVertical()) {
    const int m = FHorizMargin != 0 ? FHorizMargin : 3 * areaWidth / 100;
    if (FAlignment == laLeft)
      area.Left += m;
    else
      area.Right -= m;
  } else {
    const int m = FVertMargin != 0 ? FVertMargin : 4 * areaHeight / 100;
    if (FAlignment == laTop)
      area.Top += m;
    else
      area.Bottom -= m;
  }
  panel->ReCalcWidthHeight();
}

void TCustomChartLegend::DrawLegend() {
  TCustomChart* chart = Chart();
  if (!chart) return;
  TCanvas3D* c = chart->Canvas();
  c->BeginEntity(QStringLiteral("Legend"));
  sysutils::ScopeGuard endEntity([&] { c->EndEntity(); });

  TLayout l;
  l.Style = ResolvedStyle();
  l.Fw = KivDrawnPosition(FrameWidth());

  // Custom placement in percent of the panel; then relative to the panel bounds while drawing.
  const TRect& bounds = chart->PanelBounds;
  if (CustomPosition() && FPositionUnits == muPercent) {
    const int w = ShapeBounds.Right - ShapeBounds.Left, h = ShapeBounds.Bottom - ShapeBounds.Top;
    ShapeBounds.Left = RoundEven(FLeftPercent * chart->Width() * 0.01);
    ShapeBounds.Top = RoundEven(FTopPercent * chart->Height() * 0.01);
    ShapeBounds.Right = ShapeBounds.Left + w;
    ShapeBounds.Bottom = ShapeBounds.Top + h;
  }
  const int dx = CustomPosition() ? bounds.Left : 0, dy = CustomPosition() ? bounds.Top : 0;
  ShapeBounds =
      TRect{ShapeBounds.Left + dx, ShapeBounds.Top + dy, ShapeBounds.Right + dx, ShapeBounds.Bottom + dy};
  sysutils::ScopeGuard shiftBack([&] {
    ShapeBounds =
        TRect{ShapeBounds.Left - dx, ShapeBounds.Top - dy, ShapeBounds.Right - dx, ShapeBounds.Bottom - dy};
  });

  // Paging: on a paged chart the page decides the first item.
  const int perPage = chart->MaxPointsPerPage();
  TChartSeries* legendSeries = GetLegendSeries();
  if (perPage > 0) {
    if (l.Style == lsValues && FCurrentPage && legendSeries) {
      int first = 0, last = 0;
      legendSeries->CalcFirstLastPage(first, last);
      FFirstValue = std::max(0, first);
    } else if (l.Style != lsValues) {
      FFirstValue = 0;
    }
  }
  l.First = FFirstValue;
  l.Count = ItemCount();
  if (perPage > 0 && l.Style == lsValues && FCurrentPage) l.Count = std::min(l.Count, perPage);
  FTotalItems = l.Count;

  chart->LegendColor = Color();
  c->AssignFont(Font());
  l.W = c->TextWidth(QStringLiteral(" "));
  l.H = CalcItemHeight();
  FTitleDrawn = FTitle->Visible() && FTitle->HasText();

  if (GetVertical())
    LayoutVertical(l);
  else
    LayoutHorizontal(l);
  FLastValue = l.Last;
  FSymbolWidth = l.SymbolWidth;
  if (l.Last < l.First) return;

  l.Margin = RoundEven(l.H * 0.1);
  int height = l.H * FNumRows + 2 + 2 * l.Margin;
  if (FTitleDrawn) height += TitleHeightPart() + 2;
  if (FSymbol->Visible() && FSymbol->Shadow()->Visible() && KivDrawnOffset(FSymbol->Shadow()->VertSize()) > l.H / 6)
    height += KivDrawnOffset(FSymbol->Shadow()->VertSize()) - l.H / 6;
  if (FAlignment == laBottom && !CustomPosition())
    ShapeBounds.Top = ShapeBounds.Bottom - height;
  else
    ShapeBounds.Bottom = ShapeBounds.Top + height;
  if (chart->OnGetLegendRect) chart->OnGetLegendRect(chart, ShapeBounds);

  Draw();
  if (FTitleDrawn) {
    c->AssignFont(FTitle->Font());
    int shiftX = 0, shiftY = 0;
    if (FTitle->Shadow()->Visible()) {
      shiftX = std::min(0, KivDrawnOffset(FTitle->Shadow()->HorizSize()));
      shiftY = std::min(0, KivDrawnOffset(FTitle->Shadow()->VertSize()));
    }
    FTitle->ShapeBounds =
        TRect{ShapeBounds.Left + 2 - shiftX, ShapeBounds.Top + 2 - shiftY, ShapeBounds.Right - 2 - shiftX,
              ShapeBounds.Top + 2 - shiftY + FTitle->TotalHeight()};
    FTitle->Draw();
    c->AssignFont(FTitle->Font());
    c->SetBackMode(cbmTransparent);
    const int lh = c->GetFontHeight();
    const int w = c->TextWidth(QStringLiteral("W"));
    const TRect& r = FTitle->ShapeBounds;
    if (FTitle->TextFormat() == ttfHtml) {
      // The markup may span lines: the lines go to the renderer as one text, which breaks
      // them at CR LF.
      QStringList all;
      for (int i = 0; i < FTitle->Text()->Count(); ++i) all << KivShownText(FTitle->Text()->Get(i));
      c->TextOut(r.Left + w / 2, r.Top + 1, all.join(QStringLiteral("\r\n")), true);
    } else {
      for (int i = 0; i < FTitle->Text()->Count(); ++i) {
        const QString line = KivShownText(FTitle->Text()->Get(i));
        const int lw = c->TextWidth(line);
        int x = r.Left + w / 2;
        if (FTitle->TextAlignment() == taRightJustify)
          x = r.Right - lw - w / 2;
        else if (FTitle->TextAlignment() == taCenter)
          x = (r.Left + r.Right) / 2 - lw / 2;
        c->TextOut(x, r.Top + 1 + i * lh, line);
      }
    }
    c->AssignFont(Font());
  }
  DrawItems(l);
  ResizeChartArea();
}

int TCustomChartLegend::Clicked(int x, int y) {
  TRect r = ShapeBounds;
  r.Right -= ExtraSize();
  if (x < r.Left || x > r.Right || y < r.Top || y > r.Bottom) return -1;
  Parent()->Canvas()->AssignFont(Font());
  const int h = CalcItemHeight();
  int row = -1;
  for (int i = 0; i < FNumRows; ++i) {
    const int top = FirstItemTop() + i * h + 1;
    if (y >= top && y <= top + h) {
      row = i;
      break;
    }
  }
  if (row < 0) return -1;
  if (FInverted) row = FNumRows - row - 1;
  if (GetVertical()) return row + FFirstValue;
  if (FNumCols <= 0) return -1;
  const int c = (ShapeBounds.Right - ShapeBounds.Left) / FNumCols;
  const int n = FLastValue - FFirstValue + 1;
  for (int k = 0; k < FNumCols; ++k) {
    const int left = ShapeBounds.Left + k * c + 1;
    if (x < left || x > left + c) continue;
    int index = FInverted ? row * FNumCols + FNumCols - k - 1 : row * FNumCols + k;
    if (FInverted && n % FNumCols > 0) index += n % FNumCols - FNumCols;
    if (index < 0 || index > FTotalItems - 1) return -1;
    return index + FFirstValue;
  }
  return -1;
}

bool TCustomChartLegend::DoMouseDown(int index) {
  if (!HasCheckBoxes() || index == -1) return false;
  TCustomChart* chart = Chart();
  if (ResolvedStyle() == lsSeriesGroups) {
    TSeriesGroups* groups = chart->SeriesGroups();
    if (index >= groups->Count()) return true;
    if (FCheckBoxesStyle == cbsRadio) {
      for (int i = 0; i < groups->Count(); ++i) groups->Get(i)->SetActive(i == index ? gaYes : gaNo);
    } else {
      TSeriesGroup* g = groups->Get(index);
      g->SetActive(g->Active() == gaNo ? gaYes : gaNo);
    }
    return true;
  }
  TChartSeries* clicked = ShownSeries(index);
  if (FCheckBoxesStyle == cbsRadio) {
    for (int i = 0; TChartSeries* s = ShownSeries(i); ++i) s->SetActive(s == clicked);
  } else if (clicked) {
    clicked->SetActive(!clicked->Active());
  }
  return true;
}

void TCustomChartLegend::Assign(const TPersistent* source) {
  if (auto* l = dynamic_cast<const TCustomChartLegend*>(source)) {
    FAlignment = l->FAlignment;
    FCheckBoxes = l->FCheckBoxes;
    FCheckBoxesStyle = l->FCheckBoxesStyle;
    FCurrentPage = l->FCurrentPage;
    FDividingLines->Assign(l->FDividingLines.get());
    FFirstValue = l->FFirstValue;
    FFontSeriesColor = l->FFontSeriesColor;
    FHorizMargin = l->FHorizMargin;
    FInverted = l->FInverted;
    FLeftPercent = l->FLeftPercent;
    FTopPercent = l->FTopPercent;
    FLegendStyle = l->FLegendStyle;
    FMaxNumRows = l->FMaxNumRows;
    FPositionUnits = l->FPositionUnits;
    FResizeChart = l->FResizeChart;
    FTextStyle = l->FTextStyle;
    FTopPos = l->FTopPos;
    FVertMargin = l->FVertMargin;
    FVertSpacing = l->FVertSpacing;
    FSymbol->Assign(l->FSymbol.get());
    FTitle->Assign(l->FTitle.get());
  }
  TKivCustomShapePosition::Assign(source);
}

KIV_PROPERTIES(TCustomChartLegend) {
  return {};
}

KIV_PROPERTIES(TChartLegend) {
  return {
      PropEnum("Alignment", &Self::Alignment, &Self::SetAlignment, LegendAlignmentInfo, laRight),
      PropBool("CheckBoxes", &Self::CheckBoxes, &Self::SetCheckBoxes, false),
      PropEnum("CheckBoxesStyle", &Self::CheckBoxesStyle, &Self::SetCheckBoxesStyle, CheckBoxesStyleInfo,
               cbsCheck),
      PropRedeclare("Color"),
      PropInt("ColorWidth", &Self::ColorWidth, &Self::SetColorWidth, 20),
      PropBool("CurrentPage", &Self::CurrentPage, &Self::SetCurrentPage, true),
      PropObject("DividingLines", &Self::DividingLines, &Self::SetDividingLines),
      PropInt("FirstValue", &Self::FirstValue, &Self::SetFirstValue, 0),
      PropBool("FontSeriesColor", &Self::FontSeriesColor, &Self::SetFontSeriesColor, false),
      PropObject("Frame", &Self::Pen, &Self::SetPen),
      PropInt("HorizMargin", &Self::HorizMargin, &Self::SetHorizMargin, 0),
      PropBool("Inverted", &Self::Inverted, &Self::SetInverted, false),
      PropInt("LeftPercent", &Self::LeftPercent, &Self::SetLeftPercent, 0),
      PropEnum("LegendStyle", &Self::LegendStyle, &Self::SetLegendStyle, LegendStyleInfo, lsAuto),
      PropInt("MaxNumRows", &Self::MaxNumRows, &Self::SetMaxNumRows, 10),
      PropEnum("PositionUnits", &Self::PositionUnits, &Self::SetPositionUnits, KivUnitsInfo, muPixels),
      PropBool("ResizeChart", &Self::ResizeChart, &Self::SetResizeChart, true),
      PropObject("Symbol", &Self::Symbol, &Self::SetSymbol),
      PropEnum("TextStyle", &Self::TextStyle, &Self::SetTextStyle, LegendTextStyleInfo, ltsLeftValue),
      PropObject("Title", &Self::Title, &Self::SetTitle),
      PropInt("TopPercent", &Self::TopPercent, &Self::SetTopPercent, 0),
      PropInt("TopPos", &Self::TopPos, &Self::SetTopPos, 10),
      PropInt("VertMargin", &Self::VertMargin, &Self::SetVertMargin, 0),
      PropInt("VertSpacing", &Self::VertSpacing, &Self::SetVertSpacing, 0),
      PropRedeclare("Bevel"),
      PropRedeclare("BevelWidth"),
      PropRedeclare("Brush"),
      PropRedeclare("Font"),
      PropRedeclare("Gradient"),
      PropRedeclare("Picture"),
      PropRedeclare("Shadow"),
      PropRedeclare("ShapeStyle"),
      PropRedeclare("Transparency"),
      PropRedeclare("Transparent"),
      PropRedeclare("Visible"),
  };
}
