// The pie slices tool: which slice the mouse is over, focusing and unfocusing on moves, the
// outline colour against the slice's, the explode animation, inert without a pie, its page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <memory>
#include <vector>

#include "ToolsChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivPenDialog.h"
#include "KivPie.h"
#include "KivPieTool.h"
#include "KivPieToolEdit.h"
#include "KivProCo.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"

namespace {
struct PieTool : ::testing::Test {
  TToolsChart c{0};
  TPieSeries* pie = nullptr;
  TPieTool* tool = nullptr;

  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Chart->RemoveSeries(c.Series);
    pie = new TPieSeries(c.Chart.get());
    pie->SetName("Pie1");
    c.Chart->AddSeries(pie);
    pie->Add(30, "A", clRed);
    pie->Add(50, "B", clBlue);
    pie->Add(20, "C", clGreen);
    tool = c.Chart->Tools()->Add<TPieTool>();
    tool->SetSeries(pie);
    c.Paint();
  }
  // A point well inside the slice (none found: (-1,-1)).
  TPoint Inside(int slice) {
    for (int y = 0; y < c.Chart->Height(); y += 3)
      for (int x = 0; x < c.Chart->Width(); x += 3)
        if (pie->CalcClickedPie(x, y, false) == slice && pie->CalcClickedPie(x + 6, y + 6, false) == slice &&
            pie->CalcClickedPie(x - 6, y - 6, false) == slice)
          return TPoint{x, y};
    return TPoint{-1, -1};
  }
  void Move(const TPoint& p) { tool->ChartMouseEvent(cmeMove, mbLeft, {}, p.x, p.y); }
};
}  // namespace

// On a shown chart the outline is drawn over the picture the window keeps: it is there when the
// window paints next, and gone again when the slice loses the focus.
TEST_F(PieTool, TheFocusOutlineReachesTheWindow) {
  tool->Pen()->SetColor(TColor(0x00FF00FF));  // magenta, in no slice
  TKivPanelHost* host = c.Show();
  QApplication::processEvents();
  auto magenta = [&] {
    const QImage image = host->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    return n;
  };
  EXPECT_EQ(magenta(), 0);
  tool->FocusSlice(1, true);
  QApplication::processEvents();
  EXPECT_GT(magenta(), 20);
  tool->FocusSlice(1, false);
  QApplication::processEvents();
  EXPECT_EQ(magenta(), 0);
}

TEST_F(PieTool, FocusOutlinesTheSliceUnderTheMouseAndMovesOnBetweenSlices) {
  auto canvas = std::make_unique<TKivRecordingCanvas>();
  TKivRecordingCanvas* rec = canvas.get();
  c.Chart->SetInternalCanvas(canvas.release());
  c.Paint();
  const TPoint a = Inside(0), b = Inside(1);
  ASSERT_GE(a.x, 0);
  ASSERT_GE(b.x, 0);
  rec->Log.clear();
  Move(a);
  EXPECT_EQ(tool->Slice(), 0);
  EXPECT_EQ(rec->Count("Pie("), 1);
  EXPECT_EQ(c.Chart->Canvas()->Pen()->Width(), 4);
  EXPECT_EQ(c.Chart->Canvas()->Brush()->Style(), bsClear);
  // Within the same slice nothing more happens.
  rec->Log.clear();
  Move(TPoint{a.x + 2, a.y + 2});
  EXPECT_EQ(rec->Count("Pie("), 0);
  // To the next slice: the first is given up, the second outlined.
  Move(b);
  EXPECT_EQ(tool->Slice(), 1);
  EXPECT_EQ(rec->Count("Pie("), 1);
  Move(TPoint{0, 0});
  EXPECT_EQ(tool->Slice(), -1);
}

// On a 3D pie, asked outside a paint, the slice under a point is the one the picture shows there
// (as a click finds it), whole and exploded; the tool following the mouse over the whole pie
// takes it too (an exploded slice it also finds where the slice was before).
TEST_F(PieTool, OnA3DPieTheSliceUnderThePointIsTheDrawnOne) {
  struct Case {
    const char* name;
    int explode;  // of slice 1
    bool tool;
  } cases[] = {{"whole", 0, true}, {"exploded", 30, false}};
  c.Chart->SetView3D(true);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    pie->ExplodePercents().Put(1, k.explode);
    c.Paint();
    int onSlices = 0, mismatches = 0;
    std::vector<TPoint> probes;
    for (int y = 0; y < c.Chart->Height(); y += 4)
      for (int x = 0; x < c.Chart->Width(); x += 4) {
        const int clicked = pie->Clicked(x, y);
        if (clicked != -1) ++onSlices;
        if (pie->CalcClickedPie(x, y, true) != clicked) ++mismatches;
        if (k.tool && (x + y) % 40 == 0) probes.push_back(TPoint{x, y});
      }
    EXPECT_GT(onSlices, 500);
    EXPECT_EQ(mismatches, 0);
    for (const TPoint& p : probes) {
      const int clicked = pie->Clicked(p.x, p.y);
      Move(p);
      EXPECT_EQ(tool->Slice(), clicked) << p.x << "," << p.y;
    }
    Move(TPoint{0, 0});
  }
}

TEST_F(PieTool, OutlineTakesBlackOrWhiteWhenTheSliceHasThePensColour) {
  struct Case {
    TColor pen, slice, expected;
  } cases[] = {
      {clRed, clBlue, clRed},
      {clRed, clRed, clBlack},
      {clBlack, clBlack, clWhite},
  };
  for (const Case& k : cases) {
    tool->Pen()->SetColor(k.pen);
    pie->SetValueColor(0, k.slice);
    c.Paint();
    tool->FocusSlice(0, true);
    EXPECT_EQ(c.Chart->Canvas()->Pen()->Color(), k.expected);
  }
}

TEST_F(PieTool, ExplodeSlidesTheSliceOutAndBackToNothing) {
  tool->SetStyle(ptExplode);
  const TPoint a = Inside(0), b = Inside(2);
  Move(a);
  EXPECT_EQ(pie->ExplodePercents().Get(0), 40);
  Move(b);
  EXPECT_EQ(pie->ExplodePercents().Get(0), 0);
  EXPECT_EQ(pie->ExplodePercents().Get(2), 40);
  tool->FocusSlice(2, false);
  EXPECT_EQ(pie->ExplodePercents().Get(2), 0);
}

TEST_F(PieTool, ANonPieSeriesMakesTheToolInert) {
  auto* line = new TLineSeries(c.Chart.get());
  c.Chart->AddSeries(line);
  line->AddXY(0, 1);
  tool->SetSeries(line);
  tool->SetStyle(ptExplode);
  Move(TPoint{c.Chart->Width() / 2, c.Chart->Height() / 2});
  EXPECT_EQ(tool->Slice(), -1);
  EXPECT_TRUE(pie->ExplodePercents().Empty() || pie->ExplodePercents().Get(0) == 0);
}

TEST_F(PieTool, EditorPageListsThePiesAndSetsTheStyle) {
  auto* line = new TLineSeries(c.Chart.get());
  c.Chart->AddSeries(line);
  TPieToolEditor page;
  KivSetFormTag(&page, tool);
  page.show();
  EXPECT_EQ(page.Label1->text(), KivMsg_GalleryPie);
  ASSERT_EQ(page.CBPieSeries->count(), 1);
  EXPECT_EQ(page.CBPieSeries->currentText(), "Pie1");
  EXPECT_TRUE(page.Styles->button(0)->isChecked());
  page.Styles->button(1)->click();
  EXPECT_EQ(tool->Style(), ptExplode);
  EXPECT_EQ(tool->Description(), KivMsg_PieTool);
  EXPECT_EQ(tool->GetEditorClass(), "TPieToolEditor");
}
