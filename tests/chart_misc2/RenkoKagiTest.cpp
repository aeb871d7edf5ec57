// Renko bricks and Kagi lines from close values: the counts and levels of the tables in the
// documents, what is drawn where, the legend, streaming and the editor pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "KivEditorForms.h"
#include "KivKagiSeries.h"
#include "KivPoEdi.h"
#include "KivRenkoSeries.h"
#include "KivStore.h"
#include "MiscChart.h"
#include "Streams.h"

namespace {
template <class T>
void SetCloses(T* s, std::initializer_list<double> closes) {
  s->Clear();
  for (double c : closes) s->Add(c);
}

QColor Pixel(const QImage& image, int x, int y) {
  return image.pixelColor(x, y);
}
}  // namespace

// ---------------------------------------------------------------- Renko

TEST(Renko, BricksFromClosesFollowTheTable) {
  struct Case {
    std::vector<double> closes;
    double box;
    int bricks;
    double lowest, highest;
  };
  const Case cases[] = {
      {{10, 11, 12, 13}, 1, 3, 10, 13},
      {{10, 13, 12}, 1, 3, 10, 13},        // the fall to 12 only moves the level
      {{10, 13, 12, 10}, 1, 5, 10, 13},    // then two falling bricks 12 -> 10
      {{5, 5.4, 4.6, 5}, 1, 0, 4.6, 5.4},  // within half a box: the closes' range
      {{7}, 1, 0, 7, 7},
      {{0, 2.5}, 1, 2, 0, 2},  // halves go to the even neighbour
      {{0, 3.5}, 1, 4, 0, 4},
      {{100, 90, 95}, 2, 7, 90, 100},  // down 5, turn: level 92, up 2 bricks to 96
      {{0, 1000}, 0.01, 100000, 0, 1000},  // a fine box over a wide move: every brick counts
  };
  TMiscChart c;
  auto* s = c.AddSeries<TRenkoSeries>();
  for (const Case& k : cases) {
    s->Clear();
    for (double v : k.closes) s->Add(v);
    s->SetBoxSize(k.box);
    EXPECT_EQ(s->CalcBricks(false), k.bricks) << k.closes.size() << " " << k.closes.back();
    EXPECT_DOUBLE_EQ(s->MinYValue(), k.lowest) << k.closes.back();
    EXPECT_DOUBLE_EQ(s->MaxYValue(), k.highest) << k.closes.back();
    EXPECT_DOUBLE_EQ(s->MaxXValue(), k.bricks - 0.5);
    EXPECT_DOUBLE_EQ(s->MinXValue(), -0.5);
  }
  // Swings of a million boxes each: the count stops at its bound instead of running past the
  // int range into a negative brick count.
  s->Clear();
  for (int i = 0; i < 3000; ++i) s->Add(i % 2 ? 1e6 : 0);
  s->SetBoxSize(1);
  EXPECT_EQ(s->CalcBricks(false), 1 << 18);
  EXPECT_GT(s->MaxXValue(), 0);
}

TEST(Renko, EachBrickFillsItsColumnInItsSwingColour) {
  TMiscChart c;
  c.Chart->Legend()->SetVisible(false);
  auto* s = c.AddSeries<TRenkoSeries>();
  s->SetUpSwingColor(clLime);
  s->SetDownSwingColor(clRed);
  SetCloses(s, {10, 13, 12, 10});
  const QImage image = c.Paint();
  TMiscChart::Keep(image, "renko");
  // Bricks 0..2 rise from 10 to 13, 3..4 fall from 12 to 10 (sampled beside the grid lines).
  const double mids[] = {10.5, 11.5, 12.5, 11.5, 10.5};
  for (int k = 0; k < 5; ++k) {
    const QColor want = k < 3 ? QColor(Qt::green) : QColor(Qt::red);
    EXPECT_EQ(Pixel(image, s->CalcXPosValue(k) + 5, s->CalcYPosValue(mids[k])), want) << k;
  }
  // Nothing above the top brick in the last column.
  EXPECT_EQ(Pixel(image, s->CalcXPosValue(4) + 5, s->CalcYPosValue(11.5)), QColor(Qt::white));
  EXPECT_EQ(s->FirstValueIndex, 0);
  EXPECT_EQ(s->LastValueIndex, 4);

  // Half transparent: the white background shows through.
  s->SetTransparency(50);
  const QImage blended = c.Paint();
  const QColor mixed = Pixel(blended, s->CalcXPosValue(0) + 5, s->CalcYPosValue(10.5));
  EXPECT_GT(mixed.red(), 100);
  EXPECT_GT(mixed.green(), 200);

  // In 3D the bricks are cubes: the front face keeps the swing colour.
  s->SetTransparency(0);
  c.Chart->SetView3D(true);
  const QImage cubes = c.Paint();
  TMiscChart::Keep(cubes, "renko3d");
  EXPECT_EQ(Pixel(cubes, s->CalcXPosValue(1) + 5, s->CalcYPosValue(11.5)), QColor(Qt::green));
}

// Every brick is drawn, also where a thousand share a chart a few hundred pixels wide.
TEST(Renko, EveryBrickIsDrawnHoweverNarrow) {
  TMiscChart c(400, 300);
  c.Chart->Legend()->SetVisible(false);
  auto* s = c.AddSeries<TRenkoSeries>();
  SetCloses(s, {0, 10});
  // Each brick is one polygon.
  EXPECT_EQ(c.Record()->Count("Polygon("), 10);
  SetCloses(s, {0, 1000});
  ASSERT_EQ(s->CalcBricks(false), 1000);
  EXPECT_EQ(c.Record()->Count("Polygon("), 1000);
}

TEST(Renko, LegendSettingsAndChartFile) {
  TMiscChart c;
  auto* s = c.AddSeries<TRenkoSeries>();
  EXPECT_EQ(s->CountLegendItems(), 2);
  EXPECT_EQ(s->LegendString(0, ltsPlain), "Up");
  EXPECT_EQ(s->LegendString(1, ltsPlain), "Down");
  s->SetUpSwingColor(clYellow);
  EXPECT_EQ(s->LegendItemColor(0), clYellow);
  EXPECT_EQ(s->LegendItemColor(1), clBlack);
  s->SetBoxSize(2.5);
  s->SetDraw3D(false);
  SetCloses(s, {1, 5, 9});
  TMemoryStream stream;
  SaveChartToStream(c.Chart, stream, true, false);
  stream.SetPosition(0);
  TMiscChart copy;
  TCustomAxisPanel* target = copy.Chart;
  LoadChartFromStream(target, stream);
  auto* loaded = dynamic_cast<TRenkoSeries*>(target->Series(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_DOUBLE_EQ(loaded->BoxSize(), 2.5);
  EXPECT_FALSE(loaded->Draw3D());
  EXPECT_EQ(loaded->UpSwingColor(), clYellow);
  EXPECT_EQ(loaded->CalcBricks(false), 3);
  TRenkoSeries assigned;
  assigned.Assign(s);
  EXPECT_DOUBLE_EQ(assigned.BoxSize(), 2.5);
}

TEST(Renko, EditorPageKeepsTheSizeForTextThatIsNoNumber) {
  TMiscChart c;
  auto* s = c.AddSeries<TRenkoSeries>();
  TRenkoSeriesEditor page;
  KivSetFormTag(&page, s);
  page.FormShow();
  EXPECT_EQ(page.EBoxSize->text(), "1");
  page.EBoxSize->setText("");
  page.EBoxSize->insert("3");
  EXPECT_DOUBLE_EQ(s->BoxSize(), 3);
  page.EBoxSize->insert("x");
  EXPECT_DOUBLE_EQ(s->BoxSize(), 3);
  page.CBDraw3D->click();
  EXPECT_FALSE(s->Draw3D());
}

// ---------------------------------------------------------------- Kagi

TEST(Kagi, LineCountsFollowTheTable) {
  struct Case {
    std::vector<double> closes;
    bool absolute;
    double amount;
    int lines;
  };
  const Case cases[] = {
      {{100, 104, 106, 101}, false, 0.03, 2},
      {{100, 110, 108, 115}, false, 0.03, 1},  // a small fall back, then the line goes on
      {{50, 50, 50}, false, 0.03, 0},
      {{50}, false, 0.03, 0},
      {{100, 110, 105}, true, 5, 1},  // exactly the amount does not reverse
      {{100, 110, 104.9}, true, 5, 2},
      {{-100, -90, -90.5}, false, 0.03, 2},  // negative threshold: any move back reverses
  };
  TMiscChart c;
  auto* s = c.AddSeries<TKagiSeries>();
  for (const Case& k : cases) {
    s->Clear();
    for (double v : k.closes) s->Add(v);
    s->SetAbsoluteReversal(k.absolute);
    s->SetReversalAmount(k.amount);
    EXPECT_EQ(s->CalcSegments(false), k.lines) << k.closes.back();
    if (k.lines > 0) {
      EXPECT_DOUBLE_EQ(s->MaxXValue(), k.lines - 1);
    }
  }
}

TEST(Kagi, LinesChangeThicknessWhereTheyPassTheLastTurn) {
  TMiscChart c;
  c.Chart->Legend()->SetVisible(false);
  auto* s = c.AddSeries<TKagiSeries>();
  s->UpSwing()->SetColor(clLime);
  // Up to 110 (thick); down past the base 100 to 95 (thin from 100, a sell); up from the
  // last turn 95 to 120 (thick at once, a buy); down from 120 to 112 (thin, a sell).
  SetCloses(s, {100, 110, 95, 120, 112});
  ASSERT_EQ(s->CalcSegments(false), 4);
  const QImage image = c.Paint();
  TMiscChart::Keep(image, "kagi");
  auto at = [&](int x, double v) { return Pixel(image, s->CalcXPosValue(x), s->CalcYPosValue(v)); };
  const QColor green(Qt::green), red(Qt::red);
  EXPECT_EQ(at(1, 105), green);
  EXPECT_EQ(at(1, 97), red);
  EXPECT_EQ(at(2, 100), green);
  EXPECT_EQ(at(2, 115), green);
  // The thick pen is three pixels wide, the thin one is one.
  EXPECT_EQ(Pixel(image, s->CalcXPosValue(1) + 1, s->CalcYPosValue(105)), green);
  EXPECT_EQ(Pixel(image, s->CalcXPosValue(0) + 1, s->CalcYPosValue(105)), green);
  EXPECT_NE(Pixel(image, s->CalcXPosValue(1) + 2, s->CalcYPosValue(97)), red);
  // The sell symbol below the turn at 100 is filled in its own red.
  EXPECT_EQ(Pixel(image, s->CalcXPosValue(1), s->CalcYPosValue(100) + 2), red);
  // The horizontal steps at the turns.
  const int midX = (s->CalcXPosValue(0) + s->CalcXPosValue(1)) / 2;
  EXPECT_EQ(Pixel(image, midX, s->CalcYPosValue(110)), green);

  // One sell and one buy symbol (triangles are polygons); none when both are hidden.
  c.Chart->SetView3D(false);
  EXPECT_EQ(c.Record()->Count("Polygon("), 3);
  s->BuySymbol()->SetVisible(false);
  s->SellSymbol()->SetVisible(false);
  EXPECT_EQ(c.Record()->Count("Polygon("), 0);
}

TEST(Kagi, LegendSettingsAndChartFile) {
  TMiscChart c;
  auto* s = c.AddSeries<TKagiSeries>();
  EXPECT_EQ(s->UpSwing()->Width(), 3);
  EXPECT_EQ(s->DownSwing()->Color(), TColor(0x0000FF));
  EXPECT_EQ(s->BuySymbol()->Style(), psTriangle);
  EXPECT_EQ(s->SellSymbol()->Style(), psDownTriangle);
  EXPECT_EQ(s->LegendItemColor(0), TColor(0x008000));
  EXPECT_EQ(s->LegendString(1, ltsPlain), "Down");
  s->SetReversalAmount(4);
  s->SetAbsoluteReversal(true);
  s->DownSwing()->SetWidth(2);
  s->SellSymbol()->SetStyle(psCircle);
  SetCloses(s, {1, 9, 2, 8});
  TMemoryStream stream;
  SaveChartToStream(c.Chart, stream, true, false);
  stream.SetPosition(0);
  TMiscChart copy;
  TCustomAxisPanel* target = copy.Chart;
  LoadChartFromStream(target, stream);
  auto* loaded = dynamic_cast<TKagiSeries*>(target->Series(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_DOUBLE_EQ(loaded->ReversalAmount(), 4);
  EXPECT_TRUE(loaded->AbsoluteReversal());
  EXPECT_EQ(loaded->DownSwing()->Width(), 2);
  EXPECT_EQ(loaded->SellSymbol()->Style(), psCircle);
  EXPECT_EQ(loaded->CalcSegments(false), 3);
}

TEST(Kagi, EditorPageEmbedsASymbolPageForEachSignal) {
  TMiscChart c;
  auto* s = c.AddSeries<TKagiSeries>();
  TKagiSeriesEditor page;
  KivSetFormTag(&page, s);
  page.FormShow();
  ASSERT_NE(page.BuyEditor, nullptr);
  ASSERT_NE(page.SellEditor, nullptr);
  EXPECT_EQ(page.BuyEditor->Pointer(), s->BuySymbol());
  EXPECT_EQ(page.SellEditor->Pointer(), s->SellSymbol());
  EXPECT_EQ(page.PageControl1->count(), 3);
}
