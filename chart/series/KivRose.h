// Two round series on the polar base that keep their gallery previews flat: the wind rose,
// whose circle labels are compass directions, and the analogue clock, a series that draws its
// hands at the current time and repaints itself every second.
#pragma once

#include <memory>

#include "DateTime.h"
#include "KivPolar.h"

class QTimer;

class TCustom2DPolarSeries : public TCustomPolarSeries {
  KIV_CLASS(TCustom2DPolarSeries, TCustomPolarSeries)

 public:
  using TCustomPolarSeries::TCustomPolarSeries;
  void PrepareForGallery(bool enabled) override;
  void GalleryChanged3D(bool is3D) override;
};

class TWindRoseSeries : public TCustom2DPolarSeries {
  KIV_CLASS(TWindRoseSeries, TCustom2DPolarSeries)

 public:
  explicit TWindRoseSeries(TComponent* owner);

  bool MirrorAngles() const { return FMirrorAngles; }
  void SetMirrorAngles(bool v) { SetBooleanProperty(FMirrorAngles, v); }
  bool MirrorLabels() const { return FMirrorLabels; }
  void SetMirrorLabels(bool v) { SetBooleanProperty(FMirrorLabels, v); }

  double GetxValue(int index) const override;
  QString GetCircleLabel(double angle, int index) override;
  QString GetEditorClass() const override { return QStringLiteral("TWindRoseEditor"); }
  void PrepareForGallery(bool enabled) override;
  QStringList CreateSubGallery() const override;
  void SetSubGallery(int index) override;
  void Assign(const TPersistent* source) override;

 private:
  bool FMirrorAngles = false;
  bool FMirrorLabels = false;
};

enum TClockSeriesStyle { cssDecimal, cssRoman };
extern const TEnumInfo ClockSeriesStyleInfo;

class TClockSeries;
using TClockSeriesGetTimeEvent = std::function<void(TClockSeries* sender, TDateTime& time)>;

class TClockSeries : public TCustom2DPolarSeries {
  KIV_CLASS(TClockSeries, TCustom2DPolarSeries)

 public:
  explicit TClockSeries(TComponent* owner);
  ~TClockSeries() override;

  TChartPen* PenHours() const { return FPenHours.get(); }
  void SetPenHours(const TChartPen* v) { FPenHours->Assign(v); }
  TChartPen* PenMinutes() const { return FPenMinutes.get(); }
  void SetPenMinutes(const TChartPen* v) { FPenMinutes->Assign(v); }
  TChartPen* PenSeconds() const { return FPenSeconds.get(); }
  void SetPenSeconds(const TChartPen* v) { FPenSeconds->Assign(v); }
  TClockSeriesStyle Style() const { return FStyle; }
  void SetStyle(TClockSeriesStyle v);
  // Ticks once a second while the series exists; each tick repaints.
  QTimer* Timer() const { return FTimer.get(); }

  // The local time now, as OnGetTime leaves it.
  TDateTime ClockTime();
  TNamedHandler<TClockSeriesGetTimeEvent> OnGetTime;

  QString GetCircleLabel(double angle, int index) override;
  QString GetEditorClass() const override { return QStringLiteral("TClockEditor"); }
  void SetParentChart(TCustomAxisPanel* chart) override;
  void Removed() override;
  void DoBeforeDrawValues(const TChartDrawContext& context) override;
  // The hands at the clock's time; the stored point is never drawn.
  void DrawAllValues(const TChartDrawContext& context) override;
  int CountLegendItems() override { return 1; }
  TColor LegendItemColor(int /*index*/) const override { return clNone; }
  QString LegendString(int index, TLegendTextStyle style) override;
  int NumSampleValues() const override { return 1; }
  void Assign(const TPersistent* source) override;

 private:
  void Tick();
  // The tip of a hand at angle (degrees) for a length factor.
  TPoint HandTip(double angle, double length) const;
  std::unique_ptr<TChartPen> FPenHours, FPenMinutes, FPenSeconds;
  TClockSeriesStyle FStyle = cssRoman;
  bool FOldAxesVisible = true;
  std::unique_ptr<QTimer> FTimer;
};

// Registers the wind rose and the clock in the gallery (done at start-up).
void RegisterKivRose();
