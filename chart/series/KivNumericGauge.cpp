#include "KivNumericGauge.h"

#include <algorithm>

#include "KiEngineAxis.h"
#include "Numeric.h"

namespace {
TRect Shrunk(const TRect& r, int by) {
  return TRect{r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TFrameBrush

KIV_PROPERTIES(TFrameBrush) {
  return {
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
  };
}

TFrameBrush::TFrameBrush(TNotifyCallback onChange) : TChartBrush(std::move(onChange)) {
  FGradient = std::make_unique<TKivGradient>([this] { Changed(); });
}

TFrameBrush::~TFrameBrush() = default;

void TFrameBrush::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TFrameBrush*>(source)) FGradient->Assign(other->FGradient.get());
  TChartBrush::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TFramedBorder

KIV_PROPERTIES(TFramedBorder) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("InnerBrush", &Self::InnerBrush, &Self::SetInner),
      PropObject("MiddleBrush", &Self::MiddleBrush, &Self::SetMiddle),
      PropObject("OuterBrush", &Self::OuterBrush, &Self::SetOuter),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropBool("Circled", &Self::Circled, &Self::SetCircled).NoDefault().Stored(&Self::IsCircledStored),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
      PropInt("Width", &Self::Width, &Self::SetWidth, 10),
  };
}

TFramedBorder::TFramedBorder(TCustomGauge* gauge) : FGauge(gauge) {
  const TNotifyCallback changed = [this] { Changed(); };
  FShadow = std::make_unique<TKivShadow>(changed);
  FOuter = std::make_unique<TFrameBrush>(changed);
  FMiddle = std::make_unique<TFrameBrush>(changed);
  FInner = std::make_unique<TFrameBrush>(changed);
  FBrush = std::make_unique<TFrameBrush>(changed);
  GetPalette();
}

TFramedBorder::~TFramedBorder() {
  FOuter.reset();
  FMiddle.reset();
  FInner.reset();
  FBrush.reset();
  FShadow.reset();
}

void TFramedBorder::Changed() {
  if (FGauge != nullptr) FGauge->CanvasChanged();
}

void TFramedBorder::SetCircled(bool v) {
  if (v == FCircled) return;
  FCircled = v;
  Changed();
}

void TFramedBorder::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  Changed();
}

void TFramedBorder::SetWidth(int v) {
  if (v == FWidth) return;
  FWidth = v;
  Changed();
}

void TFramedBorder::SetDefaultCircled(bool v) {
  FDefaultCircled = v;
  SetCircled(v);
}

int TFramedBorder::CalcWidth(const TRect& rect) const {
  const int side = std::min(rect.Right - rect.Left, rect.Bottom - rect.Top);
  return int(Round(side * FWidth * 0.01));
}

void TFramedBorder::GetPalette() {
  const struct {
    TFrameBrush* Brush;
    int Role;
  } rings[] = {{FInner.get(), GaugeColor::InnerRing},
               {FMiddle.get(), GaugeColor::MiddleRing},
               {FOuter.get(), GaugeColor::OuterRing}};
  for (const auto& ring : rings) {
    const TColor color = FGauge != nullptr ? FGauge->GetPaletteColor(ring.Role) : TColor(0);
    ring.Brush->SetBackColor(color);
    ring.Brush->Gradient()->SetEndColor(color);
  }
}

void TFramedBorder::Fill(TCanvas3D* canvas, TFrameBrush* brush, const TRect& rect) const {
  if (brush->Gradient()->Visible()) {
    if (FCircled) canvas->ClipEllipse(rect);
    brush->Gradient()->Draw(canvas, rect);
    if (FCircled) canvas->UnClipRectangle();
    return;
  }
  if (brush->Style() == bsClear) return;
  // The ring's colour is the back colour the palette gave it.
  canvas->AssignBrush(brush);
  if (FCircled)
    canvas->Ellipse(rect);
  else
    canvas->Rectangle(rect);
}

void TFramedBorder::Draw(TCanvas3D* canvas, const TRect& rect) {
  if (FShadow->Visible() && FShadow->GetSize() != 0) {
    if (FCircled)
      FShadow->DrawEllipse(canvas, rect);
    else
      FShadow->Draw(canvas, rect);
  }
  canvas->Pen()->SetStyle(psClear);
  // The outer ring shows a tenth of the width, the middle seven tenths, the inner two.
  const double step = CalcWidth(rect) * 0.1;
  TRect r = rect;
  Fill(canvas, FOuter.get(), r);
  r = Shrunk(r, int(Round(step)));
  Fill(canvas, FMiddle.get(), r);
  r = Shrunk(r, int(Round(step * 7)));
  Fill(canvas, FInner.get(), r);
  r = Shrunk(r, int(Round(step * 2)));
  Fill(canvas, FBrush.get(), r);
}

void TFramedBorder::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TFramedBorder*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  FCircled = other->FCircled;
  FBrush->Assign(other->FBrush.get());
  FInner->Assign(other->FInner.get());
  FMiddle->Assign(other->FMiddle.get());
  FOuter->Assign(other->FOuter.get());
  FShadow->Assign(other->FShadow.get());
  FVisible = other->FVisible;
  FWidth = other->FWidth;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// TCustomGauge

KIV_IMPLEMENT(TCustomGauge)

TCustomGauge::TCustomGauge(TComponent* owner) : TChartSeries(owner) {
  SetShowInLegend(false);
  // One value drawn over the whole chart: the horizontal axis' range must not hide it.
  ComputesShownRange = false;
  FFrame = std::make_unique<TFramedBorder>(this);
  FFace = std::make_unique<TKivShape>(ParentChart());
  FFace->SetColor(clWhite);
  FFace->GetGradient()->SetDirection(gdBottomTop);
  FFace->GetGradient()->SetVisible(true);
  FFace->Shadow()->VisibleDefault = false;
  FFace->Shadow()->SetVisible(false);
  Add(RandomValue(1 << 30) * (100.0 / (1 << 30)));
}

TCustomGauge::~TCustomGauge() {
  FFace.reset();
  FFrame.reset();
}

double TCustomGauge::GetValue() const {
  const TChartValueList* list = MandatoryValueList();
  return list->Count() > 0 ? list->GetValue(0) : 0;
}

void TCustomGauge::SetValue(double value) {
  if (Count() == 0) {
    Add(value);
  } else {
    if (MandatoryValueList()->GetValue(0) == value) return;
    MandatoryValueList()->SetValue(0, value);
    Repaint();
  }
  if (OnChange) OnChange(this);
}

TColor TCustomGauge::GetPaletteColor(int index) const {
  if (!FPalette.empty()) {
    const size_t i = size_t(std::clamp(index, 0, int(FPalette.size()) - 1));
    return FPalette[i];
  }
  return ParentChart() != nullptr ? ParentChart()->GetDefaultColor(index) : TColor(0);
}

void TCustomGauge::SetGaugePalette(const TColor* colors, int high) {
  FPalette.assign(colors, colors + std::max(high + 1, 0));
  TKivGradient* gradient = FFace->GetGradient();
  gradient->SetStartColor(GetPaletteColor(GaugeColor::FaceStart));
  gradient->SetMidColor(GetPaletteColor(GaugeColor::FaceMiddle));
  gradient->SetEndColor(GetPaletteColor(GaugeColor::FaceEnd));
  if (FFrame) FFrame->GetPalette();
}

void TCustomGauge::SetPartsParent(TCustomAxisPanel* chart) {
  FFace->SetParent(chart);
}

void TCustomGauge::SetParentChart(TCustomAxisPanel* chart) {
  TChartSeries::SetParentChart(chart);
  if (!HasState(csDestroying)) SetPartsParent(ParentChart());
}

void TCustomGauge::Removed() {
  TChartSeries::Removed();
  // The chart may go away before the series: its parts must not point at it any more.
  SetPartsParent(nullptr);
}

void TCustomGauge::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TCustomGauge*>(source)) {
    FFace->Assign(other->FFace.get());
    FFrame->Assign(other->FFrame.get());
    if (other->Count() > 0) SetValue(other->GetValue());
  }
  TChartSeries::Assign(source);
  FFrame->SetDefaultCircled(false);
}

TCanvas3D* TCustomGauge::GaugeCanvas() const {
  if (DrawContext != nullptr) return DrawContext->Canvas;
  return ParentChart() != nullptr ? ParentChart()->Canvas() : nullptr;
}

void TCustomGauge::CalcOrigRect() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  TRect r = DrawContext != nullptr ? DrawContext->ChartRect : chart->ChartRect();
  // Room for the frame's shadow on the side it falls to.
  if (const TKivShadow* shadow = FFrame->Shadow(); shadow->Visible()) {
    if (shadow->HorizSize() >= 1)
      r.Right -= shadow->HorizSize();
    else
      r.Left += shadow->HorizSize();
    if (shadow->VertSize() >= 1)
      r.Bottom -= shadow->VertSize();
    else
      r.Top += shadow->VertSize();
  }
  int count = 0, position = 0;
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* s = chart->Series(i);
    if (!s->Active() || !s->Is<TCustomGauge>()) continue;
    if (s == this) position = count;
    ++count;
  }
  if (count > 0) {
    // Several gauges stack in equal bands with 3 pixels between them.
    const int band = (r.Bottom - r.Top) / count;
    if (count > 1) r.Top += band * position;
    r.Bottom = r.Top + band - 3;
  }
  FOrigRect = r;
}

void TCustomGauge::SetValues() {
  if (FFrame->Visible()) FFaceRect = Shrunk(FFaceRect, FFrame->CalcWidth(FFaceRect));
}

void TCustomGauge::DrawFace() {
  if (FFace->Pen()->Visible()) {
    FFaceRect.Right -= FFace->Pen()->Width();
    FFaceRect.Bottom -= FFace->Pen()->Width();
  }
  TCanvas3D* canvas = GaugeCanvas();
  const bool circled = FFrame->Circled();
  if (circled) canvas->ClipEllipse(FFaceRect);
  FFace->DrawRectRotated(ParentChart(), FFaceRect, 0, 0);
  if (circled) canvas->UnClipRectangle();
}

void TCustomGauge::DrawAllValues() {
  if (ParentChart() == nullptr || GaugeCanvas() == nullptr) return;
  CalcOrigRect();
  FFaceRect = FOrigRect;
  SetValues();
  if (FFrame->Visible()) FFrame->Draw(GaugeCanvas(), FOrigRect);
  DrawFace();
}

int TCustomGauge::Clicked(int x, int y) {
  return PointInRect(FOrigRect, x, y) ? 0 : -1;
}
