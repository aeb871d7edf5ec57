// The Kagi chart: vertical lines joined by short steps, built from the close values (the Y
// values). A new line starts at each reversal larger than the reversal amount; lines turn thick
// (up-swing pen) when they pass above the level where the previous line began and thin
// (down-swing pen) when they pass below it, marked by buy and sell symbols. Line k stands at
// X = k; the points' X values place nothing.
#pragma once

#include <QDialog>
#include <memory>

#include "KiEnginePointer.h"
#include "KiEngineSeries.h"
#include "KivFormTagged.h"

class QTabWidget;
class TButtonPen;
class TSeriesPointerEditor;

class TKagiSeries : public TChartSeries {
  KIV_CLASS(TKagiSeries, TChartSeries)

 public:
  explicit TKagiSeries(TComponent* owner = nullptr);
  ~TKagiSeries() override;

  double ReversalAmount() const { return FReversalAmount; }
  void SetReversalAmount(double v) { SetDoubleProperty(FReversalAmount, v); }
  bool AbsoluteReversal() const { return FAbsoluteReversal; }
  void SetAbsoluteReversal(bool v) { SetBooleanProperty(FAbsoluteReversal, v); }
  TChartPen* UpSwing() const { return FUpSwing.get(); }
  void SetUpSwing(const TChartPen* v) { FUpSwing->Assign(v); }
  TChartPen* DownSwing() const { return FDownSwing.get(); }
  void SetDownSwing(const TChartPen* v) { FDownSwing->Assign(v); }
  TSeriesPointer* BuySymbol() const { return FBuySymbol.get(); }
  void SetBuySymbol(const TSeriesPointer* v) { FBuySymbol->Assign(v); }
  TSeriesPointer* SellSymbol() const { return FSellSymbol.get(); }
  void SetSellSymbol(const TSeriesPointer* v) { FSellSymbol->Assign(v); }

  // The close of point 0, 0 when empty.
  double BasePrice() const { return Count() ? YValue(0) : 0; }
  // Whether price reverses the current line running from previous to last.
  bool Reversal(double last, double previous, double price) const;
  // Computes the lines (and draws them when draw); their number.
  int CalcSegments(bool draw);

  void SetParentChart(TCustomAxisPanel* chart) override;
  void DrawAllValues(const TChartDrawContext& context) override;
  double MaxXValue() override { return CalcSegments(false) - 1; }
  int CountLegendItems() override { return 2; }
  TColor LegendItemColor(int index) const override;
  QString LegendString(int index, TLegendTextStyle style) override;
  int NumSampleValues() const override { return 10; }
  void PrepareForGallery(bool enabled) override;
  QString GetEditorClass() const override { return "TKagiSeriesEditor"; }
  void Assign(const TPersistent* source) override;

 private:
  void DrawVertLine(double a, double b, double x);
  void DrawHorizLine(double x1, double x2, double v);
  // The symbol in its own style and colours at line x, value.
  void DrawSymbol(TSeriesPointer* symbol, int x, double value);

  double FReversalAmount = 0.03;
  bool FAbsoluteReversal = false;
  std::unique_ptr<TChartPen> FUpSwing;
  std::unique_ptr<TChartPen> FDownSwing;
  std::unique_ptr<TSeriesPointer> FBuySymbol;
  std::unique_ptr<TSeriesPointer> FSellSymbol;
};

class TKagiSeriesEditor : public TKivEditorPage<TKagiSeries, QDialog> {
 public:
  explicit TKagiSeriesEditor(QWidget* parent = nullptr);
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  TButtonPen* BUp;
  TButtonPen* BDown;
  QWidget* TabBuy;
  QWidget* TabSell;
  TSeriesPointerEditor* BuyEditor = nullptr;
  TSeriesPointerEditor* SellEditor = nullptr;

  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TKagiSeries* FSeries = nullptr;
};
