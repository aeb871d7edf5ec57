// Titles and walls: the positioned shape, the four title blocks and the walls that box in the
// plotting area, with the chart's wall layout and drawing.
#include <algorithm>
#include <cmath>

#include "KivChart.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "SysUtils.h"
#include "KivDrawLimits.h"

namespace {
TCustomAxisPanel* AxisPanelOf(TCustomKivPanel* panel) {
  return dynamic_cast<TCustomAxisPanel*>(panel);
}

// The platform's Round (halves to even), as every layout computation of the chart takes it.
int RoundEven(double v) {
  return int(Round(v));
}

// A wall's transparency and gradient work on its plane as the viewer sees it. Returns the blend
// begun, if any.
TKivBlend* BeginWallFill(TCanvas3D* c, TCustomChartWall* wall, const TFourPoints& plane) {
  if (wall->Transparent()) return nullptr;
  TKivGradient* gradient = wall->GradientIfAny();
  const bool filled = gradient && gradient->Visible();
  if (wall->Transparency() <= 0 && !filled) return nullptr;
  TKivBlend* blend = nullptr;
  if (wall->Transparency() > 0) blend = c->BeginBlending(PolygonBounds(plane.data(), 3), wall->Transparency());
  if (filled) {
    gradient->Draw(c, plane);
    // The faces drawn next must not cover the gradient.
    c->Brush()->SetStyle(bsClear);
  }
  return blend;
}

// Filters of a wall picture without graphic work on what the blended wall covers.
void EndWallFill(TCanvas3D* c, TCustomChartWall* wall, TKivBlend* blend, const TRect& bounds) {
  if (!blend) return;
  TBackImage* picture = wall->PictureIfAny();
  TFilterItems* filters = picture ? picture->FiltersIfAny() : nullptr;
  if (filters && filters->Count() > 0 && !picture->HasGraphic()) {
    QImage* image = c->RasterBuffer();
    const QRect area(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    if (image && !area.isEmpty()) {
      TBitmap part(image->copy(area));
      filters->ApplyTo(&part);
      c->Draw(bounds.Left, bounds.Top, &part);
    }
  }
  c->EndBlending(blend);
}

// The graphic a wall picture stretches over its plane, or null.
const TGraphic* WallGraphic(TCustomChartWall* wall) {
  TBackImage* picture = wall->PictureIfAny();
  if (!picture || !picture->HasGraphic()) return nullptr;
  const TGraphic* g = picture->Filtered();
  return g && !g->Empty() ? g : nullptr;
}
}  // namespace

// ================================================================ positioned shape

void TKivCustomShapePosition::SetCustomPosition(bool v) {
  if (FCustomPosition == v) return;
  FCustomPosition = v;
  Repaint();
}

void TKivCustomShapePosition::SetLeft(int v) {
  const int w = ShapeBounds.Right - ShapeBounds.Left;
  ShapeBounds.Left = v;
  ShapeBounds.Right = KivSaturatedSum(v, w);
  FCustomPosition = true;
  Repaint();
}

void TKivCustomShapePosition::SetTop(int v) {
  const int h = ShapeBounds.Bottom - ShapeBounds.Top;
  ShapeBounds.Top = v;
  ShapeBounds.Bottom = KivSaturatedSum(v, h);
  FCustomPosition = true;
  Repaint();
}

void TKivCustomShapePosition::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TKivCustomShapePosition*>(source)) {
    FCustomPosition = s->FCustomPosition;
    if (FCustomPosition) {
      ShapeBounds.Left = s->ShapeBounds.Left;
      ShapeBounds.Top = s->ShapeBounds.Top;
    }
  }
  TKivCustomShape::Assign(source);
}

KIV_PROPERTIES(TKivCustomShapePosition) {
  auto customOnly = [](TPersistent* o) { return static_cast<Self*>(o)->CustomPosition(); };
  return {
      PropBool("CustomPosition", &Self::CustomPosition, &Self::SetCustomPosition, false)
          .NoDefault()
          .Stored(&Self::IsCustomPositionStored),
      PropInt("Left", &Self::Left, &Self::SetLeft, 0).NoDefault().Stored(customOnly),
      PropInt("Top", &Self::Top, &Self::SetTop, 0).NoDefault().Stored(customOnly),
  };
}

// ================================================================ titles

TChartTitle::TChartTitle(TCustomAxisPanel* chart) : TKivCustomShapePosition(chart) {
  FText = std::make_unique<TStringList>();
  FText->OnChange = [this](TStringList&) { Repaint(); };
  TransparentDefault = true;
  SetTransparent(true);
  // The constructed look is the font's default, so a title set back to black is stored.
  Font()->ColorDefault = clBlue;
  Font()->SetColor(clBlue);
}

TChartTitle::~TChartTitle() = default;

void TChartTitle::SetAdjustFrame(bool v) {
  if (FAdjustFrame == v) return;
  FAdjustFrame = v;
  Repaint();
}

void TChartTitle::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Repaint();
}

void TChartTitle::SetText(const TStrings* v) {
  FText->Assign(v);
}

void TChartTitle::SetVertMargin(int v) {
  if (FVertMargin == v) return;
  FVertMargin = v;
  Repaint();
}

QString TChartTitle::Caption() const {
  return FText->Count() > 0 ? QString::fromStdString(FText->Get(0)) : QString();
}

void TChartTitle::SetCaption(const QString& v) {
  FText->BeginUpdate();
  FText->Clear();
  if (!v.isEmpty()) FText->Add(v.toStdString());
  FText->EndUpdate();
}

QString TChartTitle::TextAsOneLine() const {
  QStringList lines;
  for (int i = 0; i < FText->Count(); ++i) lines << KivShownText(FText->Get(i));
  QString s = lines.join(QLatin1Char(' '));
  s.replace(QChar(KivColumnSeparator), QLatin1Char(' '));
  return s;
}

bool TChartTitle::Clicked(int x, int y) const {
  return Visible() && x >= ShapeBounds.Left && x <= ShapeBounds.Right && y >= ShapeBounds.Top &&
         y <= ShapeBounds.Bottom;
}

void TChartTitle::DrawTitle() {
  TCustomKivPanel* panel = Parent();
  if (!panel || !Visible() || FText->Count() == 0) return;
  TCanvas3D* canvas = panel->Canvas();
  const bool custom = CustomPosition();
  const int lines = FText->Count();

  int f = Pen()->Visible() && Pen()->Color() != clDefault ? Pen()->Width() : 0;
  if (Bevel() != bvNone) f = BevelWidth();

  TRect r = custom ? ShapeBounds : panel->ChartArea;
  if (!custom && FOnTop) r.Top += f;
  canvas->AssignFont(Font());
  canvas->SetTextAlign(TA_LEFT);
  const int lineHeight = canvas->GetFontHeight();
  if (FOnTop || custom)
    r.Bottom = r.Top + lines * lineHeight;
  else
    r.Top = r.Bottom - lines * lineHeight;
  if (!custom) r = TRect{r.Left - f, r.Top - f, r.Right + f, r.Bottom + f};

  const int w = canvas->TextWidth(QStringLiteral("W"));
  std::vector<int> widths(static_cast<size_t>(lines));
  int widest = 0;
  for (int i = 0; i < lines; ++i) {
    widths[size_t(i)] = canvas->TextWidth(KivShownText(FText->Get(i)));
    widest = std::max(widest, widths[size_t(i)]);
  }
  if (FAdjustFrame) {
    const int a = widest + w + f;
    if (FAlignment == taLeftJustify) {
      r.Right = r.Left + a;
    } else if (FAlignment == taRightJustify) {
      r.Left = r.Right - a;
    } else {
      if (custom) r.Right = r.Left + a;
      const int c = (r.Left + r.Right) / 2;
      r.Left = c - a / 2;
      r.Right = c + a / 2;
    }
  }
  ShapeBounds = r;
  Draw();
  canvas->SetBackMode(cbmTransparent);

  if (TextFormat() == ttfHtml) {
    QStringList all;
    for (int i = 0; i < lines; ++i) all << KivShownText(FText->Get(i));
    // A foot title stacks its lines upwards from its bottom, placed by hand or not.
    const int y = FOnTop ? r.Top + f : r.Bottom - lineHeight - f;
    // Joined as the list's text is, by CR LF: the HTML layout breaks a line there.
    canvas->TextOut(r.Left + w / 2, y, all.join(QStringLiteral("\r\n")), true);
  } else {
    for (int i = 0; i < lines; ++i) {
      const int y = FOnTop ? r.Top + i * lineHeight + f : r.Bottom - lineHeight - (i * lineHeight + f);
      const int lw = widths[size_t(i)];
      int x;
      if (FAlignment == taLeftJustify)
        x = r.Left + w / 2;
      else if (FAlignment == taRightJustify)
        x = r.Right - lw - w / 2;
      else
        x = (r.Left + r.Right) / 2 - lw / 2;
      canvas->TextOut(x, y, KivShownText(FText->Get(i)));
    }
  }

  if (custom) return;
  int m = FVertMargin + f;
  if (!Transparent() && Shadow()->Visible()) m += KivDrawnOffset(Shadow()->VertSize());
  if (panel->CustomChartArea) return;
  if (FOnTop)
    panel->ChartArea.Top = r.Bottom + m;
  else
    panel->ChartArea.Bottom = r.Bottom - m - lines * lineHeight;
  panel->ReCalcWidthHeight();
}

void TChartTitle::Assign(const TPersistent* source) {
  if (auto* t = dynamic_cast<const TChartTitle*>(source)) {
    FAdjustFrame = t->FAdjustFrame;
    FAlignment = t->FAlignment;
    FText->Assign(t->FText.get());
    FVertMargin = t->FVertMargin;
  }
  TKivCustomShapePosition::Assign(source);
}

TChartFootTitle::TChartFootTitle(TCustomAxisPanel* chart) : TChartTitle(chart) {
  FOnTop = false;
  Font()->ColorDefault = clRed;
  Font()->SetColor(clRed);
  Font()->StyleDefault = FontStyleBit(fsItalic);
  Font()->SetStyle(FontStyleBit(fsItalic));
}

KIV_PROPERTIES(TChartTitle) {
  return {
      PropBool("AdjustFrame", &Self::AdjustFrame, &Self::SetAdjustFrame, true),
      PropEnum("Alignment", &Self::Alignment, &Self::SetAlignment, AlignmentInfo, taCenter),
      PropObject("Text", &Self::Text, &Self::SetText),
      PropInt("VertMargin", &Self::VertMargin, &Self::SetVertMargin, 5),
      PropRedeclare("TextFormat"),
      PropRedeclare("Transparent").Default(int64_t{1}),
      PropRedeclare("Font"),
      PropRedeclare("Bevel"),
      PropRedeclare("BevelWidth"),
      PropRedeclare("Color"),
      PropRedeclare("ShapeStyle"),
      PropRedeclare("Transparency"),
      PropRedeclare("Visible"),
      PropRedeclare("Brush"),
      PropRedeclare("Frame"),
      PropRedeclare("Gradient"),
      PropRedeclare("Picture"),
      PropRedeclare("RoundSize"),
      PropRedeclare("Shadow"),
  };
}

KIV_PROPERTIES(TChartFootTitle) {
  return {};
}

// ================================================================ walls

TCustomChartWall::TCustomChartWall(TCustomAxisPanel* chart) : TKivCustomShape(chart) {
  SetColor(ColorDefault);
}

TCustomAxisPanel* TCustomChartWall::Chart() const {
  return AxisPanelOf(Parent());
}

void TCustomChartWall::SetAutoHide(bool v) {
  if (FAutoHide == v) return;
  FAutoHide = v;
  Repaint();
}

void TCustomChartWall::SetDark3D(bool v) {
  if (FDark3D == v) return;
  FDark3D = v;
  Repaint();
}

void TCustomChartWall::SetEndPosition(int v) {
  if (FEndPosition == v) return;
  FEndPosition = v;
  Repaint();
}

void TCustomChartWall::SetStartPosition(int v) {
  if (FStartPosition == v) return;
  FStartPosition = v;
  Repaint();
}

void TCustomChartWall::SetSize(int v) {
  if (FSize == v) return;
  FSize = v;
  Repaint();
}

bool TCustomChartWall::ShouldDraw() const {
  const TCustomAxisPanel* chart = Chart();
  return chart && chart->View3DWalls() && Visible() && !FAutoHide;
}

bool TCustomChartWall::ApplyDark3D() const {
  return FDark3D && Brush()->Style() != bsClear &&
         !(Brush()->ImageIfAny() && Brush()->ImageIfAny()->HasGraphic());
}

void TCustomChartWall::CalcPositions(int& first, int& last) const {
  TCustomAxisPanel* chart = Chart();
  const TRect& area = chart->ChartArea;
  last = area.Bottom + chart->CalcWallSize(chart->BottomAxis());
  if (FEndPosition != 100) last -= RoundEven((100 - FEndPosition) * (last - area.Top) * 0.01);
  first = area.Top;
  if (FStartPosition != 0) first += RoundEven(FStartPosition * chart->ChartAreaHeight() * 0.01);
}

void TCustomChartWall::Assign(const TPersistent* source) {
  if (auto* w = dynamic_cast<const TCustomChartWall*>(source)) {
    FAutoHide = w->FAutoHide;
    FDark3D = w->FDark3D;
    FEndPosition = w->FEndPosition;
    FStartPosition = w->FStartPosition;
    FSize = w->FSize;
  }
  TKivCustomShape::Assign(source);
}

TChartBackWall::TChartBackWall(TCustomAxisPanel* chart) : TChartWall(chart) {
  ColorDefault = clSilver;
  SetColor(clSilver);
  TransparentDefault = true;
  SetTransparent(true);
  Shadow()->VisibleDefault = false;
  Shadow()->SetVisible(false);
  Shadow()->InitValues(clGray, Shadow()->HorizSize());
}

TChartLeftWall::TChartLeftWall(TCustomAxisPanel* chart) : TChartWall(chart) {
  ColorDefault = 0x80FFFF;
  SetColor(ColorDefault);
}

TChartBottomWall::TChartBottomWall(TCustomAxisPanel* chart) : TChartWall(chart) {
  ColorDefault = clWhite;
  SetColor(clWhite);
}

TChartRightWall::TChartRightWall(TCustomAxisPanel* chart) : TChartWall(chart) {
  ColorDefault = clSilver;
  SetColor(clSilver);
  FVisible = false;
}

KIV_PROPERTIES(TCustomChartWall) {
  return {};
}

KIV_PROPERTIES(TChartWall) {
  return {
      PropBool("AutoHide", &Self::AutoHide, &Self::SetAutoHide, false),
      PropColor("Color", &Self::Color, &Self::SetColor, clDefault).NoDefault().Stored(&Self::IsColorStored),
      PropBool("Dark3D", &Self::Dark3D, &Self::SetDark3D, true),
      PropInt("EndPosition", &Self::EndPosition, &Self::SetEndPosition, 100),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropInt("Size", &Self::Size, &Self::SetSize, 0),
      PropInt("StartPosition", &Self::StartPosition, &Self::SetStartPosition, 0),
      PropRedeclare("Gradient"),
      PropRedeclare("Picture"),
      PropRedeclare("Transparency"),
      PropRedeclare("Transparent"),
      PropRedeclare("Visible"),
  };
}

KIV_PROPERTIES(TChartBackWall) {
  return {PropRedeclare("Shadow")};
}
KIV_PROPERTIES(TChartLeftWall) {
  return {};
}
KIV_PROPERTIES(TChartBottomWall) {
  return {};
}
KIV_PROPERTIES(TChartRightWall) {
  return {PropRedeclare("Visible").Default(int64_t{0})};
}

TChartWalls::TChartWalls(TCustomAxisPanel* chart) : FChart(chart) {
  FBack = std::make_unique<TChartBackWall>(chart);
  FBottom = std::make_unique<TChartBottomWall>(chart);
  FLeft = std::make_unique<TChartLeftWall>(chart);
  FRight = std::make_unique<TChartRightWall>(chart);
}

TChartWalls::~TChartWalls() = default;

bool TChartWalls::Visible() const {
  return FChart && FChart->View3DWalls();
}

void TChartWalls::SetVisible(bool v) {
  if (FChart) FChart->SetView3DWalls(v);
}

void TChartWalls::SetSize(int v) {
  FBack->SetSize(v);
  FBottom->SetSize(v);
  FLeft->SetSize(v);
  FRight->SetSize(v);
}

void TChartWalls::Assign(const TPersistent* source) {
  if (auto* w = dynamic_cast<const TChartWalls*>(source)) {
    FBack->Assign(w->FBack.get());
    FBottom->Assign(w->FBottom.get());
    FLeft->Assign(w->FLeft.get());
    FRight->Assign(w->FRight.get());
    return;
  }
  TPersistent::Assign(source);
}

KIV_PROPERTIES(TChartWalls) {
  return {};
}

// ================================================================ the chart's walls

int TCustomChart::CalcWallSize(const TChartAxis* axis) {
  if (!View3D() || !View3DWalls()) return 0;
  const TCustomChartWall* wall = BackWall();
  if (axis == LeftAxis())
    wall = LeftWall();
  else if (axis == BottomAxis())
    wall = BottomWall();
  else if (axis == RightAxis())
    wall = RightWall();
  return wall->Visible() ? wall->Size() : 0;
}

void TCustomChart::CalcWallsRect() {
  CalcSize3DWalls();
  if (!View3D() || !View3DOptions()->Orthogonal() || CustomChartArea) {
    ReCalcWidthHeight();
    return;
  }
  // A thick back wall takes room only when an active series is drawn on the axes.
  const int s = GetASeries() != nullptr && ActiveSeriesUseAxis() ? BackWall()->Size() : 0;
  if (View3DOptions()->OrthoAngle() <= 90) {
    ChartArea.Right -= std::abs(Depth3D) + s;
    if (RightWall()->Visible()) ChartArea.Right -= RightWall()->Size() + 1;
  } else {
    ChartArea.Left += std::abs(Depth3D) + s;
    if (LeftWall()->Visible()) ChartArea.Left += LeftWall()->Size() + 1;
  }
  ChartArea.Top += s + std::abs(Rise3D);
  ReCalcWidthHeight();
}

bool TCustomChart::DrawWallFirst(int x) {
  TCanvas3D* c = Canvas();
  if (c->GetSupportsFullRotation()) return true;
  // The walls' sizes as set, shown or not: a hidden back wall still gives the side a depth
  // to turn by when the view has next to none.
  const int bottom = KivDrawnPosition(int64_t(ChartArea.Bottom) + BottomWall()->Size());
  const TPoint p0 = c->Calculate3DPosition(x, ChartArea.Top, 0);
  const TPoint p1 = c->Calculate3DPosition(x, bottom, 0);
  const TPoint p2 = c->Calculate3DPosition(x, bottom, KivDrawnPosition(int64_t(BackWall()->Size()) + Depth3D));
  return KivCull(p0, p1, p2);
}

bool TCustomChart::DrawLeftWallFirst() {
  return DrawWallFirst(ChartArea.Left);
}

bool TCustomChart::DrawRightWallAfter() {
  return !DrawWallFirst(ChartArea.Right);
}

void TCustomChart::PrepareWallCanvas(TCustomChartWall* wall) {
  Canvas()->AssignVisiblePen(wall->Pen());
  if (wall->Transparent())
    Canvas()->Brush()->SetStyle(bsClear);
  else
    SetBrushCanvas(wall->Color(), wall->Brush(), GetBackColor());
}

void TCustomChart::DrawWalls() {
  if (!ActiveSeriesUseAxis()) return;
  const bool walls3D = View3D() && View3DWalls();
  if (walls3D && RightWall()->Visible() && !DrawRightWallAfter()) DrawRightWall();
  if (View3DWalls() && BackWall()->Visible() && !DrawBackWallAfter(Depth3D)) DrawBackWall();
  if (!walls3D) return;
  if (LeftWall()->Visible() && !DrawLeftWallFirst()) DrawLeftWall();
  if (BottomWall()->Visible()) DrawBottomWall();
  if (DrawBackWallAfter(0)) {
    if (TopAxis()->VisibleNow) TopAxis()->Draw(false);
    if (BottomAxis()->VisibleNow) BottomAxis()->Draw(false);
  }
}

void TCustomChart::DrawWallsInFront() {
  if (DrawRightWallAfter()) {
    if (RightWall()->ShouldDraw()) DrawRightWall();
    if (RightAxis()->VisibleNow) {
      auto hidden = sysutils::ScopedAssign(RightAxis()->BackGridHidden, true);
      RightAxis()->Draw(false);
    }
  }
  if (DrawLeftWallFirst()) {
    if (LeftWall()->ShouldDraw()) DrawLeftWall();
    if (LeftAxis()->VisibleNow) {
      auto hidden = sysutils::ScopedAssign(LeftAxis()->BackGridHidden, true);
      LeftAxis()->Draw(false);
    }
  }
  if (DrawBackWallAfter(Depth3D)) {
    for (TChartAxis* axis : {TopAxis(), BottomAxis()})
      if (axis->VisibleNow) {
        auto hidden = sysutils::ScopedAssign(axis->SideGridHidden, true);
        axis->DrawGrids(int(axis->TickPositions.size()));
      }
    if (BackWall()->ShouldDraw()) DrawBackWall();
  }
}

void TCustomChart::DrawLeftWall() {
  TChartLeftWall* wall = LeftWall();
  PrepareWallCanvas(wall);
  int first, last;
  wall->CalcPositions(first, last);
  TCanvas3D* c = Canvas();
  const int x = ChartArea.Left;
  const TFourPoints plane{c->Calculate3DPosition(x, first, 0), c->Calculate3DPosition(x, first, Depth3D),
                          c->Calculate3DPosition(x, last, Depth3D), c->Calculate3DPosition(x, last, 0)};
  TKivBlend* blend = BeginWallFill(c, wall, plane);
  sysutils::ScopeGuard endFill([&] { EndWallFill(c, wall, blend, PolygonBounds(plane.data(), 3)); });
  if (wall->Size() <= 0)
    c->RectangleZ(x, first, last, 0, Depth3D);
  else
    c->Cube(x - wall->Size(), x, first, last, 0, Depth3D, wall->ApplyDark3D());
  if (const TGraphic* g = WallGraphic(wall)) c->StretchDraw(TRect{0, first, Depth3D, last}, g, x, cpX);
}

void TCustomChart::DrawRightWall() {
  TChartRightWall* wall = RightWall();
  PrepareWallCanvas(wall);
  int first, last;
  wall->CalcPositions(first, last);
  TCanvas3D* c = Canvas();
  const int x = ChartArea.Right;
  const int back = wall->Size() <= 0 ? 1 : BackWall()->Visible() ? BackWall()->Size() : 0;
  const TFourPoints plane{c->Calculate3DPosition(x, first, 0), c->Calculate3DPosition(x, first, Depth3D + back),
                          c->Calculate3DPosition(x, last, Depth3D + back), c->Calculate3DPosition(x, last, 0)};
  TKivBlend* blend = BeginWallFill(c, wall, plane);
  sysutils::ScopeGuard endFill([&] { EndWallFill(c, wall, blend, PolygonBounds(plane.data(), 3)); });
  if (wall->Size() <= 0)
    c->RectangleZ(x, first, last, 0, Depth3D + back);
  else
    c->Cube(x, x + wall->Size(), first, last, 0, Depth3D + back, wall->ApplyDark3D());
}

void TCustomChart::DrawBottomWall() {
  TChartBottomWall* wall = BottomWall();
  PrepareWallCanvas(wall);
  const int y = ChartArea.Bottom + (Canvas()->GetSupportsFullRotation() ? 1 : 0);
  const int z0 = RoundEven(wall->StartPosition() * Depth3D * 0.01);
  const int z1 = Depth3D - RoundEven((100 - wall->EndPosition()) * Depth3D * 0.01);
  int left = ChartArea.Left;
  if (LeftWall()->Visible() && LeftWall()->AutoHide() && DrawLeftWallFirst()) left -= LeftWall()->Size();
  TCanvas3D* c = Canvas();
  const TFourPoints plane{c->Calculate3DPosition(left, y, z0), c->Calculate3DPosition(ChartArea.Right, y, z0),
                          c->Calculate3DPosition(ChartArea.Right, y, z1), c->Calculate3DPosition(left, y, z1)};
  TKivBlend* blend = BeginWallFill(c, wall, plane);
  sysutils::ScopeGuard endFill([&] { EndWallFill(c, wall, blend, PolygonBounds(plane.data(), 3)); });
  if (wall->Size() < 1)
    c->RectangleY(left, y, ChartArea.Right, z0, z1);
  else
    c->Cube(left, ChartArea.Right, y, y + wall->Size(), z0, z1, wall->ApplyDark3D());
  if (const TGraphic* g = WallGraphic(wall)) c->StretchDraw(TRect{left, z0, ChartArea.Right, z1}, g, y, cpY);
}

void TCustomChart::DrawBackWall() {
  TChartBackWall* wall = BackWall();
  TCanvas3D* c = Canvas();
  PrepareWallCanvas(wall);
  int first, last;
  wall->CalcPositions(first, last);
  TKivBlend* blend = nullptr;
  // The wall's rectangle (what its picture covers) and where it blends on the screen.
  TRect wallRect{}, blendBounds{};
  sysutils::ScopeGuard endBlend([&] { EndWallFill(c, wall, blend, blendBounds); });
  TKivGradient* gradient = wall->GradientIfAny();
  const bool useGradient = gradient && gradient->Visible() && !wall->Transparent();

  if (!View3D()) {
    const TRect r{ChartArea.Left, first, ChartArea.Right + 1, last + (wall->EndPosition() == 100 ? 1 : 0)};
    wallRect = blendBounds = r;
    if (!wall->Transparent() && wall->Transparency() > 0) blend = c->BeginBlending(r, wall->Transparency());
    if (wall->Shadow()->Visible() && wall->Shadow()->GetSize() != 0) wall->Shadow()->Draw(c, r);
    if (useGradient) {
      gradient->Draw(c, r);
      c->Brush()->SetStyle(bsClear);
    }
    c->Rectangle(r);
  } else {
    const int leftSize = LeftWall()->Size() > 0 ? LeftWall()->Size() : 0;
    const TRect r{ChartArea.Left - leftSize, first, ChartArea.Right, last};
    wallRect = r;
    // The wall seen at its depth: the blend covers all of it, wherever the view moved it.
    const TPoint seen[4] = {c->Calculate3DPosition(r.Left, r.Top, Depth3D),
                            c->Calculate3DPosition(r.Right, r.Top, Depth3D),
                            c->Calculate3DPosition(r.Right, r.Bottom, Depth3D),
                            c->Calculate3DPosition(r.Left, r.Bottom, Depth3D)};
    blendBounds = PolygonBounds(seen, 3);
    if (!wall->Transparent() && wall->Transparency() > 0) blend = c->BeginBlending(blendBounds, wall->Transparency());
    if (TKivShadow* shadow = wall->Shadow(); shadow->Visible() && shadow->GetSize() != 0) {
      // Where the wall stands: its rectangle seen at its depth.
      if (View3DOptions()->Orthogonal()) {
        shadow->Draw(c, c->CalcRect3D(r, Depth3D));
      } else {
        shadow->Draw(c, seen, 3);
      }
    }
    if (useGradient) {
      // Seen straight on, the wall is a rectangle on the screen and keeps its frame pen;
      // otherwise the gradient fills its four corners as the viewer sees them.
      if (View3DOptions()->Orthogonal()) {
        gradient->Draw(c, c->CalcRect3D(r, Depth3D));
      } else {
        const TFourPoints p{TPoint{r.Left, r.Top}, TPoint{r.Right, r.Top}, TPoint{r.Right, r.Bottom},
                            TPoint{r.Left, r.Bottom}};
        gradient->Draw(c, p, Depth3D);
      }
      if (!c->GetSupportsFullRotation()) c->Brush()->SetStyle(bsClear);
    }
    if (wall->Size() < 1) {
      c->RectangleWithZ(r, Depth3D);
    } else {
      const int z1 = Depth3D < 0 ? Depth3D - wall->Size() : Depth3D + wall->Size();
      c->Cube(r.Left, r.Right, r.Top, r.Bottom, Depth3D, z1, wall->ApplyDark3D());
    }
  }
  // The picture, or the chart's back image drawn inside, covers the wall as drawn.
  const TRect& r = wallRect;
  if (TBackImage* picture = wall->PictureIfAny(); picture && picture->HasGraphic())
    picture->Draw(this, r, View3D() ? Depth3D : 0);
  else if (BackImageInside() && HasBackImage()) {
    const int inset = wall->Pen()->Visible() ? 1 : 0;
    GetBackImage()->Draw(this, TRect{r.Left + inset, r.Top + inset, r.Right, r.Bottom}, View3D() ? Depth3D : 0);
  }
}
