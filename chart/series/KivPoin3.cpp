#include "KivPoin3.h"

#include <algorithm>
#include <cmath>

#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TPoint3DSeries) {
  return {
      PropObject("BaseLine", &Self::BaseLine, &Self::SetBaseLine),
      PropFloat("DepthSize", &Self::DepthSize, &Self::SetDepthSize).NoDefault(),
      PropObject("LinePen", &Self::LinePen, &Self::SetLinePen),
      PropObject("Pointer", &Self::Pointer, &Self::SetPointer),
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3),
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues),
      PropMethod("OnClickPointer", &Self::OnClickPointer),
      PropMethod("OnGetPointerStyle", &Self::OnGetPointerStyle),
  };
}

KIV_PROPERTIES(TBubble3DSeries) {
  return {
      PropRedeclare("ColorEachPoint").Default(int64_t{1}),
      PropObject("RadiusValues", &Self::RadiusValues, &Self::SetRadiusValues),
  };
}

// ---------------------------------------------------------------- 3D point

TPoint3DSeries::TPoint3DSeries(TComponent* owner) : TCustom3DSeries(owner) {
  FBaseLine = std::make_unique<TChartHiddenPen>([this] { CanvasChanged(); });
  FPointer = std::make_unique<TSeriesPointer>(this);
}

TPoint3DSeries::~TPoint3DSeries() = default;

void TPoint3DSeries::SetParentChart(TCustomAxisPanel* chart) {
  TCustom3DSeries::SetParentChart(chart);
  FPointer->SetParent(chart);
}

int TPoint3DSeries::GetDepthSize(int /*index*/) const {
  const TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || chart->DepthAxis() == nullptr) return 0;
  return chart->DepthAxis()->CalcSizeValue(FDepthSize) / 2;
}

void TPoint3DSeries::CalcZPositions(int index) {
  MiddleZ = CalcZPos(index);
  const int d = std::max(1, GetDepthSize(index));
  StartZ = MiddleZ - d;
  EndZ = MiddleZ + d;
}

double TPoint3DSeries::MaxZValue() {
  return TCustom3DSeries::MaxZValue() + FDepthSize;
}

void TPoint3DSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  const TColor color = GetValueColor(index);
  // A null point is neither drawn nor joined: the line goes on from the last point drawn.
  if (index == FirstDisplayedIndex()) FHasOld = false;
  if (color == clNone) return;
  const TChartDrawContext& ctx = context;
  TCanvas3D* canvas = ctx.Canvas;
  CalcZPositions(index);
  const int x = CalcXPos(index), y = CalcYPos(index);
  if (FPointer->Visible()) {
    FPointer->PrepareCanvas(canvas, color);
    const TSeriesPointerStyle style = OnGetPointerStyle ? OnGetPointerStyle(this, index) : FPointer->Style();
    FPointer->DrawPointer(canvas, ctx.View3D, x, y, FPointer->HorizSize(), FPointer->VertSize(), color, style);
  }
  if (FBaseLine->Visible()) {
    const int floor = ctx.VertMap.EndPixel;
    const int bottom = y + FPointer->VertSize();
    if (bottom < floor) {
      canvas->AssignVisiblePen(FBaseLine.get());
      canvas->SetBackMode(cbmTransparent);
      canvas->VertLine3D(x, bottom, floor, CalcZPos(index));
    }
  }
  if (FHasOld && LinePen()->Visible()) {
    canvas->AssignVisiblePen(LinePen());
    canvas->SetBackMode(cbmTransparent);
    canvas->MoveTo3D(FOldX, FOldY, FOldZ);
    canvas->LineTo3D(x, y, MiddleZ);
  }
  FOldX = x;
  FOldY = y;
  FOldZ = MiddleZ;
  FHasOld = true;
}

void TPoint3DSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  CalcZPositions(index);
  Marks()->ZPosition = FPointer->Visible() ? MiddleZ : StartZ;
  Marks()->ApplyArrowLength(position);
  TChartSeries::DrawMark(index, text, position);
}

void TPoint3DSeries::DrawLegendShape(int index, const TRect& rect) {
  TCustomAxisPanel* chart = ParentChart();
  if (!FPointer->Visible() || chart == nullptr) {
    TCustom3DSeries::DrawLegendShape(index, rect);
    return;
  }
  TColor color = index == -1 ? GetSeriesColor() : GetValueColor(index);
  TSeriesPointerStyle style = FPointer->Style();
  if (OnGetPointerStyle) {
    style = OnGetPointerStyle(this, index);
    const TColor own = FPointer->GetColor();
    if (own != clDefault && own != clNone) color = own;
  }
  KivPointerDrawLegend(chart->Canvas(), FPointer.get(), color, rect, LinePen()->Visible(), style);
}

int TPoint3DSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  const int base = TCustom3DSeries::Clicked(context, x, y);
  if (base != -1) return base;
  if (!FPointer->Visible()) return -1;
  TCustomAxisPanel* chart = ParentChart();
  for (int i = 0; i < Count(); ++i) {
    int px = x, py = y;
    if (chart != nullptr) chart->Canvas()->Calculate2DPosition(px, py, CalcZPos(i));
    // A click hits what was drawn: the point at its own size.
    const auto keepSize = FPointer->KeepSize();
    SizePointer(i);
    if (std::abs(CalcXPos(i) - px) < FPointer->HorizSize() && std::abs(CalcYPos(i) - py) < FPointer->VertSize()) {
      if (OnClickPointer) OnClickPointer(this, i, x, y);
      return i;
    }
  }
  return -1;
}

void TPoint3DSeries::CalcHorizMargins(int& left, int& right) {
  TCustom3DSeries::CalcHorizMargins(left, right);
  FPointer->CalcHorizMargins(left, right);
}

void TPoint3DSeries::CalcVerticalMargins(int& top, int& bottom) {
  TCustom3DSeries::CalcVerticalMargins(top, bottom);
  FPointer->CalcVerticalMargins(top, bottom);
}

QStringList TPoint3DSeries::CreateSubGallery() const {
  QStringList names = TCustom3DSeries::CreateSubGallery();
  names << KivMsg_NoPoint << KivMsg_Lines << KivMsg_NoLine << KivMsg_Colors << KivMsg_Marks << KivMsg_Hollow
        << KivMsg_NoBorder;
  if (SubGalleryStyles())
    names << KivMsg_Point2D << KivMsg_Triangle << KivMsg_Star << KivMsg_Circle << KivMsg_DownTri << KivMsg_Cross
          << KivMsg_Diamond << KivMsg_Hexagon;
  return names;
}

void TPoint3DSeries::SetSubGallery(int index) {
  static const TSeriesPointerStyle styles[] = {psTriangle, psStar,    psCircle, psDownTriangle,
                                               psCross,    psDiamond, psHexagon};
  switch (index) {
    case 1:
      FPointer->SetVisible(false);
      break;
    case 2:
      FBaseLine->SetVisible(true);
      break;
    case 3:
      LinePen()->SetVisible(false);
      break;
    case 4:
      SetColorEachPoint(true);
      break;
    case 5:
      Marks()->SetVisible(true);
      break;
    case 6:
      FPointer->Brush()->SetStyle(bsClear);
      break;
    case 7:
      FPointer->Pen()->SetVisible(false);
      break;
    case 8:
      if (SubGalleryStyles()) FPointer->SetDraw3D(false);
      break;
    default:
      if (SubGalleryStyles() && index >= 9 && index <= 15) FPointer->SetStyle(styles[index - 9]);
      break;
  }
}

int TPoint3DSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  int last = -1;
  for (int i = 0; i < count; ++i) last = AddXYZ(RandomValue(100), RandomValue(100), RandomValue(100));
  return last;
}

void TPoint3DSeries::PrepareForGallery(bool enabled) {
  TCustom3DSeries::PrepareForGallery(enabled);
  LinePen()->SetColor(TColor(0x800000));
  if (TCustomAxisPanel* chart = ParentChart()) chart->View3DOptions()->SetZoom(60);
}

void TPoint3DSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TPoint3DSeries*>(source)) {
    FPointer->Assign(s->FPointer.get());
    FDepthSize = s->FDepthSize;
    FBaseLine->Assign(s->FBaseLine.get());
  }
  TCustom3DSeries::Assign(source);
}

// ---------------------------------------------------------------- bubble

TBubble3DSeries::TBubble3DSeries(TComponent* owner) : TPoint3DSeries(owner) {
  FRadiusValues = new TChartValueList(this, KivMsg_ValuesBubbleRadius);
  Pointer()->AllowChangeSize = false;
  Pointer()->ChangeStyle(psCircle);
  SetColorEachPoint(true);
  LinePen()->SetVisible(false);
}

int TBubble3DSeries::AddBubble(double x, double y, double z, double radius, const QString& label, TColor color) {
  FRadiusValues->StageValue(radius);
  return AddXYZ(x, y, z, label, color);
}

int TBubble3DSeries::GetDepthSize(int index) const {
  const TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || chart->DepthAxis() == nullptr) return 0;
  return chart->DepthAxis()->CalcSizeValue(FRadiusValues->GetValue(index));
}

void TBubble3DSeries::CalcZPositions(int index) {
  const TCustomAxisPanel* chart = ParentChart();
  const bool rotates = chart != nullptr && chart->Canvas()->GetSupportsFullRotation();
  if (Pointer()->Draw3D() && rotates) {
    TPoint3DSeries::CalcZPositions(index);
    return;
  }
  const int d = std::max(1, GetDepthSize(index));
  StartZ = CalcZPos(index);
  MiddleZ = StartZ + d;
  EndZ = MiddleZ + d;
}

double TBubble3DSeries::MaxYValue() {
  double result = TPoint3DSeries::MaxYValue();
  for (int i = 0; i < Count(); ++i) result = std::max(result, YValue(i) + FRadiusValues->GetValue(i));
  return result;
}

double TBubble3DSeries::MinYValue() {
  double result = TPoint3DSeries::MinYValue();
  for (int i = 0; i < Count(); ++i) result = std::min(result, YValue(i) - FRadiusValues->GetValue(i));
  return result;
}

double TBubble3DSeries::MaxZValue() {
  double result = TPoint3DSeries::MaxZValue();
  for (int i = 0; i < Count(); ++i) result = std::max(result, ZValue(i) + FRadiusValues->GetValue(i));
  return result;
}

double TBubble3DSeries::MinZValue() {
  double result = TPoint3DSeries::MinZValue();
  for (int i = 0; i < Count(); ++i) result = std::min(result, ZValue(i) - FRadiusValues->GetValue(i));
  return result;
}

void TBubble3DSeries::SizePointer(int index) {
  const int size = CalcYSizeValue(FRadiusValues->GetValue(index));
  Pointer()->ChangeHorizSize(size);
  Pointer()->ChangeVertSize(size);
}

void TBubble3DSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  // Each bubble sizes the pointer for itself. The pointer's sizes are stored with the chart: left
  // at the last bubble's, a mere paint would change what the next save holds.
  const auto keepSize = Pointer()->KeepSize();
  SizePointer(index);
  TPoint3DSeries::DrawValue(context, index);
}

int TBubble3DSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const TRandomBounds b = RandomBounds(count);
  const double range = b.DifY;
  double x = b.StartX;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    const double y = RandomValue(int(Round(range)));
    const double z = RandomValue(200);
    const double radius = double(Round(range / (RandomValue(15) + 10))) + range / 15;
    last = AddBubble(x, y, z, radius);
    x += b.StepX;
  }
  return last;
}

void TBubble3DSeries::PrepareForGallery(bool enabled) {
  TPoint3DSeries::PrepareForGallery(enabled);
  Pointer()->Gradient()->SetVisible(true);
}

bool TBubble3DSeries::IsValidSourceOf(TChartSeries* series) {
  return series != nullptr && series != this && series->Is<TBubble3DSeries>();
}

// ---------------------------------------------------------------- registration

void RegisterKivPoin3Unit() {
  RegisterKivSeries(TPoint3DSeries::StaticClass(), &KivMsg_GalleryPoint3D, &KivMsg_Gallery3D, 1);
  RegisterKivSeries(TBubble3DSeries::StaticClass(), &KivMsg_GalleryBubble3D, &KivMsg_Gallery3D, 1);
}

void UnRegisterKivPoin3Unit() {
  UnRegisterKivSeries({TPoint3DSeries::StaticClass(), TBubble3DSeries::StaticClass()});
}
