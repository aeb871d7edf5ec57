#include "OhlcTestEnv.h"

#include <QDir>
#include <cstdlib>

#include "KivConst.h"
#include "KivOHLC.h"
#include "KivProCo.h"
#include "QtTestEnv.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
  // Neither base is in the gallery; the tests stream them as descendants would be.
  RegisterClasses({TOHLCSeries::StaticClass(), TTestCube3DSeries::StaticClass()});
});
}  // namespace

KIV_PROPERTIES(TTestCube3DSeries) {
  return {
      PropInt("TimesZOrder", &Self::TimesZOrder, &Self::SetTimesZOrder, 3),
      PropObject("ZValues", &Self::ZValues, &Self::SetZValues),
  };
}

void TTestCube3DSeries::DrawValue(const TChartDrawContext& context, int index) {
  TCanvas3D* canvas = context.Canvas;
  const int x = CalcXPos(index), y = CalcYPos(index), z = CalcZPos(index);
  canvas->AssignVisiblePen(Pen());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(GetValueColor(index));
  canvas->Cube(x - 6, x + 6, y - 6, y + 6, z - 6, z + 6);
}

void TChartOnForm::Keep(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("OHLC_PICTURES")) image.save(QDir(dir).filePath(QString(name) + ".png"));
}
