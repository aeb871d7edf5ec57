// The tag cloud: each point is a word (its label) written in rows across the plot rectangle
// like running text, sized by its value and coloured through the palette.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "KivSurfa.h"

class TTagCloudSeries;
enum TTagCloudOrder { toText, toValue, toNone };
// Called with the canvas font already set for the tag, before it is measured and drawn.
using TDrawTagEvent = std::function<void(TTagCloudSeries* sender, int valueIndex)>;

class TTagCloudSeries : public TCustom3DPaletteSeries {
  KIV_CLASS(TTagCloudSeries, TCustom3DPaletteSeries)

 public:
  explicit TTagCloudSeries(TComponent* owner);
  ~TTagCloudSeries() override;

  TKivFont* Font() const { return FFont.get(); }
  void SetFont(const TKivFont* v) { FFont->Assign(v); }
  int TagSeparation() const { return FTagSeparation; }
  void SetTagSeparation(int v);
  QString Filter() const { return FFilter; }
  void SetFilter(const QString& v);
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }
  TNamedHandler<TDrawTagEvent> OnDrawTag;

  int AddTag(const QString& text, double value);
  void Sort(TTagCloudOrder order, TChartListOrder direction);
  bool ShouldDraw(int valueIndex) const;
  int GetTagFontSize(int valueIndex) const;
  // The screen rectangle of each point from the last drawing; empty when not laid out.
  TRect TagRect(int valueIndex) const;

  int CalcXPos(int index) override;
  int CalcYPos(int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  bool UseAxis() const override { return false; }
  void SetParentChart(TCustomAxisPanel* chart) override;
  void GalleryChanged3D(bool is3D) override;
  void PrepareLegendCanvas(int index, TColor& backColor, TBrushStyle& brushStyle) override;
  void Assign(const TPersistent* source) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  QString GetEditorClass() const override { return QStringLiteral("TTagCloudEditor"); }

 private:
  void DrawPlotBackground(TCanvas3D* c, const TRect& r);
  // The point after the last one laid out.
  int LayOutRows(TCanvas3D* c, const TRect& r);
  void PrepareTagFont(TCanvas3D* c, int index, bool reassign);

  std::unique_ptr<TKivFont> FFont;
  std::unique_ptr<TKivGradient> FGradient;
  int FTagSeparation = 5;
  QString FFilter;
  std::vector<TRect> FRects;
};
