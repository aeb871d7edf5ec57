// The lighting filter (darkens a picture with the distance from a light point) and the
// lighting tool that runs it over the whole chart picture after every drawing.
#pragma once

#include <memory>

#include "KivChart.h"
#include "KivFilters.h"

enum TLightStyle { lsLinear, lsSpotLight };
extern const TEnumInfo LightStyleInfo;

class TLightFilter : public TKivFilter {
  KIV_CLASS(TLightFilter, TKivFilter)

 public:
  explicit TLightFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  int Factor = 10;
  int Left = -1;  // -1: the picture's horizontal centre
  TLightStyle Style = lsLinear;
  int Top = -1;  // -1: the vertical centre

  // How much the pixel at (x, y) is darkened in each channel, for a picture w by h.
  int Darkening(int x, int y, int w, int h) const;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override;
  const char* FilterClassName() const override { return "TLightFilter"; }
  std::unique_ptr<TKivFilter> NewSame() const override { return std::make_unique<TLightFilter>(); }
  void Assign(const TPersistent* src) override;
};

class TLightTool : public TKivCustomTool {
  KIV_CLASS(TLightTool, TKivCustomTool)

 public:
  explicit TLightTool(TComponent* owner = nullptr);
  ~TLightTool() override;

  int Factor() const { return FFilter->Factor; }
  void SetFactor(int v) { SetIntegerProperty(FFilter->Factor, v); }
  int Left() const { return FFilter->Left; }
  void SetLeft(int v) { SetIntegerProperty(FFilter->Left, v); }
  TLightStyle Style() const { return FFilter->Style; }
  void SetStyle(TLightStyle v);
  int Top() const { return FFilter->Top; }
  void SetTop(int v) { SetIntegerProperty(FFilter->Top, v); }
  bool FollowMouse() const { return FFollowMouse; }
  void SetFollowMouse(bool v) { FFollowMouse = v; }
  TLightFilter* Filter() const { return FFilter.get(); }

  // Darkens the chart's picture and draws it back; nothing on a metafile.
  void Iluminate();

  void SetParentChart(TCustomAxisPanel* chart) override;
  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TLightToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 private:
  std::unique_ptr<TLightFilter> FFilter;
  std::unique_ptr<TBitmap> FBitmap;
  bool FFollowMouse = false;
  bool FIluminating = false;
};
