#include "KivVolumePipe.h"

#include <cmath>

#include "KiEngineAxis.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivDrawLimits.h"
#include "KivProcs.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TVolumePipeSeries) {
  return {
      PropRedeclare("ColorEachPoint").Default(int64_t{1}),
      PropRedeclare("Brush"),
      PropRedeclare("Pen"),
      PropInt("ConePercent", &Self::ConePercent, &Self::SetConePercent, 30),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropObject("LinesPen", &Self::LinesPen, &Self::SetLinesPen),
  };
}

TVolumePipeSeries::TVolumePipeSeries(TComponent* owner) : TChartSeries(owner) {
  SetColorEachPoint(true);
  FLinesPen = CreateChartPen();
  FGradient = std::make_unique<TKivGradient>([this] { Repaint(); });
  FGradient->SetVisible(true);
  FGradient->SetMidColor(clWhite);
}

TVolumePipeSeries::~TVolumePipeSeries() = default;

// A clone, or a series changed to another type and back, keeps the pipe's own settings: the
// base copies only what every series has, and the cone, lines and gradient were lost.
void TVolumePipeSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TVolumePipeSeries*>(source)) {
    FConePercent = s->FConePercent;
    FLinesPen->Assign(s->FLinesPen.get());
    FGradient->Assign(s->FGradient.get());
  }
  TChartSeries::Assign(source);
}

int TVolumePipeSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const TKivMsgId* names[] = {&KivMsg_PieSample1, &KivMsg_PieSample2, &KivMsg_PieSample3, &KivMsg_PieSample4,
                            &KivMsg_PieSample5};
  BeginUpdate();
  int last = -1;
  for (int i = 0; i < count; ++i) last = Add(RandomValue(1000) + 1, *names[i % 5]);
  EndUpdate();
  return last;
}


// ---------------------------------------------------------------- geometry

int TVolumePipeSeries::GetMaxMarkHeight() {
  TCanvas3D* c = FPass.IsOpen() ? FPass.Context().Canvas : (FParentChart ? FParentChart->Canvas() : nullptr);
  if (c == nullptr) return 0;
  c->AssignFont(Marks()->Font());
  const int fontHeight = c->GetFontHeight();
  int most = 0;
  for (int i = 0; i < Count(); ++i) {
    if (IsNull(i)) continue;
    const int lines = GetMarkText(i).count(QChar(KivLineSeparator)) + 1;
    most = std::max(most, fontHeight * lines);
  }
  return most;
}

TVolumePipeSeries::TQuad TVolumePipeSeries::GetBoundingRectangle() {
  TRect r = FPass.IsOpen() ? FPass.Context().ChartRect : (FParentChart ? FParentChart->ChartRect() : TRect{});
  if (Marks()->Visible()) r.Top += GetMaxMarkHeight();
  const int h = FConePercent / 2;
  const int t = r.Top, b = r.Bottom;
  // A cone percentage from a file may be any integer: the cone's corners stay where they can be drawn.
  FOutline = {TPoint{r.Left + 2, t + 2}, TPoint{r.Right - 2, KivDrawnPixels((b - t) * double(h) * 0.01 + t)},
              TPoint{r.Right - 2, KivDrawnPixels(b - (b - t) * double(h) * 0.01)}, TPoint{r.Left + 2, b - 2}};
  FH0 = FOutline[3].y - FOutline[0].y;
  FH1 = FOutline[2].y - FOutline[1].y;
  FWidth = FOutline[1].x - FOutline[0].x;
  FDrop = FOutline[1].y - FOutline[0].y;
  FArea = int(Round(FWidth * (FH0 + FH1) * 0.5));
  FTotal = YValues()->GetTotalABS();
  return FOutline;
}

int TVolumePipeSeries::CalcSegment(int index) const {
  if (FTotal == 0) return 0;
  double c = 0;
  for (int i = 0; i <= index; ++i) c += YValues()->GetValue(i);
  const double area = FArea * (c / FTotal * 100) * 0.01;
  const double a = FH0 - FH1;
  // A pipe of constant height: the area grows linearly.
  if (a == 0) return FH0 == 0 ? 0 : int(Round(area / FH0));
  const double b = -(a * FWidth + 2.0 * FArea);
  return int(Round((-b - std::sqrt(std::max(0.0, b * b - 4 * a * 2 * area * FWidth))) / (2 * a)));
}

const std::optional<TVolumePipeSeries::TQuad>& TVolumePipeSeries::Section(int index) const {
  static const std::optional<TQuad> none;
  return index >= 0 && size_t(index) < FSections.size() ? FSections[size_t(index)] : none;
}

// ---------------------------------------------------------------- drawing

void TVolumePipeSeries::DrawSection(int index, const TQuad& quad, int previousX, int previousDrop, int drop, int& z0,
                                    int& z1) {
  TCanvas3D* c = FPass.Context().Canvas;
  if (FLinesPen->Visible()) c->AssignVisiblePen(FLinesPen.get());
  const TColor color = GetValueColor(index);
  if (FPass.Context().View3D) {
    c->AssignBrush(Brush(), color);
    const int leftHeight = (FOutline[3].y - previousDrop) - (FOutline[0].y + previousDrop);
    const int rightHeight = quad[0].y - quad[1].y;
    const int percent = leftHeight != 0 ? int(Round(double(rightHeight) / leftHeight * 100)) : 100;
    c->Cone(false, previousX, FOutline[0].y + previousDrop, quad[0].x, FOutline[3].y - previousDrop, z0, z1, true,
            percent);
    const int step = int(Round((EndZ - StartZ) * (double(quad[0].x - previousX) / FWidth) / 2));
    z0 += step;
    z1 -= step;
    (void)drop;
  } else if (!FGradient->Visible()) {
    c->AssignBrush(Brush(), color);
    c->Polygon(quad.data(), 3);
  } else {
    TKivGradient gradient;
    gradient.Assign(FGradient.get());
    gradient.SetStartColor(color);
    gradient.SetEndColor(color);
    TFourPoints points{quad[0], quad[1], quad[2], quad[3]};
    gradient.Draw(c, points);
    c->Brush()->SetStyle(bsClear);
    c->Polygon(quad.data(), 3);
  }
}

// The pipe uses no axis: its vertical axis is hidden before each drawing.
void TVolumePipeSeries::DoBeforeDrawChart() {
  TChartSeries::DoBeforeDrawChart();
  if (!Active()) return;
  if (TChartAxis* axis = GetVertAxis()) axis->SetVisible(false);
}

void TVolumePipeSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TChartSeries::DrawAllValues(context);
  TCanvas3D* c = FPass.Context().Canvas;
  c->Brush()->SetStyle(bsClear);
  if (FConePercent > 100) FConePercent = 100;
  GetBoundingRectangle();
  FSections.assign(size_t(Count()), std::nullopt);
  int previousX = FOutline[0].x, previousDrop = 0;
  int z0 = StartZ, z1 = EndZ;
  if (FWidth != 0) {
    for (int i = 0; i < Count(); ++i) {
      if (IsNull(i)) continue;
      const int e = CalcSegment(i);
      const int x = FOutline[0].x + e;
      const int d = int(Round(double(e) / FWidth * FDrop));
      const TQuad quad{TPoint{x, FOutline[3].y - d}, TPoint{x, FOutline[0].y + d},
                       TPoint{previousX, FOutline[0].y + previousDrop}, TPoint{previousX, FOutline[3].y - previousDrop}};
      FSections[size_t(i)] = quad;
      DrawSection(i, quad, previousX, previousDrop, d, z0, z1);
      previousX = x;
      previousDrop = d;
    }
  }
  if (Pen()->Visible() && !FPass.Context().View3D) {
    c->AssignVisiblePen(Pen());
    c->Brush()->SetStyle(bsClear);
    c->Polygon(FOutline.data(), 3);
  }
}

void TVolumePipeSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  if (const std::optional<TQuad>& q = Section(index)) {
    const int centre = ((*q)[0].x + (*q)[2].x) / 2;
    const int top = FPass.IsOpen() ? FPass.Context().ChartRect.Top : FOutline[0].y;
    position.BoxTopLeft = TPoint{centre - position.BoxWidth / 2, top};
    position.ArrowStart = position.ArrowEnd = TPoint{centre, top + position.BoxHeight};
  }
  TChartSeries::DrawMark(index, text, position);
}

int TVolumePipeSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  const int hit = TChartSeries::Clicked(context, x, y);
  if (hit != -1) return hit;
  for (size_t i = 0; i < FSections.size(); ++i)
    if (FSections[i] && PointInPolygon(TPoint{x, y}, std::span<const TPoint>(FSections[i]->data(), 4)))
      return int(i);
  return -1;
}

void RegisterKivVolumePipeUnit() {
  RegisterKivSeries(TVolumePipeSeries::StaticClass(), &KivMsg_GalleryVolumePipe, &KivMsg_GalleryStats, 1);
}

void UnRegisterKivVolumePipeUnit() {
  UnRegisterKivSeries({TVolumePipeSeries::StaticClass()});
}
