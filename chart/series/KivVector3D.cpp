#include "KivVector3D.h"
#include "Numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "KivChart.h"
#include "KivFormat.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TVector3DSeries) {
  std::vector<TPropInfo> props = PaletteProperties();
  const std::vector<TPropInfo> own{
      PropRedeclare("Brush"),
      PropRedeclare("Pen"),
      PropInt("ArrowHeight", &Self::ArrowHeight, &Self::SetArrowHeight, 4),
      PropInt("ArrowWidth", &Self::ArrowWidth, &Self::SetArrowWidth, 4),
      PropObject("EndArrow", &Self::EndArrow, &Self::SetEndArrow),
      PropObject("EndXValues", &Self::EndXValues, &Self::SetEndXValues),
      PropObject("EndYValues", &Self::EndYValues, &Self::SetEndYValues),
      PropObject("EndZValues", &Self::EndZValues, &Self::SetEndZValues),
      PropObject("StartArrow", &Self::StartArrow, &Self::SetStartArrow),
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3),
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues),
  };
  props.insert(props.end(), own.begin(), own.end());
  return props;
}

TVector3DSeries::TVector3DSeries(TComponent* owner)
    : TCustom3DPaletteSeries(owner),
      FEndArrow(std::make_unique<TChartPen>([this] { Repaint(); })),
      FStartArrow(std::make_unique<TChartHiddenPen>([this] { Repaint(); })) {
  ComputesShownRange = false;
  XValues()->SetDateTime(false);
  FEndX = new TChartValueList(this, KivMsg_ValuesArrowEndX);
  FEndY = new TChartValueList(this, KivMsg_ValuesArrowEndY);
  FEndZ = new TChartValueList(this, KivMsg_ValuesVectorEndZ);
  FEndArrow->SetColor(clDefault);
  FStartArrow->SetColor(clDefault);
}

TVector3DSeries::~TVector3DSeries() = default;

int TVector3DSeries::AddVector(double x0, double y0, double z0, double x1, double y1, double z1,
                               const QString& text, TColor color) {
  FEndX->StageValue(x1);
  FEndY->StageValue(y1);
  FEndZ->StageValue(z1);
  return AddXYZ(x0, y0, z0, text, color);
}

// ---------------------------------------------------------------- extent: starts and ends

double TVector3DSeries::MinXValue() {
  return std::min(XValues()->GetMinValue(), FEndX->GetMinValue());
}
double TVector3DSeries::MaxXValue() {
  return std::max(XValues()->GetMaxValue(), FEndX->GetMaxValue());
}
double TVector3DSeries::MinYValue() {
  return std::min(YValues()->GetMinValue(), FEndY->GetMinValue());
}
double TVector3DSeries::MaxYValue() {
  return std::max(YValues()->GetMaxValue(), FEndY->GetMaxValue());
}
double TVector3DSeries::MinZValue() {
  return std::min(ZValues()->GetMinValue(), FEndZ->GetMinValue());
}
double TVector3DSeries::MaxZValue() {
  return std::max(ZValues()->GetMaxValue(), FEndZ->GetMaxValue());
}

bool TVector3DSeries::IsValidSourceOf(TChartSeries* series) {
  return series != nullptr && series != this && series->Is<TVector3DSeries>();
}

int TVector3DSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  // Filling without a count asks for NumSampleValues before it gets here.
  const int n = count;
  BeginUpdate();
  sysutils::ScopeGuard end([this] { EndUpdate(); });
  for (int i = 0; i < n; ++i) {
    const double t = i * 8 * std::numbers::pi / n, s = std::sin(t), c = std::cos(t);
    AddVector(i + s, i, c, i + 2 * s, i + 0.6 * n * s * c, (i + 1) * c);
  }
  return Count() - 1;
}

// ---------------------------------------------------------------- drawing

void TVector3DSeries::DrawArrowHead(const TPoint& at, double angle) {
  TCanvas3D* canvas = PassCanvas();
  const double c = std::cos(angle), s = std::sin(angle);
  // On the screen, in pixels: back along the vector by the width, then out to either side by
  // the height.
  const double bx = at.x - FArrowWidth * c, by = at.y - FArrowWidth * s;
  const double ox = -double(FArrowHeight) * s, oy = FArrowHeight * c;
  canvas->MoveTo(RoundInt(bx + ox), RoundInt(by + oy));
  canvas->LineTo(at.x, at.y);
  canvas->LineTo(RoundInt(bx - ox), RoundInt(by - oy));
}

void TVector3DSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  TCanvas3D* canvas = PassCanvas();
  if (canvas == nullptr) return;
  const TAxisMap h = PassMap(true), v = PassMap(false);
  const TCustomAxisPanel* chart = ParentChart();
  const TChartAxis* depth = chart ? chart->DepthAxis() : nullptr;
  canvas->SetBackMode(cbmTransparent);
  const TColor color = GetValueColor(index);
  canvas->AssignVisiblePenColor(Pen(), color);
  const TPoint3D start{h.CalcPosValue(XValue(index)), v.CalcPosValue(YValue(index)), CalcZPos(index)};
  const TPoint3D end{h.CalcPosValue(FEndX->GetValue(index)), v.CalcPosValue(FEndY->GetValue(index)),
                     depth ? depth->CalcPosValue(FEndZ->GetValue(index)) : 0};
  canvas->MoveTo3D(start);
  canvas->LineTo3D(end);
  if (!FStartArrow->Visible() && !FEndArrow->Visible()) return;
  const TPoint a = canvas->Calculate3DPosition(start), b = canvas->Calculate3DPosition(end);
  // Both heads point from the start towards the end, as the vector runs on screen.
  const double angle = std::atan2(double(b.y - a.y), double(b.x - a.x));
  auto head = [&](TChartPen* pen, const TPoint& at) {
    if (!pen->Visible()) return;
    canvas->AssignVisiblePenColor(pen, pen->Color() == clDefault ? color : pen->Color());
    DrawArrowHead(at, angle);
  };
  head(FStartArrow.get(), a);
  head(FEndArrow.get(), b);
}

void TVector3DSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TVector3DSeries*>(source)) {
    FArrowHeight = s->FArrowHeight;
    FArrowWidth = s->FArrowWidth;
    FEndArrow->Assign(s->FEndArrow.get());
    FStartArrow->Assign(s->FStartArrow.get());
  }
  TCustom3DPaletteSeries::Assign(source);
}

void RegisterKivVector3DUnit() {
  RegisterKivSeries(TVector3DSeries::StaticClass(), &KivMsg_GalleryVector3D, &KivMsg_Gallery3D, 1);
}

void UnRegisterKivVector3DUnit() {
  UnRegisterKivSeries({TVector3DSeries::StaticClass()});
}
