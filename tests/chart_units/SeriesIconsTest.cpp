// Every series type of every library has an icon for the series list and the series page: its
// bitmap resource or, without one, its own gallery picture shrunk to the icon's size.
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <set>

#include "KivBar.h"
#include "KivChart.h"
#include "KivPie.h"
#include "KivProcs.h"
#include "KivSeries.h"

namespace {

// Pixels that show something: neither see-through nor nearly so.
int VisiblePixels(const QImage& image) {
  int visible = 0;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) > 64) ++visible;
  return visible;
}

QImage EditorIcon(const TPersistent* object) {
  TBitmap icon;
  if (!KivGetBitmapEditor(object, &icon)) return {};
  return icon.Image().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(SeriesIcons, EveryRegisteredSeriesClassHasAVisibleIconOfItsOwn) {
  TChart chart(nullptr);
  std::set<const TClassInfo*> seen;
  QStringList failures;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TClassInfo* cls = KivSeriesTypes().Get(i)->SeriesKind;
    if (cls == nullptr || !seen.insert(cls).second) continue;
    const QString name = QString::fromLatin1(cls->Name);
    TChartSeries* series = CreateNewSeries(&chart, &chart, cls);
    ASSERT_NE(series, nullptr) << cls->Name;
    const QImage icon = EditorIcon(series);
    if (icon.isNull()) {
      failures << name + ": no icon";
      continue;
    }
    if (icon.size() != QSize(kKivSeriesIconSize, kKivSeriesIconSize))
      failures << name + QStringLiteral(": %1 x %2").arg(icon.width()).arg(icon.height());
    // A handful of pixels at least: the picture, not a stray dot or an empty frame.
    if (const int visible = VisiblePixels(icon); visible < 12) failures << name + QStringLiteral(": %1 pixels").arg(visible);
    // Found again by the class name alone, as the editor's lookup does, and the same each time.
    TBitmap byName;
    if (!KivLoadBitmap(&byName, name, QString()) || byName.Image().convertToFormat(QImage::Format_ARGB32) != icon)
      failures << name + ": not the same by name";
  }
  EXPECT_GT(seen.size(), 60u);
  EXPECT_EQ(failures.join("\n").toStdString(), "");

  // Each type shows its own picture.
  auto* line = CreateNewSeries(&chart, &chart, TLineSeries::StaticClass());
  auto* pie = CreateNewSeries(&chart, &chart, TPieSeries::StaticClass());
  auto* bar = CreateNewSeries(&chart, &chart, TBarSeries::StaticClass());
  EXPECT_NE(EditorIcon(line), EditorIcon(pie));
  EXPECT_NE(EditorIcon(line), EditorIcon(bar));
  EXPECT_NE(EditorIcon(bar), EditorIcon(pie));
}

// A name that is no series class draws nothing, and a picture that reaches the icon's corner
// keeps its colour there (the corner colour of a resource is what becomes see-through).
TEST(SeriesIcons, OnlySeriesClassesAreDrawnAndTheirCornersKept) {
  TBitmap none;
  EXPECT_FALSE(KivLoadBitmap(&none, "TChartAxis", "TNoSuchSeries"));
  EXPECT_FALSE(KivLoadBitmap(&none, "TChartSeries", QString()));  // makes no series of its own
  EXPECT_TRUE(none.Empty());

  TChart chart(nullptr);
  auto* area = CreateNewSeries(&chart, &chart, TAreaSeries::StaticClass());
  const QImage icon = EditorIcon(area);
  ASSERT_FALSE(icon.isNull());
  TBitmap drawn;
  ASSERT_TRUE(KivLoadBitmap(&drawn, "TAreaSeries", QString()));
  EXPECT_EQ(icon, drawn.Image().convertToFormat(QImage::Format_ARGB32));
}
