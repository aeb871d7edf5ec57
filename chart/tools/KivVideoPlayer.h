// The video player tool: a timer reads one frame after another of a video file (the program's
// own AVI layer, ui::VideoReader), runs the tool's filters over it and shows it as a picture of
// the chart: the chart's back image by default, or any other picture the caller names.
#pragma once

#include <QString>
#include <memory>

#include "KivChart.h"
#include "KivFilters.h"
#include "NamedHandler.h"

class QTimer;
class TPicture;

namespace ui {
class VideoReader;
}

class TVideoPlayerTool : public TKivCustomTool {
  KIV_CLASS(TVideoPlayerTool, TKivCustomTool)

 public:
  explicit TVideoPlayerTool(TComponent* owner = nullptr);
  ~TVideoPlayerTool() override;

  // Milliseconds between frames.
  int Delay() const;
  void SetDelay(int v);
  QString FileName() const { return FFileName; }
  void SetFileName(const QString& v) { FFileName = v; }
  // Run over every frame; not stored in chart files.
  TFilterItems* Filters() const { return FFilters.get(); }
  void SetFilters(const TFilterItems* v) { FFilters->Assign(v); }
  bool Loop() const { return FLoop; }
  void SetLoop(bool v) { FLoop = v; }
  TNamedHandler<TNotifyEvent> OnFrame;

  // Where the frames go; null means the chart's back image. A new target empties the old one.
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* v);

  // Opens FileName's video stream; raises "AVI Error: ..." when it cannot be read.
  void Open();
  // Closes the file.
  void Finish();
  // The first and the last frame index; -1 and -1 without an open stream.
  int GetStart() const;
  int GetEnd() const;
  // Reads frame index into bitmap, at the frame's size, and runs the filters over it.
  void GetFrame(int index, TBitmap* bitmap);
  std::unique_ptr<TBitmap> GetFrame(int index);

  void Play();
  void Pause();
  void Stop();
  bool Playing() const { return FPlaying; }
  bool Paused() const { return FPaused; }
  int CurrentFrame() const { return FCurrent; }
  // The frame shown last; null before the first.
  TBitmap* FrameBitmap() const { return FBitmap.get(); }
  QTimer* Timer() const { return FTimer.get(); }
  // One frame (what the timer runs).
  void TimerEvent();

  QString GetEditorClass() const override { return "TVideoPlayerEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 private:
  QString FFileName;
  std::unique_ptr<TFilterItems> FFilters;
  bool FLoop = false;
  TPicture* FPicture = nullptr;
  std::unique_ptr<QTimer> FTimer;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<ui::VideoReader> FReader;
  int FCurrent = 0;
  int FLast = 0;
  bool FPlaying = false;
  bool FPaused = false;
};
