#include "KivLegendScrollBar.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "KiEnginePanel.h"
#include "KivFormat.h"
#include "KivDrawLimits.h"
#include "KivPanel.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

const TEnumInfo ScrollThumbStyleInfo("TScrollThumbStyle",
                                     {"stsCustom", "stsThumb1", "stsThumb2", "stsThumb3", "stsThumb4"});
const TEnumInfo KivScrollBarDrawStyleInfo("TKivScrollBarDrawStyle", {"dsAlways", "dsWhenNeeded"});

QImage KivThumbImage(int index) {
  if (index < 1 || index > 4) return QImage();
  TBitmap bitmap;
  if (!KivLoadBitmap(&bitmap, QStringLiteral("KivThumb%1").arg(index), QString())) return QImage();
  return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

// ================================================================ thumb

KIV_PROPERTIES(TScrollBarThumb) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropObject("Image", &Self::Image, &Self::SetImage),
      PropInt("Size", &Self::Size, &Self::SetSize, 0),
      PropEnum("Style", &Self::Style, &Self::SetStyle, ScrollThumbStyleInfo, stsCustom),
  };
}

TScrollBarThumb::TScrollBarThumb(TKivScrollBar* tool) : FTool(tool) {
  FBrush = std::make_unique<TChartBrush>([this] { Changed(); });
  FBrush->SetColor(clSilver);
  FBrush->SetBackColor(clSilver);
  FGradient = std::make_unique<TKivGradient>([this] { Changed(); });
  FImage = std::make_unique<TKivPicture>();
  FImage->OnChange = [this] { Changed(); };
}

TScrollBarThumb::~TScrollBarThumb() = default;

void TScrollBarThumb::Changed() {
  if (FTool) FTool->Repaint();
}

void TScrollBarThumb::SetBrush(const TChartBrush* v) {
  FBrush->Assign(v);
}

void TScrollBarThumb::SetGradient(const TKivGradient* v) {
  FGradient->Assign(v);
}

void TScrollBarThumb::SetImage(const TKivPicture* v) {
  FImage->Assign(v);
}

void TScrollBarThumb::SetSize(int v) {
  if (v == FSize) return;
  FSize = v;
  Changed();
}

void TScrollBarThumb::SetStyle(TScrollThumbStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  if (v == stsCustom) {
    FImage->SetGraphic(nullptr);
  } else {
    const TBitmap bitmap(KivThumbImage(int(v)));
    FImage->SetGraphic(&bitmap);
  }
  // A chart file holds the lengths the user left after choosing the style; read before the style,
  // they would be lost to the picture's.
  if (FImage->HasGraphic() && !(FTool && FTool->HasState(csLoading))) {
    FSize = FImage->Graphic()->Width();
    if (FTool) FTool->SetSize(FImage->Graphic()->Height());
  }
  Changed();
}

void TScrollBarThumb::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TScrollBarThumb*>(source)) {
    FBrush->Assign(s->FBrush.get());
    FGradient->Assign(s->FGradient.get());
    FImage->Assign(s->FImage.get());
    FSize = s->FSize;
    FStyle = s->FStyle;
    return;
  }
  TPersistent::Assign(source);
}

// ================================================================ generic bar

KIV_PROPERTIES(TKivScrollBar) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropObject("ArrowBrush", &Self::ArrowBrush, &Self::SetArrowBrush),
      PropBool("AutoRepeat", &Self::AutoRepeat, &Self::SetAutoRepeat, true),
      PropColor("BackColor", &Self::BackColor, &Self::SetBackColor, clScrollBar).NoDefault(),
      PropEnum("Bevel", &Self::Bevel, &Self::SetBevel, BevelCutInfo, bvRaised),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropEnum("DrawStyle", &Self::DrawStyle, &Self::SetDrawStyle, KivScrollBarDrawStyleInfo, dsAlways)
          .NoDefault(),
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
      PropInt("InitialDelay", &Self::InitialDelay, &Self::SetInitialDelay, 250),
      PropInt("MinThumbSize", &Self::MinThumbSize, &Self::SetMinThumbSize, 4),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropInt("Size", &Self::Size, &Self::SetSize, 18),
      PropObject("Thumb", &Self::Thumb, &Self::SetThumb),
      PropObject("ThumbBrush", &Self::ThumbBrush, &Self::SetThumbBrush),
      PropInt("ThumbSize", &Self::ThumbSize, &Self::SetThumbSize, 0),
      PropMethod("OnChangeSize", &Self::OnChangeSize),
      PropMethod("OnScrolled", &Self::OnScrolled),
      PropMethod("OnSetPosition", &Self::OnSetPosition),
  };
}

TKivScrollBar::TKivScrollBar(TComponent* owner) : TKivCustomTool(owner) {
  FArrowBrush = std::make_unique<TChartBrush>([this] { Repaint(); });
  FGradient = std::make_unique<TKivGradient>([this] { Repaint(); });
  FThumb = std::make_unique<TScrollBarThumb>(this);
  Brush()->SetColor(clWhite);
  Brush()->SetBackColor(clScrollBar);
  Pen()->SetColor(clWindowFrame);
}

TKivScrollBar::~TKivScrollBar() {
  delete FTimer;
}

QString TKivScrollBar::Description() const {
  return KivMsg_KivScrollBar;
}

TColor TKivScrollBar::BackColor() const {
  return Brush()->BackColor();
}

void TKivScrollBar::SetBackColor(TColor v) {
  Brush()->SetBackColor(v);
}

void TKivScrollBar::SetArrowBrush(const TChartBrush* v) {
  FArrowBrush->Assign(v);
}

void TKivScrollBar::SetBevel(TBevelCut v) {
  if (v == FBevel) return;
  FBevel = v;
  Repaint();
}

void TKivScrollBar::SetDrawStyle(TKivScrollBarDrawStyle v) {
  FDrawStyle = v;
}

void TKivScrollBar::SetGradient(const TKivGradient* v) {
  FGradient->Assign(v);
}

void TKivScrollBar::SetSize(int v) {
  if (v == FSize) return;
  FSize = v;
  Repaint();
  if (OnChangeSize) OnChangeSize(this);
}

void TKivScrollBar::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomTool::SetParentChart(chart);
  Repaint();
}

int TKivScrollBar::DrawnSize() const {
  return KivDrawnPosition(FSize);
}

double TKivScrollBar::CalcDelta(int a, int b) {
  if (a == b) return 0;
  const int track = FHorizontal ? FRect.Right - FRect.Left - 2 * DrawnSize() : FRect.Bottom - FRect.Top - 2 * DrawnSize();
  if (track <= 0) return 0;
  const double d = double(TotalCount()) * std::abs(a - b) / track;
  return a < b ? -d : d;
}

void TKivScrollBar::SetPosition(int value) {
  if (value != FPosition) {
    FPosition = value;
    Repaint();
  }
  if (OnSetPosition) OnSetPosition(this, value);
}

bool TKivScrollBar::ShouldDraw(TRect& /*rect*/) {
  return TotalCount() > 0;
}

// ---------------------------------------------------------------- geometry

TRect TKivScrollBar::MainRect() const {
  const TRect& r = FRect;
  return FHorizontal ? TRect{r.Left, r.Bottom, r.Right, r.Bottom + DrawnSize()}
                     : TRect{r.Right - DrawnSize() - 1, r.Top, r.Right, r.Bottom};
}

TRect TKivScrollBar::TrackRect() const {
  TRect m = MainRect();
  if (FHorizontal) {
    m.Left += DrawnSize();
    m.Right -= DrawnSize();
  } else {
    m.Top += DrawnSize();
    m.Bottom -= DrawnSize();
  }
  return m;
}

TRect TKivScrollBar::DecrementRect() const {
  const TRect& r = FRect;
  const int size = DrawnSize();
  return FHorizontal ? TRect{r.Left, r.Bottom, KivSaturatedSum(r.Left, size), KivSaturatedSum(r.Bottom, size)}
                     : TRect{KivSaturatedSum(r.Right, -size - 1), r.Top, r.Right, KivSaturatedSum(r.Top, size)};
}

TRect TKivScrollBar::IncrementRect() const {
  const TRect& r = FRect;
  const int size = DrawnSize();
  return FHorizontal ? TRect{KivSaturatedSum(r.Right, -size), r.Bottom, r.Right, KivSaturatedSum(r.Bottom, size)}
                     : TRect{KivSaturatedSum(r.Right, -size - 1), KivSaturatedSum(r.Bottom, -size), r.Right, r.Bottom};
}

TRect TKivScrollBar::ThumbRect() const {
  const TRect& r = FRect;
  if (FHorizontal) return TRect{FThumbStart, r.Bottom + 1, std::max(FThumbEnd, FThumbStart + 2), r.Bottom + DrawnSize() - 1};
  return TRect{r.Right - DrawnSize(), FThumbStart, r.Right, FThumbEnd};
}

std::vector<TPoint> TKivScrollBar::ArrowPoints(const TRect& box, bool decrement) const {
  const int s = DrawnSize(), a = s / 6;
  std::vector<TPoint> p;
  if (FHorizontal) {
    p = {{box.Left + a, box.Top + s / 2}, {box.Left + s - a, box.Top + a}, {box.Left + s - a, box.Bottom - a}};
    if (!decrement)
      for (TPoint& q : p) q.x = box.Left + box.Right - q.x;
  } else {
    p = {{box.Left + a, box.Top + s - 2 * a}, {box.Left + s / 2, box.Top + a}, {box.Left + s - a, box.Top + s - 2 * a}};
    if (!decrement)
      for (TPoint& q : p) q.y = box.Top + box.Bottom - q.y;
  }
  return p;
}

// ---------------------------------------------------------------- drawing

void TKivScrollBar::DrawArrow(const TRect& box, bool decrement) {
  TCanvas3D* canvas = ParentChart()->Canvas();
  const int last = TotalCount() - CurrentCount();
  const bool grey = decrement ? (FDecPressed || GetPosition() == 0) : (FIncPressed || GetPosition() == last);
  if (grey) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clGray);
  } else {
    canvas->AssignBrush(FArrowBrush.get());
  }
  canvas->Pen()->SetStyle(psClear);
  const std::vector<TPoint> p = ArrowPoints(box, decrement);
  canvas->Polygon(p.data(), int(p.size()) - 1);
}

void TKivScrollBar::Draw() {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D* canvas = chart->Canvas();
  const TRect main = MainRect();
  canvas->AssignBrush(Brush());
  canvas->AssignVisiblePen(Pen());
  if (FGradient->Visible()) {
    FGradient->Draw(canvas, main);
    canvas->Brush()->SetStyle(bsClear);
  }
  canvas->Rectangle(main);
  canvas->AssignBrush(Brush());
  canvas->Rectangle(DecrementRect());
  canvas->Rectangle(IncrementRect());
  DrawArrow(DecrementRect(), true);
  DrawArrow(IncrementRect(), false);
  FDecOutlined = FIncOutlined = false;

  const int total = TotalCount();
  if (total == 0) return;
  const int length = FHorizontal ? main.Right - main.Left : main.Bottom - main.Top;
  // Sizes from a file may be any integer: the thumb is placed from sums taken wide.
  const int track = KivDrawnPosition(length - 2 * int64_t(DrawnSize()));
  double ratio = 0;
  int thumb = 0;
  if (FThumb->Size() == 0) {
    ratio = double(track) / total;
    thumb = std::max(int(Round(CurrentCount() * ratio)), FMinThumbSize);
  } else {
    thumb = FThumb->Size();
    ratio = double(track) / std::max(1, total - CurrentCount() + 1);
  }
  FThumbStart = KivDrawnPosition((FHorizontal ? FRect.Left : FRect.Top) + Round(GetPosition() * ratio) + DrawnSize());
  FThumbEnd = KivDrawnPosition(int64_t(FThumbStart) + thumb + 1);
  TRect r = ThumbRect();
  if (FThumb->Image()->HasGraphic()) {
    canvas->StretchDraw(r, FThumb->Image()->Filtered());
  } else if (FThumb->Gradient()->Visible()) {
    FThumb->Gradient()->Draw(canvas, r);
  } else {
    canvas->AssignBrush(FThumb->Brush());
    canvas->Rectangle(r);
  }
  if (FBevel != bvNone) DrawBevel(canvas, FBevel, r, 1, 0);
}

void TKivScrollBar::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (event == cteAfterDraw && ParentChart() && ShouldDraw(FRect)) Draw();
}

// ---------------------------------------------------------------- mouse

void TKivScrollBar::ApplyScroll(double d, bool allowRepeat) {
  const int position = GetPosition();
  const int last = TotalCount() - CurrentCount();
  double value = 0;
  if (d >= 0) {
    value = position + d < last + 1 ? position + d : last;
  } else {
    if (position == 0) return;
    value = position + std::max(d, -double(position));
  }
  int rounded = int(Round(value));
  // A fraction of a step short of the next position still rounds onto it: never past the last.
  if (d >= 0 && rounded > last) rounded = last;
  SetPosition(rounded);
  if (OnScrolled) OnScrolled(this);
  if (allowRepeat && FAutoRepeat) {
    if (FTimer == nullptr) {
      FTimer = new QTimer();
      QObject::connect(FTimer, &QTimer::timeout, [this] {
        ProcessClick(FLast);
        if (FTimer && FTimer->interval() > 50) FTimer->setInterval(50);
      });
    }
    FTimer->setInterval(FInitialDelay);
    FTimer->start();
  }
}

void TKivScrollBar::ProcessClick(TPoint p) {
  FLast = p;
  FDragging = FDecPressed = FIncPressed = false;
  if (PointInRect(DecrementRect(), p)) {
    FDecPressed = true;
    ApplyScroll(-1, true);
  } else if (PointInRect(IncrementRect(), p)) {
    FIncPressed = true;
    ApplyScroll(1, true);
  } else if (PointInRect(ThumbRect(), p)) {
    FDragging = true;
  } else if (PointInRect(MainRect(), p)) {
    if (Along(p) < FThumbStart)
      ApplyScroll(-DeltaMain(), true);
    else if (Along(p) > FThumbEnd)
      ApplyScroll(DeltaMain(), true);
  }
}

void TKivScrollBar::OutlineArrow(bool decrement) {
  TCanvas3D* canvas = ParentChart()->Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(clWhite);
  canvas->Pen()->SetWidth(2);
  canvas->Pen()->SetMode(pmXor);
  sysutils::ScopeGuard copyMode([&] {
    canvas->Pen()->SetMode(pmCopy);
    canvas->Invalidate();
  });
  const std::vector<TPoint> p = ArrowPoints(decrement ? DecrementRect() : IncrementRect(), decrement);
  canvas->Polygon(p.data(), int(p.size()) - 1);
  (decrement ? FDecOutlined : FIncOutlined) = !(decrement ? FDecOutlined : FIncOutlined);
}

void TKivScrollBar::ProcessMove(TPoint p) {
  if (FDragging) {
    const double d = CalcDelta(Along(p), Along(FLast));
    if (std::abs(d) >= 1) {
      ApplyScroll(d, false);
      FLast = p;
    }
    return;
  }
  const bool overDec = PointInRect(DecrementRect(), p) && GetPosition() > 0;
  if (overDec != FDecOutlined) OutlineArrow(true);
  const bool overInc = PointInRect(IncrementRect(), p) && GetPosition() < TotalCount() - CurrentCount();
  if (overInc != FIncOutlined) OutlineArrow(false);
}

void TKivScrollBar::Release() {
  FDragging = FDecPressed = FIncPressed = false;
  if (FTimer) FTimer->stop();
  Repaint();
}

void TKivScrollBar::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TKivCustomTool::ChartMouseEvent(event, button, shift, x, y);
  if (ParentChart() == nullptr) return;
  switch (event) {
    case cmeDown:
      ProcessClick(TPoint{x, y});
      break;
    case cmeMove:
      ProcessMove(TPoint{x, y});
      break;
    case cmeUp:
      Release();
      break;
  }
}

void TKivScrollBar::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TKivScrollBar*>(source)) {
    FArrowBrush->Assign(s->FArrowBrush.get());
    FAutoRepeat = s->FAutoRepeat;
    Brush()->SetBackColor(s->BackColor());
    FBevel = s->FBevel;
    FDrawStyle = s->FDrawStyle;
    FGradient->Assign(s->FGradient.get());
    FInitialDelay = s->FInitialDelay;
    FMinThumbSize = s->FMinThumbSize;
    FSize = s->FSize;
    FThumb->Assign(s->FThumb.get());
  }
  TKivCustomTool::Assign(source);
}

// ================================================================ legend bar

KIV_PROPERTIES(TLegendScrollBar) {
  return {};
}

TLegendScrollBar::TLegendScrollBar(TComponent* owner) : TKivScrollBar(owner) {}

TLegendScrollBar::~TLegendScrollBar() {
  Hook(ParentChart(), false);
}

QString TLegendScrollBar::Description() const {
  return KivMsg_LegendScrollBar;
}

QString TLegendScrollBar::LongDescription() const {
  return KivMsg_LegendScrollDesc;
}

bool TLegendScrollBar::Paging() const {
  return ParentChart() && ParentChart()->MaxPointsPerPage() > 0;
}

int TLegendScrollBar::CurrentCount() {
  if (Paging()) return 1;
  // A bare axis panel has no legend to scroll.
  TCustomChart* chart = ParentChart() ? ParentChart()->AsChart() : nullptr;
  if (chart == nullptr) return 0;
  TChartLegend* legend = chart->Legend();
  return legend->LastValue() - legend->FirstValue() + 1;
}

int TLegendScrollBar::DeltaMain() {
  return Paging() ? 1 : TKivScrollBar::DeltaMain();
}

int TLegendScrollBar::GetPosition() {
  if (Paging()) return ParentChart()->Pages()->Current() - 1;
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  return chart ? chart->Legend()->FirstValue() : 0;
}

void TLegendScrollBar::SetPosition(int value) {
  if (Paging()) {
    ParentChart()->Pages()->SetCurrent(value + 1);
  } else if (auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr)) {
    chart->Legend()->SetFirstValue(value);
  }
}

int TLegendScrollBar::TotalCount() {
  if (Paging()) return ParentChart()->NumPages();
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  return chart ? chart->Legend()->TotalLegendItems() + chart->Legend()->FirstValue() : 0;
}

bool TLegendScrollBar::ShouldDraw(TRect& rect) {
  auto* chart = (ParentChart() ? ParentChart()->AsChart() : nullptr);
  if (chart == nullptr) return false;
  TChartLegend* legend = chart->Legend();
  const int items = legend->TotalLegendItems() + legend->FirstValue();
  if (!legend->ShouldDraw() || items == 0) return false;
  if (legend->LastValue() < 0) return false;
  if (DrawStyle() == dsWhenNeeded && legend->LastValue() + 1 >= items && legend->FirstValue() < 1) return false;
  SetHorizontalQuiet(!legend->GetVertical());
  rect = legend->ShapeBounds;
  return true;
}

void TLegendScrollBar::Hook(TCustomAxisPanel* panel, bool install) {
  auto* chart = panel ? panel->AsChart() : nullptr;
  if (chart == nullptr) return;
  TChartLegend* legend = chart->Legend();
  if (install) {
    legend->OnCalcSize = [this](TCustomChartLegend*, int& size) {
      TRect r;
      // The bar's size is a file's: the legend grows by no more than a picture shows.
      if (Active() && ShouldDraw(r)) size = KivDrawnPosition(int64_t(size) + Size() + 1);
    };
  } else {
    legend->OnCalcSize = nullptr;
  }
}

void TLegendScrollBar::SetParentChart(TCustomAxisPanel* chart) {
  if (chart == ParentChart()) {
    TKivScrollBar::SetParentChart(chart);
    return;
  }
  Hook(ParentChart(), false);
  TKivScrollBar::SetParentChart(chart);
  Hook(chart, true);
}

// ================================================================ registration

void RegisterKivLegendScrollBar() {
  RegisterClasses({TScrollBarThumb::StaticClass()});
  RegisterKivTools({TLegendScrollBar::StaticClass()});
}

void RegisterKivLegendScrollBarUnit() {
  RegisterKivLegendScrollBar();
}

void UnRegisterKivLegendScrollBarUnit() {
  UnRegisterKivTools({TLegendScrollBar::StaticClass()});
}
