// The 3D text tool: letter outlines with their holes, lines and angle, the extra rotation that
// leaves the chart's view as it was, the shadow copy, and its page.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "TestPaths.h"
#include "ToolsChart.h"
#include "KiEnginePanel.h"
#include "KivEditorForms.h"
#include "KivText3D.h"
#include "KivText3DEditor.h"
#include "QtTestEnv.h"

namespace {
struct Text3D : ::testing::Test {
  TToolsChart c;
  TText3DTool* tool = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Series->SetActive(false);
    tool = c.Chart->Tools()->Add<TText3DTool>();
    tool->Font()->SetName("DejaVu Sans");
    tool->Font()->SetSize(60);
    tool->Font()->GetOutLine()->SetVisible(false);
    tool->Brush()->SetColor(clRed);
  }
  static TRect Bounds(const TPointArray& p) { return PolygonBounds(p); }
  // Every polygon's bounds, joined.
  TRect AllBounds(int first = 0, int last = -1) const {
    const auto& ps = tool->Polygons();
    if (last < 0) last = int(ps.size()) - 1;
    TRect r = Bounds(ps[size_t(first)]);
    for (int i = first + 1; i <= last; ++i) {
      const TRect b = Bounds(ps[size_t(i)]);
      r = TRect{std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right),
                std::max(r.Bottom, b.Bottom)};
    }
    return r;
  }
};

bool IsRed(const QImage& image, int x, int y) {
  return image.pixelColor(x, y) == QColor(Qt::red);
}
}  // namespace

TEST_F(Text3D, LettersKeepTheirHolesAndShareOneFill) {
  tool->SetText("OB");
  const QImage image = c.Paint();
  const auto& polygons = tool->Polygons();
  const auto& holes = tool->Holes();
  ASSERT_EQ(polygons.size(), 5u);
  EXPECT_EQ(std::count(holes.begin(), holes.end(), true), 3);
  for (size_t i = 0; i < polygons.size(); ++i) {
    const TRect b = Bounds(polygons[i]);
    const int cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
    SCOPED_TRACE(i);
    if (holes[i]) {
      // A hole shows the chart beneath.
      EXPECT_FALSE(IsRed(image, cx, cy));
    } else {
      // The letter's left stroke, at a third of its height: filled with the brush colour.
      int x = b.Left;
      const int y = b.Top + (b.Bottom - b.Top) / 3;
      while (x < cx && !IsRed(image, x, y)) ++x;
      EXPECT_LT(x, cx);
    }
  }
}

TEST_F(Text3D, EmptyTextDrawsNothing) {
  tool->SetActive(false);
  const QImage without = c.Paint();
  tool->SetActive(true);
  EXPECT_EQ(c.Paint(), without);
  EXPECT_TRUE(tool->Polygons().empty());
  // A text emptied after it drew leaves no outlines behind.
  tool->SetText("AB");
  c.Paint();
  ASSERT_FALSE(tool->Polygons().empty());
  tool->SetText("");
  EXPECT_EQ(c.Paint(), without);
  EXPECT_TRUE(tool->Polygons().empty());
  EXPECT_TRUE(tool->Holes().empty());
}

TEST_F(Text3D, SecondLineOneFontHeightBelowTheFirst) {
  tool->SetText(QStringLiteral("A") + QChar(KivLineSeparator) + "A");
  c.Paint();
  const auto& p = tool->Polygons();
  ASSERT_EQ(p.size(), 4u);
  c.Chart->Canvas()->AssignFont(tool->Font());
  const int h = c.Chart->Canvas()->GetFontHeight();
  ASSERT_GT(h, 40);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(p[i].size(), p[i + 2].size());
    for (size_t k = 0; k < p[i].size(); ++k) {
      EXPECT_EQ(p[i + 2][k].x, p[i][k].x);
      EXPECT_EQ(p[i + 2][k].y, p[i][k].y + h);
    }
  }
  EXPECT_EQ(AllBounds(0, 1).Left, AllBounds(2, 3).Left);
}

TEST_F(Text3D, AngleNinetyWritesUpwardsFromTheOrigin) {
  tool->SetText("HHHH");
  c.Paint();
  const TRect flat = AllBounds();
  EXPECT_GT(flat.Right - flat.Left, flat.Bottom - flat.Top);
  EXPECT_GE(flat.Top, 50);
  tool->SetAngle(90);
  c.Paint();
  const TRect up = AllBounds();
  EXPECT_GT(up.Bottom - up.Top, up.Right - up.Left);
  // The run goes up from the origin line and the glyphs lie right of the origin column.
  EXPECT_LE(up.Bottom, 51);
  EXPECT_GE(up.Left, 50);
}

TEST_F(Text3D, RotationTurnsTheTextAloneAndGivesTheViewBack) {
  c.Chart->SetView3D(true);
  TView3DOptions* view = c.Chart->View3DOptions();
  view->SetOrthogonal(false);
  tool->SetText("Kiv");
  tool->Position()->SetX(120);
  tool->Position()->SetY(120);
  const QImage plain = c.Paint();
  const TRect plainBounds = AllBounds();
  const double rotation = view->GetRotation(), elevation = view->GetElevation();
  const int tilt = view->Tilt();
  tool->Rotation()->SetX(30);
  const QImage turned = c.Paint();
  EXPECT_EQ(view->GetRotation(), rotation);
  EXPECT_EQ(view->GetElevation(), elevation);
  EXPECT_EQ(view->Tilt(), tilt);
  // The outlines are the same; only their projection changed.
  EXPECT_EQ(AllBounds(), plainBounds);
  EXPECT_NE(turned, plain);
  // The chart itself drew as before: outside the text the pictures agree.
  int differing = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (plain.pixel(x, y) != turned.pixel(x, y) && (x < 60 || y < 60 || x > 340 || y > 240)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(Text3D, ShadowIsDrawnFirstOffsetByItsSizes) {
  tool->SetText("I");
  TKivShadow* shadow = tool->Font()->GetShadow();
  shadow->SetColor(clBlue);
  shadow->SetHorizSize(6);
  shadow->SetVertSize(6);
  shadow->SetVisible(true);
  const QImage image = c.Paint();
  ASSERT_EQ(tool->Polygons().size(), 1u);
  const TRect b = AllBounds();
  const int y = (b.Top + b.Bottom) / 2;
  EXPECT_TRUE(IsRed(image, b.Right - 2, y));
  // Right of the letter, inside its shifted copy.
  EXPECT_EQ(image.pixelColor(b.Right + 3, y), QColor(Qt::blue));
  ASSERT_GT(b.Right - b.Left, 6);
  EXPECT_EQ(image.pixelColor(b.Right - 1, b.Bottom + 3), QColor(Qt::blue));
  EXPECT_NE(image.pixelColor(b.Left - 3, y), QColor(Qt::blue));
}

// The font's picture or gradient fills the shadow copy too, under the shadow colour's brush.
TEST_F(Text3D, TheShadowCopyTakesTheFontsPictureOrGradient) {
  TBitmap solid(4, 4);
  solid.Image().fill(Qt::green);
  for (const bool picture : {true, false}) {
    SCOPED_TRACE(picture ? "picture" : "gradient");
    TText3DTool* t = c.Chart->Tools()->Add<TText3DTool>();
    t->Font()->SetName("DejaVu Sans");
    t->Font()->SetSize(60);
    t->Font()->GetOutLine()->SetVisible(false);
    t->SetText("I");
    if (picture) {
      t->Font()->GetPicture()->SetGraphic(&solid);
    } else {
      TKivFontGradient* g = t->Font()->GetGradient();
      g->SetStartColor(clGreen);
      g->SetMidColor(clGreen);
      g->SetEndColor(clGreen);
      g->SetVisible(true);
    }
    TKivShadow* shadow = t->Font()->GetShadow();
    shadow->SetColor(clBlue);
    shadow->SetHorizSize(6);
    shadow->SetVertSize(6);
    shadow->SetVisible(true);
    tool->SetActive(false);
    const QImage image = c.Paint();
    ASSERT_EQ(t->Polygons().size(), 1u);
    const TRect b = PolygonBounds(t->Polygons()[0]);
    const int y = (b.Top + b.Bottom) / 2;
    // Right of the letter and below it, inside the shifted copy only.
    for (const TPoint p : {TPoint{b.Right + 3, y}, TPoint{(b.Left + b.Right) / 2 + 3, b.Bottom + 3}}) {
      const QColor at = image.pixelColor(p.x, p.y);
      EXPECT_NE(at, QColor(Qt::blue)) << p.x << "," << p.y;
      EXPECT_GT(at.green(), 100) << p.x << "," << p.y;
      EXPECT_LT(at.blue(), 60) << p.x << "," << p.y;
    }
    t->SetActive(false);
  }
}

// The brush's back colour (that of the hatch lines) becomes the font colour at each draw, as
// the chart file then holds; the brush's own colour stays.
TEST_F(Text3D, DrawingSetsTheBrushsBackColourToTheFontColour) {
  tool->SetText("H");
  tool->Font()->SetColor(clGreen);
  tool->Brush()->SetBackColor(clNavy);
  c.Paint();
  EXPECT_EQ(tool->Brush()->BackColor(), clGreen);
  EXPECT_EQ(tool->Brush()->Color(), clRed);
  // Also with nothing to write, and again after a change of the font colour.
  tool->SetText("");
  tool->Font()->SetColor(clMaroon);
  c.Paint();
  EXPECT_EQ(tool->Brush()->BackColor(), clMaroon);
}

// At a few pixels a contour (the dot of an i, a full stop) flattens to one or two points: it
// stays a polygon of the text, and drawing it is harmless.
TEST_F(Text3D, ContoursOfFewerThanThreePointsAreKept) {
  tool->SetText("i.:;,'");
  size_t small = 0;
  for (int size = 1; size <= 6 && small == 0; ++size) {
    tool->Font()->SetHeight(size);
    c.Paint();
    for (const TPointArray& p : tool->Polygons()) {
      EXPECT_FALSE(p.empty());
      if (p.size() < 3) ++small;
    }
    EXPECT_EQ(tool->Holes().size(), tool->Polygons().size());
  }
  EXPECT_GT(small, 0u);
}

// A text of many thousand letters (a chart file's, say) outlines the letters that can reach the
// canvas, not all of them: before, every letter was outlined and each tested against every
// other for holes, minutes for a long text. What shows is what the short text alone shows, and
// the holes are those a test of every pair finds.
TEST_F(Text3D, ALongTextOutlinesOnlyWhatReachesTheCanvas) {
  tool->SetAngle(3);  // the letters' bounds overlap their neighbours'
  const QString shown = QStringLiteral("OBOB0B8%@ OBOBOB");  // wider than the 400-pixel chart
  tool->SetText(shown);
  const QImage alone = c.Paint();
  const auto& polygons = tool->Polygons();
  ASSERT_GT(polygons.size(), 30u);
  for (size_t i = 0; i < polygons.size(); ++i) {
    bool inside = false;
    for (size_t j = 0; j < polygons.size() && !inside; ++j)
      inside = i != j && PolygonInPolygon(polygons[i].data(), int(polygons[i].size()) - 1, polygons[j].data(),
                                          int(polygons[j].size()) - 1);
    EXPECT_EQ(tool->Holes()[i], inside) << i;
  }
  const size_t shownPolygons = polygons.size();

  tool->SetText(shown + QString(40000, QChar('O')));
  EXPECT_EQ(c.Paint(), alone);
  EXPECT_LT(tool->Polygons().size(), shownPolygons + 2000);
  EXPECT_EQ(tool->Holes().size(), tool->Polygons().size());
}

TEST_F(Text3D, AssignCopiesTheTextSettingsAndTheClassIsRegistered) {
  tool->SetText("T");
  tool->SetAngle(12.5);
  tool->Position()->SetZ(40);
  tool->Rotation()->SetY(15);
  tool->Font()->SetColor(clGreen);
  TText3DTool copy;
  copy.Assign(tool);
  EXPECT_EQ(copy.Text(), "T");
  EXPECT_EQ(copy.Angle(), 12.5);
  EXPECT_EQ(copy.Position()->Z(), 40);
  EXPECT_EQ(copy.Position()->X(), 50);
  EXPECT_EQ(copy.Rotation()->Y(), 15);
  EXPECT_EQ(copy.Font()->Color(), clGreen);
  EXPECT_GE(KivToolTypes().IndexOf(TText3DTool::StaticClass()), 0);
  // A new tool: white letters of size 24 with a visible white outline.
  TText3DTool fresh;
  EXPECT_EQ(fresh.Font()->Size(), 24);
  EXPECT_TRUE(fresh.Font()->GetOutLine()->Visible());
  EXPECT_EQ(fresh.Font()->GetOutLine()->Color(), clWhite);
  EXPECT_EQ(fresh.Brush()->Color(), clWhite);
}

TEST_F(Text3D, PageShowsAndEditsTheTool) {
  tool->SetText(QStringLiteral("one") + QChar(KivLineSeparator) + "two");
  tool->Position()->SetX(70);
  tool->Rotation()->SetZ(40);
  TText3DEditor page;
  KivSetFormTag(&page, tool);
  page.show();
  EXPECT_EQ(page.MemoText->toPlainText(), "one\ntwo");
  EXPECT_EQ(page.UDLeft->value(), 70);
  EXPECT_EQ(page.TBTilt->value(), 40);
  EXPECT_NE(page.FontEditor, nullptr);
  page.MemoText->setPlainText("a\nb");
  EXPECT_EQ(tool->Text(), QStringLiteral("a") + QChar(KivLineSeparator) + "b");
  page.UDZ->setValue(-25);
  EXPECT_EQ(tool->Position()->Z(), -25);
  page.TBRotation->setValue(90);
  EXPECT_EQ(tool->Rotation()->X(), 90);
  EXPECT_EQ(page.LRotation->text(), "90");
}

// Pictures of the 3D text, banner and fader tools for a person to look at. Not run by default:
// --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'.
TEST(PeripheralToolPictures, DISABLED_Pictures) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_periph1_shots";
  QDir().mkpath(dir);
  TToolsChart c(30, 480, 360);
  c.Chart->View3DOptions()->SetOrthogonal(false);
  auto* text = c.Chart->Tools()->Add<TText3DTool>();
  text->SetText(QStringLiteral("Ostrilo") + QChar(KivLineSeparator) + "OB 3D");
  text->Font()->SetName("DejaVu Sans");
  text->Font()->SetSize(40);
  text->Font()->GetOutLine()->SetColor(clNavy);
  text->Brush()->SetColor(clYellow);
  text->Font()->GetShadow()->SetVisible(true);
  text->Font()->GetShadow()->SetHorizSize(3);
  text->Font()->GetShadow()->SetVertSize(3);
  text->Font()->GetShadow()->SetColor(clGray);
  text->Position()->SetX(90);
  text->Position()->SetY(80);
  EXPECT_TRUE(c.Paint().save(dir + "/text3d.png"));
  text->Rotation()->SetX(30);
  text->SetAngle(10);
  EXPECT_TRUE(c.Paint().save(dir + "/text3d-rotated.png"));
  text->Font()->GetGradient()->SetVisible(true);
  EXPECT_TRUE(c.Paint().save(dir + "/text3d-gradient.png"));
}
