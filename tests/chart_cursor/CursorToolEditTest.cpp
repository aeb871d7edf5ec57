// The cursor tool's editor page: found by the tool's editor class name, loaded from the tool,
// writing back, and enabling its scope and snap controls by the tool's state.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

#include "KivCursorTool.h"
#include "KivCursorToolEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"
#include "EditorPage.h"

TEST(CursorPage, LoadsTheToolAndWritesBack) {
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TCursorTool>();
  tool->SetStyle(cssVertical);
  tool->SetClickTolerance(9);
  tool->SetFollowMouse(true);
  tool->SetScopeStyle(scsCamera);
  auto page = OpenEditorPage<TCursorToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PageControl1->count(), 3);
  EXPECT_EQ(page->CBStyle->currentIndex(), int(cssVertical));
  EXPECT_EQ(page->CBScopeStyle->currentText(), "Camera");
  EXPECT_EQ(page->UDClick->value(), 9);
  EXPECT_TRUE(page->CBFollow->isChecked());
  EXPECT_FALSE(page->UDScope->isEnabled());
  EXPECT_EQ(page->CBSeries->currentText(), "(none)");

  page->UDClick->setValue(12);
  page->UDVertSize->setValue(30);
  page->CBFollow->click();
  EXPECT_EQ(tool->ClickTolerance(), 12);
  EXPECT_EQ(tool->VertSize(), 30);
  EXPECT_FALSE(tool->FollowMouse());
  page->CBScopeStyle->setCurrentIndex(int(scsCircle));
  emit page->CBScopeStyle->activated(int(scsCircle));
  EXPECT_EQ(tool->ScopeStyle(), scsCircle);
}

TEST(CursorPage, AScopeStyleGivesZeroSizesTwentyPixels) {
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TCursorTool>();
  tool->SetVertSize(7);
  auto page = OpenEditorPage<TCursorToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  page->CBStyle->setCurrentIndex(int(cssScope));
  emit page->CBStyle->activated(int(cssScope));
  EXPECT_EQ(tool->Style(), cssScope);
  EXPECT_EQ(tool->HorizSize(), 20);
  EXPECT_EQ(tool->VertSize(), 7);
  EXPECT_EQ(page->UDHorizSize->value(), 20);
  EXPECT_TRUE(page->UDScope->isEnabled());
  // Back to plain lines: sizes stay, the scope size is no longer editable.
  page->CBStyle->setCurrentIndex(int(cssBoth));
  emit page->CBStyle->activated(int(cssBoth));
  EXPECT_EQ(tool->HorizSize(), 20);
  EXPECT_FALSE(page->UDScope->isEnabled());
}

TEST(CursorPage, SnapControlsNeedASeriesAndSnapping) {
  TToolsChart c{10};
  auto* tool = c.Chart->Tools()->Add<TCursorTool>();
  auto page = OpenEditorPage<TCursorToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->CBSnap->isEnabled());
  EXPECT_FALSE(page->CBZ->isEnabled());
  EXPECT_FALSE(page->CBSnapStyle->isEnabled());
  // Choosing the series through the chooser enables snapping.
  page->CBSeries->setCurrentIndex(1);
  emit page->CBSeries->activated(1);
  EXPECT_EQ(tool->Series(), c.Series);
  EXPECT_TRUE(page->CBSnap->isEnabled());
  EXPECT_TRUE(page->CBZ->isEnabled());
  EXPECT_FALSE(page->CBSnapStyle->isEnabled());
  page->CBSnap->click();
  EXPECT_TRUE(tool->Snap());
  EXPECT_TRUE(page->CBSnapStyle->isEnabled());
  page->CBSnapStyle->setCurrentIndex(int(ssHorizontal));
  emit page->CBSnapStyle->activated(int(ssHorizontal));
  EXPECT_EQ(tool->SnapStyle(), ssHorizontal);
  page->CBZ->click();
  EXPECT_TRUE(tool->UseSeriesZ());
  // "(none)" again: snapping cannot be edited, though the tool keeps its setting.
  page->CBSeries->setCurrentIndex(0);
  emit page->CBSeries->activated(0);
  EXPECT_EQ(tool->Series(), nullptr);
  EXPECT_FALSE(page->CBSnap->isEnabled());
  EXPECT_FALSE(page->CBSnapStyle->isEnabled());
}
