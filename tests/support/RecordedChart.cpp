#include "RecordedChart.h"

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

TRecordedChart::TRecordedChart(int width, int height, bool recording)
    : TRecordedChart(width, height, TRecordedChartLook{.Recording = recording}) {}

TRecordedChart::TRecordedChart(int width, int height, const TRecordedChartLook& look) {
  TComponent* owner = look.OnForm ? Form.get() : nullptr;
  Chart = look.Make ? look.Make(owner) : new TChart(owner);
  if (!look.OnForm) Ownerless.reset(Chart);
  if (look.Name != nullptr) Chart->SetName(look.Name);
  Chart->SetBounds(0, 0, width, height);
  if (look.Color != clDefault) Chart->SetColor(look.Color);
  Chart->SetView3D(look.View3D);
  Chart->Legend()->SetVisible(look.Legend);
  if (look.Recording) UseCanvas(new TKivRecordingCanvas);
}

void TRecordedChart::UseCanvas(TKivRecordingCanvas* canvas) {
  Canvas = canvas;
  Chart->SetInternalCanvas(canvas);
}

QImage TRecordedChart::Render() const {
  return RenderChart(Chart);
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

QStringList TRecordedChart::Texts() const {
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
  if (name != nullptr) KeepPicture(image, name);
  return image;
}

void KeepPicture(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("KIVGRAF_PICTURES")) image.save(QDir(dir).filePath(QString(name) + ".png"));
}

void KeepWidgetPicture(QWidget* widget, const char* name) {
  if (std::getenv("KIVGRAF_PICTURES") != nullptr) KeepPicture(widget->grab().toImage(), name);
}

QImage FilledImage(int width, int height, QRgb color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}
