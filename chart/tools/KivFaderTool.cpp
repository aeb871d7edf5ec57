#include "KivFaderTool.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "KivToolsUnits.h"

const TEnumInfo FaderStyleInfo("TFaderStyle", {"fsFadeIn", "fsFadeOut"});

namespace {
constexpr double kLeastSpeed = 0.1;
}  // namespace

KIV_PROPERTIES(TFaderTool) {
  return {
      PropColor("Color", &Self::Color, &Self::SetColor, clBlack),
      PropInt("InitialDelay", &Self::InitialDelay, &Self::SetInitialDelay, 100),
      PropFloat("Speed", &Self::Speed, &Self::SetSpeed).NoDefault(),
      PropEnum("Style", &Self::Style, &Self::SetStyle, FaderStyleInfo, fsFadeIn),
      PropMethod("OnStop", &Self::OnStop),
  };
}

TFaderTool::TFaderTool(TComponent* owner) : TKivCustomTool(owner) {}

TFaderTool::~TFaderTool() {
  FTimer.reset();
}

QString TFaderTool::Description() const {
  return KivMsg_Fader;
}

QString TFaderTool::LongDescription() const {
  return KivMsg_FaderDesc;
}

bool TFaderTool::Running() const {
  return FTimer && FTimer->isActive();
}

QImage TFaderTool::ChartPicture() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return QImage();
  TCanvas3D* canvas = chart->Canvas();
  if (canvas->Supports(cfOffscreenBuffer)) {
    auto* buffered = dynamic_cast<TKivCanvas3D*>(canvas);
    if (buffered && !buffered->ImageStale && buffered->BufferImage() && !buffered->BufferImage()->isNull())
      return buffered->BufferImage()->copy();
  }
  // A chart that keeps no current picture is drawn once for the whole fade.
  std::unique_ptr<TBitmap> bitmap(chart->KivCreateBitmap());
  return bitmap ? bitmap->Image() : QImage();
}

void TFaderTool::Start() {
  if (!FTimer) {
    FTimer = std::make_unique<QTimer>();
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { DoFrame(); });
  }
  FTimer->stop();
  FSource = ChartPicture();
  FShown = QImage();
  FProgress = 0;
  FFirstFrames = true;
  FTimer->setInterval(1);
  FTimer->start();
}

void TFaderTool::Stop() {
  if (FTimer) FTimer->stop();
  if (OnStop) OnStop(this);
}

void TFaderTool::ShowFrame() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  auto* buffered = dynamic_cast<TKivCanvas3D*>(chart->Canvas());
  QImage* shown = buffered && !buffered->ImageStale ? buffered->BufferImage() : nullptr;
  if (shown == nullptr || shown->isNull()) return;
  QPainter painter(shown);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, FWork);
  painter.end();
  FShown = shown->copy();
  // The window shows the buffer again without the chart being drawn anew.
  if (QWidget* host = chart->Host()) host->update();
}

// The chart's picture as it stands now. Frames are drawn into the chart's buffer, so a buffer
// that still holds the last frame is not the chart's picture: the one taken before stays.
void TFaderTool::TakeCurrentPicture() {
  TCustomAxisPanel* chart = ParentChart();
  auto* buffered = chart ? dynamic_cast<TKivCanvas3D*>(chart->Canvas()) : nullptr;
  const QImage* now = buffered && !buffered->ImageStale ? buffered->BufferImage() : nullptr;
  if (now == nullptr || now->isNull() || (!FShown.isNull() && *now == FShown)) return;
  FSource = now->copy();
}

void TFaderTool::DoFrame() {
  if (FTimer) FTimer->stop();
  TakeCurrentPicture();
  if (FSource.isNull()) {
    Stop();
    return;
  }
  if (FWork.size() != FSource.size()) FWork = QImage(FSource.size(), QImage::Format_RGB888);
  FWork.fill(ColorToQColor(FColor));
  const double transparency = FStyle == fsFadeIn ? 100 - FProgress : FProgress;
  QImage source = FSource;
  KivBlendBitmaps(transparency, source, FWork, TPoint{0, 0});
  ShowFrame();
  if (FProgress >= 100) {
    Stop();
    return;
  }
  // A speed of 0 or less (or not a number) would never finish, the timer running for ever:
  // the least step the editor offers stands in. Any speed above 0 is taken as it is.
  const double step = FSpeed > 0 ? FSpeed : kLeastSpeed;
  FProgress = std::min(100.0, FProgress + step);
  if (FFirstFrames) {
    if (FTimer->interval() == 1)
      FTimer->setInterval(std::max(1, FInitialDelay));
    else {
      FFirstFrames = false;
      FTimer->setInterval(1);
    }
  }
  FTimer->start();
}

void TFaderTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TFaderTool*>(source)) {
    FColor = s->FColor;
    FInitialDelay = s->FInitialDelay;
    FSpeed = s->FSpeed;
    FStyle = s->FStyle;
  }
  TKivCustomTool::Assign(source);
}

// ================================================================ registration

void RegisterKivFaderToolUnit() {
  RegisterKivTools({TFaderTool::StaticClass()});
}

void UnRegisterKivFaderToolUnit() {
  UnRegisterKivTools({TFaderTool::StaticClass()});
}
