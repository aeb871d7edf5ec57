// Filters that change pixels in place, checked against values worked out by
// hand; the colour model; regions.
#include <gtest/gtest.h>

#include "FilterTestUtil.h"

namespace {
struct PixelCase {
  std::string name;
  std::function<std::unique_ptr<TKivFilter>()> make;
  std::vector<Px> in, out;
};

template <class T>
std::function<std::unique_ptr<TKivFilter>()> Make(std::function<void(T&)> setup = {}) {
  return [setup] {
    auto f = std::make_unique<T>();
    if (setup) setup(*f);
    return std::unique_ptr<TKivFilter>(std::move(f));
  };
}

std::vector<PixelCase> PixelCases() {
  return {
      {"invert", Make<TInvertFilter>(), {{10, 20, 30}, {0, 255, 128}}, {{245, 235, 225}, {255, 0, 127}}},
      {"gray simple",
       Make<TGrayScaleFilter>(),
       {{30, 60, 91}, {255, 255, 254}},
       {{60, 60, 60}, {254, 254, 254}}},
      // 0.3*30 + 0.59*60 + 0.11*91 = 54.41
      {"gray eye", Make<TGrayScaleFilter>([](auto& f) { f.Method = gmEye; }), {{30, 60, 91}}, {{54, 54, 54}}},
      // (11*30 + 16*60 + 5*91) >> 5 = 1745 >> 5
      {"gray eye2",
       Make<TGrayScaleFilter>([](auto& f) { f.Method = gmEye2; }),
       {{30, 60, 91}},
       {{54, 54, 54}}},
      // 5 % of 255 = 12.75, rounded to 13
      {"brightness percent", Make<TBrightnessFilter>(), {{250, 0, 100}}, {{255, 13, 113}}},
      {"brightness absolute down",
       Make<TBrightnessFilter>([](auto& f) {
         f.Percent = false;
         f.Amount = -20;
       }),
       {{10, 200, 20}},
       {{0, 180, 0}}},
      {"brightness zero", Make<TBrightnessFilter>([](auto& f) { f.Amount = 0; }), {{1, 2, 3}}, {{1, 2, 3}}},
      // 200: Round(10) * 72 div 256 = 2; 50: Round(2.5) = 2, 2 * -78 div 256 = 0 (towards zero)
      {"contrast percent", Make<TContrastFilter>(), {{200, 50, 0}}, {{202, 50, 0}}},
      // 200: 100*72 div 256 = 28; 100: 100*-28 div 256 = -10; 28: 28 - 39 clamps to 0
      {"contrast absolute",
       Make<TContrastFilter>([](auto& f) {
         f.Percent = false;
         f.Amount = 100;
       }),
       {{200, 100, 28}},
       {{228, 90, 0}}},
      {"color clamps",
       Make<TColorFilter>([](auto& f) {
         f.Red = 300;
         f.Green = -20;
         f.Blue = 7;
       }),
       {{10, 10, 10}},
       {{255, 0, 17}}},
      {"gamma zero",
       Make<TGammaCorrectionFilter>([](auto& f) { f.Amount = 0; }),
       {{255, 254, 200}, {0, 1, 128}},
       {{255, 5, 0}, {0, 0, 0}}},
      {"gamma default", Make<TGammaCorrectionFilter>(), {{128, 200, 0}}, {{95, 180, 0}}},
      // mid gray is H 160, L 121, S 0; L 131 back is Round(131 * 255 / 240) = 139
      {"lightness up",
       Make<THueLumSatFilter>([](auto& f) { f.Luminance = 10; }),
       {{128, 128, 128}},
       {{139, 139, 139}}},
      {"hls nothing", Make<THueLumSatFilter>(), {{1, 2, 3}}, {{1, 2, 3}}},
      // pure red (H 0, L 120, S 240) turned by 80 is pure green
      {"hue turn", Make<THueLumSatFilter>([](auto& f) { f.Hue = 80; }), {{255, 0, 0}}, {{0, 255, 0}}},
      {"saturation off",
       Make<THueLumSatFilter>([](auto& f) { f.Saturation = -255; }),
       {{255, 0, 0}},
       {{128, 128, 128}}},
  };
}
}  // namespace

TEST(PixelFilters, TableOfCases) {
  for (const PixelCase& c : PixelCases()) {
    TBitmap b = RowBitmap(c.in);
    c.make()->Apply(&b);
    EXPECT_EQ(Row(b), c.out) << c.name;
  }
}

TEST(PixelFilters, ConvolutionKernels) {
  // A 3 x 3 bitmap: only the centre changes. Neighbours: up 50, left 50,
  // right 20, down 40, down-right 20, the rest 30; centre 10.
  const int v[3][3] = {{30, 50, 30}, {50, 10, 20}, {30, 40, 20}};
  auto make = [&] { return MakeBitmap(3, 3, [&](int x, int y) { return Px{v[y][x], v[y][x], v[y][x]}; }); };
  struct Case {
    const char* name;
    std::unique_ptr<TKivFilter> filter;
    int centre;
  };
  Case cases[] = {
      // 2*10 - 0.125 * (30+50+30+50+20+30+40+20) = 20 - 33.75, limited to 0
      {"sharpen", std::make_unique<TSharpenFilter>(), 0},
      // -(−50 − 50 + 10 + 20 − 40) = 110
      {"emboss", std::make_unique<TEmbossFilter>(), 110},
      // (10 + 20 + 40 + 20) / 4 = 22.5, halves to even
      {"soften", std::make_unique<TSoftenFilter>(), 22},
  };
  for (Case& c : cases) {
    TBitmap b = make();
    c.filter->Apply(&b);
    EXPECT_EQ(PixelAt(b, 1, 1), (Px{c.centre, c.centre, c.centre})) << c.name;
    EXPECT_EQ(PixelAt(b, 0, 0), (Px{30, 30, 30})) << c.name;
    EXPECT_EQ(PixelAt(b, 2, 1), (Px{20, 20, 20})) << c.name;
  }
  // A brighter centre is sharpened up: 2*200 - 0.125*8*20 = 380, limited.
  TBitmap b = MakeBitmap(3, 3, [](int x, int y) {
    return x == 1 && y == 1 ? Px{200, 100, 20} : Px{20, 20, 20};
  });
  TSharpenFilter().Apply(&b);
  EXPECT_EQ(PixelAt(b, 1, 1), (Px{255, 180, 20}));
}

TEST(ColorModel, KnownValues) {
  int h, l, s;
  RGBToHLS(RGBColor(255, 0, 0), h, l, s);
  EXPECT_EQ((std::tuple{h, l, s}), (std::tuple{0, 120, 240}));
  RGBToHLS(RGBColor(0, 0, 255), h, l, s);
  EXPECT_EQ((std::tuple{h, l, s}), (std::tuple{160, 120, 240}));
  RGBToHLS(RGBColor(128, 128, 128), h, l, s);
  EXPECT_EQ((std::tuple{h, l, s}), (std::tuple{160, 121, 0}));
  EXPECT_EQ(HLSToColor(160, 120, 0), RGBColor(128, 128, 128));
  EXPECT_EQ(HLSToColor(0, 120, 240), RGBColor(255, 0, 0));
  EXPECT_EQ(HLSToColor(80, 120, 240), RGBColor(0, 255, 0));
  EXPECT_EQ(HLSToColor(0, 240, 0), RGBColor(255, 255, 255));
  // Named colours are resolved first.
  ColorToHLS(clRed, h, l, s);
  EXPECT_EQ((std::tuple{h, l, s}), (std::tuple{0, 120, 240}));
}

TEST(ColorModel, RoundTripStaysClose) {
  const Px colours[] = {{255, 0, 0},   {0, 255, 0},    {0, 0, 255},    {255, 255, 0}, {12, 200, 77},
                        {250, 240, 5}, {90, 30, 180},  {1, 2, 3},      {0, 0, 0},     {255, 255, 255},
                        {128, 64, 32}, {200, 200, 10}, {100, 150, 200}};
  for (const Px& c : colours) {
    int h, l, s;
    RGBToHLS(RGBColor(c.r, c.g, c.b), h, l, s);
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 240);
    uint8_t r, g, b;
    RGBValue(HLSToColor(h, l, s), r, g, b);
    EXPECT_NEAR(r, c.r, 4) << c;
    EXPECT_NEAR(g, c.g, 4) << c;
    EXPECT_NEAR(b, c.b, 4) << c;
  }
}

TEST(Mosaic, BlocksOfEightAndTheLongerLastBlock) {
  // Red = column, green = row: a block's average is the middle of its span.
  auto grid = [](int n) { return MakeBitmap(n, n, [](int x, int y) { return Px{x, y, 7}; }); };
  TBitmap b16 = grid(16);
  TMosaicFilter().Apply(&b16);
  // 0..7 averages 3.5 -> 4, 8..15 averages 11.5 -> 12 (halves to even).
  EXPECT_EQ(PixelAt(b16, 0, 0), (Px{4, 4, 7}));
  EXPECT_EQ(PixelAt(b16, 7, 8), (Px{4, 12, 7}));
  EXPECT_EQ(PixelAt(b16, 15, 15), (Px{12, 12, 7}));
  TBitmap b17 = grid(17);
  TMosaicFilter().Apply(&b17);
  // The last blocks span 8..16 (nine pixels): average 12.
  EXPECT_EQ(PixelAt(b17, 7, 7), (Px{4, 4, 7}));
  EXPECT_EQ(PixelAt(b17, 8, 0), (Px{12, 4, 7}));
  EXPECT_EQ(PixelAt(b17, 16, 16), (Px{12, 12, 7}));
  // Size 0 does nothing.
  TBitmap b = grid(5);
  TMosaicFilter m;
  m.Amount = 0;
  m.Apply(&b);
  EXPECT_EQ(PixelAt(b, 3, 4), (Px{3, 4, 7}));
}

TEST(FlipReverse, RowsAndColumnsExchange) {
  auto rows = [](int n) { return MakeBitmap(2, n, [](int, int y) { return Px{y, 0, 0}; }); };
  TBitmap four = rows(4);
  TFlipFilter().Apply(&four);
  EXPECT_EQ(Column(four), (std::vector<Px>{{3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
  TBitmap five = rows(5);
  TFlipFilter().Apply(&five);
  EXPECT_EQ(Column(five, 1), (std::vector<Px>{{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
  TBitmap cols = MakeBitmap(5, 1, [](int x, int) { return Px{x, 0, 0}; });
  TReverseFilter().Apply(&cols);
  EXPECT_EQ(Row(cols), (std::vector<Px>{{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
}

TEST(Bevel, EdgesLightenAndDarken) {
  TBitmap b = MakeBitmap(4, 4, [](int, int) { return Px{100, 100, 100}; });
  TBevelFilter f;
  f.Bright = 10;
  f.Size = 2;
  f.Apply(&b);
  auto gray = [&](int x, int y) { return PixelAt(b, x, y).r; };
  // Step 0: top row +10, bottom row -10, left column (rows 1..3) +10,
  // right column (rows 1..3) -10. Step 1 does the same one pixel in.
  EXPECT_EQ(gray(0, 0), 110);
  EXPECT_EQ(gray(3, 0), 110);
  EXPECT_EQ(gray(0, 1), 110);
  EXPECT_EQ(gray(3, 1), 90);
  EXPECT_EQ(gray(0, 3), 100);
  EXPECT_EQ(gray(3, 3), 80);
  EXPECT_EQ(gray(1, 1), 110);
  EXPECT_EQ(gray(2, 1), 110);
  EXPECT_EQ(gray(1, 2), 100);
  EXPECT_EQ(gray(2, 2), 80);
}

TEST(Regions, ClippedToTheBitmap) {
  auto line = [] { return MakeBitmap(4, 3, [](int, int) { return Px{10, 10, 10}; }); };
  struct Case {
    const char* name;
    int left, top, width, height;
    std::vector<int> changedColumns;  // of row 1
  };
  const Case cases[] = {
      {"partly outside", 2, 0, 10, 0, {2, 3}},
      {"width 0 runs to the end", 1, 0, 0, 0, {1, 2, 3}},
      {"negative left", -5, 0, 6, 0, {0, 1}},
      {"wholly outside", 9, 9, 2, 2, {}},
  };
  for (const Case& c : cases) {
    TBitmap b = line();
    TInvertFilter f;
    f.GetRegion()->Left = c.left;
    f.GetRegion()->Top = c.top;
    f.GetRegion()->Width = c.width;
    f.GetRegion()->Height = c.height;
    f.Apply(&b);
    for (int x = 0; x < 4; ++x) {
      const bool changed =
          std::find(c.changedColumns.begin(), c.changedColumns.end(), x) != c.changedColumns.end();
      EXPECT_EQ(PixelAt(b, x, 1).r, changed ? 245 : 10) << c.name << " column " << x;
    }
  }
}
