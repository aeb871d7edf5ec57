// Pixel tests of the device emulation: edges, pen ends, dots, hatches,
// raster modes, clip nesting, text placement.
#include <gtest/gtest.h>

#include <cmath>

#include "CanvasTestUtil.h"
#include "ScopeGuard.h"

namespace {
bool IsDark(QRgb c) {
  return qGray(c) < 128;
}
}  // namespace

TEST(Pixels, LinesExcludeTheirLastPoint) {
  ImageCanvas ic;
  auto& c = ic.canvas;
  c.MoveTo(2, 5);
  c.LineTo(10, 5);
  c.LineTo(10, 12);
  EXPECT_EQ(ic.At(2, 5), clBlack);
  EXPECT_EQ(ic.At(9, 5), clBlack);
  EXPECT_EQ(ic.At(10, 5), clBlack);  // inner vertex drawn
  EXPECT_EQ(ic.At(10, 11), clBlack);
  EXPECT_EQ(ic.At(10, 12), clWhite);  // last point not drawn
  EXPECT_EQ(ic.At(11, 5), clWhite);
}

TEST(Pixels, RectanglesExcludeRightAndBottom) {
  ImageCanvas ic;
  auto& c = ic.canvas;
  c.Brush()->SetColor(clRed);
  c.Rectangle(2, 2, 10, 8);
  EXPECT_EQ(ic.At(2, 2), clBlack);
  EXPECT_EQ(ic.At(9, 7), clBlack);
  EXPECT_EQ(ic.At(5, 5), clRed);
  EXPECT_EQ(ic.At(10, 5), clWhite);
  EXPECT_EQ(ic.At(5, 8), clWhite);
  // Without a pen the fill is one smaller.
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetColor(clBlue);
  c.Rectangle(20, 20, 28, 26);
  EXPECT_EQ(ic.At(20, 20), clBlue);
  EXPECT_EQ(ic.At(26, 24), clBlue);
  EXPECT_EQ(ic.At(27, 24), clWhite);
  EXPECT_EQ(ic.At(26, 25), clWhite);
  // FillRect covers up to right - 1 and bottom - 1.
  c.Brush()->SetColor(clLime);
  c.FillRect(TRect{30, 30, 35, 33});
  EXPECT_EQ(ic.At(34, 32), clLime);
  EXPECT_EQ(ic.At(35, 32), clWhite);
  EXPECT_EQ(ic.At(34, 33), clWhite);
}

// A plain fill is written into the image directly: the same pixels as the painter's own fill,
// with and without a clip.
TEST(Pixels, FillRectCoversWhatThePainterWould) {
  for (const bool clipped : {false, true}) {
    SCOPED_TRACE(clipped ? "clipped" : "plain");
    ImageCanvas ic;
    if (clipped) ic.canvas.ClipRectangle(TRect{5, 7, 23, 19});
    ic.canvas.Brush()->SetColor(clTeal);
    ic.canvas.FillRect(TRect{2, 3, 30, 25});
    QImage expected(40, 40, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter reference(&expected);
    if (clipped) reference.setClipRect(QRect(5, 7, 18, 12));
    reference.fillRect(QRect(2, 3, 28, 22), QColor(0, 128, 128));
    reference.end();
    EXPECT_TRUE(ic.Done() == expected);
  }
}

TEST(Pixels, WidePenEnds) {
  struct Case {
    TPenEndStyle end;
    bool pastEnd;  // a pixel 2 beyond the end point is covered
  } cases[] = {{esFlat, false}, {esSquare, true}, {esRound, true}};
  for (const auto& cs : cases) {
    ImageCanvas ic;
    TChartPen pen;
    pen.SetWidth(6);
    pen.SetEndStyle(cs.end);
    ic.canvas.AssignVisiblePen(&pen);
    ic.canvas.MoveTo(10, 20);
    ic.canvas.LineTo(30, 20);
    EXPECT_EQ(ic.At(20, 20), clBlack);
    EXPECT_EQ(ic.At(32, 20) == clBlack, cs.pastEnd) << int(cs.end);
    EXPECT_EQ(ic.At(8, 20) == clBlack, cs.pastEnd) << int(cs.end);
  }
}

TEST(Pixels, SmallDotsAndDashes) {
  ImageCanvas ic(60, 30);
  TChartPen dots;
  dots.SetSmallDots(true);
  ic.canvas.AssignVisiblePen(&dots);
  ic.canvas.MoveTo(0, 5);
  ic.canvas.LineTo(20, 5);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(ic.At(x, 5) == clBlack, x % 2 == 0) << x;
  // With a space, a dot every space + 1 pixels: a space of 1 is every other pixel again.
  for (int space : {1, 2, 3, 6}) {
    dots.SetSmallSpace(space);
    ic.canvas.AssignVisiblePen(&dots);
    const int y = 14 + space;
    ic.canvas.MoveTo(0, y);
    ic.canvas.LineTo(40, y);
    for (int x = 0; x < 40; ++x)
      EXPECT_EQ(ic.At(x, y) == clBlack, x % (space + 1) == 0) << "space " << space << ", x " << x;
  }

  TChartPen dotted;
  dotted.SetStyle(psDot);
  ic.canvas.AssignVisiblePen(&dotted);
  ic.canvas.MoveTo(0, 10);
  ic.canvas.LineTo(24, 10);
  // 3 on, 3 off
  for (int x = 0; x < 24; ++x) EXPECT_EQ(ic.At(x, 10) == clBlack, (x / 3) % 2 == 0) << x;
}

TEST(Pixels, HatchWithBackMode) {
  ImageCanvas ic;
  auto& c = ic.canvas;
  TChartBrush b;
  b.SetStyle(bsHorizontal);
  c.Pen()->SetStyle(psClear);
  // Opaque: gaps in the back colour.
  c.AssignBrush(&b, clBlue, clYellow);
  c.FillRect(TRect{0, 0, 16, 16});
  int blue = 0, yellow = 0, other = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      TColor p = ic.At(x, y);
      (p == clBlue ? blue : p == clYellow ? yellow : other)++;
    }
  EXPECT_GT(blue, 0);
  EXPECT_GT(yellow, blue);
  EXPECT_EQ(other, 0);
  // Transparent (back colour clNone): the gaps keep what was there.
  c.AssignBrush(&b, clRed, clNone);
  EXPECT_EQ(c.GetBackMode(), cbmTransparent);
  c.FillRect(TRect{20, 0, 36, 16});
  int red = 0, white = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 20; x < 36; ++x) {
      TColor p = ic.At(x, y);
      if (p == clRed) ++red;
      if (p == clWhite) ++white;
    }
  EXPECT_EQ(red, blue);
  EXPECT_EQ(white, 256 - red);
}

TEST(Pixels, AssignBrushColours) {
  ImageCanvas ic;
  TChartBrush b;
  b.SetColor(clWhite);
  b.SetBackColor(clRed);
  ic.canvas.AssignBrush(&b);
  EXPECT_EQ(ic.canvas.Brush()->Color(), clRed);
  EXPECT_EQ(ic.canvas.GetBackMode(), cbmOpaque);
  EXPECT_EQ(ic.canvas.GetBackColor(), clWhite);
  TChartBrush n;
  n.SetColor(clNone);
  ic.canvas.AssignBrush(&n, clBlue);
  EXPECT_EQ(ic.canvas.Brush()->Color(), clBlue);
  EXPECT_EQ(ic.canvas.GetBackMode(), cbmTransparent);
}

// Labels are drawn after frames and fills: whatever back mode a fill left, a
// transparent label shows no box, and a brush left at its defaults does not
// make the device opaque.
TEST(Pixels, TransparentLabelAfterAFillHasNoBackground) {
  auto darkInBox = [](ImageCanvas& ic, int x0, int y0, int x1, int y1) {
    int n = 0;
    const QImage& img = ic.Done();
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += IsDark(img.pixel(x, y));
    return n;
  };
  {
    ImageCanvas ic(60, 30);
    auto& c = ic.canvas;
    c.Pen()->SetStyle(psClear);
    c.SetBackMode(cbmOpaque);
    c.SetBackColor(clBlack);
    c.Brush()->SetColor(clWhite);
    c.FillRect(TRect{0, 0, 4, 4});
    c.SetBackMode(cbmTransparent);
    c.TextOut(10, 5, "    ");  // blanks: only a background box would show
    EXPECT_EQ(darkInBox(ic, 8, 3, 60, 30), 0);
  }
  {
    ImageCanvas ic(60, 30);
    auto& c = ic.canvas;
    TChartBrush framed;  // a frame's brush at its defaults
    c.AssignBrush(&framed, clWhite);
    c.Rectangle(0, 0, 6, 6);
    EXPECT_EQ(c.GetBackMode(), cbmTransparent);
    c.TextOut(10, 5, "    ");
    EXPECT_EQ(darkInBox(ic, 8, 3, 60, 30), 0);
  }
  {
    // An opaque label still gets its box.
    ImageCanvas ic(60, 30);
    auto& c = ic.canvas;
    c.SetBackMode(cbmOpaque);
    c.SetBackColor(clBlack);
    c.TextOut(10, 5, "    ");
    EXPECT_GT(darkInBox(ic, 8, 3, 60, 30), 20);
  }
}

TEST(Pixels, HiddenPenOnlyClearsTheStyle) {
  ImageCanvas ic;
  ic.canvas.Pen()->SetColor(clRed);
  ic.canvas.Pen()->SetWidth(3);
  TChartPen hidden;
  hidden.Hide();
  hidden.SetColor(clBlue);
  ic.canvas.AssignVisiblePen(&hidden);
  EXPECT_EQ(ic.canvas.Pen()->Style(), psClear);
  EXPECT_EQ(ic.canvas.Pen()->Color(), clRed);
  EXPECT_EQ(ic.canvas.Pen()->Width(), 3);
}

TEST(Pixels, XorTwiceRestoresAndNotInverts) {
  ImageCanvas ic;
  auto& c = ic.canvas;
  c.Brush()->SetColor(RGBColor(30, 140, 200));
  c.Pen()->SetStyle(psClear);
  c.FillRect(TRect{0, 0, 20, 40});
  const QImage before = ic.Done().copy();
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(RGBColor(200, 100, 50));
  c.Pen()->SetWidth(3);
  c.Pen()->SetMode(pmXor);
  for (int pass = 0; pass < 2; ++pass) {
    c.MoveTo(2, 2);
    c.LineTo(35, 30);
    c.LineTo(5, 38);
    c.FlushLines();
    if (pass == 0) {
      EXPECT_NE(ic.Done(), before);
    }
  }
  EXPECT_EQ(ic.Done(), before);
  c.Pen()->SetWidth(1);
  c.Pen()->SetMode(pmNot);
  c.MoveTo(0, 1);
  c.LineTo(30, 1);
  EXPECT_EQ(ic.At(5, 1), RGBColor(255 - 30, 255 - 140, 255 - 200));
  EXPECT_EQ(ic.At(25, 1), clBlack);
}

TEST(Pixels, ClipsNest) {
  ImageCanvas ic;
  auto& c = ic.canvas;
  c.Pen()->SetStyle(psClear);
  auto fill = [&](TColor col) {
    c.Brush()->SetColor(col);
    c.FillRect(TRect{0, 0, 40, 40});
  };
  c.ClipRectangle(TRect{0, 0, 20, 20});
  c.ClipRectangle(TRect{10, 10, 30, 30});
  fill(clRed);
  EXPECT_EQ(ic.At(15, 15), clRed);
  EXPECT_EQ(ic.At(5, 5), clWhite);
  EXPECT_EQ(ic.At(25, 25), clWhite);
  c.UnClipRectangle();  // back to the outer clip, not to none
  fill(clBlue);
  EXPECT_EQ(ic.At(5, 5), clBlue);
  EXPECT_EQ(ic.At(25, 25), clWhite);
  c.UnClipRectangle();
  fill(clLime);
  EXPECT_EQ(ic.At(35, 35), clLime);
  // Elliptic and inverted clips.
  c.ClipEllipse(TRect{0, 0, 40, 40});
  fill(clRed);
  EXPECT_EQ(ic.At(20, 20), clRed);
  EXPECT_EQ(ic.At(1, 1), clLime);
  c.UnClipRectangle();
  c.ClipEllipse(TRect{0, 0, 40, 40}, true);
  fill(clBlue);
  EXPECT_EQ(ic.At(20, 20), clRed);
  EXPECT_EQ(ic.At(1, 1), clBlue);
}

TEST(Pixels, LinesReachTheDeviceBeforeThePenChanges) {
  ImageCanvas ic;
  auto& c = ic.canvas;
  c.Pen()->SetColor(clRed);
  c.MoveTo(0, 3);
  c.LineTo(10, 3);
  c.Pen()->SetColor(clBlue);
  c.LineTo(20, 3);
  EXPECT_EQ(ic.At(5, 3), clRed);
  EXPECT_EQ(ic.At(15, 3), clBlue);
}

TEST(Pixels, RotatedTextTurnsAboutItsCorner) {
  struct Case {
    double angle;
    bool up;  // glyphs above the reference point (turned by 90)
  } cases[] = {{0, false}, {90, true}, {450, true}};
  for (const auto& cs : cases) {
    ImageCanvas ic(120, 120);
    ic.canvas.Font()->SetHeight(-16);
    ic.canvas.RotateLabel(40, 80, "WWWW", cs.angle);
    const QImage& img = ic.Done();
    int above = 0, below = 0, left = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x)
        if (IsDark(img.pixel(x, y))) {
          (y < 80 ? above : below)++;
          if (x < 38) ++left;
        }
    EXPECT_EQ(left, 0) << cs.angle;
    if (cs.up) {
      EXPECT_GT(above, 0) << cs.angle;
      EXPECT_EQ(below, 0) << cs.angle;
    } else {
      EXPECT_EQ(above, 0) << cs.angle;
      EXPECT_GT(below, 0) << cs.angle;
    }
  }
}

// Whole turns come off a label's angle only above one turn; below -360 the angle stays as it is.
TEST(Pixels, LabelTurnLosesWholeTurnsAboveOneTurnOnly) {
  struct Case {
    double angle;
    int64_t tenths;
  } cases[] = {
      {725, 50},     {720, 3600},   {360, 3600},   {361, 10},        {90, 900},
      {30.04, 300},  {0, 0},        {-90, -900},   {-360, -3600},    {-400, -4000},
      {-725, -7250}, {-1e12, -10000000000000}, {1e300, 3600}, {std::nan(""), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(TKivCanvas3D::LabelEscapement(k.angle), k.tenths) << k.angle;
}

// Rotated text is made with the program's font quality: without antialiasing it has no pixels
// between ink and paper.
TEST(Pixels, RotatedTextTakesTheFontQuality) {
  const uint8_t kept = KivFontAntiAlias;
  const auto restore = sysutils::ScopeGuard([kept] { KivFontAntiAlias = kept; });
  for (const uint8_t quality : {uint8_t(ANTIALIASED_QUALITY), uint8_t(NONANTIALIASED_QUALITY)}) {
    for (const double angle : {0.0, 30.0}) {
      SCOPED_TRACE(testing::Message() << "quality " << int(quality) << " angle " << angle);
      KivFontAntiAlias = quality;
      ImageCanvas ic(120, 120);
      ic.canvas.Font()->SetHeight(-16);
      ic.canvas.RotateLabel(20, 80, "WAVE", angle);
      const QImage& img = ic.Done();
      int ink = 0, between = 0;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
          const QRgb p = img.pixel(x, y) & 0xFFFFFF;
          if (p == 0)
            ++ink;
          else if (p != 0xFFFFFF)
            ++between;
        }
      EXPECT_GT(ink, 20);
      if (quality == NONANTIALIASED_QUALITY) {
        EXPECT_EQ(between, 0);
      } else {
        EXPECT_GT(between, 0);
      }
    }
  }
}

// A text drawn as a path (an outline, a gradient or a picture in its font) leaves the canvas
// with a solid brush in the font colour, or a clear one after an outline over a gradient, and no
// background box for what is drawn next.
TEST(Pixels, PathTextLeavesItsBrushAndBackMode) {
  for (const bool gradient : {false, true}) {
    SCOPED_TRACE(gradient ? "gradient and outline" : "outline");
    ImageCanvas ic(120, 60);
    auto& c = ic.canvas;
    TKivFont f;
    f.SetName(kTestFont);
    f.SetHeight(-20);
    f.SetColor(clBlue);
    f.GetOutLine()->SetVisible(true);
    f.GetOutLine()->SetColor(clRed);
    if (gradient) f.GetGradient()->SetVisible(true);
    c.AssignFont(&f);
    c.Brush()->SetStyle(bsDiagCross);
    c.Brush()->SetColor(clYellow);
    c.SetBackMode(cbmOpaque);
    c.TextOut(5, 5, "Ab");
    EXPECT_EQ(c.GetBackMode(), cbmTransparent);
    if (gradient) {
      EXPECT_EQ(c.Brush()->Style(), bsClear);
    } else {
      EXPECT_EQ(c.Brush()->Style(), bsSolid);
      EXPECT_EQ(c.Brush()->Color(), clBlue);
    }
  }
}

// A text drawn as a path leaves the canvas with its outline pen, or with no pen when it has no
// outline; a plain text leaves the pen alone.
TEST(Pixels, PathTextLeavesItsOutlinePenOrNone) {
  enum { kOutline = 1, kGradient = 2, kOutlineGradient = 4, kPicture = 8 };
  struct Case {
    const char* name;
    int fill;
    bool outlinePen;  // left with the outline pen; else with none
  } cases[] = {
      {"outline", kOutline, true},
      {"gradient", kGradient, false},
      {"picture", kPicture, false},
      {"gradient and outline", kGradient | kOutline, true},
      {"picture and outline", kPicture | kOutline, true},
      {"gradient on the outline, with an outline pen", kOutlineGradient | kOutline, true},
      {"gradient on the outline, without an outline pen", kOutlineGradient, false},
  };
  TBitmap picture;
  {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    picture.SetImage(img);
  }
  auto setPen = [](TKivCanvas3D& c) {
    c.Pen()->SetStyle(psDash);
    c.Pen()->SetColor(clBlue);
    c.Pen()->SetWidth(1);
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    ImageCanvas ic(120, 60);
    auto& c = ic.canvas;
    TKivFont f;
    f.SetName(kTestFont);
    f.SetHeight(-20);
    if (cs.fill & kOutline) {
      f.GetOutLine()->SetVisible(true);
      f.GetOutLine()->SetColor(clRed);
      f.GetOutLine()->SetWidth(3);
    }
    if (cs.fill & (kGradient | kOutlineGradient)) {
      f.GetGradient()->SetVisible(true);
      f.GetGradient()->SetOutline((cs.fill & kOutlineGradient) != 0);
    }
    if (cs.fill & kPicture) f.GetPicture()->SetGraphic(&picture);
    c.AssignFont(&f);
    setPen(c);
    c.TextOut(5, 5, "Ab");
    if (cs.outlinePen) {
      EXPECT_EQ(c.Pen()->Style(), psSolid);
      EXPECT_EQ(c.Pen()->Color(), clRed);
      EXPECT_EQ(c.Pen()->Width(), 3);
    } else {
      EXPECT_EQ(c.Pen()->Style(), psClear);
    }
  }
  ImageCanvas plain(120, 60);
  setPen(plain.canvas);
  plain.canvas.TextOut(5, 5, "Ab");
  EXPECT_EQ(plain.canvas.Pen()->Style(), psDash);
  EXPECT_EQ(plain.canvas.Pen()->Color(), clBlue);
}

TEST(Pixels, TextAlignment) {
  ImageCanvas ic(120, 60);
  auto& c = ic.canvas;
  c.Font()->SetHeight(-14);
  const int w = c.TextWidth("MMM");
  c.SetTextAlign(TA_RIGHT);
  c.TextOut(100, 10, "MMM");
  const QImage& img = ic.Done();
  int minX = 1000, maxX = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      if (IsDark(img.pixel(x, y))) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  EXPECT_LE(maxX, 100);
  EXPECT_GE(minX, 100 - w - 1);
  EXPECT_LT(minX, 100 - w / 2);
}

TEST(Pixels, NegativeShadowOffsetMovesTheText) {
  ImageCanvas ic(80, 40);
  auto& c = ic.canvas;
  TKivFont f;
  f.SetName(kTestFont);
  f.SetHeight(-20);
  f.SetColor(clBlack);
  f.GetShadow()->SetColor(clRed);
  f.GetShadow()->SetHorizSize(-3);
  f.GetShadow()->SetSmooth(false);
  c.AssignFont(&f);
  c.TextOut(10, 5, "I");
  const QImage& img = ic.Done();
  auto leftmost = [&](auto pred) {
    for (int x = 0; x < 80; ++x)
      for (int y = 0; y < 40; ++y)
        if (pred(img.pixelColor(x, y))) return x;
    return -1;
  };
  const int red = leftmost([](QColor p) { return p.red() > 200 && p.green() < 80; });
  const int black = leftmost([](QColor p) { return p.red() < 60 && p.green() < 60; });
  ASSERT_GE(red, 10);
  EXPECT_EQ(black - red, 3);

  // A shadow of colour clNone draws nothing, and the text moves all the same.
  ImageCanvas none(80, 40);
  f.GetShadow()->SetColor(clNone);
  none.canvas.AssignFont(&f);
  none.canvas.TextOut(10, 5, "I");
  const QImage& moved = none.Done();
  int movedBlack = -1, other = 0;
  for (int x = 79; x >= 0; --x)
    for (int y = 0; y < 40; ++y) {
      const QColor p = moved.pixelColor(x, y);
      if (p.red() < 60 && p.green() < 60)
        movedBlack = x;
      else if (p.red() > p.green() + 40)
        ++other;
    }
  EXPECT_EQ(movedBlack, black);
  EXPECT_EQ(other, 0);
}

// A font gradient on the outline fills the glyphs' edges widened by the outline pen, half the
// pen's width to each side, and nothing is drawn over it; without an outline pen there is no
// band to widen and the gradient fills the glyphs.
TEST(Pixels, OutlineGradientFillsTheEdgesWidenedByTheOutlinePen) {
  const TColor green = RGBColor(0, 200, 0);
  auto isGreen = [](QColor p) { return p.green() > 150 && p.red() < 100 && p.blue() < 100; };
  auto isRed = [](QColor p) { return p.red() > 150 && p.green() < 100 && p.blue() < 100; };
  auto isBlue = [](QColor p) { return p.blue() > 150 && p.red() < 100 && p.green() < 100; };
  auto font = [&](TKivFont& f, bool gradient, int pen) {
    f.SetName(kTestFont);
    f.SetHeight(-40);
    f.SetColor(gradient ? clBlue : clBlack);
    if (gradient) {
      f.GetGradient()->SetVisible(true);
      f.GetGradient()->SetStartColor(green);
      f.GetGradient()->SetEndColor(green);
      f.GetGradient()->SetOutline(true);
    }
    if (pen > 0) {
      f.GetOutLine()->SetVisible(true);
      f.GetOutLine()->SetColor(clRed);
      f.GetOutLine()->SetWidth(pen);
    }
  };
  // Where the plain glyph's stem lies on its middle row.
  ImageCanvas plain(80, 60);
  TKivFont pf;
  font(pf, false, 0);
  plain.canvas.AssignFont(&pf);
  plain.canvas.TextOut(30, 5, "I");
  const QImage& pi = plain.Done();
  const int row = 5 + plain.canvas.TextHeight("I") / 2;
  int inkLeft = -1, inkRight = -1;
  for (int x = 0; x < 80; ++x)
    if (IsDark(pi.pixel(x, row))) {
      if (inkLeft < 0) inkLeft = x;
      inkRight = x;
    }
  ASSERT_GE(inkLeft, 0);

  for (const int pen : {6, 0}) {
    SCOPED_TRACE(pen);
    ImageCanvas ic(80, 60);
    TKivFont f;
    font(f, true, pen);
    ic.canvas.AssignFont(&f);
    ic.canvas.TextOut(30, 5, "I");
    const QImage& img = ic.Done();
    int reds = 0, blues = 0, greens = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        const QColor p = img.pixelColor(x, y);
        reds += isRed(p);
        blues += isBlue(p);
        greens += isGreen(p);
      }
    EXPECT_EQ(reds, 0) << "no outline drawn over the gradient";
    EXPECT_EQ(blues, 0) << "no fill drawn over the gradient";
    EXPECT_GT(greens, 20);
    int left = -1, right = -1;
    for (int x = 0; x < 80; ++x)
      if (isGreen(img.pixelColor(x, row))) {
        if (left < 0) left = x;
        right = x;
      }
    ASSERT_GE(left, 0);
    EXPECT_NEAR(left, inkLeft - pen / 2, 1);
    EXPECT_NEAR(right, inkRight + pen / 2, 1);
  }
}

TEST(Pixels, AllSixteenPenModes) {
  const TColor dst = RGBColor(0x35, 0xC2, 0x0F), pen = RGBColor(0x5A, 0x3C, 0xF0);
  using F = int (*)(int p, int d);
  const std::pair<TPenMode, F> modes[] = {
      {pmBlack, [](int, int) { return 0; }},
      {pmWhite, [](int, int) { return 255; }},
      {pmNop, [](int, int d) { return d; }},
      {pmNot, [](int, int d) { return ~d & 255; }},
      {pmCopy, [](int p, int) { return p; }},
      {pmNotCopy, [](int p, int) { return ~p & 255; }},
      {pmMergePenNot, [](int p, int d) { return (p | ~d) & 255; }},
      {pmMaskPenNot, [](int p, int d) { return p & ~d & 255; }},
      {pmMergeNotPen, [](int p, int d) { return (~p | d) & 255; }},
      {pmMaskNotPen, [](int p, int d) { return ~p & d & 255; }},
      {pmMerge, [](int p, int d) { return p | d; }},
      {pmNotMerge, [](int p, int d) { return ~(p | d) & 255; }},
      {pmMask, [](int p, int d) { return p & d; }},
      {pmNotMask, [](int p, int d) { return ~(p & d) & 255; }},
      {pmXor, [](int p, int d) { return p ^ d; }},
      {pmNotXor, [](int p, int d) { return ~(p ^ d) & 255; }},
  };
  for (const auto& [mode, f] : modes) {
    ImageCanvas ic(10, 10);
    auto& c = ic.canvas;
    c.Pen()->SetStyle(psClear);
    c.Brush()->SetColor(dst);
    c.FillRect(TRect{0, 0, 10, 10});
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetColor(pen);
    c.Pen()->SetMode(mode);
    c.MoveTo(0, 5);
    c.LineTo(10, 5);
    const TColor got = ic.At(4, 5);
    const TColor want = RGBColor(f(GetRValue(pen), GetRValue(dst)), f(GetGValue(pen), GetGValue(dst)),
                                 f(GetBValue(pen), GetBValue(dst)));
    EXPECT_EQ(got, want) << "mode " << int(mode);
    EXPECT_EQ(ic.At(4, 2), dst) << "mode " << int(mode);
  }
}

TEST(Pixels, CharacterSpacing) {
  ImageCanvas ic;
  TKivFont f;
  f.SetName(kTestFont);
  f.SetHeight(-14);
  ic.canvas.AssignFont(&f);
  const int plain = ic.canvas.TextWidth("abc");
  f.SetInterCharSize(5);
  ic.canvas.AssignFont(&f);
  EXPECT_EQ(ic.canvas.TextWidth("abc"), plain + 15);
}

TEST(Pixels, SystemColoursFollowAWindowPalette) {
  const TColor fixed = ColorToRGB(clWindow);
  QPalette pal;
  pal.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
  UseSystemPalette(&pal);
  EXPECT_EQ(ColorToRGB(clWindow), RGBColor(1, 2, 3));
  UseSystemPalette(nullptr);
  EXPECT_EQ(ColorToRGB(clWindow), fixed);
  EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFF & clNone);
}

// The radial points of a pie give rays from the centre; on an ellipse the slice must follow the
// rays, not the angles of the circle the ellipse is stretched from.
TEST(Pixels, PieOnAnEllipseFollowsItsRadialPoints) {
  ImageCanvas ic(220, 120);
  auto& c = ic.canvas;
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetColor(clBlack);
  // Ellipse centred on (100, 50), radii 100 and 50; slice between the rays at 45 and 90 degrees.
  c.Pie(0, 0, 200, 100, 150, 0, 100, 0);
  const auto at = [&](double degrees, double r) {
    const double a = degrees * M_PI / 180;
    return ic.At(int(100 + r * std::cos(a)), int(50 - r * std::sin(a)));
  };
  EXPECT_EQ(at(60, 30), clBlack);
  EXPECT_EQ(at(50, 40), clBlack);
  EXPECT_EQ(at(35, 30), clWhite);  // below the 45 degree ray
  EXPECT_EQ(at(30, 40), clWhite);
  EXPECT_EQ(at(100, 30), clWhite);
}


// A donut slice keeps its hole, also when it is the whole circle (a donut of one value), where
// the inner arc starts and ends on the same point.
TEST(Pixels, DonutSlicesKeepTheirHole) {
  struct Case {
    const char* name;
    double start, end;
    double inAngle;   // degrees, inside the slice
    double outAngle;  // degrees, outside it (negative: none)
  };
  // An end below the start goes counter-clockwise the long way round; beyond a whole turn only
  // what lies past the whole turns is drawn.
  const Case cases[] = {{"quarter", 0, M_PI / 2, 45, 200},
                        {"whole circle", 0, 2 * M_PI, 200, -1},
                        {"whole circle turned", M_PI / 3, M_PI / 3 + 2 * M_PI, 10, -1},
                        {"end below start", M_PI / 2, 0, 200, 45},
                        {"whole circle backwards", 2 * M_PI, 0, 100, -1},
                        {"more than a turn", 0, 2.5 * M_PI, 45, 200}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ImageCanvas ic(100, 100);
    auto& c = ic.canvas;
    c.Pen()->SetStyle(psClear);
    c.Brush()->SetColor(clBlack);
    c.Donut(50, 50, 40, 40, k.start, k.end, 50);
    const auto at = [&](double degrees, double r) {
      const double a = degrees * M_PI / 180;
      return ic.At(int(50 + r * std::cos(a)), int(50 - r * std::sin(a)));
    };
    EXPECT_EQ(at(k.inAngle, 30), clBlack);  // on the ring
    EXPECT_EQ(at(k.inAngle, 10), clWhite);  // in the hole
    if (k.outAngle >= 0) {
      EXPECT_EQ(at(k.outAngle, 30), clWhite);
    }
    EXPECT_EQ(ic.At(50, 50), clWhite);
  }
}
// A dashed line that reaches far outside the device is still dashed where it
// crosses it, with the dashes where the whole line would have them.
TEST(Pixels, LongDashedLinesStayDashed) {
  auto row = [](ImageCanvas& ic, int from, int to) {
    ic.canvas.Pen()->SetStyle(psDash);
    ic.canvas.MoveTo(from, 10);
    ic.canvas.LineTo(to, 10);
    QString r;
    for (int x = 0; x < 80; ++x) r += ic.At(x, 10) == clBlack ? '#' : '.';
    return r;
  };
  ImageCanvas inside(80, 20), outside(80, 20);
  const QString expected = row(inside, 0, 79);
  EXPECT_TRUE(expected.contains('.') && expected.contains('#')) << expected.toStdString();
  // Starting a whole number of dash periods (24 pixels) left of the device.
  EXPECT_EQ(row(outside, -24 * 40000000, 1000000000).left(79), expected.left(79));
}

// A wide line series selects its pen again for every point: the line stays
// one polyline, so its corners are joined (a flat-ended pen leaves a notch at
// the outer corner of two separate segments).
TEST(Pixels, ReselectingAWidePenKeepsThePolyline) {
  ImageCanvas ic(40, 40);
  auto& c = ic.canvas;
  TChartPen pen;
  pen.SetWidth(6);
  pen.SetEndStyle(esFlat);
  c.AssignVisiblePen(&pen);
  c.MoveTo(10, 30);
  c.AssignVisiblePen(&pen);
  c.LineTo(30, 30);
  c.AssignVisiblePen(&pen);
  c.LineTo(30, 10);
  EXPECT_EQ(ic.At(32, 32), clBlack);
}
