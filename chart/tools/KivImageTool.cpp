#include "KivImageTool.h"

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"

KIV_PROPERTIES(TChartImageTool) {
  return {
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropObject("Picture", &Self::Picture, &Self::SetPicture),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
  };
}

TChartImageTool::TChartImageTool(TComponent* owner) : TKivCustomToolSeries(owner) {
  Pen()->SetVisible(false);
  FPicture = std::make_unique<TKivPicture>();
  FPicture->OnChange = [this] { CanvasChanged(); };
}

TChartImageTool::~TChartImageTool() = default;

QString TChartImageTool::Description() const {
  return KivMsg_ImageTool;
}

QString TChartImageTool::LongDescription() const {
  return KivMsg_ImageToolDesc;
}

void TChartImageTool::SetPicture(const TKivPicture* v) {
  FPicture->Assign(v);
  Repaint();
}

void TChartImageTool::SetSeries(TChartSeries* series) {
  TKivCustomToolSeries::SetSeries(series);
  Repaint();
}

TRect TChartImageTool::PictureRect() {
  if (TChartSeries* s = Series())
    return TRect{s->CalcXPosValue(s->MinXValue()), s->CalcYPosValue(s->MaxYValue()),
                 s->CalcXPosValue(s->MaxXValue()), s->CalcYPosValue(s->MinYValue())};
  TChartAxis* h = GetHorizAxis();
  TChartAxis* v = GetVertAxis();
  if (h == nullptr || v == nullptr) return TRect{0, 0, 0, 0};
  return TRect{h->CalcPosValue(h->Minimum()), v->CalcPosValue(v->Maximum()), h->CalcPosValue(h->Maximum()),
               v->CalcPosValue(v->Minimum())};
}

void TChartImageTool::DrawPicture() {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D* canvas = chart->Canvas();
  const TRect r = PictureRect();
  const int depth = chart->Depth3D;
  const bool clip = chart->CanClip();
  if (clip) canvas->ClipCube(chart->PlotRect, 0, depth);
  auto unclip = sysutils::ScopeGuard([canvas, clip] {
    if (clip) canvas->UnClipRectangle();
  });
  const bool flat = !chart->View3D() || chart->View3DOptions()->Orthogonal();
  if (flat)
    canvas->StretchDraw(canvas->CalcRect3D(r, depth), FPicture->Filtered());
  else
    canvas->StretchDraw(r, FPicture->Filtered(), depth, cpZ);
  if (Pen()->Visible()) {
    canvas->AssignVisiblePen(Pen());
    canvas->Brush()->SetStyle(bsClear);
    if (chart->View3D())
      canvas->RectangleWithZ(r, depth);
    else
      canvas->Rectangle(r);
  }
}

void TChartImageTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  if (event == cteBeforeDrawSeries && ParentChart() && FPicture->HasGraphic()) DrawPicture();
}

void TChartImageTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TChartImageTool*>(source)) FPicture->Assign(s->FPicture.get());
  TKivCustomToolSeries::Assign(source);
}
