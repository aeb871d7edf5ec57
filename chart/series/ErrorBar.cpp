#include "ErrorBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KivChart.h"
#include "KivDrawLimits.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

const TEnumInfo ErrorSeriesStyleInfo("TErrorSeriesStyle", {"essLeft", "essRight", "essLeftRight", "essTop",
                                                           "essBottom", "essTopBottom"});
const TEnumInfo ErrorWidthUnitsInfo("TErrorWidthUnits", {"ewuPercent", "ewuPixels"});

namespace {
// A random integer below round(limit) (0 when that is not positive).
int RandomBelow(double limit) {
  const double bounded = std::clamp(limit, 0.0, double(std::numeric_limits<int>::max()));
  return TChartSeries::RandomValue(int(Round(bounded)));
}
bool IsHorizontalStyle(TErrorSeriesStyle s) {
  return s <= essLeftRight;
}
}  // namespace

// ---------------------------------------------------------------- error series

KIV_PROPERTIES(TCustomErrorSeries) {
  return {
      PropObject("ErrorPen", &Self::ErrorPen, &Self::SetErrorPen),
      PropObject("ErrorValues", &Self::ErrorValues, &Self::SetErrorValues),
      PropInt("ErrorWidth", &Self::ErrorWidth, &Self::SetErrorWidth, 100),
      PropEnum("ErrorWidthUnits", &Self::ErrorWidthUnits, &Self::SetErrorWidthUnits, ErrorWidthUnitsInfo,
               ewuPercent),
  };
}

KIV_PROPERTIES(TErrorSeries) {
  return {PropEnum("ErrorStyle", &Self::ErrorStyle, &Self::SetErrorStyle, ErrorSeriesStyleInfo, essTopBottom)};
}

KIV_PROPERTIES(TErrorBarSeries) {
  return {};
}

TCustomErrorSeries::TCustomErrorSeries(TComponent* owner) : TBarSeries(owner) {
  FErrorPen = CreateChartPen();
  FErrorValues = new TChartValueList(this, KivMsg_ValuesStdError);
  Marks()->SetVisible(false);
  PenFollowsSeriesColor(FErrorPen.get());
}

TCustomErrorSeries::~TCustomErrorSeries() = default;

TErrorBarSeries::TErrorBarSeries(TComponent* owner) : TCustomErrorSeries(owner) {
  FDrawBar = true;
  SetErrorStyle(essTop);
  ErrorPen()->FollowedColor = nullptr;  // next to a bar the whiskers keep their own colour
}

void TCustomErrorSeries::SetErrorPen(const TChartPen* value) {
  FErrorPen->Assign(value);
  if (!FDrawBar) SetSeriesColor(FErrorPen->Color());
}

void TCustomErrorSeries::SetErrorStyle(TErrorSeriesStyle value) {
  if (value == FErrorStyle) return;
  FErrorStyle = value;
  Repaint();
}

void TCustomErrorSeries::SetErrorWidthUnits(TErrorWidthUnits value) {
  if (value == FErrorWidthUnits) return;
  FErrorWidthUnits = value;
  Repaint();
}

void TCustomErrorSeries::SetSeriesColor(TColor color) {
  TBarSeries::SetSeriesColor(color);
  // Whiskers alone show the series colour; next to a bar they keep their own.
  if (!FDrawBar && FErrorPen) FErrorPen->SetColor(color);
}

int TCustomErrorSeries::AddErrorBar(double x, double y, double error, const QString& label, TColor color) {
  FErrorValues->StageValue(error);
  return AddXY(x, y, label, color);
}

void TCustomErrorSeries::DrawError(TCanvas3D* c, int x, int y, int capWidth, int size, bool draw3D) {
  const int half = capWidth / 2;
  auto horizontal = [&](int end) {
    if (draw3D) {
      c->HorizLine3D(x, end, y, MiddleZ);
      c->VertLine3D(end, y - half, y + half, MiddleZ);
    } else {
      c->DoHorizLine(x, end, y);
      c->DoVertLine(end, y - half, y + half);
    }
  };
  auto vertical = [&](int end) {
    if (draw3D) {
      c->VertLine3D(x, y, end, MiddleZ);
      c->HorizLine3D(x - half, x + half, end, MiddleZ);
    } else {
      c->DoVertLine(x, y, end);
      c->DoHorizLine(x - half, x + half, end);
    }
  };
  switch (FErrorStyle) {
    case essLeft:
      horizontal(x - size);
      break;
    case essRight:
      horizontal(x + size);
      break;
    case essLeftRight:
      horizontal(x - size);
      horizontal(x + size);
      break;
    case essTop:
      vertical(y - size);
      break;
    case essBottom:
      vertical(y + size);
      break;
    case essTopBottom:
      vertical(y - size);
      vertical(y + size);
      break;
  }
}

void TCustomErrorSeries::PrepareErrorPen(TCanvas3D* canvas, int index) {
  if (FDrawBar || index == -1)
    canvas->AssignVisiblePen(FErrorPen.get());
  else
    canvas->AssignVisiblePenColor(FErrorPen.get(), GetValueColor(index));
  canvas->SetBackMode(cbmTransparent);
}

void TCustomErrorSeries::DrawBar(int index, int startPos, int endPos) {
  if (FDrawBar) TBarSeries::DrawBar(index, startPos, endPos);
  const double error = GetErrorValue(index);
  if (!FErrorPen->Visible() || error == 0) return;
  const int barWidth = KivDrawnPosition(int64_t(BarRect.Right) - BarRect.Left);
  int capWidth = KivDrawnPosition(FErrorWidth);
  if (FErrorWidth == 0)
    capWidth = barWidth;
  else if (FErrorWidthUnits == ewuPercent)
    capWidth = KivDrawnPosition(Round(double(FErrorWidth) * barWidth * 0.01));
  const TChartDrawContext& ctx = FPass.Context();
  int y = ctx.VertMap.CalcPosValue(YValue(index));
  const TAxisMap& sizeMap = IsHorizontalStyle(FErrorStyle) ? ctx.HorizMap : ctx.VertMap;
  int size = sizeMap.CalcSizeValue(std::abs(error));
  // The whisker of a bar below its origin points away from it.
  if (FDrawBar && YValue(index) < YOrigin()) size = -size;
  PrepareErrorPen(Canvas(), index);
  if (MultiBar() == mbStacked100) y = ctx.VertMap.CalcPosValue(100);
  DrawError(Canvas(), int((int64_t(BarRect.Left) + BarRect.Right) / 2), y, capWidth, size, Is3D());
}

void TCustomErrorSeries::CalcHorizMargins(int& left, int& right) {
  TBarSeries::CalcHorizMargins(left, right);
  const int w = FErrorPen->Width();
  if (FErrorStyle == essLeft || FErrorStyle == essLeftRight) left = std::max(left, w);
  if (FErrorStyle == essRight || FErrorStyle == essLeftRight) right = std::max(right, w);
}

void TCustomErrorSeries::CalcVerticalMargins(int& top, int& bottom) {
  TBarSeries::CalcVerticalMargins(top, bottom);
  const int w = FErrorPen->Width();
  if (FErrorStyle == essTop || FErrorStyle == essTopBottom) top = std::max(top, w);
  if (FErrorStyle == essBottom || FErrorStyle == essTopBottom) bottom = std::max(bottom, w);
}

double TCustomErrorSeries::MaxYValue() {
  if (!FDrawBar) {
    // A whisker is drawn as long as its error's size: with the error's sign a negative error would
    // turn the range inside out and leave the point outside it.
    double result = 0;
    for (int i = 0; i < Count(); ++i) {
      const double v = YValue(i) + std::fabs(GetErrorValue(i));
      result = i == 0 ? v : std::max(result, v);
    }
    return result;
  }
  double result = TBarSeries::MaxYValue();
  // The whisker grows away from 0, whatever the bar's origin.
  for (int i = 0; i < Count(); ++i) {
    const double y = YValue(i);
    result = std::max(result, y >= 0 ? y + GetErrorValue(i) : y - GetErrorValue(i));
  }
  return result;
}

double TCustomErrorSeries::MinYValue() {
  if (!FDrawBar) {
    double result = 0;
    for (int i = 0; i < Count(); ++i) {
      const double v = YValue(i) - std::fabs(GetErrorValue(i));
      result = i == 0 ? v : std::min(result, v);
    }
    return result;
  }
  double result = TBarSeries::MinYValue();
  for (int i = 0; i < Count(); ++i) {
    const double y = YValue(i);
    result = std::min(result, y >= 0 ? y + GetErrorValue(i) : y - GetErrorValue(i));
  }
  return result;
}

int TCustomErrorSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const TRandomBounds b = RandomBounds(count);
  double x = b.StartX;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    last = AddErrorBar(x, RandomBelow(b.DifY), b.DifY / (RandomValue(4) + 20));
    x += b.StepX;
  }
  return last;
}

void TCustomErrorSeries::PrepareForGallery(bool enabled) {
  TBarSeries::PrepareForGallery(enabled);
  FErrorPen->SetColor(enabled ? clRed : clWhite);
  SetSeriesColor(enabled ? clBlue : clSilver);
}

void TErrorBarSeries::PrepareForGallery(bool enabled) {
  ErrorPen()->SetWidth(2);
  TCustomErrorSeries::PrepareForGallery(enabled);
}

void TCustomErrorSeries::DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) {
  PrepareErrorPen(canvas, index);
  const int x = (rect.Left + rect.Right) / 2, y = (rect.Top + rect.Bottom) / 2;
  DrawError(canvas, x, y, rect.Right - rect.Left, (rect.Bottom - rect.Top) / 2 - 1, false);
}

void TCustomErrorSeries::DrawLegendShape(int index, const TRect& rect) {
  if (ParentChart() != nullptr) DrawLegendShape(ParentChart()->Canvas(), index, rect);
}

void TCustomErrorSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TCustomErrorSeries*>(source)) {
    SetErrorPen(s->FErrorPen.get());
    FErrorStyle = s->FErrorStyle;
    FErrorWidth = s->FErrorWidth;
    FErrorWidthUnits = s->FErrorWidthUnits;
  }
  TBarSeries::Assign(source);
}

// ---------------------------------------------------------------- high-low base

KIV_PROPERTIES(TBaseHighLowSeries) {
  return {
      PropObject("HighValues", &Self::HighValues, &Self::SetHighValues),
      PropObject("LowValues", &Self::LowValues, &Self::SetLowValues),
  };
}

TBaseHighLowSeries::TBaseHighLowSeries(TComponent* owner) : TChartSeries(owner) {
  YValues()->SetName(KivMsg_ValuesHigh);
  FLowValues = new TChartValueList(this, KivMsg_ValuesLow);
}

int TBaseHighLowSeries::AddHighLow(double x, double high, double low, const QString& label, TColor color) {
  FLowValues->StageValue(low);
  return AddXY(x, high, label, color);
}

bool TBaseHighLowSeries::IsValidSourceOf(TChartSeries* series) {
  return series != nullptr && series->Is<TBaseHighLowSeries>();
}

double TBaseHighLowSeries::MaxYValue() {
  return std::max(TChartSeries::MaxYValue(), FLowValues->GetMaxValue());
}

double TBaseHighLowSeries::MinYValue() {
  return std::min(TChartSeries::MinYValue(), FLowValues->GetMinValue());
}

int TBaseHighLowSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const TRandomBounds b = RandomBounds(count);
  double x = b.StartX;
  double t = RandomBelow(b.DifY);
  int last = -1;
  for (int i = 0; i < count; ++i) {
    t = t + RandomBelow(b.DifY / 5) - b.DifY / 10;
    last = AddHighLow(x, t, t - RandomBelow(b.DifY / 5));
    x += b.StepX;
  }
  return last;
}

// ---------------------------------------------------------------- high-low

KIV_PROPERTIES(THighLowSeries) {
  return {
      PropObject("HighBrush", &Self::HighBrush, &Self::SetHighBrush),
      PropObject("HighPen", &Self::HighPen, &Self::SetHighPen),
      PropObject("LowBrush", &Self::LowBrush, &Self::SetLowBrush),
      PropObject("LowPen", &Self::LowPen, &Self::SetLowPen),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
  };
}

THighLowSeries::THighLowSeries(TComponent* owner) : TBaseHighLowSeries(owner) {
  FHighPen = CreateChartPen();
  FLowPen = CreateChartPen();
  FLowBrush = std::make_unique<TChartBrush>([this] { Repaint(); });
  FLowBrush->SetStyle(bsClear);
  Brush()->SetStyle(bsClear);
  // Each vertical line takes its point's colour.
  Pen()->SetColor(clDefault);
  // Every point is drawn whatever the axis range: the band reaches in from outside.
  ComputesShownRange = false;
}

THighLowSeries::~THighLowSeries() = default;

void THighLowSeries::FillBand(int index, TColor color, int x, int yHigh, int yLow) {
  TChartBrush* brush = YValue(index) > LowValues()->GetValue(index) ? HighBrush() : LowBrush();
  if (brush->Style() == bsClear) return;
  TCanvas3D* c = Canvas();
  const TPoint corners[4] = {{FOldX, FOldYHigh}, {FOldX, FOldYLow}, {x, yLow}, {x, yHigh}};
  TKivBlend* blend = nullptr;
  if (FTransparency > 0) {
    TPoint projected[4];
    for (int k = 0; k < 4; ++k) projected[k] = c->Calculate3DPosition(corners[k], MiddleZ);
    blend = c->BeginBlending(RectFromPolygon(projected, 3, 4), FTransparency);
  }
  c->AssignBrush(brush, color);
  c->Pen()->SetStyle(psClear);
  if (Is3D())
    c->PlaneWithZ(corners[0], corners[1], corners[2], corners[3], MiddleZ);
  else
    c->Polygon(corners, 3);
  if (blend != nullptr) c->EndBlending(blend);
}

void THighLowSeries::DrawSideLine(TChartPen* pen, int x0, int y0, int x1, int y1) {
  if (!pen->Visible()) return;
  TCanvas3D* c = Canvas();
  c->AssignVisiblePen(pen);
  if (Is3D())
    c->LineWithZ(x0, y0, x1, y1, MiddleZ);
  else
    c->Line(x0, y0, x1, y1);
}

void THighLowSeries::DrawVerticalLine(int x, int yHigh, int yLow, TColor color) {
  TCanvas3D* c = Canvas();
  c->AssignVisiblePenColor(Pen(), Pen()->Color() == clDefault ? color : Pen()->Color());
  if (Is3D())
    c->VertLine3D(x, yHigh, yLow, MiddleZ);
  else
    c->DoVertLine(x, yHigh, yLow);
}

void THighLowSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  const int x = XPixel(index), yHigh = HighPixel(index), yLow = LowPixel(index);
  const bool forward = DrawValuesForward();
  const int firstShown = forward ? FirstValueIndex : LastValueIndex;
  if (index != firstShown) {
    const int previous = forward ? index - 1 : index + 1;
    const TColor color = GetValueColor(previous);
    const bool previousNull = IsNull(previous);
    if (!IsNull(index) && !previousNull) {
      FillBand(index, color, x, yHigh, yLow);
      DrawSideLine(FHighPen.get(), FOldX, FOldYHigh, x, yHigh);
      DrawSideLine(FLowPen.get(), FOldX, FOldYLow, x, yLow);
    }
    if (Pen()->Visible() && !previousNull) {
      DrawVerticalLine(FOldX, FOldYHigh, FOldYLow, color);
      const int lastShown = forward ? LastValueIndex : FirstValueIndex;
      if (index == lastShown) DrawVerticalLine(x, yHigh, yLow, GetValueColor(index));
    }
  }
  FOldX = x;
  FOldYHigh = yHigh;
  FOldYLow = yLow;
}

int THighLowSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  if (context.Canvas == nullptr) return -1;
  auto pass = FPass.Use(context);
  CalcFirstLastVisibleIndex(context);
  if (FirstValueIndex < 0 || LastValueIndex < FirstValueIndex) return -1;
  TCanvas3D* c = Canvas();
  TPoint oldHigh{}, oldLow{};
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i) {
    const TPoint low = c->Calculate3DPosition(XPixel(i), LowPixel(i), MiddleZ);
    const TPoint high = c->Calculate3DPosition(XPixel(i), HighPixel(i), MiddleZ);
    if (i > FirstValueIndex) {
      const TPoint band[4] = {oldHigh, oldLow, low, high};
      if (PointInPolygon(TPoint{x, y}, band, 3)) return i;
    }
    oldHigh = high;
    oldLow = low;
  }
  return -1;
}

QStringList THighLowSeries::CreateSubGallery() const {
  return TBaseHighLowSeries::CreateSubGallery() << KivMsg_Filled << KivMsg_NoLines << KivMsg_NoHigh << KivMsg_NoLow;
}

void THighLowSeries::SetSubGallery(int index) {
  switch (index) {
    case 1:
      HighBrush()->SetStyle(bsSolid);
      break;
    case 2:
      Pen()->SetVisible(false);
      break;
    case 3:
      FHighPen->SetVisible(false);
      break;
    case 4:
      FLowPen->SetVisible(false);
      break;
    default:
      TBaseHighLowSeries::SetSubGallery(index);
  }
}

void THighLowSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const THighLowSeries*>(source)) {
    FHighPen->Assign(s->FHighPen.get());
    FLowPen->Assign(s->FLowPen.get());
    FLowBrush->Assign(s->FLowBrush.get());
    FTransparency = s->FTransparency;
  }
  TBaseHighLowSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterErrorBarUnit() {
  RegisterKivSeries(TErrorBarSeries::StaticClass(), &KivMsg_GalleryErrorBar, &KivMsg_GalleryStats, 1);
  RegisterKivSeries(TErrorSeries::StaticClass(), &KivMsg_GalleryError, &KivMsg_GalleryStats, 1);
  RegisterKivSeries(THighLowSeries::StaticClass(), &KivMsg_GalleryHighLow, &KivMsg_GalleryStats, 1);
}

void UnRegisterErrorBarUnit() {
  UnRegisterKivSeries(
      {TErrorBarSeries::StaticClass(), TErrorSeries::StaticClass(), THighLowSeries::StaticClass()});
}
