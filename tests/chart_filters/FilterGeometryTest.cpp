// Filters that resample, move or resize the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FilterTestUtil.h"

namespace {
// Red = column, green = row.
TBitmap Grid(int w, int h) {
  return MakeBitmap(w, h, [](int x, int y) { return Px{x * 10, y * 10, 5}; });
}
}  // namespace

TEST(Crop, PlainCropFillsTheBitmapAgain) {
  TBitmap b = Grid(4, 4);
  TCropFilter f;
  f.Left = 2;
  f.Top = 1;
  f.Width = 2;
  f.Height = 2;
  f.Apply(&b);
  ASSERT_EQ(b.Width(), 4);
  ASSERT_EQ(b.Height(), 4);
  // Every cropped pixel is doubled both ways.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(b, x, y), (Px{(2 + x / 2) * 10, (1 + y / 2) * 10, 5}));
  // Width or height below 1: nothing.
  TBitmap same = Grid(3, 3);
  TCropFilter none;
  none.Height = 2;
  none.Apply(&same);
  EXPECT_EQ(PixelAt(same, 2, 1), (Px{20, 10, 5}));
}

TEST(Crop, SmoothCropOfAUniformAreaKeepsItsColour) {
  TBitmap b = MakeBitmap(6, 6, [](int x, int y) { return x < 3 && y < 3 ? Px{200, 40, 90} : Px{0, 0, 0}; });
  TCropFilter f;
  f.Width = 3;
  f.Height = 3;
  f.Smooth = true;
  f.Apply(&b);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const Px p = PixelAt(b, x, y);
      EXPECT_NEAR(p.r, 200, 3);
      EXPECT_NEAR(p.g, 40, 3);
      EXPECT_NEAR(p.b, 90, 3);
    }
}

TEST(Zoom, WholeBitmapAndRegion) {
  TBitmap b = Grid(4, 4);
  TZoomFilter f;
  f.Percent = 50;  // margins Round(4 * 50 * 0.005) = 1
  f.Apply(&b);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(b, x, y), (Px{(1 + x / 2) * 10, (1 + y / 2) * 10, 5}));
  // Within a region of an 8 x 8 bitmap: only the region changes, zoomed on
  // its own middle.
  TBitmap r = Grid(8, 8);
  TZoomFilter z;
  z.Percent = 50;
  z.GetRegion()->Left = 4;
  z.GetRegion()->Top = 4;
  z.Apply(&r);  // region 4..7 x 4..7
  EXPECT_EQ(PixelAt(r, 3, 3), (Px{30, 30, 5}));
  EXPECT_EQ(PixelAt(r, 4, 4), (Px{50, 50, 5}));
  EXPECT_EQ(PixelAt(r, 7, 7), (Px{60, 60, 5}));
  EXPECT_EQ(PixelAt(r, 7, 0), (Px{70, 0, 5}));
}

TEST(Resize, NewSizeAndTinyPictures) {
  TBitmap b = MakeBitmap(3, 2, [](int, int) { return Px{50, 100, 150}; });
  TResizeFilter f;
  f.Width = 7;
  f.Height = 5;
  f.Apply(&b);
  ASSERT_EQ(b.Width(), 7);
  ASSERT_EQ(b.Height(), 5);
  EXPECT_NEAR(PixelAt(b, 6, 4).g, 100, 1);
  // A single pixel is stretched plainly rather than lost.
  TBitmap one = RowBitmap({{9, 8, 7}});
  TResizeFilter g;
  g.Width = 3;
  g.Height = 2;
  g.Apply(&one);
  ASSERT_EQ(one.Width(), 3);
  EXPECT_EQ(PixelAt(one, 2, 1), (Px{9, 8, 7}));
  // Zero size: nothing.
  TBitmap keep = Grid(2, 2);
  TResizeFilter none;
  none.Width = 5;
  none.Apply(&keep);
  EXPECT_EQ(keep.Width(), 2);
}

TEST(Tile, RepeatsAShrunkCopyFromTheCorner) {
  TBitmap b = MakeBitmap(7, 7, [](int x, int) { return x < 4 ? Px{250, 0, 0} : Px{0, 0, 250}; });
  TTileFilter f;  // 3 x 3 tiles of (6 div 3) = 2 pixels
  f.Apply(&b);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      EXPECT_EQ(PixelAt(b, col * 2, row * 2), PixelAt(b, 0, 0)) << col << "," << row;
      EXPECT_EQ(PixelAt(b, col * 2 + 1, row * 2 + 1), PixelAt(b, 1, 1)) << col << "," << row;
    }
  EXPECT_GT(PixelAt(b, 0, 0).r, PixelAt(b, 1, 0).r);  // the tile is the picture, shrunk
  EXPECT_EQ(PixelAt(b, 6, 6), (Px{0, 0, 250}));       // beyond the tiles: untouched
  // A region reaching out of the bitmap tiles by its clipped size.
  TBitmap outside = MakeBitmap(7, 7, [](int x, int) { return x < 4 ? Px{250, 0, 0} : Px{0, 0, 250}; });
  TTileFilter clipped;
  clipped.GetRegion()->Left = -10;
  clipped.Apply(&outside);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelAt(outside, x, y), PixelAt(b, x, y)) << x << "," << y;
  // Counts below 1 count as 1.
  TTileFilter g;
  g.NumCols = 0;
  g.NumRows = -3;
  TBitmap c = Grid(3, 3);
  g.Apply(&c);
  EXPECT_EQ(g.NumCols, 1);
  EXPECT_EQ(g.NumRows, 1);
}

TEST(Mirror, DoublesThePictureAndIgnoresTheRegion) {
  const Px A{1, 0, 0}, B{2, 0, 0};
  struct Case {
    TMirrorDirection direction;
    bool vertical;
    std::vector<Px> expected;
  };
  const Case cases[] = {
      {mdRight, false, {A, B, B, A}},
      {mdLeft, false, {B, A, A, B}},
      {mdDown, true, {A, B, B, A}},
      {mdUp, true, {B, A, A, B}},
  };
  for (const Case& c : cases) {
    TBitmap b = c.vertical ? MakeBitmap(1, 2, [&](int, int y) { return y == 0 ? A : B; }) : RowBitmap({A, B});
    TMirrorFilter f;
    f.Direction = c.direction;
    f.GetRegion()->Left = 1;
    f.GetRegion()->Width = 1;
    f.Apply(&b);
    EXPECT_EQ(c.vertical ? Column(b) : Row(b), c.expected) << int(c.direction);
  }
}

TEST(Rotate, QuarterTurnsAndHalfTurn) {
  TBitmap b = Grid(3, 2);
  TRotateFilter r90;
  r90.Angle = 90;
  r90.Apply(&b);
  ASSERT_EQ(b.Width(), 2);
  ASSERT_EQ(b.Height(), 3);
  // Source (x, y) lands on (H - 1 - y, x).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(b, 1 - y, x), (Px{x * 10, y * 10, 5}));
  TBitmap c = Grid(3, 2);
  TRotateFilter r270;
  r270.Angle = 270;
  r270.Apply(&c);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(c, y, 2 - x), (Px{x * 10, y * 10, 5}));
  // 540 is 180, and the angle keeps the reduced value.
  TBitmap d = Grid(3, 2);
  TRotateFilter r540;
  r540.Angle = 540;
  r540.Apply(&d);
  EXPECT_EQ(r540.Angle, 180);
  EXPECT_EQ(d.Width(), 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(d, 2 - x, 1 - y), (Px{x * 10, y * 10, 5}));
}

TEST(Rotate, FreeAnglesSizeAndBackground) {
  TBitmap b = MakeBitmap(10, 10, [](int, int) { return Px{0, 0, 200}; });
  TRotateFilter f;
  f.Angle = 45;
  f.BackColor = clRed;
  f.Apply(&b);
  ASSERT_EQ(b.Width(), 14);  // Round(10 cos 45 + 10 sin 45)
  ASSERT_EQ(b.Height(), 14);
  EXPECT_EQ(PixelAt(b, 0, 0), (Px{255, 0, 0}));  // corner: background
  EXPECT_EQ(PixelAt(b, 7, 7), (Px{0, 0, 200}));  // middle: the picture
  TBitmap c = MakeBitmap(10, 6, [](int, int) { return Px{0, 0, 200}; });
  TRotateFilter same;
  same.Angle = 30;
  same.AutoSize = false;
  same.Apply(&c);
  EXPECT_EQ(c.Width(), 10);
  EXPECT_EQ(c.Height(), 6);
  EXPECT_EQ(PixelAt(c, 0, 0), (Px{255, 255, 255}));
  // A full turn keeps the picture.
  TBitmap g = Grid(4, 3);
  TRotateFilter full;
  full.Angle = 360;
  full.Apply(&g);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(g, x, y), (Px{x * 10, y * 10, 5}));
}

// Only angles above a whole turn lose turns; an angle of no number is none.
TEST(Rotate, AnglesAboveATurnLoseTurnsOthersStay) {
  const struct {
    double angle, kept;
  } cases[] = {{720, 360}, {400, 40}, {-400, -400}, {-720, -720}, {-90, -90},
               {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    TBitmap b = Grid(4, 3);
    TRotateFilter f;
    f.Angle = c.angle;
    f.Apply(&b);
    EXPECT_EQ(f.Angle, c.kept);
  }
}

// Without a back colour the rotated picture is see-through where the source did not reach.
TEST(Rotate, NoBackColourLeavesTheCornersSeeThrough) {
  const struct {
    TColor back;
    double angle;
    bool transparent;
  } cases[] = {{clNone, 45, true}, {clNone, 90, true}, {clWhite, 45, false}, {clRed, 45, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.back << " " << c.angle);
    TBitmap b = MakeBitmap(10, 10, [](int, int) { return Px{0, 0, 200}; });
    TRotateFilter f;
    f.Angle = c.angle;
    f.BackColor = c.back;
    f.Apply(&b);
    EXPECT_EQ(b.Transparent(), c.transparent);
  }
  TBitmap b = MakeBitmap(10, 10, [](int, int) { return Px{0, 0, 200}; });
  TRotateFilter f;
  f.Angle = 45;
  f.BackColor = clNone;
  f.Apply(&b);
  EXPECT_EQ(b.TransparentColor(), clWhite);  // the corners
  EXPECT_EQ(PixelAt(b, 7, 7), (Px{0, 0, 200}));
}

TEST(Rotate, OnePixelWidePicturesKeepTheirPixels) {
  TBitmap b = MakeBitmap(1, 3, [](int, int y) { return Px{y * 10 + 1, 0, 0}; });
  TRotateFilter f;
  f.Angle = 90;
  f.Apply(&b);
  ASSERT_EQ(b.Width(), 3);
  ASSERT_EQ(b.Height(), 1);
  EXPECT_EQ(Row(b), (std::vector<Px>{{21, 0, 0}, {11, 0, 0}, {1, 0, 0}}));
}

// Every pixel of a free rotation is the source pixel nearest to where it came from (halves to
// even), or the background: whatever the angle, the size and whether the picture grows.
TEST(Rotate, FreeAnglesTakeTheNearestSourcePixel) {
  const struct {
    double angle;
    int w, h;
    bool autoSize;
  } cases[] = {{30, 64, 37, true}, {45, 20, 20, true},    {137.5, 33, 50, true}, {200, 41, 17, false},
               {271, 16, 9, true}, {359.9, 30, 12, true}, {0.1, 25, 25, false},  {89.99, 13, 31, true},
               {310, 1, 40, true}, {15, 40, 1, false},
               // large enough to be shared out between threads, band by band
               {30, 700, 500, true}, {123, 613, 389, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const auto colour = [](int x, int y) { return Px{x % 256, y % 256, (x * 7 + y * 3 + 1) % 256}; };
    TBitmap b = MakeBitmap(c.w, c.h, colour);
    TRotateFilter f;
    f.Angle = c.angle;
    f.AutoSize = c.autoSize;
    f.BackColor = clRed;
    f.Apply(&b);
    const double rad = (360 - c.angle) * M_PI / 180.0, s = std::sin(rad), co = std::cos(rad);
    const int nw = b.Width(), nh = b.Height(), cx = nw / 2, cy = nh / 2;
    int wrong = 0;
    for (int dy = 0; dy < nh; ++dy)
      for (int dx = 0; dx < nw; ++dx) {
        const int v = dy - cy;
        const double x0 = -cx * co - v * s + c.w / 2, y0 = -cx * s + v * co + c.h / 2;
        const int sx = int(std::nearbyint(x0 + dx * co)), sy = int(std::nearbyint(y0 + dx * s));
        const bool inside = sx >= 0 && sx < c.w && sy >= 0 && sy < c.h;
        const Px expected = inside ? colour(sx, sy) : Px{255, 0, 0};
        if (!(PixelAt(b, dx, dy) == expected) && ++wrong <= 3) ADD_FAILURE() << "pixel " << dx << "," << dy;
      }
    EXPECT_EQ(wrong, 0);
  }
}
