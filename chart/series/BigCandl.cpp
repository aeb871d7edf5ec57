#include "BigCandl.h"

#include "FloatText.h"
#include "KivDrawLimits.h"
#include "KiEngineMarks.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TBigCandleSeries) {
  return {
      PropInt("HorizGap", &Self::HorizGap, &Self::SetHorizGap, 0).NoDefault(),
      PropInt("VertGap", &Self::VertGap, &Self::SetVertGap, 0).NoDefault(),
  };
}

TBigCandleSeries::TBigCandleSeries(TComponent* owner) : TCandleSeries(owner) {
  Marks()->SetVisible(true);
  Marks()->GetCallout()->SetLength(0);
}

void TBigCandleSeries::DrawMark(int index, const QString&, TSeriesMarkPosition& position) {
  const int w = position.BoxWidth, h = position.BoxHeight;
  const int x0 = position.BoxTopLeft.x;
  // The gaps come from the file: the marks stay within what a picture shows.
  const int64_t hgap = int64_t(w / 2) + FHorizGap;
  const int left = KivDrawnPosition(x0 - hgap), right = KivDrawnPosition(x0 + hgap);
  struct TPriceMark {
    double Value;
    TPoint TopLeft;
  };
  const double open = OpenValues()->GetValue(index), close = CloseValues()->GetValue(index);
  const double high = HighValues()->GetValue(index), low = LowValues()->GetValue(index);
  const TPriceMark marks[] = {
      {open, {left, CalcYPosValue(open) - h / 2}},
      {close, {right, CalcYPosValue(close) - h / 2}},
      {high, {right, KivDrawnPosition(int64_t(CalcYPosValue(high)) - h - FVertGap)}},
      {low, {right, KivDrawnPosition(int64_t(CalcYPosValue(low)) + FVertGap)}},
  };
  for (const TPriceMark& m : marks) {
    const QString text = QString::fromStdString(FormatFloat(ValueFormat().toStdString(), m.Value));
    // Each box fits its own text; the places follow the mark that was given.
    TSeriesMarkPosition p;
    CalculateMarkPosition(Marks()->MarkItem(index), text, m.TopLeft.x, m.TopLeft.y, p);
    p.BoxTopLeft = m.TopLeft;
    // No callout: its ends stay on the box.
    p.ArrowStart = p.ArrowEnd = TPoint{m.TopLeft.x + w / 2, m.TopLeft.y + h / 2};
    TCandleSeries::DrawMark(index, text, p);
  }
}

void TBigCandleSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TBigCandleSeries*>(source)) {
    FHorizGap = s->FHorizGap;
    FVertGap = s->FVertGap;
  }
  TCandleSeries::Assign(source);
}

void RegisterBigCandlUnit() {
  RegisterKivSeries(TBigCandleSeries::StaticClass(), &KivMsg_GalleryBigCandle, &KivMsg_GallerySamples, 1);
}

void UnRegisterBigCandlUnit() {
  UnRegisterKivSeries({TBigCandleSeries::StaticClass()});
}
