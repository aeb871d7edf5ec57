// The editor pages of the draw line and rectangle tools, made from the tools' class names,
// filled from the tool and writing back what the user picks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <memory>

#include "EditorPage.h"
#include "KivAnnToolEdit.h"
#include "KivDrawLineEdit.h"
#include "KivDrawLineTool.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivRectangleTool.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

namespace {
template <class Page>
std::unique_ptr<Page> Open(TCustomChartElement* tool) {
  return OpenEditorPage<Page>(tool);
}
}  // namespace

TEST(DrawLinePage, ShowsTheToolAndWritesBack) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TDrawLineTool>();
  tool->SetSeries(c.Series);
  tool->SetButton(mbMiddle);
  tool->SetEnableDraw(false);
  tool->SetSelectNewLines(false);
  tool->SetClickTolerance(6);
  tool->SetStyle(dlVertParallel);
  auto page = Open<TDrawLineEdit>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBSeries->currentIndex(), 1);
  EXPECT_EQ(page->CBButton->currentText(), "Middle");
  EXPECT_FALSE(page->CBEnable->isChecked());
  EXPECT_TRUE(page->CBSelect->isChecked());
  EXPECT_FALSE(page->CBSelectNew->isChecked());
  EXPECT_EQ(page->UDClick->value(), 6);
  EXPECT_EQ(page->CBStyle->currentText(), "Vert. Parallel");
  EXPECT_EQ(page->BPen->GetPen(), tool->Pen());
  // Showing the page changed nothing.
  EXPECT_EQ(tool->Button(), mbMiddle);
  EXPECT_EQ(tool->Style(), dlVertParallel);

  page->CBButton->setCurrentIndex(1);
  emit page->CBButton->activated(1);
  EXPECT_EQ(tool->Button(), mbRight);
  page->CBEnable->click();
  EXPECT_TRUE(tool->EnableDraw());
  page->CBSelectNew->click();
  EXPECT_TRUE(tool->SelectNewLines());
  page->UDClick->setValue(2);
  EXPECT_EQ(tool->ClickTolerance(), 2);
  page->CBStyle->setCurrentIndex(4);
  emit page->CBStyle->activated(4);
  EXPECT_EQ(tool->Style(), dlEllipse);
  // Switching selection off drops the current one.
  tool->SetSelected(tool->Lines()->AddLine(1, 1, 2, 2));
  page->CBSelect->click();
  EXPECT_FALSE(tool->EnableSelect());
  EXPECT_EQ(tool->Selected(), nullptr);
  // "(none)" unbinds the series.
  page->CBSeries->setCurrentIndex(0);
  emit page->CBSeries->activated(0);
  EXPECT_EQ(tool->Series(), nullptr);
}

TEST(RectanglePage, IsTheAnnotationPage) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TRectangleTool>();
  auto page = Open<TAnnotationToolEdit>(tool);
  ASSERT_NE(page, nullptr);
  // The box's own place and size show, enabled for editing.
  EXPECT_TRUE(page->CBCustPos->isChecked());
  EXPECT_FALSE(page->CBAutoSize->isChecked());
  EXPECT_EQ(page->UDWidth->value(), 50);
  EXPECT_TRUE(page->UDWidth->isEnabled());
  page->UDWidth->setValue(80);
  EXPECT_EQ(tool->Width(), 80);
}
