// The 3D point and bubble series: depth of the symbols, the line that joins the points (and
// skips nulls), the base line to the floor, bubble sizes and the axis room they take, clicks,
// the gallery variants, chart files and the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QSpinBox>
#include <memory>
#include <vector>

#include "KiEngineAxis.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPo3DEdit.h"
#include "KivPoin3.h"
#include "KivStore.h"
#include "RecordedChart.h"
#include "Streams.h"
#include "EditorPage.h"

namespace {
// A 2D chart with fixed axes: pixels follow from the values alone.
struct TPointChart : TRecordedChart {
  TPoint3DSeries* Series;
  TPointChart() {
    Series = Add<TPoint3DSeries>("Points");
    Series->Pointer()->SetVisible(false);
    // Only the series draws lines.
    Chart->SetAxisVisible(false);
    Chart->LeftAxis()->SetMinMax(0, 100);
    Chart->BottomAxis()->SetMinMax(0, 100);
  }
  QString Pixel(int index) const {
    return QString("%1,%2").arg(Series->CalcXPos(index)).arg(Series->CalcYPos(index));
  }
  // The line moves and draws of the log, in order.
  QStringList Path() const {
    QStringList out;
    for (const QString& l : Canvas->Log)
      if (l.startsWith("MoveTo(") || l.startsWith("LineTo(")) out << l;
    return out;
  }
};
}  // namespace

TEST(Point3DSeries, LineJoinsThePointsAndSkipsNulls) {
  struct Case {
    std::vector<bool> Nulls;
    std::vector<int> Joined;  // the points the line passes, in order
  };
  const std::vector<Case> cases{
      {{false, false, false}, {0, 1, 2}},
      {{false, true, false}, {0, 2}},
      {{true, false, false}, {1, 2}},
      {{false, false, true}, {0, 1}},
  };
  for (const Case& c : cases) {
    TPointChart f;
    for (size_t i = 0; i < c.Nulls.size(); ++i) {
      f.Series->AddXYZ(10 + 30 * i, 20 + 25 * i, 5 * i);
      if (c.Nulls[i]) f.Series->SetValueColor(int(i), clNone);
    }
    f.Draw();
    QStringList want;
    for (size_t k = 1; k < c.Joined.size(); ++k) {
      want << "MoveTo(" + f.Pixel(c.Joined[k - 1]) + ")";
      want << "LineTo(" + f.Pixel(c.Joined[k]) + ")";
    }
    EXPECT_EQ(f.Path(), want);
  }
}

TEST(Point3DSeries, HiddenLinePenDrawsNoLine) {
  TPointChart f;
  f.Series->AddXYZ(10, 10, 0);
  f.Series->AddXYZ(20, 20, 0);
  f.Series->LinePen()->SetVisible(false);
  f.Draw();
  EXPECT_TRUE(f.Path().isEmpty());
}

TEST(Point3DSeries, BaseLineDropsToTheFloorFromAbovePointsOnly) {
  TPointChart f;
  f.Series->LinePen()->SetVisible(false);
  f.Series->BaseLine()->SetVisible(true);
  f.Series->AddXYZ(10, 50, 0);
  f.Series->AddXYZ(20, 0, 0);    // on the floor
  f.Series->AddXYZ(30, -10, 0);  // below it
  f.Draw();
  const int floor = f.Chart->LeftAxis()->EndPixel();
  const int x = f.Series->CalcXPos(0), y = f.Series->CalcYPos(0) + f.Series->Pointer()->VertSize();
  EXPECT_EQ(f.Path(), (QStringList{QString("MoveTo(%1,%2)").arg(x).arg(y), QString("LineTo(%1,%2)").arg(x).arg(floor)}));
}

TEST(Point3DSeries, SymbolDepthFollowsDepthSize) {
  TRecordedChart f;
  f.Chart->SetView3D(true);
  auto* s = f.Add<TPoint3DSeries>("Points");
  s->AddXYZ(1, 1, 0);
  s->AddXYZ(2, 2, 10);
  s->AddXYZ(3, 3, 20);
  f.Chart->DepthAxis()->SetMinMax(0, 40);
  f.Draw();
  // A depth below two pixels still leaves one pixel each side.
  s->SetDepthSize(0);
  s->CalcZPositions(1);
  EXPECT_EQ(s->MiddleZ, s->CalcZPos(1));
  EXPECT_EQ(s->StartZ, s->MiddleZ - 1);
  EXPECT_EQ(s->EndZ, s->MiddleZ + 1);
  s->SetDepthSize(10);
  const int half = f.Chart->DepthAxis()->CalcSizeValue(10) / 2;
  ASSERT_GT(half, 1);
  EXPECT_EQ(s->GetDepthSize(1), half);
  s->CalcZPositions(1);
  EXPECT_EQ(s->StartZ, s->MiddleZ - half);
  EXPECT_EQ(s->EndZ, s->MiddleZ + half);
  // The depth axis makes room for the last symbol's depth.
  EXPECT_EQ(s->MaxZValue(), 30);
}

TEST(Bubble3DSeries, AxisRangesGrowByEachRadius) {
  TRecordedChart f;
  auto* s = f.Add<TBubble3DSeries>("Bubbles");
  EXPECT_TRUE(s->ColorEachPoint());
  EXPECT_FALSE(s->LinePen()->Visible());
  EXPECT_EQ(s->Pointer()->Style(), psCircle);
  EXPECT_EQ(s->RadiusValues()->Name(), "Radius");
  EXPECT_EQ(s->AddBubble(1, 10, 4, 5), 0);
  EXPECT_EQ(s->AddBubble(2, 20, 30, 3, "two", clRed), 1);
  EXPECT_EQ(s->RadiusValues()->GetValue(1), 3);
  EXPECT_EQ(s->GetXLabel(1), "two");
  EXPECT_EQ(s->MinYValue(), 5);
  EXPECT_EQ(s->MaxYValue(), 23);
  EXPECT_EQ(s->MinZValue(), -1);
  EXPECT_EQ(s->MaxZValue(), 33);
  // Only bubbles feed bubbles.
  auto* points = f.Add<TPoint3DSeries>("Points");
  auto* other = f.Add<TBubble3DSeries>("Other");
  EXPECT_FALSE(s->IsValidSourceOf(points));
  EXPECT_TRUE(s->IsValidSourceOf(other));
  EXPECT_FALSE(s->IsValidSourceOf(s));
}

TEST(Bubble3DSeries, BubbleSizeIsItsRadiusOnTheVerticalAxis) {
  TRecordedChart f;
  auto* s = f.Add<TBubble3DSeries>("Bubbles");
  f.Chart->LeftAxis()->SetMinMax(0, 100);
  s->AddBubble(10, 50, 0, 10);
  s->AddBubble(20, 50, 0, 4);
  std::vector<int> sizes;
  s->OnGetPointerStyle = [&](TChartSeries*, int) {
    sizes.push_back(s->Pointer()->HorizSize());
    EXPECT_EQ(s->Pointer()->HorizSize(), s->Pointer()->VertSize());
    return psCircle;
  };
  f.Draw();
  const TChartAxis* left = f.Chart->LeftAxis();
  EXPECT_EQ(sizes, (std::vector<int>{left->CalcSizeValue(10), left->CalcSizeValue(4)}));
  // Bubbles stand on their Z, in front of it by their radius.
  s->CalcZPositions(0);
  const int d = std::max(1, s->GetDepthSize(0));
  EXPECT_EQ(s->StartZ, s->CalcZPos(0));
  EXPECT_EQ(s->MiddleZ, s->StartZ + d);
  EXPECT_EQ(s->EndZ, s->StartZ + 2 * d);
}

// A click inside a drawn bubble finds it, by the size it was drawn with; the pointer keeps the
// user's size all the same.
TEST(Bubble3DSeries, ClickedFindsThePointInsideTheDrawnBubble) {
  TRecordedChart f;
  auto* s = f.Add<TBubble3DSeries>("Bubbles");
  f.Chart->SetAxisVisible(false);
  f.Chart->LeftAxis()->SetMinMax(0, 100);
  f.Chart->BottomAxis()->SetMinMax(0, 100);
  s->AddBubble(25, 50, 0, 10);
  s->AddBubble(75, 50, 0, 4);
  f.Draw();
  const int own = s->Pointer()->HorizSize();
  struct Case {
    int Index, Dx, Dy;
    int Expected;
  };
  for (int i : {0, 1}) {
    const int size = s->CalcYSizeValue(s->RadiusValues()->GetValue(i));
    ASSERT_GT(size, own + 2);
    const int x = s->CalcXPos(i), y = s->CalcYPos(i);
    for (const Case& c : {Case{i, size - 1, 0, i}, Case{i, 0, 1 - size, i}, Case{i, size, 0, -1},
                          Case{i, 0, size + 1, -1}}) {
      SCOPED_TRACE(testing::Message() << "point " << i << " at +" << c.Dx << ",+" << c.Dy);
      EXPECT_EQ(s->Clicked(x + c.Dx, y + c.Dy), c.Expected);
    }
  }
  EXPECT_EQ(s->Pointer()->HorizSize(), own);
  EXPECT_EQ(s->Pointer()->VertSize(), own);
}

// Each bubble sizes the pointer for its drawing only: the pointer's size is stored with the
// chart, and a paint must not change what the next save holds.
TEST(Bubble3DSeries, PaintLeavesTheSavedPointerSizeAlone) {
  TRecordedChart f;
  auto* s = f.Add<TBubble3DSeries>("Bubbles");
  f.Chart->LeftAxis()->SetMinMax(0, 100);
  s->Pointer()->SetHorizSize(6);
  s->Pointer()->SetVertSize(5);
  s->AddBubble(10, 50, 0, 10);
  s->AddBubble(20, 50, 0, 30);
  auto save = [&] {
    TStringStream text;
    SaveChartToStream(f.Chart, text, true, true);
    return text.DataString();
  };
  const std::string before = save();
  EXPECT_NE(before.find("Pointer.HorizSize = 6"), std::string::npos) << before;
  EXPECT_NE(before.find("Pointer.VertSize = 5"), std::string::npos) << before;
  f.Draw();
  ASSERT_GT(s->CalcYSizeValue(30), 6);
  EXPECT_EQ(save(), before);
}

TEST(Point3DSeries, LegendSymbolAsksForThePointerStyleForTheSeriesToo) {
  TRecordedChart f;
  auto* s = f.Add<TPoint3DSeries>("Points");
  s->AddXYZ(10, 20, 30);
  std::vector<int> asked;
  s->OnGetPointerStyle = [&](TChartSeries*, int index) {
    asked.push_back(index);
    return psDiamond;
  };
  const TRect symbol{10, 10, 30, 24};
  f.Canvas->Log.clear();
  s->DrawLegend(-1, symbol);
  EXPECT_EQ(asked, std::vector<int>{-1});
  // The diamond: a four-cornered polygon, not the pointer's own rectangle.
  EXPECT_EQ(f.Canvas->Count("Polygon("), 1) << f.Canvas->Log.join('\n').toStdString();
  asked.clear();
  s->DrawLegend(0, symbol);
  EXPECT_EQ(asked, std::vector<int>{0});
}

TEST(Point3DSeries, ClickedFindsThePointUnderTheSymbol) {
  TPointChart f;
  f.Series->Pointer()->SetVisible(true);
  f.Series->Pointer()->SetSize(4);
  f.Series->AddXYZ(20, 20, 0);
  f.Series->AddXYZ(60, 70, 0);
  f.Draw();
  std::vector<std::vector<int>> clicks;
  f.Series->OnClickPointer = [&](TPoint3DSeries* sender, int index, int x, int y) {
    EXPECT_EQ(sender, f.Series);
    clicks.push_back({index, x, y});
  };
  EXPECT_TRUE(f.Series->RaiseClicked());
  const int x = f.Series->CalcXPos(1), y = f.Series->CalcYPos(1);
  EXPECT_EQ(f.Series->Clicked(x + 3, y - 3), 1);
  EXPECT_EQ(f.Series->Clicked(x + 4, y), -1);  // the symbol's edge is outside
  EXPECT_EQ(f.Series->Clicked(0, 0), -1);
  EXPECT_EQ(clicks, (std::vector<std::vector<int>>{{1, x + 3, y - 3}}));
  f.Series->Pointer()->SetVisible(false);
  EXPECT_EQ(f.Series->Clicked(x, y), -1);
}

TEST(Point3DSeries, GalleryVariants) {
  TRecordedChart f;
  auto* points = f.Add<TPoint3DSeries>("Points");
  auto* bubbles = f.Add<TBubble3DSeries>("Bubbles");
  const QStringList names = points->CreateSubGallery();
  ASSERT_EQ(names.size(), 16);
  EXPECT_EQ(names[1], "No Point");
  EXPECT_EQ(names[8], "Point 2D");
  EXPECT_EQ(names[15], "Hexagon");
  EXPECT_EQ(bubbles->CreateSubGallery().size(), 8);

  struct Case {
    int Index;
    std::function<bool(TPoint3DSeries*)> Done;
  };
  const std::vector<Case> cases{
      {1, [](TPoint3DSeries* s) { return !s->Pointer()->Visible(); }},
      {2, [](TPoint3DSeries* s) { return s->BaseLine()->Visible(); }},
      {3, [](TPoint3DSeries* s) { return !s->LinePen()->Visible(); }},
      {4, [](TPoint3DSeries* s) { return s->ColorEachPoint(); }},
      {5, [](TPoint3DSeries* s) { return s->Marks()->Visible(); }},
      {6, [](TPoint3DSeries* s) { return s->Pointer()->Brush()->Style() == bsClear; }},
      {7, [](TPoint3DSeries* s) { return !s->Pointer()->Pen()->Visible(); }},
      {8, [](TPoint3DSeries* s) { return !s->Pointer()->Draw3D(); }},
      {10, [](TPoint3DSeries* s) { return s->Pointer()->Style() == psStar; }},
      {15, [](TPoint3DSeries* s) { return s->Pointer()->Style() == psHexagon; }},
  };
  for (const Case& c : cases) {
    TRecordedChart g;
    auto* s = g.Add<TPoint3DSeries>("S");
    s->SetSubGallery(c.Index);
    EXPECT_TRUE(c.Done(s)) << c.Index;
  }
  // Bubbles have no 2D symbol and keep their circles.
  bubbles->SetSubGallery(8);
  bubbles->SetSubGallery(10);
  EXPECT_TRUE(bubbles->Pointer()->Draw3D());
  EXPECT_EQ(bubbles->Pointer()->Style(), psCircle);
}

TEST(Point3DSeries, SampleValues) {
  TRecordedChart f;
  auto* points = f.Add<TPoint3DSeries>("Points");
  points->FillSampleValues(30);
  ASSERT_EQ(points->Count(), 30);
  for (int i = 0; i < 30; ++i) {
    EXPECT_GE(points->XValue(i), 0);
    EXPECT_LT(points->ZValue(i), 100);
    EXPECT_LT(points->YValue(i), 100);
  }
  auto* bubbles = f.Add<TBubble3DSeries>("Bubbles");
  bubbles->FillSampleValues(12);
  ASSERT_EQ(bubbles->Count(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_GT(bubbles->RadiusValues()->GetValue(i), 0);
    EXPECT_LT(bubbles->ZValue(i), 200);
  }
  EXPECT_LT(bubbles->XValue(0), bubbles->XValue(11));
}

TEST(Point3DSeries, ChartFileKeepsDepthLinesAndRadii) {
  for (const bool asText : {false, true}) {
    SCOPED_TRACE(asText);
    TRecordedChart f;
    f.Chart->SetName("Chart1");
    auto* points = f.Add<TPoint3DSeries>("Points");
    points->AddXYZ(1, 2, 3);
    points->AddXYZ(4, 5, 6);
    points->SetDepthSize(7.5);
    points->BaseLine()->SetVisible(true);
    points->LinePen()->SetColor(clRed);
    points->Pointer()->SetStyle(psDiamond);
    auto* bubbles = f.Add<TBubble3DSeries>("Bubbles");
    bubbles->AddBubble(1, 2, 3, 9);

    TMemoryStream stream;
    SaveChartToStream(f.Chart, stream, true, asText);
    if (asText) {
      const std::string text(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
      EXPECT_NE(text.find("DepthSize"), std::string::npos);
    }
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    auto* p = dynamic_cast<TPoint3DSeries*>(loaded->Series(0));
    auto* b = dynamic_cast<TBubble3DSeries*>(loaded->Series(1));
    ASSERT_TRUE(p && b);
    ASSERT_EQ(p->Count(), 2);
    EXPECT_EQ(p->ZValue(1), 6);
    EXPECT_EQ(p->DepthSize(), 7.5);
    EXPECT_TRUE(p->BaseLine()->Visible());
    EXPECT_EQ(p->LinePen()->Color(), clRed);
    EXPECT_EQ(p->Pointer()->Style(), psDiamond);
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(b->RadiusValues()->GetValue(0), 9);
    EXPECT_EQ(b->ZValue(0), 3);
    EXPECT_TRUE(b->ColorEachPoint());
  }
}

TEST(Point3DSeries, PicturesOnScreen) {
  TRecordedChart f(420, 320, false);
  f.Chart->SetView3D(true);
  f.Chart->View3DOptions()->SetOrthogonal(false);
  f.Chart->View3DOptions()->SetRotation(340);
  f.Chart->View3DOptions()->SetElevation(350);
  auto* points = f.Add<TPoint3DSeries>("Points");
  points->BaseLine()->SetVisible(true);
  points->SetDepthSize(4);
  for (int i = 0; i < 10; ++i) points->AddXYZ(i, 20 + (i * 37) % 60, (i * 13) % 50);
  const QImage pointImage = RenderChart(f.Chart);
  KeepPicture(pointImage, "point3d");
  // Half way down the base line of a high point, at that point's depth, there is ink.
  auto inkNear = [](const QImage& image, TPoint p, auto test) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (test(image.pixel(p.x + dx, p.y + dy))) return true;
    return false;
  };
  const int floor = f.Chart->LeftAxis()->EndPixel();
  const int top = points->CalcYPos(2) + points->Pointer()->VertSize();
  const TPoint mid = f.Chart->Canvas()->Calculate3DPosition(points->CalcXPos(2), (top + floor) / 2, points->CalcZPos(2));
  EXPECT_TRUE(inkNear(pointImage, mid, [](QRgb c) { return qRed(c) < 0x60 && qGreen(c) < 0x60 && qBlue(c) < 0x60; }));

  TRecordedChart g(420, 320, false);
  g.Chart->SetView3D(true);
  auto* bubbles = g.Add<TBubble3DSeries>("Bubbles");
  for (int i = 0; i < 8; ++i) bubbles->AddBubble(i, 20 + (i * 29) % 60, (i * 17) % 100, 4 + i % 4);
  const QImage bubbleImage = RenderChart(g.Chart);
  KeepPicture(bubbleImage, "bubble3d");
  // Each bubble's front face, at its Z, is filled in its own colour.
  for (int i = 0; i < 8; ++i) {
    const TPoint c = g.Chart->Canvas()->Calculate3DPosition(bubbles->CalcXPos(i), bubbles->CalcYPos(i), bubbles->CalcZPos(i));
    EXPECT_EQ(bubbleImage.pixel(c.x, c.y) & 0xFFFFFF, ColorToQColor(bubbles->GetValueColor(i)).rgb() & 0xFFFFFF) << i;
  }
}

// ---------------------------------------------------------------- the page

TEST(Point3DSeriesPage, FillsFromTheSeriesAndEditsIt) {
  TRecordedChart f;
  auto* s = f.Add<TBubble3DSeries>("Bubbles");
  s->SetDepthSize(6.6);
  auto page = OpenEditorPage<TPoint3DSeriesEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SEPointDepth->value(), 7);
  // The depth edit and its up-down are one spin box, found by the up-down's name.
  EXPECT_EQ(page->findChild<QSpinBox*>("UDPointDepth"), page->UDPointDepth);
  KeepPicture(page->grab().toImage(), "point3d_page");
  EXPECT_TRUE(page->CBColorEach->isChecked());
  EXPECT_FALSE(page->BColor->isEnabled());
  // Showing wrote nothing back.
  EXPECT_EQ(s->DepthSize(), 6.6);

  page->SEPointDepth->setValue(12);
  EXPECT_EQ(s->DepthSize(), 12);
  page->CBColorEach->click();
  EXPECT_FALSE(s->ColorEachPoint());
  EXPECT_TRUE(page->BColor->isEnabled());

  // A hidden page does not write the depth.
  page->hide();
  page->SEPointDepth->setValue(3);
  EXPECT_EQ(s->DepthSize(), 12);

  // The point page came once, for the series' pointer.
  QWidget* pointer = page->PointerForm();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->windowTitle(), "Point");
  EXPECT_EQ(KivFormTag(pointer), s->Pointer());
  page->show();
  EXPECT_EQ(page->PointerForm(), pointer);
}
