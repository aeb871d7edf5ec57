#include "KivText3D.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QTransform>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "SysUtils.h"
#include "KivToolsUnits.h"
#include "KivDrawLimits.h"

KIV_PROPERTIES(TText3DTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropFloat("Angle", &Self::Angle, &Self::SetAngle).NoDefault(),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropObject("Position", &Self::Position, &Self::SetPosition),
      PropObject("Rotation", &Self::Rotation, &Self::SetRotation),
      PropStr("Text", &Self::Text, &Self::SetText),
  };
}

TText3DTool::TText3DTool(TComponent* owner) : TKivCustomTool(owner) {
  FFont = std::make_unique<TKivFont>([this] { Repaint(); });
  FPosition = std::make_unique<TFloatXYZ>([this] { Repaint(); });
  FRotation = std::make_unique<TFloatXYZ>([this] { Repaint(); });
  auto quietFont = sysutils::ScopedAssign(FFont->OnChange, TNotifyCallback{});
  FFont->SetSize(24);
  FFont->GetOutLine()->SetVisible(true);
  FFont->GetOutLine()->SetColor(clWhite);
  auto quietPosition = sysutils::ScopedAssign(FPosition->OnChange, TNotifyCallback{});
  FPosition->SetX(50);
  FPosition->SetY(50);
  Brush()->SetColor(clWhite);
}

TText3DTool::~TText3DTool() = default;

QString TText3DTool::Description() const {
  return KivMsg_Text3D;
}

QString TText3DTool::LongDescription() const {
  return KivMsg_Text3DDesc;
}

void TText3DTool::SetFont(const TKivFont* v) {
  FFont->Assign(v);
}

void TText3DTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TText3DTool*>(source)) {
    FAngle = s->FAngle;
    FFont->Assign(s->FFont.get());
    FPosition->Assign(s->FPosition.get());
    FRotation->Assign(s->FRotation.get());
    FText = s->FText;
  }
  TKivCustomTool::Assign(source);
}

void TText3DTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (event == cteAfterDraw && ParentChart() != nullptr) Draw();
}

void TText3DTool::BuildPolygons(TCanvas3D* canvas) {
  FPolygons.clear();
  FHoles.clear();
  TCanvas* device = canvas->ReferenceCanvas();
  if (device == nullptr || FText.isEmpty()) return;
  const QFont& font = device->QtFont();
  const QFontMetrics metrics(font);
  const int height = canvas->GetFontHeight();
  const int x = int(Round(FPosition->X())), y = int(Round(FPosition->Y()));
  // A rotated font turns each line about its own origin, as the device does.
  const double angle = Round(FAngle * 10) / 10.0;
  QString text = FText;
  text.remove(QChar(10));
  const QStringList lines = text.split(QChar(KivLineSeparator));
  for (int i = 0; i < lines.size(); ++i) {
    const QPointF origin(x, y + i * height);
    QPainterPath path;
    path.addText(origin + QPointF(0, metrics.ascent()), font, lines[i]);
    if (angle != 0) {
      QTransform turn;
      turn.translate(origin.x(), origin.y());
      turn.rotate(-angle);
      turn.translate(-origin.x(), -origin.y());
      path = turn.map(path);
    }
    // Flattened: curves become line segments, one polygon per contour.
    for (const QPolygonF& contour : path.toSubpathPolygons()) {
      TPointArray points;
      points.reserve(size_t(contour.size()));
      for (const QPointF& p : contour) points.push_back(TPoint{int(Round(p.x())), int(Round(p.y()))});
      while (points.size() > 1 && points.back() == points.front()) points.pop_back();
      // A contour that shrank to a point or a stroke at this size is still part of the letter.
      if (!points.empty()) FPolygons.push_back(std::move(points));
    }
  }
  const int n = int(FPolygons.size());
  FHoles.assign(size_t(n), false);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n && !FHoles[size_t(i)]; ++j)
      if (i != j) {
        const TPointArray& inner = FPolygons[size_t(i)];
        const TPointArray& outer = FPolygons[size_t(j)];
        FHoles[size_t(i)] = PolygonInPolygon(inner.data(), int(inner.size()) - 1, outer.data(), int(outer.size()) - 1);
      }
}

void TText3DTool::FillPolygons(TCanvas3D* canvas, int z, int dx, int dy, bool outline, bool plain) {
  auto project = [&](const TPointArray& points) {
    TPointArray p;
    canvas->Calc3DPoints(points.data(), int(points.size()) - 1, p, z);
    for (TPoint& q : p) {
      q.x += dx;
      q.y += dy;
    }
    return p;
  };
  TKivPicture* picture = FFont->PictureIfAny();
  TKivFontGradient* gradient = FFont->GradientIfAny();
  const bool hasPicture = !plain && picture && picture->HasGraphic();
  const bool hasGradient = !plain && gradient && gradient->Visible();
  // The outline of a polygon over what was filled, then the fill brush again.
  auto drawOutline = [&](TPointArray& p) {
    if (!outline) return;
    const TBrushStyle style = canvas->Brush()->Style();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Polygon(p);
    canvas->Brush()->SetStyle(style);
  };
  const int n = int(FPolygons.size());
  for (int i = 0; i < n; ++i) {
    TPointArray p = project(FPolygons[size_t(i)]);
    if (FHoles[size_t(i)]) {
      drawOutline(p);
      continue;
    }
    int clips = 0;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const TPointArray& inner = FPolygons[size_t(j)];
      const TPointArray& outer = FPolygons[size_t(i)];
      if (!PolygonInPolygon(inner.data(), int(inner.size()) - 1, outer.data(), int(outer.size()) - 1)) continue;
      const TPointArray hole = project(inner);
      canvas->ClipPolygon(hole.data(), int(hole.size()) - 1, int(hole.size()), true);
      ++clips;
    }
    if (hasPicture) {
      canvas->ClipPolygon(p.data(), int(p.size()) - 1, int(p.size()), false);
      canvas->StretchDraw(PolygonBounds(p), picture->Filtered());
      canvas->UnClipRectangle();
      drawOutline(p);
    } else if (hasGradient) {
      gradient->Draw(canvas, p, z, false);
      drawOutline(p);
    } else {
      canvas->Polygon(p);
    }
    for (; clips > 0; --clips) canvas->UnClipRectangle();
  }
}

void TText3DTool::Draw() {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D* canvas = chart->Canvas();
  canvas->SetBackMode(cbmTransparent);
  TChartHiddenPen* outlinePen = FFont->GetOutLine();
  const bool outline = outlinePen->Visible();
  canvas->AssignVisiblePen(outlinePen);
  canvas->AssignFont(FFont.get());
  {
    // The brush's hatch lines take the font colour; storing it is no change to repaint for.
    auto quiet = sysutils::ScopedAssign(Brush()->OnChange, TNotifyCallback{});
    Brush()->SetBackColor(FFont->Color());
  }
  BuildPolygons(canvas);
  if (FPolygons.empty()) return;

  // The view turns further for the text alone; the chart's own view comes back afterwards.
  TView3DOptions* view = chart->View3DOptions();
  const bool turned = FRotation->X() != 0 || FRotation->Y() != 0 || FRotation->Z() != 0;
  auto recompute = [&] { canvas->Reproject(chart->PlotRect); };
  // Turning the view for a moment is no change to repaint for.
  auto quiet = sysutils::ScopedAssign(view->OnRepaint, TNotifyCallback{});
  const double rotation = view->GetRotation(), elevation = view->GetElevation();
  const int tilt = view->Tilt();
  auto restoreView = sysutils::ScopeGuard([&] {
    if (!turned) return;
    view->SetRotation(rotation);
    view->SetElevation(elevation);
    view->SetTilt(tilt);
    recompute();
  });
  if (turned) {
    view->SetRotation(rotation + FRotation->X());
    view->SetElevation(elevation + FRotation->Y());
    view->SetTilt(tilt + int(Round(FRotation->Z())));
    recompute();
  }

  const int z = int(Round(FPosition->Z()));
  TKivShadow* shadow = FFont->ShadowIfAny();
  // The shadow is the letters' silhouette in the shadow colour: a picture or gradient fill
  // would ignore that colour and paint an offset copy of the letters instead.
  if (shadow && shadow->Visible() && (KivDrawnOffset(shadow->HorizSize()) != 0 || KivDrawnOffset(shadow->VertSize()) != 0)) {
    const TColor color = shadow->Color();
    canvas->AssignBrush(Brush(), color, color);
    canvas->AssignVisiblePenColor(outlinePen, color);
    FillPolygons(canvas, z, KivDrawnOffset(shadow->HorizSize()), KivDrawnOffset(shadow->VertSize()), outline, true);
    canvas->AssignVisiblePen(outlinePen);
  }
  canvas->AssignBrush(Brush(), Brush()->Color(), Brush()->BackColor());
  FillPolygons(canvas, z, 0, 0, outline, false);
}

// ================================================================ registration

void RegisterKivText3DUnit() {
  RegisterKivTools({TText3DTool::StaticClass()});
}

void UnRegisterKivText3DUnit() {
  UnRegisterKivTools({TText3DTool::StaticClass()});
}
