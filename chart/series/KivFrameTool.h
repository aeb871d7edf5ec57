// The frame tool: a picture frame drawn round the whole chart panel, four sides cut from one
// vertical strip (a built-in moulding or a picture of one's own) and mitred at the corners, with
// an optional mat inside. It can widen the chart's margins so that the chart fits in the frame.
#pragma once

#include <memory>

#include "KivChart.h"

class TRotateFilter;

class TFrameTool : public TKivCustomTool {
  KIV_CLASS(TFrameTool, TKivCustomTool)

 public:
  explicit TFrameTool(TComponent* owner = nullptr);
  ~TFrameTool() override;

  // The strip of the left side, outer edge at the left.
  TKivPicture* Frame() const { return FFrame.get(); }
  void SetFrame(const TPicture* v);
  // Width of the mat in pixels; the mat shows when the brush is not clear.
  int Paspartou() const { return FPaspartou; }
  void SetPaspartou(int v);
  bool ResizeChart() const { return FResizeChart; }
  void SetResizeChart(bool v);
  // Width of the frame in pixels.
  int Size() const { return FSize; }
  void SetSize(int v);
  // 0: the picture in Frame; 1..7: a built-in moulding.
  int Style() const { return FStyle; }
  void SetStyle(int v);
  bool IsFrameStored() const { return FStyle == 0; }

  // The chart's margins make room for the frame (or go back to the defaults when the tool
  // had set them and resizing is off).
  void DoResizeChart();
  void SetParentChart(TCustomAxisPanel* chart) override;
  void ChartEvent(TChartToolEvent event) override;
  QString GetEditorClass() const override { return "TFrameToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  void Draw();
  std::unique_ptr<TKivPicture> FFrame;
  int FPaspartou = 16;
  bool FResizeChart = true;
  int FSize = 16;
  int FStyle = 0;
  bool FMarginsSet = false;
  std::unique_ptr<TRotateFilter> FRotate;
};
