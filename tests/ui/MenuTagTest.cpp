// A menu item's Tag holds a number or an object, and neither is read as the other.
#include <gtest/gtest.h>

#include <QAction>
#include <limits>

#include "Graphics.h"
#include "MenuTag.h"

TEST(MenuTag, NumbersAndObjectsAreNeverTakenForEachOther) {
  TPen pen;
  struct Case {
    const char* name;
    void (*set)(QAction*, TPersistent*);
    int64_t tag;
    bool object;
  } cases[] = {
      {"nothing", nullptr, 0, false},
      {"colour", [](QAction* a, TPersistent*) { SetMenuItemTag(a, clRed); }, clRed, false},
      // A number that is a live object's address still names no object.
      {"address",
       [](QAction* a, TPersistent* p) { SetMenuItemTag(a, int64_t(reinterpret_cast<intptr_t>(p))); }, 0,
       false},
      {"largest", [](QAction* a, TPersistent*) { SetMenuItemTag(a, std::numeric_limits<int64_t>::max()); },
       std::numeric_limits<int64_t>::max(), false},
      {"object", [](QAction* a, TPersistent* p) { SetMenuItemObject(a, p); }, 0, true},
  };
  cases[2].tag = int64_t(reinterpret_cast<intptr_t>(&pen));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAction item("Pen");
    if (c.set) c.set(&item, &pen);
    EXPECT_EQ(MenuItemTag(&item), c.tag);
    EXPECT_EQ(MenuItemObject(&item), c.object ? &pen : nullptr);
  }
  // A number set by hand as the dynamic property reads as a number too.
  QAction item("Brush");
  item.setProperty("Tag", 42);
  EXPECT_EQ(MenuItemTag(&item), 42);
  EXPECT_EQ(MenuItemObject(&item), nullptr);
  EXPECT_EQ(MenuItemTag(nullptr), 0);
  EXPECT_EQ(MenuItemObject(nullptr), nullptr);
}
