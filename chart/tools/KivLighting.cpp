#include "KivLighting.h"
#include "Numeric.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

const TEnumInfo LightStyleInfo("TLightStyle", {"lsLinear", "lsSpotLight"});

// ================================================================ filter

KIV_PROPERTIES(TLightFilter) {
  return {
      PropInt("Factor", &Self::Factor, &Self::Factor, 10),
      PropInt("Left", &Self::Left, &Self::Left, -1),
      PropEnum("Style", &Self::Style, &Self::Style, LightStyleInfo, lsLinear),
      PropInt("Top", &Self::Top, &Self::Top, -1),
  };
}

QString TLightFilter::Description() const {
  return KivMsg_LightTool;
}

int TLightFilter::Darkening(int x, int y, int w, int h) const {
  const int lx = Left == -1 ? w / 2 : Left, ly = Top == -1 ? h / 2 : Top;
  double f = Factor * 0.01;
  if (Style == lsLinear) f *= 20;
  const double diagonal = std::sqrt(double(w) * w + double(h) * h);
  if (diagonal == 0) return 0;
  const double s = 100 / diagonal;
  const double dx = double(x) - lx, dy = double(y) - ly;
  const double d = std::sqrt(dy * dy + dx * dx);
  if (Style == lsLinear) return int(Round(f * s * d));
  const double t = (d + 1) * s;
  return int(Round(f * t * t));
}

void TLightFilter::Apply(TBitmap* bitmap, const TRect& r) {
  TKivFilter::Apply(bitmap, r);
  if (ScanLines.empty()) return;
  const int w = bitmap->Width(), h = bitmap->Height();
  const int left = std::max(0, r.Left), right = std::min(w - 1, r.Right);
  const int top = std::max(0, r.Top), bottom = std::min(h - 1, r.Bottom);
  for (int y = top; y <= bottom; ++y) {
    TRGB* row = ScanLines[y];
    for (int x = left; x <= right; ++x) {
      const int v = Darkening(x, y, w, h);
      if (v <= 0) continue;
      TRGB& p = row[x];
      if (v >= 255) {
        p = TRGB{0, 0, 0};
      } else {
        p.Blue = uint8_t(std::max(0, p.Blue - v));
        p.Green = uint8_t(std::max(0, p.Green - v));
        p.Red = uint8_t(std::max(0, p.Red - v));
      }
    }
  }
}

void TLightFilter::CreateEditor(IFormCreator* creator, TNotifyCallback onChange) {
  TKivFilter::CreateEditor(creator, std::move(onChange));
  if (!creator) return;
  creator->AddInteger(QStringLiteral("Left"), QStringLiteral("Left"), -1, 2000);
  creator->AddInteger(QStringLiteral("Top"), QStringLiteral("Top"), -1, 2000);
  creator->AddScroll(QStringLiteral("Factor"), 1, 100);
  creator->AddCombo(QStringLiteral("Style"));
}

void TLightFilter::Assign(const TPersistent* src) {
  TKivFilter::Assign(src);
  if (auto* f = dynamic_cast<const TLightFilter*>(src)) {
    Factor = f->Factor;
    Left = f->Left;
    Style = f->Style;
    Top = f->Top;
  }
}

// ================================================================ tool

KIV_PROPERTIES(TLightTool) {
  return {
      PropInt("Factor", &Self::Factor, &Self::SetFactor, 10),
      PropBool("FollowMouse", &Self::FollowMouse, &Self::SetFollowMouse, false),
      PropInt("Left", &Self::Left, &Self::SetLeft, -1),
      PropEnum("Style", &Self::Style, &Self::SetStyle, LightStyleInfo, lsLinear),
      PropInt("Top", &Self::Top, &Self::SetTop, -1),
  };
}

TLightTool::TLightTool(TComponent* owner) : TKivCustomTool(owner), FFilter(std::make_unique<TLightFilter>()) {}

TLightTool::~TLightTool() = default;

QString TLightTool::Description() const {
  return KivMsg_LightTool;
}

QString TLightTool::LongDescription() const {
  return KivMsg_LightToolDesc;
}

void TLightTool::SetStyle(TLightStyle v) {
  if (FFilter->Style == v) return;
  FFilter->Style = v;
  Repaint();
}

void TLightTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomTool::SetParentChart(chart);
  if (ParentChart()) Repaint();
}

void TLightTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (!Active() || event != cteAfterDraw) return;
  FBitmap.reset();  // the picture of this drawing, not of the last one
  Iluminate();
}

void TLightTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TKivCustomTool::ChartMouseEvent(event, button, shift, x, y);
  if (!Active() || !FFollowMouse || event != cmeMove) return;
  FFilter->Left = x;
  FFilter->Top = y;
  Repaint();
}

void TLightTool::Iluminate() {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart || !chart->Canvas() || FIluminating) return;
  TCanvas3D* canvas = chart->Canvas();
  if (canvas->CanvasMetafiling) return;
  auto busy = sysutils::ScopedAssign(FIluminating, true);
  const int w = chart->Width(), h = chart->Height();
  if (!FBitmap || FBitmap->Width() != w || FBitmap->Height() != h) {
    FBitmap.reset();
    if (QImage* picture = canvas->RasterBuffer()) {
      QImage image(std::max(1, w), std::max(1, h), QImage::Format_BGR888);
      image.fill(Qt::white);
      QPainter(&image).drawImage(0, 0, *picture);
      FBitmap = std::make_unique<TBitmap>(image);
    } else {
      FBitmap.reset(chart->KivCreateBitmap());
      if (FBitmap) FBitmap->Make24();
    }
  }
  if (!FBitmap) return;
  FFilter->Apply(FBitmap.get());
  canvas->Draw(0, 0, FBitmap.get());
}

void RegisterKivLightingUnit() {
  RegisterKivTools({TLightTool::StaticClass()});
  KivRegisterFilters({TLightFilter::StaticClass()});
  KivRegisterFilter("TLightFilter", [] { return std::unique_ptr<TKivFilter>(new TLightFilter); });
}

void UnRegisterKivLightingUnit() {
  KivUnRegisterFilter("TLightFilter");
  KivUnRegisterFilters({TLightFilter::StaticClass()});
  UnRegisterKivTools({TLightTool::StaticClass()});
}
