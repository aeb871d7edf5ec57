#include "KivArrow.h"

#include <algorithm>

#include "KivChart.h"
#include "KivConst.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivCoreUnits.h"

KIV_PROPERTIES(TArrowSeries) {
  return {
      PropInt("ArrowHeight", &Self::ArrowHeight, &Self::SetArrowHeight, 0).NotStored(),
      PropInt("ArrowPercent", &Self::ArrowPercent, &Self::SetArrowPercent, 50),
      PropInt("ArrowWidth", &Self::ArrowWidth, &Self::SetArrowWidth, 0).NotStored(),
      PropObject("EndXValues", &Self::EndXValues, &Self::SetEndXValues),
      PropObject("EndYValues", &Self::EndYValues, &Self::SetEndYValues),
      PropObject("StartXValues", &Self::StartXValues, &Self::SetStartXValues),
      PropObject("StartYValues", &Self::StartYValues, &Self::SetStartYValues),
  };
}

TArrowSeries::TArrowSeries(TComponent* owner) : TPointSeries(owner) {
  ComputesShownRange = false;
  XValues()->InitDateTime(true);
  FEndX = new TChartValueList(this, KivMsg_ValuesArrowEndX);
  FEndX->InitDateTime(true);
  FEndY = new TChartValueList(this, KivMsg_ValuesArrowEndY);
  Pointer()->SetInflateMargins(false);
  Marks()->Pen()->SetVisible(false);
  Marks()->SetTransparent(true);
}

int TArrowSeries::AddArrow(double x0, double y0, double x1, double y1, const QString& label, TColor color) {
  FEndX->StageValue(x1);
  FEndY->StageValue(y1);
  return AddXY(x0, y0, label, color);
}

void TArrowSeries::GetArrowPoints(int index, TPoint& from, TPoint& to) {
  from = TPoint{FXMap(XValue(index)), FYMap(YValue(index))};
  to = TPoint{FXMap(FEndX->GetValue(index)), FYMap(FEndY->GetValue(index))};
}

double TArrowSeries::MaxXValue() {
  return Count() ? std::max(TPointSeries::MaxXValue(), FEndX->GetMaxValue()) : TPointSeries::MaxXValue();
}
double TArrowSeries::MinXValue() {
  return Count() ? std::min(TPointSeries::MinXValue(), FEndX->GetMinValue()) : TPointSeries::MinXValue();
}
double TArrowSeries::MaxYValue() {
  return Count() ? std::max(TPointSeries::MaxYValue(), FEndY->GetMaxValue()) : TPointSeries::MaxYValue();
}
double TArrowSeries::MinYValue() {
  return Count() ? std::min(TPointSeries::MinYValue(), FEndY->GetMinValue()) : TPointSeries::MinYValue();
}

void TArrowSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = Pass(context);
  TCanvas3D* c = Canvas();
  // The shadow pass draws the arrows in its own colour.
  const TColor color = DrawnColor(index);
  const bool is3D = Context().View3D;
  if (is3D)
    Pointer()->PrepareCanvas(c, color);
  else
    c->AssignVisiblePenColor(Pointer()->Pen(), color);
  TPoint from, to;
  GetArrowPoints(index, from, to);
  c->Arrow(is3D, from, to, ArrowWidth(), ArrowHeight(), Context().MiddleZ, FArrowPercent);
}

int TArrowSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = Pass(context);
  for (int i = 0; i < Count(); ++i) {
    TPoint from, to;
    GetArrowPoints(i, from, to);
    if (PointInLine(TPoint{x, y}, from, to, Pen()->Width())) return i;
  }
  return -1;
}

int TArrowSeries::AddSampleValues(int count, bool) {
  const TRandomBounds b = RandomBounds(count);
  const double spanX = count * b.StepX, spanY = b.DifY;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    const double x0 = b.StartX + RandomValue(std::max(1, int(spanX)));
    const double y0 = b.MinY + RandomValue(std::max(1, int(spanY)));
    last = AddArrow(x0, y0, x0 + RandomValue(std::max(1, int(spanX))), y0 + RandomValue(std::max(1, int(spanY))));
  }
  return last;
}

void TArrowSeries::PrepareForGallery(bool enabled) {
  TPointSeries::PrepareForGallery(enabled);
  // A thumbnail reads best with few arrows and a head large enough to see.
  FillSampleValues(3);
  SetArrowWidth(12);
  SetArrowHeight(12);
  if (!enabled) SetSeriesColor(TColor(0xC0C0C0));
}

void RegisterKivArrowUnit() {
  RegisterKivSeries(TArrowSeries::StaticClass(), &KivMsg_GalleryArrow, &KivMsg_GalleryExtended, 2);
}

void UnRegisterKivArrowUnit() {
  UnRegisterKivSeries({TArrowSeries::StaticClass()});
}
