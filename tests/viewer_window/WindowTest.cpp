// The main window against the simulated instrument: start-up from the settings file, the port list
// and toggle, reading a volume and a time interval into the chart, stopping a read midway, closing
// during a read, read errors in the log, chart files, and the settings written back at shut-down.
// Also the first start (the settings folder made from the defaults), the chart filling its area
// after every read and load, and the date and time fields.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>
#include <QSet>
#include <QStandardPaths>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <typeinfo>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChartdisplayHost.h"
#include "Confighome.h"
#include "DevsimLine.h"
#include "FileText.h"
#include "FormatSettings.h"
#include "Ink.h"
#include "KivBar.h"
#include "KivEdiSeri.h"
#include "KivEditChar.h"
#include "KivExport.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "TestPaths.h"
#include "WorkbookReaders.h"
#include "KivChart.h"
#include "KivComma.h"
#include "KivLisB.h"
#include "KivStore.h"
#include "Kivrussian.h"
#include "KivPageNumTool.h"
#include "KivPanelHost.h"
#include "KivScroB.h"
#include "KivSeries.h"
#include "Main.h"
#include "Maincore.h"
#include "MeterWindow.h"
#include "SerialDevice.h"
#include "StatChar.h"
#include "WarningRecorder.h"

namespace {

namespace fs = std::filesystem;

// The first and last record of volume 6 of the suite's meter, from the batch mode's golden export.
struct Golden {
  int records = 0;
  double firstX = 0, firstY = 0, lastX = 0, lastY = 0;
};
Golden Volume6() {
  std::istringstream in(Slurp(OSTRILO_SOURCE_DIR "/tests/viewer_batch/data/volume6.txt"));
  std::string line;
  std::getline(in, line);  // header
  Golden g;
  while (std::getline(in, line)) {
    double x = 0, y = 0;
    if (std::sscanf(line.c_str(), "%lf\t%lf", &x, &y) != 2) continue;
    if (g.records++ == 0) {
      g.firstX = x;
      g.firstY = y;
    }
    g.lastX = x;
    g.lastY = y;
  }
  return g;
}

class WindowTest : public meterwindow::MeterWindowTest {
 protected:
  std::unique_ptr<TFormMain> Open() { return OpenWindow(); }
  static void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  static QString Log(TFormMain& w) { return w.MemoReadLog->toPlainText(); }
};

TEST(MainTexts, CaptionAndPortEntries) {
  EXPECT_EQ(MainCaption(3, 1, 2017), "Ostrilo [Ver 1.31 от 03.01.2017]");
  EXPECT_EQ(PortListText(12), "COM12");
  EXPECT_EQ(PortOfListText("COM3"), 3u);
  EXPECT_EQ(PortOfListText("None"), 0u);
}

TEST_F(WindowTest, StartsWithThePortListedAndDeviceActionsOff) {
  auto w = Open();
  ASSERT_FALSE(w->ConfigMissing());
  EXPECT_TRUE(w->windowTitle().startsWith("Ostrilo [Ver 1.31 от "));
  EXPECT_EQ(w->ComboBoxPortNumber->itemText(0), "None");
  // The simulator's port is listed as "COM" and its number, and selected.
  EXPECT_EQ(w->ComboBoxPortNumber->currentText(), QStringLiteral("COM%1").arg(line_->Com()));
  EXPECT_EQ(w->PageControl->currentIndex(), 0);
  EXPECT_FALSE(w->ActionReadAllArchive->isEnabled());
  EXPECT_FALSE(w->ButtonReadCustomVolumeInfo->isEnabled());
  EXPECT_TRUE(w->ActionOpenClosePort->isEnabled());
  // No layout file in the folder: the starting chart's seven series, listed beside it, and no
  // layout file made.
  ASSERT_EQ(w->Core->Chart->SeriesCount(), 7);
  EXPECT_EQ(w->ChartListBox->count(), 7);
  EXPECT_FALSE(fs::exists(dir_ / "user_cfg.kiv"));
  EXPECT_FALSE(fs::exists(dir_ / "default_cfg.kiv"));
}

// "Читать статус томов" takes the numbers of its edits as the volume fields hold them (a negative
// number counts from the top, a wide one keeps its low 32 bits), and 1 for a text that is no
// number.
TEST_F(WindowTest, VolumeStatusEditsGiveTheirNumbers) {
  auto w = Open();
  struct Case {
    const char* text;
    uint32_t volume;
  } const cases[] = {
      {"7", 7},           {"-1", 4294967295u}, {"4294967295", 4294967295u}, {"5000000000", 705032704u},
      {"-2147483649", 2147483647u}, {"x", 1},  {"", 1},                     {"3 volumes", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    w->LabeledEditStartVolume->setText(QString::fromUtf8(c.text));
    w->LabeledEditStopVolume->setText(QString::fromUtf8(c.text));
    w->Core->StatusStartVolume = w->Core->StatusStopVolume = 99;
    w->ActionReadCustomVolumeInfoExecute();
    EXPECT_EQ(w->Core->StatusStartVolume, c.volume);
    EXPECT_EQ(w->Core->StatusStopVolume, c.volume);
  }
}

// The chart as the window defines it loads the way a chart file does.
TEST(MainChart, DefinitionLoadsWithItsFunctionAndTool) {
  TChart chart(nullptr);
  LoadMainChartDefinition(&chart);
  ASSERT_EQ(chart.SeriesCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_NE(dynamic_cast<TFastLineSeries*>(chart.Series(i)), nullptr);
  auto* f = dynamic_cast<TStochasticFunction*>(chart.Series(0)->FunctionType());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Period(), 1);
  ASSERT_EQ(chart.Tools()->Count(), 1);
  auto* tool = dynamic_cast<TPageNumTool*>(chart.Tools()->Get(0));
  ASSERT_NE(tool, nullptr);
  EXPECT_FALSE(tool->Active());
  EXPECT_EQ(tool->Position(), ppRightTop);
  EXPECT_EQ(tool->Format(), "Стр. %d из %d");
}

TEST_F(WindowTest, ReadsAVolumeAndATimeIntervalIntoTheChart) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen) << w->StatusPanel->text().toStdString();
  EXPECT_EQ(w->ButtonOpenClosePort->text(), "Закрыть порт");
  EXPECT_FALSE(w->ComboBoxPortNumber->isEnabled());
  EXPECT_TRUE(w->ActionReadCustomVolume->isEnabled());
  EXPECT_FALSE(w->ActionStopReadArchive->isEnabled());

  Type(w->LabeledEditVolume, "6");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  const Golden g = Volume6();
  ASSERT_GT(g.records, 2);
  TChartSeries* s = w->Core->Chart->Series(0);
  ASSERT_EQ(s->Count(), g.records) << Log(*w).toStdString();
  EXPECT_NEAR(s->XValue(0), g.firstX, 1e-9);
  EXPECT_NEAR(s->YValue(0), g.firstY, 1e-9);
  EXPECT_NEAR(s->XValue(s->Count() - 1), g.lastX, 1e-9);
  EXPECT_NEAR(s->YValue(s->Count() - 1), g.lastY, 1e-9);
  // Five channels of the meter, the other two series empty.
  EXPECT_EQ(w->Core->Chart->Series(4)->Count(), g.records);
  EXPECT_EQ(w->Core->Chart->Series(5)->Count(), 0);
  EXPECT_EQ(w->Core->LastVolume, 6u);
  EXPECT_TRUE(w->ActionReadAllArchive->isEnabled());
  EXPECT_TRUE(w->ButtonResetChartParam->isEnabled());

  // The same span as a time interval.
  const QDateTime from = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(qint64(std::llround(g.firstX * 86400)));
  const QDateTime to = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(qint64(std::llround(g.lastX * 86400)));
  w->DateTimePickerArchiveStartDate->setDate(from.date());
  w->DateTimePickerArchiveStartTime->setTime(from.time());
  w->DateTimePickerArchiveStopDate->setDate(to.date());
  w->DateTimePickerArchiveStopTime->setTime(to.time());
  Click(w->findChild<QPushButton*>("ButtonReadCustomTimeRange"));
  s = w->Core->Chart->Series(0);
  ASSERT_GT(s->Count(), 0) << Log(*w).toStdString();
  EXPECT_LE(s->XValue(0), g.firstX + 1e-6);
  EXPECT_GE(s->XValue(s->Count() - 1), g.lastX - 1e-6);

  // Closing the port switches the device actions off and gives the port list back.
  Click(w->ButtonOpenClosePort);
  EXPECT_FALSE(w->Core->PortOpen);
  EXPECT_EQ(w->ButtonOpenClosePort->text(), "Открыть порт");
  EXPECT_TRUE(w->ComboBoxPortNumber->isEnabled());
  EXPECT_FALSE(w->ActionReadAllArchive->isEnabled());
}

// Reading the whole ring takes thousands of pages: the stop button ends it within a page, the pages
// read so far stay, and the controls come back. The port toggle and chart loading are off meanwhile.
TEST_F(WindowTest, StopsAReadMidwayAndClosesAfterARead) {
  auto w = Open();
  w->show();
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen);
  const TArchivePump pump = w->Core->Archive->Pump;
  uint32_t stoppedAt = 0, lastDone = 0;
  bool toggleOff = false, loadOff = false, resetOff = false, stopOn = false;
  w->Core->Archive->Pump = [&](uint32_t done, uint32_t total) {
    pump(done, total);
    lastDone = done;
    if (done == 20 && !stoppedAt) {
      stoppedAt = done;
      toggleOff = !w->ButtonOpenClosePort->isEnabled();
      loadOff = !w->ActionReadFileArchive->isEnabled() && !w->SpeedButtonOpenFile->isEnabled();
      resetOff = !w->ButtonResetChartParam->isEnabled();
      stopOn = w->ActionStopReadArchive->isEnabled();
      Click(w->ButtonStop);
    }
  };
  Click(w->findChild<QPushButton*>("ButtonReadAllArchive"));
  EXPECT_EQ(stoppedAt, 20u);
  EXPECT_LE(lastDone, 21u);
  EXPECT_TRUE(toggleOff);
  EXPECT_TRUE(loadOff);
  EXPECT_TRUE(resetOff);
  EXPECT_TRUE(stopOn);
  EXPECT_TRUE(Log(*w).contains("Страница: 19 прочитана.")) << Log(*w).toStdString();
  EXPECT_TRUE(w->ActionReadAllArchive->isEnabled());
  EXPECT_FALSE(w->ActionStopReadArchive->isEnabled());
  EXPECT_TRUE(w->ButtonOpenClosePort->isEnabled());
  EXPECT_TRUE(w->ButtonResetChartParam->isEnabled());
  EXPECT_TRUE(w->Core->PortOpen);
  // The pages read so far are in the chart: the first volume starts at page 0.
  EXPECT_GT(w->Core->Chart->Series(0)->Count(), 0);

  // Closing the window during a read stops it; the window closes once the read has ended.
  stoppedAt = 0;
  bool closedDuringRead = true;
  w->Core->Archive->Pump = [&](uint32_t done, uint32_t total) {
    pump(done, total);
    lastDone = done;
    if (done == 10 && !stoppedAt) {
      stoppedAt = done;
      w->close();
      closedDuringRead = !w->isVisible();
    }
  };
  Click(w->findChild<QPushButton*>("ButtonReadAllArchive"));
  EXPECT_FALSE(closedDuringRead);
  EXPECT_LE(lastDone, 11u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000));
}

TEST_F(WindowTest, ReadErrorsGoToTheLog) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen);
  Type(w->LabeledEditVolume, "99");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  EXPECT_TRUE(Log(*w).contains("В архиве нет требуемого тома!")) << Log(*w).toStdString();

  Type(w->LabeledEditDevNumber, "3");
  EXPECT_EQ(w->Core->Archive->DeviceAddress, 3);
  Click(w->findChild<QPushButton*>("ButtonArchiveInfo"));
  EXPECT_TRUE(Log(*w).contains("Ошибка получения информации об архиве или архив пуст!")) << Log(*w).toStdString();
  EXPECT_TRUE(w->ActionArchiveInfo->isEnabled());
}

TEST_F(WindowTest, SearchesTheLineWithTheDeviceActionsOff) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen);
  Type(w->LabeledEditStopAddress, "1");
  bool readOffDuringSearch = false;
  QTimer::singleShot(0, [&] { readOffDuringSearch = !w->ActionReadAllArchive->isEnabled(); });
  Click(w->ButtonSearch);
  const QString found = w->MemoSearch->toPlainText();
  EXPECT_TRUE(found.contains("Адрес 1 - ")) << found.toStdString();
  EXPECT_TRUE(found.contains("Всего найдено приборов: 1.")) << found.toStdString();
  EXPECT_TRUE(readOffDuringSearch);
  EXPECT_TRUE(w->ActionReadAllArchive->isEnabled());
  EXPECT_TRUE(w->ButtonOpenClosePort->isEnabled());
}

TEST_F(WindowTest, ChartFilesSaveAndLoadWithTheirDisplay) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  Type(w->LabeledEditVolume, "6");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  const int count = w->Core->Chart->Series(0)->Count();
  ASSERT_GT(count, 0);
  ASSERT_TRUE(w->Core->Display->IsDevice(10));
  const QString file = QString::fromStdString((dir_ / "saved.kiv").string());
  SaveChartToFile(w->Core->Chart.get(), file, true, false);
  w.reset();

  // A fresh window has the generic display; the file's device switches it to the meter's.
  auto again = Open();
  ASSERT_FALSE(again->Core->Display->IsDevice(10));
  again->LoadChartFile(file);
  EXPECT_TRUE(again->Core->Display->IsDevice(10));
  EXPECT_EQ(again->Core->Chart->Series(0)->Count(), count);
  EXPECT_EQ(again->ChartListBox->count(), again->Core->Chart->SeriesCount());
}

// The chart area as the window shows it, and how many pixels two such pictures differ in (the
// pictures and their difference are kept beside the test for a look).
QImage ChartPicture(TFormMain& w) {
  QApplication::processEvents();
  return w.ChartHostWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
int DifferingPixels(const QImage& a, const QImage& b, const std::string& name) {
  if (a.size() != b.size()) return -1;
  QImage diff(a.size(), QImage::Format_RGB32);
  diff.fill(Qt::white);
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++count;
        diff.setPixel(x, y, qRgb(255, 0, 0));
      }
  const fs::path out = fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window";
  a.save(QString::fromStdString((out / (name + "-saved.png")).string()));
  b.save(QString::fromStdString((out / (name + "-loaded.png")).string()));
  diff.save(QString::fromStdString((out / (name + "-diff.png")).string()));
  return count;
}

// A chart edited through the editor after a read (a bar series added from the gallery, the time
// axis' labels set), saved the two ways the window saves (the chart's parameters, and a chart
// file with its data), loads back drawing the same picture, pixel for pixel, in a fresh window.
TEST_F(WindowTest, AnEditedChartSavedAndLoadedDrawsTheSame) {
  const auto gallery = sysutils::ScopedAssign(
      KivAddGalleryProc, TKivAddGalleryProc([](TComponent* owner, TCustomAxisPanel* chart, TChartSeries*) {
        return CreateNewSeries(owner, chart, TBarSeries::StaticClass(), nullptr);
      }));
  auto open = [&](TFormMain& w) {
    w.resize(1100, 720);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.PageControl->setCurrentIndex(2);
  };
  auto show = [&](TFormMain& w) {
    open(w);
    if (!w.Core->PortOpen) Click(w.ButtonOpenClosePort);
    Type(w.LabeledEditVolume, "6");
    Click(w.findChild<QPushButton*>("ButtonReadCustomVolume"));
    EXPECT_GT(w.Core->Chart->Series(0)->Count(), 0) << Log(w).toStdString();
  };
  const QString file = QString::fromStdString((dir_ / "edited.kiv").string());
  QImage edited, withData;
  TColor barColor = clNone;
  {
    auto w = Open();
    show(*w);
    auto editor = sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook([&](QDialog* dialog) {
      if (auto* form = dynamic_cast<TChartEditForm*>(dialog)) {
        form->show();
        form->MainPage->setCurrentWidget(form->TabChart);
        form->BAddSeries->click();
        // The time axis as the axis page sets it: a label every ten minutes, without seconds
        // (left alone, the axis labels every five minutes with seconds).
        TChartAxis* time = w->Core->Chart->BottomAxis();
        time->SetDesiredIncrement(10.0 / (24 * 60));
        time->SetDateTimeFormat("hh:mm");
      }
      return int(QDialog::Rejected);
    }));
    w->ChartToolBar->Button(tcbEdit)->click();
    TChart* chart = w->Core->Chart.get();
    ASSERT_EQ(chart->SeriesCount(), 8);
    ASSERT_NE(dynamic_cast<TBarSeries*>(chart->Series(7)), nullptr);
    barColor = chart->Series(7)->SeriesColor();
    ASSERT_EQ(chart->BottomAxis()->DateTimeFormat(), "hh:mm");
    // The chart file keeps the data as shown, the bar series' values with it.
    withData = ChartPicture(*w);
    ui::ModalHook = [&](QDialog* dialog) {
      if (auto* files = dynamic_cast<QFileDialog*>(dialog)) {
        files->selectFile(file);
        return int(QDialog::Accepted);
      }
      return int(QDialog::Rejected);
    };
    w->ActionSaveFileArchive->trigger();
    ASSERT_TRUE(fs::exists(dir_ / "edited.kiv"));
    // The layout: a read again fills the channels and leaves the added series empty, as a read
    // with the loaded layout will.
    Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
    edited = ChartPicture(*w);
    Click(w->ButtonSaveChartParam);
  }
  {
    auto w = Open();
    show(*w);
    ASSERT_EQ(w->Core->Chart->SeriesCount(), 8);
    EXPECT_EQ(w->Core->Chart->Series(7)->SeriesColor(), barColor);
    EXPECT_EQ(DifferingPixels(edited, ChartPicture(*w), "edited-layout"), 0);
  }
  // The chart file opened right after the start, before any read.
  {
    auto w = Open();
    open(*w);
    w->LoadChartFile(file);
    ASSERT_EQ(w->Core->Chart->SeriesCount(), 8);
    EXPECT_EQ(w->Core->Chart->Series(7)->SeriesColor(), barColor);
    EXPECT_EQ(DifferingPixels(withData, ChartPicture(*w), "edited-chart-file"), 0);
  }
}

// The red note of a read that did not get every page stays on the chart it describes, but the
// chart's parameters saved then do not carry it over to later reads.
TEST_F(WindowTest, ParametersSavedAfterAPartialReadLeaveTheNoteBehind) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen);
  const TArchivePump pump = w->Core->Archive->Pump;
  w->Core->Archive->Pump = [&](uint32_t done, uint32_t total) {
    pump(done, total);
    if (done == 1) Click(w->ButtonStop);
  };
  Type(w->LabeledEditVolume, "6");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  TChart* chart = w->Core->Chart.get();
  const QString note = chart->SubFoot()->Caption();
  ASSERT_TRUE(note.contains("не полностью")) << note.toStdString();
  Click(w->ButtonSaveChartParam);
  EXPECT_EQ(chart->SubFoot()->Caption(), note) << "the window still shows the note";

  TChart saved(nullptr);
  TCustomAxisPanel* target = &saved;
  LoadChartFromFile(target, QString::fromStdString((dir_ / "user_cfg_vantor.kiv").string()));
  EXPECT_EQ(saved.SeriesCount(), chart->SeriesCount());
  EXPECT_EQ(saved.SubFoot()->Caption(), QString());
}

TEST_F(WindowTest, SettingsAreWrittenAtShutDownAndReadBack) {
  {
    auto w = Open();
    Type(w->LabeledEditDevNumber, "5");
    Type(w->LabeledEditVolume, "3");
    w->LabeledEditStartVolume->setText("2");
    w->LabeledEditStopVolume->setText("4");
    QTest::mouseClick(w->CheckBoxPolar, Qt::LeftButton, {}, QPoint(5, w->CheckBoxPolar->height() / 2));
    EXPECT_TRUE(w->Core->PolarCoordinates);
    Click(w->ButtonOpenClosePort);
    // A read with polar coordinates asked for: the meter has no polar presentation, so its time
    // chart keeps the time controls.
    Type(w->LabeledEditDevNumber, "1");
    Type(w->LabeledEditVolume, "6");
    Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
    ASSERT_GT(w->Core->Chart->Series(0)->Count(), 0);
    EXPECT_TRUE(w->Core->PolarMode);
    EXPECT_TRUE(w->ActionChartSetTimeScale->isEnabled());
    EXPECT_TRUE(w->GroupBoxChartStart->isEnabled());
    Type(w->LabeledEditDevNumber, "5");
    Type(w->LabeledEditVolume, "3");
    // The status query takes the edits' numbers (a silent instrument: it fails, the numbers stay):
    // "-1" as a u32 is the last volume, a text that is no number is 1.
    w->LabeledEditStartVolume->setText("-1");
    w->LabeledEditStopVolume->setText("vol");
    Click(w->ButtonReadCustomVolumeInfo);
    EXPECT_EQ(w->Core->StatusStartVolume, 4294967295u);
    EXPECT_EQ(w->Core->StatusStopVolume, 1u);
    w->LabeledEditStartVolume->setText("2");
    w->LabeledEditStopVolume->setText("4");
    Click(w->ButtonReadCustomVolumeInfo);
    // A read that brings nothing leaves the chart as it was shown.
    Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
    EXPECT_TRUE(w->Core->PolarMode);
    EXPECT_TRUE(w->ActionChartSetTimeScale->isEnabled());
  }
  const std::string ini = Slurp(dir_ / "Ostrilo.ini");
  EXPECT_NE(ini.find("Адрес последнего прочитанного устройства=5"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Последний прочитанный том=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Начальный том при опросе статуса томов=2"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Последний том при опросе статуса томов=4"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Использовать полярные координаты=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Номер порта=" + std::to_string(line_->Com())), std::string::npos) << ini;

  auto w = Open();
  EXPECT_EQ(w->LabeledEditDevNumber->text(), "5");
  EXPECT_EQ(w->LabeledEditVolume->text(), "3");
  EXPECT_EQ(w->LabeledEditStartVolume->text(), "2");
  EXPECT_EQ(w->LabeledEditStopVolume->text(), "4");
  EXPECT_TRUE(w->CheckBoxPolar->isChecked());
  // Out of range: the warning and its correction.
  testline::WarningRecorder warnings;
  Type(w->LabeledEditDevNumber, "248");
  EXPECT_EQ(w->LabeledEditDevNumber->text(), "1");
  ASSERT_FALSE(warnings.Texts.empty());
  EXPECT_EQ(warnings.Texts.back(), "Ошибка ввода данных в ячейку НОМЕР ПРИБОРА!\n(0>Адрес<=247)");
  // A chart span that does not run forward is refused and leaves the axis.
  const double before = w->Core->Chart->BottomAxis()->Maximum();
  w->DateTimePickerChartStopDate->setDate(w->DateTimePickerChartStartDate->date());
  w->DateTimePickerChartStopTime->setTime(w->DateTimePickerChartStartTime->time());
  w->ActionChartSetTimeScale->setEnabled(true);
  w->ActionChartSetTimeScale->trigger();
  EXPECT_EQ(warnings.Texts.back(), "Заданное время начала графика > время его окончания!");
  EXPECT_EQ(w->Core->Chart->BottomAxis()->Maximum(), before);
}

// Screenshots of the chart tab after a read, with the chart library's texts in English and in
// Russian, for a person to look at (written next to the test executable).
// The way the program's notes tell users to take an archive to a spreadsheet: the toolbar's
// Edit, then Export, Data, Excel, Save. The workbook holds the read records.
TEST_F(WindowTest, ExportsTheArchiveToExcelThroughTheChartEditor) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  Type(w->LabeledEditVolume, "6");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  const int records = w->Core->Chart->Series(0)->Count();
  ASSERT_GT(records, 2);
  const fs::path book = dir_ / "archive.xls";
  QStringList seen;
  auto restore = sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook([&](QDialog* dialog) {
    seen << QString::fromStdString(typeid(*dialog).name());
    if (auto* editor = dynamic_cast<TChartEditForm*>(dialog)) {
      dialog->resize(720, 480);
      dialog->show();  // as a person would see it
      editor->MainPage->setCurrentWidget(editor->TabSeries);
      TFormKivSeries* series = editor->SeriesPage;
      EXPECT_TRUE(series != nullptr && series->CBSeries->count() == 7) << "the series tab lists the seven channels";
      editor->MainPage->setCurrentWidget(editor->TabExport);
      auto* exporter = dynamic_cast<TKivExportFormBase*>(editor->ExportPage);
      if (exporter == nullptr) return int(QDialog::Rejected);
      exporter->PageControl->setCurrentWidget(exporter->TabData);
      exporter->RBDataExcel->click();
      const fs::path shot = fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window" / "editor-export-ru.png";
      QApplication::processEvents();
      dialog->grab().save(QString::fromStdString(shot.string()));
      exporter->BSave->click();
      return int(QDialog::Rejected);
    }
    if (auto* files = dynamic_cast<QFileDialog*>(dialog)) {
      // The user keeps the offered Excel filter and types a name.
      EXPECT_TRUE(files->selectedNameFilter().contains("xls", Qt::CaseInsensitive))
          << files->selectedNameFilter().toStdString();
      files->selectFile(QString::fromStdString(book.string()));
      return int(QDialog::Accepted);
    }
    return int(QDialog::Rejected);
  }));
  w->ChartToolBar->Button(tcbEdit)->click();
  ASSERT_TRUE(seen.join(",").contains("TChartEditForm")) << seen.join(",").toStdString();
  ASSERT_TRUE(fs::exists(book)) << seen.join(",").toStdString();
  const QJsonObject read = ReadWithPython(QString::fromStdString(book.string()), {"1,0"});
  ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
  EXPECT_EQ(read["sheets"].toArray().at(0).toString(), QStringLiteral("Лист1"));
  EXPECT_EQ(read["nrows"].toInt(), records + 1) << "a header row, then one row per record";
  EXPECT_EQ(read["cells"]["1,0"]["type"].toInt(), 3) << "the first column holds date-time cells";
}

// A series the user adds from the gallery has no title, and is named by its component name as
// on any chart; the channels keep their titles, also after a layout was loaded again.
TEST_F(WindowTest, ASeriesAddedFromTheGalleryIsNamedByItsComponentName) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  Type(w->LabeledEditVolume, "6");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  TChart* chart = w->Core->Chart.get();
  ASSERT_EQ(chart->SeriesCount(), 7);
  TChartSeries* added = CreateNewSeries(chart->Owner() ? chart->Owner() : chart, chart,
                                        TBarSeries::StaticClass(), nullptr);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Name(), "Series8");
  EXPECT_TRUE(added->Title().isEmpty()) << added->Title().toStdString();
  EXPECT_EQ(SeriesTitleOrName(added), QStringLiteral("Series8"));
  EXPECT_EQ(SeriesTitleOrName(chart->Series(0)), QStringLiteral("Канал 1"));
  // Loaded again (no layout file here), the chart keeps the titles it holds.
  w->Core->Display->LoadConfig();
  ASSERT_GT(chart->SeriesCount(), 0);
  EXPECT_EQ(SeriesTitleOrName(chart->Series(0)), QStringLiteral("Канал 1"));
  TChartSeries* again = CreateNewSeries(chart, chart, TBarSeries::StaticClass(), nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->Title().isEmpty()) << again->Title().toStdString();
  EXPECT_EQ(SeriesTitleOrName(again), QString::fromStdString(again->Name()));
}

// The file dialog's list writes a file's date as the rest of the program does (its short date
// format), not in the toolkit's own form.
TEST_F(WindowTest, TheFileDialogWritesDatesTheWindowsWay) {
  ScopedFormatSettings program([](TFormatSettings& fs) {
    fs.DateSeparator = ".";
    fs.ShortDateFormat = "dd/mm/yyyy";
    fs.TimeSeparator = ":";
  });
  auto w = Open();
  std::ofstream(dir_ / "old.kiv") << "x";
  const QDateTime stamp(QDate(2024, 3, 14), QTime(10, 20));
  {
    QFile file(QString::fromStdString((dir_ / "old.kiv").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  QString shown;
  auto restore = sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook([&](QDialog* dialog) {
    auto* files = dynamic_cast<QFileDialog*>(dialog);
    if (!files) return int(QDialog::Rejected);
    files->setDirectory(QString::fromStdString(dir_.string()));
    auto* model = files->findChild<QFileSystemModel*>();
    QAbstractItemModel* view = files->proxyModel() ? static_cast<QAbstractItemModel*>(files->proxyModel()) : model;
    if (!model) return int(QDialog::Rejected);
    (void)QTest::qWaitFor([&] {
      QModelIndex source = model->index(QString::fromStdString((dir_ / "old.kiv").string()));
      source = source.sibling(source.row(), 3);
      const QModelIndex index = files->proxyModel() ? files->proxyModel()->mapFromSource(source) : source;
      shown = view->data(index).toString();
      return !shown.isEmpty();
    });
    return int(QDialog::Rejected);
  }));
  w->ActionReadFileArchive->trigger();
  EXPECT_EQ(shown, QStringLiteral("14.03.2024 10:20"));
}

// A read of some hours (14:43-18:16), shown in 2D: each time label
// stands apart from the next ("14:45 15:00", never "14:4515:00").
TEST_F(WindowTest, TimeLabelsOfAReadStandApartIn2D) {
  testline::DevsimProcess meter;
  ASSERT_TRUE(meter.Start({"--baud", "115200", "--slave", "1,type=10,seed=2026,volumes=5,pages=12,first=1,mask=127"}))
      << meter.Error();
  std::ofstream(dir_ / "Ostrilo.ini") << "[Сеть]\nНомер порта=" << meter.Com()
                                     << "\nСкорость обмена=115200\nБит данных=8\nЧётность=0\nСтоп бит=0\n";
  auto w = Open();
  w->resize(1000, 700);
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  Click(w->ButtonOpenClosePort);
  Type(w->LabeledEditVolume, "3");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  ASSERT_GT(w->Core->Chart->Series(0)->Count(), 0) << Log(*w).toStdString();
  w->PageControl->setCurrentIndex(2);
  QApplication::processEvents();
  w->Core->Chart->SetView3D(false);
  for (int width : {1000, 900, 1100}) {
    SCOPED_TRACE(width);
    w->resize(width, 700);
    QApplication::processEvents();
    const QImage shot = w->ChartHostWidget->grab().toImage();
    shot.save(QString::fromStdString(
        (fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window" / ("labels-2d-" + std::to_string(width) + ".png"))
            .string()));
    TChartAxis* axis = w->Core->Chart->BottomAxis();
    const std::vector<int> labels = axis->TickPositions;
    ASSERT_GE(labels.size(), 3u);
    const int x0 = *std::min_element(labels.begin(), labels.end()) - 40;
    const int x1 = *std::max_element(labels.begin(), labels.end()) + 40;
    const QRgb back = shot.pixel(2, axis->LabelsPos + 4) & RGB_MASK;
    EXPECT_EQ(InkRuns(shot, x0, x1, axis->LabelsPos, axis->LabelsPos + 12, back, 3), int(labels.size()));
  }
}

TEST_F(WindowTest, Screenshots) {
  auto w = Open();
  w->resize(1100, 720);
  w->show();
  Click(w->ButtonOpenClosePort);
  Type(w->LabeledEditVolume, "6");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  ASSERT_GT(w->Core->Chart->Series(0)->Count(), 0);
  const fs::path out = fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window";
  EXPECT_TRUE(w->grab().save(QString::fromStdString((out / "window-link.png").string())));
  w->PageControl->setCurrentIndex(1);
  QTest::qWait(20);
  EXPECT_TRUE(w->grab().save(QString::fromStdString((out / "window-archive.png").string())));
  w->PageControl->setCurrentIndex(2);
  QTest::qWait(20);
  EXPECT_TRUE(w->grab().save(QString::fromStdString((out / "window-chart-ru.png").string())));
  KivSetEnglish();
  // The toolbar's hint follows its mode's text.
  w->ChartToolBar->ButtonNormalClick();
  w->Core->Chart->Invalidate();
  QTest::qWait(20);
  EXPECT_TRUE(w->grab().save(QString::fromStdString((out / "window-chart-en.png").string())));
  KivSetRussian();
  w->ChartToolBar->ButtonNormalClick();
}

// ---------------------------------------------------------------- first start and settings home

// Sets (or, with nullptr, removes) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    had_ = getenv(name) != nullptr;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SettingsHome, OneFolderPerUserWhateverTheCurrentFolder) {
  struct Case {
    const char* override_;
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/srv/cfg", "/x/conf", "/home/a", "/srv/cfg"},
      {nullptr, "/x/conf", "/home/a", "/x/conf/ostrilo"},
      // A relative XDG_CONFIG_HOME does not count.
      {nullptr, "conf", "/home/a", "/home/a/.config/ostrilo"},
      {nullptr, nullptr, "/home/a", "/home/a/.config/ostrilo"},
      {"", "", "/home/b", "/home/b/.config/ostrilo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ScopedEnv o("OSTRILO_CONFIG_DIR", c.override_), x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
    EXPECT_EQ(ConfigFolder(), c.folder);
    EXPECT_EQ(DefaultSettingsPath(), std::string(c.folder) + "/Ostrilo.ini");
  }
}

class FirstStartTest : public ::testing::Test {
 protected:
  // The window speaks Russian, as the program does; the tests after this one do not.
  sysutils::ScopeGuard<void (*)()> english_{[] { KivSetEnglish(); }};
  void SetUp() override {
    char pattern[] = "/tmp/ostrilo-first-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "start1");
    fs::create_directories(root_ / "start2");
    home_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(root_);
  }
  fs::path root_, home_;
};

// Started from an empty folder with no settings anywhere: the settings folder is made with the
// settings file, no layout file is made anywhere, no warning is shown (a missing layout is no
// failed load), and a second start from another folder finds the same settings.
TEST_F(FirstStartTest, MakesTheSettingsFolderFromTheDefaults) {
  const fs::path config = root_ / "home" / ".config" / "ostrilo";
  ScopedEnv o("OSTRILO_CONFIG_DIR", nullptr), x("XDG_CONFIG_HOME", nullptr),
      h("HOME", (root_ / "home").c_str());
  testline::WarningRecorder warnings;
  fs::current_path(root_ / "start1");
  {
    TFormMain w;
    EXPECT_FALSE(w.ConfigMissing());
    EXPECT_EQ(FilesIn(config), std::vector<std::string>{"Ostrilo.ini"});
    EXPECT_EQ(FilesIn(root_ / "start1"), std::vector<std::string>{});
    EXPECT_EQ(w.Core->Chart->SeriesCount(), 7);
    EXPECT_EQ(w.LabeledEditDevNumber->text(), "1");
    w.LabeledEditDevNumber->selectAll();
    QTest::keyClicks(w.LabeledEditDevNumber, "17");
  }
  EXPECT_TRUE(warnings.Texts.empty()) << warnings.Texts.front();
  EXPECT_EQ(Slurp(config / "Ostrilo.ini").rfind("[Сеть]\nНомер порта=1\n", 0), 0u) << Slurp(config / "Ostrilo.ini");

  fs::current_path(root_ / "start2");
  TFormMain again;
  EXPECT_EQ(again.LabeledEditDevNumber->text(), "17");
  EXPECT_EQ(FilesIn(root_ / "start2"), std::vector<std::string>{});
}

// Settings that can be neither found nor made (a file stands where the folder should be): the
// warning, and the program ends.
TEST_F(FirstStartTest, WarnsWhenTheSettingsCannotBeMade) {
  std::ofstream(root_ / "blocked") << "not a folder";
  ScopedEnv o("OSTRILO_CONFIG_DIR", (root_ / "blocked" / "ostrilo").c_str());
  fs::current_path(root_ / "start1");
  testline::WarningRecorder warnings;
  TFormMain w;
  EXPECT_TRUE(w.ConfigMissing());
  EXPECT_EQ(warnings.Texts, std::vector<std::string>{"Ошибка конфикурационного файла!\nПереустановите программу."});
}

// Before any read the chart lists the channels of the default layout, not the series' names, and
// its date fields show today rather than the day the calendar counts from.
TEST_F(FirstStartTest, TheEmptyChartShowsChannelNamesAndToday) {
  ScopedEnv o("OSTRILO_CONFIG_DIR", (root_ / "cfg").c_str());
  fs::current_path(root_ / "start1");
  TFormMain w;
  w.resize(1000, 700);
  w.show();
  w.PageControl->setCurrentIndex(2);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.grab();  // the chart has drawn: its after-draw event has run
  ASSERT_EQ(w.Core->Chart->SeriesCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SeriesTitleOrName(w.Core->Chart->Series(i)), QStringLiteral("Канал %1").arg(i + 1));
  }
  const QDate today = QDate::currentDate();
  for (QDateEdit* date : {w.DateTimePickerChartStartDate, w.DateTimePickerChartStopDate}) {
    SCOPED_TRACE(date->objectName().toStdString());
    EXPECT_GE(date->date(), today.addDays(-1));
    EXPECT_LE(date->date(), today);
  }
  // The toolbar's hint and its buttons' hints are in Russian like the rest of the window.
  EXPECT_EQ(w.ChartToolBar->Label()->text(),
            QStringLiteral("Нажмите Левую кнопку для приближения, Правую кнопку для скролла"));
  const std::pair<const char*, const char*> hints[] = {
      {"KivNormal", "Нормально"}, {"KivRotate", "Вращение"}, {"KivMove", "Двигать"}, {"KivZoom", "Приближение"},
      {"KivEdit", "Редактирование"}, {"KivPrint", "Печать"}, {"KivCopy", "Копировать"}, {"KivSave", "Сохранить"}};
  for (const auto& [button, hint] : hints) {
    auto* b = w.ChartToolBar->findChild<QToolButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(hint)) << button;
  }
  const fs::path shot = fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window" / "first-start-chart.png";
  EXPECT_TRUE(w.grab().save(QString::fromStdString(shot.string())));
}

// The program itself on a virtual X display, as a new user starts it: an empty home, no settings
// variables, an empty working folder. The window reaches the display, the settings folder is made
// in the home and nothing lands in the working folder.
TEST_F(FirstStartTest, TheProgramOpensItsWindowOnAVirtualDisplay) {
  const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
  if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed (Debian packages xvfb and xauth)";
  const fs::path home = root_ / "home", work = root_ / "start1", frame = root_ / "frame.png";
  fs::create_directories(home);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"OSTRILO_CONFIG_DIR", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
    env.remove(name);
  env.insert("HOME", QString::fromStdString(home.string()));
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("OSTRILO_FIRST_FRAME", QString::fromStdString(frame.string()));
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(work.string()));
  p.start(xvfb, {"-a", "-s", "-screen 0 1280x1024x24", OSTRILO_PROGRAM});
  ASSERT_TRUE(p.waitForFinished(120000)) << "the program did not end";
  const std::string out = p.readAllStandardOutput().toStdString(), err = p.readAllStandardError().toStdString();
  ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
  ASSERT_EQ(p.exitCode(), 0) << "exit code " << p.exitCode() << "\n" << out << err;
  EXPECT_NE(out.find(" on xcb"), std::string::npos) << out;

  // What the display shows of the window: a real picture, not an empty or one-colour area.
  QImage shot(QString::fromStdString(frame.string()));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GE(shot.width(), 400);
  EXPECT_GE(shot.height(), 300);
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 8) << "the window drew hardly anything";
  shot.save(QString::fromStdString((fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window" / "first-start-xvfb.png").string()));

  const fs::path config = home / ".config" / "ostrilo";
  EXPECT_EQ(FilesIn(config), std::vector<std::string>{"Ostrilo.ini"});
  EXPECT_EQ(FilesIn(work), std::vector<std::string>{});
}

// The batch mode reads the layouts of the folder it runs in but makes none, and never makes the
// settings file: the settings folder stays as it was (here: not there at all), and the program
// runs from anywhere.
TEST_F(WindowTest, BatchRunLeavesTheSettingsFolderAlone) {
  const fs::path config = dir_ / "cfg";
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("OSTRILO_CONFIG_DIR", QString::fromStdString(config.string()));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(dir_.string()));
  p.start(OSTRILO_PROGRAM, {QStringLiteral("COM%1").arg(line_->Com()), "115200", "8", "n", "1", "1", "TXT",
                            QString::fromStdString((dir_ / "v6.txt").string()), "READ_VOLUME", "6"});
  ASSERT_TRUE(p.waitForFinished(120000));
  const std::string err = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitCode(), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_FALSE(fs::exists(config));
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"Ostrilo.ini", "v6.txt"}));
  // Without a layout file the starting chart's seven series, one per channel, hold the golden
  // export's data under the channels' titles, and no warning is written.
  const std::string out = Slurp(dir_ / "v6.txt"), golden = Slurp(OSTRILO_SOURCE_DIR "/tests/viewer_batch/data/volume6.txt");
  const size_t line = out.find('\n');
  ASSERT_NE(line, std::string::npos);
  std::string header;
  for (int i = 1; i <= 7; ++i) header += std::string(i > 1 ? "\t" : "") + "Время\tКанал " + std::to_string(i);
  EXPECT_EQ(out.substr(0, line), header + "\r");
  EXPECT_EQ(out.substr(line), golden.substr(golden.find('\n')));
}

// ---------------------------------------------------------------- the chart in its area

// After every read, load, reset and tab switch the chart fills the area between the toolbar and
// the scroll bar: a layout file's saved position and size must not move the chart's window.
TEST_F(WindowTest, TheChartFillsItsAreaAfterEveryReadLoadAndReset) {
  auto w = Open();
  w->resize(1100, 720);
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  w->PageControl->setCurrentIndex(2);
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen);
  QWidget* host = w->ChartHostWidget;
  TChart* chart = w->Core->Chart.get();
  const fs::path shots = fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window";

  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    QApplication::processEvents();
    const QRect toolbar = w->ChartToolBar->geometry(), scroll = w->ChartScrollBar1->geometry();
    const QRect area(0, toolbar.bottom() + 1, host->parentWidget()->width(), scroll.top() - toolbar.bottom() - 1);
    EXPECT_EQ(host->geometry(), area);
    EXPECT_EQ(QRect(chart->Left(), chart->Top(), chart->Width(), chart->Height()), area);
    // In pixels: a chart painted yellow reaches the far corner of its area and leaves the toolbar
    // as it was.
    chart->SetColor(clYellow);
    const QImage shot = w->grab().toImage();
    shot.save(QString::fromStdString((shots / ("chart-area-" + step + ".png")).string()));
    const QPoint corner = host->mapTo(w.get(), QPoint(area.width() - 4, area.height() - 4));
    const QPoint bar = w->ChartToolBar->mapTo(w.get(), QPoint(3, toolbar.height() / 2));
    EXPECT_EQ(shot.pixelColor(corner), QColor(Qt::yellow));
    EXPECT_NE(shot.pixelColor(bar), QColor(Qt::yellow));
  };

  Type(w->LabeledEditVolume, "6");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  ASSERT_GT(chart->Series(0)->Count(), 0);
  check("volume6");

  const Golden g = Volume6();
  const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
  const QDateTime from = zero.addSecs(qint64(std::llround(g.firstX * 86400)));
  const QDateTime to = zero.addSecs(qint64(std::llround(g.lastX * 86400)));
  w->DateTimePickerArchiveStartDate->setDate(from.date());
  w->DateTimePickerArchiveStartTime->setTime(from.time());
  w->DateTimePickerArchiveStopDate->setDate(to.date());
  w->DateTimePickerArchiveStopTime->setTime(to.time());
  Click(w->findChild<QPushButton*>("ButtonReadCustomTimeRange"));
  ASSERT_GT(chart->Series(0)->Count(), 0);
  check("range");

  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  check("volume6-again");

  Click(w->ButtonResetChartParam);
  check("reset");

  w->PageControl->setCurrentIndex(0);
  w->resize(1000, 650);
  QApplication::processEvents();
  w->PageControl->setCurrentIndex(2);
  check("tab-switch");

  const QString file = QString::fromStdString((dir_ / "saved.kiv").string());
  SaveChartToFile(chart, file, true, false);
  w->resize(1100, 720);
  QApplication::processEvents();
  w->LoadChartFile(file);
  check("chart-file");
}

// ---------------------------------------------------------------- date and time fields

// Dates and times typed into the fields are taken, whatever the locale's own date form, and the
// chart's fields keep a typed value when the chart repaints.
TEST_F(WindowTest, TypedDatesAndTimesAreTaken) {
  auto w = Open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  auto typeInto = [](QAbstractSpinBox* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
  };
  w->PageControl->setCurrentIndex(1);
  // Typed over the whole field, or from a click before its first digit.
  struct Case {
    const char* typed;
    QDate date;
    QTime time;
  };
  const Case cases[] = {
      {"15.03.2024", QDate(2024, 3, 15), {}}, {"15032024", QDate(2024, 3, 15), {}},
      {"5.3.2024", QDate(2024, 3, 5), {}},    {"07:08:09", {}, QTime(7, 8, 9)},
      {"7:8:9", {}, QTime(7, 8, 9)},          {"235958", {}, QTime(23, 59, 58)},
  };
  for (bool all : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (all ? " over all" : " from the start"));
      QDateEdit* date = w->DateTimePickerArchiveStartDate;
      QTimeEdit* time = w->DateTimePickerArchiveStartTime;
      date->setDate(QDate(2026, 12, 12));
      time->setTime(QTime(12, 34, 56));
      QAbstractSpinBox* field = c.date.isValid() ? static_cast<QAbstractSpinBox*>(date) : time;
      field->setFocus();
      if (all) {
        field->selectAll();
      } else {
        auto* line = field->findChild<QLineEdit*>();
        line->deselect();
        line->setCursorPosition(0);
      }
      QTest::keyClicks(field, c.typed);
      QTest::keyClick(field, Qt::Key_Tab);
      if (c.date.isValid()) { EXPECT_EQ(date->date().toString(Qt::ISODate), c.date.toString(Qt::ISODate)); }
      if (c.time.isValid()) { EXPECT_EQ(time->time().toString(), c.time.toString()); }
    }
  }

  // The chart after a read: a typed span survives repaints and is what "Установить масштаб" sets.
  Click(w->ButtonOpenClosePort);
  Type(w->LabeledEditVolume, "6");
  Click(w->findChild<QPushButton*>("ButtonReadCustomVolume"));
  w->PageControl->setCurrentIndex(2);
  w->grab();
  const QDate day = w->DateTimePickerChartStartDate->date();
  ASSERT_TRUE(day.isValid());
  ASSERT_GT(day.year(), 2000);
  const QString dayText = day.toString("dd.MM.yyyy");
  typeInto(w->DateTimePickerChartStartDate, dayText);
  typeInto(w->DateTimePickerChartStartTime, "01:02:03");
  typeInto(w->DateTimePickerChartStopDate, day.addDays(1).toString("dd.MM.yyyy"));
  typeInto(w->DateTimePickerChartStopTime, "04:05:06");
  w->Core->Chart->Invalidate();
  w->grab();
  EXPECT_EQ(w->DateTimePickerChartStartTime->time(), QTime(1, 2, 3));
  EXPECT_EQ(w->DateTimePickerChartStopDate->date(), day.addDays(1));
  Click(w->ButtonChartSetTimeScale);
  TChartAxis* axis = w->Core->Chart->BottomAxis();
  EXPECT_NEAR(axis->Minimum(), EncodeDate(day.year(), day.month(), day.day()) + EncodeTime(1, 2, 3, 0), 1e-6);
  EXPECT_NEAR(axis->Maximum(), EncodeDate(day.year(), day.month(), day.day()) + 1 + EncodeTime(4, 5, 6, 0), 1e-6);
}

// The window's texts are Russian, and so are the date fields: the calendar that drops down names
// the months in Russian.
TEST_F(WindowTest, DateFieldsSpeakTheWindowsLanguage) {
  auto w = Open();
  w->show();
  for (QDateEdit* date : {w->DateTimePickerArchiveStartDate, w->DateTimePickerArchiveStopDate,
                          w->DateTimePickerChartStartDate, w->DateTimePickerChartStopDate}) {
    SCOPED_TRACE(date->objectName().toStdString());
    date->setDate(QDate(2024, 3, 14));
    QCalendarWidget* calendar = date->calendarWidget();
    calendar->setSelectedDate(date->date());
    calendar->setCurrentPage(2024, 3);
    auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text().toLower(), QStringLiteral("март")) << month->text().toStdString();
  }
}

}  // namespace
