#include "PolarChart.h"

#include <QDir>
#include <cstdlib>

#include "KivConst.h"
#include "KivProCo.h"
#include "QtTestEnv.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
});
}  // namespace

TPolarChart::TPolarChart() {
  Chart->SetBounds(0, 0, 400, 300);
  Chart->SetView3D(false);
  Chart->Legend()->SetVisible(false);
  // The chart's axes drawn as radii only where a test asks for them.
  Chart->SetAxisVisible(false);
  Chart->SetInternalCanvas(Canvas);
  Chart->LeftAxis()->SetMinMax(0, 100);
  Chart->LeftAxis()->SetDesiredIncrement(25);
  Chart->BottomAxis()->SetDesiredIncrement(90);
}

void TPolarChart::Draw() {
  Canvas->Log.clear();
  Chart->Draw();
}

QStringList TPolarChart::Lines(const QString& prefix) const {
  QStringList out;
  for (const QString& l : Canvas->Log)
    if (l.startsWith(prefix)) out << l;
  return out;
}

QImage RenderChart(TChart* chart) {
  std::unique_ptr<TBitmap> bmp(chart->KivCreateBitmap(clWhite, chart->GetRectangle(), pfDevice));
  return bmp->Image();
}

void KeepPicture(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("POLAR_PICTURES")) image.save(QDir(dir).filePath(QString(name) + ".png"));
}
