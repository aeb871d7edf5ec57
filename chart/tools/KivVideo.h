// The video recording tool: once recording starts, every completed drawing of the chart is
// appended as one frame of a video file (the program's own AVI layer, ui::VideoWriter).
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "KivChart.h"
#include "NamedHandler.h"

namespace ui {
class VideoWriter;
struct BitmapInfoHeader;
}

class QWidget;

// Raises "AVI Error: " with a failed call's code as eight hexadecimal digits.
void AviCheck(uint32_t code);

class TVideoTool : public TKivCustomTool {
  KIV_CLASS(TVideoTool, TKivCustomTool)

 public:
  explicit TVideoTool(TComponent* owner = nullptr);
  ~TVideoTool() override;

  // A compressor's four-character code. Writes are ignored and it stays empty: recordings are
  // uncompressed, every frame the 32-bit pixels of the chart as drawn.
  QString Compression() const { return FCompression; }
  void SetCompression(const QString&) {}
  // 0..10000, stated with the stream (uncompressed frames do not use it).
  int CompressionQuality() const { return FCompressionQuality; }
  void SetCompressionQuality(int v) { FCompressionQuality = v; }
  QString FileName() const { return FFileName; }
  void SetFileName(const QString& v) { FFileName = v; }
  // Milliseconds per frame: the file plays at 1000 / FrameDuration frames per second.
  int FrameDuration() const { return FFrameDuration; }
  void SetFrameDuration(int v) { FFrameDuration = v; }
  TNamedHandler<TNotifyEvent> OnNewFrame;
  TNamedHandler<TNotifyEvent> OnStart;
  TNamedHandler<TNotifyEvent> OnStop;

  // Empties or creates the file and records every later drawing of the chart into it.
  void StartRecording(const QString& fileName);
  void StopRecording();
  bool IsRecording() const { return FRecording; }
  int Frames() const { return FFrames; }
  // Appends one picture. The first one sets the stream's frame size; later ones of another
  // size are scaled to it.
  void AddFrame(const QImage& picture);

  // The header a coder is asked about: the chart's size, 32 bits per pixel, uncompressed.
  void PrepareBitmapHeader(ui::BitmapInfoHeader& header) const;
  void GetCompressors(QStringList& list) const;
  // A compressor's options dialog: there are no compressors to set up.
  void ShowCompressorOptions(QWidget*) {}

  void ChartEvent(TChartToolEvent event) override;
  QString GetEditorClass() const override { return "TVideoToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 private:
  // The chart as just drawn.
  QImage ChartPicture();
  void InitStreamFormat(const QImage& picture);
  void Clean();
  QString FCompression;
  int FCompressionQuality = 8000;
  QString FFileName;
  int FFrameDuration = 50;
  std::unique_ptr<ui::VideoWriter> FWriter;
  int FFrames = 0;
  bool FRecording = false;
  bool FTakingPicture = false;
};
