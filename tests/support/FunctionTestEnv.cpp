#include "FunctionTestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "KivConst.h"
#include "KivProCo.h"
#include "QtTestEnv.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
  RegisterClasses({TChart::StaticClass(), TLineSeries::StaticClass(), TFastLineSeries::StaticClass(),
                   TOHLCSeries::StaticClass()});
});
}  // namespace

TFunctionChart::TFunctionChart()
    : TRecordedChart(400, 300, TRecordedChartLook{.Recording = false, .Legend = true, .View3D = true}) {
  Source->SetName("Source");
  Output->SetName("Output");
  // The tables give one result for the whole source; a line series would draw it as a level line
  // (two points), which the tests that clear this again look at.
  Output->SinglePointResult = true;
  Chart->AddSeries(Source);
  Chart->AddSeries(Output);
}

void TFunctionChart::SetValues(const std::vector<double>& ys, double firstX) {
  Source->Clear();
  for (size_t i = 0; i < ys.size(); ++i) Source->AddXY(firstX + double(i), ys[i]);
}

void TFunctionChart::Attach(TKivFunction* f, TChartSeries* source) {
  Output->SetFunction(f);
  Output->SetDataSource(source);
  Output->CheckDataSource();
}

std::vector<double> TFunctionChart::Xs() const {
  std::vector<double> xs;
  for (int i = 0; i < Output->Count(); ++i) xs.push_back(Output->XValue(i));
  return xs;
}

std::vector<double> TFunctionChart::Ys() const {
  std::vector<double> ys;
  for (int i = 0; i < Output->Count(); ++i) ys.push_back(Output->YValue(i));
  return ys;
}

QImage TFunctionChart::Render(int width, int height) const {
  Chart->SetBounds(0, 0, width, height);
  std::unique_ptr<TBitmap> bmp(Chart->KivCreateBitmap(clWhite, Chart->GetRectangle(), pfDevice));
  return bmp->Image();
}

void TFunctionChart::Keep(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("FUNCTION_PICTURES"))
    image.save(QDir(dir).filePath(QString(name) + ".png"));
}

TOHLCSeries* AddCandles(TFunctionChart& f, const std::vector<TCandleRow>& rows) {
  auto* s = new TOHLCSeries(f.Chart);
  s->SetName("Candles");
  f.Chart->AddSeries(s);
  for (const TCandleRow& r : rows) s->AddOHLC(r.Open, r.High, r.Low, r.Close);
  return s;
}

void ExpectValues(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " at " << i;
}
