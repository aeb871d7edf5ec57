// The organisation chart: the node list kept one to one with the points, subtree deletion,
// the level layout and its connectors, clicks, streaming and the editor page.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "KivEditorForms.h"
#include "KivOrgSeries.h"
#include "KivOrgSeriesEdit.h"
#include "KivStore.h"
#include "MiscChart.h"
#include "Streams.h"

namespace {
struct Org : ::testing::Test {
  TMiscChart c;
  TOrgSeries* s = nullptr;
  void SetUp() override {
    c.Chart->Legend()->SetVisible(false);
    c.Chart->Axes()->SetVisible(false);
    s = c.AddSeries<TOrgSeries>();
  }
  std::vector<int> Superiors() const {
    std::vector<int> v;
    for (int i = 0; i < s->Count(); ++i) v.push_back(s->Item(i)->Superior());
    return v;
  }
  QStringList Texts() const {
    QStringList t;
    for (int i = 0; i < s->Count(); ++i) t << s->Item(i)->Text();
    return t;
  }
  const TRect& Box(int i) const { return s->Item(i)->Format()->ShapeBounds; }
  int Mid(int i) const { return (Box(i).Left + Box(i).Right) / 2; }
};

bool HasLine(const std::vector<QLineF>& lines, QPointF a, QPointF b) {
  for (const QLineF& l : lines)
    if ((l.p1() == a && l.p2() == b) || (l.p1() == b && l.p2() == a)) return true;
  return false;
}
}  // namespace

TEST_F(Org, ItemsFollowThePointsWhicheverWayTheyAreAdded) {
  const int boss = s->Add("Boss", -1);
  TOrgItem* a = s->Item(boss)->AddChild("A");
  a->AddBrother("B");
  s->AddXY(7, 0, "C");  // the series base's add still gets its node
  EXPECT_EQ(s->Items()->Count(), 4);
  EXPECT_EQ(Texts(), (QStringList{"Boss", "A", "B", "C"}));
  EXPECT_EQ(Superiors(), (std::vector<int>{-1, 0, 0, 0}));
  EXPECT_EQ(s->Item(3)->Format()->Text(), "C");
  EXPECT_EQ(s->Item(2)->Format()->TextAlignment(), taCenter);
  EXPECT_EQ(s->FirstChild(0), 1);
  EXPECT_EQ(s->FirstChild(3), -1);
  s->Item(3)->SetSuperior(1);
  EXPECT_EQ(s->GetChilds(1, false), (std::vector<int>{3}));
  s->ClearLists();
  EXPECT_EQ(s->Items()->Count(), 0);
}

TEST_F(Org, DeletingANodeTakesItsSubtreeAndRenumbersLaterSuperiors) {
  // 0 root; 1 a (0); 2 a1 (1); 3 b (0); 4 a2 (1); 5 b1 (3); 6 a1x (2)
  s->Add("root", -1);
  s->Add("a", 0);
  s->Add("a1", 1);
  s->Add("b", 0);
  s->Add("a2", 1);
  s->Add("b1", 3);
  s->Add("a1x", 2);
  s->Delete(1);
  EXPECT_EQ(Texts(), (QStringList{"root", "b", "b1"}));
  EXPECT_EQ(Superiors(), (std::vector<int>{-1, 0, 1}));
  EXPECT_EQ(s->Items()->Count(), 3);
  // A child stored before its superior (after a swap) goes too, and the superior with it.
  s->Add("c", 2);
  s->SwapValueIndex(2, 3);  // c now at 2 with superior 2 -> point it at b1, now at 3
  s->Item(2)->SetSuperior(3);
  EXPECT_EQ(Texts(), (QStringList{"root", "b", "c", "b1"}));
  s->Delete(3);
  EXPECT_EQ(Texts(), (QStringList{"root", "b"}));
  EXPECT_EQ(s->Items()->Count(), 2);
}

TEST_F(Org, LevelsAreCentredUnderTheirSuperiorAndSpaced) {
  s->Add("President", -1);
  s->Add("Sales", 0);
  s->Add("Product" + QString(QChar(KivLineSeparator)) + "Manager", 0);
  s->Add("Relations", 0);
  s->Add("Asia", 2);
  s->Spacing()->SetHorizontal(12);
  s->Spacing()->SetVertical(30);
  TKivRecordingCanvas* rec = c.Record();
  const TRect& plot = c.Chart->PlotRect;
  EXPECT_EQ(Box(0).Top, plot.Top);
  EXPECT_NEAR(Mid(0), (plot.Left + plot.Right) / 2, 1);
  // Siblings: the horizontal gap between boxes, a common top, the group centred under 0.
  for (int i = 2; i <= 3; ++i) {
    EXPECT_EQ(Box(i).Left - Box(i - 1).Right - 1, 12) << i;
    EXPECT_EQ(Box(i).Top, Box(1).Top);
  }
  EXPECT_NEAR((Box(1).Left + Box(3).Right) / 2, Mid(0), 1);
  EXPECT_EQ(Box(1).Top, Box(0).Bottom + 1 + 30);
  // The tallest box of the row (two lines) sets where the next level starts.
  const int row = std::max({Box(1).Bottom, Box(2).Bottom, Box(3).Bottom}) - Box(1).Top + 1;
  EXPECT_GT(Box(2).Bottom, Box(1).Bottom);
  EXPECT_EQ(Box(4).Top, Box(1).Top + row + 30);
  EXPECT_NEAR(Mid(4), Mid(2), 1);

  // Squared connectors: a drop from the superior to the bar half a spacing above the row, the
  // bar from the first to the last middle, a riser to each box; a single child hangs straight.
  const auto lines = LoggedLines(rec->Log);
  const int barY = Box(1).Top - 15;
  EXPECT_TRUE(HasLine(lines, QPointF(Mid(0), Box(0).Bottom), QPointF(Mid(0), barY)));
  EXPECT_TRUE(HasLine(lines, QPointF(Mid(1), barY), QPointF(Mid(3), barY)));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(HasLine(lines, QPointF(Mid(i), barY), QPointF(Mid(i), Box(i).Top))) << i;
  EXPECT_TRUE(HasLine(lines, QPointF(Mid(4), Box(2).Bottom), QPointF(Mid(4), Box(4).Top)));
  EXPECT_EQ(rec->Count("TextOut("), 6);

  // Diagonal: several children point at the superior's bottom middle; one child rises straight.
  s->SetLineStyle(lsDiagonal);
  const auto diagonal = LoggedLines(c.Record()->Log);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(HasLine(diagonal, QPointF(Mid(i), Box(i).Top), QPointF(Mid(0), Box(0).Bottom))) << i;
  EXPECT_TRUE(HasLine(diagonal, QPointF(Mid(2), Box(4).Top), QPointF(Mid(2), Box(2).Bottom)));
  EXPECT_FALSE(HasLine(diagonal, QPointF(Mid(1), Box(1).Top - 15), QPointF(Mid(3), Box(1).Top - 15)));
}

TEST_F(Org, HiddenNodesAndTheirBranchesAreNotLaidOutButStillShapeTheConnectors) {
  s->Add("Top", -1);
  s->Add("Shown", 0);
  s->Add("Hidden", 0);
  s->Add("Under hidden", 2);
  s->Add("Second top", -1);
  s->Item(2)->Format()->SetVisible(false);
  TKivRecordingCanvas* rec = c.Record();
  EXPECT_EQ(rec->Count("TextOut("), 3);
  // Their boxes were never placed: a click where they were measured finds nothing.
  for (int i : {2, 3}) EXPECT_EQ(s->Clicked(Mid(i), Box(i).Top + 1), -1) << i;
  // Two children count, so the shown one hangs from a bar, not straight from its superior.
  const auto lines = LoggedLines(rec->Log);
  const int barY = Box(1).Top - 8;
  EXPECT_TRUE(HasLine(lines, QPointF(Mid(1), barY), QPointF(Mid(1), Box(1).Top)));
  // Two top-level nodes side by side with no bar between them.
  EXPECT_EQ(Box(4).Top, Box(0).Top);
  EXPECT_EQ(Box(4).Left - Box(0).Right - 1, 8);
  for (const QLineF& l : lines) EXPECT_FALSE(l.y1() == l.y2() && l.y1() < Box(0).Bottom) << l.y1();
}

TEST_F(Org, ClicksFindTheBoxUnderThePixel) {
  s->Add("One", -1);
  s->Add("Two", 0);
  s->Add("Three", 0);
  c.Paint();
  EXPECT_EQ(s->Clicked(Mid(2), (Box(2).Top + Box(2).Bottom) / 2), 2);
  EXPECT_EQ(s->Clicked(Box(0).Left, Box(0).Top), 0);
  EXPECT_EQ(s->Clicked(Box(1).Right + 3, Box(1).Top + 2), -1);  // between two boxes
  EXPECT_EQ(s->CalcXPos(1), Mid(1));
  EXPECT_EQ(s->CalcYPos(1), Box(1).Bottom);
}

TEST_F(Org, SampleTreeDrawsAndTravelsInAChartFile) {
  s->FillSampleValues();
  ASSERT_EQ(s->Count(), 6);
  EXPECT_EQ(Superiors(), (std::vector<int>{-1, 0, 0, 2, 0, 4}));
  EXPECT_TRUE(s->Item(2)->Text().endsWith("Product Manager" + QString(QChar(KivLineSeparator)) + "USA"));
  s->Item(1)->Format()->SetColor(clYellow);
  s->SetLineStyle(lsDiagonal);
  const QImage image = c.Paint();
  TMiscChart::Keep(image, "org");

  TMemoryStream stream;
  SaveChartToStream(c.Chart, stream, true, false);
  stream.SetPosition(0);
  TMiscChart copy;
  TCustomAxisPanel* target = copy.Chart;
  LoadChartFromStream(target, stream);
  ASSERT_EQ(target->SeriesCount(), 1);
  auto* loaded = dynamic_cast<TOrgSeries*>(target->Series(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Count(), 6);
  EXPECT_EQ(loaded->Items()->Count(), 6);
  EXPECT_EQ(loaded->LineStyle(), lsDiagonal);
  EXPECT_EQ(loaded->Item(1)->Format()->Color(), clYellow);
  EXPECT_EQ(loaded->Item(5)->Text(), s->Item(5)->Text());
  EXPECT_EQ(loaded->Item(5)->Superior(), 4);
  EXPECT_FALSE(loaded->ShowInLegend());
}

// Point data read on its own (the data after a chart file's components) gives every point its
// node, whether the points are appended or each goes through a handler that vets it.
TEST_F(Org, PointDataReadAloneGivesEveryPointItsNode) {
  s->FillSampleValues();
  TMemoryStream data;
  s->WriteData(data);
  for (const bool vetted : {false, true}) {
    SCOPED_TRACE(vetted ? "vetted" : "appended");
    TOrgSeries* read = c.AddSeries<TOrgSeries>();
    if (vetted) read->OnBeforeAdd = [](TChartSeries*) { return true; };
    read->Add("stale", -1);
    data.SetPosition(0);
    read->ReadData(data);
    ASSERT_EQ(read->Count(), s->Count());
    ASSERT_EQ(read->Items()->Count(), s->Count());
    for (int i = 0; i < s->Count(); ++i) {
      EXPECT_EQ(read->Item(i)->Text(), s->Item(i)->Text()) << i;
      EXPECT_EQ(read->Item(i)->Superior(), s->Item(i)->Superior()) << i;
    }
  }
}

TEST_F(Org, EditorPageListsTheTreeAndAddsAndDeletesNodes) {
  s->Add("Root" + QString(QChar(KivLineSeparator)) + "title", -1);
  s->Add("Left", 0);
  s->Add("Right", 0);
  s->Add("Deep", 1);
  TOrgSeriesEditor page;
  KivSetFormTag(&page, s);
  page.FormShow();
  ASSERT_EQ(page.LBNodes->count(), 4);
  QStringList entries;
  for (int i = 0; i < 4; ++i) entries << page.LBNodes->item(i)->text();
  EXPECT_EQ(entries, (QStringList{"Root", " Left", "  Deep", " Right"}));
  EXPECT_EQ(page.SelectedNode(), 0);

  page.LBNodes->setCurrentRow(1);
  page.Memo1->setPlainText("Left\nside");
  EXPECT_EQ(s->Item(1)->Text(), "Left" + QString(QChar(KivLineSeparator)) + "side");

  page.SpeedButton1->click();  // a child of the selected node
  ASSERT_EQ(s->Count(), 5);
  EXPECT_EQ(s->Item(4)->Text(), "#4");
  EXPECT_EQ(s->Item(4)->Superior(), 1);
  EXPECT_EQ(page.SelectedNode(), 4);

  page.LBNodes->setCurrentRow(1);
  page.SpeedButton2->click();  // Left with Deep and #4
  EXPECT_EQ(s->Count(), 2);
  EXPECT_EQ(page.LBNodes->count(), 2);
  EXPECT_TRUE(page.SpeedButton2->isEnabled());

  page.UDWidth->setValue(77);
  EXPECT_FALSE(s->Item(page.SelectedNode())->Format()->AutoSize());
  page.PageControl2->setCurrentWidget(page.TabSheet2);
  page.resize(560, 380);
  TMiscChart::Keep(page.grab().toImage(), "org-page");
}

// After "-" the list selects the node before the deleted one; deleting the first node leaves
// none selected and hides the node's pages, while "-" stays enabled as long as nodes remain.
TEST_F(Org, EditorPageSelectsThePreviousNodeAfterADelete) {
  struct Case {
    int Deleted;
    int Selected;
    bool PagesShown;
  };
  for (const Case& k : {Case{2, 1, true}, Case{1, 0, true}, Case{0, -1, false}}) {
    SCOPED_TRACE(k.Deleted);
    s->Clear();
    for (const char* text : {"A", "B", "C"}) s->Add(text, -1);
    TOrgSeriesEditor page;
    KivSetFormTag(&page, s);
    page.FormShow();
    page.LBNodes->setCurrentRow(k.Deleted);
    page.SpeedButton2->click();
    EXPECT_EQ(s->Count(), 2);
    EXPECT_EQ(page.SelectedNode(), k.Selected);
    EXPECT_EQ(!page.PageControl1->isHidden(), k.PagesShown);
    EXPECT_TRUE(page.SpeedButton2->isEnabled());
  }
}

// Superiors come from files: a node may name itself, or a ring of nodes each other.
TEST_F(Org, DeletingInRingsOfSuperiorsTakesEachNodeOnce) {
  struct Case {
    const char* name;
    std::vector<int> superiors;
    int deleted;
    QStringList left;
    std::vector<int> leftSuperiors;
  };
  const Case cases[] = {
      {"own superior", {-1, 1, 0}, 1, {"n0", "n2"}, {-1, 0}},
      {"ring of three", {1, 2, 0, -1}, 0, {"n3"}, {-1}},
      {"ring under a root", {-1, 2, 1, 0}, 1, {"n0", "n3"}, {-1, 0}},
      {"deep chain", {}, 0, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    s->Clear();
    std::vector<int> superiors = k.superiors;
    if (superiors.empty())  // a chain deeper than any call stack would take
      for (int i = 0; i < 200000; ++i) superiors.push_back(i - 1);
    for (size_t i = 0; i < superiors.size(); ++i) s->Add("n" + QString::number(i), superiors[i]);
    s->Delete(k.deleted);
    EXPECT_EQ(Texts(), k.left);
    EXPECT_EQ(Superiors(), k.leftSuperiors);
    EXPECT_EQ(s->Items()->Count(), s->Count());
  }
}

// A ring is no tree: its nodes hang under no top-level node, so they are not laid out, listed
// or hit, but they load, draw, edit and save again unchanged.
TEST_F(Org, AFileWithARingOfSuperiorsLoadsUnchangedAndDraws) {
  // 0 root; 1 its child; 2 its own superior; 3 -> 4 -> 5 -> 3
  const std::vector<int> superiors{-1, 0, 2, 4, 5, 3};
  for (size_t i = 0; i < superiors.size(); ++i) s->Add("n" + QString::number(i), superiors[i]);
  TMemoryStream stream;
  SaveChartToStream(c.Chart, stream, true, true);
  stream.SetPosition(0);
  TMiscChart copy;
  copy.Chart->Legend()->SetVisible(false);
  TCustomAxisPanel* target = copy.Chart;
  LoadChartFromStream(target, stream);
  auto* loaded = dynamic_cast<TOrgSeries*>(target->Series(0));
  ASSERT_NE(loaded, nullptr);
  auto superiorsOf = [](const TOrgSeries* series) {
    std::vector<int> got;
    for (int i = 0; i < series->Count(); ++i) got.push_back(series->Item(i)->Superior());
    return got;
  };
  EXPECT_EQ(superiorsOf(loaded), superiors);
  EXPECT_EQ(loaded->Items()->Count(), 6);
  TKivRecordingCanvas* rec = copy.Record();
  EXPECT_EQ(rec->Count("TextOut("), 2) << "the root and its child";
  for (int i = 2; i < 6; ++i) EXPECT_EQ(loaded->Clicked(loaded->CalcXPos(i), loaded->CalcYPos(i) - 1), -1) << i;

  TOrgSeriesEditor page;
  KivSetFormTag(&page, loaded);
  page.FormShow();
  EXPECT_EQ(page.LBNodes->count(), 2);
  page.LBNodes->setCurrentRow(1);
  page.SpeedButton1->click();
  EXPECT_EQ(loaded->Count(), 7);
  EXPECT_EQ(page.LBNodes->count(), 3);

  TMemoryStream again;
  SaveChartToStream(target, again, true, true);
  again.SetPosition(0);
  TMiscChart third;
  TCustomAxisPanel* back = third.Chart;
  LoadChartFromStream(back, again);
  auto* reloaded = dynamic_cast<TOrgSeries*>(back->Series(0));
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(superiorsOf(reloaded), superiorsOf(loaded));
}

TEST_F(Org, AChainDeeperThanTheCallStackDraws) {
  for (int i = 0; i < 100000; ++i) s->Add("n", i - 1);
  TKivRecordingCanvas* rec = c.Record();
  EXPECT_EQ(rec->Count("TextOut("), 100000);
}

TEST_F(Org, EditorPageListsAChainDeeperThanTheCallStack) {
  for (int i = 0; i < 100000; ++i) s->Add("n" + QString::number(i), i - 1);
  TOrgSeriesEditor page;
  KivSetFormTag(&page, s);
  page.FormShow();
  ASSERT_EQ(page.LBNodes->count(), 100000);
  EXPECT_EQ(page.LBNodes->item(0)->text(), "n0");
  EXPECT_EQ(page.LBNodes->item(3)->text(), "   n3");
  // The indent stops growing where no list box would show it.
  EXPECT_EQ(page.LBNodes->item(99999)->text(), QString(64, u' ') + "n99999");
  EXPECT_EQ(page.SelectedNode(), 0);
}
