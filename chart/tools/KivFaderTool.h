// The fader tool: fades the chart's picture in from a plain colour, or out to it, frame by
// frame from a timer of the program's event loop. It takes no part in normal drawing.
#pragma once

#include <QImage>
#include <memory>

#include "KivChart.h"
#include "NamedHandler.h"

class QTimer;

enum TFaderStyle { fsFadeIn, fsFadeOut };
extern const TEnumInfo FaderStyleInfo;

class TFaderTool : public TKivCustomTool {
  KIV_CLASS(TFaderTool, TKivCustomTool)

 public:
  explicit TFaderTool(TComponent* owner = nullptr);
  ~TFaderTool() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor v) { SetColorProperty(FColor, v); }
  // Milliseconds between the first and the second frame; 0 counts as 1.
  int InitialDelay() const { return FInitialDelay; }
  void SetInitialDelay(int v) { SetIntegerProperty(FInitialDelay, v); }
  // Percent of progress added per frame.
  double Speed() const { return FSpeed; }
  void SetSpeed(double v) { SetDoubleProperty(FSpeed, v); }
  TFaderStyle Style() const { return FStyle; }
  void SetStyle(TFaderStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    Repaint();
  }
  TNamedHandler<TNotifyEvent> OnStop;

  // Takes the chart's picture as it stands and runs the fade from progress 0.
  void Start();
  void Stop();
  bool Running() const;
  // One frame (what the timer runs).
  void DoFrame();
  double Progress() const { return FProgress; }
  // The last frame drawn, of the chart's size.
  const QImage& Frame() const { return FWork; }
  QTimer* Timer() const { return FTimer.get(); }

  QString GetEditorClass() const override { return "TFaderEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  // The chart as it is shown: its off-screen picture when the canvas keeps a current one,
  // else a fresh drawing of it.
  QImage ChartPicture();
  void TakeCurrentPicture();
  // Puts the frame where the chart is shown.
  void ShowFrame();
  TColor FColor = clBlack;
  int FInitialDelay = 100;
  double FSpeed = 3.0;
  TFaderStyle FStyle = fsFadeIn;
  double FProgress = 0;
  bool FFirstFrames = false;
  std::unique_ptr<QTimer> FTimer;
  QImage FSource;
  QImage FWork;
  // The chart's buffer as the last frame left it: a buffer that differs was drawn anew since.
  QImage FShown;
};
