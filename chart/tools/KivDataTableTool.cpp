#include "KivDataTableTool.h"

#include <algorithm>

#include "DateText.h"
#include "FloatText.h"
#include "KivProCo.h"
#include "KivDateTimeText.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

// ================================================================ table legend

KIV_PROPERTIES(TTableLegend) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropColor("Color", &Self::Color, &Self::SetColor, clWhite),
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropBool("FontSeriesColor", &Self::FontSeriesColor, &Self::SetFontSeriesColor, false),
      PropObject("Gradient", &Self::GetGradient, &Self::SetGradient).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->GradientIfAny() != nullptr;
      }),
      PropBool("OtherSide", &Self::OtherSide, &Self::SetOtherSide, false),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropObject("Symbol", &Self::Symbol, &Self::SetSymbol),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, true),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
  };
}

TTableLegend::TTableLegend(TCustomKivPanel* panel) : TKivCustomShape(panel) {
  TransparentDefault = true;
  SetTransparent(true);
  FSymbolHost = std::make_unique<TCustomChartLegend>(panel ? panel->AsAxisPanel() : nullptr);
}

TTableLegend::~TTableLegend() = default;

TLegendSymbol* TTableLegend::Symbol() const {
  return FSymbolHost->Symbol();
}

void TTableLegend::SetSymbol(const TLegendSymbol* v) {
  Symbol()->Assign(v);
}

void TTableLegend::SetFontSeriesColor(bool v) {
  if (FFontSeriesColor == v) return;
  FFontSeriesColor = v;
  Repaint();
}

void TTableLegend::SetOtherSide(bool v) {
  if (FOtherSide == v) return;
  FOtherSide = v;
  Repaint();
}

void TTableLegend::SetParent(TCustomKivPanel* panel) {
  TKivCustomShape::SetParent(panel);
  FSymbolHost->SetParent(panel);
}

void TTableLegend::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TTableLegend*>(source)) {
    FFontSeriesColor = s->FFontSeriesColor;
    Symbol()->Assign(s->Symbol());
  }
  TKivCustomShape::Assign(source);
}

// ================================================================ data table tool

KIV_PROPERTIES(TDataTableTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropBool("AutoPosition", &Self::AutoPosition, &Self::SetAutoPos, true),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropBool("ClipText", &Self::ClipText, &Self::SetClipText, true),
      PropObject("ColumnPen", &Self::ColumnPen, &Self::SetColumnPen),
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropBool("Inverted", &Self::Inverted, &Self::SetInverted, false),
      PropInt("Left", &Self::Left, &Self::SetLeft, 0),
      PropObject("Legend", &Self::Legend, &Self::SetLegend),
      PropObject("RowPen", &Self::RowPen, &Self::SetRowPen),
      PropInt("Top", &Self::Top, &Self::SetTop, 0),
      PropMethod("OnFilterSeries", &Self::OnFilterSeries),
  };
}

namespace {
// The hook the tool installs on its chart's axes; it names its tool so that the tool can tell
// its own hook from another table's.
struct TDataTableHook {
  TDataTableTool* Tool;
  int operator()(TChartAxis* axis, int size) const { return Tool->CalcPosLabels(axis, size); }
};
}  // namespace

TDataTableTool::TDataTableTool(TComponent* owner) : TKivCustomTool(owner) {
  FColumnPen = CreateChartPen();
  FFont = std::make_unique<TKivFont>([this] { CanvasChanged(); });
  FLegend = std::make_unique<TTableLegend>(nullptr);
}

TDataTableTool::~TDataTableTool() {
  // The base destructor leaves the chart without reaching SetParentChart here: the hook
  // must not outlive the tool.
  ReleaseHook(ParentChart());
}

void TDataTableTool::SetLegend(const TTableLegend* v) {
  FLegend->Assign(v);
  // A legend's Assign leaves its side alone; the side given here is the tool's.
  if (v) FLegend->SetOtherSide(v->OtherSide());
}

QString TDataTableTool::Description() const {
  return KivMsg_DataTableTool;
}

QString TDataTableTool::LongDescription() const {
  return KivMsg_DataTableDesc;
}

TCustomChart* TDataTableTool::Chart() const {
  return (ParentChart() ? ParentChart()->AsChart() : nullptr);
}

void TDataTableTool::ReleaseHook(TCustomAxisPanel* chart) {
  if (chart == nullptr) return;
  TAxisCalcPosLabels& hook = chart->Axes()->CalcPosLabelsHook;
  if (const auto* mine = hook.target<TDataTableHook>(); mine && mine->Tool == this) hook = nullptr;
}

void TDataTableTool::SetParentChart(TCustomAxisPanel* chart) {
  // The same chart again takes the hook back from another table.
  TCustomAxisPanel* old = ParentChart();
  if (old && !old->HasState(csDestroying)) ReleaseHook(old);
  TKivCustomTool::SetParentChart(chart);
  if (HasState(csDestroying)) return;
  FLegend->SetParent(chart);
  if (chart) chart->Axes()->CalcPosLabelsHook = TDataTableHook{this};
  Repaint();
}

bool TDataTableTool::ValidSeries(int index) {
  TChartSeries* s = ParentChart()->Series(index);
  bool accept = s->Active() && !s->HasZValues;
  if (OnFilterSeries) OnFilterSeries(this, s, accept);
  return accept;
}

int TDataTableTool::VisibleSeriesCount() {
  TCustomAxisPanel* chart = ParentChart();
  int n = 0;
  if (chart)
    for (int i = 0; i < chart->SeriesCount(); ++i)
      if (ValidSeries(i)) ++n;
  return n;
}

TChartAxis* TDataTableTool::GuessAxis() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart)
    for (int i = 0; i < chart->SeriesCount(); ++i)
      if (ValidSeries(i)) {
        TChartSeries* s = chart->Series(i);
        return s->YMandatory() ? s->GetHorizAxis() : s->GetVertAxis();
      }
  return nullptr;
}

int TDataTableTool::CalcMaxSeriesCount() {
  TCustomAxisPanel* chart = ParentChart();
  int result = 0;
  if (chart == nullptr) return 0;
  for (int i = 0; i < chart->SeriesCount(); ++i)
    if (ValidSeries(i)) result = std::max(result, chart->Series(i)->Count());
  const int perPage = chart->Pages()->MaxPointsPerPage();
  return perPage != 0 ? std::min(result, perPage) : result;
}

QString TDataTableTool::ItemText(TChartSeries* series, int index) {
  const double v = series->GetMarkValue(index);
  if (series->MandatoryValueList()->DateTime())
    return KivDateTimeText(DateTimeDefaultFormat(v), v);
  return QString::fromStdString(FormatFloat(series->ValueFormat().toStdString(), v));
}

int TDataTableTool::CalcTableSize(TChartAxis* axis) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || axis == nullptr) return 0;
  TCanvas3D* canvas = chart->Canvas();
  int result = 0;
  if (FLegend->Visible()) {
    canvas->AssignFont(FLegend->Font());
    result = canvas->GetFontHeight();
  }
  canvas->AssignFont(FFont.get());
  const int fontHeight = canvas->GetFontHeight();
  if (axis->Horizontal()) return std::max(result, fontHeight);
  int widest = 0;
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    if (!ValidSeries(i)) continue;
    TChartSeries* s = chart->Series(i);
    for (int p = 0; p < s->Count(); ++p) widest = std::max(widest, canvas->TextWidth(ItemText(s, p)));
  }
  return std::max(result, widest) + fontHeight / 2;
}

int TDataTableTool::TableSize() {
  TChartAxis* axis = GuessAxis();
  if (axis == nullptr) return 0;
  return CalcTableSize(axis) * VisibleSeriesCount() + (axis->Horizontal() ? 10 : 16);
}

int TDataTableTool::LegendWidth(int& symbolWidth) {
  TCustomAxisPanel* chart = ParentChart();
  symbolWidth = 0;
  if (chart == nullptr) return 0;
  TCanvas3D* canvas = chart->Canvas();
  canvas->AssignFont(FLegend->Font());
  int widest = 0;
  for (int i = 0; i < chart->SeriesCount(); ++i)
    if (ValidSeries(i)) widest = std::max(widest, canvas->TextWidth(SeriesTitleOrName(chart->Series(i))));
  const int result = widest + canvas->GetFontHeight();
  TLegendSymbol* symbol = FLegend->Symbol();
  if (symbol->Visible()) symbolWidth = symbol->CalcWidth(result, symbol->Width());
  return result + symbolWidth;
}

int TDataTableTool::CalcPosLabels(TChartAxis* axis, int size) {
  if (!Active() || axis->IsDepth || !FAutoPosition) return size;
  TChartAxis* guessed = GuessAxis();
  if (guessed == nullptr) return size;
  if (axis == guessed) return size + TableSize();
  if (!FLegend->Visible()) return size;
  int symbolWidth = 0;
  const int w = LegendWidth(symbolWidth);
  TCustomAxisPanel* chart = ParentChart();
  const bool legendOther = FLegend->OtherSide(), axisOther = axis->OtherSide();
  if (guessed->Horizontal()) {
    if (axis->Horizontal()) return size;
    if (!legendOther && !axisOther) return std::max(size, w);
    if (legendOther && axisOther)
      return std::max(size, w - (chart->PanelBounds.Right - chart->ChartArea.Right));
    return size;
  }
  if (!axis->Horizontal()) return size;
  if (!legendOther && axisOther) return std::max(size, w);
  if (legendOther && !axisOther)
    return std::max(size, w - (chart->PanelBounds.Bottom - chart->ChartArea.Bottom));
  return size;
}

// ---------------------------------------------------------------- drawing

struct TDataTableTool::TDrawState {
  TCanvas3D* Canvas;
  TChartAxis* Axis;
  TChartPen* CrossPen;  // the separators' and the legend column's
  bool H;           // the label axis is horizontal
  bool OtherSide;   // the axis stands on its other side
  int R;            // one row's size
  int G;            // the labels' room beyond the axis line
  int Base, Shift;  // across and along the axis
  int SeriesCount;
  int M;  // the longest series' point count
};

int TDataTableTool::RowPos(const TDrawState& d, int index) {
  int k = 0;
  if (FInverted) {
    for (int i = std::max(index + 1, 0); i < d.SeriesCount; ++i)
      if (ValidSeries(i)) ++k;
  } else {
    for (int i = 0; i < std::min(index, d.SeriesCount); ++i)
      if (ValidSeries(i)) ++k;
  }
  int dist = d.H ? d.R * (k + 1) + d.G : d.G + k * d.R;
  if (d.OtherSide) dist = -dist;
  return d.H ? d.Base + dist : d.Base - dist;
}

int TDataTableTool::TextRow(const TDrawState& d, int index) const {
  const bool sameRow = d.H ? !d.OtherSide : d.OtherSide;
  if (sameRow) return index;
  return FInverted ? index - 1 : index + 1;
}

void TDataTableTool::Separator(const TDrawState& d, int a) {
  const int from = FAutoPosition ? d.Base : (FInverted ? RowPos(d, d.SeriesCount) : RowPos(d, -1));
  int to = RowPos(d, FInverted ? -1 : d.SeriesCount);
  // Again for every separator: a cell's text drawn with an outline or a fill leaves its own pen.
  d.Canvas->AssignVisiblePen(d.CrossPen);
  if (d.H) {
    to += d.OtherSide ? -1 : 1;
    d.Canvas->Line(a + d.Shift, from, a + d.Shift, to);
  } else {
    d.Canvas->Line(from, a + d.Shift, to, a + d.Shift);
  }
}

void TDataTableTool::ValueCell(const TDrawState& d, int t, int b, TChartSeries* series, int index) {
  const int perPage = ParentChart()->Pages()->MaxPointsPerPage();
  const int c = perPage < 1 ? d.M - b : series->LastValueIndex - b + 1;
  if (c < 0 || c >= series->Count() || series->IsNull(c)) return;
  const QString text = ItemText(series, c);
  const int p = RowPos(d, TextRow(d, index));
  if (d.H) {
    d.Canvas->TextOut(t + d.Shift, p, text);
  } else {
    const int h = d.Canvas->GetFontHeight();
    d.Canvas->TextOut(p + h / 4 + 1, t + d.Shift - h / 2, text);
  }
}

void TDataTableTool::DrawLegendColumn(const TDrawState& d, int a, int b) {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D* canvas = d.Canvas;
  canvas->AssignFont(FLegend->Font());
  canvas->SetTextAlign(TA_LEFT);
  int symbolWidth = 0;
  const int w = LegendWidth(symbolWidth);
  canvas->AssignFont(FLegend->Font());
  const bool other = FLegend->OtherSide();
  const int first = RowPos(d, -1), last = RowPos(d, d.SeriesCount);
  canvas->AssignVisiblePen(d.CrossPen);
  if (d.H) {
    const int x = other ? b : a;
    canvas->Line(x, first, x, last);
  } else {
    const int y = b + (other ? w : 0);
    canvas->Line(first, y, last, y);
  }
  TLegendSymbol* symbol = FLegend->Symbol();
  const bool symbolShown = symbol->Visible();
  const bool symbolLeft = symbol->Position() == spLeft;
  for (int n = 0; n < d.SeriesCount; ++n) {
    const int i = FInverted ? d.SeriesCount - 1 - n : n;
    if (!ValidSeries(i)) continue;
    TChartSeries* s = chart->Series(i);
    const int p = RowPos(d, TextRow(d, i));
    const int x0 = symbolShown && symbolLeft ? a + symbolWidth + 8 : a + 4;
    canvas->AssignFont(FLegend->Font());
    if (FLegend->FontSeriesColor()) canvas->Font()->SetColor(s->GetSeriesColor());
    const QString text = SeriesTitleOrName(s);
    if (d.H)
      canvas->TextOut(x0, p, text);
    else
      canvas->RotateLabel(p + 4, symbolShown && !symbolLeft ? b + w - 4 : b + w - symbolWidth - 8, text, 90);
    if (!symbolShown) continue;
    TRect r;
    if (d.H)
      r = symbolLeft ? TRect{a + 4, p + 4, a + 4 + symbolWidth, p + 12}
                     : TRect{a + w - 4 - symbolWidth, p + 4, a + w - 4, p + 12};
    else
      r = symbolLeft ? TRect{p + 6, b + w - 4, p + 18, b + w - 4 - symbolWidth}
                     : TRect{p + 6, b + 4, p + 6 + symbolWidth, b + 4 + symbolWidth};
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    if (symbol->Gradient()->Visible()) {
      // Outlined with the column's pen, not with whatever the series' title left.
      canvas->AssignVisiblePen(d.CrossPen);
      symbol->Draw(s->GetSeriesColor(), r);
    } else {
      s->DrawLegend(-1, r);
    }
  }
}

void TDataTableTool::Draw() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  TChartAxis* axis = GuessAxis();
  if (axis == nullptr) return;
  TDrawState d{};
  d.Canvas = chart->Canvas();
  d.Axis = axis;
  d.H = axis->Horizontal();
  d.OtherSide = axis->OtherSide();
  d.R = CalcTableSize(axis);
  d.G = axis->SizeLabels() + axis->AxisLinePos - axis->LabelsPos;
  d.SeriesCount = chart->SeriesCount();
  d.M = CalcMaxSeriesCount();
  const std::vector<int> t = axis->TickPositions;
  const int n = int(t.size());

  if (FAutoPosition) {
    d.Base = axis->AxisLinePos;
    d.Shift = 0;
    if (d.OtherSide && chart->View3D()) {
      const int offset = chart->SeriesDepth3D;
      if (d.H) {
        d.Base -= offset;
        d.Shift = offset;
      } else {
        d.Base += offset;
        d.Shift = -offset;
      }
    }
    if (d.H) {
      SetTop(d.Base);
      SetLeft(0);
    } else {
      SetLeft(d.Base);
      SetTop(0);
    }
  } else {
    d.Base = d.H ? FTop : FLeft;
    d.Shift = d.H ? FLeft : FTop;
  }

  bool reversed = false;
  if (n >= 2) {
    reversed = t[0] < t[1];
    if (!d.H) reversed = !reversed;
    if (axis->Inverted()) reversed = !reversed;
  }

  TCanvas3D* canvas = d.Canvas;
  d.CrossPen = d.H ? FColumnPen.get() : Pen();
  TChartPen* alongPen = d.H ? Pen() : FColumnPen.get();
  canvas->SetTextAlign(d.H ? TA_CENTER : TA_LEFT);
  canvas->SetBackMode(cbmTransparent);
  canvas->AssignVisiblePen(d.CrossPen);
  canvas->AssignFont(FFont.get());

  auto cellsAt = [&](int tick, int b) {
    for (int s = 0; s < d.SeriesCount; ++s)
      if (ValidSeries(s)) ValueCell(d, tick, b, chart->Series(s), s);
  };
  for (int i = 0; i + 1 < n; ++i) {
    Separator(d, (t[i] + t[i + 1]) / 2);
    cellsAt(t[i], reversed ? d.M - i : i + 1);
  }

  int start, end;
  if (n < 1) {
    start = axis->StartPixel();
    end = axis->EndPixel();
  } else {
    cellsAt(t[n - 1], reversed ? 1 : n);
    start = n == 1 ? (d.H ? axis->StartPixel() : axis->EndPixel()) : t[n - 1] - (t[n - 2] - t[n - 1]) / 2;
    start = d.H ? std::max(start, axis->StartPixel()) : std::min(start, axis->EndPixel());
    Separator(d, start);
    end = n == 1 ? (d.H ? axis->EndPixel() : axis->StartPixel()) : t[0] + (t[0] - t[1]) / 2;
    end = d.H ? std::min(end, axis->EndPixel()) : std::max(end, axis->StartPixel());
    Separator(d, end);
  }
  start += d.Shift;
  end += d.Shift;

  if (FLegend->Visible()) {
    if (reversed) std::swap(start, end);
    if (axis->Inverted()) std::swap(start, end);
    int symbolWidth = 0;
    const int w = LegendWidth(symbolWidth);
    if (d.H)
      start -= w;
    else
      end -= w;
    if (FLegend->OtherSide()) {
      int kept;
      if (d.H) {
        kept = start;
        start = end;
        end += w;
      } else {
        kept = end;
        end = start;
        start -= w;
      }
      DrawLegendColumn(d, start, end);
      if (d.H) {
        start = kept + w;
      } else {
        start = end + w;
        end = kept + w;
      }
    } else {
      DrawLegendColumn(d, start, end);
    }
  }

  canvas->AssignVisiblePen(alongPen);
  for (int i = -1; i <= d.SeriesCount; ++i) {
    if (i != -1 && i != d.SeriesCount && !ValidSeries(i)) continue;
    const int p = RowPos(d, i);
    if (d.H)
      canvas->Line(start, p, end, p);
    else
      canvas->Line(p, start, p, end);
  }
}

void TDataTableTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (event == cteAfterDraw && Active()) Draw();
}

void RegisterKivDataTableToolUnit() {
  RegisterKivTools({TDataTableTool::StaticClass()});
}

void UnRegisterKivDataTableToolUnit() {
  UnRegisterKivTools({TDataTableTool::StaticClass()});
}
