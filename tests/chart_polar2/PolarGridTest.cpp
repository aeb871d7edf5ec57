// The polar grid: where a cell's corners lie for its sector and track, the border and labels
// drawn by sectors, colours from the hidden palette rebuilt from the cells at every drawing,
// hit tests, the legend, copies and chart files, samples, the page, and pictures.
#include <gtest/gtest.h>

#include <map>

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "PolarChart.h"
#include "ComponentText.h"
#include "Graphics.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGriEd.h"
#include "KivPolarGrid.h"
#include "KivPolarGridEditor.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "Streams.h"
#include "ChartReload.h"

namespace {

// A grid on the recording chart: track radius values from axis minimum to 4 over 100 pixels,
// rotation 0 so that angle 0 points right.
TPolarGridSeries* AddGrid(TPolarChart& c, int sectors, double axisMinimum = 0) {
  c.Chart->LeftAxis()->SetMinMax(axisMinimum, 4);
  auto* g = c.Add<TPolarGridSeries>("Grid");
  g->SetRotationAngle(0);
  g->SetNumSectors(sectors);
  return g;
}

TPoint Centroid(const std::array<TPoint, 4>& p) {
  return TPoint{(p[0].x + p[1].x + p[2].x + p[3].x) / 4, (p[0].y + p[1].y + p[2].y + p[3].y) / 4};
}

QColor Pixel(const QImage& image, const TPoint& p) {
  return QColor(image.pixel(p.x, p.y));
}

QColor QtColor(TColor c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A 2D grid drawn for real, without cell outlines, so that pixels show cell colours.
struct TRenderedGrid {
  TPolarChart C;
  TPolarGridSeries* Grid;
  explicit TRenderedGrid(int sectors) {
    C.Chart->SetInternalCanvas(new TKivCanvas3D);
    Grid = AddGrid(C, sectors);
    Grid->Pen()->SetVisible(false);
    Grid->Palette()->SetStartColor(clRed);
    Grid->Palette()->SetEndColor(clBlue);
    C.Chart->LeftAxis()->Grid()->SetVisible(false);
    C.Chart->BottomAxis()->Grid()->SetVisible(false);
  }
  QImage Render() { return RenderChart(C.Chart); }
  // The colour drawn at the middle of a cell.
  QColor At(int index) {
    const QImage image = Render();
    std::array<TPoint, 4> p{};
    Grid->CellPolygon(index, p);
    return Pixel(image, Centroid(p));
  }
};

}  // namespace

TEST(PolarGrid, CellCornersFollowSectorsAndTracks) {
  struct Case {
    bool Centered, ClockWise;
    double AxisMinimum;
    int Sector, Track;
    TPoint Corners[4];  // from the centre, screen y down
  } cases[] = {
      // Off centre: the sector starts at its spoke; 25 pixels per track.
      {false, false, 0, 0, 2, {{50, 0}, {0, -50}, {0, -25}, {25, 0}}},
      // Centred: sector 0 spans half a sector on both sides of the first spoke.
      {true, false, 0, 0, 2, {{35, 35}, {35, -35}, {18, -18}, {18, 18}}},
      // Clockwise: the sector runs the other way round.
      {false, true, 0, 0, 2, {{50, 0}, {0, 50}, {0, 25}, {25, 0}}},
      // Track 0 is a triangle meeting at the centre (the axis starts below it: 20 pixels a track).
      {false, false, -1, 1, 0, {{0, -20}, {-20, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "centred " << k.Centered << " clockwise " << k.ClockWise << " cell "
                                    << k.Sector << "," << k.Track);
    TPolarChart c;
    auto* g = AddGrid(c, 4, k.AxisMinimum);
    g->SetCentered(k.Centered);
    g->SetClockWiseLabels(k.ClockWise);
    g->AddCell(k.Sector, k.Track, 1);
    c.Draw();
    std::array<TPoint, 4> p{};
    g->CellPolygon(0, p);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ((TPoint{p[size_t(i)].x - g->CentreX, p[size_t(i)].y - g->CentreY}), k.Corners[i])
          << "corner " << i;
  }
}

TEST(PolarGrid, DrawsOnePolygonPerCellInsideABorderOfSectorEdges) {
  TPolarChart c;
  auto* g = AddGrid(c, 4);
  g->SetCentered(false);
  g->SetCircleLabels(true);
  for (int s = 0; s < 4; ++s) g->AddCell(s, 1, s);
  g->AddNull();
  c.Draw();
  const int cx = g->CentreX, cy = g->CentreY;
  // The null point is left out only when nulls are not ignored.
  EXPECT_EQ(c.Canvas->Count("Polygon("), 5);
  g->SetTreatNulls(tnSkip);
  c.Draw();
  EXPECT_EQ(c.Canvas->Count("Polygon("), 4);
  // No round circle: the border and the rings are polygons through the sector edges.
  EXPECT_EQ(c.Canvas->Count("Ellipse("), 0);
  for (const TPoint& corner :
       {TPoint{cx + 100, cy}, TPoint{cx, cy - 100}, TPoint{cx - 100, cy}, TPoint{cx, cy + 100}})
    EXPECT_GE(c.Canvas->Log.count(QString("LineTo(%1,%2)").arg(corner.x).arg(corner.y)), 1);
  // However many sectors, the border has a corner at each sector edge: the lines drawn grow in
  // step with the sectors, as many more from 500 to 1,000 as twice those from 250 to 500.
  std::map<int, qsizetype> lines;
  for (const int sectors : {250, 500, 1000}) {
    g->SetNumSectors(sectors);
    c.Draw();
    lines[sectors] = c.Canvas->Count("LineTo(");
  }
  EXPECT_EQ(lines[1000] - lines[500], 2 * (lines[500] - lines[250]));
  g->SetNumSectors(4);
  c.Draw();
  // One spoke label per sector, numbered; clockwise they count down from the top.
  QStringList texts;
  for (const QString& l : c.Lines("TextOut(")) texts << l.section(',', 2, 2);
  EXPECT_EQ(texts, QStringList({"0", "1", "2", "3"}));
  g->SetClockWiseLabels(true);
  c.Draw();
  texts.clear();
  for (const QString& l : c.Lines("TextOut(")) texts << l.section(',', 2, 2);
  EXPECT_EQ(texts, QStringList({"0", "3", "2", "1"}));
  // The spokes follow the number of sectors: drawing sets the angle step, which is the
  // horizontal axis' increment, over whatever was set before.
  for (int sectors : {4, 8, 12}) {
    g->SetAngleIncrement(7);
    g->SetNumSectors(sectors);
    c.Draw();
    EXPECT_EQ(g->AngleIncrement(), 360.0 / sectors) << sectors;
    EXPECT_EQ(c.Chart->BottomAxis()->Increment(), 360.0 / sectors) << sectors;
    EXPECT_EQ(g->DrawnAngleStep(), 360.0 / sectors) << sectors;
  }
  // No sectors (or fewer) is taken as one: the cells still have a place, and the step stays a
  // whole turn, not an endless or a backward one.
  g->SetNumSectors(-4);
  c.Draw();
  EXPECT_EQ(g->AngleIncrement(), 360);
  g->SetNumSectors(0);
  c.Draw();
  EXPECT_EQ(g->AngleIncrement(), 360);
  std::array<TPoint, 4> p{};
  g->CellPolygon(0, p);
  EXPECT_EQ(p[0], (TPoint{g->CentreX + 25, g->CentreY}));
}

TEST(PolarGrid, CellsTakeTheColourOfTheirValueOnThePaletteOfTheCells) {
  TRenderedGrid r(4);
  TPolarGridSeries* g = r.Grid;
  g->AddCell(0, 2, 0);
  g->AddCell(1, 2, 10);
  g->AddCell(2, 2, 5);
  // Lowest value: the end colour; highest: the start colour.
  EXPECT_EQ(r.At(0), QtColor(clBlue));
  EXPECT_EQ(r.At(1), QtColor(clRed));
  EXPECT_EQ(r.At(2), QtColor(g->GetCellColor(5)));
  // A higher cell stretches the range on the next drawing: 10 is no longer the top.
  g->AddCell(3, 2, 100);
  const QColor ten = r.At(1);
  EXPECT_EQ(ten, QtColor(g->GetCellColor(10)));
  EXPECT_NE(ten, QtColor(clRed));
  EXPECT_EQ(r.At(3), QtColor(clRed));
  // A cell's own colour wins over the palette.
  g->SetValueColor(0, clLime);
  EXPECT_EQ(r.At(0), QtColor(clLime));
  // Without range or palette, the series colour.
  g->Palette()->SetUseColorRange(false);
  g->SetSeriesColor(clYellow);
  EXPECT_EQ(r.At(2), QtColor(clYellow));
  KeepPicture(r.Render(), "polargrid_cells");
}

TEST(PolarGrid, ANullCellDrawnUnderIgnoreKeepsItsNullColour) {
  TRenderedGrid r(4);
  TPolarGridSeries* g = r.Grid;
  for (int s = 0; s < 4; ++s) g->AddCell(s, 2, s * 10);
  g->SetValueColor(1, clNone);
  ASSERT_EQ(g->TreatNulls(), tnIgnore);
  // Not in the colour of its value on the palette: the null colour itself.
  EXPECT_EQ(r.At(1), QtColor(clNone));
  EXPECT_NE(r.At(1), QtColor(g->GetCellColor(10)));
  EXPECT_EQ(r.At(2), QtColor(g->GetCellColor(20)));
  KeepPicture(r.Render(), "polargrid_null");
}

TEST(PolarGrid, ClickedAnswersTheCellUnderThePoint) {
  TPolarChart c;
  auto* g = AddGrid(c, 4);
  EXPECT_EQ(g->Clicked(10, 10), -1);
  for (int s = 0; s < 4; ++s)
    for (int t = 1; t <= 3; ++t) g->AddCell(s, t, s * t);
  g->SetValueColor(5, clNone);
  c.Draw();
  for (int i : {0, 4, 11}) {
    std::array<TPoint, 4> p{};
    g->CellPolygon(i, p);
    const TPoint m = Centroid(p);
    EXPECT_EQ(g->Clicked(m.x, m.y), i) << i;
  }
  std::array<TPoint, 4> p{};
  g->CellPolygon(5, p);
  EXPECT_EQ(g->Clicked(Centroid(p).x, Centroid(p).y), -1) << "a null cell is no target";
  EXPECT_EQ(g->Clicked(g->CentreX + 150, g->CentreY), -1);
}

TEST(PolarGrid, TheLegendListsThePalette) {
  TPolarChart c;
  auto* g = AddGrid(c, 2);
  g->Palette()->SetUseColorRange(false);
  g->Palette()->SetUsePalette(true);
  g->Palette()->SetPaletteSteps(4);
  g->AddCell(0, 1, 0);
  g->AddCell(1, 1, 8);
  c.Draw();
  TCustom3DPaletteSeries* palette = g->PaletteSeries();
  ASSERT_EQ(palette->Count(), 2);
  EXPECT_EQ(palette->YValue(0), 0);
  EXPECT_EQ(palette->YValue(1), 8);
  EXPECT_EQ(g->CountLegendItems(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g->LegendString(i, ltsPlain), palette->LegendString(i, ltsPlain));
    EXPECT_EQ(g->LegendItemColor(i), palette->LegendItemColor(i));
  }
  EXPECT_EQ(g->LegendString(0, ltsPlain), "8");
  // Each entry shows its colour in a box, not the cells' outline pen.
  c.Canvas->Log.clear();
  g->DrawLegend(1, TRect{0, 0, 16, 10});
  EXPECT_EQ(c.Canvas->Count("Rectangle("), 1) << c.Canvas->Log.join('\n').toStdString();
  EXPECT_EQ(c.Canvas->Brush()->Color(), palette->LegendItemColor(1));
}

TEST(PolarGrid, AnEmptyGridStillGivesItsPaletteTwoPoints) {
  TPolarChart c;
  auto* g = AddGrid(c, 4);
  g->Palette()->SetUseColorRange(false);
  g->Palette()->SetUsePalette(true);
  g->Palette()->SetPaletteSteps(4);
  c.Draw();
  TCustom3DPaletteSeries* palette = g->PaletteSeries();
  ASSERT_EQ(palette->Count(), 2);
  EXPECT_EQ(palette->YValue(0), g->CellValues()->GetMinValue());
  EXPECT_EQ(palette->YValue(1), g->CellValues()->GetMaxValue());
  EXPECT_GT(g->CountLegendItems(), 0) << "the legend lists the palette even without cells";
}

TEST(PolarGrid, CopiesAndChartFilesKeepCellsAndCounts) {
  // Series owned by the chart, so that the chart file takes them.
  TPolarChart c;
  c.Chart->SetName("Chart1");
  auto* g = new TPolarGridSeries(c.Chart);
  g->SetName("Grid");
  c.Chart->AddSeries(g);
  g->SetRotationAngle(0);
  g->SetNumSectors(6);
  g->SetNumTracks(3);
  g->SetCentered(false);
  g->AddCell(0, 1, 2.5);
  g->AddCell(3, 2, -4);
  g->Palette()->SetStartColor(clGreen);
  g->Palette()->SetPaletteSteps(7);

  TPolarGridSeries* copy = c.Add<TPolarGridSeries>("Copy");
  copy->Assign(g);
  EXPECT_FALSE(copy->Centered());
  EXPECT_EQ(copy->NumSectors(), 6);
  EXPECT_EQ(copy->NumTracks(), 3);
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->CellValues()->GetValue(1), -4);
  EXPECT_EQ(copy->XValue(1), 3);
  EXPECT_EQ(copy->Palette()->StartColor(), clGreen);
  EXPECT_EQ(copy->Palette()->PaletteSteps(), 7);
  EXPECT_TRUE(g->IsValidSourceOf(copy));
  EXPECT_FALSE(g->IsValidSourceOf(c.Add<TPolarSeries>("Polar")));

  const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(c.Chart, true, false);
  ASSERT_NE(loaded, nullptr);
  auto* back = dynamic_cast<TPolarGridSeries*>(loaded->Series(0));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->Centered());
  EXPECT_EQ(back->NumSectors(), 6);
  EXPECT_EQ(back->NumTracks(), 3);
  EXPECT_EQ(back->RotationAngle(), 0);
  ASSERT_EQ(back->Count(), 2);
  EXPECT_EQ(back->CellValues()->GetValue(0), 2.5);
  EXPECT_EQ(back->CellValues()->GetValue(1), -4);
  EXPECT_EQ(back->YValue(1), 2);
  // The palette is not a published property: files do not keep it.
  EXPECT_EQ(back->Palette()->StartColor(), clNavy);
  // What the grid does not use is not published.
  EXPECT_EQ(GetPropInfo(g, "CloseCircle"), nullptr);
  EXPECT_EQ(GetPropInfo(g, "Pointer"), nullptr);
  EXPECT_NE(GetPropInfo(g, "CellValues"), nullptr);
}

// The grid publishes its own settings, the polar ones it uses and a few of a series; a file
// written while it published every setting of a series still loads, those skipped.
TEST(PolarGrid, PublishesWhatAGridUsesAndReadsOlderFiles) {
  std::set<std::string> names;
  for (const TPropInfo* p : TPolarGridSeries::StaticClass()->Properties()) names.insert(p->Name);
  const std::set<std::string> expected = {
      "Name", "Tag", "CellValues", "Centered", "NumSectors", "NumTracks", "AngleIncrement", "AngleValues",
      "Brush", "CircleBackColor", "CircleGradient", "CircleLabels", "CircleLabelsFont", "CircleLabelsInside",
      "CircleLabelsRotated", "CirclePen", "ClockWiseLabels", "LabelsMargin", "Pen", "RadiusIncrement",
      "RadiusValues", "RotationAngle", "Transparency", "TreatNulls", "OnGetCircleLabel", "Active",
      "ColorEachPoint", "HorizAxis", "SeriesColor", "VertAxis"};
  EXPECT_EQ(names, expected);

  const std::string older =
      "object Chart1: TChart\n"
      "  object Grid1: TPolarGridSeries\n"
      "    Title = 'Old grid'\n"
      "    ShowInLegend = False\n"
      "    Cursor = -21\n"
      "    Depth = 4\n"
      "    Marks.Arrow.Visible = True\n"
      "    Marks.Callout.Brush.Color = clBlack\n"
      "    Marks.Callout.Arrow.Visible = True\n"
      "    Marks.Visible = True\n"
      "    PercentFormat = '0.0 %'\n"
      "    ValueFormat = '0.0'\n"
      "    XValues.Name = 'Sectors'\n"
      "    XValues.Order = loNone\n"
      "    YValues.Name = 'Tracks'\n"
      "    Circled = True\n"
      "    CustomXRadius = 40\n"
      "    CustomYRadius = 30\n"
      "    Shadow.Visible = False\n"
      "    SeriesColor = clRed\n"
      "    Centered = False\n"
      "    NumSectors = 6\n"
      "    NumTracks = 3\n"
      "  end\n"
      "end\n";
  TPolarChart c;
  QStringList questions;
  ASSERT_NO_THROW(questions = LoadTextAskingNothing(c.Chart, older));
  EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
  ASSERT_EQ(c.Chart->SeriesCount(), 1);
  auto* g = dynamic_cast<TPolarGridSeries*>(c.Chart->Series(0));
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->Centered());
  EXPECT_EQ(g->NumSectors(), 6);
  EXPECT_EQ(g->NumTracks(), 3);
  EXPECT_EQ(g->SeriesColor(), clRed);
  // Saved again, the file holds none of what the grid no longer publishes.
  TMemoryStream out;
  SaveChartToStream(c.Chart, out, true, true);
  const std::string text(reinterpret_cast<const char*>(out.Memory()), size_t(out.Size()));
  for (const char* gone : {"Title", "ShowInLegend", "Cursor", "Depth", "Marks.", "PercentFormat", "ValueFormat",
                           "XValues", "YValues", "Circled", "CustomXRadius", "Shadow"})
    EXPECT_EQ(text.find(std::string("    ") + gone), std::string::npos) << gone << "\n" << text;
  EXPECT_NE(text.find("NumSectors = 6"), std::string::npos) << text;
}

TEST(PolarGrid, SamplesAndGallery) {
  TPolarChart c;
  auto* g = AddGrid(c, 4);
  g->FillSampleValues(5);
  EXPECT_EQ(g->NumSectors(), 5);
  EXPECT_EQ(g->NumTracks(), 5);
  ASSERT_EQ(g->Count(), 25);
  // Sector 2, track 3.
  const double ci = std::cos(2 / 1.0), cj = std::cos(3 / 1.0);
  EXPECT_DOUBLE_EQ(g->CellValues()->GetValue(2 * 5 + 3), 0.5 * ci * ci + cj * cj - std::cos(3 / 2.5));
  g->PrepareForGallery(true);
  EXPECT_EQ(g->Count(), 64);
  const TKivSeriesType* t = KivSeriesTypes().Find(TPolarGridSeries::StaticClass());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Caption(), "Polar Grid");
  EXPECT_EQ(t->Tab(), KivMsg_Gallery3D);
  EXPECT_EQ(g->GetEditorClass(), "TPolarGridEditor");
  // Defaults of a new grid.
  TPolarGridSeries fresh(nullptr);
  EXPECT_TRUE(fresh.Centered());
  EXPECT_EQ(fresh.NumSectors(), 10);
  EXPECT_EQ(fresh.RotationAngle(), 90);
  EXPECT_EQ(fresh.Brush()->Style(), bsSolid);
  EXPECT_FALSE(fresh.Pointer()->Visible());
  EXPECT_EQ(fresh.XValues()->Name(), "Sectors");
  EXPECT_EQ(fresh.YValues()->Name(), "Tracks");
  EXPECT_EQ(fresh.CellValues()->Name(), "Values");
}

TEST(PolarGridPage, CentredInPlaceOfCloseAndThePaletteAsATab) {
  TPolarChart c;
  auto* g = AddGrid(c, 4);
  g->AddCell(0, 1, 1);
  g->AddCell(1, 1, 3);
  std::unique_ptr<QWidget> w(KivCreateFormByName(g->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TPolarGridEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, g);
  page->show();
  EXPECT_TRUE(page->CBCentered->isVisible());
  EXPECT_TRUE(page->CBCentered->isChecked());
  EXPECT_FALSE(page->CBClose->isVisible());
  page->CBCentered->click();
  EXPECT_FALSE(g->Centered());

  ASSERT_NE(page->PaletteForm(), nullptr);
  EXPECT_EQ(page->PageControl1->tabText(page->PageControl1->indexOf(page->TabPalette)), "Palette");
  page->PageControl1->setCurrentWidget(page->TabPalette);
  TGrid3DSeriesEditor* palette = page->PaletteForm();
  EXPECT_EQ(palette->Series(), g->PaletteSeries());
  EXPECT_FALSE(palette->Panel1->isVisible()) << "no grid size for a polar grid";
  // What the palette page changes is the grid's palette.
  const TColor start = g->Palette()->StartColor(), end = g->Palette()->EndColor();
  palette->SwapClick();
  EXPECT_EQ(g->Palette()->StartColor(), end);
  EXPECT_EQ(g->Palette()->EndColor(), start);

  page->resize(560, 300);
  KeepPicture(page->grab().toImage(), "polargrid_page");
  // The colour buttons show the grid's colours.
  EXPECT_EQ(palette->BFromColor->GetSymbolColor(), g->Palette()->StartColor());
  page->PageControl1->setCurrentWidget(page->TabOptions);
  KeepPicture(page->grab().toImage(), "polargrid_page_options");
  // Shown again: the same palette page.
  page->hide();
  page->show();
  EXPECT_EQ(page->PaletteForm(), palette);
}

TEST(PolarGrid, Pictures) {
  struct Case {
    const char* Name;
    bool Centered, View3D;
    TKivTransparency Transparency;
  } cases[] = {
      {"polargrid", true, false, 0}, {"polargrid_edges", false, false, 0}, {"polargrid_3d", true, true, 30}};
  for (const Case& k : cases) {
    TPolarChart c;
    c.Chart->SetBounds(0, 0, 420, 420);
    c.Chart->SetInternalCanvas(new TKivCanvas3D);
    c.Chart->SetView3D(k.View3D);
    c.Chart->Legend()->SetVisible(true);
    c.Chart->LeftAxis()->SetAutomatic(true);
    auto* g = c.Add<TPolarGridSeries>("Grid");
    g->SetCustomXRadius(0);
    g->SetCustomYRadius(0);
    g->SetCentered(k.Centered);
    g->SetCircleLabels(true);
    g->SetTransparency(k.Transparency);
    g->Palette()->SetStartColor(clRed);
    g->Palette()->SetMidColor(clYellow);
    g->Palette()->SetEndColor(clBlue);
    g->FillSampleValues(12);
    const QImage image = RenderChart(c.Chart);
    KeepPicture(image, k.Name);
    // Something coloured is drawn around the centre.
    const QColor middle = image.pixelColor(g->CentreX + g->RadiusX / 2, g->CentreY);
    EXPECT_NE(middle, QColor(Qt::white)) << k.Name;
  }
}
