// The big candle series: candles labelled with their four prices, open on the left, close on
// the right, high above and low below.
#pragma once

#include "CandleCh.h"

class TBigCandleSeries : public TCandleSeries {
  KIV_CLASS(TBigCandleSeries, TCandleSeries)

 public:
  explicit TBigCandleSeries(TComponent* owner);

  // Pixels between a mark and the candle, across and along.
  int HorizGap() const { return FHorizGap; }
  void SetHorizGap(int value) { SetIntegerProperty(FHorizGap, value); }
  int VertGap() const { return FVertGap; }
  void SetVertGap(int value) { SetIntegerProperty(FVertGap, value); }

  // Four marks in place of the one given: the text is made from each price.
  void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override;
  void Assign(const TPersistent* source) override;

 private:
  int FHorizGap = 20;
  int FVertGap = 6;
};
