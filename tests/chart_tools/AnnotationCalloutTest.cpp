// The annotation's callout on a drawn chart: which end carries the head and the symbol, and the
// callout tab's target-point group.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>

#include "EditorPage.h"
#include "KivAnnToolEdit.h"
#include "KivTools.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {

bool IsRed(const QImage& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return false;
  const QColor c = img.pixelColor(x, y);
  return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

bool IsBlue(const QImage& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return false;
  const QColor c = img.pixelColor(x, y);
  return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}

// Height of the red run in column x within rows y0..y1 (first to last red pixel).
int RedSpan(const QImage& img, int x, int y0, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y <= y1; ++y)
    if (IsRed(img, x, y)) {
      if (first < 0) first = y;
      last = y;
    }
  return first < 0 ? 0 : last - first + 1;
}

int BlueAround(const QImage& img, TPoint at, int radius) {
  int n = 0;
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x) n += IsBlue(img, x, y);
  return n;
}

// An annotation box near the left edge with its callout pointing right, level with where the
// callout leaves the box, so that the callout runs horizontally from the box to the target.
struct Callout : ::testing::Test {
  TToolsChart c{100, 400, 300};
  TAnnotationTool* tool = nullptr;
  TPoint from, target;
  void SetUp() override {
    c.Series->SetActive(false);
    c.Chart->SetView3D(false);
    tool = c.Chart->Tools()->Add<TAnnotationTool>();
    tool->SetText("Box");
    tool->SetLeft(20);
    tool->SetTop(120);
    c.Paint();
    int n = 0, x = 0, y = 0;
    const TRect r = tool->GetTextBounds(n, x, y);
    target = TPoint{300, (r.Top + r.Bottom) / 2};
    from = TAnnotationCallout::CloserPoint(r, target);
    ASSERT_EQ(from.y, target.y);
    ASSERT_LT(from.x + 100, target.x);
    TAnnotationCallout* co = tool->Callout();
    co->SetXPosition(target.x);
    co->SetYPosition(target.y);
  }
};

}  // namespace

TEST_F(Callout, ArrowHeadPointsAtTheTarget) {
  TAnnotationCallout* co = tool->Callout();
  co->Arrow()->SetColor(clRed);
  co->Arrow()->SetWidth(1);
  co->Arrow()->SetVisible(true);
  co->SetArrowHeadSize(24);
  for (TArrowHeadStyle head : {ahSolid, ahLine}) {
    SCOPED_TRACE(head);
    co->SetArrowHead(head);
    const QImage img = c.Paint();
    // The head is the widest part of the arrow: it lies next to the target, not at the box.
    int widest = from.x, widestSpan = 0;
    for (int x = from.x + 1; x < target.x; ++x) {
      const int span = RedSpan(img, x, target.y - 30, target.y + 30);
      if (span > widestSpan) {
        widest = x;
        widestSpan = span;
      }
    }
    EXPECT_GE(widestSpan, 16);
    EXPECT_GT(widest, target.x - 30) << "widest at x " << widest << ", box at " << from.x;
    // The tip reaches the target and stops there.
    EXPECT_GT(RedSpan(img, target.x - 1, target.y - 3, target.y + 3), 0);
    EXPECT_EQ(RedSpan(img, target.x + 4, target.y - 30, target.y + 30), 0);
  }
}

// Headless, the callout still runs from the box to the target, and its symbol marks its start.
TEST_F(Callout, WithoutAHeadTheSymbolSitsWhereTheCalloutLeavesTheBox) {
  TAnnotationCallout* co = tool->Callout();
  co->SetVisible(true);
  co->SetColor(clBlue);
  co->Arrow()->SetColor(clRed);
  co->Arrow()->SetVisible(true);
  co->SetArrowHead(ahNone);
  const QImage img = c.Paint();
  EXPECT_GT(BlueAround(img, from, 6), 10);
  EXPECT_EQ(BlueAround(img, target, 6), 0);
  // The plain line still joins the box and the target.
  EXPECT_GT(RedSpan(img, (from.x + target.x) / 2, target.y - 3, target.y + 3), 0);
}

TEST(CalloutTab, TargetEditsSitInAPositionGroup) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TAnnotationTool>();
  auto page = OpenEditorPage<TAnnotationToolEdit>(tool);
  ASSERT_NE(page, nullptr);
  QGroupBox* group = nullptr;
  for (QGroupBox* g : page->TabCallout->findChildren<QGroupBox*>())
    if (g->title() == "P&osition:") group = g;
  ASSERT_NE(group, nullptr);
  for (QLineEdit* e : {page->EX, page->EY, page->EZ}) EXPECT_TRUE(group->isAncestorOf(e)) << e->objectName().toStdString();
  // Only the target point belongs to the group.
  EXPECT_FALSE(group->isAncestorOf(page->BCalloutPointer));
  // Editing inside the group still reaches the callout.
  page->EY->setText("77");
  emit page->EY->editingFinished();
  EXPECT_EQ(tool->Callout()->YPosition(), 77);
}
