// HTML texts of titles, annotations and marks: measured and drawn on a real canvas.
#include <QString>
#include <cstdint>
#include <memory>

#include "FuzzChart.h"
#include "KivChart.h"
#include "KivHTML.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitChartFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  // A chart whose title is the text, drawn as HTML: the renderer on the chart's own canvas.
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 320, 240);
  chart.Title()->SetTextFormat(ttfHtml);
  chart.Title()->Text()->SetText(text.toStdString());
  std::unique_ptr<TBitmap> picture(chart.KivCreateBitmap());
  FuzzCheck(picture != nullptr, "the chart draws");
  return 0;
}
