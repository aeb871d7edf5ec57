// The data table: a grid of the series' values drawn along the chart's label axis, one row
// (or column, on a vertical axis) per series, with optional legend cells at the row starts.
#pragma once

#include <functional>
#include <memory>

#include "KivChart.h"

class TCustomChartLegend;

// The format of the legend cells at the start (or the far end) of the table's rows.
class TTableLegend : public TKivCustomShape {
  KIV_CLASS(TTableLegend, TKivCustomShape)

 public:
  explicit TTableLegend(TCustomKivPanel* panel = nullptr);
  ~TTableLegend() override;

  bool FontSeriesColor() const { return FFontSeriesColor; }
  void SetFontSeriesColor(bool v);
  bool OtherSide() const { return FOtherSide; }
  void SetOtherSide(bool v);
  TLegendSymbol* Symbol() const;
  void SetSymbol(const TLegendSymbol* v);

  void SetParent(TCustomKivPanel* panel) override;
  // Shape properties, FontSeriesColor and Symbol (not OtherSide).
  void Assign(const TPersistent* source) override;

 private:
  bool FFontSeriesColor = false;
  bool FOtherSide = false;
  // The symbol draws through a legend of the chart: this one is never drawn itself.
  std::unique_ptr<TCustomChartLegend> FSymbolHost;
};

class TDataTableTool;
using TDataTableFilterSeries =
    std::function<void(TDataTableTool* sender, TChartSeries* series, bool& accept)>;

class TDataTableTool : public TKivCustomTool {
  KIV_CLASS(TDataTableTool, TKivCustomTool)

 public:
  explicit TDataTableTool(TComponent* owner = nullptr);
  ~TDataTableTool() override;

  bool AutoPosition() const { return FAutoPosition; }
  void SetAutoPos(bool v) { SetBooleanProperty(FAutoPosition, v); }
  bool ClipText() const { return FClipText; }
  void SetClipText(bool v) { SetBooleanProperty(FClipText, v); }
  TChartPen* ColumnPen() const { return FColumnPen.get(); }
  void SetColumnPen(const TChartPen* v) { FColumnPen->Assign(v); }
  TKivFont* Font() const { return FFont.get(); }
  void SetFont(const TKivFont* v) { FFont->Assign(v); }
  bool Inverted() const { return FInverted; }
  void SetInverted(bool v) { SetBooleanProperty(FInverted, v); }
  int Left() const { return FLeft; }
  void SetLeft(int v) { SetIntegerProperty(FLeft, v); }
  int Top() const { return FTop; }
  void SetTop(int v) { SetIntegerProperty(FTop, v); }
  TTableLegend* Legend() const { return FLegend.get(); }
  // Copies into the tool's own legend (the tool frees only that one), the side included.
  void SetLegend(const TTableLegend* v);
  // The inherited pen, published under this name.
  TChartPen* RowPen() const { return Pen(); }
  void SetRowPen(const TChartPen* v) { SetPen(v); }

  // Stored by handler name, like every published event.
  TNamedHandler<TDataTableFilterSeries> OnFilterSeries;

  TCustomChart* Chart() const;
  // Active, without Z values, and accepted by OnFilterSeries.
  bool ValidSeries(int index);
  int VisibleSeriesCount();
  // The label axis of the first valid series; null when none is valid.
  TChartAxis* GuessAxis();
  int CalcMaxSeriesCount();
  QString ItemText(TChartSeries* series, int index);
  // One row's size across the axis.
  int CalcTableSize(TChartAxis* axis);
  int TableSize();
  int LegendWidth(int& symbolWidth);
  // The axes' labels-size hook: the room to reserve for the axis' labels.
  int CalcPosLabels(TChartAxis* axis, int size);
  void Draw();

  void ChartEvent(TChartToolEvent event) override;
  void SetParentChart(TCustomAxisPanel* chart) override;
  QString GetEditorClass() const override { return "TDataTableEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 private:
  struct TDrawState;
  int RowPos(const TDrawState& d, int index);
  int TextRow(const TDrawState& d, int index) const;
  void Separator(const TDrawState& d, int a);
  void ValueCell(const TDrawState& d, int t, int b, TChartSeries* series, int index);
  void DrawLegendColumn(const TDrawState& d, int a, int b);
  // Clears the chart's labels-size hook when it is this tool's.
  void ReleaseHook(TCustomAxisPanel* chart);

  bool FAutoPosition = true;
  bool FClipText = true;
  bool FInverted = false;
  int FLeft = 0;
  int FTop = 0;
  std::unique_ptr<TChartPen> FColumnPen;
  std::unique_ptr<TKivFont> FFont;
  std::unique_ptr<TTableLegend> FLegend;
};
