// The main window as a user meets it without an instrument: times typed the way fingers type
// them, the colours and labels of the empty and filled chart, the texts and formats of the Russian
// window, and the geometry of the window and its dialogs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "ChartdisplayHost.h"
#include "Commandlineparser.h"
#include "DateTime.h"
#include "Ink.h"
#include "KivAxisIncr.h"
#include "KivChart.h"
#include "KivToolsGallery.h"
#include "Comport.h"
#include "ModalDialog.h"
#include "Portdialog.h"
#include "ScopeGuard.h"
#include "TestPaths.h"
#include "KivChartGrid.h"
#include "KivComma.h"
#include "FloatText.h"
#include "FormatSettings.h"
#include "DateText.h"
#include "KivLisB.h"
#include "KivPanelHost.h"
#include "Kivrussian.h"
#include "KivSeries.h"
#include "Main.h"
#include "Maincore.h"

namespace {

namespace fs = std::filesystem;

// A window on its own settings folder, started from an empty working folder.
class WindowLookTest : public ::testing::Test {
 protected:
  // The window speaks Russian, as the program does; the tests after this one do not.
  sysutils::ScopeGuard<void (*)()> english_{[] { KivSetEnglish(); }};
  void SetUp() override {
    char pattern[] = "/tmp/ostrilo-look-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "work");
    home_ = fs::current_path();
    fs::current_path(root_ / "work");
    if (const char* old = getenv("OSTRILO_CONFIG_DIR")) oldConfig_ = old;
    setenv("OSTRILO_CONFIG_DIR", (root_ / "cfg").c_str(), 1);
  }
  void TearDown() override {
    if (oldConfig_.empty())
      unsetenv("OSTRILO_CONFIG_DIR");
    else
      setenv("OSTRILO_CONFIG_DIR", oldConfig_.c_str(), 1);
    fs::current_path(home_);
    fs::remove_all(root_);
  }
  std::unique_ptr<TFormMain> Open() {
    auto w = std::make_unique<TFormMain>();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }

  fs::path root_, home_;
  std::string oldConfig_;
};

// ---------------------------------------------------------------- typed times

// Types text as a keyboard sends it: a character that needs Shift on the common layouts comes
// after a press of Shift itself, and with Shift held.
void TypeAsFingers(QWidget* field, const QString& text) {
  static const QString shifted = QStringLiteral(":?!\"%*()_+<>|");
  for (const QChar c : text) {
    const bool shift = shifted.contains(c);
    if (shift) QTest::keyPress(field, Qt::Key_Shift);
    QTest::keyClick(field, c.toLatin1(), shift ? Qt::ShiftModifier : Qt::NoModifier);
    if (shift) QTest::keyRelease(field, Qt::Key_Shift);
  }
}

// Every way of typing a time over the whole field, or from the field's start, gives that time;
// a date typed with any separator gives that date.
TEST_F(WindowLookTest, EveryWayOfTypingATimeGivesThatTime) {
  auto w = Open();
  w->PageControl->setCurrentIndex(1);
  struct Case {
    const char* typed;
    QTime time;
  };
  const Case times[] = {
      {"16:00:00", QTime(16, 0, 0)}, {"16.00.00", QTime(16, 0, 0)}, {"160000", QTime(16, 0, 0)},
      {"7:8:9", QTime(7, 8, 9)},     {"7.8.9", QTime(7, 8, 9)},     {"16 05 07", QTime(16, 5, 7)},
      {"1-2-3", QTime(1, 2, 3)},     {"09:05:00", QTime(9, 5, 0)},  {"23:59:58", QTime(23, 59, 58)},
  };
  QTimeEdit* time = w->DateTimePickerArchiveStartTime;
  for (bool all : {true, false}) {
    for (const Case& c : times) {
      SCOPED_TRACE(std::string(c.typed) + (all ? " over all" : " from the start"));
      time->setTime(QTime(12, 34, 56));
      time->setFocus();
      auto* line = time->findChild<QLineEdit*>();
      if (all) {
        time->selectAll();
      } else {
        line->deselect();
        line->setCursorPosition(0);
      }
      TypeAsFingers(time, c.typed);
      QTest::keyClick(time, Qt::Key_Tab);
      EXPECT_EQ(time->time().toString().toStdString(), c.time.toString().toStdString());
    }
  }
  QDateEdit* date = w->DateTimePickerArchiveStartDate;
  for (const char* typed : {"15.03.2024", "15/03/2024", "15-3-2024", "15 03 2024", "15032024"}) {
    SCOPED_TRACE(typed);
    date->setDate(QDate(2026, 12, 12));
    date->setFocus();
    date->selectAll();
    TypeAsFingers(date, typed);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(date->date().toString(Qt::ISODate).toStdString(), "2024-03-15");
  }
}

// ---------------------------------------------------------------- chart colours

// No channel of the viewer's layouts takes a colour lost on what it is drawn on: the chart's back
// on the screen, or the white of paper, legend and channel list.
TEST_F(WindowLookTest, NoChannelTakesTheChartsBackColour) {
  auto w = Open();
  w->PageControl->setCurrentIndex(2);
  for (int device : {0, 5, 10}) {
    SCOPED_TRACE(device);
    w->Core->Display.reset();
    w->Core->Display = CreateChartDisplay(device, w->Core->ChartHost.get(), w->Core->Archive.get());
    TChart* chart = w->Core->Chart.get();
    // The colour behind the series as it comes out on the screen: the middle of the empty chart.
    const QImage shot = w->ChartHostWidget->grab().toImage();
    const TRect r = chart->ChartRect();
    const QRgb screen = shot.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2) & RGB_MASK;
    ASSERT_GE(chart->SeriesCount(), device == 5 ? 2 : 7);
    for (QRgb back : {screen, qRgb(255, 255, 255) & RGB_MASK}) {
      for (int i = 0; i < chart->SeriesCount(); ++i) {
        // Some channel of the colour apart from the back's, or the line is all but lost on it.
        const QColor c = ColorToQColor(chart->Series(i)->GetSeriesColor());
        const int apart = std::max({std::abs(c.red() - qRed(back)), std::abs(c.green() - qGreen(back)),
                                    std::abs(c.blue() - qBlue(back))});
        EXPECT_GE(apart, 32) << "series " << i << " " << c.name().toStdString() << " on "
                             << QColor(back).name().toStdString();
      }
    }
  }
}

// ---------------------------------------------------------------- Russian window

// The dates and numbers the window shows follow the machine's locale: opening the window changes
// none of the program's formats.
TEST_F(WindowLookTest, DatesAndNumbersFollowTheMachinesLocale) {
  ScopedFormatSettings machine([](TFormatSettings& fs) {
    fs.DecimalSeparator = ".";
    fs.ThousandSeparator = ",";
    fs.DateSeparator = "-";
    fs.ShortDateFormat = "mm/dd/yyyy";
    fs.LongTimeFormat = "hh:nn:ss";
  });
  auto w = Open();
  TChartSeries* series = w->Core->Chart->Series(0);
  series->XValues()->SetDateTime(true);
  series->AddXY(EncodeDate(2024, 3, 14) + EncodeTime(9, 30, 0, 0), 1100);
  TChartGrid grid;
  grid.SetChart(w->Core->Chart.get());
  QStringList texts;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 3; ++row) texts << grid.GetEditText(col, row);
  EXPECT_TRUE(texts.contains(QStringLiteral("03-14-2024 09:30:00"))) << texts.join(" | ").toStdString();
  EXPECT_EQ(FormatFloat("#,##0.###", 1100.5), "1,100.5");
  EXPECT_EQ(FormatDateTime("ddddd", EncodeDate(2024, 3, 14)), "03-14-2024");
}

// The meter's chart on the chart tab, holding what a read of 14:43-18:16 gives each channel.
TChart* ShowARead(TFormMain* w) {
  w->PageControl->setCurrentIndex(2);
  w->Core->Display.reset();
  w->Core->Display = CreateChartDisplay(10, w->Core->ChartHost.get(), w->Core->Archive.get());
  TChart* chart = w->Core->Chart.get();
  const double start = EncodeDate(2024, 3, 14) + EncodeTime(14, 43, 0, 0);
  const double stop = EncodeDate(2024, 3, 14) + EncodeTime(18, 16, 0, 0);
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* series = chart->Series(i);
    series->XValues()->SetDateTime(true);
    for (double t = start; t <= stop; t += 60.0 / 86400) series->AddXY(t, 100 * i + (t - start) * 1000);
  }
  return chart;
}

// The bottom axis of a read in 2D, at the window's first size and narrower: each time label
// stands apart from the next ("09:30 09:45", never "09:3009:45").
TEST_F(WindowLookTest, TimeLabelsNeverRunTogether) {
  auto w = Open();
  TChart* chart = ShowARead(w.get());
  chart->SetView3D(false);
  for (int width : {1000, 900, 800, 1200, 1400}) {
    SCOPED_TRACE(width);
    w->resize(width, 700);
    QApplication::processEvents();
    const QImage shot = w->ChartHostWidget->grab().toImage();
    TChartAxis* axis = chart->BottomAxis();
    const std::vector<int> labels = axis->TickPositions;
    ASSERT_GE(labels.size(), 3u);
    const int x0 = *std::min_element(labels.begin(), labels.end()) - 40;
    const int x1 = *std::max_element(labels.begin(), labels.end()) + 40;
    const QRgb back = shot.pixel(2, axis->LabelsPos + 4) & RGB_MASK;
    EXPECT_EQ(InkRuns(shot, x0, x1, axis->LabelsPos, axis->LabelsPos + 12, back, 3), int(labels.size()));
  }
}

// A view turned by a rotate drag is drawn at the user's zoom, not shrunk to fit the panel.
TEST_F(WindowLookTest, ATurnedChartKeepsTheZoom) {
  auto w = Open();
  TChart* chart = ShowARead(w.get());
  chart->SetView3D(true);
  struct Turn {
    int Rotation, Elevation;
  };
  for (const Turn t : {Turn{345, 345}, Turn{320, 340}, Turn{300, 330}, Turn{20, 350}, Turn{340, 300}}) {
    SCOPED_TRACE(testing::Message() << t.Rotation << "/" << t.Elevation);
    chart->View3DOptions()->SetOrthogonal(false);
    chart->View3DOptions()->SetRotation(t.Rotation);
    chart->View3DOptions()->SetElevation(t.Elevation);
    QApplication::processEvents();
    const QImage shot = w->ChartHostWidget->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const auto* canvas = dynamic_cast<const TKivCanvas3D*>(chart->Canvas());
    ASSERT_NE(canvas, nullptr);
    EXPECT_DOUBLE_EQ(canvas->ScaleFactor, chart->View3DOptions()->Zoom() * 0.01);
  }
}

// ---------------------------------------------------------------- layout

// On first display only the current channel row is marked; the rows below keep the list's colour
// while the list has the focus.
TEST_F(WindowLookTest, OnlyTheCurrentChannelRowIsMarked) {
  auto w = Open();
  w->PageControl->setCurrentIndex(2);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  TChartListBox* list = w->ChartListBox;
  list->setFocus();
  ASSERT_TRUE(list->hasFocus());
  ASSERT_GE(list->count(), 7);
  list->setCurrentRow(0);
  const QImage shot = list->viewport()->grab().toImage();
  const QColor base = list->palette().color(QPalette::Base);
  auto rowBack = [&](int row) {
    const QRect r = list->visualItemRect(list->item(row));
    return QColor(shot.pixel(r.right() - 2, r.center().y()));
  };
  EXPECT_NE(rowBack(0), base);
  for (int row = 1; row < list->count(); ++row) EXPECT_EQ(rowBack(row), base) << "row " << row;
}

// The toolbar's hint is one line at the label's place (top 12) and starts inside the bar, and at
// the smallest size the window allows every button of the bar is whole.
TEST_F(WindowLookTest, TheToolbarShowsItsHintAndButtonsWhole) {
  auto w = Open();
  w->PageControl->setCurrentIndex(2);
  w->resize(1000, 700);
  QApplication::processEvents();
  QLabel* hint = w->ChartToolBar->Label();
  ASSERT_NE(hint, nullptr);
  ASSERT_FALSE(hint->text().isEmpty());
  const QRect room = hint->geometry();
  EXPECT_EQ(room.y(), 12);
  EXPECT_FALSE(hint->wordWrap());
  EXPECT_LE(room.bottom(), w->ChartToolBar->height() - 1);
  EXPECT_LT(room.x(), w->ChartToolBar->width());
  EXPECT_GE(room.width(), hint->fontMetrics().horizontalAdvance(hint->text()))
      << "the label sizes to its text";

  w->resize(w->minimumSizeHint());
  QApplication::processEvents();
  std::vector<QWidget*> buttons(w->ChartToolBar->OwnedControls().begin(), w->ChartToolBar->OwnedControls().end());
  buttons.push_back(w->SpeedButtonOpenFile);
  for (QWidget* b : buttons) {
    if (b == hint || !b->isVisible()) continue;
    EXPECT_LE(b->geometry().right(), w->ChartToolBar->width() - 1) << b->objectName().toStdString();
  }
}

// Loading and saving charts are reached through the toolbar and the editor, not through keys:
// the usual open and save keys bring up no dialog.
TEST_F(WindowLookTest, TheOpenAndSaveKeysOpenNoDialog) {
  auto w = Open();
  w->PageControl->setCurrentIndex(2);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QStringList dialogs;
  auto restore = sysutils::ScopedAssign(ui::ModalHook, ui::TModalHook([&](QDialog* d) {
    dialogs << d->metaObject()->className();
    return int(QDialog::Rejected);
  }));
  for (const QKeySequence& keys : {QKeySequence(QKeySequence::Open), QKeySequence(QKeySequence::Save)}) {
    SCOPED_TRACE(keys.toString().toStdString());
    QTest::keySequence(w.get(), keys);
    QApplication::processEvents();
  }
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
  // The toolbar's button still opens the chart file dialog.
  QTest::mouseClick(w->SpeedButtonOpenFile, Qt::LeftButton);
  EXPECT_EQ(dialogs, QStringList{"QFileDialog"});
}

// A dialog's title is not cut by the window frame: the dialog is as wide as its title in a bold
// title font, with room for the frame's buttons.
TEST_F(WindowLookTest, DialogTitlesFitTheirDialogs) {
  auto w = Open();
  struct Shown {
    QString title;
    int width = 0, need = 0;
  };
  std::vector<Shown> shown;
  ui::ModalHook = [&](QDialog* d) {
    d->show();
    QApplication::processEvents();
    QFont font = d->font();
    font.setBold(true);
    shown.push_back({d->windowTitle(), d->width(), QFontMetrics(font).horizontalAdvance(d->windowTitle()) + 90});
    d->hide();
    return int(QDialog::Rejected);
  };
  const sysutils::ScopeGuard unhook([] {
    ui::ModalHook = nullptr;
    TComPort::SetCommDialogProc(nullptr, nullptr);
  });
  RegisterPortDialog(w.get());
  w->ActionPortSetup->trigger();
  TAxisIncrement::ChangeIncrement(w.get(), w->Core->Chart->BottomAxis());
  TKivToolsGallery gallery(w.get());
  gallery.FormShow();
  ui::ShowModal(&gallery);
  ASSERT_EQ(shown.size(), 3u);
  for (const Shown& s : shown) {
    EXPECT_FALSE(s.title.isEmpty());
    EXPECT_GE(s.width, s.need) << s.title.toStdString();
  }
}

// The notes on the "Инфо" tab: a disabled memo, greyed as any disabled control, giving the port
// example, the way to the Excel export and the batch grammar with its two examples, which run as
// copied.
TEST_F(WindowLookTest, TheNotesAreAGreyedMemoOfTheUsageTexts) {
  auto w = Open();
  auto* memo = w->findChild<QPlainTextEdit*>("MemoInfo");
  ASSERT_NE(memo, nullptr);
  EXPECT_FALSE(memo->isEnabled());
  const QPalette& p = memo->palette();
  EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
  EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text),
            QApplication::palette(memo).color(QPalette::Disabled, QPalette::Text));
  w->PageControl->setCurrentIndex(3);
  QApplication::processEvents();
  EXPECT_TRUE(w->grab().save(QString::fromStdString(
      (fs::path(OSTRILO_BINARY_DIR) / "tests" / "viewer_window" / "info-notes.png").string())));

  const QString notes = memo->toPlainText();
  for (const char* text : {"(например 115200 / 8 / нет / 1)", "(Графики->Edit->Экспорт->Данные->Excel->Сохранить…)"})
    EXPECT_TRUE(notes.contains(QString::fromUtf8(text))) << text << " not in\n" << notes.toStdString();

  // The grammar and the examples of the batch mode, each after the program's own file name.
  const QString program = QString::fromStdString(std::filesystem::path(OSTRILO_PROGRAM).filename().string());
  const QStringList batch[] = {
      {"<port> <speed> <data-bits> <parity> <stop-bits> <dev addr> <type> <out-file> <cmd> <parameters>", ""},
      {"COM5 9600 8 n 1 1 XLS output.xls read_volume 4", "run"},
      {"COM5 9600 8 n 1 1 TXT output.txt read_time_interval 1982.05.15-18:23:00 1984.05.03-06:45:00", "run"}};
  const QStringList lines = notes.split('\n');
  for (const QStringList& line : batch) {
    SCOPED_TRACE(line[0].toStdString());
    EXPECT_TRUE(lines.contains(program + ' ' + line[0])) << notes.toStdString();
    if (line[1].isEmpty()) continue;
    FILE* out = tmpfile();
    CommandLineParser parser(out);
    EXPECT_EQ(parser.Parse(line[0].toStdString()), 0);
    fclose(out);
  }
}

}  // namespace
