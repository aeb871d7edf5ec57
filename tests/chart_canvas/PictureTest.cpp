// Pictures and their filters.
#include <gtest/gtest.h>

#include <QBuffer>

#include "CanvasTestUtil.h"

namespace {
TBitmap Pattern(int w, int h) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.Image().setPixelColor(
          x, y, QColor((x * x * 37 + y * 11) % 256, (y * y * 53 + x * 7) % 256, (x * y * y * 5) % 256));
  return b;
}

// Records the rectangle a filter is applied to.
class SpyFilter : public TKivFilter {
 public:
  TRect Got;
  void Apply(TBitmap* b, const TRect& r) override {
    TKivFilter::Apply(b, r);
    Got = r;
  }
  using TKivFilter::Apply;
  std::unique_ptr<TKivFilter> NewSame() const override { return std::make_unique<SpyFilter>(); }
};
}  // namespace

TEST(Filters, RegionLimits) {
  struct Case {
    int left, top, width, height;
    TRect want;
  } cases[] = {
      {10, 0, 0, 0, {10, 0, 99, 49}},
      {10, 5, 20, 10, {10, 5, 30, 15}},
      {90, 40, 50, 50, {90, 40, 99, 49}},
  };
  for (const auto& c : cases) {
    TBitmap b(100, 50);
    SpyFilter f;
    TFilterRegion* r = f.GetRegion();
    r->Left = c.left;
    r->Top = c.top;
    r->Width = c.width;
    r->Height = c.height;
    f.Apply(&b);
    EXPECT_EQ(f.Got, c.want);
  }
  TBitmap b(100, 50);
  SpyFilter whole;
  whole.Apply(&b);
  EXPECT_EQ(whole.Got, (TRect{0, 0, 99, 49}));
  EXPECT_EQ(whole.ScanLines.size(), 50u);
}

TEST(Filters, BlurOfThreeByThreeChangesOnlyTheCentre) {
  TBitmap b = Pattern(3, 3);
  const QImage before = b.Image().copy();
  TBlurFilter f;
  f.Apply(&b);
  int changed = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      if (b.Image().pixel(x, y) != before.pixel(x, y)) {
        ++changed;
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 1);
      }
  EXPECT_EQ(changed, 1);
  // Centre = average of the nine (Amount 1).
  int sum = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) sum += qRed(before.pixel(x, y));
  EXPECT_EQ(qRed(b.Image().pixel(1, 1)), Round(sum / 9.0));
}

TEST(Filters, BlurAmountZeroAveragesTheNeighbours) {
  TBitmap b(3, 3);
  b.Image().fill(QColor(90, 90, 90));
  b.Image().setPixelColor(1, 1, QColor(255, 255, 255));
  TBlurFilter f;
  f.Amount = 0;
  f.Apply(&b);
  EXPECT_EQ(b.Image().pixelColor(1, 1), QColor(90, 90, 90));
}

TEST(Filters, BlurStepsRepeat) {
  TBitmap one = Pattern(9, 9), three = Pattern(9, 9), manual = Pattern(9, 9);
  TBlurFilter f1;
  f1.Apply(&one);
  TBlurFilter f3;
  f3.Steps = 3;
  f3.Apply(&three);
  for (int i = 0; i < 3; ++i) f1.Apply(&manual);
  EXPECT_EQ(three.Image(), manual.Image());
  EXPECT_NE(three.Image(), one.Image());
}

TEST(Filters, ListAppliesEnabledInOrderAndCopies) {
  TFilterItems list;
  auto* a = list.Add<TBlurFilter>();
  a->Steps = 2;
  auto* b = list.Add<TBlurFilter>();
  b->Enabled = false;
  b->GetRegion()->Left = 4;
  TFilterItems copy;
  copy.Assign(&list);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(static_cast<TBlurFilter*>(copy.Items(0))->Steps, 2);
  EXPECT_FALSE(copy.Items(1)->Enabled);
  EXPECT_EQ(copy.Items(1)->RegionIfAny()->Left, 4);
  EXPECT_EQ(copy.Items(0)->Description(), "Blur");
  EXPECT_NE(KivCreateFilter("tblurfilter"), nullptr);
  EXPECT_EQ(KivCreateFilter("TNoSuchFilter"), nullptr);
}

TEST(Pictures, FilteredAnswersTheGraphicWithoutFilters) {
  TKivPicture p;
  TGraphic g(Pattern(5, 5).Image());
  p.SetGraphic(&g);
  EXPECT_EQ(p.Filtered(), p.Graphic());
  EXPECT_FALSE(p.FiltersStored());
  p.GetFilters()->Add<TBlurFilter>();
  EXPECT_TRUE(p.FiltersStored());
  const TGraphic* f = p.Filtered();
  EXPECT_NE(f, p.Graphic());
  EXPECT_NE(f->Image().convertToFormat(QImage::Format_RGB32),
            p.Graphic()->Image().convertToFormat(QImage::Format_RGB32));
}

TEST(Pictures, LoadsJpegAndPngThroughQt) {
  for (const char* fmt : {"JPEG", "PNG"}) {
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buf, fmt)) << fmt;
    TGraphic g;
    ASSERT_TRUE(g.LoadFromData(data)) << fmt;
    EXPECT_EQ(g.Width(), 8);
    EXPECT_EQ(g.Height(), 6);
    EXPECT_GT(g.Image().pixelColor(3, 3).red(), 200);
  }
  TGraphic bad;
  EXPECT_FALSE(bad.LoadFromData("not a picture"));
}

TEST(Pictures, SmoothStretch) {
  TBitmap src(4, 4);
  src.Image().fill(QColor(100, 150, 200));
  TBitmap dst(9, 7);
  SmoothStretch(&src, &dst);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const QColor c = dst.Image().pixelColor(x, y);
      EXPECT_NEAR(c.red(), 100, 2);
      EXPECT_NEAR(c.blue(), 200, 2);
    }
  // One-pixel bitmaps are left alone.
  TBitmap tiny(1, 1), out(3, 3);
  out.Image().fill(Qt::black);
  SmoothStretch(&tiny, &out, ssBestPerformance);
  EXPECT_EQ(out.Image().pixelColor(1, 1), QColor(Qt::black));
}
