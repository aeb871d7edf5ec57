#include "KivFrameTool.h"

#include "ImageBar.h"
#include "KiEnginePanel.h"
#include "KivFilters.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"
#include "KivDrawLimits.h"

namespace {
// The side strip is stretched to the frame's width and the chart's height: a size from a file
// could ask for gigabytes, and a strip of a quarter gigabyte took seconds to turn at each paint.
// 16 million pixels still hold a frame far wider than any screen.
constexpr int64_t kMostStripPixels = int64_t{1} << 24;
}  // namespace

KIV_PROPERTIES(TFrameTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("Frame", &Self::Frame, &Self::SetFrame).Stored(&Self::IsFrameStored),
      PropInt("Paspartou", &Self::Paspartou, &Self::SetPaspartou, 0).NoDefault(),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropBool("ResizeChart", &Self::ResizeChart, &Self::SetResizeChart, true),
      PropInt("Size", &Self::Size, &Self::SetSize, 16),
      PropInt("Style", &Self::Style, &Self::SetStyle, 1),
  };
}

TFrameTool::TFrameTool(TComponent* owner) : TKivCustomTool(owner) {
  FFrame = std::make_unique<TKivPicture>();
  FFrame->OnChange = [this] { Repaint(); };
  FRotate = std::make_unique<TRotateFilter>();
  {
    // No mat at first: a clear brush with a white back colour.
    auto quiet = sysutils::ScopedAssign(Brush()->OnChange, TNotifyCallback{});
    Brush()->SetBackColor(clWhite);
    Brush()->SetStyle(bsClear);
  }
  // The brush decides whether the mat takes room; the pen only repaints.
  Brush()->OnChange = [this] {
    DoResizeChart();
    Repaint();
  };
  SetStyle(1);
}

TFrameTool::~TFrameTool() = default;

QString TFrameTool::Description() const {
  return KivMsg_FrameTool;
}

QString TFrameTool::LongDescription() const {
  return KivMsg_FrameToolDesc;
}

void TFrameTool::SetFrame(const TPicture* v) {
  FFrame->Assign(v);
}

void TFrameTool::SetStyle(int v) {
  SetIntegerProperty(FStyle, v);
  if (FStyle != 0) LoadPictureFromResourceName(FFrame.get(), QStringLiteral("KivFrame%1").arg(FStyle));
}

void TFrameTool::SetPaspartou(int v) {
  SetIntegerProperty(FPaspartou, v);
  DoResizeChart();
}

void TFrameTool::SetResizeChart(bool v) {
  SetBooleanProperty(FResizeChart, v);
  DoResizeChart();
}

void TFrameTool::SetSize(int v) {
  SetIntegerProperty(FSize, v);
  DoResizeChart();
}

void TFrameTool::SetParentChart(TCustomAxisPanel* chart) {
  TKivCustomTool::SetParentChart(chart);
  if (ParentChart() == nullptr || HasState(csDestroying)) return;
  DoResizeChart();
  Repaint();
}

void TFrameTool::DoResizeChart() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  const int s = FSize + (Brush()->Style() != bsClear ? FPaspartou : 0);
  if (FResizeChart) {
    chart->SetMarginUnits(muPixels);
    chart->SetMarginLeft(s);
    chart->SetMarginTop(s);
    chart->SetMarginRight(s);
    chart->SetMarginBottom(s);
    FMarginsSet = true;
  } else if (FMarginsSet) {
    chart->SetMarginUnits(muPercent);
    chart->SetMarginLeft(3);
    chart->SetMarginTop(4);
    chart->SetMarginRight(3);
    chart->SetMarginBottom(4);
    FMarginsSet = false;
  }
}

void TFrameTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TFrameTool*>(source)) {
    FFrame->Assign(s->FFrame.get());
    FPaspartou = s->FPaspartou;
    FResizeChart = s->FResizeChart;
    FSize = s->FSize;
    FStyle = s->FStyle;
  }
  TKivCustomTool::Assign(source);
}

void TFrameTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (event == cteAfterDraw && ParentChart() != nullptr) Draw();
}

void TFrameTool::Draw() {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D* canvas = chart->Canvas();
  int W = chart->Width(), H = chart->Height();
  // The shadow's room is taken off whichever way it falls: a shadow cast up or left (a negative
  // size) taken off as it stands would widen the frame past the panel, and its right and bottom
  // sides would be drawn outside it, unseen.
  if (chart->Shadow()->Visible()) {
    W -= 2 * std::abs(KivDrawnOffset(chart->Shadow()->HorizSize()));
    H -= 2 * std::abs(KivDrawnOffset(chart->Shadow()->VertSize()));
  }
  // A frame wider than half the chart still draws: its sides overlap as their clips say. Sizes
  // from a file are bounded only so that sums with them stay in range.
  const int s = KivDrawnPosition(FSize);
  const int m = KivDrawnPosition(int64_t{s} + KivDrawnPosition(FPaspartou));

  if (Brush()->Style() != bsClear) {
    canvas->AssignBrush(Brush(), Brush()->Color(), Brush()->BackColor());
    canvas->Pen()->SetStyle(psClear);
    canvas->Rectangle(s, s, W - s, m);
    canvas->Rectangle(s, H - m, W - s, H - s);
    canvas->Rectangle(s, s, m, H - s);
    canvas->Rectangle(W - m, s, W - s, H - s);
    canvas->AssignVisiblePen(Pen());
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(m - 1, m - 1, W - m, H - m);
  }

  const TGraphic* strip = FFrame->HasGraphic() ? FFrame->Filtered() : nullptr;
  // No strip to cut for a frame without width or a chart without height, nor for one too large
  // to hold.
  if (s <= 0 || H <= 0 || W <= 0 || int64_t{s} * H > kMostStripPixels || strip == nullptr || strip->Empty())
    return;
  TBitmap work(strip->Image().scaled(s, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  work.Make24();
  auto side = [&](std::initializer_list<TPoint> clip, const TRect& r) {
    const std::vector<TPoint> p(clip);
    canvas->ClipPolygon(p.data(), int(p.size()) - 1, int(p.size()), false);
    canvas->StretchDraw(r, &work);
    canvas->UnClipRectangle();
  };
  side({{0, 0}, {s, s}, {s, H - s}, {0, H}}, TRect{0, 0, s, H});
  TReverseFilter().Apply(&work);
  side({{W, 0}, {W - s, s}, {W - s, H - s}, {W, H}}, TRect{W - s, 0, W, H});
  FRotate->Angle = 270;
  FRotate->Apply(&work);
  side({{0, 0}, {W, 0}, {W - s, s}, {s, s}}, TRect{0, 0, W, s});
  FRotate->Angle = 180;
  FRotate->Apply(&work);
  side({{0, H}, {W, H}, {W - s, H - s}, {s, H - s}}, TRect{0, H - s, W, H});
}

// ================================================================ registration

void RegisterKivFrameToolUnit() {
  RegisterKivTools({TFrameTool::StaticClass()});
}

void UnRegisterKivFrameToolUnit() {
  UnRegisterKivTools({TFrameTool::StaticClass()});
}
