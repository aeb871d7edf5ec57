// The controls as the viewer places them: a toolbar above the chart, a scroll bar below it,
// driven by synthetic input in a real window. With OSTRILO_SCREENSHOT set, the window's
// picture is written there at the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "KivComma.h"
#include "KivPageNumTool.h"
#include "KivScroB.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"

TEST(ViewerWindow, ZoomRotateAndScrollWithTheMouse) {
  TToolsChart c(200, 560, 340);
  c.Chart->Title()->SetCaption("Archive");
  auto* pages = c.Chart->Tools()->Add<TPageNumTool>();
  pages->SetPosition(ppRightTop);
  pages->SetActive(false);

  QWidget window;
  window.setWindowTitle("Kivgraf tools");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new TKivCommander(&window);
  bar->SetPanel(c.Chart.get());
  auto* host = new TKivPanelHost(c.Chart.get(), &window);
  host->setMinimumSize(560, 340);
  auto* scroll = new TChartScrollBar(&window);
  scroll->SetChart(c.Chart.get());
  layout->addWidget(bar);
  layout->addWidget(host, 1);
  layout->addWidget(scroll);
  window.resize(560, 33 + 340 + scroll->sizeHint().height());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();

  // Zoom: a left drag down-right over the plot in the normal mode.
  const TRect plot = c.Chart->PlotRect;
  ASSERT_GT(plot.Right - plot.Left, 100);
  const QPoint from(plot.Left + (plot.Right - plot.Left) / 4, plot.Top + 10);
  const QPoint to(plot.Left + (plot.Right - plot.Left) * 3 / 4, plot.Bottom - 10);
  QTest::mousePress(host, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 5; ++i) QTest::mouseMove(host, from + (to - from) * i / 5);
  QTest::mouseRelease(host, Qt::LeftButton, Qt::NoModifier, to);
  QApplication::processEvents();
  TChartAxis* bottom = c.Chart->BottomAxis();
  ASSERT_FALSE(bottom->Automatic());
  const double width = bottom->Maximum() - bottom->Minimum();
  EXPECT_LT(width, 150);
  EXPECT_LT(scroll->PageSize(), scroll->Max());

  // Scroll: the thumb moves right by a large step.
  const double before = bottom->Minimum();
  scroll->SetPosition(scroll->Position() + scroll->LargeChange());
  EXPECT_NEAR(bottom->Maximum() - bottom->Minimum(), width, 1e-6);
  EXPECT_GT(bottom->Minimum(), before);

  // Rotate: the toolbar's rotate mode, a drag to the right and up.
  QTest::mouseClick(bar->Button(tcbRotate), Qt::LeftButton);
  EXPECT_EQ(bar->GetDefault(), tcbRotate);
  TView3DOptions* view = c.Chart->View3DOptions();
  const double rotation = view->GetRotation();
  QTest::mousePress(host, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
  for (int i = 1; i <= 5; ++i) QTest::mouseMove(host, QPoint(200 + 12 * i, 200 - 6 * i));
  QTest::mouseRelease(host, Qt::LeftButton, Qt::NoModifier, QPoint(260, 170));
  QApplication::processEvents();
  EXPECT_TRUE(c.Chart->View3D());
  EXPECT_FALSE(view->Orthogonal());
  EXPECT_NE(view->GetRotation(), rotation);
  EXPECT_TRUE(bar->Label()->text().startsWith("Rotation:"));
  // The zoom survived the rotation.
  EXPECT_NEAR(bottom->Maximum() - bottom->Minimum(), width, 1e-6);

  host->update();
  QTest::qWait(50);
  if (const QByteArray path = qgetenv("OSTRILO_SCREENSHOT"); !path.isEmpty()) {
    QPixmap shot = window.screen() ? window.screen()->grabWindow(window.winId()) : QPixmap();
    if (shot.isNull() || shot.toImage().allGray()) shot = window.grab();
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(path)));
  }
  host->Detach();
}
