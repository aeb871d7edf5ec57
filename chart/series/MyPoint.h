// Two standard series with one more pen each: the line-point series (a point series whose
// points also get lines across from the vertical axis and down to the horizontal axis) and the
// bar-join series (a bar series whose bar tops are joined by a line).
#pragma once

#include <memory>

#include "KivBar.h"
#include "KivSeries.h"

class TMyPointSeries : public TPointSeries {
  KIV_CLASS(TMyPointSeries, TPointSeries)

 public:
  explicit TMyPointSeries(TComponent* owner);
  ~TMyPointSeries() override;

  TChartPen* LinesPen() const { return FLinesPen.get(); }
  void SetLinesPen(const TChartPen* value) { FLinesPen->Assign(value); }

  void DrawValue(const TChartDrawContext& context, int index) override;
  QString GetEditorClass() const override { return QStringLiteral("TLinePointEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  // The lines across from the vertical axis and down to the horizontal one.
  void DrawLines(int index);
  std::unique_ptr<TChartPen> FLinesPen;
};

class TBarJoinSeries : public TBarSeries {
  KIV_CLASS(TBarJoinSeries, TBarSeries)

 public:
  explicit TBarJoinSeries(TComponent* owner);
  ~TBarJoinSeries() override;

  TChartPen* JoinPen() const { return FJoinPen.get(); }
  void SetJoinPen(const TChartPen* value) { FJoinPen->Assign(value); }

  void DoBeforeDrawChart() override;
  int NumSampleValues() const override { return 3; }
  void PrepareForGallery(bool enabled) override;
  QString GetEditorClass() const override { return QStringLiteral("TBarJoinEditor"); }
  void Assign(const TPersistent* source) override;

 protected:
  void DrawBar(int index, int startPos, int endPos) override;

 private:
  std::unique_ptr<TChartPen> FJoinPen;
  // The previous bar of the drawing in progress.
  TRect FOldBar{};
  bool FFirstBar = true;
};
