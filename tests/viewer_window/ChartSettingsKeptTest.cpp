// The look a user gives the chart (legend hidden, a coloured title, the right wall shown, a
// line series' points on) comes back in a fresh window, saved either way the window saves: the
// chart's parameters and a chart file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "Archiveunit.h"
#include "DevsimLine.h"
#include "FormatSettings.h"
#include "KivChart.h"
#include "KivEditChar.h"
#include "KivLisB.h"
#include "KivPanelHost.h"
#include "KivSeries.h"
#include "KivComma.h"
#include "Main.h"
#include "Maincore.h"
#include "MeterWindow.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

class ChartSettingsKept : public meterwindow::MeterWindowTest {
 protected:
  std::unique_ptr<TFormMain> Open() {
    auto w = OpenWindow();
    w->resize(1100, 720);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->PageControl->setCurrentIndex(2);
    return w;
  }
  static void Read(TFormMain& w) {
    if (!w.Core->PortOpen) QTest::mouseClick(w.ButtonOpenClosePort, Qt::LeftButton);
    w.LabeledEditVolume->selectAll();
    QTest::keyClicks(w.LabeledEditVolume, "6");
    QTest::mouseClick(w.findChild<QPushButton*>("ButtonReadCustomVolume"), Qt::LeftButton);
    ASSERT_GT(w.Core->Chart->Series(0)->Count(), 0) << w.MemoReadLog->toPlainText().toStdString();
  }
  static QImage Picture(TFormMain& w) {
    QApplication::processEvents();
    return w.ChartHostWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Pixels in which two pictures differ (-1 for different sizes); both are kept for a look.
  static int Differing(const QImage& a, const QImage& b, const std::string& name) {
    const fs::path out = fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window";
    a.save(QString::fromStdString((out / (name + "-saved.png")).string()));
    b.save(QString::fromStdString((out / (name + "-loaded.png")).string()));
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
  }
  static void ExpectTheLook(TChart* chart) {
    EXPECT_FALSE(chart->Legend()->Visible());
    EXPECT_TRUE(chart->Title()->Visible());
    EXPECT_EQ(chart->Title()->Font()->Color(), clRed);
    EXPECT_TRUE(chart->RightWall()->Visible());
    auto* points = dynamic_cast<TLineSeries*>(chart->Series(chart->SeriesCount() - 1));
    ASSERT_NE(points, nullptr);
    EXPECT_TRUE(points->Pointer()->Visible());
  }
};

TEST_F(ChartSettingsKept, LegendTitleWallAndPointerComeBackFromBothSaves) {
  // The editor's "Add" puts a line series on the chart, as a user picks it from the gallery.
  const auto gallery = sysutils::ScopedAssign(
      KivAddGalleryProc, TKivAddGalleryProc([](TComponent* owner, TCustomAxisPanel* chart, TChartSeries*) {
        return CreateNewSeries(owner, chart, TLineSeries::StaticClass(), nullptr);
      }));
  const QString file = QString::fromStdString((dir_ / "look.kiv").string());
  QImage plain, layout, withData;
  {
    auto w = Open();
    Read(*w);
    TChart* chart = w->Core->Chart.get();
    ASSERT_TRUE(chart->Legend()->Visible());
    plain = Picture(*w);
    auto editor = sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook([&](QDialog* dialog) {
      if (auto* form = dynamic_cast<TChartEditForm*>(dialog)) {
        form->show();
        form->MainPage->setCurrentWidget(form->TabChart);
        form->BAddSeries->click();
      }
      return int(QDialog::Rejected);
    }));
    w->ChartToolBar->Button(tcbEdit)->click();
    auto* points = dynamic_cast<TLineSeries*>(chart->Series(chart->SeriesCount() - 1));
    ASSERT_NE(points, nullptr);
    points->Pointer()->SetVisible(true);
    chart->Legend()->SetVisible(false);
    chart->Title()->SetCaption(QStringLiteral("Мощность"));
    chart->Title()->SetVisible(true);
    chart->Title()->Font()->SetColor(clRed);
    chart->RightWall()->SetVisible(true);
    ExpectTheLook(chart);
    withData = Picture(*w);
    // The legend took room that the chart has now.
    EXPECT_GT(Differing(plain, withData, "kept-legend"), 0);

    ui::ModalHook = [&](QDialog* dialog) {
      if (auto* files = dynamic_cast<QFileDialog*>(dialog)) {
        files->selectFile(file);
        return int(QDialog::Accepted);
      }
      return int(QDialog::Rejected);
    };
    w->ActionSaveFileArchive->trigger();
    ASSERT_TRUE(fs::exists(dir_ / "look.kiv"));
    // The parameters, after a read as the next window will show them (the added series empty).
    Read(*w);
    layout = Picture(*w);
    QTest::mouseClick(w->ButtonSaveChartParam, Qt::LeftButton);
  }
  {
    auto w = Open();
    Read(*w);
    ExpectTheLook(w->Core->Chart.get());
    EXPECT_EQ(Differing(layout, Picture(*w), "kept-layout"), 0);
  }
  {
    auto w = Open();
    // The chart was saved in a run that had shown volumes in its log, which puts the program's
    // dates and times (its axis labels among them) in the log's form.
    ScopedFormatSettings archiveForm(ArchiveDateFormat());
    w->LoadChartFile(file);
    ExpectTheLook(w->Core->Chart.get());
    EXPECT_EQ(Differing(withData, Picture(*w), "kept-chart-file"), 0);
  }
}

}  // namespace
