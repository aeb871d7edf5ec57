// Title blocks and walls: the room titles take, their frames, and the walls' extents.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ChartFixture.h"
#include "ChartTexts.h"
#include "ComponentText.h"
#include "KivConst.h"
#include "KivPie.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"

namespace {
// A painted chart (its canvas set up) with a known chart rectangle.
struct TitleChart : ChartFixture {
  TitleChart() : ChartFixture(600, 400) { Paint(); }
  TRect Area{50, 40, 550, 360};
  void Reset() {
    Chart->ChartArea = Area;
    Chart->ReCalcWidthHeight();
  }
  int LineHeight(TChartTitle* t) {
    Chart->Canvas()->AssignFont(t->Font());
    return Chart->Canvas()->GetFontHeight();
  }
};

// How many pixels of the picture have exactly the colour.
int PixelsOf(const QImage& image, TColor color) {
  const QRgb want = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == want;
  return n;
}
}  // namespace

TEST(ChartTitles, TopAndFootTakeTheirRoom) {
  TitleChart f;
  TChartTitle* title = f.Chart->Title();
  title->Text()->Clear();
  title->Text()->Add("First line");
  title->Text()->Add("A much wider second line");
  title->Pen()->Hide();  // no frame
  f.Reset();
  title->DrawTitle();
  const TRect r = title->GetShapeBounds();
  const int h = f.LineHeight(title);
  EXPECT_EQ(r.Top, f.Area.Top);
  EXPECT_EQ(r.Bottom, f.Area.Top + 2 * h);
  EXPECT_EQ(f.Chart->ChartArea.Top, r.Bottom + 5);
  // Adjusted frame: the wider line plus one "W", centred on the chart area.
  const int a = f.Chart->Canvas()->TextWidth("A much wider second line") + f.Chart->Canvas()->TextWidth("W");
  const int c = (f.Area.Left + f.Area.Right) / 2;
  EXPECT_EQ(r.Left, c - a / 2);
  EXPECT_EQ(r.Right, c + a / 2);

  TChartTitle* foot = f.Chart->Foot();
  foot->Text()->Clear();
  for (const char* line : {"one", "two", "three"}) foot->Text()->Add(line);
  foot->Pen()->Hide();
  f.Reset();
  foot->DrawTitle();
  const int fh = f.LineHeight(foot);
  EXPECT_EQ(foot->ShapeBounds.Bottom, f.Area.Bottom);
  EXPECT_EQ(f.Chart->ChartArea.Bottom, f.Area.Bottom - 5 - 3 * fh);

  // A visible frame widens the box by its width on every side.
  title->Pen()->Show();
  title->Pen()->SetWidth(2);
  f.Reset();
  title->DrawTitle();
  EXPECT_EQ(title->ShapeBounds.Top, f.Area.Top);
  EXPECT_EQ(title->ShapeBounds.Bottom, f.Area.Top + 2 + 2 * h + 2);
  EXPECT_EQ(f.Chart->ChartArea.Top, title->ShapeBounds.Bottom + 5 + 2);

  // A title placed by hand takes nothing.
  title->SetLeft(10);
  title->SetTop(5);
  EXPECT_TRUE(title->CustomPosition());
  f.Reset();
  title->DrawTitle();
  EXPECT_EQ(f.Chart->ChartArea.Top, f.Area.Top);
  EXPECT_EQ(title->ShapeBounds.Left, 10);
  EXPECT_TRUE(title->Clicked(12, 8));
  title->SetVisible(false);
  EXPECT_FALSE(title->Clicked(12, 8));
}

// An opaque title with a visible shadow leaves the shadow's height between it and the chart,
// however tall the shadow; a transparent one does not.
TEST(ChartTitles, AnOpaqueTitleLeavesRoomForItsShadow) {
  TitleChart f;
  TChartTitle* title = f.Chart->Title();
  title->Text()->Clear();
  title->Text()->Add("Title");
  title->Pen()->Hide();
  title->Shadow()->SetVisible(true);
  const struct {
    bool transparent;
    int size, room;
  } cases[] = {{false, 3, 3}, {false, 1500, 1500}, {true, 1500, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "transparent " << k.transparent << " size " << k.size);
    title->SetTransparent(k.transparent);
    title->Shadow()->SetVertSize(k.size);
    f.Reset();
    title->DrawTitle();
    EXPECT_EQ(f.Chart->ChartArea.Top, title->ShapeBounds.Bottom + 5 + k.room);
  }
}

// A foot title stacks its lines upwards from its bottom edge, also where it is placed by
// hand; a title at the top stacks them downwards.
TEST(ChartTitles, LinesStackFromTheTitlesEdge) {
  for (const bool custom : {false, true}) {
    for (const bool foot : {false, true}) {
      TitleChart f;
      auto* canvas = new TKivRecordingCanvas;
      f.Chart->SetInternalCanvas(canvas);
      f.Chart->Draw();
      f.Reset();
      TChartTitle* title = foot ? f.Chart->Foot() : f.Chart->Title();
      title->Pen()->Hide();
      title->Text()->Clear();
      title->Text()->Add("first");
      title->Text()->Add("second");
      if (custom) {
        title->SetLeft(20);
        title->SetTop(30);
      }
      canvas->Log.clear();
      title->DrawTitle();
      auto yOf = [&](const char* text) {
        const QStringList lines = canvas->Log.filter(QString(",%1,").arg(text));
        EXPECT_EQ(lines.size(), 1) << canvas->Log.join('\n').toStdString();
        return lines.isEmpty() ? 0 : lines[0].section('(', 1).section(',', 1, 1).toInt();
      };
      f.Chart->Canvas()->AssignFont(title->Font());
      const int h = f.Chart->Canvas()->GetFontHeight();
      const TRect r = title->ShapeBounds;
      SCOPED_TRACE(testing::Message() << "custom " << custom << " foot " << foot);
      if (foot) {
        EXPECT_EQ(yOf("first"), r.Bottom - h);
        EXPECT_EQ(yOf("second"), r.Bottom - 2 * h);
      } else {
        EXPECT_EQ(yOf("first"), r.Top);
        EXPECT_EQ(yOf("second"), r.Top + h);
      }
    }
  }
}

// A line longer than any picture is drawn cut, but the caption hands the whole line back.
TEST(ChartTitles, CaptionKeepsALineLongerThanAPictureShows) {
  TitleChart f;
  auto* canvas = new TKivRecordingCanvas;
  f.Chart->SetInternalCanvas(canvas);
  TChartTitle* title = f.Chart->Title();
  const std::string line(200000, 'w');
  title->Text()->Clear();
  title->Text()->Add(line);
  title->Text()->Add("second");
  EXPECT_EQ(title->Caption().toStdString(), line);
  canvas->Log.clear();
  f.Chart->Draw();
  const QStringList drawn = canvas->Log.filter(QStringLiteral(",wwww"));
  ASSERT_EQ(drawn.size(), 1);
  EXPECT_LT(drawn[0].size(), 40000);
}

TEST(ChartWalls, PositionsAndVisibility) {
  TitleChart f;
  f.Reset();
  TChartLeftWall* left = f.Chart->LeftWall();
  int first = 0, last = 0;
  left->CalcPositions(first, last);
  EXPECT_EQ(first, f.Area.Top);
  EXPECT_EQ(last, f.Area.Bottom);  // 2D: no bottom wall size
  left->SetEndPosition(50);
  left->SetStartPosition(10);
  left->CalcPositions(first, last);
  EXPECT_EQ(last, f.Area.Bottom - (f.Area.Bottom - f.Area.Top) / 2);
  EXPECT_EQ(first, f.Area.Top + (f.Area.Bottom - f.Area.Top) / 10);

  EXPECT_TRUE(left->ShouldDraw());
  left->SetAutoHide(true);
  EXPECT_FALSE(left->ShouldDraw());
  left->SetAutoHide(false);
  f.Chart->Walls()->SetVisible(false);
  EXPECT_FALSE(f.Chart->View3DWalls());
  EXPECT_FALSE(left->ShouldDraw());

  // The back wall's colour shows only when it is opaque.
  TChart fresh(nullptr);
  EXPECT_EQ(fresh.GetBackColor(), fresh.Color());
  fresh.BackWall()->SetTransparent(false);
  EXPECT_EQ(fresh.GetBackColor(), clSilver);
}

// A wall starts in its own colour and stores only another: a plain wall is of automatic colour,
// the chart's four walls have theirs.
TEST(ChartWalls, EachWallStartsInItsOwnColourAndStoresOnlyAnother) {
  TChart chart(nullptr);
  TChartWall plain(nullptr);
  struct Case {
    const char* name;
    TCustomChartWall* wall;
    TColor colour;
  } cases[] = {
      {"plain", &plain, clDefault},
      {"back", chart.GetBackWall(), clSilver},
      {"left", chart.LeftWall(), TColor(0x80FFFF)},
      {"bottom", chart.BottomWall(), clWhite},
      {"right", chart.RightWall(), clSilver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.wall->Color(), c.colour);
    EXPECT_FALSE(c.wall->IsColorStored());
    c.wall->SetColor(clRed);
    EXPECT_TRUE(c.wall->IsColorStored());
    c.wall->SetColor(c.colour);
    EXPECT_FALSE(c.wall->IsColorStored());
  }
  EXPECT_FALSE(ComponentText(&chart).contains("Wall.Color"));
  // A chart wall taking a plain wall's settings is of automatic colour, which it stores.
  chart.LeftWall()->Assign(&plain);
  EXPECT_EQ(chart.LeftWall()->Color(), clDefault);
  EXPECT_TRUE(ComponentText(&chart).contains("LeftWall.Color"));
}

TEST(ChartWalls, ThreeDWallsAreDrawnAndSized) {
  ChartFixture f(600, 400, true);
  f.Chart->Walls()->SetSize(6);
  f.Paint();
  EXPECT_EQ(f.Chart->CalcWallSize(f.Chart->LeftAxis()), 6);
  EXPECT_EQ(f.Chart->CalcWallSize(f.Chart->RightAxis()), 0);  // the right wall is hidden
  f.Chart->SetView3D(false);
  EXPECT_EQ(f.Chart->CalcWallSize(f.Chart->LeftAxis()), 0);
}

// In 3D a wall turned towards the viewer is drawn after the series, in the chart's depth, as the
// walls behind them are: on an empty or all-hidden chart too; only a chart whose active series
// stand off the axes (a pie) has no walls at all.
TEST(ChartWalls, WallsInFrontUnlessTheActiveSeriesStandOffTheAxes) {
  const TColor wallColour = 0x2A7B3C;
  struct Case {
    const char* Name;
    int Series;   // how many of the fixture's series stay
    bool Active;  // whether they are shown
    bool Pie;     // an active pie joins them
    bool Drawn;
  } cases[] = {
      {"no series", 0, false, false, true},
      {"hidden series", 3, false, false, true},
      {"active series", 3, true, false, true},
      {"a pie alone", 0, false, true, false},
      {"a pie and hidden series", 3, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ChartFixture f(600, 400, true);
    f.Chart->Legend()->SetVisible(false);
    f.Chart->SetChart3DPercent(40);  // seen from the left: the right wall faces the viewer
    f.Chart->BackWall()->SetVisible(false);
    f.Chart->RightWall()->SetVisible(true);
    f.Chart->RightWall()->SetColor(wallColour);
    for (int i = 0; i < 3; ++i)
      if (i >= c.Series) f.Chart->RemoveSeries(f.Series[i]);
    for (int i = 0; i < c.Series; ++i) f.Series[i]->SetActive(c.Active);
    if (c.Pie) {
      auto* pie = new TPieSeries(f.Form.get());
      f.Chart->AddSeries(pie);
      for (int v : {3, 5, 8}) pie->Add(v, QString(), clYellow);
    }
    f.Paint();
    if (c.Drawn) {
      ASSERT_TRUE(f.Chart->DrawRightWallAfter()) << "the right wall faces the viewer";
    }
    const int pixels = PixelsOf(f.Chart->ControlImage(), wallColour);
    // A wall in the chart's depth, not a line on the front plane.
    if (c.Drawn)
      EXPECT_GT(pixels, 3000);
    else
      EXPECT_EQ(pixels, 0);
  }
}

// Which side walls face the viewer follows from the view alone: a thick back wall gives the sides
// their depth when the view has next to none, whether the wall is shown or not.
TEST(ChartWalls, SidesFacingTheViewerWithoutDepth) {
  enum Back { Shown, Hidden, WallsOff };
  for (const int angle : {45, 135})
    for (const Back back : {Shown, Hidden, WallsOff}) {
      SCOPED_TRACE(testing::Message() << "angle " << angle << ", back wall " << int(back));
      ChartFixture f(400, 300, true);
      f.Chart->View3DOptions()->SetOrthogonal(true);
      f.Chart->View3DOptions()->SetOrthoAngle(angle);
      f.Chart->SetChart3DPercent(1);
      f.Chart->BackWall()->SetSize(10);
      f.Chart->BackWall()->SetVisible(back != Hidden);
      f.Chart->SetView3DWalls(back != WallsOff);
      f.Paint();
      ASSERT_EQ(f.Chart->Depth3D, 0) << "a view of no depth";
      // Depth runs up to the right at 45 degrees, up to the left at 135.
      EXPECT_EQ(f.Chart->DrawLeftWallFirst(), angle > 90);
      EXPECT_EQ(f.Chart->DrawRightWallAfter(), angle < 90);
    }
}

// Seen straight on, a thick back wall takes its room at the top and at the right only behind
// an active series drawn on the axes: an empty chart, or one whose series are all hidden, keeps
// the room.
TEST(ChartWalls, ThickBackWallTakesRoomOnlyBehindSeriesOnTheAxes) {
  ChartFixture f(600, 400, true);
  f.Chart->View3DOptions()->SetOrthogonal(true);
  f.Paint();
  const TRect area{50, 40, 550, 360};
  auto laidOut = [&](int backWallSize) {
    f.Chart->BackWall()->SetSize(backWallSize);
    f.Chart->ChartArea = area;
    f.Chart->ReCalcWidthHeight();
    f.Chart->CalcWallsRect();
    return f.Chart->ChartArea;
  };
  // Room the wall's thickness of 10 takes at the top and at the right.
  auto taken = [&] {
    const TRect flat = laidOut(0), thick = laidOut(10);
    EXPECT_EQ(thick.Left, flat.Left);
    EXPECT_EQ(thick.Bottom, flat.Bottom);
    return std::pair(thick.Top - flat.Top, flat.Right - thick.Right);
  };
  EXPECT_EQ(taken(), std::pair(10, 10));
  for (TLineSeries* s : f.Series) s->SetActive(false);
  EXPECT_EQ(taken(), std::pair(0, 0));
  f.Chart->FreeAllSeries();
  ASSERT_EQ(f.Chart->SeriesCount(), 0);
  EXPECT_EQ(taken(), std::pair(0, 0));
}

// The back wall casts its shadow in 3D as well, orthogonal or in perspective.
TEST(ChartWalls, BackWallShadowIn3D) {
  const TColor shadow = 0xFF00FF;
  const QRgb want = qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow));
  for (const bool orthogonal : {true, false}) {
    for (const bool visible : {false, true}) {
      ChartFixture f(600, 400, true);
      f.Chart->View3DOptions()->SetOrthogonal(orthogonal);
      TKivShadow* s = f.Chart->BackWall()->Shadow();
      s->SetColor(shadow);
      s->SetSize(8);
      s->SetVisible(visible);
      f.Paint();
      const QImage& image = f.Chart->ControlImage();
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == want;
      if (visible)
        EXPECT_GT(n, 100) << "orthogonal " << orthogonal;
      else
        EXPECT_EQ(n, 0) << "orthogonal " << orthogonal;
    }
  }
}

// A gradient on the back wall seen straight on fills its rectangle and leaves the wall's frame
// drawn; in perspective it fills the wall's four corners.
TEST(ChartWalls, BackWallGradientKeepsItsFrameIn3D) {
  const TColor gradient = 0x00FFFF, frame = 0x4080C0;
  for (const bool orthogonal : {true, false}) {
    ChartFixture f(600, 400, true);
    f.Chart->View3DOptions()->SetOrthogonal(orthogonal);
    TChartBackWall* back = f.Chart->BackWall();
    back->SetTransparent(false);
    back->Pen()->SetColor(frame);
    back->Pen()->SetWidth(3);
    TKivGradient* g = back->GetGradient();
    g->SetStartColor(gradient);
    g->SetEndColor(gradient);
    g->SetVisible(true);
    f.Paint();
    const QImage& image = f.Chart->ControlImage();
    SCOPED_TRACE(testing::Message() << "orthogonal " << orthogonal);
    EXPECT_GT(PixelsOf(image, gradient), 1000);
    if (orthogonal) {
      EXPECT_GT(PixelsOf(image, frame), 100);
    }
  }
}

// A see-through back wall blends wherever the 3D view shows it, also where the view moved it
// past the chart area: no pixel keeps the wall's own colour.
TEST(ChartWalls, BackWallTransparencyCoversTheWallAsSeenIn3D) {
  for (const bool orthogonal : {true, false}) {
    SCOPED_TRACE(testing::Message() << "orthogonal " << orthogonal);
    ChartFixture f(600, 400, true);
    for (TLineSeries* s : f.Series) s->SetActive(false);
    f.Chart->SetColor(clWhite);
    f.Chart->View3DOptions()->SetOrthogonal(orthogonal);
    f.Chart->Legend()->SetVisible(false);
    f.Chart->SetAxisVisible(false);
    f.Chart->LeftWall()->SetVisible(false);
    f.Chart->BottomWall()->SetVisible(false);
    TChartBackWall* back = f.Chart->BackWall();
    back->SetTransparent(false);
    back->SetColor(clBlue);
    back->Pen()->SetVisible(false);
    back->SetTransparency(50);
    f.Paint();
    const QImage& image = f.Chart->ControlImage();
    EXPECT_GT(f.Chart->Depth3D, 0);
    // Unblended, the band the view moves the wall by held thousands of pixels; what stays is
    // the wall's outermost edge.
    EXPECT_LT(PixelsOf(image, clBlue), 20);
    if (orthogonal) {
      // Half blue over white, where the wall stands past the chart area's top right corner.
      TCanvas3D* c = f.Chart->Canvas();
      const TRect& a = f.Chart->ChartArea;
      const TPoint corner = c->Calculate3DPosition(a.Right, a.Top, f.Chart->Depth3D);
      const QColor seen = image.pixelColor(corner.x - 2, corner.y + 2);
      EXPECT_EQ(seen.blue(), 255);
      EXPECT_NEAR(seen.red(), 128, 2);
    }
  }
}

// The back wall's picture covers the wall as drawn: in 2D the wall reaches one pixel past the
// chart area's right and bottom edges.
TEST(ChartWalls, BackWallPictureCoversTheWall) {
  const TColor picture = 0x804000;
  const QRgb want = qRgb(GetRValue(picture), GetGValue(picture), GetBValue(picture));
  ChartFixture f(600, 400);
  TBitmap solid(4, 4);
  solid.Image().fill(QColor(GetRValue(picture), GetGValue(picture), GetBValue(picture)));
  f.Chart->BackWall()->GetPicture()->SetGraphic(&solid);
  f.Paint();
  const QImage& image = f.Chart->ControlImage();
  const TRect& area = f.Chart->ChartArea;
  int column = 0;
  for (int y = area.Top + 1; y < area.Bottom; ++y) column += image.pixel(area.Right, y) == want;
  // The series' lines cross the column at a few pixels only.
  EXPECT_GT(column, (area.Bottom - area.Top) / 2);
}

// The side walls take their gradient, transparency and picture like the back wall.
TEST(ChartWalls, SideWallsFillTheirPlane) {
  const TColor gradient = 0x00FFFF, picture = 0x804000;
  for (const bool filled : {false, true}) {
    ChartFixture f(600, 400, true);
    TChartLeftWall* left = f.Chart->LeftWall();
    left->SetColor(clWhite);
    if (filled) {
      TKivGradient* g = left->GetGradient();
      g->SetStartColor(gradient);
      g->SetEndColor(gradient);
      g->SetVisible(true);
      TBitmap solid(4, 4);
      solid.Image().fill(QColor(GetRValue(picture), GetGValue(picture), GetBValue(picture)));
      f.Chart->BottomWall()->GetPicture()->SetGraphic(&solid);
    }
    f.Paint();
    const QImage& image = f.Chart->ControlImage();
    if (filled) {
      EXPECT_GT(PixelsOf(image, gradient), 100);
      EXPECT_GT(PixelsOf(image, picture), 100);
    } else {
      EXPECT_EQ(PixelsOf(image, gradient), 0);
      EXPECT_EQ(PixelsOf(image, picture), 0);
    }
  }
}
