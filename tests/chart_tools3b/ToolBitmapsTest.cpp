// Every registered tool class shows a 16 x 16 picture of its own in the tools gallery.
#include <gtest/gtest.h>

#include <QSet>

#include "KivChart.h"
#include "KivProcs.h"
#include "QtTestEnv.h"

TEST(ToolBitmaps, EveryRegisteredToolHasItsOwnGalleryBitmap) {
  const TKivToolTypes& tools = KivToolTypes();
  ASSERT_GT(tools.Count(), 30);
  QSet<QByteArray> seen;
  for (int i = 0; i < tools.Count(); ++i) {
    const QString name = QString::fromLatin1(tools.Get(i)->Name);
    TBitmap bitmap;
    ASSERT_TRUE(KivLoadBitmap(&bitmap, name, QString())) << name.toStdString();
    const QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.size(), QSize(16, 16)) << name.toStdString();
    // The bottom-left pixel is the transparent colour; the picture draws over it.
    const QRgb key = image.pixel(0, 15);
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) drawn += image.pixel(x, y) != key;
    EXPECT_GT(drawn, 12) << name.toStdString();
    const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
    EXPECT_FALSE(seen.contains(bits)) << name.toStdString() << " looks like another tool";
    seen.insert(bits);
  }
}
