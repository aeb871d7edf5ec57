#include "Series3Chart.h"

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

TRecordedChart::TRecordedChart(int width, int height, bool recording) {
  Chart->SetBounds(0, 0, width, height);
  Chart->SetColor(clWhite);
  Chart->SetView3D(false);
  Chart->Legend()->SetVisible(false);
  if (recording) {
    Canvas = new TKivRecordingCanvas;
    Chart->SetInternalCanvas(Canvas);
  }
}

void TRecordedChart::Draw() {
  Canvas->Log.clear();
  Chart->Draw();
}

QStringList TRecordedChart::Lines(const QString& prefix) const {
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
  if (const char* dir = std::getenv("SERIES3_PICTURES")) image.save(QDir(dir).filePath(QString(name) + ".png"));
}

QImage FilledImage(int width, int height, QRgb color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}
