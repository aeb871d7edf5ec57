// The window at work against the simulated instrument: the chart's time axis after reads, refused
// reads, a time scale set by hand and "show all"; the window answering during a device search and a
// read; what the controls show once the work is done (gauge, cancel button, port list, 3D button);
// and where the toolkit keeps its settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "DevsimLine.h"
#include "EventDelayProbe.h"
#include "KivChart.h"
#include "KivComma.h"
#include "KivPanelHost.h"
#include "KivProcs.h"
#include "Kivrussian.h"
#include "KivScroB.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "Main.h"
#include "Maincore.h"
#include "ScopeGuard.h"
#include "TestPaths.h"
#include "Unitsearchdev.h"
#include "WarningRecorder.h"

namespace {

namespace fs = std::filesystem;

// Address 1: a seven-channel meter with volumes 4, 5 and 6, one after the other; 2 and 3 do not
// answer.
const std::vector<std::string> kMeter = {"--baud", "115200", "--slave",
                                         "1,type=10,seed=7,volumes=3,pages=2,first=4,mask=31", "--slave",
                                         "3,silent"};

class WindowWork : public ::testing::Test {
 protected:
  // The window speaks Russian, as the program does; the tests after this one do not.
  sysutils::ScopeGuard<void (*)()> english_{[] { KivSetEnglish(); }};
  void SetUp() override {
    ASSERT_TRUE(line_.Start(kMeter)) << line_.Error();
    char pattern[] = "/tmp/ostrilo-work-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Chart layouts live in the current directory.
    home_ = fs::current_path();
    fs::current_path(dir_);
    std::ofstream(dir_ / "Ostrilo.ini") << "[Сеть]\nНомер порта=" << line_.Com()
                                       << "\nСкорость обмена=115200\nБит данных=8\nЧётность=0\nСтоп бит=0\n";
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

  std::unique_ptr<TFormMain> Open() {
    auto w = std::make_unique<TFormMain>((dir_ / "Ostrilo.ini").string());
    return w;
  }
  // As a click does, on whichever tab the button is.
  static void Click(QAbstractButton* b) { b->click(); }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  static QPushButton* Button(TFormMain& w, const char* name) { return w.findChild<QPushButton*>(name); }
  static void ReadVolume(TFormMain& w, const QString& volume) {
    Type(w.LabeledEditVolume, volume);
    Click(Button(w, "ButtonReadCustomVolume"));
  }
  static void SetPickers(QDateEdit* date, QTimeEdit* time, double value) {
    const QDateTime t = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(qint64(std::llround(value * 86400)));
    date->setDate(t.date());
    time->setTime(t.time());
  }
  // The first and last time of the read records.
  static std::pair<double, double> Span(TFormMain& w) {
    TChartSeries* s = w.Core->Chart->Series(0);
    return {s->MinXValue(), s->MaxXValue()};
  }
  // Narrows the chart to the middle third of what it shows through its own fields and button.
  static std::pair<double, double> SetMiddleThird(TFormMain& w) {
    const auto [first, last] = Span(w);
    const double a = first + (last - first) / 3, b = last - (last - first) / 3;
    SetPickers(w.DateTimePickerChartStartDate, w.DateTimePickerChartStartTime, a);
    SetPickers(w.DateTimePickerChartStopDate, w.DateTimePickerChartStopTime, b);
    Click(w.ButtonChartSetTimeScale);
    return {a, b};
  }
  // The chart tab as it looks, next to the test executable, for a person to look at.
  static void Shot(TFormMain& w, const std::string& name) {
    w.resize(1000, 700);
    w.PageControl->setCurrentIndex(2);
    w.grab().save(QString::fromStdString(
        (fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window" / ("work-" + name + ".png")).string()));
  }
  static void ExpectWholeSpan(TFormMain& w) {
    w.ChartHostWidget->grab();  // an automatic axis takes its range when drawn
    TChartAxis* axis = w.Core->Chart->BottomAxis();
    const auto [first, last] = Span(w);
    EXPECT_TRUE(axis->Automatic());
    EXPECT_LE(axis->Minimum(), first + 1e-9);
    EXPECT_GE(axis->Maximum(), last - 1e-9);
    EXPECT_LT(axis->Maximum() - axis->Minimum(), (last - first) * 1.5) << "the data fills the axis";
  }

  testline::DevsimProcess line_;
  fs::path dir_, home_;
};

// ---------------------------------------------------------------- the time axis

TEST_F(WindowWork, ALayoutSavedWhileNarrowedShowsLaterReadsWhole) {
  {
    auto w = Open();
    Click(w->ButtonOpenClosePort);
    ReadVolume(*w, "5");
    ASSERT_GT(w->Core->Chart->Series(0)->Count(), 0);
    SetMiddleThird(*w);
    ASSERT_FALSE(w->Core->Chart->BottomAxis()->Automatic());
    Click(w->ButtonSaveChartParam);
  }
  // The next start reads another volume, of another day, into the layout saved narrowed.
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ReadVolume(*w, "6");
  ASSERT_GT(w->Core->Chart->Series(0)->Count(), 0);
  ExpectWholeSpan(*w);
}

TEST_F(WindowWork, ARefusedReadLeavesTheChartAndItsFields) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ReadVolume(*w, "6");
  TChart* chart = w->Core->Chart.get();
  ASSERT_GT(chart->Series(0)->Count(), 0);
  w->ChartHostWidget->grab();  // the chart fields take the span when the chart is drawn
  struct Seen {
    std::vector<int> counts;
    std::vector<bool> active;
    bool axes, legend;
    QDateTime start, stop;
    bool operator==(const Seen&) const = default;
  };
  auto seen = [&] {
    w->ChartHostWidget->grab();
    Seen s{{}, {}, chart->AxisVisible(), chart->Legend()->Visible(),
           QDateTime(w->DateTimePickerChartStartDate->date(), w->DateTimePickerChartStartTime->time()),
           QDateTime(w->DateTimePickerChartStopDate->date(), w->DateTimePickerChartStopTime->time())};
    for (int i = 0; i < chart->SeriesCount(); ++i) {
      s.counts.push_back(chart->Series(i)->Count());
      s.active.push_back(chart->Series(i)->Active());
    }
    return s;
  };
  const Seen before = seen();
  Shot(*w, "before-refused");

  struct Case {
    const char* name;
    std::function<void()> read;
    const char* logged;
  };
  const Case cases[] = {
      {"no such volume", [&] { ReadVolume(*w, "99"); }, "В архиве нет требуемого тома!"},
      {"range backwards",
       [&] {
         SetPickers(w->DateTimePickerArchiveStartDate, w->DateTimePickerArchiveStartTime, 45000.5);
         SetPickers(w->DateTimePickerArchiveStopDate, w->DateTimePickerArchiveStopTime, 45000.25);
         Click(Button(*w, "ButtonReadCustomTimeRange"));
       },
       "В архиве нет данных за указанный период!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.read();
    ASSERT_TRUE(w->MemoReadLog->toPlainText().contains(QString::fromUtf8(c.logged)))
        << w->MemoReadLog->toPlainText().toStdString();
    EXPECT_TRUE(seen() == before);
    Shot(*w, "refused-" + std::to_string(&c - cases));
    // Nothing is under way, nothing half done.
    EXPECT_EQ(w->CGaugePages->value(), 0);
    // Nor behind the chart: shown again from the pages read, it is the same chart, and an export
    // has what it shows.
    Click(w->ButtonResetChartParam);
    EXPECT_TRUE(seen() == before);
    Shot(*w, "refused-reset-" + std::to_string(&c - cases));
    TSeriesDataText text(chart);
    text.SetIncludeHeader(true);
    EXPECT_GT(text.AsString().count(u'\n'), before.counts[0]);
  }
}

// Every series with points lies inside the range of the axis it is drawn against.
void ExpectEverySeriesInItsAxes(TChart* chart) {
  int drawn = 0;
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* s = chart->Series(i);
    if (!s->Active() || s->Count() == 0) continue;
    ++drawn;
    TChartAxis* axis = s->GetVertAxis();
    SCOPED_TRACE(s->Title().toStdString());
    EXPECT_LE(axis->Minimum(), s->MinYValue());
    EXPECT_GE(axis->Maximum(), s->MaxYValue());
  }
  EXPECT_GE(drawn, 2);
  for (TChartAxis* axis : *chart->Axes()) EXPECT_TRUE(axis->Automatic());
}

TEST_F(WindowWork, AZoomSavedInALayoutHidesNoChannelOfLaterReads) {
  {
    auto w = Open();
    Click(w->ButtonOpenClosePort);
    ReadVolume(*w, "5");
    TChart* chart = w->Core->Chart.get();
    ASSERT_GT(chart->Series(0)->Count(), 0);
    w->ChartHostWidget->grab();
    // A zoom box over the upper part of the chart, as a drag draws it: the lower channels leave
    // the view.
    const TRect area = chart->ChartRect();
    const int width = area.Right - area.Left, height = area.Bottom - area.Top;
    chart->ZoomRect(TRect{area.Left + width * 3 / 10, area.Top + height / 20, area.Left + width * 7 / 10,
                          area.Top + height * 2 / 5});
    w->ChartHostWidget->grab();
    ASSERT_FALSE(chart->LeftAxis()->Automatic());
    Shot(*w, "zoom-saved");
    Click(w->ButtonSaveChartParam);
  }
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ReadVolume(*w, "6");
  TChart* chart = w->Core->Chart.get();
  ASSERT_GT(chart->Series(0)->Count(), 0);
  w->ChartHostWidget->grab();
  Shot(*w, "zoom-saved-next-read");
  ExpectEverySeriesInItsAxes(chart);

  // A scale fixed on the value axis (by a layout, a loaded chart or the editor) gives way to "show
  // all" too, after a zoom or without one.
  for (const bool zoom : {false, true}) {
    SCOPED_TRACE(zoom);
    chart->LeftAxis()->SetMinMax(chart->Series(0)->MaxYValue() + 1, chart->Series(0)->MaxYValue() + 2);
    if (zoom) {
      w->ChartHostWidget->grab();
      const TRect area = chart->ChartRect();
      chart->ZoomRect(TRect{area.Left + 10, area.Top + 10, area.Left + 60, area.Top + 60});
    }
    Click(w->ButtonChartShowAll);
    w->ChartHostWidget->grab();
    ExpectEverySeriesInItsAxes(chart);
  }
}

// The chart fields show the times the user set, to the second, in 2D and in 3D, over a volume of
// hours where the chart's scales are coarser than a second.
TEST_F(WindowWork, TheTimeScaleSetIsTheTimeShown) {
  line_.Stop();
  ASSERT_TRUE(line_.Start({"--baud", "115200", "--slave", "1,type=10,seed=7,volumes=1,pages=10,first=4,mask=31,period=7"}))
      << line_.Error();
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ReadVolume(*w, "5");
  TChart* chart = w->Core->Chart.get();
  ASSERT_GT(chart->Series(0)->Count(), 0);
  const auto [first, last] = Span(*w);
  ASSERT_GT(last - first, 1.5 / 24) << "hours of records";
  const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0));
  int tried = 0;
  for (const bool view3d : {false, true}) {
    chart->SetView3D(view3d);
    // Whole minutes and odd seconds inside the span, the way a user types them.
    for (qint64 at = qint64(std::ceil(first * 1440)) * 60 + 60; at + 1200 < qint64(last * 86400); at += 997) {
      SCOPED_TRACE(testing::Message() << (view3d ? "3D " : "2D ") << at);
      const QDateTime a = origin.addSecs(at), b = origin.addSecs(at + 1200);
      w->DateTimePickerChartStartDate->setDate(a.date());
      w->DateTimePickerChartStartTime->setTime(a.time());
      w->DateTimePickerChartStopDate->setDate(b.date());
      w->DateTimePickerChartStopTime->setTime(b.time());
      Click(w->ButtonChartSetTimeScale);
      w->ChartHostWidget->grab();
      ++tried;
      auto shown = [](QDateEdit* date, QTimeEdit* time) {
        return QDateTime(date->date(), time->time()).toString(Qt::ISODate).toStdString();
      };
      EXPECT_EQ(shown(w->DateTimePickerChartStartDate, w->DateTimePickerChartStartTime),
                a.toString(Qt::ISODate).toStdString());
      EXPECT_EQ(shown(w->DateTimePickerChartStopDate, w->DateTimePickerChartStopTime),
                b.toString(Qt::ISODate).toStdString());
    }
    Shot(*w, view3d ? "timescale-3d" : "timescale-2d");
    Click(w->ButtonChartShowAll);
  }
  EXPECT_GE(tried, 10);
}

// A device without a polar presentation is shown as a time chart whatever the check box says: the
// time controls work on it.
TEST_F(WindowWork, ThePolarBoxLeavesATimeChartItsTimeControls) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  if (!w->CheckBoxPolar->isChecked()) Click(w->CheckBoxPolar);
  ASSERT_TRUE(w->Core->PolarCoordinates);
  ReadVolume(*w, "6");
  TChart* chart = w->Core->Chart.get();
  ASSERT_GT(chart->Series(0)->Count(), 0);
  EXPECT_TRUE(chart->Series(0)->XValues()->DateTime());
  auto expectTimeControls = [&] {
    for (QWidget* c : std::initializer_list<QWidget*>{w->GroupBoxChartStart, w->GroupBoxChartStop,
                                                      w->DateTimePickerChartStartDate, w->DateTimePickerChartStopTime,
                                                      w->ButtonChartSetTimeScale, w->ButtonChartShowAll})
      EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
  };
  expectTimeControls();
  w->ChartHostWidget->grab();
  const TRect area = chart->ChartRect();
  chart->ZoomRect(TRect{area.Left + 20, area.Top + 20, area.Left + 120, area.Top + 120});
  expectTimeControls();
  Shot(*w, "polar-box-meter");
  Click(w->ButtonChartShowAll);
  ExpectWholeSpan(*w);

  // A recorder is shown in polar coordinates: the time controls are off, also after a read that
  // brings nothing and leaves that chart.
  w.reset();
  line_.Stop();
  ASSERT_TRUE(line_.Start({"--baud", "115200", "--slave", "1,type=5,seed=3,volumes=2,pages=2,first=4"})) << line_.Error();
  w = Open();
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->CheckBoxPolar->isChecked()) << "kept in the settings file";
  chart = w->Core->Chart.get();
  for (const char* volume : {"5", "9"}) {
    SCOPED_TRACE(volume);
    ReadVolume(*w, volume);
    ASSERT_GT(chart->Series(0)->Count(), 0);
    EXPECT_FALSE(chart->Series(0)->XValues()->DateTime());
    EXPECT_FALSE(w->ButtonChartSetTimeScale->isEnabled());
    EXPECT_FALSE(w->ButtonChartShowAll->isEnabled());
    EXPECT_FALSE(w->GroupBoxChartStart->isEnabled());
  }
  Shot(*w, "polar-box-recorder");
}

// A chart layout that cannot be loaded says so, and the chart it leaves shows the read whole.
TEST_F(WindowWork, ALayoutThatFailsToLoadSaysSoAndLeavesAUsableChart) {
  // A layout that breaks off after its first series: loading it leaves the chart half-built.
  const std::string broken =
      "object Chart: TChart\n  object Series1: TFastLineSeries\n  end\n  object Series2: TNoSuchSeries\n  end\nend\n";
  testline::WarningRecorder warnings;
  auto w = Open();
  { std::ofstream(dir_ / "user_cfg_vantor.kiv") << broken; }
  Click(w->ButtonOpenClosePort);
  ReadVolume(*w, "6");
  TChart* chart = w->Core->Chart.get();
  ASSERT_EQ(warnings.Texts.size(), 1u);
  EXPECT_NE(warnings.Texts[0].find("user_cfg_vantor.kiv"), std::string::npos) << warnings.Texts[0];
  EXPECT_NE(warnings.Texts[0].find("Ошибка загрузки настроек графика"), std::string::npos) << warnings.Texts[0];
  // The chart as far as the load got (the first series re-read, the others kept): every channel
  // read is drawn.
  ASSERT_GE(chart->SeriesCount(), 5);
  int drawn = 0;
  for (int i = 0; i < chart->SeriesCount(); ++i) drawn += chart->Series(i)->Active() && chart->Series(i)->Count() > 0;
  EXPECT_EQ(drawn, 5);
  w->ChartHostWidget->grab();
  ExpectEverySeriesInItsAxes(chart);
  Shot(*w, "layout-failed");

  // A chart file that fails the same way: said, and the read is shown again.
  warnings.Texts.clear();
  const QString file = QString::fromStdString((dir_ / "broken.kiv").string());
  { std::ofstream(file.toStdString()) << broken; }
  w->LoadChartFile(file);
  ASSERT_GE(warnings.Texts.size(), 1u);
  EXPECT_NE(warnings.Texts[0].find("broken.kiv"), std::string::npos) << warnings.Texts[0];
  drawn = 0;
  for (int i = 0; i < chart->SeriesCount(); ++i) drawn += chart->Series(i)->Active() && chart->Series(i)->Count() > 0;
  EXPECT_EQ(drawn, 5);
}

TEST_F(WindowWork, ShowAllUndoesATimeScaleSetByHandOrLoaded) {
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  ReadVolume(*w, "6");
  ASSERT_GT(w->Core->Chart->Series(0)->Count(), 0);
  TChartAxis* axis = w->Core->Chart->BottomAxis();
  // The window places its scroll bar with a range, steps and position of 1; the bar works on
  // the chart's events alone, the window never calls it.
  const TChartScrollBar* bar = w->ChartScrollBar1;
  EXPECT_EQ(bar->Chart(), w->Core->Chart.get());
  EXPECT_EQ(bar->Axis(), sbDefault);
  for (int v : {bar->Min(), bar->Max(), bar->Position(), bar->SmallChange(), bar->LargeChange()}) EXPECT_EQ(v, 1);

  const auto [a, b] = SetMiddleThird(*w);
  EXPECT_NEAR(axis->Minimum(), a, 1.0 / 86400);
  EXPECT_NEAR(axis->Maximum(), b, 1.0 / 86400);
  Shot(*w, "timescale");

  Click(w->ButtonChartShowAll);
  ExpectWholeSpan(*w);
  Shot(*w, "showall");

  // A chart saved while narrowed opens narrowed; "show all" shows it whole.
  SetMiddleThird(*w);
  const QString file = QString::fromStdString((dir_ / "narrow.kiv").string());
  SaveChartToFile(w->Core->Chart.get(), file, true, false);
  auto again = Open();
  again->LoadChartFile(file);
  ASSERT_FALSE(again->Core->Chart->BottomAxis()->Automatic());
  Click(again->ButtonChartShowAll);
  ExpectWholeSpan(*again);
}

// ---------------------------------------------------------------- a window that answers

// The longest a posted event waits while the window searches a line where two addresses never
// answer (each costing every attempt's wait) and reads a volume. The budget is 100 ms (measured in
// bench/); far above it the window plainly hangs.
TEST_F(WindowWork, TheWindowAnswersDuringASearchAndARead) {
  auto w = Open();
  w->show();
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen);
  Type(w->LabeledEditStopAddress, "3");
  TEventDelayProbe probe;
  probe.Start();
  Click(w->ButtonSearch);
  ReadVolume(*w, "6");
  const double longest = probe.Stop();
  EXPECT_TRUE(w->MemoSearch->toPlainText().contains(QString::fromUtf8("Всего найдено приборов: 1.")))
      << w->MemoSearch->toPlainText().toStdString();
  ASSERT_GT(w->Core->Chart->Series(0)->Count(), 0);
  EXPECT_GT(probe.Delivered(), 10);
  EXPECT_LT(longest, 500.0);
}

TEST_F(WindowWork, StoppingASearchEndsItAfterTheAddressUnderWay) {
  auto w = Open();
  w->show();
  Click(w->ButtonOpenClosePort);
  Type(w->LabeledEditStartAddress, "2");
  Type(w->LabeledEditStopAddress, "247");
  // Pressed while the first silent address is being waited for: that address is still listed.
  bool pressed = false;
  QTimer::singleShot(300, [&] {
    pressed = true;
    Click(w->ButtonSearch);
  });
  Click(w->ButtonSearch);
  ASSERT_TRUE(pressed);
  const QStringList lines = w->MemoSearch->toPlainText().split('\n');
  EXPECT_EQ(lines, (QStringList{QString::fromUtf8("Начат поиск приборов..."), QString::fromUtf8("Адрес 2 - нет."),
                                QString::fromUtf8("Всего найдено приборов: 0.")}));
  EXPECT_TRUE(SearchIdle);
  EXPECT_TRUE(w->ActionReadAllArchive->isEnabled());
}

// ---------------------------------------------------------------- states after the work

TEST_F(WindowWork, TheGaugeFollowsTheWorkAndCancelStaysUsable) {
  auto w = Open();
  // "Отмена" is usable throughout, with or without work to cancel.
  EXPECT_TRUE(w->ButtonStop->isEnabled());
  EXPECT_EQ(w->ButtonStop->text(), QString::fromUtf8("Отмена"));
  Click(w->ButtonOpenClosePort);
  EXPECT_TRUE(w->ButtonStop->isEnabled());

  bool cancelDuring = false;
  int gaugeDuring = 0;
  const TArchivePump pump = w->Core->Archive->Pump;
  w->Core->Archive->Pump = [&](uint32_t done, uint32_t total) {
    pump(done, total);
    cancelDuring = cancelDuring || w->ButtonStop->isEnabled();
    gaugeDuring = std::max(gaugeDuring, w->CGaugePages->value());
  };
  Click(Button(*w, "ButtonArchiveInfo"));
  ASSERT_TRUE(w->MemoReadLog->toPlainText().contains(QString::fromUtf8("Анализ архива окончен.")))
      << w->MemoReadLog->toPlainText().toStdString();
  EXPECT_TRUE(cancelDuring);
  EXPECT_GT(gaugeDuring, 0);
  EXPECT_EQ(w->CGaugePages->value(), 0);
  EXPECT_TRUE(w->ButtonStop->isEnabled());

  // Cancel stops a read as its stop action does.
  w->Core->Archive->Pump = [&](uint32_t done, uint32_t total) {
    pump(done, total);
    if (done == 3) Click(w->ButtonStop);
  };
  Click(Button(*w, "ButtonReadAllArchive"));
  EXPECT_EQ(w->MemoReadLog->toPlainText().count(QString::fromUtf8("Страница: ")), 3)
      << w->MemoReadLog->toPlainText().toStdString();
  EXPECT_EQ(w->CGaugePages->value(), 0);
  EXPECT_TRUE(w->ButtonStop->isEnabled());
}

// Once the read log has shown a volume, the program's dates and times take the log's form for the
// rest of the run: a time axis labels its hours with seconds.
TEST_F(WindowWork, AVolumeLineSetsTheProgramsDateForm) {
  const std::string shortDate = FormatSettings.ShortDateFormat;
  auto w = Open();
  Click(w->ButtonOpenClosePort);
  EXPECT_NE(FormatSettings.ShortDateFormat, "dd/mm/yy");
  EXPECT_EQ(DateTimeDefaultFormat(0.01), QStringLiteral("hh:nn"));
  Click(Button(*w, "ButtonArchiveInfo"));
  ASSERT_TRUE(w->MemoReadLog->toPlainText().contains(QString::fromUtf8("Том №"))) << w->MemoReadLog->toPlainText().toStdString();
  EXPECT_EQ(FormatSettings.ShortDateFormat, "dd/mm/yy");
  EXPECT_EQ(FormatSettings.ShortTimeFormat, "hh:nn:ss");
  EXPECT_EQ(FormatSettings.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(DateTimeDefaultFormat(0.01), QStringLiteral("hh:nn:ss"));
  EXPECT_EQ(DateTimeDefaultFormat(2), QStringLiteral("dd/mm/yy"));
  // And so they stay, whatever comes after.
  ReadVolume(*w, "99");
  EXPECT_EQ(FormatSettings.ShortTimeFormat, "hh:nn:ss");
  w.reset();
  EXPECT_EQ(FormatSettings.ShortDateFormat, shortDate);
}

// "Отмена" stops archive reads only: a device search runs on until its own button is pressed again.
TEST_F(WindowWork, CancelLeavesADeviceSearchRunning) {
  auto w = Open();
  w->show();
  Click(w->ButtonOpenClosePort);
  Type(w->LabeledEditStartAddress, "2");
  Type(w->LabeledEditStopAddress, "3");
  bool pressed = false;
  QTimer::singleShot(300, [&] {
    pressed = true;
    Click(w->ButtonStop);
  });
  Click(w->ButtonSearch);
  ASSERT_TRUE(pressed);
  const QStringList lines = w->MemoSearch->toPlainText().split('\n');
  EXPECT_EQ(lines, (QStringList{QString::fromUtf8("Начат поиск приборов..."), QString::fromUtf8("Адрес 2 - нет."),
                                QString::fromUtf8("Адрес 3 - нет."), QString::fromUtf8("Всего найдено приборов: 0.")}));
  EXPECT_TRUE(SearchIdle);
}

TEST_F(WindowWork, ThePortListIsFilledAtStart) {
  auto w = Open();
  QComboBox* ports = w->ComboBoxPortNumber;
  auto entry = [&](uint16_t com) {
    for (int i = 0; i < ports->count(); ++i)
      if (PortOfListText(ports->itemText(i)) == com) return ports->itemText(i);
    return QString();
  };
  EXPECT_EQ(ports->currentText(), QStringLiteral("COM%1").arg(line_.Com()));

  // The list is the one made at start: dropping it down does not fill it again.
  testline::DevsimProcess later;
  ASSERT_TRUE(later.Start({"--baud", "115200", "--slave", "1,type=5"})) << later.Error();
  const int count = ports->count();
  ports->showPopup();
  ports->hidePopup();
  EXPECT_TRUE(entry(later.Com()).isEmpty()) << entry(later.Com()).toStdString();
  EXPECT_EQ(ports->count(), count);
  EXPECT_EQ(PortOfListText(ports->currentText()), line_.Com()) << "the chosen port stays chosen";

  // The instrument goes away under a read (the port stays open) and comes back: the port closed
  // and opened again is there again.
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen);
  const uint16_t com = line_.Com();
  line_.Stop();
  ::testing::internal::CaptureStderr();
  ReadVolume(*w, "6");
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(w->Core->PortOpen);
  Click(w->ButtonOpenClosePort);
  ASSERT_FALSE(w->Core->PortOpen);
  testline::DevsimProcess back(com);
  ASSERT_TRUE(back.Start(kMeter)) << back.Error();
  Click(w->ButtonOpenClosePort);
  ASSERT_TRUE(w->Core->PortOpen) << w->StatusPanel->text().toStdString();
  EXPECT_EQ(ports->currentText(), QStringLiteral("COM%1").arg(com));
}

// ---------------------------------------------------------------- settings

TEST_F(WindowWork, TheToolkitsSettingsGoToTheSettingsFolder) {
  auto w = Open();
  KivSaveIntegerOption(QStringLiteral("SettingsFolderProbe"), 17);
  {
    // A file dialog remembers its folder and sidebar when it goes.
    QFileDialog dialog(w.get());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(QString::fromStdString(dir_.string()));
  }
  EXPECT_EQ(KivReadIntegerOption(QStringLiteral("SettingsFolderProbe"), 0), 17);
  EXPECT_TRUE(fs::exists(dir_ / "Orvane Software" / "Kivgraf Pro.conf"));
  EXPECT_TRUE(fs::exists(dir_ / "QtProject.conf"));
}

}  // namespace
