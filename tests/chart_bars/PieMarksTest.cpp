// Pie marks in a real chart: one mark per slice, placed outside the pie at the slice's middle
// angle (exploded slices further out, with a leg and vertical centring); and a picture of pies
// with marks and an exploded slice in 2D and 3D.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <memory>
#include <vector>

#include "ChartTexts.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivPie.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"

namespace {
struct Box {
  int Left = 0, Top = 0, Right = 0, Bottom = 0, Texts = 0;
};

// A small 2D pie of four equal slices (middle angles 45, 135, 225 and 315 degrees) with fixed
// radii of 40 pixels, the third slice exploded by 50 percent.
struct PieChart {
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  TChart* Chart = new TChart(Form.get());
  TKivRecordingCanvas* Canvas = new TKivRecordingCanvas;
  TPieSeries* Pie = new TPieSeries(Form.get());

  PieChart() {
    Chart->SetBounds(0, 0, 400, 300);
    Chart->SetView3D(false);
    Chart->Legend()->SetVisible(false);
    Chart->SetInternalCanvas(Canvas);
    Chart->AddSeries(Pie);
    for (int i = 1; i <= 4; ++i) Pie->Add(1, QString("Q%1").arg(i));
    Pie->SetCustomXRadius(40);
    Pie->SetCustomYRadius(40);
    Pie->ExplodePercents().Put(2, 50);
  }
  // The box drawn for each mark text: the last rectangle before the text.
  Box DrawnBox(const QString& text) const {
    static const QRegularExpression rect(R"(^Rectangle\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\))");
    Box box, last;
    for (const QString& line : Canvas->Log) {
      if (const auto m = rect.match(line); m.hasMatch())
        last = Box{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
      if (line.startsWith("TextOut(") && line.section(',', 2, 2) == text) {
        box = Box{last.Left, last.Top, last.Right, last.Bottom, box.Texts + 1};
      }
    }
    return box;
  }
};
}  // namespace

TEST(PieMarks, EachSliceHasItsMarkOutsideThePieAtItsMiddleAngle) {
  // Callout length 8, distance 0: the callout ends at radius 48 (68 for the exploded slice),
  // i.e. 34 (48) pixels along each axis at 45 degrees; it starts at radius 40 (60): 28 (42).
  // Boxes start at the end when right of / below the centre, else end there.
  struct Case {
    int Leg;
    bool VertCenter;
    // Per slice: the expected box corner relative to the centre, x of its left (right side)
    // or right edge, y of its top (below) or bottom edge.
    int X[4], Y[4];
  } cases[] = {
      {0, false, {34, -34, -48, 34}, {-34, -34, 48, 34}},
      // A 10-pixel leg would point back at the pie from x 34 (start 28): the mark moves out.
      {10, false, {44, -44, -58, 44}, {-34, -34, 48, 34}},
      // A 4-pixel leg fits between start and end: the box stays.
      {4, false, {34, -34, -48, 34}, {-34, -34, 48, 34}},
      // Vertical centring moves the callout end, not the box.
      {0, true, {34, -34, -48, 34}, {-34, -34, 48, 34}},
  };
  for (const Case& c : cases) {
    PieChart p;
    p.Pie->PieMarks()->SetLegSize(c.Leg);
    p.Pie->PieMarks()->SetVertCenter(c.VertCenter);
    p.Chart->Draw();
    const int cx = p.Pie->CentreX, cy = p.Pie->CentreY;
    ASSERT_EQ(p.Pie->RadiusX, 40);
    for (int i = 0; i < 4; ++i) {
      const QString text = QString("Q%1").arg(i + 1);
      const Box b = p.DrawnBox(text);
      SCOPED_TRACE(testing::Message() << "slice " << i << " leg " << c.Leg << " centred " << c.VertCenter);
      EXPECT_EQ(b.Texts, 1);
      EXPECT_EQ(c.X[i] > 0 ? b.Left : b.Right, cx + c.X[i]);
      EXPECT_EQ(c.Y[i] > 0 ? b.Top : b.Bottom, cy + c.Y[i]);
      // The callout runs from the circle (exploded radius) to the end, at the middle angle.
      const int r = i == 2 ? 42 : 28, s = i == 2 ? 48 : 34;
      const int sx = cx + (c.X[i] > 0 ? r : -r), sy = cy + (c.Y[i] > 0 ? r : -r);
      const int h = b.Bottom - b.Top;
      const int ey = cy + (c.Y[i] > 0 ? s : -s) + (c.VertCenter ? (c.Y[i] > 0 ? h / 2 : -(h / 2)) : 0);
      const int ex = cx + (c.X[i] > 0 ? s : -s) + (c.Leg == 10 ? (c.X[i] > 0 ? 10 : -10) : 0);
      const TSeriesMarkPosition* pos = p.Pie->Marks()->Positions().Get(i);
      ASSERT_NE(pos, nullptr);
      EXPECT_EQ(pos->ArrowStart.x, sx);
      EXPECT_EQ(pos->ArrowStart.y, sy);
      EXPECT_EQ(pos->ArrowEnd.x, ex);
      EXPECT_EQ(pos->ArrowEnd.y, ey);
      EXPECT_EQ(pos->HasBendPoint, c.Leg > 0);
      if (c.Leg == 10) { EXPECT_EQ(pos->BendPoint.x, sx); }
      if (c.Leg == 4) { EXPECT_EQ(pos->BendPoint.x, ex + (c.X[i] > 0 ? -4 : 4)); }
    }
  }
}

TEST(PieMarks, PictureIn2DAnd3D) {
  const int cw = 400, ch = 300;
  QImage image(cw * 2, ch, QImage::Format_RGB32);
  image.fill(Qt::white);
  auto form = std::make_unique<TComponent>(nullptr);
  for (int cell = 0; cell < 2; ++cell) {
    auto* chart = new TChart(form.get());
    chart->SetBounds(0, 0, cw, ch);
    chart->SetColor(clWhite);
    chart->SetView3D(cell == 1);
    chart->Legend()->SetVisible(false);
    auto* p = new TPieSeries(form.get());
    chart->AddSeries(p);
    for (double v : {10, 20, 30, 40, 25}) p->Add(v, QString("P%1").arg(int(v)));
    p->ExplodePercents().Put(3, 25);
    p->PieMarks()->SetLegSize(12);
    std::unique_ptr<TBitmap> bmp(chart->KivCreateBitmap(clWhite, chart->GetRectangle(), pfDevice));
    // Every mark box is filled (not the white background) where it was placed; the kept
    // positions are those before the 3D projection, so the pixels are checked in 2D.
    for (int i = 0; i < p->Count(); ++i) {
      const TSeriesMarkPosition* pos = p->Marks()->Positions().Get(i);
      ASSERT_NE(pos, nullptr) << i;
      const TRect r = pos->Bounds();
      if (cell == 0) { EXPECT_NE(bmp->Image().pixel((r.Left + r.Right) / 2, r.Top + 2), qRgb(255, 255, 255)) << i; }
    }
    QPainter painter(&image);
    painter.drawImage(cell * cw, 0, bmp->Image());
  }
  const QString dir = QDir::tempPath() + "/chart_bars";
  QDir().mkpath(dir);
  ASSERT_TRUE(image.save(dir + "/piemarks.png"));
}

// A mark the user placed keeps its box, but its callout stays fixed to its slice: turned by a
// quarter, the pie draws the callout from the slice's new place.
TEST(PieMarks, APlacedMarksCalloutFollowsItsSlice) {
  struct TStartPie : TPieSeries {
    using TPieSeries::TPieSeries;
    TPoint Start{-1, -1};
    void DrawMark(int index, const QString& text, TSeriesMarkPosition& position) override {
      TPieSeries::DrawMark(index, text, position);
      if (index == 0) Start = position.ArrowStart;
    }
  };
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 400, 300);
  chart.SetView3D(false);
  auto* p = new TStartPie(&chart);
  chart.AddSeries(p);
  for (double v : {10, 20, 30, 40}) p->Add(v);
  auto paint = [&] { std::unique_ptr<TBitmap>(chart.KivCreateBitmap()); };
  paint();
  TSeriesMarkPosition* placed = p->Marks()->Positions().Get(0);
  ASSERT_NE(placed, nullptr);
  placed->IsCustom = true;
  const TPoint box = placed->BoxTopLeft;
  p->SetRotationAngle(90);
  paint();
  int xr = 0, yr = 0, x = 0, y = 0;
  p->CalcExplodedRadius(0, xr, yr);
  const int distance = p->Marks()->GetCallout()->Distance();
  p->AngleToPos(p->SliceAngles[0].MiddleAngle, xr + distance, yr + distance, x, y);
  EXPECT_EQ(p->Start, (TPoint{x, y}));
  EXPECT_EQ(p->Marks()->Positions().Get(0)->BoxTopLeft, box);
}

// The pie's legend symbol is its slice: circle back colour, slice pattern and the dark pen; a
// legend of values gives each item the point it stands for, past the grouped points.
TEST(PieMarks, LegendSymbolsAreTheSlicesTheyStandFor) {
  PieChart f;
  f.Pie->Clear();
  for (double v : {5.0, 50.0, 30.0}) f.Pie->Add(v);
  f.Pie->SetUsePatterns(true);
  f.Pie->SetCircleBackColor(clYellow);
  f.Pie->OtherSlice()->SetStyle(poBelowValue);
  f.Pie->OtherSlice()->SetValue(10);
  TCustomChartLegend* legend = f.Chart->Legend();
  legend->SetVisible(true);
  legend->SetLegendStyle(lsValues);
  std::vector<int> items;
  legend->Symbol()->OnDraw = [&](TPersistent*, TChartSeries*, int index, const TRect&) { items.push_back(index); };
  f.Chart->Draw();
  // Points 1 and 2, then the grouped slice added last (point 3); point 0 is in it.
  EXPECT_EQ(items, (std::vector<int>{1, 2, 3}));

  legend->Symbol()->OnDraw = nullptr;
  f.Chart->Draw();
  TCanvas3D* c = f.Chart->Canvas();
  f.Pie->DrawLegend(1, TRect{0, 0, 20, 10});
  EXPECT_EQ(c->Brush()->Style(), bsVertical);  // pattern 1 of 6
  EXPECT_EQ(c->GetBackColor(), clYellow);
  EXPECT_EQ(c->Brush()->Color(), f.Pie->GetValueColor(1));
}

// Several pies share the chart in a grid: while one draws, its cell is the chart rectangle, so
// its marks clip to the cell; the chart rectangle is the whole one again once the pies are drawn.
TEST(PieMarks, EachOfSeveralPiesDrawsAndClipsItsMarksInItsCell) {
  for (const bool view3D : {false, true}) {
    SCOPED_TRACE(view3D ? "3D" : "2D");
    auto form = std::make_unique<TComponent>(nullptr);
    auto* chart = new TChart(form.get());
    chart->SetBounds(0, 0, 400, 300);
    chart->SetView3D(view3D);
    chart->Legend()->SetVisible(false);
    auto* canvas = new TKivRecordingCanvas;
    chart->SetInternalCanvas(canvas);
    TRect whole{}, after{};
    std::vector<TRect> drawingIn;
    chart->OnBeforeDrawSeries = [&](TComponent*) { whole = chart->ChartArea; };
    chart->OnAfterDraw = [&](TComponent*) { after = chart->ChartArea; };
    for (int k = 0; k < 2; ++k) {
      auto* pie = new TPieSeries(form.get());
      chart->AddSeries(pie);
      pie->Add(1, "A");
      pie->Add(2, "B");
      pie->Marks()->SetClip(true);
      pie->BeforeDrawValues = [&](TComponent*) { drawingIn.push_back(chart->ChartArea); };
    }
    chart->Draw();

    // Two pies: one column of two rows, the cells projected at depth 0.
    ASSERT_EQ(drawingIn.size(), 2u);
    const int h = (whole.Bottom - whole.Top) / 2;
    std::vector<TRect> cells;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      TRect cell{whole.Left, whole.Top + k * h, whole.Right, whole.Top + (k + 1) * h};
      if (view3D) cell = chart->Canvas()->CalcRect3D(cell, 0);
      EXPECT_EQ(drawingIn[size_t(k)], cell);
      cells.push_back(cell);
    }
    EXPECT_EQ(after, whole);
    EXPECT_EQ(chart->ChartArea, whole);

    // The marks' clip of each pie (the clip its first mark is drawn in) lies in its own cell.
    if (view3D) continue;
    static const QRegularExpression clip(R"(^ClipRectangle\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\))");
    std::vector<TRect> clips;
    TRect last{};
    for (const QString& line : canvas->Log) {
      if (const auto m = clip.match(line); m.hasMatch())
        last = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
      if (line.startsWith("TextOut(") && line.section(',', 2, 2) == "A") clips.push_back(last);
    }
    ASSERT_EQ(clips.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      const TRect& cell = cells[size_t(k)];
      const TRect& c = clips[size_t(k)];
      EXPECT_GE(c.Top, cell.Top - 1);
      EXPECT_LE(c.Bottom, cell.Bottom + 1);
      EXPECT_GT(c.Bottom - c.Top, h / 2);
    }
  }
}
