// The volume pipe: the values as consecutive sections of one horizontal pipe that narrows
// linearly from the left to the right end of the plot. Each section's area is its value's
// share of the pipe's area, so its right boundary solves a quadratic equation. In 3D each
// section is a cone piece whose depth shrinks as well.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "KiEngineSeries.h"
#include "KivDrawContext.h"
#include "KivFormat.h"

class TVolumePipeSeries : public TChartSeries {
  KIV_CLASS(TVolumePipeSeries, TChartSeries)

 public:
  explicit TVolumePipeSeries(TComponent* owner);
  ~TVolumePipeSeries() override;

  int ConePercent() const { return FConePercent; }
  void SetConePercent(int v) { SetIntegerProperty(FConePercent, v); }
  TChartPen* LinesPen() const { return FLinesPen.get(); }
  void SetLinesPen(const TChartPen* v) { FLinesPen->Assign(v); }
  TKivGradient* Gradient() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v) { FGradient->Assign(v); }

  using TQuad = std::array<TPoint, 4>;
  // The pipe outline from the plot rectangle: top-left, top-right, bottom-right, bottom-left.
  TQuad GetBoundingRectangle();
  int GetMaxMarkHeight();
  // The X offset from the pipe's left end of the right boundary of section index (after an
  // outline was computed).
  int CalcSegment(int index) const;
  // The outline and the sections of the last drawing; a null point has no section.
  const TQuad& Outline() const { return FOutline; }
  const std::optional<TQuad>& Section(int index) const;

  bool UseAxis() const override { return false; }
  void DoBeforeDrawChart() override;
  int NumSampleValues() const override { return 5; }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void DrawValue(const TChartDrawContext& /*context*/, int /*index*/) override {}
  void DrawAllValues(const TChartDrawContext& context) override;
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  QString GetEditorClass() const override { return QStringLiteral("TVolumePipeSeriesEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  void DrawSection(int index, const TQuad& quad, int previousX, int previousDrop, int drop, int& z0, int& z1);
  int FConePercent = 30;
  std::unique_ptr<TChartPen> FLinesPen;
  std::unique_ptr<TKivGradient> FGradient;
  // State of the last drawing.
  TQuad FOutline{};
  int FH0 = 0, FH1 = 0, FWidth = 0, FDrop = 0, FArea = 0;
  double FTotal = 0;
  std::vector<std::optional<TQuad>> FSections;

 protected:
};
