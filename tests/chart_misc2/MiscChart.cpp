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

TMiscChart::TMiscChart(int width, int height)
    : TRecordedChart(width, height, TRecordedChartLook{.Recording = false, .Legend = true, .Name = "Chart1"}) {}

TKivRecordingCanvas* TMiscChart::Record() {
  UseCanvas(new TKivRecordingCanvas);
  Canvas->Log.clear();
  Paint();
  return Canvas;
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
