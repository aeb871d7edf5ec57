#include "KivFibonacci.h"

#include <cmath>

#include "FloatText.h"
#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivFormat.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

const TEnumInfo FibonacciStyleInfo("TFibonacciStyle", {"fsArc", "fsFan"});

// ================================================================ levels

KIV_PROPERTIES(TFibonacciItem) {
  return {
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropFloat("Value", &Self::Value, &Self::SetValue, 0, TFloatKind::Double).NoDefault(),
  };
}

TFibonacciItem::TFibonacciItem(TCollection* collection) : TCollectionItem(collection) {
  auto* levels = dynamic_cast<TFibonacciLevels*>(collection);
  FPen = levels && levels->Tool() ? levels->Tool()->NewPen() : std::make_unique<TChartPen>();
}

TFibonacciItem::~TFibonacciItem() = default;

void TFibonacciItem::SetPen(const TChartPen* v) {
  FPen->Assign(v);
}

void TFibonacciItem::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TFibonacciItem*>(source)) {
    FPen->Assign(s->FPen.get());
    FValue = s->FValue;
    return;
  }
  TCollectionItem::Assign(source);
}

KIV_PROPERTIES(TFibonacciLevels) {
  return {};
}

TFibonacciLevels::TFibonacciLevels(TFibonacciTool* tool)
    : TOwnedCollection(tool, TFibonacciItem::StaticClass()), FTool(tool) {}

// ================================================================ tool

KIV_PROPERTIES(TFibonacciTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropEnum("DrawStyle", &Self::DrawStyle, &Self::SetDrawStyle, FibonacciStyleInfo, fsArc),
      PropFloat("EndX", &Self::EndX, &Self::SetEndX, 0, TFloatKind::Double).NoDefault(),
      PropFloat("EndY", &Self::EndY, &Self::SetEndY, 0, TFloatKind::Double).NoDefault(),
      PropInt("LabelsAngle", &Self::LabelsAngle, &Self::SetLabelsAngle, 90),
      PropObject("LabelsFont", &Self::LabelsFont, &Self::SetLabelsFont),
      PropObject("Levels", &Self::Levels, &Self::SetLevels),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropBool("ShowLabels", &Self::ShowLabels, &Self::SetShowLabels, true),
      PropFloat("StartX", &Self::StartX, &Self::SetStartX, 0, TFloatKind::Double).NoDefault(),
      PropFloat("StartY", &Self::StartY, &Self::SetStartY, 0, TFloatKind::Double).NoDefault(),
      PropObject("TrendPen", &Self::TrendPen, &Self::SetTrendPen),
  };
}

const double TFibonacciTool::DefaultRatios[3] = {38.2, 50, 61.8};

TFibonacciTool::TFibonacciTool(TComponent* owner) : TKivCustomToolSeries(owner) {
  FTrendPen = CreateChartPen();
  FTrendPen->SetColor(clRed);
  FLabelsFont = std::make_unique<TKivFont>([this] { Repaint(); });
  FLevels = std::make_unique<TFibonacciLevels>(this);
  CreateDefaultLevels();
}

TFibonacciTool::~TFibonacciTool() {
  // The levels' pens call back into the tool: they go first.
  FLevels.reset();
}

QString TFibonacciTool::Description() const {
  return KivMsg_Fibonacci;
}

QString TFibonacciTool::LongDescription() const {
  return KivMsg_FibonacciDesc;
}

void TFibonacciTool::SetDrawStyle(TFibonacciStyle v) {
  if (v == FDrawStyle) return;
  FDrawStyle = v;
  Repaint();
}

void TFibonacciTool::SetLabelsFont(const TKivFont* v) {
  FLabelsFont->Assign(v);
}

void TFibonacciTool::SetLevels(const TFibonacciLevels* v) {
  FLevels->Assign(v);
}

void TFibonacciTool::SetTrendPen(const TChartPen* v) {
  FTrendPen->Assign(v);
}

void TFibonacciTool::CreateDefaultLevels() {
  FLevels->Clear();
  for (double ratio : DefaultRatios) FLevels->Add<TFibonacciItem>()->SetValue(ratio);
}

double TFibonacciTool::Radius() const {
  const int dx = GetHorizAxis()->CalcSizeValue(std::abs(FEndX - FStartX));
  const int dy = GetVertAxis()->CalcSizeValue(std::abs(FEndY - FStartY));
  return KivDistance(dy, dx);
}

TPoint TFibonacciTool::AxisPoint(double x, double y) const {
  return TPoint{GetHorizAxis()->CalcPosValue(x), GetVertAxis()->CalcPosValue(y)};
}

void TFibonacciTool::ClipDrawingRegion() {
  TCustomAxisPanel* chart = ParentChart();
  TRect r = chart->ChartRect();
  if (Series()) {
    const TAxisMap& h = GetHorizAxis()->Map();
    const TAxisMap& v = GetVertAxis()->Map();
    r = TRect{h.StartPixel, v.StartPixel, h.EndPixel, v.EndPixel};
  }
  if (chart->CanClip()) chart->Canvas()->ClipCube(r, 0, chart->Depth3D);
}

void TFibonacciTool::DrawLevel(int index) {
  TCanvas3D* canvas = ParentChart()->Canvas();
  const TFibonacciItem* level = FLevels->Get(index);
  canvas->AssignVisiblePen(level->Pen());
  const QString label = QString::fromStdString(FloatToStr(level->Value()));
  if (FDrawStyle == fsArc) {
    const int r = int(Round(Radius() * level->Value() * 0.01));
    const int cx = FCenter.x, cy = FCenter.y;
    // A falling trend gives start and end angle 180: the whole circle on this canvas.
    if (FEndY > FStartY)
      canvas->Arc(cx - r, cy - r, cx + r, cy + r, 0.0, 180.0);
    else
      canvas->Arc(cx - r, cy - r, cx + r, cy + r, 180.0, 180.0);
    if (FShowLabels) {
      canvas->AssignFont(FLabelsFont.get());
      canvas->RotateLabel(cx - r, cy, label, FLabelsAngle);
    }
    return;
  }
  const double x = Series() && Series()->Count() > 0 ? Series()->XValues()->Last() : FEndX;
  // A vertical trend has no slope, so no fan line to draw.
  const double dx = FEndX - FStartX;
  if (dx == 0) return;
  const double slope = (100 - level->Value()) * ((FEndY - FStartY) / dx) * 0.01;
  const double y = (x - FStartX) * slope + FStartY;
  const TPoint p = AxisPoint(x, y);
  canvas->Line(FCenter.x, FCenter.y, p.x, p.y);
  if (FShowLabels) {
    canvas->AssignFont(FLabelsFont.get());
    canvas->RotateLabel(p.x, p.y, label, FLabelsAngle);
  }
}

void TFibonacciTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  TCustomAxisPanel* chart = ParentChart();
  if (event != cteAfterDraw || chart == nullptr || GetHorizAxis() == nullptr || GetVertAxis() == nullptr) return;
  TCanvas3D* canvas = chart->Canvas();
  ClipDrawingRegion();
  canvas->SetBackMode(cbmTransparent);
  const TPoint start = AxisPoint(FStartX, FStartY);
  const TPoint end = AxisPoint(FEndX, FEndY);
  if (FTrendPen->Visible()) {
    canvas->AssignVisiblePen(FTrendPen.get());
    canvas->Line(start.x, start.y, end.x, end.y);
  }
  if (FLevels->Count() > 0 && (start.x != end.x || start.y != end.y)) {
    FCenter = FDrawStyle == fsArc ? end : start;
    for (int i = 0; i < FLevels->Count(); ++i) DrawLevel(i);
  }
  canvas->UnClipRectangle();
}

void TFibonacciTool::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TFibonacciTool*>(source)) {
    FDrawStyle = s->FDrawStyle;
    FEndX = s->FEndX;
    FEndY = s->FEndY;
    FLabelsAngle = s->FLabelsAngle;
    FLabelsFont->Assign(s->FLabelsFont.get());
    FLevels->Assign(s->FLevels.get());
    FShowLabels = s->FShowLabels;
    FStartX = s->FStartX;
    FStartY = s->FStartY;
    FTrendPen->Assign(s->FTrendPen.get());
  }
  TKivCustomToolSeries::Assign(source);
}

// ================================================================ registration

void RegisterKivFibonacciTool() {
  RegisterClasses({TFibonacciItem::StaticClass(), TFibonacciLevels::StaticClass()});
  RegisterKivTools({TFibonacciTool::StaticClass()});
}

void RegisterKivFibonacciUnit() {
  RegisterKivFibonacciTool();
}

void UnRegisterKivFibonacciUnit() {
  UnRegisterKivTools({TFibonacciTool::StaticClass()});
}
