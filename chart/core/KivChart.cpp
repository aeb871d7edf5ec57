// The chart component: owned parts, zoom and undo-zoom, panning, wheel scrolling, the
// dispatch of clicks to the part under the mouse, titles and legend in the draw pipeline.
#include "KivChart.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Filer.h"
#include "KivConst.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "KivCoreUnits.h"

double AnimatedZoomFactor = 3.0;
TShiftState KivScrollKeyShift = 0;
bool KivUseMouseWheel = true;
void (*KivNewChartHook)(TCustomChart* chart) = nullptr;
void (*KivThemeSelectorHook)() = nullptr;
const TClassInfo* KivPageNumToolClass = nullptr;
const TClassInfo* KivAntiAliasCanvas = nullptr;

namespace {
bool KeysHeld(TShiftState shift, TShiftState keys) {
  return (shift & keys) == keys;
}
}  // namespace

TCustomChart::TCustomChart(TComponent* owner) : TCustomAxisPanel(owner) {
  FTitle = std::make_unique<TChartTitle>(this);
  if (HasState(csDesigning)) FTitle->Text()->Add(ClassName());
  FScrollMouseButton = mbRight;
  FSubTitle = std::make_unique<TChartTitle>(this);
  FFoot = std::make_unique<TChartFootTitle>(this);
  FSubFoot = std::make_unique<TChartFootTitle>(this);
  FDeviceID = 10;
  FWalls = std::make_unique<TChartWalls>(this);
  FLegend = std::make_unique<TChartLegend>(this);
  FScalesSaved = false;
  if (KivNewChartHook && HasState(csDesigning) && !(owner && owner->HasState(csLoading)))
    KivNewChartHook(this);
}

TCustomChart::~TCustomChart() {
  // Its own series go down with it: none of them recalculates for another, nor is each told of
  // all the others that go.
  Destroying();
  // Series drawn by the legend or the walls must not reach freed parts while the base frees them.
  FreeAllSeries();
  FSavedScales.clear();
  FSubTitle.reset();
  FTitle.reset();
  FSubFoot.reset();
  FFoot.reset();
  FWalls.reset();
  FLegend.reset();
}

void TCustomChart::SetColorPaletteIndex(int v) {
  if (v == FColorPaletteIndex) return;
  FColorPaletteIndex = v;
  TColorPalettes::ApplyPalette(this, v);
}

void TCustomChart::SetBackColor(TColor v) {
  BackWall()->SetColor(v);
  if (HasParentWindow() && !HasState(csLoading)) BackWall()->Brush()->SetStyle(bsSolid);
}

TColor TCustomChart::GetBackColor() {
  return BackWall()->Transparent() ? Color() : BackWall()->Color();
}

bool TCustomChart::IsFreeSeriesColor(TColor color, bool checkBackground, TChartSeries* series) {
  if (!TCustomAxisPanel::IsFreeSeriesColor(color, checkBackground, series)) return false;
  return !checkBackground || (color != Color() && color != BackWall()->Color());
}

bool TCustomChart::ActiveSeriesUseAxis() const {
  bool anyActive = false;
  for (TChartSeries* s : SeriesList())
    if (s->Active()) {
      if (s->UseAxis()) return true;
      anyActive = true;
    }
  return !anyActive;
}

TChartSeries* TCustomChart::GetASeries() const {
  for (TChartSeries* s : SeriesList())
    if (s->Active()) return s;
  return nullptr;
}

void TCustomChart::SeriesUp(TChartSeries* series) {
  const int i = SeriesIndexOf(series);
  if (i > 0) ExchangeSeries(i, i - 1);
}

void TCustomChart::SeriesDown(TChartSeries* series) {
  const int i = SeriesIndexOf(series);
  if (i >= 0 && i < SeriesCount() - 1) ExchangeSeries(i, i + 1);
}

void TCustomChart::RemoveAllSeries() {
  while (SeriesCount() > 0) RemoveSeries(0);
}

QString TCustomChart::AxisTitleOrName(TChartAxis* axis) {
  const QString caption = axis->Title()->Caption();
  if (!caption.isEmpty()) return caption;
  if (axis == DepthAxis()) return KivMsg_DepthAxis;
  if (axis == DepthTopAxis()) return KivMsg_DepthTopAxis;
  if (axis->Horizontal()) return axis->OtherSide() ? KivMsg_TopAxis : KivMsg_BottomAxis;
  return axis->OtherSide() ? KivMsg_RightAxis : KivMsg_LeftAxis;
}

QString TCustomChart::FormattedLegend(int index) {
  return FLegend->FormattedLegend(index);
}

QString TCustomChart::FormattedValueLegend(TChartSeries* series, int valueIndex) {
  if (!series) return QString();
  TCustomChartLegend* legend = series->OwnLegend != nullptr ? series->OwnLegend : FLegend.get();
  return legend->FormattedValue(series, valueIndex);
}

// ---------------------------------------------------------------- zoom

void TCustomChart::SaveScales(TAllAxisSavedScales& scales) {
  scales.assign(size_t(AxisList()->Count()), {});
  for (int i = 0; i < AxisList()->Count(); ++i) {
    const TChartAxis* axis = AxisList()->Get(i);
    if (axis->IsDepth) continue;
    scales[size_t(i)] = {axis->Automatic(), axis->AutomaticMinimum(), axis->AutomaticMaximum(),
                         axis->Minimum(), axis->Maximum()};
  }
}

void TCustomChart::RestoreScales(const TAllAxisSavedScales& scales) {
  for (int i = 0; i < AxisList()->Count() && size_t(i) < scales.size(); ++i) {
    TChartAxis* axis = AxisList()->Get(i);
    if (axis->IsDepth) continue;
    const TAxisSavedScales& s = scales[size_t(i)];
    axis->SetMinMax(s.Min, s.Max);
    axis->SetAutomatic(s.Auto);
    axis->SetAutomaticMinimum(s.AutoMin);
    axis->SetAutomaticMaximum(s.AutoMax);
  }
}

void TCustomChart::SaveScalesOnce() {
  if (FScalesSaved) return;
  SaveScales(FSavedScales);
  FScalesSaved = true;
}

void TCustomChart::DoZoom(double topI, double topF, double botI, double botF, double leftI, double leftF,
                          double rightI, double rightF) {
  SaveScalesOnce();
  const TKivZoomDirection dir = Zoom()->Direction;
  const bool vertical = dir != tzdHorizontal, horizontal = dir != tzdVertical;
  struct Target {
    TChartAxis* Axis;
    double Min, Max;
    bool Zoomed;
  };
  const Target targets[] = {{TopAxis(), topI, topF, horizontal},
                            {BottomAxis(), botI, botF, horizontal},
                            {LeftAxis(), leftI, leftF, vertical},
                            {RightAxis(), rightI, rightF, vertical}};
  if (Zoom()->Animated) {
    for (int step = 1; step < Zoom()->AnimatedSteps; ++step) {
      for (const Target& t : targets) {
        if (!t.Zoomed) continue;
        const double min = t.Axis->Minimum(), max = t.Axis->Maximum();
        t.Axis->SetMinMax(min + (t.Min - min) / AnimatedZoomFactor, max - (max - t.Max) / AnimatedZoomFactor);
      }
      // Each frame is shown before the next is computed.
      if (QWidget* host = Host()) {
        Invalidate();
        host->repaint();
      } else {
        Draw();
      }
    }
  }
  for (const Target& t : targets)
    if (t.Zoomed) t.Axis->SetMinMax(t.Min, t.Max);
  Zoomed = true;
  if (OnZoom) OnZoom(this);
}

void TCustomChart::ZoomRect(const TRect& rect) {
  Zoom()->X0 = rect.Left;
  Zoom()->Y0 = rect.Top;
  Zoom()->X1 = rect.Right;
  Zoom()->Y1 = rect.Bottom;
  CalcZoomPoints();
}

void TCustomChart::CalcZoomPoints() {
  TKivZoom* z = Zoom();
  z->Check();
  auto range = [](TChartAxis* axis, int from, int to, double& a, double& b) {
    a = axis->CalcPosPoint(from);
    b = axis->CalcPosPoint(to);
    // Inverted axes give the values the other way round.
    if (a > b) std::swap(a, b);
  };
  double topI, topF, botI, botF, leftI, leftF, rightI, rightF;
  range(TopAxis(), z->X0, z->X1, topI, topF);
  range(BottomAxis(), z->X0, z->X1, botI, botF);
  range(LeftAxis(), z->Y1, z->Y0, leftI, leftF);
  range(RightAxis(), z->Y1, z->Y0, rightI, rightF);
  DoZoom(topI, topF, botI, botF, leftI, leftF, rightI, rightF);
}

void TCustomChart::ZoomPercent(double percent) {
  // Each end moves in by (percent - 100) % of the range: above 100 zooms in, below widens.
  // From 150 on the two ends would meet or cross: such a zoom is refused. Done, the axes would
  // show an empty range, or after swapping the crossed ends one shifted off the old view: no
  // zoom in at all.
  if (!std::isfinite(percent)) return;
  const TKivZoomDirection dir = Zoom()->Direction;
  bool empty = false;
  auto range = [&](TChartAxis* axis, bool zoomed, double& lo, double& hi) {
    double a =
        axis->Horizontal() ? axis->CalcPosPoint(axis->StartPixel()) : axis->CalcPosPoint(axis->EndPixel());
    double b =
        axis->Horizontal() ? axis->CalcPosPoint(axis->EndPixel()) : axis->CalcPosPoint(axis->StartPixel());
    if (a > b) std::swap(a, b);
    if (zoomed) {
      const double c = (b - a) * (percent - 100) * 0.01;
      if (a < b && !(a + c < b - c)) empty = true;
      a += c;
      b -= c;
    }
    lo = a;
    hi = b;
  };
  double topI, topF, botI, botF, leftI, leftF, rightI, rightF;
  range(TopAxis(), dir != tzdVertical, topI, topF);
  range(BottomAxis(), dir != tzdVertical, botI, botF);
  range(LeftAxis(), dir != tzdHorizontal, leftI, leftF);
  range(RightAxis(), dir != tzdHorizontal, rightI, rightF);
  if (empty) return;
  DoZoom(topI, topF, botI, botF, leftI, leftF, rightI, rightF);
  Invalidate();
}

void TCustomChart::UndoZoom() {
  if (FScalesSaved) {
    RestoreScales(FSavedScales);
    FSavedScales.clear();
    FScalesSaved = false;
  }
  TCustomAxisPanel::UndoZoom();
}

// ---------------------------------------------------------------- clicked part

TChartClickedPart TCustomChart::CalcClickedPart(const TPoint& p, bool onlyClickable) {
  TChartClickedPart part;
  const int x = p.x, y = p.y;
  auto legendHit = [&](bool custom) {
    if (!FLegend->Visible() || FLegend->CustomPosition() != custom) return false;
    const int index = FLegend->Clicked(x, y);
    if (index == -1) return false;
    part.Part = cpLegend;
    part.PointIndex = index;
    return true;
  };
  if (legendHit(true)) return part;

  for (int i = SeriesCount() - 1; i >= 0; --i) {
    TChartSeries* s = Series(i);
    if (!s->Active()) continue;
    if (onlyClickable && !s->RaiseClicked() && !OnClickSeries) continue;
    int index = s->Clicked(x, y);
    if (index != -1) {
      // The series is hit; what it answers is a point only when it indexes one.
      part = {cpSeries, index < s->Count() ? index : -1, s, nullptr};
      return part;
    }
    if (s->Marks()->Visible()) {
      index = s->Marks()->Clicked(x, y);
      if (index != -1) {
        part = {cpSeriesMarks, index, s, nullptr};
        return part;
      }
    }
  }

  for (TChartAxis* axis : AxisList()->Items()) {
    if (!axis->VisibleNow) continue;
    if (axis->Clicked(x, y)) {
      part = {cpAxis, -1, nullptr, axis};
      return part;
    }
    if (axis->Title()->Visible() && !axis->Title()->Caption().isEmpty() && axis->Title()->Clicked(x, y)) {
      part = {cpAxisTitle, -1, nullptr, axis};
      return part;
    }
  }

  if (legendHit(false)) return part;

  const std::pair<TChartTitle*, TChartClickedPartStyle> titles[] = {{FTitle.get(), cpTitle},
                                                                    {FSubTitle.get(), cpSubTitle},
                                                                    {FFoot.get(), cpFoot},
                                                                    {FSubFoot.get(), cpSubFoot}};
  for (const auto& [title, style] : titles)
    if (title->Clicked(x, y)) {
      part.Part = style;
      return part;
    }

  if (x >= ChartArea.Left && x <= ChartArea.Right && y >= ChartArea.Top && y <= ChartArea.Bottom &&
      CountActiveSeries() > 0)
    part.Part = cpChartRect;
  return part;
}

// ---------------------------------------------------------------- mouse

void TCustomChart::BroadcastMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                      int y) {
  MouseCancelled = false;
  for (int i = 0; i < Tools()->Count() && !MouseCancelled; ++i) {
    TKivCustomTool* tool = Tools()->Get(i);
    if (tool->Active()) tool->ChartMouseEvent(event, button, shift, x, y);
  }
}

void TCustomChart::BroadcastToolWheel(TWheelMouseEvent event, int delta, int x, int y) {
  MouseCancelled = false;
  for (int i = 0; i < Tools()->Count() && !MouseCancelled; ++i) {
    TKivCustomTool* tool = Tools()->Get(i);
    if (tool->Active()) tool->WheelMouseEvent(event, delta, x, y);
  }
}

bool TCustomChart::StartZoomOrPanning(TMouseButton button, TShiftState shift, int x, int y) {
  if (!ActiveSeriesUseAxis()) return false;
  bool started = false;
  TKivZoom* z = Zoom();
  if (z->Allow && button == z->MouseButton && KeysHeld(shift, z->KeyShift)) {
    if (z->Direction == tzdVertical) x = ChartArea.Left;
    if (z->Direction == tzdHorizontal) y = ChartArea.Top;
    z->Activate(x, y);
    if (z->Direction == tzdVertical) z->X1 = ChartArea.Right;
    if (z->Direction == tzdHorizontal) z->Y1 = ChartArea.Bottom;
    RepaintZoomBand();
    started = true;
  }
  if (AllowPanning() != pmNone && button == FScrollMouseButton && KeysHeld(shift, KivScrollKeyShift)) {
    Panning()->Activate(x, y);
    started = true;
  }
  if (started) SetCursor(SavedCursor);
  return started;
}

bool TCustomChart::TitleClick(TChartTitle* title, TMouseButton button, TShiftState shift, int x, int y) {
  if (!OnClickTitle) return false;
  MouseCancelled = true;
  OnClickTitle(this, title, button, shift, x, y);
  return MouseCancelled;
}

bool TCustomChart::DispatchClick(const TChartClickedPart& part, TMouseButton button, TShiftState shift, int x,
                                 int y) {
  bool handled = false;
  bool backgroundCalled = false;
  auto background = [&] {
    backgroundCalled = true;
    if (!OnClickBackground) return false;
    MouseCancelled = true;
    OnClickBackground(this, button, shift, x, y);
    return MouseCancelled;
  };
  switch (part.Part) {
    case cpLegend:
      handled = FLegend->DoMouseDown(part.PointIndex);
      if (OnClickLegend) {
        MouseCancelled = true;
        OnClickLegend(this, button, shift, x, y);
        handled = MouseCancelled;
      }
      break;
    case cpAxis:
      if (OnClickAxis) {
        MouseCancelled = true;
        OnClickAxis(this, part.AAxis, button, shift, x, y);
        handled = MouseCancelled;
      }
      if (!handled) handled = StartZoomOrPanning(button, shift, x, y);
      break;
    case cpSeries: {
      MouseCancelled = false;
      TChartSeries* s = part.ASeries;
      const TSeriesClickEvent& event = (shift & ssDouble) ? s->OnDblClick : s->OnClick;
      if (event) event(s, part.PointIndex, button, shift, x, y);
      handled = MouseCancelled;
      if (OnClickSeries) {
        MouseCancelled = true;
        OnClickSeries(this, s, part.PointIndex, button, shift, x, y);
        handled = MouseCancelled;
      }
      if (!handled) handled = StartZoomOrPanning(button, shift, x, y);
      break;
    }
    case cpTitle:
    case cpSubTitle:
    case cpFoot:
    case cpSubFoot: {
      TChartTitle* title = part.Part == cpTitle      ? FTitle.get()
                           : part.Part == cpSubTitle ? FSubTitle.get()
                           : part.Part == cpFoot     ? static_cast<TChartTitle*>(FFoot.get())
                                                     : FSubFoot.get();
      handled = TitleClick(title, button, shift, x, y);
      if (!handled) handled = StartZoomOrPanning(button, shift, x, y);
      break;
    }
    case cpChartRect:
      handled = background();
      if (!handled) handled = StartZoomOrPanning(button, shift, x, y);
      break;
    default:
      break;
  }
  // One press gives at most one background click.
  if (!handled && !backgroundCalled) handled = background();
  return handled;
}

void TCustomChart::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomAxisPanel::MouseDown(button, shift, x, y);
  if (MouseCancelled || Zoom()->Active || Panning()->Active) return;
  BroadcastMouseEvent(cmeDown, button, shift, x, y);
  if (!MouseCancelled) DispatchClick(CalcClickedPart(TPoint{x, y}, true), button, shift, x, y);
  MouseCancelled = false;
}

bool TCustomChart::PanDirection(bool horizontal, int newPos, int oldPos) {
  if (newPos == oldPos) return false;
  const TPanningMode mode = AllowPanning();
  if (mode != pmBoth && mode != (horizontal ? pmHorizontal : pmVertical)) return false;
  for (TChartAxis* axis : AxisList()->Items()) {
    if (axis->IsDepth || axis->Horizontal() != horizontal) continue;
    const double delta = axis->CalcPosPoint(oldPos) - axis->CalcPosPoint(newPos);
    double min = axis->Minimum() + delta, max = axis->Maximum() + delta;
    bool allow = true;
    if (OnAllowScroll) OnAllowScroll(axis, min, max, allow);
    if (allow) axis->SetMinMax(min, max);
  }
  return true;
}

void TCustomChart::MouseMove(TShiftState shift, int x, int y) {
  TCustomAxisPanel::MouseMove(shift, x, y);
  if (!HasState(csDesigning)) BroadcastMouseEvent(cmeMove, mbLeft, shift, x, y);
  if (MouseCancelled) return;
  TKivZoom* z = Zoom();
  TZoomPanning* pan = Panning();
  if (z->Active) {
    if (z->Direction == tzdVertical) x = ChartArea.Right;
    if (z->Direction == tzdHorizontal) y = ChartArea.Bottom;
    if (x != z->X1 || y != z->Y1) {
      z->X1 = x;
      z->Y1 = y;
      RepaintZoomBand();
    }
  } else if (pan->Active) {
    if (x < ChartArea.Left || x > ChartArea.Right || y < ChartArea.Top || y > ChartArea.Bottom) {
      pan->Active = false;
      return;
    }
    if (x == pan->X0 && y == pan->Y0) return;
    SaveScalesOnce();
    const bool h = PanDirection(true, x, pan->X0);
    const bool v = PanDirection(false, y, pan->Y0);
    pan->X0 = x;
    pan->Y0 = y;
    if (h || v) {
      if (OnScroll) OnScroll(this);
      Invalidate();
    }
  } else if (!CheckMouseSeries(x, y)) {
    SetCursor(SavedCursor);
  }
}

void TCustomChart::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  MouseCancelled = false;
  TCustomAxisPanel::MouseUp(button, shift, x, y);
  TKivZoom* z = Zoom();
  if (z->Active && button == z->MouseButton) {
    z->Active = false;
    Canvas()->Pen()->SetMode(pmCopy);
    if (z->Direction != tzdVertical) z->X1 = x;
    if (z->Direction != tzdHorizontal) z->Y1 = y;
    const bool counted = (z->Direction == tzdVertical || std::abs(z->X1 - z->X0) > z->MinimumPixels) &&
                         (z->Direction == tzdHorizontal || std::abs(z->Y1 - z->Y0) > z->MinimumPixels);
    if (counted) {
      const bool zoomIn = z->UpLeftZooms || (z->Direction == tzdVertical ? z->Y0 < z->Y1 : z->X0 < z->X1);
      if (zoomIn)
        CalcZoomPoints();
      else
        UndoZoom();
    }
    Invalidate();
  }
  Panning()->Active = false;
  BroadcastMouseEvent(cmeUp, button, shift, x, y);
}

void TCustomChart::ScrollVerticalAxes(bool up) {
  for (TChartAxis* axis : AxisList()->Items()) {
    if (axis->Horizontal()) continue;
    double delta = (axis->Maximum() - axis->Minimum()) * 3 * 0.01;
    if (up) delta = -delta;
    double min = axis->Minimum() + delta, max = axis->Maximum() + delta;
    bool allow = true;
    if (OnAllowScroll) OnAllowScroll(axis, min, max, allow);
    if (allow) axis->Scroll(delta, false);
  }
}

bool TCustomChart::MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  TCustomAxisPanel::MouseWheel(shift, wheelDelta, mousePos);
  DoMouseWheel(shift, wheelDelta, mousePos);
  // Fine-grained wheels report parts of a notch; a scroll happens per whole notch.
  FWheelRemainder += wheelDelta;
  while (FWheelRemainder >= KivWheelDelta) {
    FWheelRemainder -= KivWheelDelta;
    DoMouseWheelUp(shift, mousePos);
  }
  while (FWheelRemainder <= -KivWheelDelta) {
    FWheelRemainder += KivWheelDelta;
    DoMouseWheelDown(shift, mousePos);
  }
  return true;
}

void TCustomChart::DoMouseWheel(TShiftState /*shift*/, int wheelDelta, TPoint mousePos) {
  BroadcastToolWheel(wmeMove, wheelDelta, mousePos.x, mousePos.y);
}

void TCustomChart::DoMouseWheelDown(TShiftState /*shift*/, TPoint mousePos) {
  if (KivUseMouseWheel && (AllowPanning() == pmVertical || AllowPanning() == pmBoth))
    ScrollVerticalAxes(false);
  BroadcastToolWheel(wmeDown, 0, mousePos.x, mousePos.y);
}

void TCustomChart::DoMouseWheelUp(TShiftState /*shift*/, TPoint mousePos) {
  if (KivUseMouseWheel && (AllowPanning() == pmVertical || AllowPanning() == pmBoth))
    ScrollVerticalAxes(true);
  BroadcastToolWheel(wmeUp, 0, mousePos.x, mousePos.y);
}

// ---------------------------------------------------------------- painting

void TCustomChart::RepaintZoomBand() {
  // The chart is not redrawn: the window repaints from the kept image with the band over it.
  if (QWidget* host = Host()) host->update();
}

void TCustomChart::Paint() {
  if (IsPrinting) return;
  Canvas()->SetCanvas(ControlCanvas());
  if (!Canvas()->ReDrawBitmap()) {
    Draw();
    return;
  }
  if (!Zoom()->Active) return;
  QPainter* painter = ControlCanvas()->Painter();
  if (!painter) return;
  const TKivZoom* z = Zoom();
  // Exclusive-or with the zoom pen's colour (white by default) shows on any background.
  painter->save();
  painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter->setPen(QPen(ColorToQColor(z->PenIfAny() ? z->PenIfAny()->Color() : clWhite)));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(QRect(QPoint(std::min(z->X0, z->X1), std::min(z->Y0, z->Y1)),
                          QPoint(std::max(z->X0, z->X1), std::max(z->Y0, z->Y1))));
  painter->restore();
}

void TCustomChart::DrawTitles(bool custom) {
  const std::pair<TChartTitle*, const char*> titles[] = {{FTitle.get(), "title"},
                                                         {FSubTitle.get(), "subtitle"},
                                                         {FFoot.get(), "foot"},
                                                         {FSubFoot.get(), "subfoot"}};
  for (const auto& [title, entity] : titles) {
    if (title->CustomPosition() != custom) continue;
    Canvas()->BeginEntity(QString::fromLatin1(entity));
    sysutils::ScopeGuard end([&] { Canvas()->EndEntity(); });
    title->DrawTitle();
  }
}

void TCustomChart::DrawTitlesAndLegend(bool beforeSeries) {
  TCanvas3D* c = Canvas();
  {
    c->FrontPlaneBegin();
    sysutils::ScopeGuard end([&] { c->FrontPlaneEnd(); });
    if (beforeSeries) {
      // The legend and the titles each take room from the chart rectangle: the order decides
      // which one is nearer the border.
      const bool legend = !FLegend->CustomPosition() && FLegend->ShouldDraw();
      if (legend && FLegend->GetVertical()) FLegend->DrawLegend();
      DrawTitles(false);
      if (legend && !FLegend->GetVertical()) FLegend->DrawLegend();
      return;
    }
    if (FLegend->CustomPosition() && FLegend->ShouldDraw()) FLegend->DrawLegend();
    DrawTitles(true);
  }
  // The walls and axes in front stand in the chart's depth: on the front plane they would
  // flatten into lines. As behind the series, an empty chart keeps its walls; only a chart of
  // series off the axes (a pie) has none.
  if (View3D() && ActiveSeriesUseAxis()) DrawWallsInFront();
}

void TCustomChart::DrawLegendShape(const TRect& rect) {
  TLegendSymbol* symbol = FLegend->Symbol();
  if (symbol->Gradient()->Visible() || symbol->Shadow()->Visible())
    symbol->Draw(Canvas()->Brush()->Color(), rect);
  else
    TCustomAxisPanel::DrawLegendShape(rect);
}

// ---------------------------------------------------------------- streaming

void TCustomChart::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TCustomAxisPanel::GetChildren(proc, root);
  for (int i = 0; i < Tools()->Count(); ++i) proc(Tools()->Get(i));
}

void TCustomChart::FillValueSourceItems(TChartValueList* list, const std::function<void(const QString&)>& proc) {
  auto* series = list ? dynamic_cast<TChartSeries*>(list->Owner()) : nullptr;
  if (series == nullptr || !proc) return;
  if (auto* source = dynamic_cast<TChartSeries*>(series->DataSource()))
    for (const TChartValueList* v : source->ValuesLists()) proc(v->Name());
}

namespace {
// Every shadow of a chart's parts, reached through the published sub-objects, paired with the
// one at the same place in the other chart.
void PairShadows(TPersistent* to, TPersistent* from, int depth, const std::function<void(TKivShadow*, TKivShadow*)>& proc) {
  if (auto* a = dynamic_cast<TKivShadow*>(to)) {
    if (auto* b = dynamic_cast<TKivShadow*>(from)) proc(a, b);
    return;
  }
  if (depth > 4) return;
  for (const TPropInfo* p : GetPropList(to)) {
    if (p->Kind != TPropKind::Class || !p->GetObj) continue;
    TPersistent* a = p->GetObj(to);
    TPersistent* b = p->GetObj(from);
    if (a == nullptr || b == nullptr || dynamic_cast<TComponent*>(a) || dynamic_cast<TCollection*>(a)) continue;
    PairShadows(a, b, depth + 1, proc);
  }
}
}  // namespace

// What the parts' own Assign leaves to their owner: a chart that takes another's settings
// takes these too, so that a fresh chart's settings reset the whole look.
void TCustomChart::AssignPartsLeftOut(const TCustomChart* c) {
  SetBevelInner(c->BevelInner());
  SetBevelOuter(c->BevelOuter());
  SetBevelWidth(c->BevelWidth());
  SetBorderWidth(c->BorderWidth());
  Zoom()->MinimumPixels = c->Zoom()->MinimumPixels;
  Zoom()->UpLeftZooms = c->Zoom()->UpLeftZooms;
  const TChartAxis* const from[] = {c->BottomAxis(), c->TopAxis(), c->LeftAxis(),
                                    c->RightAxis(), c->DepthAxis(), c->DepthTopAxis()};
  TChartAxis* const to[] = {BottomAxis(), TopAxis(), LeftAxis(), RightAxis(), DepthAxis(), DepthTopAxis()};
  for (size_t i = 0; i < std::size(to); ++i) to[i]->SetZPosition(from[i]->ZPosition());
  PairShadows(this, const_cast<TCustomChart*>(c), 0, [](TKivShadow* a, TKivShadow* b) { a->SetClip(b->Clip()); });
}

void TCustomChart::Assign(const TPersistent* source) {
  if (auto* c = dynamic_cast<const TCustomChart*>(source)) {
    SetColorPaletteIndex(c->FColorPaletteIndex);
    FFoot->Assign(c->FFoot.get());
    FLegend->Assign(c->FLegend.get());
    FScrollMouseButton = c->FScrollMouseButton;
    FSubFoot->Assign(c->FSubFoot.get());
    FSubTitle->Assign(c->FSubTitle.get());
    FTitle->Assign(c->FTitle.get());
    FWalls->Assign(c->FWalls.get());
    FDeviceID = c->FDeviceID;
  }
  TCustomAxisPanel::Assign(source);
}

void TCustomChart::DefineProperties(TFiler& filer) {
  TCustomAxisPanel::DefineProperties(filer);
  filer.DefineProperty(
      "BackColor",
      [this](TReader& r) {
        if (r.NextValue() == vaIdent) {
          int64_t color = 0;
          if (IdentToColor(r.ReadIdent(), color)) SetBackColor(TColor(color));
        } else {
          SetBackColor(TColor(r.ReadInt64()));
        }
      },
      nullptr, false);
  filer.DefineProperty(
      "ColorPaletteIndex", [this](TReader& r) { SetColorPaletteIndex(int(r.ReadInt64())); },
      [this](TWriter& w) { w.WriteInteger(FColorPaletteIndex); }, FColorPaletteIndex > 0);
}

KIV_PROPERTIES(TCustomChart) {
  return {};
}

// The chart file holds what the user set on the axes (label formats, increments, ranges) and the
// other settings of the axis panel: they are published here, with the chart's own.
KIV_PROPERTIES(TChart) {
  return {
      PropBool("AxisBehind", &Self::AxisBehind, &Self::SetAxisBehind, true),
      PropBool("AxisVisible", &Self::AxisVisible, &Self::SetAxisVisible, true),
      PropBool("BackImageInside", &Self::BackImageInside, &Self::SetBackImageInside, false),
      PropEnum("BackImageMode", &Self::BackImageMode, &Self::SetBackImageMode, KivBackImageModeInfo, pbmStretch),
      PropBool("BackImageTransp", &Self::BackImageTransp, &Self::SetBackImageTransp, false),
      PropObject("BackWall", &Self::BackWall, &Self::SetBackWall),
      PropObject("BottomAxis", &Self::BottomAxis, &Self::SetBottomAxis),
      PropObject("BottomWall", &Self::BottomWall, &Self::SetBottomWall),
      PropInt("Chart3DPercent", &Self::Chart3DPercent, &Self::SetChart3DPercent, 15),
      PropBool("ClipPoints", &Self::ClipPoints, &Self::SetClipPoints, true),
      PropObject("CustomAxes", &Self::CustomAxes, &Self::SetCustomAxes).Stored(&Self::IsCustomAxesStored),
      PropObject("DepthAxis", &Self::DepthAxis, &Self::SetDepthAxis),
      PropObject("DepthTopAxis", &Self::DepthTopAxis, &Self::SetDepthTopAxis),
      PropInt("DeviceID", &Self::DeviceID, &Self::SetDeviceID, 10).NoDefault(),
      PropObject("Foot", &Self::Foot, &Self::SetFoot),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropObject("LeftAxis", &Self::LeftAxis, &Self::SetLeftAxis),
      PropObject("LeftWall", &Self::LeftWall, &Self::SetLeftWall),
      PropObject("Legend", &Self::Legend, &Self::SetLegend),
      PropObject("Pages", &Self::Pages, &Self::SetPages),
      PropObject("RightAxis", &Self::RightAxis, &Self::SetRightAxis),
      PropObject("RightWall", &Self::RightWall, &Self::SetRightWall),
      PropEnum("ScrollMouseButton", &Self::ScrollMouseButton, &Self::SetScrollMouseButton, MouseButtonInfo,
               mbRight),
      PropObject("SeriesGroups", &Self::SeriesGroups, &Self::SetSeriesGroups).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->SeriesGroups()->Count() > 0;
      }),
      PropObject("SeriesList", &Self::SeriesListObject, nullptr).NotStored(),
      PropObject("SubFoot", &Self::SubFoot, &Self::SetSubFoot),
      PropObject("SubTitle", &Self::SubTitle, &Self::SetSubTitle),
      PropObject("Title", &Self::Title, &Self::SetTitle),
      PropObject("Tools", &Self::Tools, nullptr).NotStored(),
      PropObject("TopAxis", &Self::TopAxis, &Self::SetTopAxis),
      PropBool("View3DWalls", &Self::View3DWalls, &Self::SetView3DWalls, true),
      PropMethod("OnAllowScroll", &Self::OnAllowScroll),
      PropMethod("OnClickAxis", &Self::OnClickAxis),
      PropMethod("OnClickBackground", &Self::OnClickBackground),
      PropMethod("OnClickLegend", &Self::OnClickLegend),
      PropMethod("OnClickSeries", &Self::OnClickSeries),
      PropMethod("OnClickTitle", &Self::OnClickTitle),
      PropMethod("OnGetLegendPos", &Self::OnGetLegendPos),
      PropMethod("OnGetLegendRect", &Self::OnGetLegendRect),
      PropMethod("OnGetLegendText", &Self::OnGetLegendText),
      // The axis panel's and the panel's events.
      PropMethod("OnAddSeries", &Self::OnAddSeries),
      PropMethod("OnRemoveSeries", &Self::OnRemoveSeries),
      PropMethod("OnBeforeDrawChart", &Self::OnBeforeDrawChart),
      PropMethod("OnBeforeDrawAxes", &Self::OnBeforeDrawAxes),
      PropMethod("OnBeforeDrawSeries", &Self::OnBeforeDrawSeries),
      PropMethod("OnGetAxisLabel", &Self::OnGetAxisLabel),
      PropMethod("OnGetNextAxisLabel", &Self::OnGetNextAxisLabel),
      PropMethod("OnPageChange", &Self::OnPageChange),
      PropMethod("OnAfterDraw", &Self::OnAfterDraw),
      PropMethod("OnBeforePrint", &Self::OnBeforePrint),
      PropMethod("OnScroll", &Self::OnScroll),
      PropMethod("OnUndoZoom", &Self::OnUndoZoom),
      PropMethod("OnZoom", &Self::OnZoom),
  };
}

void RegisterKivChartUnit() {
  RegisterClasses({TChart::StaticClass(), TChartTitle::StaticClass()});
}

void UnRegisterKivChartUnit() {
}
