// A scroll bar bound to a chart: moving the thumb scrolls one or two axes through the full
// range of their data, or turns the chart's pages; zooming, scrolling and page changes of
// the chart move the thumb.
#pragma once

#include <QScrollBar>
#include <memory>

#include "ControlSettings.h"
#include "KivChart.h"
#include "NamedHandler.h"

class TFreeLink;

enum TScrollBarAxis { sbDefault, sbOther, sbBoth };
enum TScrollBarKind { sbHorizontal, sbVertical };
extern const TEnumInfo ScrollBarAxisInfo;
extern const TEnumInfo ScrollBarKindInfo;

class TChartScrollBar : public QScrollBar, public TComponent {
  KIV_CLASS(TChartScrollBar, TComponent)

 public:
  explicit TChartScrollBar(QWidget* parent = nullptr);
  ~TChartScrollBar() override;

  // Kept for the stream and the program; the parent window's layout places the bar.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign v) { FAlign = v; }
  TScrollBarAxis Axis() const { return FAxis; }
  void SetAxis(TScrollBarAxis v) { FAxis = v; }
  TCustomChart* Chart() const { return FChart; }
  // Takes over the chart's OnPageChange, OnScroll, OnZoom and OnUndoZoom (calling the
  // previous handlers after its own work) and gives them back when unbound.
  void SetChart(TCustomChart* chart);
  bool Inverted() const { return FInverted; }
  void SetInverted(bool v);
  TScrollBarKind Kind() const { return orientation() == Qt::Horizontal ? sbHorizontal : sbVertical; }
  void SetKind(TScrollBarKind v) { setOrientation(v == sbHorizontal ? Qt::Horizontal : Qt::Vertical); }
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool v) { setEnabled(v); }

  // The scroll range in its own units: the thumb's leading edge runs from Min to
  // Max - PageSize + 1.
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  int PageSize() const { return FPageSize; }
  int LargeChange() const { return FLargeChange; }
  int SmallChange() const { return FSmallChange; }
  void SetMin(int v) { SetParams(FPosition, v, FMax); }
  void SetMax(int v) { SetParams(FPosition, FMin, v); }
  // A change of position enables the bar and calls Change.
  void SetPosition(int v) { SetParams(v, FMin, FMax); }
  void SetParams(int position, int min, int max);
  void SetPageSize(int v);
  void SetLargeChange(int v);
  void SetSmallChange(int v);

  // Called when the position changed: OnChange (the bar as sender), then the scrolling.
  virtual void Change();
  TNamedHandler<TNotifyEvent> OnChange;

  void RecalcPosition();
  int AssociatedSeries(TChartAxis* axis) const;
  bool HasPaging() const;
  // The full data range of an axis, leaving its scale as it was.
  static void CalcTotals(TChartAxis* axis, double& min, double& max);

 private:
  void SyncNative();
  void NativeMoved(int value);
  void ChartEvent(const TNotifyEvent& saved);
  void Unbind();
  // First and second axis of the pair, each null when not selected.
  void SelectedAxes(TChartAxis*& first, TChartAxis*& second) const;
  // Bars whose scale counts the other way from their axis' values.
  bool Mirrored() const;

  TAlign FAlign = alNone;
  TScrollBarAxis FAxis = sbBoth;
  TCustomChart* FChart = nullptr;
  bool FInverted = false;
  int FMin = 0, FMax = 30000, FPosition = 0, FPageSize = 0;
  int FLargeChange = 3000, FSmallChange = 300;
  bool FSyncing = false;
  // Kept with their names, so that detaching gives the chart back its handlers as they were.
  TNamedHandler<TNotifyEvent> FOldPageChange, FOldScroll, FOldZoom, FOldUndoZoom;
  std::unique_ptr<TFreeLink> FLink;
};
