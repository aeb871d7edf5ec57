#include "MiscChart.h"

#include <QDir>
#include <QRegularExpression>
#include <cstdlib>

#include "KivConst.h"
#include "KivProCo.h"
#include "KivSeries.h"
#include "QtTestEnv.h"

namespace {
const QtTestSetUp kTexts([] {
  KivSetConstants();
  KivSetExtensionConstants();
  RegisterKivStandardSeries();
});
}  // namespace

TMiscChart::TMiscChart(int width, int height) {
  Chart = std::make_unique<TChart>(nullptr);
  Chart->SetName("Chart1");
  Chart->SetBounds(0, 0, width, height);
  Chart->SetColor(clWhite);
  Chart->SetView3D(false);
}

QImage TMiscChart::Paint() {
  std::unique_ptr<TBitmap> b(Chart->KivCreateBitmap(clWhite, Chart->GetRectangle(), pfDevice));
  return b ? b->Image() : QImage();
}

TKivRecordingCanvas* TMiscChart::Record() {
  auto* canvas = new TKivRecordingCanvas;
  Chart->SetInternalCanvas(canvas);
  canvas->Log.clear();
  Paint();
  return canvas;
}

void TMiscChart::Keep(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("MISC2_PICTURES")) image.save(QDir(dir).filePath(QString(name) + ".png"));
}

std::vector<QLineF> LoggedLines(const QStringList& log) {
  static const QRegularExpression re(QStringLiteral("^(MoveTo|LineTo)\\((-?\\d+),(-?\\d+)\\)"));
  std::vector<QLineF> lines;
  QPointF at;
  for (const QString& line : log) {
    const auto m = re.match(line);
    if (!m.hasMatch()) continue;
    const QPointF p(m.captured(2).toInt(), m.captured(3).toInt());
    if (m.captured(1) == "LineTo") lines.emplace_back(at, p);
    at = p;
  }
  return lines;
}
