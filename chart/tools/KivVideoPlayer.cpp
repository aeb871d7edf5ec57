#include "KivVideoPlayer.h"

#include <QTimer>
#include <algorithm>

#include "KivPanelExt.h"
#include "KivProCo.h"
#include "KivVideo.h"
#include "VideoFile.h"
#include "KivToolsUnits.h"

namespace {
const QString kErrorFrameOpen = QStringLiteral("Error GetFrameOpen AVI file stream");
const QString kErrorFrame = QStringLiteral("Error GetFrame AVI file stream");
}  // namespace

KIV_PROPERTIES(TVideoPlayerTool) {
  return {
      PropInt("Delay", &Self::Delay, &Self::SetDelay, 1),
      PropStr("FileName", &Self::FileName, &Self::SetFileName),
      // Applied to the frames only; chart files do not keep them.
      PropObject("Filters", &Self::Filters, &Self::SetFilters).NotStored(),
      PropBool("Loop", &Self::Loop, &Self::SetLoop, false),
      PropMethod("OnFrame", &Self::OnFrame),
  };
}

TVideoPlayerTool::TVideoPlayerTool(TComponent* owner)
    : TKivCustomTool(owner), FFilters(std::make_unique<TFilterItems>()), FTimer(std::make_unique<QTimer>()) {
  FTimer->setInterval(1);
  QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { TimerEvent(); });
}

TVideoPlayerTool::~TVideoPlayerTool() {
  FTimer.reset();
  Finish();
}

QString TVideoPlayerTool::Description() const {
  return KivMsg_VideoPlayerTool;
}

QString TVideoPlayerTool::LongDescription() const {
  return KivMsg_VideoPlayerToolDesc;
}

int TVideoPlayerTool::Delay() const {
  return FTimer->interval();
}

void TVideoPlayerTool::SetDelay(int v) {
  FTimer->setInterval(std::max(0, v));
}

void TVideoPlayerTool::SetPicture(TPicture* v) {
  if (FPicture == v) return;
  if (FPicture) FPicture->SetGraphic(nullptr);
  FPicture = v;
}

void TVideoPlayerTool::Open() {
  Finish();
  auto reader = std::make_unique<ui::VideoReader>();
  const uint32_t opened = reader->Open(FFileName);
  // The file and its video stream were read, but there is no decoder for the stream's coding:
  // what fails is getting a frame reader for it.
  if (opened == ui::vidUnsupported) throw ChartException(kErrorFrameOpen);
  AviCheck(opened);
  // A stream without frames opens too: its first frame is what cannot be read.
  FReader = std::move(reader);
}

void TVideoPlayerTool::Finish() {
  FReader.reset();
}

int TVideoPlayerTool::GetStart() const {
  return FReader ? 0 : -1;
}

int TVideoPlayerTool::GetEnd() const {
  return FReader ? GetStart() + FReader->FrameCount() - 1 : GetStart();
}

void TVideoPlayerTool::GetFrame(int index, TBitmap* bitmap) {
  QImage frame = FReader ? FReader->Frame(index) : QImage();
  if (frame.isNull()) {
    FTimer->stop();
    throw ChartException(kErrorFrame);
  }
  *bitmap = TBitmap(frame);
  bitmap->Make24();
  FFilters->ApplyTo(bitmap);
}

std::unique_ptr<TBitmap> TVideoPlayerTool::GetFrame(int index) {
  auto bitmap = std::make_unique<TBitmap>();
  GetFrame(index, bitmap.get());
  return bitmap;
}

void TVideoPlayerTool::Play() {
  // Going on ends the pause: a flag left on would report a paused player while frames run.
  // Only a pause of what plays can go on: after a pause of nothing (no file open) the timer
  // would read from no stream and fail on its first frame instead of playing the file.
  if (FPaused && FPlaying) {
    FPaused = false;
    FTimer->start();
    return;
  }
  if (FPlaying) return;
  Open();
  FCurrent = GetStart();
  FPlaying = true;
  FPaused = false;
  FTimer->start();
  FLast = GetEnd();
}

void TVideoPlayerTool::Pause() {
  FTimer->stop();
  FPaused = true;
}

void TVideoPlayerTool::Stop() {
  if (!FPlaying) return;
  FTimer->stop();
  Finish();
  FPlaying = false;
  FPaused = false;
}

void TVideoPlayerTool::TimerEvent() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  GetFrame(FCurrent, FBitmap.get());
  TCustomKivPanelExtended* chart = ParentChart();
  if (FPicture) {
    FPicture->SetGraphic(FBitmap.get());
  } else if (chart) {
    chart->GetBackImage()->SetGraphic(FBitmap.get());
    // Played into the back image by default, the frames replace the panel's gradient; a picture
    // named as the target, even the back image, leaves the chart's background as it is.
    TKivGradient* gradient = chart->GradientIfAny();
    if (!chart->BackImageInside() && gradient && gradient->Visible()) gradient->SetVisible(false);
  }
  Repaint();
  if (OnFrame) OnFrame(this);
  if (FCurrent < FLast)
    ++FCurrent;
  else if (FLoop)
    FCurrent = GetStart();
  else
    Stop();
}

void RegisterKivVideoPlayerUnit() {
  RegisterKivTools({TVideoPlayerTool::StaticClass()});
}

void UnRegisterKivVideoPlayerUnit() {
  UnRegisterKivTools({TVideoPlayerTool::StaticClass()});
}
