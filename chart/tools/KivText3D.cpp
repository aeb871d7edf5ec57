#include "KivText3D.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <unordered_map>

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

namespace {

// A text longer than this is laid out in runs of kRun characters, and runs that land wholly
// off the canvas are left out: a text of megabytes shows a few hundred letters, and one run
// of millions of letters would be shaped, outlined and kept whole before the first is drawn.
constexpr int kLongText = 4096;
constexpr int kRun = 256;

// Where a run may end: not inside a surrogate pair, nor before a combining mark.
int RunEnd(const QString& line, int from) {
  int end = std::min<int>(int(line.size()), from + kRun);
  while (end < line.size() && end > from + 1 && (line[end].isLowSurrogate() || line[end].isMark())) --end;
  return end;
}

// For every polygon, the others that lie inside it (by index). A polygon inside another lies
// within its bounds, so only those whose bounds hold its bounds are tested: a grid of cells
// about one letter wide finds them without looking at every pair.
std::vector<std::vector<int>> InnerPolygons(const std::vector<TPointArray>& polygons) {
  const int n = int(polygons.size());
  std::vector<std::vector<int>> inner(static_cast<size_t>(n));
  if (n < 2) return inner;
  std::vector<TRect> bounds(static_cast<size_t>(n));
  std::vector<int64_t> sizes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    bounds[size_t(i)] = PolygonBounds(polygons[size_t(i)]);
    sizes[size_t(i)] = std::max<int64_t>(bounds[size_t(i)].Width(), bounds[size_t(i)].Height());
  }
  std::nth_element(sizes.begin(), sizes.begin() + n / 2, sizes.end());
  const int64_t cell = std::max<int64_t>(1, sizes[size_t(n / 2)]);
  auto cellOf = [cell](int v) { return int64_t(std::floor(double(v) / double(cell))); };
  auto key = [](int64_t cx, int64_t cy) { return (uint64_t(cx) << 32) ^ uint64_t(uint32_t(cy)); };
  // Polygons spanning many cells are few; they are tried for every polygon instead.
  constexpr int64_t kMaxCells = 64;
  std::unordered_map<uint64_t, std::vector<int>> grid;
  std::vector<int> wide;
  for (int j = 0; j < n; ++j) {
    const TRect& b = bounds[size_t(j)];
    const int64_t x0 = cellOf(b.Left), x1 = cellOf(b.Right), y0 = cellOf(b.Top), y1 = cellOf(b.Bottom);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
      wide.push_back(j);
      continue;
    }
    for (int64_t cx = x0; cx <= x1; ++cx)
      for (int64_t cy = y0; cy <= y1; ++cy) grid[key(cx, cy)].push_back(j);
  }
  auto holds = [&](const TRect& o, const TRect& b) {
    return o.Left <= b.Left && o.Top <= b.Top && o.Right >= b.Right && o.Bottom >= b.Bottom;
  };
  std::vector<int> candidates;
  for (int i = 0; i < n; ++i) {
    const TRect& b = bounds[size_t(i)];
    candidates = wide;
    auto it = grid.find(key(cellOf(b.Left), cellOf(b.Top)));
    if (it != grid.end()) candidates.insert(candidates.end(), it->second.begin(), it->second.end());
    const TPointArray& p = polygons[size_t(i)];
    for (int j : candidates) {
      if (j == i || !holds(bounds[size_t(j)], b)) continue;
      const TPointArray& o = polygons[size_t(j)];
      if (PolygonInPolygon(p.data(), int(p.size()) - 1, o.data(), int(o.size()) - 1)) inner[size_t(j)].push_back(i);
    }
  }
  for (auto& list : inner) std::sort(list.begin(), list.end());
  return inner;
}

}  // namespace

void TText3DTool::DropPolygons() {
  FPolygons.clear();
  FHoles.clear();
  FInner.clear();
}

void TText3DTool::BuildPolygons(TCanvas3D* canvas, int z, int margin) {
  DropPolygons();
  TCanvas* device = canvas->ReferenceCanvas();
  if (device == nullptr || FText.isEmpty()) return;
  const QFont& font = device->QtFont();
  const QFontMetrics metrics(font);
  const QFontMetricsF exact(font);
  const int height = canvas->GetFontHeight();
  const int x = int(Round(FPosition->X())), y = int(Round(FPosition->Y()));
  // A rotated font turns each line about its own origin, as the device does.
  const double angle = Round(FAngle * 10) / 10.0;
  const QString& text = FText;
  const bool runs = text.size() > kLongText;
  // Runs are left out only where the projection keeps straight lines straight and parallel:
  // there a run's picture lies within its projected corners.
  const auto* projection = dynamic_cast<const TKivCanvas3D*>(canvas);
  const bool affine = projection != nullptr && (!projection->ProjectionOn || projection->OrthogonalView ||
                                               !projection->PerspectiveOn);
  TRect visible = canvas->CanvasBounds;
  visible = TRect{visible.Left - margin, visible.Top - margin, visible.Right + margin, visible.Bottom + margin};
  auto offCanvas = [&](const QPolygonF& area) {
    if (!runs || !affine || visible.Width() <= 0 || visible.Height() <= 0) return false;
    TPointArray corners;
    for (const QPointF& c : area)
      corners.push_back(TPoint{KivDrawnPosition(int64_t(Round(c.x()))), KivDrawnPosition(int64_t(Round(c.y())))});
    TPointArray p;
    canvas->Calc3DPoints(corners.data(), int(corners.size()) - 1, p, z);
    const TRect b = PolygonBounds(p);
    return b.Right < visible.Left || b.Left > visible.Right || b.Bottom < visible.Top || b.Top > visible.Bottom;
  };
  const QStringList lines = text.split(QChar(KivLineSeparator));
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QPointF origin(x, y + double(i) * height);
    QTransform turn;
    if (angle != 0) {
      turn.translate(origin.x(), origin.y());
      turn.rotate(-angle);
      turn.translate(-origin.x(), -origin.y());
    }
    double advance = 0;
    for (int from = 0; from < line.size();) {
      const int to = runs ? RunEnd(line, from) : int(line.size());
      const QString run = line.mid(from, to - from);
      const QPointF at = origin + QPointF(advance, 0);
      if (runs) {
        const double width = exact.horizontalAdvance(run);
        // The run's cell, a letter's height further each way for what overhangs it.
        const QRectF cell(at.x() - height, at.y() - height, width + 2.0 * height, 3.0 * height);
        advance += width;
        if (offCanvas(turn.map(QPolygonF(cell)))) {
          from = to;
          continue;
        }
      }
      QPainterPath path;
      path.addText(at + QPointF(0, metrics.ascent()), font, run);
      if (angle != 0) path = turn.map(path);
      // Flattened: curves become line segments, one polygon per contour.
      for (const QPolygonF& contour : path.toSubpathPolygons()) {
        TPointArray points;
        points.reserve(size_t(contour.size()));
        for (const QPointF& p : contour) points.push_back(TPoint{int(Round(p.x())), int(Round(p.y()))});
        while (points.size() > 1 && points.back() == points.front()) points.pop_back();
        // A contour that shrank to a point or a stroke at this size is still part of the letter.
        if (!points.empty()) FPolygons.push_back(std::move(points));
      }
      from = to;
    }
  }
  FInner = InnerPolygons(FPolygons);
  FHoles.assign(FPolygons.size(), false);
  for (const auto& list : FInner)
    for (int i : list) FHoles[size_t(i)] = true;
}

void TText3DTool::FillPolygons(TCanvas3D* canvas, int z, int dx, int dy, bool outline) {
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
  const bool hasPicture = picture && picture->HasGraphic();
  const bool hasGradient = gradient && gradient->Visible();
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
    for (int j : FInner[size_t(i)]) {
      const TPointArray hole = project(FPolygons[size_t(j)]);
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
    // This paint already shows the font colour; the brush asks for no further one.
    const auto quiet = sysutils::ScopedAssign(chart->AutoInvalidate, false);
    Brush()->SetBackColor(FFont->Color());
  }
  if (FText.isEmpty()) {
    DropPolygons();
    return;
  }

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
  // Letters this far off the canvas may still reach it: outline pen, shadow.
  const int shadowOffset = shadow && shadow->Visible() ? std::max(std::abs(KivDrawnOffset(shadow->HorizSize())),
                                                                  std::abs(KivDrawnOffset(shadow->VertSize())))
                                                       : 0;
  const int margin = 2 * shadowOffset + std::max(0, std::min(outlinePen->Width(), KivMaxDrawnOffset));
  BuildPolygons(canvas, z, margin);
  if (FPolygons.empty()) return;
  if (shadow && shadow->Visible() && (KivDrawnOffset(shadow->HorizSize()) != 0 || KivDrawnOffset(shadow->VertSize()) != 0)) {
    const TColor color = shadow->Color();
    canvas->AssignBrush(Brush(), color, color);
    canvas->AssignVisiblePenColor(outlinePen, color);
    FillPolygons(canvas, z, KivDrawnOffset(shadow->HorizSize()), KivDrawnOffset(shadow->VertSize()), outline);
    canvas->AssignVisiblePen(outlinePen);
  }
  canvas->AssignBrush(Brush(), Brush()->Color(), Brush()->BackColor());
  FillPolygons(canvas, z, 0, 0, outline);
}

// ================================================================ registration

void RegisterKivText3DUnit() {
  RegisterKivTools({TText3DTool::StaticClass()});
}

void UnRegisterKivText3DUnit() {
  UnRegisterKivTools({TText3DTool::StaticClass()});
}
