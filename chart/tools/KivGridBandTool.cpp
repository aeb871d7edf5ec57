#include "KivGridBandTool.h"

#include <algorithm>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivProCo.h"

// ================================================================ band brush

KIV_PROPERTIES(TGridBandBrush) {
  return {
      PropColor("BackColor", &Self::BackColor, &Self::SetBackColor, clNone),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
  };
}

TGridBandBrush::TGridBandBrush(TNotifyCallback onChange) : TChartBrush(onChange) {
  FGradient = std::make_unique<TKivGradient>(std::move(onChange));
}

TGridBandBrush::~TGridBandBrush() = default;

void TGridBandBrush::SetTransparency(TKivTransparency v) {
  FTransparency = v;
  Changed();
}

void TGridBandBrush::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TGridBandBrush*>(source)) {
    FGradient->Assign(s->FGradient.get());
    FTransparency = s->FTransparency;
  }
  TChartBrush::Assign(source);
}

// ================================================================ grid band tool

namespace {
// The hook an axis holds for a tool: it tells whose hook the axis has.
struct TGridBandHook {
  TGridBandTool* Tool;
  void operator()(TChartAxis* axis) const { Tool->DrawGrids(axis); }
};
}  // namespace

KIV_PROPERTIES(TGridBandTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropObject("Band1", &Self::Band1, &Self::SetBand1),
      PropObject("Band2", &Self::Band2, &Self::SetBand2),
  };
}

TGridBandTool::TGridBandTool(TComponent* owner) : TKivCustomToolAxis(owner) {
  FBand1 = std::make_unique<TGridBandBrush>([this] { CanvasChanged(); });
  FBand2 = std::make_unique<TGridBandBrush>([this] { CanvasChanged(); });
  FBand2->SetColor(clWhite);
}

TGridBandTool::~TGridBandTool() {
  Unhook(Axis());
}

QString TGridBandTool::Description() const {
  return KivMsg_GridBandTool;
}

QString TGridBandTool::LongDescription() const {
  return KivMsg_GridBandDesc;
}

// Only an axis of the tool's own chart is hooked and unhooked: a chart being freed has freed
// its axes already, and a tool outside the chart might outlive them.
bool TGridBandTool::OwnAxis(TChartAxis* axis) const {
  TCustomAxisPanel* chart = ParentChart();
  return axis != nullptr && chart != nullptr && chart->Axes()->IndexOf(axis) >= 0;
}

void TGridBandTool::Hook(TChartAxis* axis) {
  if (OwnAxis(axis)) axis->DrawGridsHook = TGridBandHook{this};
}

void TGridBandTool::Unhook(TChartAxis* axis) {
  if (!OwnAxis(axis)) return;
  const auto* hook = axis->DrawGridsHook.target<TGridBandHook>();
  if (hook && hook->Tool == this) axis->DrawGridsHook = nullptr;
}

// A tool leaving its chart leaves the axis without its hook; only SetAxis hooks, so that a copy
// placed in the chart does not take the axis from the tool it was copied from.
void TGridBandTool::SetParentChart(TCustomAxisPanel* chart) {
  if (chart != ParentChart()) Unhook(Axis());
  TKivCustomToolAxis::SetParentChart(chart);
}

// Setting the axis again takes its hook back (from a copy that set it since, for one).
void TGridBandTool::SetAxis(TChartAxis* axis) {
  Unhook(Axis());
  TKivCustomToolAxis::SetAxis(axis);
  Hook(axis);
}

TColor TGridBandTool::BandBackColor(const TGridBandBrush* band) const {
  const TColor c = band->BackColor();
  if (c != clNone) return c;
  if (const auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr)) return chart->BackWall()->Color();
  return c;
}

void TGridBandTool::DrawGrids(TChartAxis* axis) {
  const std::vector<int>& ticks = axis->TickPositions;
  TCustomAxisPanel* chart = ParentChart();
  if (!Active() || chart == nullptr || ticks.size() < 2) return;
  if (FBand1->Style() == bsClear && FBand2->Style() == bsClear) return;

  TCanvas3D* canvas = chart->Canvas();
  // One blending object serves every band; it is only freed, never blended as a whole.
  std::unique_ptr<TKivBlend> blend(canvas->BeginBlending(TRect{0, 0, 0, 0}, 0));
  canvas->Pen()->SetStyle(psClear);

  const bool horizontal = axis->Horizontal();
  const bool view3D = chart->View3D();
  const int depth = chart->Depth3D;
  const TRect& plot = chart->PlotRect;
  int a0, a1;
  if (BandStart != 0 || BandEnd != 0) {
    a0 = BandStart;
    a1 = BandEnd;
  } else if (horizontal) {
    a0 = plot.Top + 1;
    a1 = plot.Bottom;
  } else {
    a0 = plot.Left + 1;
    a1 = plot.Right;
  }

  TGridBandBrush* band = FBand1.get();
  auto switchBand = [&] { band = band == FBand1.get() ? FBand2.get() : FBand1.get(); };
  auto drawBand = [&](int f, int g) {
    if (band->Style() == bsClear) return;
    if (f > g) std::swap(f, g);
    const TRect r = horizontal ? TRect{f, a0, g, a1} : TRect{a0, f, a1, g + 1};
    const int transparency = band->Transparency();
    if (transparency > 0) blend->SetRectangle(view3D ? canvas->RectFromRectZ(r, depth) : r);
    if (band->Gradient()->Visible()) {
      band->Gradient()->Draw(canvas, view3D ? canvas->CalcRect3D(r, depth) : TRect{r.Left, r.Top, r.Right, r.Bottom - 1});
    } else {
      canvas->AssignBrush(band, band->Color(), BandBackColor(band));
      canvas->Pen()->SetStyle(psClear);
      if (view3D)
        canvas->RectangleWithZ(r, depth);
      else
        canvas->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom);
    }
    if (transparency > 0) blend->DoBlend(transparency);
  };

  const int h = int(ticks.size()) - 1;
  if (horizontal) {
    if (axis->EndPixel() > ticks[0]) {
      drawBand(ticks[0], axis->EndPixel() - 1);
      switchBand();
    }
  } else if (axis->StartPixel() < ticks[0]) {
    drawBand(axis->StartPixel() + 1, ticks[0]);
    switchBand();
  }
  if (h <= 1) return;
  for (int i = 1; i <= h; ++i) {
    drawBand(ticks[i - 1], ticks[i]);
    switchBand();
  }
  if (horizontal) {
    if (ticks[h] > axis->StartPixel()) drawBand(ticks[h], axis->StartPixel());
  } else if (ticks[h] < axis->EndPixel()) {
    drawBand(ticks[h], axis->EndPixel());
  }
}

void TGridBandTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TGridBandTool*>(source)) {
    FBand1->Assign(s->FBand1.get());
    FBand2->Assign(s->FBand2.get());
  }
  // The axis is copied as a reference: the axis keeps the hook of the tool that set it.
  TKivCustomToolAxis::Assign(source);
}
