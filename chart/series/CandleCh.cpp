#include "CandleCh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KivChart.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

using sysutils::ScopedAssign;

const TEnumInfo CandleStyleInfo("TCandleStyle", {"csCandleStick", "csCandleBar", "csOpenClose", "csLine"});
const TEnumInfo CandleColorStyleInfo("TCandleColorStyle", {"cssRelativeToOpen", "cssRelativeToClose"});

namespace {
constexpr TColor kUpColor = 0xFFFFFF;      // white
constexpr TColor kDownColor = 0x0000FF;    // red
constexpr TColor kGalleryUp = 0xC0C0C0;    // silver
constexpr TColor kGalleryDown = 0x808080;  // grey

TColor ChartColor(const TChartSeries* series, int index) {
  return series->ParentChart() != nullptr ? series->ParentChart()->GetDefaultColor(index)
                                          : GetDefaultColor(index);
}
}  // namespace

// ---------------------------------------------------------------- candle

KIV_PROPERTIES(TCandleSeries) {
  return {
      PropEnum("CandleStyle", &Self::CandleStyle, &Self::SetCandleStyle, CandleStyleInfo, csCandleStick),
      PropInt("CandleWidth", &Self::CandleWidth, &Self::SetCandleWidth, 4),
      PropEnum("ColorStyle", &Self::ColorStyle, &Self::SetColorStyle, CandleColorStyleInfo,
               cssRelativeToOpen),
      PropBool("Draw3D", &Self::Draw3D, &Self::SetDraw3D, false),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropObject("DownCloseGradient", &Self::DownCloseGradient, &Self::SetDownCloseGradient),
      PropColor("DownCloseColor", &Self::DownCloseColor, &Self::SetDownCloseColor, kDownColor),
      PropObject("HighLowPen", &Self::HighLowPen, &Self::SetHighLowPen),
      PropBool("ShowCloseTick", &Self::ShowCloseTick, &Self::SetShowCloseTick, true),
      PropBool("ShowOpenTick", &Self::ShowOpenTick, &Self::SetShowOpenTick, true),
      PropObject("UpCloseGradient", &Self::UpCloseGradient, &Self::SetUpCloseGradient),
      PropColor("UpCloseColor", &Self::UpCloseColor, &Self::SetUpCloseColor, kUpColor),
      PropObject("Pen", &Self::CandlePen, &Self::SetCandlePen),
  };
}

TCandleSeries::TCandleSeries(TComponent* owner) : TOHLCSeries(owner) {
  FUpCloseGradient = std::make_unique<TKivGradient>([this] { Repaint(); });
  FDownCloseGradient = std::make_unique<TKivGradient>([this] { Repaint(); });
  FUpCloseGradient->SetStartColor(kUpColor);
  FDownCloseGradient->SetStartColor(kDownColor);
  Pointer()->SetDraw3D(false);
  FHighLowPen = CreateChartPen();
  FHighLowPen->SetColor(clDefault);
}

TCandleSeries::~TCandleSeries() = default;

void TCandleSeries::SetCandleStyle(TCandleStyle value) {
  if (value == FCandleStyle) return;
  FCandleStyle = value;
  Pointer()->SetVisible(value != csLine);
  Repaint();
}

void TCandleSeries::SetColorStyle(TCandleColorStyle value) {
  if (value == FColorStyle) return;
  FColorStyle = value;
  Repaint();
}

int TCandleSeries::OwnDirection(int index) const {
  const double close = CloseValues()->GetValue(index);
  if (FColorStyle == cssRelativeToOpen || index == 0) {
    const double open = OpenValues()->GetValue(index);
    if (close > open) return 1;
    if (close < open) return -1;
    if (index == 0) return 1;
  }
  const double previous = CloseValues()->GetValue(index - 1);
  if (close > previous) return 1;
  if (close < previous) return -1;
  return 0;
}

bool TCandleSeries::IsUpCandle(int index) const {
  const int drawn = index - FUpFirst;
  if (drawn >= 0 && drawn < int(FUpWhileDrawing.size())) return FUpWhileDrawing[size_t(drawn)];
  if (const int d = OwnDirection(index)) return d > 0;
  // A tie passes the decision to the candle before, by the same rules. Walked back for each
  // candle asked, a long run of equal closes would cost its length every time: the whole series
  // is decided once, front to back, until a value changes.
  TUpDecisions& u = FUpDecisions;
  TChartValueList* open = OpenValues();
  TChartValueList* close = CloseValues();
  if (!u.Valid || u.Up.size() != size_t(Count()) || open->ChangeCount() != u.OpenChanges ||
      close->ChangeCount() != u.CloseChanges || u.Style != FColorStyle) {
    u.Up.assign(size_t(Count()), true);
    for (int i = 0; i < Count(); ++i) {
      const int d = OwnDirection(i);
      u.Up[size_t(i)] = d != 0 ? d > 0 : i == 0 || u.Up[size_t(i - 1)];
    }
    u.Style = FColorStyle;
    u.OpenChanges = open->ChangeCount();
    u.CloseChanges = close->ChangeCount();
    u.Valid = true;
  }
  return u.Up[size_t(index)];
}

void TCandleSeries::NotifyValue(TValueEvent event, int index) {
  FUpDecisions.Valid = false;
  TOHLCSeries::NotifyValue(event, index);
}

void TCandleSeries::DoBeforeDrawChart() {
  FUpDecisions.Valid = false;
  TOHLCSeries::DoBeforeDrawChart();
}

TKivGradient* TCandleSeries::CalculateGradient(int index) const {
  return IsUpCandle(index) ? FUpCloseGradient.get() : FDownCloseGradient.get();
}

TColor TCandleSeries::CalculateColor(int index) const {
  const TColor own = InternalColor(index);
  return own == clDefault ? CalculateGradient(index)->StartColor() : own;
}

TCandleItem TCandleSeries::CalcItem(int index) const {
  TCandleItem item;
  item.yOpen = FYMap(OpenValues()->GetValue(index));
  item.yClose = FYMap(CloseValues()->GetValue(index));
  item.yHigh = FYMap(HighValues()->GetValue(index));
  item.yLow = FYMap(LowValues()->GetValue(index));
  item.x = FXMap(XValue(index));
  item.HalfWidthLeft = FCandleWidth / 2;
  item.HalfWidthRight = FCandleWidth - item.HalfWidthLeft;
  return item;
}

double TCandleSeries::MaxYValue() {
  return FCandleStyle == csLine ? CloseValues()->GetMaxValue() : TOHLCSeries::MaxYValue();
}

double TCandleSeries::MinYValue() {
  return FCandleStyle == csLine ? CloseValues()->GetMinValue() : TOHLCSeries::MinYValue();
}

void TCandleSeries::SelectHighLowPen(TCanvas3D* canvas) {
  const TColor c = FHighLowPen->Color() == clDefault ? CandlePen()->Color() : FHighLowPen->Color();
  canvas->AssignVisiblePenColor(FHighLowPen.get(), c);
  canvas->SetBackMode(cbmTransparent);
}

void TCandleSeries::SelectBodyPen(TCanvas3D* canvas, bool flat, TColor color) {
  if (!CandlePen()->Visible())
    canvas->Pen()->SetStyle(psClear);
  else
    canvas->AssignVisiblePenColor(CandlePen(), flat ? color : CandlePen()->Color());
}

TKivGradient* TCandleSeries::BodyGradient(int index) const {
  if (!FUpCloseGradient->Visible() && !FDownCloseGradient->Visible()) return nullptr;
  TKivGradient* g = CalculateGradient(index);
  return g->Visible() ? g : nullptr;
}

TRect TCandleSeries::BodyRect2D(const TCandleItem& item) const {
  int open = item.yOpen, close = item.yClose;
  // A flat body keeps one pixel row.
  if (open == close) --close;
  TRect r =
      OrientRectangle(TRect{item.x - item.HalfWidthLeft, open, item.x + item.HalfWidthRight + 1, close});
  // Without an outline the fill stops one pixel short: the top edge makes up for it.
  if (!CandlePen()->Visible()) --r.Top;
  return r;
}

void TCandleSeries::DrawAllValues(const TChartDrawContext& context) {
  // Decided once, front to back, each tie from the decision before it: asked candle by candle,
  // a long run of equal closes would walk back to its start for every candle of the run.
  sysutils::ScopeGuard forget([this] { FUpWhileDrawing.clear(); });
  FUpWhileDrawing.clear();
  if (FirstValueIndex >= 0) {
    const int last = std::min(LastValueIndex, Count() - 1);
    FUpWhileDrawing.reserve(size_t(std::max(0, last - FirstValueIndex + 1)));
    for (int i = FirstValueIndex; i <= last; ++i) {
      const int d = OwnDirection(i);
      FUpWhileDrawing.push_back(d != 0 ? d > 0 : i == FirstValueIndex ? IsUpCandle(i) : FUpWhileDrawing.back());
    }
  }
  FUpFirst = FirstValueIndex;
  TOHLCSeries::DrawAllValues(context);
}

void TCandleSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  if (OnGetPointerStyle) OnGetPointerStyle(this, index);
  TCanvas3D* canvas = Canvas();
  const TColor color = CalculateColor(index);
  Pointer()->PrepareCanvas(canvas, color);
  const TCandleItem item = CalcItem(index);
  // Only the line leaves out a null point; every other style draws it in its colour none.
  switch (FCandleStyle) {
    case csLine:
      DrawCloseLine(index, item, color);
      break;
    case csCandleBar:
      DrawBar(item, color);
      break;
    default:
      if (Context().View3D && Draw3D())
        DrawSolidCandle(index, item, color);
      else
        DrawFlatCandle(index, item, color);
      break;
  }
}

void TCandleSeries::DrawSolidCandle(int index, TCandleItem item, TColor color) {
  TCanvas3D* canvas = Canvas();
  const TChartDrawContext& ctx = Context();
  const bool stick = FCandleStyle == csCandleStick;
  const int top = std::min(item.yOpen, item.yClose), bottom = std::max(item.yOpen, item.yClose);
  SelectHighLowPen(canvas);
  if (stick) canvas->VertLine3D(item.x, bottom, item.yLow, ctx.MiddleZ);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  SelectBodyPen(canvas, item.yOpen == item.yClose, color);
  const TRect body{item.x - item.HalfWidthLeft, top, item.x + item.HalfWidthRight, bottom};
  canvas->Cube(body, ctx.StartZ, ctx.EndZ, Dark3D());
  if (TKivGradient* g = BodyGradient(index)) {
    g->Draw(canvas, canvas->CalcRect3D(body, ctx.StartZ));
    canvas->Brush()->SetStyle(bsClear);
  }
  SelectHighLowPen(canvas);
  if (stick) canvas->VertLine3D(item.x, top, item.yHigh, ctx.MiddleZ);
}

void TCandleSeries::DrawFlatCandle(int index, TCandleItem item, TColor color) {
  TCanvas3D* canvas = Canvas();
  const TChartDrawContext& ctx = Context();
  if (FCandleStyle == csCandleStick) {
    SelectHighLowPen(canvas);
    if (ctx.View3D) {
      canvas->VertLine3D(item.x, item.yLow, item.yHigh, ctx.MiddleZ);
    } else {
      canvas->MoveTo(item.x, item.yLow);
      canvas->LineTo(item.x, item.yHigh);
    }
  }
  const bool flat = item.yOpen == item.yClose;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  SelectBodyPen(canvas, flat, color);
  TKivGradient* g = BodyGradient(index);
  if (ctx.View3D) {
    if (flat) --item.yClose;
    const TRect body{item.x - item.HalfWidthLeft, item.yOpen, item.x + item.HalfWidthRight, item.yClose};
    if (g != nullptr) {
      g->Draw(canvas, canvas->RectFromRectZ(body, ctx.MiddleZ));
      canvas->Brush()->SetStyle(bsClear);
    }
    canvas->RectangleWithZ(body, ctx.MiddleZ);
    return;
  }
  const TRect body = BodyRect2D(item);
  if (g != nullptr) {
    g->Draw(canvas, body);
    // The outline goes over the gradient without covering it.
    canvas->Brush()->SetStyle(bsClear);
  }
  canvas->Rectangle(body);
}

void TCandleSeries::DrawBar(const TCandleItem& item, TColor color) {
  TCanvas3D* canvas = Canvas();
  const TChartDrawContext& ctx = Context();
  canvas->AssignVisiblePenColor(CandlePen(), color);
  canvas->SetBackMode(cbmTransparent);
  const int openEnd = item.x - item.HalfWidthLeft - 1, closeEnd = item.x + item.HalfWidthRight + 1;
  if (ctx.View3D) {
    canvas->VertLine3D(item.x, item.yLow, item.yHigh, ctx.MiddleZ);
    if (FShowOpenTick) canvas->HorizLine3D(item.x, openEnd, item.yOpen, ctx.MiddleZ);
    if (FShowCloseTick) canvas->HorizLine3D(item.x, closeEnd, item.yClose, ctx.MiddleZ);
    return;
  }
  canvas->MoveTo(item.x, item.yLow);
  canvas->LineTo(item.x, item.yHigh);
  if (FShowOpenTick) {
    canvas->MoveTo(item.x, item.yOpen);
    canvas->LineTo(openEnd, item.yOpen);
  }
  if (FShowCloseTick) {
    canvas->MoveTo(item.x, item.yClose);
    canvas->LineTo(closeEnd, item.yClose);
  }
}

void TCandleSeries::DrawCloseLine(int index, const TCandleItem& item, TColor color) {
  const TPoint p{item.x, item.yClose};
  if (index != FirstDisplayedIndex() && !IsNull(index)) {
    TCanvas3D* canvas = Canvas();
    canvas->AssignVisiblePenColor(CandlePen(), color);
    canvas->SetBackMode(cbmTransparent);
    if (Context().View3D) {
      canvas->LineWithZ(FPreviousClose, p, Context().MiddleZ);
    } else {
      canvas->MoveTo(FPreviousClose);
      canvas->LineTo(p);
    }
  }
  FPreviousClose = p;
}

bool TCandleSeries::ClickedCandle(const TCandleItem& item, const TPoint& p, const TPoint* previous) const {
  auto body = [&] {
    if (Context().View3D) {
      const int close = item.yOpen == item.yClose ? item.yClose - 1 : item.yClose;
      return PointInRect(OrientRectangle(TRect{item.x - item.HalfWidthLeft, item.yOpen,
                                               item.x + item.HalfWidthRight, close}),
                         p);
    }
    return PointInRect(BodyRect2D(item), p);
  };
  const bool wick = PointInLine(p, item.x, item.yLow, item.x, item.yHigh);
  switch (FCandleStyle) {
    case csCandleStick:
      return wick || body();
    case csOpenClose:
      return body();
    case csCandleBar:
      return wick ||
             (FShowOpenTick &&
              PointInLine(p, item.x, item.yOpen, item.x - item.HalfWidthLeft - 1, item.yOpen)) ||
             (FShowCloseTick &&
              PointInLine(p, item.x, item.yClose, item.x + item.HalfWidthRight + 1, item.yClose));
    case csLine:
      return previous != nullptr && PointInLine(p, *previous, TPoint{item.x, item.yClose});
  }
  return false;
}

int TCandleSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = Pass(context);
  CalcFirstLastVisibleIndex(context);
  if (FirstValueIndex < 0 || LastValueIndex < FirstValueIndex) return -1;
  if (context.View3D && context.Canvas != nullptr) context.Canvas->Calculate2DPosition(x, y, context.StartZ);
  const TPoint p{x, y};
  TPoint previous{};
  for (int i = FirstValueIndex; i <= LastValueIndex && i < Count(); ++i) {
    const TCandleItem item = CalcItem(i);
    if (ClickedCandle(item, p, i == FirstValueIndex ? nullptr : &previous)) return i;
    previous = TPoint{item.x, item.yClose};
  }
  return -1;
}

void TCandleSeries::DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) {
  const TColor color = index >= 0 && index < Count() ? CalculateColor(index) : UpCloseColor();
  const int w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  const TRect body{rect.Left + w / 5 - 1, rect.Top + h / 5, rect.Right - (w / 5 - 1), rect.Bottom - h / 5};
  Pointer()->PrepareCanvas(canvas, color);
  canvas->Rectangle(body);
  SelectHighLowPen(canvas);
  const int x = (rect.Left + rect.Right) / 2;
  canvas->MoveTo(x, rect.Top);
  canvas->LineTo(x, body.Top);
  canvas->MoveTo(x, body.Bottom);
  canvas->LineTo(x, rect.Bottom);
}

void TCandleSeries::GalleryChanged3D(bool is3D) {
  TOHLCSeries::GalleryChanged3D(is3D);
  SetDownCloseColor(ChartColor(this, 0));
  SetUpCloseColor(ChartColor(this, 4));
}

void TCandleSeries::PrepareForGallery(bool enabled) {
  TOHLCSeries::PrepareForGallery(enabled);
  FillSampleValues(4);
  SetColorEachPoint(enabled);
  if (!enabled) {
    SetUpCloseColor(kGalleryUp);
    SetDownCloseColor(kGalleryDown);
    CandlePen()->SetColor(kGalleryDown);
  }
  CandlePen()->SetWidth(2);
  SetCandleWidth(12);
}

QStringList TCandleSeries::CreateSubGallery() const {
  return TOHLCSeries::CreateSubGallery()
         << KivMsg_CandleBar << KivMsg_CandleNoOpen << KivMsg_CandleNoClose << KivMsg_NoBorder << KivMsg_Line;
}

void TCandleSeries::SetSubGallery(int index) {
  if (ParentChart() != nullptr) GalleryChanged3D(ParentChart()->View3D());
  switch (index) {
    case 1:
      SetCandleStyle(csCandleBar);
      break;
    case 2:
      CandlePen()->SetVisible(true);
      SetCandleStyle(csCandleBar);
      SetShowOpenTick(false);
      break;
    case 3:
      CandlePen()->SetVisible(true);
      SetCandleStyle(csCandleBar);
      SetShowCloseTick(false);
      break;
    case 4:
      SetCandleStyle(csCandleStick);
      CandlePen()->SetVisible(false);
      break;
    case 5:
      SetCandleStyle(csLine);
      break;
    default:
      TOHLCSeries::SetSubGallery(index);
      break;
  }
}

void TCandleSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCandleSeries*>(source)) {
    FCandleWidth = s->FCandleWidth;
    FCandleStyle = s->FCandleStyle;
    FColorStyle = s->FColorStyle;
    FUpCloseGradient->Assign(s->FUpCloseGradient.get());
    FDownCloseGradient->Assign(s->FDownCloseGradient.get());
    FHighLowPen->Assign(s->FHighLowPen.get());
    FShowOpenTick = s->FShowOpenTick;
    FShowCloseTick = s->FShowCloseTick;
  }
  TOHLCSeries::Assign(source);
}

// ---------------------------------------------------------------- volume

KIV_PROPERTIES(TVolumeSeries) {
  return {
      // The values are published as VolumeValues only.
      PropRedeclare("YValues").Unpublished(),
      PropObject("LinePen", &Self::LinePen, &Self::SetLinePen),
      PropBool("UseYOrigin", &Self::UseYOrigin, &Self::SetUseYOrigin, false),
      PropObject("VolumeValues", &Self::VolumeValues, &Self::SetVolumeValues),
      PropFloat("YOrigin", &Self::YOrigin, &Self::SetYOrigin, 0.0),
  };
}

TVolumeSeries::TVolumeSeries(TComponent* owner) : TCustomSeries(owner) {
  // Every point is its own line: nothing joins them.
  SetDrawArea(false);
  SetDrawLine(false);
  SetClickableLine(false);
  Pointer()->InitVisible(false);
  FUseYOrigin = false;
  PenFollowsSeriesColor(LinePen());
}

int TVolumeSeries::OriginPosition() const {
  const TAxisMap& m = Context().VertMap;
  if (FUseYOrigin) return FYMap(FYOrigin);
  return m.Inverted ? m.StartPixel : m.EndPixel;
}

void TVolumeSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  const TColor color = GetValueColor(index);
  if (color == clNone) return;
  TCanvas3D* canvas = Canvas();
  if (index == FirstDisplayedIndex() || color != FLastColor) {
    canvas->AssignVisiblePenColor(LinePen(), color);
    canvas->SetBackMode(cbmTransparent);
    FLastColor = color;
  }
  const int x = FXMap(XValue(index)), y = FYMap(YValue(index)), origin = OriginPosition();
  if (Context().View3D) {
    canvas->VertLine3D(x, origin, y, Context().MiddleZ);
  } else {
    canvas->MoveTo(x, origin);
    canvas->LineTo(x, y);
  }
}

int TVolumeSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = Pass(context);
  CalcFirstLastVisibleIndex(context);
  if (FirstValueIndex < 0 || LastValueIndex < FirstValueIndex) return -1;
  if (context.View3D && context.Canvas != nullptr) context.Canvas->Calculate2DPosition(x, y, context.StartZ);
  const TPoint p{x, y};
  const int origin = OriginPosition(), tolerance = std::max(0, LinePen()->Width() - 1);
  for (int i = FirstValueIndex; i <= LastValueIndex && i < Count(); ++i) {
    const int px = FXMap(XValue(i));
    if (PointInLine(p, px, FYMap(YValue(i)), px, origin, tolerance)) return i;
  }
  return -1;
}

void TVolumeSeries::PrepareLegendCanvas(TCanvas3D* canvas) {
  canvas->AssignVisiblePenColor(LinePen(), GetSeriesColor());
  canvas->SetBackMode(cbmTransparent);
}

void TVolumeSeries::DrawLegendShape(TCanvas3D* canvas, int, const TRect& rect) {
  PrepareLegendCanvas(canvas);
  const int y = (rect.Top + rect.Bottom) / 2;
  canvas->MoveTo(rect.Left, y);
  canvas->LineTo(rect.Right, y);
}

void TVolumeSeries::CalcHorizMargins(int& left, int& right) {
  TCustomSeries::CalcHorizMargins(left, right);
  left += LinePen()->Width();
  right += LinePen()->Width();
}

void TVolumeSeries::SetSeriesColor(TColor color) {
  TCustomSeries::SetSeriesColor(color);
  LinePen()->SetColor(color);
}

int TVolumeSeries::AddSampleValues(int count, bool) {
  const TRandomBounds b = RandomBounds(count);
  const double range = std::clamp(b.DifY, 0.0, double(std::numeric_limits<int>::max()));
  double x = b.StartX;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    last = AddXY(x, RandomValue(int(std::nearbyint(range)) / 15));
    x += b.StepX;
  }
  return last;
}

void TVolumeSeries::PrepareForGallery(bool enabled) {
  TCustomSeries::PrepareForGallery(enabled);
  FillSampleValues(26);
  Pointer()->SetInflateMargins(true);
}

QStringList TVolumeSeries::CreateSubGallery() const {
  return TCustomSeries::CreateSubGallery() << KivMsg_Dotted << KivMsg_Colors << KivMsg_Origin;
}

void TVolumeSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      LinePen()->SetSmallDots(true);
      break;
    case 2:
      SetColorEachPoint(true);
      break;
    case 3:
      SetUseYOrigin(true);
      break;
    default:
      TCustomSeries::SetSubGallery(index);
      break;
  }
}

void TVolumeSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TVolumeSeries*>(source)) {
    FUseYOrigin = s->FUseYOrigin;
    FYOrigin = s->FYOrigin;
  }
  TCustomSeries::Assign(source);
}

// ---------------------------------------------------------------- Darvas boxes

std::vector<TDarvasBox> KivFindDarvasBoxes(std::span<const double> highs, std::span<const double> lows) {
  std::vector<TDarvasBox> boxes;
  const int n = int(std::min(highs.size(), lows.size()));
  if (n == 0) return boxes;
  auto H = [&](int k) { return highs[size_t(k)]; };
  auto L = [&](int k) { return lows[size_t(k)]; };
  enum TState { Start, Top, Below1, Bottom, Above1, Confirmed, Close };
  double top = *std::min_element(highs.begin(), highs.begin() + n);
  double bottom = *std::max_element(lows.begin(), lows.begin() + n);
  TDarvasBox box;
  TState state = Start;
  int i = 0;
  // When an advance reaches n the state stays; its next step sees i >= n and ends.
  auto advance = [&] { return ++i < n; };
  for (;;) {
    switch (state) {
      case Start:
        box.First = i;
        state = Top;
        break;
      case Top:
        if (i >= n) {
          state = Confirmed;
          break;
        }
        top = H(i);
        box.Top = box.Bottom = i;
        if (advance() && H(i) < top) state = Below1;
        break;
      case Below1:
        if (i >= n) {
          state = Confirmed;
          break;
        }
        if (advance()) state = H(i) >= top ? Top : Bottom;
        break;
      case Bottom:
        if (i >= n) {
          state = Confirmed;
          break;
        }
        bottom = L(i);
        box.Bottom = i;
        if (advance()) {
          if (H(i) >= top)
            state = Top;
          else if (L(i) > bottom)
            state = Above1;
        }
        break;
      case Above1:
        if (i >= n) {
          state = Confirmed;
          break;
        }
        if (advance()) state = H(i) >= top ? Top : L(i) > bottom ? Confirmed : Bottom;
        break;
      case Confirmed:
        if (i >= n) {
          state = Close;
          break;
        }
        if (advance() && (H(i) > top || L(i) < bottom)) state = Close;
        break;
      case Close:
        box.Last = i < n ? i : n - 1;
        boxes.push_back(box);
        if (i >= n) return boxes;
        state = Start;
        break;
    }
  }
}

KIV_PROPERTIES(TDarvasSeries) {
  return {
      PropObject("BoxBrush", &Self::BoxBrush, &Self::SetBoxBrush),
      PropObject("BoxPen", &Self::BoxPen, &Self::SetBoxPen),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 70),
  };
}

TDarvasSeries::TDarvasSeries(TComponent* owner) : TCandleSeries(owner) {
  FBoxBrush = std::make_unique<TChartBrush>([this] { Repaint(); });
  FBoxBrush->SetBackColor(clDefault);
  FBoxPen = CreateChartPen();
  SetTransparency(70);
}

TDarvasSeries::~TDarvasSeries() = default;

void TDarvasSeries::CalculateBoxes() {
  // The arrays hold capacity beyond the points.
  const size_t n = size_t(Count());
  FBoxes = KivFindDarvasBoxes(std::span(HighValues()->Values().data(), n),
                              std::span(LowValues()->Values().data(), n));
  FBoxRects.clear();
  FBoxRects.reserve(FBoxes.size());
  for (const TDarvasBox& b : FBoxes)
    FBoxRects.push_back(TRect{FXMap(XValue(b.First)), FYMap(HighValues()->GetValue(b.Top)),
                              FXMap(XValue(b.Last)), FYMap(LowValues()->GetValue(b.Bottom))});
}

void TDarvasSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = Pass(context);
  TCandleSeries::DrawAllValues(context);
  CalculateBoxes();
  DrawBoxes();
}

void TDarvasSeries::DrawBoxes() {
  if (FBoxRects.empty()) return;
  TCanvas3D* canvas = Canvas();
  const TChartDrawContext& ctx = Context();
  auto onScreen = [&](const TRect& r) { return ctx.View3D ? canvas->RectFromRectZ(r, ctx.StartZ) : r; };
  TKivBlend* blend = nullptr;
  sysutils::ScopeGuard endBlend([&] {
    if (blend != nullptr) canvas->EndBlending(blend);
  });
  if (Transparency() != 0) blend = canvas->BeginBlending(onScreen(FBoxRects.front()), Transparency());
  canvas->AssignVisiblePen(FBoxPen.get());
  const TColor fill = FBoxBrush->BackColor() == clDefault ? ChartColor(this, 1) : FBoxBrush->BackColor();
  for (size_t k = 0; k < FBoxRects.size(); ++k) {
    const TRect& r = FBoxRects[k];
    if (blend != nullptr) blend->SetRectangle(onScreen(r));
    canvas->AssignBrush(FBoxBrush.get(), fill);
    if (ctx.View3D)
      canvas->RectangleWithZ(r, ctx.StartZ);
    else
      canvas->Rectangle(r);
    // The last box is blended when the pass ends.
    if (blend != nullptr && k + 1 < FBoxRects.size()) blend->DoBlend(Transparency());
  }
}

int TDarvasSeries::ClickedBox(int x, int y) const {
  const TCustomAxisPanel* chart = ParentChart();
  if (chart != nullptr && chart->View3D() && chart->Canvas() != nullptr)
    chart->Canvas()->Calculate2DPosition(x, y, StartZ);
  for (size_t k = 0; k < FBoxRects.size(); ++k)
    if (PointInRect(OrientRectangle(FBoxRects[k]), x, y)) return int(k);
  return -1;
}

void TDarvasSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TDarvasSeries*>(source)) {
    FBoxBrush->Assign(s->FBoxBrush.get());
    FBoxPen->Assign(s->FBoxPen.get());
  }
  TCandleSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterCandleChUnit() {
  RegisterKivSeries(TCandleSeries::StaticClass(), &KivMsg_GalleryCandle, &KivMsg_GalleryFinancial, 1);
  RegisterKivSeries(TVolumeSeries::StaticClass(), &KivMsg_GalleryVolume, &KivMsg_GalleryFinancial, 1);
  RegisterKivSeries(TDarvasSeries::StaticClass(), &KivMsg_GalleryDarvas, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterCandleChUnit() {
  UnRegisterKivSeries(
      {TCandleSeries::StaticClass(), TVolumeSeries::StaticClass(), TDarvasSeries::StaticClass()});
}
