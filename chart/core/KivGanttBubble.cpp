#include "KivGanttBubble.h"

#include <algorithm>
#include <cmath>

#include "KivChart.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "DateTime.h"
#include "SysUtils.h"
#include "ScopeGuard.h"
#include "KivCoreUnits.h"

// ---------------------------------------------------------------- Gantt

KIV_PROPERTIES(TGanttSeries) {
  return {
      PropBool("ColorEachPoint", &Self::ColorEachPoint, &Self::SetColorEachPoint, true),
      PropObject("ConnectingPen", &Self::ConnectingPen, &Self::SetConnectingPen),
      PropObject("EndValues", &Self::EndValues, &Self::SetEndValues),
      PropObject("NextTask", &Self::NextTask, &Self::SetNextTask),
      PropObject("StartValues", &Self::StartValues, &Self::SetStartValues),
  };
}

TGanttSeries::TGanttSeries(TComponent* owner) : TPointSeries(owner) {
  SetHorizontal();
  XValues()->SetName(KivMsg_ValuesGanttStart);
  XValues()->InitDateTime(true);
  FEndValues = new TChartValueList(this, KivMsg_ValuesGanttEnd);
  FEndValues->InitDateTime(true);
  FNextTask = new TChartValueList(this, KivMsg_ValuesGanttNextTask);
  SetClickableLine(false);
  ComputesShownRange = false;
  Pointer()->SetStyle(psRectangle);
  SetColorEachPoint(true);
}

int TGanttSeries::AddGanttColor(double start, double end, double y, const QString& label, TColor color) {
  FEndValues->StageValue(end);
  return AddXY(start, y, label, color);
}

int TGanttSeries::AddXY(double x, double y, const QString& label, TColor color) {
  // Every task starts unlinked.
  FNextTask->StageValue(-1);
  return TPointSeries::AddXY(x, y, label, color);
}

double TGanttSeries::MaxXValue() {
  return std::max(TPointSeries::MaxXValue(), FEndValues->GetMaxValue());
}

void TGanttSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = Pass(context);
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i) DrawValue(context, i);
}

void TGanttSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  if (!Pointer()->Visible()) return;
  TCanvas3D* c = Canvas();
  const TColor color = GetValueColor(index);
  Pointer()->PrepareCanvas(c, color);
  const int x0 = FXMap(XValue(index)), x1 = FXMap(FEndValues->GetValue(index)), y = FYMap(YValue(index));
  const int h = (x1 - x0) / 2;
  const TSeriesPointerStyle style = OnGetPointerStyle ? OnGetPointerStyle(this, index) : Pointer()->Style();
  Pointer()->DrawPointer(c, Context().View3D, x0 + h, y, h, Pointer()->VertSize(), color, style);
  if (!ConnectingPen()->Visible()) return;
  // Range first: a value from a file may be past what an int holds, or no number.
  const double next = std::nearbyint(FNextTask->GetValue(index));
  if (!(next >= 0 && next < Count())) return;
  const int n = int(next);
  c->AssignVisiblePen(ConnectingPen());
  c->Brush()->SetStyle(bsClear);
  const int xn = FXMap(XValue(n)), yn = FYMap(YValue(n)), m = x1 + (xn - x1) / 2;
  const int z = Context().MiddleZ;
  c->MoveTo3D(x1, y, z);
  c->LineTo3D(m, y, z);
  c->LineTo3D(m, yn, z);
  c->LineTo3D(xn, yn, z);
}

bool TGanttSeries::ClickedPointer(int index, int px, int py, int x, int y) {
  (void)px;
  const int x1 = FXMap(FEndValues->GetValue(index));
  return x >= std::min(px, x1) && x <= std::max(px, x1) && std::abs(y - py) < Pointer()->VertSize();
}

int TGanttSeries::AddSampleValues(int count, bool) {
  static const TKivMsgId* labels[] = {&KivMsg_GanttSample1, &KivMsg_GanttSample2, &KivMsg_GanttSample3,
                                    &KivMsg_GanttSample4, &KivMsg_GanttSample5, &KivMsg_GanttSample6,
                                    &KivMsg_GanttSample7, &KivMsg_GanttSample8, &KivMsg_GanttSample9,
                                    &KivMsg_GanttSample10};
  const int k = std::min(count - 1, 10 + RandomValue(20)) + 1;
  const double today = std::floor(double(Now()));
  int last = -1;
  for (int j = 0; j < k; ++j) {
    const double start = today + 3 * j + RandomValue(5);
    last = AddGantt(start, start + 9 + RandomValue(16), j % 10, *labels[j % 10]);
    for (int e = 0; e < last; ++e)
      if (FNextTask->GetValue(e) == -1 && FEndValues->GetValue(e) < start) {
        FNextTask->EditValues()[size_t(e)] = last;
        break;
      }
  }
  return last;
}

void TGanttSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  // From the bar's start to its middle: the mark, centred on its arrow, stands centred over the
  // bar. The row is plotted across, so the callout does not lift the mark.
  const int shift = (FXMap(FEndValues->GetValue(index)) - position.ArrowStart.x) / 2;
  position.BoxTopLeft.x += shift;
  position.ArrowStart.x += shift;
  position.ArrowEnd.x += shift;
  Marks()->ZPosition = StartZ;
  TCustomLineSeries::DrawMark(index, text, position);
}

void TGanttSeries::PrepareForGallery(bool enabled) {
  // The series base's look (not the point series' symbol size and style): a bar's width is its
  // dates, and thin bars keep the tasks of a thumbnail apart.
  TCustomSeries::PrepareForGallery(enabled);
  Pointer()->SetVertSize(3);
  Pointer()->Gradient()->SetVisible(true);
}

void TGanttSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TGanttSeries*>(source)) ConnectingPen()->Assign(s->ConnectingPen());
  TPointSeries::Assign(source);
}

// ---------------------------------------------------------------- bubble

KIV_PROPERTIES(TBubbleSeries) {
  return {
      PropBool("ColorEachPoint", &Self::ColorEachPoint, &Self::SetColorEachPoint, true),
      PropObject("RadiusValues", &Self::RadiusValues, &Self::SetRadiusValues),
      PropBool("Squared", &Self::Squared, &Self::SetSquared, true),
  };
}

TBubbleSeries::TBubbleSeries(TComponent* owner) : TPointSeries(owner) {
  FRadiusValues = new TChartValueList(this, KivMsg_ValuesBubbleRadius);
  Pointer()->SetInflateMargins(false);
  Pointer()->SetStyle(psCircle);
  Pointer()->AllowChangeSize = false;
  // Bubbles carry their marks bare: a file keeps only a change of that.
  Marks()->Pen()->VisibleDefault = false;
  Marks()->Pen()->SetVisible(false);
  Marks()->TransparentDefault = true;
  Marks()->SetTransparent(true);
  SetColorEachPoint(true);
}

int TBubbleSeries::AddBubble(double x, double y, double radius, const QString& label, TColor color) {
  FRadiusValues->StageValue(radius);
  return AddXY(x, y, label, color);
}

double TBubbleSeries::MaxYValue() {
  double r = TPointSeries::MaxYValue();
  for (int i = 0; i < Count(); ++i) r = std::max(r, YValue(i) + FRadiusValues->GetValue(i));
  return r;
}

double TBubbleSeries::MinYValue() {
  double r = TPointSeries::MinYValue();
  for (int i = 0; i < Count(); ++i) r = std::min(r, YValue(i) - FRadiusValues->GetValue(i));
  return r;
}

double TBubbleSeries::MaxZValue() {
  return Pointer()->Draw3D() ? TPointSeries::MaxZValue() + FRadiusValues->GetMaxValue() : TPointSeries::MaxZValue();
}

double TBubbleSeries::MinZValue() {
  return Pointer()->Draw3D() ? TPointSeries::MinZValue() - FRadiusValues->GetMaxValue() : TPointSeries::MinZValue();
}

void TBubbleSeries::PreparePointer(int index) {
  const double r = FRadiusValues->GetValue(index);
  const int v = Context().VertMap.CalcSizeValue(r);
  Pointer()->ChangeVertSize(v);
  Pointer()->ChangeHorizSize(FSquared ? v : Context().HorizMap.CalcSizeValue(r));
}

TKivGradient* TBubbleSeries::GetGradient() const {
  return Pointer()->Gradient();
}

void TBubbleSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = Pass(context);
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i) DrawValue(context, i);
}

void TBubbleSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  // Each bubble sizes the pointer for itself; the pointer's own size is the user's and goes back.
  TSeriesPointer* pointer = Pointer();
  const auto keepSize = pointer->KeepSize();
  PreparePointer(index);
  DrawPointer(FXMap(XValue(index)), FYMap(YValue(index)), GetValueColor(index), index);
}

bool TBubbleSeries::ClickedPointer(int index, int px, int py, int x, int y) {
  // Each bubble sizes the pointer for itself; the pointer's own size is the user's and goes back.
  TSeriesPointer* pointer = Pointer();
  const auto keepSize = pointer->KeepSize();
  PreparePointer(index);
  const int hw = Pointer()->HorizSize(), hh = Pointer()->VertSize();
  const TRect box{px - hw, py - hh, px + hw, py + hh};
  const TPoint p{x, y};
  const TSeriesPointerStyle style = OnGetPointerStyle ? OnGetPointerStyle(this, index) : Pointer()->Style();
  switch (style) {
    case psCircle:
    case psHexagon:
      return PointInEllipse(p, box);
    case psTriangle:
      return PointInTriangle(p, TPoint{box.Left, box.Bottom}, TPoint{px, box.Top}, TPoint{box.Right, box.Bottom});
    case psDownTriangle:
      return PointInTriangle(p, TPoint{box.Left, box.Top}, TPoint{px, box.Bottom}, TPoint{box.Right, box.Top});
    case psDiamond: {
      const TPoint d[4] = {{px, box.Top}, {box.Right, py}, {px, box.Bottom}, {box.Left, py}};
      return PointInPolygon(p, d, 3);
    }
    case psLeftTriangle:
      return PointInTriangle(p, TPoint{box.Right, box.Top}, TPoint{box.Left, py}, TPoint{box.Right, box.Bottom});
    case psRightTriangle:
      return PointInTriangle(p, TPoint{box.Left, box.Top}, TPoint{box.Right, py}, TPoint{box.Left, box.Bottom});
    case psNothing:
      return false;
    default:
      return std::abs(x - px) < hw && std::abs(y - py) < hh;
  }
}

void TBubbleSeries::DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) {
  const int size = std::min(rect.Right - rect.Left, rect.Bottom - rect.Top);
  // Each bubble sizes the pointer for itself; the pointer's own size is the user's and goes back.
  TSeriesPointer* pointer = Pointer();
  const auto keepSize = pointer->KeepSize();
  pointer->ChangeHorizSize(size);
  pointer->ChangeVertSize(size);
  TPointSeries::DrawLegendShape(canvas, index, rect);
}

int TBubbleSeries::AddSampleValues(int count, bool) {
  const TRandomBounds b = RandomBounds(count);
  int last = -1;
  double x = b.StartX;
  for (int i = 0; i < count; ++i) {
    const double y = RandomValue(std::max(1, int(std::nearbyint(b.DifY))));
    const double radius = std::nearbyint(b.DifY / (10 + RandomValue(15))) + b.DifY / 15;
    last = AddBubble(x, y, radius);
    x += b.StepX;
  }
  return last;
}

void TBubbleSeries::PrepareForGallery(bool enabled) {
  TPointSeries::PrepareForGallery(enabled);
  Pointer()->Gradient()->SetVisible(true);
}

void TBubbleSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TBubbleSeries*>(source)) FSquared = s->FSquared;
  TPointSeries::Assign(source);
}

void RegisterKivGanttBubbleUnit() {
  RegisterKivSeries(TBubbleSeries::StaticClass(), &KivMsg_GalleryBubble, &KivMsg_GalleryStandard, 1);
  RegisterKivSeries(TGanttSeries::StaticClass(), &KivMsg_GalleryGantt, &KivMsg_GalleryStandard, 1);
}

void UnRegisterKivGanttBubbleUnit() {
  UnRegisterKivSeries({TBubbleSeries::StaticClass(), TGanttSeries::StaticClass()});
}
