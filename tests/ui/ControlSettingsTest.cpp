// The settings a window control keeps for form files: a control made of them writes nothing at
// its defaults, writes and reads back every value, takes its own properties in their place,
// and forgets a context menu that goes away.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "ClassesErrors.h"
#include "ComponentText.h"
#include "ControlSettings.h"
#include "PropTable.h"

namespace {

// A control that publishes every stock property, with a Visible of its own.
class TSampleControl : public QWidget, public TComponent {
  KIV_CLASS(TSampleControl, TComponent)

 public:
  explicit TSampleControl(TComponent* owner = nullptr) : TComponent(owner) {}
  TControlSettings Control{this};
  int OwnVisibleSets = 0;
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) {
    ++OwnVisibleSets;
    FVisible = v;
  }
  static TControlSettings* Of(TPersistent* o) { return &static_cast<TSampleControl*>(o)->Control; }

 private:
  bool FVisible = true;
};

// Stands for the form's context menu.
class TSampleMenu : public TComponent {
  KIV_CLASS(TSampleMenu, TComponent)

 public:
  explicit TSampleMenu(TComponent* owner) : TComponent(owner) {}
};

}  // namespace

KIV_IMPLEMENT(TSampleMenu)

KIV_PROPERTIES(TSampleControl) {
  return UsualControlProps(
      &Self::Of,
      {"Left", "Top", "Width", "Height", "Align", "Anchors", "AutoSize", "BorderStyle", "Constraints", "DockSite",
       "DragCursor", "DragKind", "DragMode", "Enabled", "ParentColor", "ParentShowHint", "PopupMenu", "ShowHint",
       "TabOrder", "TabStop", "UseDockManager", "Visible", "OnClick", "OnContextPopup", "OnKeyDown", "OnUnDock"},
      {PropBool("Visible", &Self::Visible, &Self::SetVisible, true)});
}

namespace {

struct ControlSettings : ::testing::Test {
  void SetUp() override { RegisterClasses({TSampleControl::StaticClass(), TSampleMenu::StaticClass()}); }
  void TearDown() override {
    UnRegisterClass(TSampleMenu::StaticClass());
    UnRegisterClass(TSampleControl::StaticClass());
  }
};

TEST_F(ControlSettings, PublishedInTheOrderNamedWithTheOwnPropertyInItsPlace) {
  TSampleControl c;
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(&c)) names.push_back(p->Name);
  ASSERT_EQ(names.size(), 2u + 26u);
  EXPECT_EQ(names[2], "Left");
  EXPECT_EQ(names[6], "Align");
  EXPECT_EQ(names[23], "Visible");
  EXPECT_EQ(names.back(), "OnUnDock");
  SetOrdProp(&c, "Visible", 0);
  EXPECT_EQ(c.OwnVisibleSets, 1);  // the control's own setter, not the stock one
  EXPECT_FALSE(c.Visible());
  EXPECT_THROW(UsualControlProps(&TSampleControl::Of, {"NoSuchProperty"}), EPropertyError);
}

TEST_F(ControlSettings, AtItsDefaultsOnlyThePositionAndSizeAreWritten) {
  TSampleControl c;
  c.setGeometry(5, 6, 70, 80);
  c.SetName("Sample1");
  EXPECT_EQ(PropertyLines(&c), QStringList({"Left = 5", "Top = 6", "Width = 70", "Height = 80"}));
}

TEST_F(ControlSettings, EveryValueComesBackFromAFormText) {
  // One line per kind of value: sets, enumerations, cursors, sub-objects, references, handlers.
  const QStringList lines = {
      "Left = 12", "Top = 34", "Width = 200", "Height = 100", "Align = alClient", "Anchors = [akLeft, akBottom]",
      "AutoSize = True", "BorderStyle = bsSingle", "Constraints.MaxWidth = 640", "Constraints.MinHeight = 20",
      "DockSite = True", "DragCursor = crHandPoint", "DragKind = dkDock", "DragMode = dmAutomatic",
      "Enabled = False", "ParentColor = True", "ParentShowHint = False", "PopupMenu = Menu1", "ShowHint = True",
      "TabOrder = 3", "TabStop = True", "UseDockManager = True", "Visible = False", "OnClick = Sample1Click",
      "OnContextPopup = Sample1ContextPopup", "OnKeyDown = Sample1KeyDown", "OnUnDock = Sample1UnDock"};
  TComponent form(nullptr);
  ReadComponentText("object Form1: TComponent\n  object Menu1: TSampleMenu\n  end\n"
                    "  object Sample1: TSampleControl\n    " +
                        lines.join("\n    ") + "\n  end\nend\n",
                    &form);
  auto* c = dynamic_cast<TSampleControl*>(form.FindComponent("Sample1"));
  TComponent* menu = form.FindComponent("Menu1");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(c->Control.Align, alClient);
  EXPECT_EQ(c->Control.Anchors, (1u << akLeft) | (1u << akBottom));
  EXPECT_EQ(c->Control.Constraints.MinHeight, 20);
  EXPECT_EQ(c->Control.Constraints.MaxWidth, 640);
  EXPECT_EQ(c->Control.DragCursor, crHandPoint);
  EXPECT_EQ(c->Control.TabOrder, 3);
  EXPECT_EQ(c->Control.PopupMenu(), menu);
  EXPECT_EQ(c->Control.OnUnDock.Name(), "Sample1UnDock");
  EXPECT_EQ(c->geometry(), QRect(12, 34, 200, 100));
  EXPECT_FALSE(c->isEnabled());
  // Written back as read, in the published order.
  EXPECT_EQ(PropertyLines(&form), lines);
  // A menu that goes is forgotten, not left dangling.
  delete menu;
  EXPECT_EQ(c->Control.PopupMenu(), nullptr);
  EXPECT_FALSE(PropertyLines(&form).join('\n').contains("PopupMenu"));
}

}  // namespace
