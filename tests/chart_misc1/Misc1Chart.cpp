#include "Misc1Chart.h"

#include <QDir>
#include <QWidget>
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

TMiscChart::TMiscChart(int width, int height, bool recording) {
  Chart->SetBounds(0, 0, width, height);
  Chart->SetColor(clWhite);
  Chart->SetView3D(false);
  Chart->Legend()->SetVisible(false);
  if (recording) {
    Canvas = new TKivRecordingCanvas;
    Chart->SetInternalCanvas(Canvas);
  }
}

void TMiscChart::Draw() {
  Canvas->Log.clear();
  Chart->Draw();
}

QStringList TMiscChart::Lines(const QString& prefix) const {
  QStringList out;
  for (const QString& l : Canvas->Log)
    if (l.startsWith(prefix)) out << l;
  return out;
}

QStringList TMiscChart::Texts() const {
  QStringList out;
  // TextOut(x,y,text,size=...): the text may hold commas itself.
  for (const QString& l : Lines("TextOut(")) {
    const int start = l.indexOf(',', l.indexOf(',') + 1) + 1;
    out << l.mid(start, l.lastIndexOf(",size=") - start);
  }
  return out;
}

QImage RenderChart(TChart* chart, const char* name) {
  std::unique_ptr<TBitmap> bmp(chart->KivCreateBitmap(clWhite, chart->GetRectangle(), pfDevice));
  QImage image = bmp->Image();
  if (const char* dir = std::getenv("MISC1_PICTURES")) image.save(QDir(dir).filePath(QString(name) + ".png"));
  return image;
}

void KeepWidgetPicture(QWidget* widget, const char* name) {
  if (const char* dir = std::getenv("MISC1_PICTURES"))
    widget->grab().toImage().save(QDir(dir).filePath(QString(name) + ".png"));
}
