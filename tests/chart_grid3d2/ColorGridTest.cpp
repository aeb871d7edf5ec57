// The colour grid series: pictures as data, the map drawn pixel for pixel, see-through
// cells, hit tests, grid lines, cell extents and its page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <algorithm>
#include <set>

#include "Graphics.h"
#include "Grid3D2TestEnv.h"
#include "KivColorGrid.h"
#include "KivColorGridEditor.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGriEd.h"
#include "KivProCo.h"

namespace {

const TColor kPicture[2][3] = {{clRed, clLime, clBlue}, {clYellow, clFuchsia, clAqua}};

TBitmap Picture() {
  TBitmap bitmap(3, 2);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) {
      const TColor c = kPicture[row][col];
      bitmap.Image().setPixel(col, row, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  return bitmap;
}

}  // namespace

TEST(ColorGridSeries, PictureBecomesOnePointPerPixelAndIsShownPixelForPixel) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  // A grid that makes its own values (as gallery samples do) takes the picture all the same.
  s->SampleData = true;
  s->CreateValues(5, 5);
  const TBitmap picture = Picture();
  s->SetBitmap(&picture);
  ASSERT_EQ(s->Count(), 6);
  EXPECT_TRUE(s->CenteredPoints());
  EXPECT_EQ(s->NumXValues(), 3);
  EXPECT_EQ(s->NumZValues(), 2);
  for (int i = 0; i < 6; ++i) {
    // Column by column: X outer, Z inner.
    const int col = i / 2, row = i % 2;
    EXPECT_EQ(s->XValue(i), col + 1) << i;
    EXPECT_EQ(s->ZValue(i), row + 1) << i;
    EXPECT_EQ(s->GetValueColor(i), kPicture[row][col]) << i;
    EXPECT_EQ(s->YValue(i), double(kPicture[row][col])) << i;
  }
  // Centred cells: each spans half a unit round its point.
  EXPECT_EQ(s->MinXValue(), 0.5);
  EXPECT_EQ(s->MaxXValue(), 3.5);
  EXPECT_EQ(s->MinYValue(), 0.5);
  EXPECT_EQ(s->MaxYValue(), 2.5);
  const QImage image = f.Render();
  TChartOnForm::Keep(image, "colorgrid-picture");
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 2; ++row)
      EXPECT_EQ(PixelAt(f, image, col + 1, row + 1), kPicture[row][col]) << col << "," << row;
  // Cell edges stay sharp: a quarter unit in from the edge is still the cell's colour.
  EXPECT_EQ(PixelAt(f, image, 1.4, 1.4), kPicture[0][0]);
  EXPECT_EQ(PixelAt(f, image, 0.6, 0.6), kPicture[0][0]);
  EXPECT_EQ(PixelAt(f, image, 1.6, 1.4), kPicture[0][1]);

  // An empty picture is an empty map, not the old one kept; no picture at all changes nothing.
  s->SetBitmap(nullptr);
  EXPECT_EQ(s->Count(), 6);
  s->SetCenteredPoints(false);
  const TBitmap empty;
  s->SetBitmap(&empty);
  EXPECT_EQ(s->Count(), 0);
  EXPECT_EQ(s->NumXValues(), 0);
  EXPECT_EQ(s->NumZValues(), 0);
  EXPECT_TRUE(s->CenteredPoints());
  f.Render();
}

TEST(ColorGridSeries, EmptyAndNullCellsShowWhatLiesBehind) {
  auto render = [](bool withHole, bool active) {
    auto f = std::make_unique<TChartOnForm>(420, 320);
    f->Chart->SetView3D(false);
    auto* s = f->Add<TColorGridSeries>("Grid");
    for (int x = 1; x <= 4; ++x)
      for (int z = 1; z <= 3; ++z) {
        if (withHole && x == 3 && z == 1) continue;  // empty position
        s->AddXYZ(x, x + z, z, QString(), x == 2 && z == 2 ? clNone : clGreen);
      }
    s->SetActive(active);
    FixAxes(f->Chart, 1, 5, 1, 4);
    const QImage image = f->Render();
    return std::pair{std::move(f), image};
  };
  auto [grid, shown] = render(true, true);
  auto [empty, behind] = render(true, false);
  TChartOnForm::Keep(shown, "colorgrid-holes");
  EXPECT_EQ(PixelAt(*grid, shown, 1.5, 1.5), clGreen);
  for (auto [x, z] : {std::pair{2.5, 2.5}, std::pair{3.5, 1.5}}) {
    EXPECT_NE(PixelAt(*grid, shown, x, z), clGreen) << x << "," << z;
    EXPECT_EQ(PixelAt(*grid, shown, x, z), PixelAt(*empty, behind, x, z)) << x << "," << z;
  }
}

TEST(ColorGridSeries, ClickedFindsTheCellUnderThePixel) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  const TBitmap picture = Picture();
  s->SetBitmap(&picture);
  f.Render();
  auto pos = [&](double x, double z) {
    return TPoint{f.Chart->BottomAxis()->CalcPosValue(x), f.Chart->LeftAxis()->CalcPosValue(z)};
  };
  struct Case {
    double X, Z;
    int Want;
  } cases[] = {
      {0.6, 1.0, 0},   // left half of the first, centred cell
      {1.4, 1.0, 0},   // right half
      {1.0, 2.2, 1},   // the cell above
      {2.6, 1.4, 4},   // third column
      {3.9, 1.0, -1},  // right of the map
      {0.2, 1.0, -1},  // left of it
  };
  for (const Case& c : cases) {
    const TPoint p = pos(c.X, c.Z);
    EXPECT_EQ(s->Clicked(p.x, p.y), c.Want) << c.X << "," << c.Z;
  }
}

TEST(ColorGridSeries, ClickedFindsIrregularCellsWhereTheyAreDrawn) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  // Column by column, unevenly spaced both ways.
  const double xs[] = {0, 2, 5}, zs[] = {1, 1.5, 3};
  for (double x : xs)
    for (double z : zs) s->AddXYZ(x, x + z, z);
  s->SetIrregularGrid(true);
  for (bool centred : {false, true}) {
    s->SetCenteredPoints(centred);
    f.Render();
    s->FillGridIndex();
    // Near every edge of a drawn cell the click still finds that cell's point.
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        TRect r = s->CellBounds(j + 1, i + 1);
        const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
        const int top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
        for (double fx : {0.1, 0.9})
          for (double fz : {0.1, 0.9}) {
            const int x = left + int((right - left) * fx), y = top + int((bottom - top) * fz);
            EXPECT_EQ(s->Clicked(x, y), i + 3 * j) << centred << " cell " << j << "," << i << " at " << fx << "," << fz;
          }
      }
  }
}

namespace {

// An irregular grid, column by column, each column in a colour of its own.
TColor ColumnColour(size_t column) {
  return RGBColor(0, int(40 + 15 * column), int(220 - 12 * column));
}

void FillIrregular(TColorGridSeries* s, const std::vector<double>& xs, const std::vector<double>& zs) {
  s->Clear();
  for (size_t j = 0; j < xs.size(); ++j)
    for (double z : zs) s->AddXYZ(xs[j], xs[j] + z, z, QString(), ColumnColour(j));
  s->SetIrregularGrid(true);
}

}  // namespace

// Zoomed into an irregular grid, the frame runs from the lower cell edge of the first visible
// value to the upper edge of the last one, each kept within the map (not from the map's far
// ends, off the plot), and the cells stay where their values are.
TEST(ColorGridSeries, ZoomedIrregularGridFrameAndCells) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  s->Frame()->SetVisible(true);
  // Gaps widening from 1 to 13: 0 .. 91, and the same shifted below 0.
  std::vector<double> widening, shifted;
  for (int j = 0, x = 0; j < 14; x += ++j) {
    widening.push_back(x);
    shifted.push_back(x - 5);
  }
  const std::vector<double> rows{0, 1, 2, 3};
  struct Case {
    std::vector<double> Xs, Zs;
    bool Centred;
    double AxisX0, AxisX1, AxisZ0, AxisZ1;
    double Left, Right, Bottom, Top;  // the frame's values
  } cases[] = {
      // The far side stops at the map's last value.
      {{0.5, 1.7, 3.2}, {0.5, 1.5, 2.5}, false, 1, 2, 1, 2, 1, 3.2, 1, 2.5},
      {widening, rows, false, 20, 40, -1, 4, 20, 42, 0, 3},
      // Values below 0: the near side starts a value earlier, and centred cells half a value
      // before that.
      {shifted, rows, true, 20, 40, -1, 4, 18.5, 41.5, -0.5, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first X " << c.Xs[0] << (c.Centred ? ", centred" : ""));
    f.Chart->SetInternalCanvas(new TKivCanvas3D);
    FillIrregular(s, c.Xs, c.Zs);
    s->SetCenteredPoints(c.Centred);
    FixAxes(f.Chart, c.AxisX0, c.AxisX1, c.AxisZ0, c.AxisZ1);
    const QImage image = f.Render();
    TChartOnForm::Keep(image, ("colorgrid-zoomed-" + std::to_string(int(c.Xs[0]))).c_str());
    // Each cell edge inside the plot parts the colours of its two cells where the axis puts it.
    const TChartAxis* bottomAxis = f.Chart->BottomAxis();
    const int y = f.Chart->LeftAxis()->CalcPosValue(1.25);
    const TAxisMap& map = bottomAxis->Map();
    const int from = std::min(map.StartPixel, map.EndPixel) + 3, to = std::max(map.StartPixel, map.EndPixel) - 3;
    int edges = 0;
    for (size_t j = 1; j + 1 < c.Xs.size(); ++j) {
      const int x = bottomAxis->CalcPosValue(c.Xs[j] - (c.Centred ? 0.5 : 0));
      if (x < from || x > to) continue;
      ++edges;
      auto at = [&](int px) {
        const QRgb p = image.pixel(px, y);
        return RGBColor(qRed(p), qGreen(p), qBlue(p));
      };
      EXPECT_EQ(at(x - 2), ColumnColour(j - 1)) << "left of X " << c.Xs[j];
      EXPECT_EQ(at(x + 2), ColumnColour(j)) << "right of X " << c.Xs[j];
    }
    if (c.Xs.size() > 3) {
      EXPECT_GE(edges, 2);
    }

    const QStringList frames = RecordSeries(f, s)->Log.filter("Polyline(");
    ASSERT_EQ(frames.size(), 1);
    const int left = bottomAxis->CalcPosValue(c.Left), right = bottomAxis->CalcPosValue(c.Right);
    const int bottom = f.Chart->LeftAxis()->CalcPosValue(c.Bottom), top = f.Chart->LeftAxis()->CalcPosValue(c.Top);
    for (const QString& corner : {QString("%1,%2").arg(left).arg(bottom), QString("%1,%2").arg(right).arg(bottom),
                                  QString("%1,%2").arg(right).arg(top), QString("%1,%2").arg(left).arg(top)})
      EXPECT_TRUE(frames[0].contains(corner)) << frames[0].toStdString() << " lacks " << corner.toStdString();
  }
}

// A map wholly off the axes, drawn with points not clipped: its frame and lines lie at its own
// edge, off the picture, not beside the plot where there are no cells; values past any pixel
// position draw the same.
TEST(ColorGridSeries, IrregularGridOffTheAxesDrawsNothingBesideThem) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  f.Chart->SetClipPoints(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  s->Frame()->SetVisible(true);
  s->Frame()->SetColor(clRed);
  s->Pen()->SetColor(clRed);
  const std::vector<double> inside{100, 200, 300};
  struct Case {
    const char* Name;
    std::vector<double> Xs, Zs;
    bool FastAxes;
  } cases[] = {
      {"right", {3000, 3500, 4000}, inside, false},
      {"left", {-4000, -3500, -3000}, inside, false},
      {"above", inside, {3000, 3500, 4000}, false},
      {"below", inside, {-4000, -3500, -3000}, false},
      {"past any pixel", {1e300, 2e300, 3e300}, inside, false},
      {"past any pixel, fast axes", {-3e300, -2e300, -1e300}, inside, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    f.Chart->Axes()->SetFastCalc(c.FastAxes);
    for (bool centred : {false, true}) {
      FillIrregular(s, c.Xs, c.Zs);
      s->SetCenteredPoints(centred);
      FixAxes(f.Chart, 0, 1000, 0, 1000);
      const QImage image = f.Render();
      TChartOnForm::Keep(image, (std::string("colorgrid-off-") + c.Name).c_str());
      int red = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = image.pixel(x, y);
          if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) ++red;
        }
      EXPECT_EQ(red, 0) << (centred ? "centred" : "");
    }
  }
}

TEST(ColorGridSeries, GridLinesFollowTheirIntervals) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  FillGrid(s, 6, 4);
  auto lines = [&](int xEvery, int zEvery) {
    s->SetXGridEvery(xEvery);
    s->SetZGridEvery(zEvery);
    TKivRecordingCanvas* c = RecordSeries(f, s);
    int vertical = 0, horizontal = 0;
    for (int i = 0; i + 1 < c->Log.size(); ++i) {
      if (!c->Log[i].startsWith("MoveTo(") || !c->Log[i + 1].startsWith("LineTo(")) continue;
      const QStringList a = c->Log[i].mid(7).chopped(1).split(','),
                        b = c->Log[i + 1].mid(7).chopped(1).split(',');
      if (a[0] == b[0]) ++vertical;
      if (a[1] == b[1]) ++horizontal;
    }
    return std::pair{vertical, horizontal};
  };
  EXPECT_EQ(lines(1, 1), (std::pair{6, 4}));
  EXPECT_EQ(lines(2, 1), (std::pair{3, 4}));
  EXPECT_EQ(lines(2, 3), (std::pair{3, 2}));
  s->Pen()->SetVisible(false);
  EXPECT_EQ(lines(1, 1), (std::pair{0, 0}));
}

TEST(ColorGridSeries, CellExtentsAndIrregularCells) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  FillGrid(s, 4, 3);
  struct Case {
    bool Irregular, Centered;
    double MinX, MaxX, MinZ, MaxZ;
  } cases[] = {
      {false, false, 1, 5, 1, 4},
      {false, true, 0.5, 4.5, 0.5, 3.5},
      {true, false, 1, 4, 1, 3},
      {true, true, 0.5, 3.5, 0.5, 2.5},
  };
  for (const Case& c : cases) {
    s->SetIrregularGrid(c.Irregular);
    s->SetCenteredPoints(c.Centered);
    EXPECT_EQ((std::vector<double>{s->MinXValue(), s->MaxXValue(), s->MinZValue(), s->MaxZValue()}),
              (std::vector<double>{c.MinX, c.MaxX, c.MinZ, c.MaxZ}))
        << c.Irregular << c.Centered;
  }
  // An irregular grid is filled cell by cell, the last row and column closing the others,
  // and cells of null points are left out.
  s->SetCenteredPoints(false);
  s->SetIrregularGrid(true);
  s->Pen()->SetVisible(false);
  s->SetNull(0);
  TKivRecordingCanvas* c = RecordSeries(f, s);
  EXPECT_EQ(c->Count("Rectangle(") + c->Count("Polygon("), 3 * 2 - 1);
  EXPECT_EQ(c->Count("StretchDraw("), 0);
  // Neighbouring cells share their edge.
  s->FillGridIndex();
  const TRect a = s->CellBounds(1, 1), b = s->CellBounds(2, 1), last = s->CellBounds(4, 1);
  EXPECT_EQ(a.Right, b.Left);
  EXPECT_EQ(last.Right - last.Left, s->CellBounds(3, 1).Right - s->CellBounds(3, 1).Left);
}

TEST(ColorGridSeries, GalleryPlanesCopiesAndPage) {
  TChartOnForm f;
  auto* s = f.Add<TColorGridSeries>("Grid");
  EXPECT_EQ(s->GetEditorClass(), "TColorGridEditor");
  EXPECT_EQ(s->CreateSubGallery().mid(2), (QStringList{"No Grid", "Bottom Axis", "Left Axis"}));
  s->SetSubGallery(3);
  EXPECT_EQ(s->DrawPlane3D(), cpY);
  s->SetSubGallery(4);
  EXPECT_EQ(s->DrawPlane3D(), cpX);
  s->SetSubGallery(2);
  EXPECT_FALSE(s->Pen()->Visible());
  s->SetTransparency(40);
  s->SetDrawPosition(7);
  s->Frame()->SetVisible(true);
  s->SetSmoothBitmap(true);
  auto* copy = f.Add<TColorGridSeries>("Copy");
  copy->Assign(s);
  EXPECT_EQ(copy->DrawPlane3D(), cpX);
  EXPECT_EQ(copy->Transparency(), 40);
  EXPECT_EQ(copy->DrawPosition(), 7);
  EXPECT_TRUE(copy->Frame()->Visible());
  EXPECT_TRUE(copy->SmoothBitmap());

  TFormKivSeries form;
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), &form));
  auto* page = dynamic_cast<TColorGridEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  ASSERT_NE(page->Grid3DForm(), nullptr);
  EXPECT_EQ(KivFormTag(page->Grid3DForm()), s);
  EXPECT_EQ(page->Edit3->value(), 40);
  EXPECT_EQ(page->Edit4->value(), 7);
  EXPECT_EQ(page->CBPlane->currentIndex(), 0);
  page->CBPlane->setCurrentIndex(2);
  EXPECT_EQ(s->DrawPlane3D(), cpZ);
  page->Edit2->setValue(3);
  EXPECT_EQ(s->XGridEvery(), 3);
  page->CBCentered->click();
  EXPECT_TRUE(s->CenteredPoints());
  page->Edit3->setValue(15);
  EXPECT_EQ(s->Transparency(), 15);
  w.reset();
}

TEST(ColorGridSeries, MapOnEachPlaneIn3D) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(true);
  f.Chart->View3DOptions()->SetOrthogonal(false);
  f.Chart->View3DOptions()->SetRotation(335);
  f.Chart->View3DOptions()->SetElevation(340);
  f.Chart->View3DOptions()->SetZoom(70);
  f.Chart->Legend()->SetVisible(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  s->SampleData = true;
  s->CreateValues(8, 6);
  s->Frame()->SetVisible(true);
  std::vector<QImage> images;
  for (TCanvas3DPlane plane : {cpZ, cpY, cpX}) {
    s->SetDrawPlane3D(plane);
    images.push_back(f.Render());
    TChartOnForm::Keep(images.back(), ("colorgrid-3d-" + std::to_string(int(plane))).c_str());
  }
  EXPECT_NE(images[0], images[1]);
  EXPECT_NE(images[1], images[2]);
  // Smoothing blends neighbouring cells: more distinct colours than cells.
  f.Chart->SetView3D(false);
  s->Pen()->SetVisible(false);
  s->Frame()->SetVisible(false);
  auto colours = [&] {
    const QImage image = f.Render();
    std::set<QRgb> seen;
    const int x0 = f.Chart->BottomAxis()->CalcPosValue(1.2), x1 = f.Chart->BottomAxis()->CalcPosValue(8.8);
    const int y = f.Chart->LeftAxis()->CalcPosValue(3.3);
    for (int x = x0; x < x1; ++x) seen.insert(image.pixel(x, y));
    return seen.size();
  };
  const size_t sharp = colours();
  s->SetSmoothBitmap(true);
  EXPECT_GT(colours(), sharp + 8);
  TChartOnForm::Keep(f.Render(), "colorgrid-smooth");
  EXPECT_LE(sharp, 8u);
}

// A smoothed map as thin as one pixel across still shows its cells' colours: there is nothing
// to smooth into one pixel, and the plain bitmap is drawn instead of an empty one.
TEST(ColorGridSeries, SmoothedMapOnePixelAcrossShowsItsCells) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  s->Pen()->SetVisible(false);
  s->SetSmoothBitmap(true);
  // 3 by 3 cells, X and Z 1..3 (the map 1..4 both ways); all cells of a line in one colour,
  // so that any stretch into one pixel keeps it.
  const TColor lines[] = {clRed, clLime, clBlue};
  for (bool thinAcross : {true, false}) {
    SCOPED_TRACE(thinAcross ? "one pixel wide" : "one pixel high");
    s->Clear();
    for (int z = 1; z <= 3; ++z)
      for (int x = 1; x <= 3; ++x) s->AddXYZ(x, z, z, QString(), lines[(thinAcross ? z : x) - 1]);
    // The thin side's axis so long that the map's 3 values take 1.2 pixels along it, the map
    // 100 pixels in, off the axis line (the axis' length settles after a render or two).
    TChartAxis* thin = thinAcross ? f.Chart->BottomAxis() : f.Chart->LeftAxis();
    TChartAxis* other = thinAcross ? f.Chart->LeftAxis() : f.Chart->BottomAxis();
    other->SetMinMax(0, 5);
    thin->Grid()->SetVisible(false);
    for (int i = 0; i < 3; ++i) {
      f.Render();
      const TAxisMap& m = thin->Map();
      thin->SetMinMax(1 - 250, 1 - 250 + 2.5 * std::abs(m.EndPixel - m.StartPixel));
    }
    const QImage image = f.Render();
    TChartOnForm::Keep(image, thinAcross ? "colorgrid-smooth-thin-x" : "colorgrid-smooth-thin-z");
    ASSERT_EQ(std::abs(thin->CalcPosValue(4) - thin->CalcPosValue(1)), 1);
    const int at = std::min(thin->CalcPosValue(4), thin->CalcPosValue(1));
    for (int k = 0; k < 3; ++k) {
      const int along = other->CalcPosValue(1.5 + k);
      const QRgb p = thinAcross ? image.pixel(at, along) : image.pixel(along, at);
      const TColor want = lines[k];
      EXPECT_LE(std::abs(qRed(p) - GetRValue(want)) + std::abs(qGreen(p) - GetGValue(want)) +
                    std::abs(qBlue(p) - GetBValue(want)),
                12)
          << "cell line " << k << ": " << std::hex << p;
    }
  }
}

// The plane only matters in 3D: a flat chart draws the map, its grid lines, its frame and its
// see-through blend alike for every plane.
TEST(ColorGridSeries, FlatChartDrawsTheSameMapForEveryPlane) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* s = f.Add<TColorGridSeries>("Grid");
  FillGrid(s, 4, 3);
  FixAxes(f.Chart, 0, 6, 0, 5);
  s->Frame()->SetVisible(true);
  s->Frame()->SetColor(clRed);
  auto drawn = [&](TCanvas3DPlane plane) {
    s->SetDrawPlane3D(plane);
    return RecordSeries(f, s)->Log;
  };
  const QStringList flat = drawn(cpZ);
  // The frame runs round the map from X 1 to 5 and Z 1 to 4.
  const int left = f.Chart->BottomAxis()->CalcPosValue(1), right = f.Chart->BottomAxis()->CalcPosValue(5);
  const int top = f.Chart->LeftAxis()->CalcPosValue(1), bottom = f.Chart->LeftAxis()->CalcPosValue(4);
  const QStringList frames = flat.filter("Polyline(");
  ASSERT_EQ(frames.size(), 1);
  for (const QString& corner : {QString("%1,%2").arg(left).arg(top), QString("%1,%2").arg(right).arg(top),
                                QString("%1,%2").arg(right).arg(bottom), QString("%1,%2").arg(left).arg(bottom)})
    EXPECT_TRUE(frames[0].contains(corner)) << frames[0].toStdString() << " lacks " << corner.toStdString();
  // One vertical line per X and one horizontal per Z, across the whole map.
  int vertical = 0, horizontal = 0;
  for (int i = 0; i + 1 < flat.size(); ++i) {
    if (!flat[i].startsWith("MoveTo(") || !flat[i + 1].startsWith("LineTo(")) continue;
    const QStringList a = flat[i].mid(7).chopped(1).split(','), b = flat[i + 1].mid(7).chopped(1).split(',');
    if (a[0] == b[0] && std::abs(a[1].toInt() - b[1].toInt()) == std::abs(bottom - top)) ++vertical;
    if (a[1] == b[1] && std::abs(a[0].toInt() - b[0].toInt()) == std::abs(right - left)) ++horizontal;
  }
  EXPECT_EQ(vertical, 4);
  EXPECT_EQ(horizontal, 3);
  for (TCanvas3DPlane plane : {cpX, cpY}) EXPECT_EQ(drawn(plane), flat) << int(plane);

  // Half see-through: the blend covers the whole map whatever the plane.
  f.Chart->SetInternalCanvas(new TKivCanvas3D);
  s->SetTransparency(50);
  s->SetDrawPlane3D(cpZ);
  const QImage expected = f.Render();
  TChartOnForm::Keep(expected, "colorgrid-flat-2");
  // The map shows, blended with the white behind it.
  const TColor cell = PixelAt(f, expected, 4.5, 1.5);
  EXPECT_NE(cell, clWhite);
  EXPECT_NE(cell, s->GetValueColor(s->GridIndex(4, 1)));
  for (TCanvas3DPlane plane : {cpX, cpY}) {
    s->SetDrawPlane3D(plane);
    const QImage image = f.Render();
    TChartOnForm::Keep(image, ("colorgrid-flat-" + std::to_string(int(plane))).c_str());
    EXPECT_TRUE(image == expected) << int(plane);
  }
}
