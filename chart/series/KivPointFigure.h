// The point-and-figure series: OHLC data as columns of rising (X) and falling (O) symbols, one
// per box of a fixed price size; a new column starts only when the price turns by a number of
// boxes. The horizontal axis counts columns, not time. And its editor page.
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "KiEnginePointer.h"
#include "KivEdiSeri.h"
#include "KivOHLC.h"

class QLineEdit;

// A symbol of the series. Its style is always written to files: the series gives each symbol a
// style of its own, which the pointer's declared default would otherwise lose on loading.
class TPointFigureSymbol : public TSeriesPointer {
  KIV_CLASS(TPointFigureSymbol, TSeriesPointer)

 public:
  using TSeriesPointer::TSeriesPointer;
  // Crosses and stars are lines only: they take the symbol's colour, as the legend shows it.
  void PrepareSymbol(TCanvas3D* canvas, TColor color);
};

class TPointFigureSeries : public TOHLCSeries {
  KIV_CLASS(TPointFigureSeries, TOHLCSeries)

 public:
  explicit TPointFigureSeries(TComponent* owner);
  ~TPointFigureSeries() override;

  double BoxSize() const { return FBoxSize; }
  void SetBoxSize(double value) { SetDoubleProperty(FBoxSize, value); }
  // In boxes.
  double ReversalAmount() const { return FReversalAmount; }
  void SetReversalAmount(double value) { SetDoubleProperty(FReversalAmount, value); }
  TPointFigureSymbol* UpSymbol() const { return FUpSymbol.get(); }
  void SetUpSymbol(const TSeriesPointer* value) { FUpSymbol->Assign(value); }
  TPointFigureSymbol* DownSymbol() const { return FDownSymbol.get(); }
  void SetDownSymbol(const TSeriesPointer* value) { FDownSymbol->Assign(value); }

  // Computes the columns, drawing them when draw is set (only while drawing); the column count.
  int CalcMaxColumns(bool draw);
  // The column of a point, -1 before the first computation.
  int GetInversionColumn(int index) const;
  // The symbol at screen column x for the values from, from + BoxSize, ... up to to.
  void DrawColumn(TPointFigureSymbol* symbol, int x, double from, double to);

  void DrawAllValues(const TChartDrawContext& context) override;
  double MaxXValue() override;
  double MinXValue() override { return 0; }
  // Two items: the up and the down symbol.
  int CountLegendItems() override { return 2; }
  QString LegendString(int index, TLegendTextStyle style) override;
  TColor LegendItemColor(int index) const override;
  void DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) override;
  using TCustomSeries::DrawLegendShape;
  void SetParentChart(TCustomAxisPanel* chart) override;
  void PrepareForGallery(bool enabled) override;
  QString GetEditorClass() const override { return QStringLiteral("TPointFigureEditor"); }
  void Assign(const TPersistent* source) override;

 private:
  TPointFigureSymbol* LegendSymbol(int index) const { return index == 1 ? FDownSymbol.get() : FUpSymbol.get(); }
  double FBoxSize = 1;
  double FReversalAmount = 3;
  std::unique_ptr<TPointFigureSymbol> FUpSymbol;
  std::unique_ptr<TPointFigureSymbol> FDownSymbol;
  std::vector<int> FColumns;
};

// Box size and reversal amount; the two symbols get pages of their own as further tabs.
class TPointFigureEditor : public TKivEditorPage<TPointFigureSeries, TSeriesEditorPage> {
 public:
  explicit TPointFigureEditor(QWidget* owner = nullptr);
  ~TPointFigureEditor() override;
  QLineEdit* EBoxSize;   // "&Box size:"
  QLineEdit* EReversal;  // "&Reversal amount:"
  QWidget* UpForm() const { return FUpForm; }
  QWidget* DownForm() const { return FDownForm; }

 protected:
  void Load() override;

 private:
  TPointFigureSeries* FSeries = nullptr;
  QPointer<QWidget> FUpForm, FDownForm;
};
