// The editor pages of the axis arrow, axis scroll, chart image and series animation tools:
// made from the tools' class names, filled from the tool, and writing back what the user does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ToolsChart.h"
#include "KivAxisTools.h"
#include "KivAxisArrowEdit.h"
#include "KivAxisScrollEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivImageTool.h"
#include "KivImageToolEdit.h"
#include "KivStore.h"
#include "KivPenDialog.h"
#include "KivSeriesAnimEdit.h"
#include "KivSeriesAnimTool.h"
#include "ModalAnswer.h"
#include "QtTestEnv.h"
#include "EditorPage.h"

TEST(AxisArrowPage, FillsFromTheToolAndWritesBack) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TAxisArrowTool>();
  tool->SetAxis(c.Chart->TopAxis());
  tool->SetLength(22);
  tool->SetPosition(aaEnd);
  tool->SetScrollPercent(15);
  tool->SetSizePercent(40);
  tool->SetHeadWidth(9);
  auto page = OpenEditorPage<TAxisArrowToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBAxis->currentIndex(), 2);
  EXPECT_TRUE(page->BPen->isVisible());
  EXPECT_EQ(page->UDLength->value(), 22);
  EXPECT_EQ(page->CBPos->currentText(), "End");
  EXPECT_EQ(page->UDScroll->value(), 15);
  EXPECT_EQ(page->UDScroll->minimum(), 1);
  EXPECT_EQ(page->UDSize->value(), 40);
  EXPECT_EQ(page->UDWidth->value(), 9);
  EXPECT_FALSE(page->CBInv->isChecked());
  page->grab().save(QDir::temp().filePath("axistools_arrowpage.png"));
  // Showing wrote nothing back.
  EXPECT_EQ(tool->Length(), 22);

  page->UDLength->setValue(30);
  page->UDScroll->setValue(0);  // held at its minimum
  page->UDSize->setValue(80);
  page->UDWidth->setValue(12);
  page->CBInv->click();
  page->CBPos->setCurrentIndex(0);
  emit page->CBPos->activated(0);
  EXPECT_EQ(tool->Length(), 30);
  EXPECT_EQ(tool->ScrollPercent(), 1);
  EXPECT_EQ(tool->SizePercent(), 80);
  EXPECT_EQ(tool->HeadWidth(), 12);
  EXPECT_TRUE(tool->ScrollInverted());
  EXPECT_EQ(tool->Position(), aaStart);
  page->CBAxis->setCurrentIndex(0);
  page->CBAxisChange();
  EXPECT_EQ(tool->Axis(), c.Chart->LeftAxis());

  ModalAnswer answer([](QDialog*) { return int(QDialog::Rejected); });
  page->Button1->click();
  EXPECT_EQ(answer.Calls, 1);
}

TEST(AxisScrollPage, HidesThePenAndEditsTheDirection) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TAxisScrollTool>();
  tool->SetAxis(c.Chart->BottomAxis());
  auto page = OpenEditorPage<TAxisScrollEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->BPen->isVisible());
  EXPECT_EQ(page->CBAxis->currentIndex(), 3);
  EXPECT_FALSE(page->CBInverted->isChecked());
  page->CBInverted->click();
  EXPECT_TRUE(tool->ScrollInverted());
}

TEST(ChartImagePage, BrowsesSavesAndClearsThePicture) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TChartImageTool>();
  QTemporaryDir dir;
  const QString source = dir.filePath("red.png"), saved = dir.filePath("copy.png");
  QImage red(8, 6, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(source));

  auto page = OpenEditorPage<TChartImageToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Button1Tag(), 0);
  EXPECT_EQ(page->Button1->text(), "B&rowse...");
  EXPECT_FALSE(page->BSave->isEnabled());
  EXPECT_EQ(page->CBSeries->currentText(), "(none)");

  QString chosen = source;
  ModalAnswer answer([&](QDialog* d) {
    auto* files = dynamic_cast<QFileDialog*>(d);
    if (files == nullptr) return int(QDialog::Rejected);
    files->selectFile(chosen);
    return int(QDialog::Accepted);
  });
  page->Button1->click();
  ASSERT_TRUE(tool->Picture()->HasGraphic());
  EXPECT_EQ(tool->Picture()->Graphic()->Width(), 8);
  EXPECT_EQ(page->Button1Tag(), 1);
  EXPECT_EQ(page->Button1->text(), "Clea&r");
  EXPECT_TRUE(page->BSave->isEnabled());
  EXPECT_FALSE(page->Image1->pixmap().isNull());
  page->grab().save(QDir::temp().filePath("axistools_imagepage.png"));

  chosen = saved;
  page->BSave->click();
  QImage back(saved);
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.pixelColor(2, 2), QColor(Qt::red));

  // Clearing frees the graphic; the next click browses again.
  const int calls = answer.Calls;
  page->Button1->click();
  EXPECT_FALSE(tool->Picture()->HasGraphic());
  EXPECT_EQ(answer.Calls, calls);
  EXPECT_EQ(page->Button1Tag(), 0);
  EXPECT_FALSE(page->BSave->isEnabled());
  EXPECT_TRUE(page->Image1->pixmap().isNull());
  chosen = source;
  page->Button1->click();
  EXPECT_TRUE(tool->Picture()->HasGraphic());

  // Choosing a series binds the picture to it.
  page->CBSeries->setCurrentIndex(1);
  page->CBSeriesChange();
  EXPECT_EQ(tool->Series(), c.Series);
}

// Save offers the filter of the picture's class and writes that class's file: a chart picture
// saves as a chart file, an image as PNG.
TEST(ChartImagePage, SavesThePictureInItsOwnClassFormat) {
  TToolsChart source;
  QTemporaryDir dir;
  const QString kiv = dir.filePath("source.kiv"), png = dir.filePath("red.png");
  SaveChartToFile(source.Chart.get(), kiv);
  QImage red(8, 6, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(png));

  struct Case {
    QString picture, saveAs, filter;
    QByteArray head;
  };
  const Case cases[] = {
      {kiv, dir.filePath("saved.kiv"), "Kivgraf (*.kiv)", QByteArray::fromHex("60305001")},
      {png, dir.filePath("saved.png"), "PNG (*.png)", QByteArray::fromHex("89504e47")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.filter.toStdString());
    TToolsChart c;
    auto* tool = c.Chart->Tools()->Add<TChartImageTool>();
    ASSERT_TRUE(tool->Picture()->LoadFromFile(k.picture));
    auto page = OpenEditorPage<TChartImageToolEditor>(tool);
    QStringList filters;
    ModalAnswer answer([&](QDialog* d) {
      auto* files = dynamic_cast<QFileDialog*>(d);
      if (files == nullptr) return int(QDialog::Rejected);
      filters = files->nameFilters();
      files->selectFile(k.saveAs);
      return int(QDialog::Accepted);
    });
    page->BSave->click();
    EXPECT_EQ(filters, QStringList{k.filter});
    QFile saved(k.saveAs);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.read(4), k.head);
  }
}

TEST(SeriesAnimPage, FillsWritesBackAndRunsAndStops) {
  TToolsChart c(20);
  auto* tool = c.Chart->Tools()->Add<TSeriesAnimationTool>();
  tool->SetSteps(7);
  tool->SetLoop(salCircular);
  tool->SetStartAtMin(false);
  tool->SetStartValue(2.5);
  auto page = OpenEditorPage<TSeriesAnimToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SBSteps->value(), 7);
  EXPECT_EQ(page->Label3->text(), "7");
  EXPECT_FALSE(page->CBStartMin->isChecked());
  EXPECT_TRUE(page->EStart->isEnabled());
  EXPECT_EQ(page->EStart->text(), "2.5");
  EXPECT_EQ(page->ComboFlat1->currentText(), "Circular");
  // An idle tool leaves the button its own caption; the message texts come with its first use.
  EXPECT_EQ(page->Button1->text(), "&Execute !");
  EXPECT_FALSE(page->Button1->isEnabled());  // no series yet
  page->grab().save(QDir::temp().filePath("axistools_animpage.png"));

  page->SBSteps->setValue(3);
  EXPECT_EQ(tool->Steps(), 3);
  EXPECT_EQ(page->Label3->text(), "3");
  page->EStart->selectAll();
  QTest::keyClicks(page->EStart, "x");
  EXPECT_DOUBLE_EQ(tool->StartValue(), 2.5);
  page->EStart->selectAll();
  QTest::keyClicks(page->EStart, "4");
  EXPECT_DOUBLE_EQ(tool->StartValue(), 4);
  page->CBStartMin->click();
  EXPECT_TRUE(tool->StartAtMin());
  EXPECT_FALSE(page->EStart->isEnabled());
  page->UDEvery->setValue(5);
  page->UDDelay->setValue(0);
  EXPECT_EQ(tool->DrawEvery(), 5);

  page->CBSeries->setCurrentIndex(1);
  emit page->CBSeries->activated(1);
  EXPECT_EQ(tool->Series(), c.Series);
  EXPECT_TRUE(page->Button1->isEnabled());

  // A click runs the animation; a second click while it runs (here from a step) stops it,
  // and the page will not close meanwhile.
  int steps = 0;
  bool refusedClose = false;
  tool->OnStep = [&](TSeriesAnimationTool*, int) {
    ++steps;
    EXPECT_EQ(page->Button1Tag(), 1);
    EXPECT_EQ(page->Button1->text(), "Stop");
    if (steps == 2) {
      refusedClose = !page->close();
      page->Button1->click();
    }
  };
  page->Button1->click();
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(refusedClose);
  EXPECT_TRUE(page->isVisible());
  EXPECT_FALSE(tool->Running());
  EXPECT_EQ(page->Button1Tag(), 0);
  EXPECT_EQ(page->Button1->text(), "Execute !");

  // Without a loop the run ends by itself.
  tool->SetLoop(salNo);
  tool->OnStep = [&](TSeriesAnimationTool*, int) { ++steps; };
  page->Button1->click();
  EXPECT_EQ(steps, 2 + 4 * 4);  // four groups of five points, 0..3 steps each
  EXPECT_EQ(page->Button1Tag(), 0);
  EXPECT_TRUE(page->close());
}
