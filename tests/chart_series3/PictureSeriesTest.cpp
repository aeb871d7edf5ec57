// The picture series: bars filled with a picture (stretched, inset by the pen, in rows, turned
// away in 3D), points drawn as pictures of the pointer's size, the delta pictures by the rise
// and fall of the values, transparency, chart files and the image bar page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>
#include <vector>

#include "CountingChart.h"
#include "ImaPoint.h"
#include "ImageBar.h"
#include "KivBarEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivImaEd.h"
#include "KivFilters.h"
#include "KivFiltersEditor.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivStore.h"
#include "RecordedChart.h"
#include "Streams.h"
#include "EditorPage.h"

namespace {

TRect RectOf(const QString& line) {
  static const QRegularExpression numbers(R"(\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\))");
  const auto m = numbers.match(line);
  if (!m.hasMatch()) return TRect{};
  return TRect{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}


void SetPicture(TPicture* picture, int width, int height, QRgb color = qRgb(0, 128, 255)) {
  const TBitmap bitmap(FilledImage(width, height, color));
  picture->SetGraphic(&bitmap);
}

// The clip of a tiled bar: the clip that the first row of pictures follows.
int PictureClip(const QStringList& log) {
  for (int i = 0; i + 1 < log.size(); ++i)
    if (log[i].startsWith("ClipRectangle(") && log[i + 1].startsWith("StretchDraw(")) return i;
  return -1;
}

TRect Ordered(TRect r) {
  if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  return r;
}

}  // namespace

TEST(ImageBarSeries, NewSeriesStretchesTheBuiltInPictureOverEveryBar) {
  TRecordedChart f;
  auto* s = f.Add<TImageBarSeries>("Bars");
  ASSERT_TRUE(s->Image()->HasGraphic());
  EXPECT_EQ(s->Image()->Graphic()->Width(), 142);
  EXPECT_EQ(s->Image()->Graphic()->Height(), 227);
  EXPECT_FALSE(s->ImageTiled());
  EXPECT_FALSE(s->ImageTransparent());
  EXPECT_EQ(s->GetEditorClass(), "TImageBarSeriesEditor");
  for (double v : {10.0, 20.0, 15.0}) s->Add(v);
  f.Draw();
  const QStringList pictures = f.Lines("StretchDraw(");
  ASSERT_EQ(pictures.size(), 3);
  // Each picture lies inside its bar, the next one further right.
  EXPECT_LT(RectOf(pictures[0]).Right, RectOf(pictures[1]).Left);
  EXPECT_LT(RectOf(pictures[1]).Right, RectOf(pictures[2]).Left);

  // Without a picture the bars stay plain bars.
  const int barLines = f.Canvas->Log.size() - pictures.size();
  s->Image()->SetGraphic(nullptr);
  f.Draw();
  EXPECT_EQ(f.Lines("StretchDraw(").size(), 0);
  EXPECT_EQ(f.Canvas->Log.size(), barLines);
}

TEST(ImageBarSeries, PictureStaysInsideTheBarPen) {
  struct Case {
    bool Visible;
    int Width;
    int LeftTop, RightBottom;  // inset of the picture from the bar rectangle
  };
  const std::vector<Case> cases{
      {false, 1, 0, 0}, {true, 1, 1, 1}, {true, 2, 1, 1}, {true, 3, 3, 1}, {true, 4, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pen " << c.Visible << " width " << c.Width);
    TRecordedChart f;
    auto* s = f.Add<TImageBarSeries>("Bars");
    s->BarPen()->SetVisible(c.Visible);
    s->BarPen()->SetWidth(c.Width);
    s->Add(50);
    f.Draw();
    const QStringList pictures = f.Lines("StretchDraw(");
    ASSERT_EQ(pictures.size(), 1);
    const TRect bar = Ordered(s->BarRect);
    EXPECT_EQ(RectOf(pictures[0]), (TRect{bar.Left + c.LeftTop, bar.Top + c.LeftTop, bar.Right - c.RightBottom,
                                          bar.Bottom - c.RightBottom}));
  }
}

TEST(ImageBarSeries, OrthogonalThreeDProjectsThePictureToTheFrontFace) {
  TRecordedChart f;
  f.Chart->SetView3D(true);
  ASSERT_TRUE(f.Chart->View3DOptions()->Orthogonal());
  auto* s = f.Add<TImageBarSeries>("Bars");
  s->Add(50);
  f.Draw();
  const QStringList pictures = f.Lines("StretchDraw(");
  ASSERT_EQ(pictures.size(), 1);
  // In 3D only the left and top edges move in for the pen.
  const TRect bar = Ordered(s->BarRect);
  const TRect front = f.Canvas->CalcRect3D(TRect{bar.Left + 1, bar.Top + 1, bar.Right, bar.Bottom}, s->StartZ);
  EXPECT_EQ(RectOf(pictures[0]), front);
}

TEST(ImageBarSeries, SkewedThreeDDrawsOnlyFacesTurnedToTheViewer) {
  // Polygons drawn beyond those of the plain bar: the picture's pixels in the depth plane.
  auto extraPolygons = [](double rotation) {
    TRecordedChart f;
    f.Chart->SetView3D(true);
    f.Chart->View3DOptions()->SetOrthogonal(false);
    f.Chart->View3DOptions()->SetRotation(rotation);
    f.Chart->View3DOptions()->SetElevation(345);
    auto* s = f.Add<TImageBarSeries>("Bars");
    SetPicture(s->Image(), 3, 2);
    s->Add(50);
    f.Draw();
    const int withPicture = f.Canvas->Count("Polygon(");
    s->Image()->SetGraphic(nullptr);
    f.Draw();
    return withPicture - f.Canvas->Count("Polygon(");
  };
  EXPECT_EQ(extraPolygons(345), 3 * 2);
  EXPECT_EQ(extraPolygons(180), 0);
}

TEST(ImageBarSeries, TiledRowsStartAtTheBarsBase) {
  struct Case {
    double Value;
    bool FromTop;
  };
  for (const Case& c : {Case{50, false}, Case{-50, true}}) {
    SCOPED_TRACE(c.Value);
    TRecordedChart f;
    auto* s = f.Add<TImageBarSeries>("Bars");
    s->BarPen()->SetVisible(false);
    SetPicture(s->Image(), 10, 20);
    s->SetImageTiled(true);
    s->Add(c.Value);
    f.Chart->LeftAxis()->SetMinMax(-100, 100);
    f.Draw();
    // The rows: clipped to the bar, one picture height each, from the base on.
    const int clip = PictureClip(f.Canvas->Log);
    ASSERT_GE(clip, 0);
    const TRect r = RectOf(f.Canvas->Log[clip]);
    EXPECT_EQ(r, Ordered(s->BarRect));
    const int height = r.Bottom - r.Top;
    const int rows = (height + 19) / 20;
    ASSERT_GT(rows, 1);
    for (int k = 0; k < rows; ++k) {
      const TRect row = RectOf(f.Canvas->Log[clip + 1 + k]);
      ASSERT_TRUE(f.Canvas->Log[clip + 1 + k].startsWith("StretchDraw(")) << k;
      EXPECT_EQ(row.Left, r.Left);
      EXPECT_EQ(row.Right, r.Right);
      EXPECT_EQ(row.Bottom - row.Top, 20);
      if (c.FromTop)
        EXPECT_EQ(row.Top, r.Top + 20 * k);
      else
        EXPECT_EQ(row.Bottom, r.Bottom - 20 * k);
    }
    EXPECT_EQ(f.Canvas->Log[clip + 1 + rows], "UnClipRectangle()");
  }
}

TEST(ImageBarSeries, TiledBarShorterThanThePictureShowsOneCutRow) {
  TRecordedChart f;
  auto* s = f.Add<TImageBarSeries>("Bars");
  s->SetImageTiled(true);
  s->Add(1);
  f.Chart->LeftAxis()->SetMinMax(0, 100);
  f.Draw();
  const QStringList rows = f.Lines("StretchDraw(");
  ASSERT_EQ(rows.size(), 1);
  const int at = PictureClip(f.Canvas->Log);
  ASSERT_GE(at, 0);
  const TRect clip = RectOf(f.Canvas->Log[at]);
  EXPECT_LT(clip.Bottom - clip.Top, 227);
  EXPECT_EQ(RectOf(rows[0]).Bottom, clip.Bottom);
  EXPECT_EQ(RectOf(rows[0]).Bottom - RectOf(rows[0]).Top, 227);
}

TEST(PictureHelpers, TransparentPictureLosesTheColourOfItsBottomLeftPixel) {
  TKivPicture picture;
  QImage image = FilledImage(4, 3, qRgb(255, 255, 255));
  image.setPixel(1, 1, qRgb(200, 0, 0));
  image.setPixel(3, 0, qRgb(0, 0, 0));
  const TBitmap bitmap(image);
  picture.SetGraphic(&bitmap);

  TBitmap holder;
  const TGraphic* opaque = KivDrawnGraphic(&picture, false, holder);
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(qAlpha(opaque->Image().pixel(0, 0)), 255);

  const TGraphic* clear = KivDrawnGraphic(&picture, true, holder);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(qAlpha(clear->Image().pixel(0, 2)), 0);
  EXPECT_EQ(qAlpha(clear->Image().pixel(2, 0)), 0);
  EXPECT_EQ(clear->Image().pixel(1, 1), qRgb(200, 0, 0));
  EXPECT_EQ(clear->Image().pixel(3, 0), qRgb(0, 0, 0));
  // The picture itself is left as it was.
  EXPECT_EQ(qAlpha(picture.Graphic()->Image().pixel(0, 2)), 255);

  TKivPicture empty;
  EXPECT_EQ(KivDrawnGraphic(&empty, true, holder), nullptr);
}

TEST(PictureHelpers, BuiltInPicturesHaveTheirSizes) {
  struct Case {
    const char* Name;
    int Width, Height;
  };
  for (const Case& c : {Case{"KivMoney", 142, 227}, Case{"KivDefaultImage", 8, 8}, Case{"KivEqualSmile", 16, 16},
                        Case{"KivGreaterSmile", 16, 16}, Case{"KivLowerSmile", 16, 16},
                        Case{"KivEqualHand", 16, 16}, Case{"KivGreaterHand", 16, 16},
                        Case{"KivLowerHand", 16, 16}}) {
    TBitmap bitmap;
    ASSERT_TRUE(LoadBitmapFromResourceName(&bitmap, c.Name)) << c.Name;
    EXPECT_EQ(bitmap.Width(), c.Width) << c.Name;
    EXPECT_EQ(bitmap.Height(), c.Height) << c.Name;
  }
  TBitmap untouched(FilledImage(2, 2, qRgb(1, 2, 3)));
  EXPECT_FALSE(LoadBitmapFromResourceName(&untouched, "KivNoSuchPicture"));
  EXPECT_EQ(untouched.Width(), 2);
}

TEST(ImagePointSeries, PointsArePicturesOfThePointersSize) {
  TRecordedChart f;
  auto* s = f.Add<TImagePointSeries>("Points");
  EXPECT_TRUE(s->ImageTransparent());
  EXPECT_EQ(s->Pointer()->HorizSize(), 8);
  EXPECT_EQ(s->Pointer()->VertSize(), 8);
  s->AddXY(1, 10);
  s->AddXY(2, 30);
  f.Draw();
  QStringList drawn = f.Lines("Draw(");
  ASSERT_EQ(drawn.size(), 2);
  int x = s->CalcXPos(1), y = s->CalcYPos(1);
  EXPECT_EQ(drawn[1], QString("Draw(%1,%2,8x8)").arg(x - 4).arg(y - 4));

  TPicture wide;
  SetPicture(&wide, 32, 16);
  s->SetImagePoint(&wide);
  EXPECT_EQ(s->Pointer()->HorizSize(), 32);
  EXPECT_EQ(s->Pointer()->VertSize(), 16);
  f.Draw();
  drawn = f.Lines("Draw(");
  ASSERT_EQ(drawn.size(), 2);
  // The bigger symbol widens the axis margins: the point moved.
  x = s->CalcXPos(1);
  y = s->CalcYPos(1);
  EXPECT_EQ(drawn[1], QString("Draw(%1,%2,32x16)").arg(x - 16).arg(y - 8));

  // A pointer resized by hand stretches the picture.
  s->Pointer()->SetHorizSize(10);
  f.Draw();
  x = s->CalcXPos(1);
  y = s->CalcYPos(1);
  EXPECT_EQ(f.Lines("StretchDraw(").value(1), QString("StretchDraw(%1,%2,%3,%4)").arg(x - 5).arg(y - 8).arg(x + 5).arg(y + 8));
}

TEST(ImagePointSeries, WithoutAPictureDrawsOrdinaryPointers) {
  TRecordedChart f;
  auto* s = f.Add<TImagePointSeries>("Points");
  s->AddXY(1, 10);
  s->AddXY(2, 30);
  s->AddNullXY(3, 20);
  f.Draw();
  EXPECT_EQ(f.Lines("Draw(").size(), 2) << f.Lines("Draw(").join('\n').toStdString();  // the null point has no picture
  const int pictureLines = f.Canvas->Log.size();
  s->ImagePoint()->SetGraphic(nullptr);
  f.Draw();
  EXPECT_EQ(f.Lines("Draw(").size(), 0);
  EXPECT_EQ(f.Lines("StretchDraw(").size(), 0);
  // Two pointers took the pictures' place.
  EXPECT_GE(f.Canvas->Log.size(), pictureLines);
  const int withPointers = f.Lines("Rectangle(").size();
  s->Pointer()->SetVisible(false);
  f.Draw();
  EXPECT_EQ(withPointers - f.Lines("Rectangle(").size(), 2);
}

TEST(ImagePointSeries, SeriesSharingAZOrderDrawPointByPoint) {
  TRecordedChartLook look;
  look.View3D = true;
  TRecordedChart f(400, 300, look);
  auto* a = f.Add<TImagePointSeries>("A");
  auto* b = f.Add<TDeltaPointSeries>("B");
  for (int i = 0; i < 3; ++i) {
    a->AddXY(i, 10 + i);
    b->AddXY(i, 20 - i);
  }
  a->SetZOrder(0);
  b->SetZOrder(0);
  f.Draw();
  ASSERT_TRUE(a->MoreSameZOrder());
  // The pictures of both series, point by point: 8 x 8 and 16 x 16 in turn.
  QStringList sizes;
  for (const QString& line : f.Lines("Draw(")) sizes << line.section(',', 2).chopped(1);
  EXPECT_EQ(sizes, (QStringList{"8x8", "16x16", "8x8", "16x16", "8x8", "16x16"}));
}

TEST(ImagePointSeries, GetImageEventChoosesThePicturePerPoint) {
  TRecordedChart f;
  auto* s = f.Add<TImagePointSeries>("Points");
  for (int i = 0; i < 3; ++i) s->AddXY(i, i * 10);
  std::vector<int> asked;
  s->OnGetImage = [&](TCustomImagePointSeries* sender, int index, TPicture* picture) {
    EXPECT_EQ(sender, s);
    EXPECT_EQ(picture, s->ImagePoint());
    asked.push_back(index);
    SetPicture(picture, index == 1 ? 4 : 8, 8);
  };
  f.Draw();
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
  // The 4-pixel picture is stretched over the 8 x 8 pointer; the others fit.
  EXPECT_EQ(f.Lines("Draw(").size(), 2);
  EXPECT_EQ(f.Lines("StretchDraw(").size(), 1);
}

TEST(DeltaPointSeries, PictureFollowsTheRiseAndFallOfTheValues) {
  TRecordedChart f;
  auto* s = f.Add<TDeltaPointSeries>("Delta");
  EXPECT_FALSE(s->ImageTransparent());
  EXPECT_EQ(s->ImageStyle(), disSmiles);
  // Sizes tell the three pictures apart in the log.
  SetPicture(s->EqualImage(), 10, 10);
  SetPicture(s->GreaterImage(), 12, 12);
  SetPicture(s->LowerImage(), 14, 14);
  for (double v : {5.0, 7.0, 7.0, 3.0, 9.0, 9.5}) s->Add(v);
  f.Draw();
  QStringList sizes;
  for (const QString& line : f.Lines("Draw(")) sizes << line.section(',', 2).chopped(1);
  EXPECT_EQ(sizes, (QStringList{"10x10", "12x12", "10x10", "14x14", "12x12", "12x12"}));
  // Each picture's size becomes the pointer's: the last one drawn stays.
  EXPECT_EQ(s->Pointer()->HorizSize(), 12);
  EXPECT_EQ(s->Pointer()->VertSize(), 12);
}

// A click finds a delta point by the pointer's size, which the last picture drawn set.
TEST(DeltaPointSeries, ClickedFindsThePointByThePointersSize) {
  TRecordedChart f;
  auto* s = f.Add<TDeltaPointSeries>("Delta");
  f.Chart->SetAxisVisible(false);
  f.Chart->LeftAxis()->SetMinMax(0, 10);
  f.Chart->BottomAxis()->SetMinMax(-1, 3);
  SetPicture(s->EqualImage(), 10, 10);
  SetPicture(s->GreaterImage(), 20, 20);
  SetPicture(s->LowerImage(), 14, 6);
  for (double v : {5.0, 8.0, 2.0}) s->Add(v);
  f.Draw();
  struct Case {
    int Index, Dx, Dy, Expected;
  };
  ASSERT_EQ(s->Pointer()->HorizSize(), 14);
  ASSERT_EQ(s->Pointer()->VertSize(), 6);
  // Every point answers within the 14 x 6 of the last (lower) picture, whatever its own.
  const std::vector<Case> cases{
      {0, 13, 0, 0}, {0, 14, 0, -1}, {0, 0, 6, -1}, {1, 13, 0, 1}, {1, 0, -5, 1},
      {1, 0, -6, -1}, {2, 13, 0, 2}, {2, 0, 5, 2}, {2, 0, 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.Index << " at +" << c.Dx << ",+" << c.Dy);
    EXPECT_EQ(s->Clicked(s->CalcXPos(c.Index) + c.Dx, s->CalcYPos(c.Index) + c.Dy), c.Expected);
  }
}

TEST(DeltaPointSeries, SwitchingTheStyleLoadsTheBuiltInPictures) {
  TRecordedChart f;
  auto* s = f.Add<TDeltaPointSeries>("Delta");
  TBitmap equalHand, greaterSmile;
  ASSERT_TRUE(LoadBitmapFromResourceName(&equalHand, "KivEqualHand"));
  ASSERT_TRUE(LoadBitmapFromResourceName(&greaterSmile, "KivGreaterSmile"));
  EXPECT_EQ(s->GreaterImage()->Graphic()->Image(), greaterSmile.Image());
  SetPicture(s->EqualImage(), 30, 30);
  s->SetImageStyle(disHands);
  EXPECT_EQ(s->ImageStyle(), disHands);
  ASSERT_TRUE(s->EqualImage()->HasGraphic());
  EXPECT_EQ(s->EqualImage()->Graphic()->Image(), equalHand.Image());
  // The hands differ from the smiles.
  EXPECT_NE(s->GreaterImage()->Graphic()->Image(), greaterSmile.Image());
}

// Switching the style loads pictures and nothing else: the chart is not repainted.
TEST(DeltaPointSeries, SwitchingTheStyleDoesNotRepaint) {
  TCountingChart chart(nullptr);
  auto* s = new TDeltaPointSeries(&chart);
  s->SetParentChart(&chart);
  s->Add(1);
  chart.Invalidations = 0;
  s->SetImageStyle(disHands);
  EXPECT_EQ(chart.Invalidations, 0);
  // The pictures still tell their series when the user changes them.
  SetPicture(s->EqualImage(), 8, 8);
  EXPECT_GT(chart.Invalidations, 0);
}

TEST(PictureSeries, ChartFileKeepsPicturesAndSwitches) {
  for (const bool asText : {false, true}) {
    SCOPED_TRACE(asText);
    TRecordedChart f;
    f.Chart->SetName("Chart1");
    auto* bars = f.Add<TImageBarSeries>("Bars");
    bars->Add(3);
    bars->SetImageTiled(true);
    bars->SetImageTransp(true);
    SetPicture(bars->Image(), 5, 7);
    auto* points = f.Add<TImagePointSeries>("Points");
    points->AddXY(1, 2);
    points->SetImageTransp(false);
    auto* delta = f.Add<TDeltaPointSeries>("Delta");
    delta->Add(4);
    delta->SetImageStyle(disHands);
    // A picture of the user's that the style's pictures must not overwrite on loading.
    SetPicture(delta->GreaterImage(), 9, 3);

    TMemoryStream stream;
    SaveChartToStream(f.Chart, stream, true, asText);
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    ASSERT_EQ(loaded->SeriesCount(), 3);
    auto* b = dynamic_cast<TImageBarSeries*>(loaded->Series(0));
    auto* p = dynamic_cast<TImagePointSeries*>(loaded->Series(1));
    auto* d = dynamic_cast<TDeltaPointSeries*>(loaded->Series(2));
    ASSERT_TRUE(b && p && d);
    EXPECT_TRUE(b->ImageTiled());
    EXPECT_TRUE(b->ImageTransparent());
    ASSERT_TRUE(b->Image()->HasGraphic());
    EXPECT_EQ(b->Image()->Graphic()->Width(), 5);
    EXPECT_FALSE(p->ImageTransparent());
    EXPECT_EQ(p->ImagePoint()->Graphic()->Width(), 8);
    EXPECT_EQ(d->ImageStyle(), disHands);
    EXPECT_EQ(d->GreaterImage()->Graphic()->Width(), 9);
    EXPECT_EQ(d->LowerImage()->Graphic()->Width(), 16);
    EXPECT_EQ(d->Count(), 1);
  }
}

TEST(PictureSeries, CopiesTakeThePicturesAlong) {
  TRecordedChart f;
  auto* bars = f.Add<TImageBarSeries>("Bars");
  SetPicture(bars->Image(), 6, 6);
  bars->SetImageTiled(true);
  auto* copy = f.Add<TImageBarSeries>("Copy");
  copy->Assign(bars);
  EXPECT_TRUE(copy->ImageTiled());
  EXPECT_EQ(copy->Image()->Graphic()->Width(), 6);

  auto* delta = f.Add<TDeltaPointSeries>("Delta");
  delta->SetImageStyle(disHands);
  SetPicture(delta->GreaterImage(), 11, 11);
  delta->SetImageTransp(true);
  auto* other = f.Add<TDeltaPointSeries>("Other");
  other->Assign(delta);
  EXPECT_EQ(other->GreaterImage()->Graphic()->Width(), 11);
  EXPECT_EQ(other->EqualImage()->Graphic()->Image(), delta->EqualImage()->Graphic()->Image());
  // Only the pictures travel: the copy keeps its own switches.
  EXPECT_FALSE(other->ImageTransparent());

  auto* points = f.Add<TImagePointSeries>("Points");
  SetPicture(points->ImagePoint(), 7, 5);
  points->SetImageTransp(false);
  auto* twin = f.Add<TImagePointSeries>("Twin");
  twin->Assign(points);
  ASSERT_TRUE(twin->ImagePoint()->HasGraphic());
  EXPECT_EQ(twin->ImagePoint()->Graphic()->Width(), 7);
  EXPECT_TRUE(twin->ImageTransparent());
}

// Changing a picture series' type keeps the new type's own transparency and pictures: an image
// point series turned delta is as opaque as a new delta series, and a delta series turned image
// point shows the built-in point picture, not the delta's drawing slot.
TEST(PictureSeries, ChangingTheTypeKeepsTheNewTypesOwnPicturesAndSwitches) {
  TRecordedChart f;
  TChartSeries* s = f.Add<TImagePointSeries>("Points");
  s->Add(1);
  s->Add(2);
  ChangeSeriesType(s, TDeltaPointSeries::StaticClass());
  auto* delta = dynamic_cast<TDeltaPointSeries*>(s);
  ASSERT_NE(delta, nullptr);
  EXPECT_FALSE(delta->ImageTransparent());
  EXPECT_EQ(delta->Count(), 2);

  TChartSeries* t = f.Add<TDeltaPointSeries>("Delta");
  t->Add(3);
  t->Add(4);
  ChangeSeriesType(t, TImagePointSeries::StaticClass());
  auto* points = dynamic_cast<TImagePointSeries*>(t);
  ASSERT_NE(points, nullptr);
  ASSERT_TRUE(points->ImagePoint()->HasGraphic());
  EXPECT_EQ(points->ImagePoint()->Graphic()->Width(), 8);
  EXPECT_TRUE(points->ImageTransparent());
}

TEST(PictureSeries, PicturesOnScreen) {
  TRecordedChart bars(420, 300, false);
  bars.Chart->SetView3D(true);
  auto* money = bars.Add<TImageBarSeries>("Money");
  for (double v : {40.0, 75.0, 55.0, 90.0}) money->Add(v);
  auto* tiled = bars.Add<TImageBarSeries>("Tiled");
  tiled->SetImageTiled(true);
  for (double v : {30.0, 60.0, 45.0, 80.0}) tiled->Add(v);
  const QImage barImage = RenderChart(bars.Chart);
  KeepPicture(barImage, "imagebar");
  ASSERT_FALSE(barImage.isNull());
  // Turned: the pictures lie on the bars' front faces, in depth.
  bars.Chart->View3DOptions()->SetOrthogonal(false);
  bars.Chart->View3DOptions()->SetRotation(330);
  bars.Chart->View3DOptions()->SetElevation(350);
  KeepPicture(RenderChart(bars.Chart), "imagebar_turned");

  TRecordedChart points(420, 300, false);
  auto* smiles = points.Add<TDeltaPointSeries>("Smiles");
  for (double v : {5.0, 7.0, 7.0, 3.0, 9.0, 8.0, 8.0, 12.0}) smiles->Add(v);
  auto* hands = points.Add<TDeltaPointSeries>("Hands");
  hands->SetImageStyle(disHands);
  hands->SetImageTransp(true);
  for (double v : {2.0, 1.0, 4.0, 4.0, 6.0, 5.0, 5.5, 1.0}) hands->Add(v);
  auto* dots = points.Add<TImagePointSeries>("Dots");
  for (int i = 0; i < 8; ++i) dots->AddXY(i, 10 - i);
  const QImage pointImage = RenderChart(points.Chart);
  KeepPicture(pointImage, "imagepoint");
  // A transparent hand leaves the white of the chart around it; the first smile has its own
  // white square: both show white next to their symbol's outline.
  const int x = hands->CalcXPos(0), y = hands->CalcYPos(0);
  EXPECT_EQ(pointImage.pixel(x - 7, y + 7) & 0xFFFFFF, 0xFFFFFFu);
}

// ---------------------------------------------------------------- the page

TEST(ImageBarSeriesPage, FillsFromTheSeriesAndEditsIt) {
  TRecordedChart f;
  auto* s = f.Add<TImageBarSeries>("Bars");
  s->SetImageTransp(true);
  auto page = OpenEditorPage<TImageBarSeriesEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->CBTiled->isChecked());
  EXPECT_TRUE(page->CBTransp->isChecked());
  EXPECT_TRUE(page->CBTiled->isEnabled());
  EXPECT_EQ(page->BBrowse->text(), "Clea&r");
  EXPECT_EQ(page->GroupBox1->title(), "Image:");
  EXPECT_EQ(page->Button1->text(), "&Filters...");
  KeepPicture(page->grab().toImage(), "imagebar_page");
  ASSERT_FALSE(page->Image1->pixmap().isNull());
  EXPECT_EQ(page->Image1->pixmap().width(), 142);
  // Showing wrote nothing back.
  EXPECT_TRUE(s->ImageTransparent());

  page->CBTiled->click();
  EXPECT_TRUE(s->ImageTiled());
  page->CBTransp->click();
  EXPECT_FALSE(s->ImageTransparent());

  // The bar page came once, its style hidden: the picture takes its place.
  auto* bars = dynamic_cast<TBarSeriesEditor*>(page->BarForm());
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->windowTitle(), "Bar");
  EXPECT_EQ(KivFormTag(bars), s);
  page->hide();
  page->show();
  EXPECT_EQ(page->BarForm(), bars);
  bars->show();
  EXPECT_FALSE(bars->LStyle->isVisible());
  EXPECT_FALSE(bars->CBBarStyle->isVisible());

  // Clearing the picture: tiling is then not to be had, and the button browses.
  page->BBrowse->click();
  EXPECT_FALSE(s->Image()->HasGraphic());
  EXPECT_FALSE(page->CBTiled->isEnabled());
  EXPECT_EQ(page->BBrowse->text(), "B&rowse...");
  EXPECT_TRUE(page->Image1->pixmap().isNull());
}

// The preview shows the picture as loaded (filters are the filters dialog's business), and the
// filters dialog opens on an empty picture too.
TEST(ImageBarSeriesPage, PreviewShowsThePictureAndFiltersOpenOnAnEmptyOne) {
  TRecordedChart f;
  auto* s = f.Add<TImageBarSeries>("Bars");
  SetPicture(s->Image(), 6, 4, qRgb(0, 128, 255));
  s->Image()->GetFilters()->Add<TInvertFilter>();
  auto page = OpenEditorPage<TImageBarSeriesEditor>(s);
  ASSERT_NE(page, nullptr);
  const QImage shown = page->Image1->pixmap().toImage();
  ASSERT_EQ(shown.size(), QSize(6, 4));
  EXPECT_EQ(shown.pixel(2, 2) & 0xFFFFFF, qRgb(0, 128, 255) & 0xFFFFFF);

  int dialogs = 0;
  bool filters = false;
  auto guard = sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook([&](QDialog* d) {
    ++dialogs;
    filters = dynamic_cast<TFiltersEditor*>(d) != nullptr;
    return int(QDialog::Rejected);
  }));
  page->BBrowse->click();  // clears the picture
  ASSERT_FALSE(s->Image()->HasGraphic());
  page->Button1->click();
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(filters);
}
