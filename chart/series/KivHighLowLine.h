// The high-low line series: a vertical line per point from its high to its low value, with
// a symbol at each end; and its editor page.
#pragma once

#include <QPointer>
#include <memory>

#include "ErrorBar.h"
#include "KiEnginePointer.h"
#include "KivEdiSeri.h"

class THighLowLineSeries : public TBaseHighLowSeries {
  KIV_CLASS(THighLowLineSeries, TBaseHighLowSeries)

 public:
  explicit THighLowLineSeries(TComponent* owner);
  ~THighLowLineSeries() override;

  TSeriesPointer* HighPointer() const { return FHighPointer.get(); }
  void SetHighPointer(const TSeriesPointer* value) { FHighPointer->Assign(value); }
  TSeriesPointer* LowPointer() const { return FLowPointer.get(); }
  void SetLowPointer(const TSeriesPointer* value) { FLowPointer->Assign(value); }

  void DrawValue(const TChartDrawContext& context, int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  void CalcHorizMargins(int& left, int& right) override;
  void CalcVerticalMargins(int& top, int& bottom) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void PrepareForGallery(bool enabled) override;
  QString GetEditorClass() const override { return QStringLiteral("THighLowLineEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  void DrawEnd(TSeriesPointer* pointer, int x, int y);
  static bool PointerHit(const TSeriesPointer* pointer, int px, int py, int x, int y);
  std::unique_ptr<TSeriesPointer> FHighPointer;
  std::unique_ptr<TSeriesPointer> FLowPointer;
};

// The page: the lines' pen, the series colour and colour each point; the two end symbols get
// pages of their own as further tabs.
class THighLowLineEditor : public TKivEditorPage<THighLowLineSeries, TSeriesEditorPage> {
 public:
  explicit THighLowLineEditor(QWidget* owner = nullptr);
  ~THighLowLineEditor() override;

  TButtonPen* BPen;
  TButtonColor* BColor;
  QCheckBox* CBColorEach;
  QWidget* HighForm() const { return FHighForm; }
  QWidget* LowForm() const { return FLowForm; }
  void ColorEachClick();

 protected:
  void Load() override;

 private:
  THighLowLineSeries* FSeries = nullptr;
  QPointer<QWidget> FHighForm, FLowForm;
};
