// The tools unit's registration: gallery order, the names the gallery shows, and start-up and
// shut-down that may run again without listing a tool twice.
#include <gtest/gtest.h>

#include <QFile>

#include "KivFormClasses.h"
#include "KivLegendScrollBar.h"
#include "KivTools.h"
#include "KivToolsUnits.h"
#include "Persistent.h"
#include "ScopeGuard.h"

namespace {
int IndexOf(const TClassInfo* cls) { return KivToolTypes().IndexOf(cls); }

std::unique_ptr<TKivCustomTool> Make(const TClassInfo* cls) {
  return std::unique_ptr<TKivCustomTool>(dynamic_cast<TKivCustomTool*>(cls->NewComponent(nullptr)));
}
}  // namespace

TEST(ToolsUnit, GalleryListsItsSeventeenToolsTogetherInOrderWithTheirNames) {
  const std::vector<const TClassInfo*> unit = KivToolsUnitClasses();
  ASSERT_EQ(unit.size(), 17u);
  const std::pair<const char*, const char*> expected[] = {
      {"TCursorTool", "Cursor"},           {"TDragMarksTool", "Drag Marks"},
      {"TAxisArrowTool", "Axis Arrows"},   {"TDrawLineTool", "Draw Line"},
      {"TNearestTool", "Nearest Point"},   {"TColorBandTool", "Color Band"},
      {"TColorLineTool", "Color Line"},    {"TRotateTool", "Rotate"},
      {"TChartImageTool", "Image"},        {"TMarksTipTool", "Mark Tips"},
      {"TAnnotationTool", "Annotation"},   {"TSeriesAnimationTool", "Series Animation"},
      {"TGridBandTool", "Grid Band"},      {"TAxisScrollTool", "Axis Scroll"},
      {"TRectangleTool", "Rectangle"},     {"TClipSeriesTool", "Clip Series"},
      {"TFullScreenTool", "Full Screen"}};
  const int first = IndexOf(unit[0]);
  ASSERT_GE(first, 0);
  for (size_t i = 0; i < unit.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_STREQ(unit[i]->Name, expected[i].first);
    EXPECT_EQ(IndexOf(unit[i]), first + int(i));
    // Chart files find the class by name.
    EXPECT_EQ(FindClass(expected[i].first), unit[i]);
    const auto tool = Make(unit[i]);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Description(), expected[i].second);
  }
  // The full-screen and clip tools have no page; the rectangle borrows the annotation's.
  EXPECT_EQ(Make(unit[16])->GetEditorClass(), "");
  EXPECT_EQ(Make(unit[15])->GetEditorClass(), "");
  EXPECT_EQ(Make(unit[14])->GetEditorClass(), "TAnnotationToolEdit");
}

// The library's start-up is counted: a second one (another library standing on the tools) lists
// no tool twice, and only the shut-down that balances the first takes the tools out.
TEST(ToolsUnit, StartUpAgainListsEachToolOnceAndOnlyTheLastShutDownTakesThemOut) {
  const int count = KivToolTypes().Count();
  const std::vector<const TClassInfo*> unit = KivToolsUnitClasses();
  auto listedInOrder = [&] {
    for (size_t i = 0; i < unit.size(); ++i) {
      if (IndexOf(unit[i]) < 0 || IndexOf(unit[i]) != IndexOf(unit[0]) + int(i)) return false;
    }
    return true;
  };
  RegisterKivgrafToolsUnits();
  EXPECT_EQ(KivToolTypes().Count(), count);
  EXPECT_TRUE(listedInOrder());

  UnRegisterKivgrafToolsUnits();
  EXPECT_EQ(KivToolTypes().Count(), count);
  EXPECT_TRUE(listedInOrder());
  // The tools' bitmaps stay while the tools do.
  EXPECT_TRUE(QFile::exists(":/kivgraf/bitmaps/TCursorTool.bmp"));

  UnRegisterKivgrafToolsUnits();
  sysutils::ScopeGuard again([] { RegisterKivgrafToolsUnits(); });
  for (const TClassInfo* cls : unit) EXPECT_LT(IndexOf(cls), 0) << cls->Name;
  EXPECT_LT(KivToolTypes().IndexOf(TLegendScrollBar::StaticClass()), 0);
  EXPECT_FALSE(QFile::exists(":/kivgraf/bitmaps/TCursorTool.bmp"));
}

// The tools unit's own shut-down takes out its seventeen tools and no other unit's; its start-up
// puts them back together, in their order.
TEST(ToolsUnit, TheToolsUnitsShutDownTakesOnlyItsOwn) {
  const int count = KivToolTypes().Count();
  UnRegisterKivToolsUnit();
  EXPECT_EQ(KivToolTypes().Count(), count - 17);
  for (const TClassInfo* cls : KivToolsUnitClasses()) EXPECT_LT(IndexOf(cls), 0) << cls->Name;
  EXPECT_GE(KivToolTypes().IndexOf(TLegendScrollBar::StaticClass()), 0);

  RegisterKivToolsUnit();
  EXPECT_EQ(KivToolTypes().Count(), count);
  const std::vector<const TClassInfo*> unit = KivToolsUnitClasses();
  for (size_t i = 1; i < unit.size(); ++i) EXPECT_EQ(IndexOf(unit[i]), IndexOf(unit[0]) + int(i));
}

// The library's shut-down takes the tools out of the gallery only: chart files and the editor
// still find the tool classes and their pages by name.
TEST(ToolsUnit, ShutDownLeavesTheToolClassesAndTheirPagesRegistered) {
  const int count = KivToolTypes().Count();
  UnRegisterKivgrafToolsUnits();
  sysutils::ScopeGuard again([] { RegisterKivgrafToolsUnits(); });
  for (const TClassInfo* cls : KivToolsUnitClasses()) {
    SCOPED_TRACE(cls->Name);
    EXPECT_LT(IndexOf(cls), 0);
    EXPECT_EQ(GetClass(cls->Name), cls);
  }
  for (const char* page :
       {"TSeriesToolEditor", "TAxisToolEditor", "TAnnotationToolEdit", "TCursorToolEditor", "TDragMarksToolEditor",
        "TDrawLineEdit", "TChartImageToolEditor", "TMarksTipToolEdit", "TNearestToolEdit", "TAxisArrowToolEditor",
        "TAxisScrollEditor", "TColorBandToolEditor", "TColorLineToolEditor", "TGridBandToolEdit",
        "TRotateToolEditor", "TSeriesAnimToolEditor", "TPageNumToolEdit"})
    EXPECT_NE(KivGetFormClass(page), nullptr) << page;
  EXPECT_EQ(EditorPageFor(TRotateTool::StaticClass()), KivGetFormClass("TRotateToolEditor"));
  // Starting again lists each tool once, in its place.
  RegisterKivgrafToolsUnits();
  EXPECT_EQ(KivToolTypes().Count(), count);
  const std::vector<const TClassInfo*> unit = KivToolsUnitClasses();
  for (size_t i = 1; i < unit.size(); ++i) EXPECT_EQ(IndexOf(unit[i]), IndexOf(unit[0]) + int(i));
}
