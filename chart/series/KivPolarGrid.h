// The polar grid: a circle divided into sectors around it and tracks outwards, each point one
// cell (sector, track) coloured by a value of its own. The colouring is a hidden palette
// series on a hidden chart of its own, refilled from the lowest and highest cell value before
// every drawing, so that the palette's range always spans the cells.
#pragma once

#include <array>
#include <memory>

#include "KivChart.h"
#include "KivPolar.h"
#include "KivSurfa.h"

class TPolarGridSeries;

// The palette series that colours a polar grid's cells.
class TPaletteSeries : public TCustom3DPaletteSeries {
  KIV_CLASS(TPaletteSeries, TCustom3DPaletteSeries)

 public:
  using TCustom3DPaletteSeries::TCustom3DPaletteSeries;
};

// The palette series' chart: whatever asks it to repaint repaints the polar grid instead.
class TSpecialChart : public TCustomChart {
  KIV_CLASS(TSpecialChart, TCustomChart)

 public:
  explicit TSpecialChart(TPolarGridSeries* grid);
  void Invalidate() override;
  // The grid is going: repaint requests go nowhere from now on.
  void Detach() { FGrid = nullptr; }

 private:
  TPolarGridSeries* FGrid;
};

// The palette settings of a polar grid, read from and written to its hidden palette series.
class TGridColorPalette : public TPersistent {
  KIV_CLASS(TGridColorPalette, TPersistent)

 public:
  explicit TGridColorPalette(TCustom3DPaletteSeries* series = nullptr) : FSeries(series) {}

  TColor StartColor() const { return FSeries->StartColor(); }
  void SetStartColor(TColor v) { FSeries->SetStartColor(v); }
  TColor MidColor() const { return FSeries->MidColor(); }
  void SetMidColor(TColor v) { FSeries->SetMidColor(v); }
  TColor EndColor() const { return FSeries->EndColor(); }
  void SetEndColor(TColor v) { FSeries->SetEndColor(v); }
  int LegendEvery() const { return FSeries->LegendEvery(); }
  void SetLegendEvery(int v) { FSeries->SetLegendEvery(v); }
  double PaletteMin() const { return FSeries->PaletteMin(); }
  void SetPaletteMin(double v) { FSeries->SetPaletteMin(v); }
  double PaletteStep() const { return FSeries->PaletteStep(); }
  void SetPaletteStep(double v) { FSeries->SetPaletteStep(v); }
  int PaletteSteps() const { return FSeries->PaletteSteps(); }
  void SetPaletteSteps(int v) { FSeries->SetPaletteSteps(v); }
  TKivPaletteStyle PaletteStyle() const { return FSeries->PaletteStyle(); }
  void SetPaletteStyle(TKivPaletteStyle v) { FSeries->SetPaletteStyle(v); }
  bool UseColorRange() const { return FSeries->UseColorRange(); }
  void SetUseColorRange(bool v) { FSeries->SetUseColorRange(v); }
  bool UsePalette() const { return FSeries->UsePalette(); }
  void SetUsePalette(bool v) { FSeries->SetUsePalette(v); }
  bool UsePaletteMin() const { return FSeries->UsePaletteMin(); }
  void SetUsePaletteMin(bool v) { FSeries->SetUsePaletteMin(v); }
  const TCustom3DPalette& GetPalette() const { return FSeries->Palette(); }
  void SetPalette(const TCustom3DPalette& v) { FSeries->SetPalette(v); }

  // Every setting above, from another palette object.
  void Assign(const TPersistent* source) override;

 private:
  TCustom3DPaletteSeries* FSeries;
};

class TPolarGridSeries : public TCustomPolarSeries {
  KIV_CLASS(TPolarGridSeries, TCustomPolarSeries)

 public:
  explicit TPolarGridSeries(TComponent* owner);
  ~TPolarGridSeries() override;

  bool Centered() const { return FCentered; }
  void SetCentered(bool v) { SetBooleanProperty(FCentered, v); }
  int NumSectors() const { return FNumSectors; }
  void SetNumSectors(int v) { SetIntegerProperty(FNumSectors, v); }
  int NumTracks() const { return FNumTracks; }
  void SetNumTracks(int v) { SetIntegerProperty(FNumTracks, v); }
  TChartValueList* CellValues() const { return FCellValues; }
  void SetCellValues(const TChartValueList* v) { SetChartValueList(FCellValues, v); }
  TGridColorPalette* Palette() const { return FPalette.get(); }
  void SetPalette(const TGridColorPalette* v) { FPalette->Assign(v); }
  // The hidden series that colours the cells.
  TCustom3DPaletteSeries* PaletteSeries() const { return FPaletteSeries.get(); }

  // Adds the cell (sector, track) with its value; the new point's index.
  int AddCell(int sector, int track, double value);
  // The cell's corners: outer ring at its two edges, then the inner ring (the centre for
  // track 0 and below) at the second edge and the first.
  void CellPolygon(int index, std::array<TPoint, 4>& points);
  TColor GetCellColor(double value) const;

  // The angle (degrees) of the first edge of a point's cell, turned round for clockwise labels.
  double InternalX(int index) const;
  int CalcXPos(int index) override;
  int CalcYPos(int index) override;
  int Clicked(const TChartDrawContext& context, int x, int y) override;
  using TChartSeries::Clicked;
  void DoBeforeDrawChart() override;
  void DoAfterDrawValues() override;
  void DrawValue(const TChartDrawContext& context, int index) override;
  void DrawPolarCircle(int halfWidth, int halfHeight, int z) override;
  QString GetCircleLabel(double angle, int index) override;
  int CountLegendItems() override;
  QString LegendString(int index, TLegendTextStyle style) override;
  TColor LegendItemColor(int index) const override;
  // A box in the palette entry's colour. The polar symbol, a line in the cell pen (or in the
  // colour of the cell of the same index), would show every palette entry alike or in a cell's
  // colour: a legend of the palette that cannot be read.
  void DrawLegendShape(int index, const TRect& rect) override;
  QString GetEditorClass() const override { return QStringLiteral("TPolarGridEditor"); }
  int AddSampleValues(int count, bool onlyMandatory = false) override;
  void PrepareForGallery(bool enabled) override;
  bool IsValidSourceOf(TChartSeries* series) override;
  void Assign(const TPersistent* source) override;

 private:
  // The screen point at a radius value and an angle (degrees).
  TPoint PolarPoint(double radiusValue, double angle) const;
  // The first edge's angle of the cell at sector; the second is one step further.
  double EdgeAngle(double sector) const;

  bool FCentered = true;
  int FNumSectors = 10;
  int FNumTracks = 10;
  std::unique_ptr<TGridColorPalette> FPalette;
  TChartValueList* FCellValues;
  std::unique_ptr<TSpecialChart> FSpecialChart;
  std::unique_ptr<TPaletteSeries> FPaletteSeries;
};

// Registers the polar grid in the gallery (done at start-up).
void RegisterKivPolarGrid();
