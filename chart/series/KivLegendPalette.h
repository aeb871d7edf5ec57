// The legend palette tool: a colour scale for a palette series (one band per palette entry or
// contour level, with an axis of the entry values) drawn at a rectangle of the host chart. The
// scale is a small chart of its own, painted onto the host's canvas after the host has drawn.
#pragma once

#include <memory>

#include "KivChart.h"
#include "KivPenDialog.h"
#include "KivToolSeriesEdit.h"

class QButtonGroup;
class QCheckBox;
class QSpinBox;
class QTabWidget;
class TFormKivAxis;
class TFormKivPanel;
class TLegendPaletteTool;

enum TLegendPaletteAxis { laDefault, laOther, laBoth };
extern const TEnumInfo LegendPaletteAxisInfo;

// The scale's chart: a repaint it asks for is a repaint of the host chart.
class TPaletteChart : public TChart {
  KIV_CLASS(TPaletteChart, TChart)

 public:
  explicit TPaletteChart(TComponent* owner = nullptr);
  TCustomAxisPanel* HostChart() const { return FHostChart; }
  void SetHostChart(TCustomAxisPanel* host) { FHostChart = host; }
  void Invalidate() override;

 private:
  TCustomAxisPanel* FHostChart = nullptr;
};

namespace KivLegendPalette {

// The scale series: each point is one band, from the previous point's value to its own.
class TPaletteSeries : public TChartSeries {
  KIV_CLASS(TPaletteSeries, TChartSeries)

 public:
  explicit TPaletteSeries(TComponent* owner = nullptr) : TChartSeries(owner) {}
  TLegendPaletteTool* Tool() const { return FTool; }
  void SetTool(TLegendPaletteTool* tool) { FTool = tool; }
  void DrawValue(const TChartDrawContext& context, int index) override;

 private:
  TLegendPaletteTool* FTool = nullptr;
};

}  // namespace KivLegendPalette

class TLegendPaletteTool : public TKivCustomToolSeries {
  KIV_CLASS(TLegendPaletteTool, TKivCustomToolSeries)

 public:
  explicit TLegendPaletteTool(TComponent* owner = nullptr);
  ~TLegendPaletteTool() override;

  TPaletteChart* Chart() const { return FChart.get(); }
  KivLegendPalette::TPaletteSeries* PaletteSeries() const { return FSeries.get(); }

  TLegendPaletteAxis Axis() const;
  void SetAxis(TLegendPaletteAxis v);
  TChartHiddenPen* Border() const;
  void SetBorder(const TChartHiddenPen* v);
  TColor Color() const;
  void SetColor(TColor v);
  TKivGradient* Gradient() const;
  void SetGradient(const TKivGradient* v);
  int Height() const { return FHeight; }
  void SetHeight(int v) { SetIntegerProperty(FHeight, v); }
  // Read from the left axis; written to all four.
  bool Inverted() const;
  void SetInverted(bool v);
  int Left() const { return FLeft; }
  void SetLeft(int v) { SetIntegerProperty(FLeft, v); }
  TKivUnits PositionUnits() const { return FPositionUnits; }
  void SetPositionUnits(TKivUnits v);
  TKivShadow* Shadow() const;
  void SetShadow(const TKivShadow* v);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool v) { SetBooleanProperty(FSmooth, v); }
  int Top() const { return FTop; }
  void SetTop(int v) { SetIntegerProperty(FTop, v); }
  bool Transparent() const;
  void SetTransparent(bool v);
  // Exchanges Width and Height and shows the axes of the new direction.
  bool Vertical() const { return FVertical; }
  void SetVertical(bool v);
  int Width() const { return FWidth; }
  void SetWidth(int v) { SetIntegerProperty(FWidth, v); }

  // The scale's rectangle in the host chart's pixels.
  TRect Bounds() const;
  // Refills the scale series from the source series' palette or contour levels.
  void FillScale();

  void SetSeries(TChartSeries* series) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return QStringLiteral("TLegendPaletteEditor"); }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  // The axes of the scale's direction are shown, the others hidden.
  void ShowAxes();
  std::unique_ptr<TPaletteChart> FChart;
  int FHeight = 200;
  int FLeft = 10;
  TKivUnits FPositionUnits = muPixels;
  bool FSmooth = false;
  int FTop = 10;
  bool FVertical = true;
  int FWidth = 100;
  std::unique_ptr<KivLegendPalette::TPaletteSeries> FSeries;
};

class TLegendPaletteEditor : public TKivEditorPage<TLegendPaletteTool, TSeriesToolEditor> {
 public:
  explicit TLegendPaletteEditor(QWidget* parent = nullptr);

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QWidget* TabPosition;
  QWidget* TabSize;
  QWidget* TabPanel;
  QWidget* TabAxes;
  TButtonPen* ButtonPen1;
  QButtonGroup* RGAxis;
  QCheckBox* CBTransp;
  QCheckBox* CBSmooth;
  QCheckBox* CBVertical;
  QCheckBox* CBInverted;
  TButtonPen* BBorder;
  QSpinBox* UDLeft;
  QSpinBox* UDTop;
  TComboFlat* CBUnits;
  QSpinBox* UDWidth;
  QSpinBox* UDHeight;

  void FormShow() override;
  TLegendPaletteTool* PaletteTool() const { return FTool; }
  TFormKivPanel* PanelPage() const { return FPanelPage; }
  TFormKivAxis* AxisPage() const { return FAxisPage; }

 private:
  void PageChange();
  void LimitPosition();
  TLegendPaletteTool* FTool = nullptr;
  // Set until the first show has ended: the handlers write nothing while the controls load.
  bool FLoading = true;
  TFormKivPanel* FPanelPage = nullptr;
  TFormKivAxis* FAxisPage = nullptr;
};

// The tool, registered for the gallery and for chart files.
void RegisterKivLegendPalette();
