// The main window as a user meets it without an instrument: times typed the way fingers type
// them, the colours and labels of the empty and filled chart, the texts and formats of the Russian
// window, and the geometry of the window and its dialogs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <filesystem>
#include <memory>
#include <string>

#include "Main.h"
#include "Maincore.h"

namespace {

namespace fs = std::filesystem;

// A window on its own settings folder, started from an empty working folder.
class WindowLookTest : public ::testing::Test {
 protected:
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

}  // namespace
