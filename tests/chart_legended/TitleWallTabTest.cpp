// The "Titles" and "Walls" tabs, driven through their controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "KivBackImageEditor.h"
#include "KivButtons.h"
#include "KivEdiTitl.h"
#include "KivEdiWall.h"
#include "KivGradientEditor.h"
#include "KivShadowEditor.h"
#include "KivShapeEditor.h"
#include "StringList.h"
#include "TabFixture.h"

namespace {

// ---------------------------------------------------------------- titles

struct TitleTab : ::testing::Test {
  ChartFixture F;
  std::unique_ptr<TFormKivTitle> Page;
  void Open(TChartTitle* title) {
    Page = std::make_unique<TFormKivTitle>(nullptr, title, F.Chart);
    ShowPage(Page.get());
  }
};

TEST_F(TitleTab, ComboChoosesTheEditedTitle) {
  F.Chart->SubFoot()->SetCaption("Below all");
  Open(F.Chart->SubTitle());
  EXPECT_EQ(Page->CBTitles->currentIndex(), 1);
  EXPECT_EQ(Page->MemoText->toPlainText(), "Channels 1-3");
  TChartTitle* const titles[] = {F.Chart->Title(), F.Chart->SubTitle(), F.Chart->SubFoot(), F.Chart->Foot()};
  const char* const texts[] = {"Archive", "Channels 1-3", "Below all", "Foot"};
  for (int i : {3, 0, 2, 1}) {
    SCOPED_TRACE(i);
    Choose(Page->CBTitles, i);
    EXPECT_EQ(Page->TheTitle(), titles[i]);
    EXPECT_EQ(Page->MemoText->toPlainText(), texts[i]);
    EXPECT_EQ(Page->ShapeEditor->Shape(), titles[i]) << "the frame page follows";
  }
  // The tree mode selects by combo index.
  Page->SelectTitle(3);
  Page->CBVisible->click();
  EXPECT_FALSE(F.Chart->Foot()->Visible());
  EXPECT_TRUE(F.Chart->Title()->Visible());
}

TEST_F(TitleTab, TextIsWrittenOnlyWhenTheLinesDiffer) {
  Open(F.Chart->Title());
  TStringList* text = F.Chart->Title()->Text();
  int changes = 0;
  auto own = text->OnChange;
  text->OnChange = [&](TStringList& l) {
    ++changes;
    if (own) own(l);
  };
  Page->MemoText->setPlainText("Archive");
  EXPECT_EQ(changes, 0) << "the same text leaves the title alone";
  Page->MemoText->setPlainText("Archive\nof May");
  EXPECT_GT(changes, 0);
  ASSERT_EQ(text->Count(), 2);
  EXPECT_EQ(text->Get(1), "of May");
  text->OnChange = own;
}

TEST_F(TitleTab, StyleAndPositionControls) {
  TChartTitle* t = F.Chart->Title();
  Open(t);
  Page->CBAdjust->click();
  EXPECT_FALSE(t->AdjustFrame());
  Choose(Page->CBAlign, 0);
  EXPECT_EQ(t->Alignment(), taLeftJustify);
  Choose(Page->CBAlign, 2);
  EXPECT_EQ(t->Alignment(), taRightJustify);
  Page->SEVertMargin->setValue(-20);
  EXPECT_EQ(t->VertMargin(), -20);

  // Left and top belong to the custom position.
  EXPECT_FALSE(Page->SELeft->isEnabled());
  Page->SELeft->setValue(300);
  EXPECT_FALSE(t->CustomPosition());
  Page->CBCustom->click();
  EXPECT_TRUE(t->CustomPosition());
  EXPECT_TRUE(Page->SELeft->isEnabled());
  EXPECT_EQ(Page->SELeft->value(), t->Left()) << "turning it on loads the place the title has";
  Page->SELeft->setValue(120);
  Page->SETop->setValue(-15);
  EXPECT_EQ(t->Left(), 120);
  EXPECT_EQ(t->Top(), -15);
}

TEST_F(TitleTab, VertMarginWritesOnlyWhileShowing) {
  Page = std::make_unique<TFormKivTitle>(nullptr, F.Chart->Title(), F.Chart);
  Page->Loading = false;
  Page->SEVertMargin->setValue(33);
  EXPECT_EQ(F.Chart->Title()->VertMargin(), 5);
}

// ---------------------------------------------------------------- walls

struct WallTab : ::testing::Test {
  ChartFixture F{600, 400, true};
  std::unique_ptr<TFormKivWall> Page;
  void Open(TCustomChartWall* wall) {
    Page = std::make_unique<TFormKivWall>(nullptr, wall);
    ShowPage(Page.get());
  }
};

TEST_F(WallTab, EachWallShowsItsOwnControls) {
  struct Case {
    const char* name;
    TCustomChartWall* (TCustomChart::*wall)() const;
    int tab;
    bool autoHide, shadow;
  };
  const Case cases[] = {
      {"left", (TCustomChartWall * (TCustomChart::*)() const) & TCustomChart::LeftWall, 0, true, false},
      {"right", (TCustomChartWall * (TCustomChart::*)() const) & TCustomChart::RightWall, 1, true, false},
      {"bottom", (TCustomChartWall * (TCustomChart::*)() const) & TCustomChart::BottomWall, 2, false, false},
      {"back", (TCustomChartWall * (TCustomChart::*)() const) & TCustomChart::BackWall, 3, true, true},
  };
  Open(F.Chart->LeftWall());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Once by the tab, once by the tree's call.
    Page->TabControl1->setCurrentIndex(c.tab);
    EXPECT_EQ(Page->Wall(), (F.Chart->*c.wall)());
    EXPECT_EQ(Page->CBAutoHide->isVisible(), c.autoHide);
    EXPECT_EQ(Page->BShadow->isVisible(), c.shadow);
    Page->RefreshControls(F.Chart->LeftWall());
    Page->RefreshControls((F.Chart->*c.wall)());
    EXPECT_EQ(Page->TabControl1->currentIndex(), c.tab);
  }
}

TEST_F(WallTab, SizeDecidesDark3D) {
  F.Chart->LeftWall()->SetSize(0);
  Open(F.Chart->LeftWall());
  EXPECT_FALSE(Page->CBDark3D->isEnabled());
  Page->SESize->setValue(8);
  EXPECT_EQ(F.Chart->LeftWall()->Size(), 8);
  EXPECT_TRUE(Page->CBDark3D->isEnabled());
  Page->CBDark3D->click();
  EXPECT_FALSE(F.Chart->LeftWall()->Dark3D());
  Page->SESize->setValue(0);
  EXPECT_FALSE(Page->CBDark3D->isEnabled());
}

TEST_F(WallTab, ControlsWriteTheWallTheyShow) {
  TCustomChartWall* w = F.Chart->BottomWall();
  Open(w);
  Page->CBVisible->click();
  EXPECT_FALSE(w->Visible());
  Page->CBTransparent->click();
  EXPECT_EQ(w->Transparent(), Page->CBTransparent->isChecked());
  Page->SETransp->setValue(40);
  EXPECT_EQ(w->Transparency(), 40);
  Page->SEStart->setValue(10);
  Page->SEEnd->setValue(90);
  EXPECT_EQ(w->StartPosition(), 10);
  EXPECT_EQ(w->EndPosition(), 90);
  EXPECT_EQ(F.Chart->LeftWall()->Transparency(), 0) << "other walls stay as they were";
}

TEST_F(WallTab, AllWallsSizeAndVisibility) {
  Open(F.Chart->BackWall());
  Page->SEAllSize->setValue(12);
  for (TCustomChartWall* w :
       {(TCustomChartWall*)F.Chart->LeftWall(), (TCustomChartWall*)F.Chart->RightWall(),
        (TCustomChartWall*)F.Chart->BottomWall(), (TCustomChartWall*)F.Chart->BackWall()})
    EXPECT_EQ(w->Size(), 12);
  EXPECT_EQ(Page->SESize->value(), 12) << "the page reloads";
  const bool walls = F.Chart->View3DWalls();
  Page->CBView3DWalls->click();
  EXPECT_NE(F.Chart->View3DWalls(), walls);
}

TEST_F(WallTab, AVisibleGradientMakesTheWallOpaque) {
  TCustomChartWall* w = F.Chart->LeftWall();
  w->SetTransparent(true);
  Open(w);
  ASSERT_TRUE(Page->CBTransparent->isChecked());
  // The user ticks "Visible" in the gradient editor and confirms.
  ModalAnswer answer([](QDialog* d) {
    auto* editor = dynamic_cast<TKivGradientEditor*>(d);
    EXPECT_NE(editor, nullptr);
    if (!editor) return int(QDialog::Rejected);
    editor->CBVisible->click();
    return int(QDialog::Accepted);
  });
  Page->BGradient->click();
  EXPECT_EQ(answer.Calls, 1);
  EXPECT_TRUE(w->GetGradient()->Visible());
  EXPECT_FALSE(w->Transparent());
  EXPECT_FALSE(Page->CBTransparent->isChecked());
}

TEST_F(WallTab, ImageDialogHidesStyleAndPosition) {
  Open(F.Chart->BackWall());
  ModalAnswer answer([&](QDialog* d) {
    auto* editor = dynamic_cast<TBackImageEditor*>(d);
    EXPECT_NE(editor, nullptr);
    if (editor) {
      EXPECT_EQ(editor->Picture(), F.Chart->BackWall()->GetPicture());
      EXPECT_TRUE(editor->GBStyle->isHidden());
      EXPECT_TRUE(editor->GBPosition->isHidden());
    }
    return int(QDialog::Accepted);
  });
  Page->BImage->click();
  EXPECT_EQ(answer.Calls, 1);
}

TEST_F(WallTab, EditBoxesWriteOnlyWhileShowing) {
  Page = std::make_unique<TFormKivWall>(nullptr, F.Chart->LeftWall());
  Page->SESize->setValue(30);
  Page->SEAllSize->setValue(30);
  EXPECT_EQ(F.Chart->LeftWall()->Size(), 0);
  EXPECT_EQ(F.Chart->BackWall()->Size(), 0);
}

}  // namespace
