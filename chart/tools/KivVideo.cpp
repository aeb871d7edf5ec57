#include "KivVideo.h"

#include <QPainter>
#include <algorithm>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "VideoFile.h"
#include "KivToolsUnits.h"

void AviCheck(uint32_t code) {
  if (code != ui::vidOk) throw ChartException(ui::VideoErrorText(code));
}

KIV_PROPERTIES(TVideoTool) {
  return {
      PropStr("Compression", &Self::Compression, &Self::SetCompression),
      PropInt("CompressionQuality", &Self::CompressionQuality, &Self::SetCompressionQuality, 8000),
      PropStr("FileName", &Self::FileName, &Self::SetFileName),
      PropInt("FrameDuration", &Self::FrameDuration, &Self::SetFrameDuration, 50),
      PropMethod("OnNewFrame", &Self::OnNewFrame),
      PropMethod("OnStart", &Self::OnStart),
      PropMethod("OnStop", &Self::OnStop),
  };
}

TVideoTool::TVideoTool(TComponent* owner) : TKivCustomTool(owner) {}

TVideoTool::~TVideoTool() {
  // A file that cannot be finished (a full disk) must not take the program down with the tool.
  try {
    if (FRecording) StopRecording();
  } catch (...) {
  }
  try {
    Clean();
  } catch (...) {
  }
}

QString TVideoTool::Description() const {
  return KivMsg_VideoTool;
}

QString TVideoTool::LongDescription() const {
  return KivMsg_VideoToolDesc;
}

void TVideoTool::StartRecording(const QString& fileName) {
  if (FRecording) StopRecording();
  FFileName = fileName;
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) return;
  auto writer = std::make_unique<ui::VideoWriter>();
  AviCheck(writer->Create(fileName, std::max(1, chart->Width()), std::max(1, chart->Height()), 1000,
                          uint32_t(std::max(1, FFrameDuration)), FCompressionQuality));
  FWriter = std::move(writer);
  FFrames = 0;
  FRecording = true;
  if (OnStart) OnStart(this);
}

void TVideoTool::Clean() {
  if (!FWriter) return;
  const uint32_t code = FWriter->Close();
  FWriter.reset();
  AviCheck(code);
}

void TVideoTool::StopRecording() {
  try {
    Clean();
  } catch (...) {
    FRecording = false;  // the file is gone either way: nothing is recording any more
    throw;
  }
  FRecording = false;
  if (OnStop) OnStop(this);
}

void TVideoTool::InitStreamFormat(const QImage& picture) {
  AviCheck(FWriter->SetFormat(picture.width(), picture.height()));
}

void TVideoTool::AddFrame(const QImage& picture) {
  if (!FWriter) return;
  if (FFrames == 0) InitStreamFormat(picture);
  AviCheck(FWriter->AddFrame(picture));
  ++FFrames;
  if (OnNewFrame) OnNewFrame(this);
}

QImage TVideoTool::ChartPicture() {
  TCustomAxisPanel* chart = ParentChart();
  TCanvas3D* canvas = chart->Canvas();
  const int w = std::max(1, chart->Width()), h = std::max(1, chart->Height());
  if (QImage* pixels = canvas->RasterBuffer()) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, *pixels);
    return image;
  }
  // A drawing on a device without pixels (a metafile, a printer) is drawn once more for the frame.
  auto busy = sysutils::ScopedAssign(FTakingPicture, true);
  std::unique_ptr<TBitmap> bitmap(chart->KivCreateBitmap());
  return bitmap ? bitmap->Image() : QImage();
}

void TVideoTool::ChartEvent(TChartToolEvent event) {
  TKivCustomTool::ChartEvent(event);
  if (!FRecording || event != cteAfterDraw || FTakingPicture || !ParentChart()) return;
  try {
    AddFrame(ChartPicture());
  } catch (...) {
    // A file that cannot take the frame ends the recording; what was written stays playable.
    try {
      StopRecording();
    } catch (...) {
    }
    throw;
  }
}

void TVideoTool::PrepareBitmapHeader(ui::BitmapInfoHeader& header) const {
  const TCustomAxisPanel* chart = ParentChart();
  header = ui::BitmapInfoHeader{};
  header.Width = chart ? chart->Width() : 0;
  header.Height = chart ? chart->Height() : 0;
  header.Planes = 1;
  header.BitCount = 32;
  header.Compression = 0;
  header.SizeImage = 0;
  header.XPelsPerMeter = 1;
  header.YPelsPerMeter = 1;
}

void TVideoTool::GetCompressors(QStringList& list) const {
  list.clear();
  list.append(KivMsg_NoCompression);
  // The header the compressors would be asked about; there is no compressor to ask here.
  ui::BitmapInfoHeader header;
  PrepareBitmapHeader(header);
}

void RegisterKivVideoUnit() {
  RegisterKivTools({TVideoTool::StaticClass()});
}

void UnRegisterKivVideoUnit() {
  UnRegisterKivTools({TVideoTool::StaticClass()});
}
