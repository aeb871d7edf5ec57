#include <gtest/gtest.h>

#include "WarningRecorder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "DevsimLine.h"
#include "MessageDialog.h"
#include "Modbus.h"
#include "Modbusengine.h"
#include "Unitsearchdev.h"
#include "Warning.h"

namespace {

class SearchDevTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_.setText("1");
    stop_.setText("247");
  }

  // A line with these slaves; an absent address costs one short attempt.
  void StartLine(const std::vector<std::string>& options) {
    ASSERT_TRUE(sim_.Start(options)) << sim_.Error();
    modbus_ = testline::Connect(sim_.Com(), 1, 0.3f, 0.01f);
    ASSERT_TRUE(modbus_);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const QString& l : memo_.toPlainText().split('\n')) out.push_back(l.toStdString());
    return out;
  }

  testline::WarningRecorder warnings_;
  testline::DevsimProcess sim_;
  std::unique_ptr<TModbus> modbus_;
  QPlainTextEdit memo_;
  QLineEdit start_, stop_;
  QPushButton button_;
  QProgressBar progress_;
};

}  // namespace

TEST(SearchDevNames, ModelTable) {
  struct {
    int code;
    const char* name;
  } cases[] = {{0, "нет"},          {1, "Тирса-7"},       {2, "Неизвестный прибор"}, {5, "Стельван-QX5"},
               {10, "Vantor-K7"},   {17, "Кравт-Б17-ЛМ2"}, {18, "Неизвестный прибор"}, {255, "Неизвестный прибор"}};
  for (auto c : cases) EXPECT_STREQ(TSearchDev::DeviceName(uint8_t(c.code)), c.name) << c.code;
}

TEST_F(SearchDevTest, ListsEveryAddressOfTheRangeAndCountsTheAnswers) {
  StartLine({"--slave", "2,type=5"});
  start_.setText("1");
  stop_.setText("3");
  TSearchDev search(modbus_.get(), &memo_, &start_, &stop_, &button_, &progress_);
  ::testing::internal::CaptureStderr();
  search.Search();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Начат поиск приборов...", "Адрес 1 - нет.", "Адрес 2 - Стельван-QX5.",
                                               "Адрес 3 - нет.", "Всего найдено приборов: 1."}));
  EXPECT_EQ(button_.text().toStdString(), "Найти приборы");
  EXPECT_EQ(progress_.value(), 0);
  EXPECT_TRUE(SearchIdle);
  EXPECT_TRUE(start_.isEnabled());
  EXPECT_TRUE(warnings_.Texts.empty());
}

TEST_F(SearchDevTest, ExceptionAnswerIsAnUnknownDeviceAndCounts) {
  StartLine({"--slave", "1,exception=1"});
  start_.setText("1");
  stop_.setText("1");
  TSearchDev search(modbus_.get(), &memo_, &start_, &stop_, &button_, &progress_);
  ::testing::internal::CaptureStderr();
  search.Search();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Начат поиск приборов...", "Адрес 1 - Неизвестный прибор.",
                                               "Всего найдено приборов: 1."}));
}

TEST_F(SearchDevTest, WrongAddressesAreCorrectedWithAWarning) {
  TModbus modbus;
  struct {
    const char* start;
    const char* stop;
    const char* warning;
    int startAddress, stopAddress;
    const char* startText;
    const char* stopText;
  } cases[] = {
      {"abc", "5", "Ошибка ввода данных в ячейку НАЧАЛЬНЫЙ АДРЕС!", 1, 5, "1", "5"},
      {"0", "5", "Ошибка ввода данных в ячейку НАЧАЛЬНЫЙ АДРЕС!", 1, 5, "1", "5"},
      {"2", "248", "Ошибка ввода данных в ячейку КОНЕЧНЫЙ АДРЕС!", 2, 247, "2", "247"},
      {"   ", "5", "Ошибка ввода данных в ячейку НАЧАЛЬНЫЙ АДРЕС!", 1, 5, "1", "5"},  // blanks are no number
      {"2", " ", "Ошибка ввода данных в ячейку КОНЕЧНЫЙ АДРЕС!", 2, 247, "2", "247"},
      {"", "", nullptr, 1, 247, "", ""},  // empty edits keep the values silently
  };
  for (auto c : cases) {
    warnings_.Texts.clear();
    start_.setText(c.start);
    stop_.setText(c.stop);
    TSearchDev search(&modbus, &memo_, &start_, &stop_, &button_, &progress_);
    EXPECT_EQ(search.StartAddress, c.startAddress) << c.start;
    EXPECT_EQ(search.StopAddress, c.stopAddress) << c.stop;
    EXPECT_EQ(start_.text().toStdString(), c.startText);
    EXPECT_EQ(stop_.text().toStdString(), c.stopText);
    if (c.warning) {
      ASSERT_EQ(warnings_.Texts.size(), 1u) << c.start << " " << c.stop;
      EXPECT_EQ(warnings_.Texts[0], c.warning);
    } else {
      EXPECT_TRUE(warnings_.Texts.empty());
    }
  }
}

TEST_F(SearchDevTest, StopBeforeStartIsRefusedAndTheNextPressSearches) {
  StartLine({"--slave", "5,type=10"});
  start_.setText("10");
  stop_.setText("5");
  TSearchDev search(modbus_.get(), &memo_, &start_, &stop_, &button_, &progress_);
  memo_.setPlainText("old");
  search.Search();
  ASSERT_EQ(warnings_.Texts.size(), 1u);
  EXPECT_EQ(warnings_.Texts[0], "Ошибка ввода! (0<АДРЕС<248)");
  EXPECT_EQ(memo_.toPlainText().toStdString(), "old");
  EXPECT_TRUE(SearchIdle);
  EXPECT_TRUE(start_.isEnabled());
  start_.setText("5");
  ::testing::internal::CaptureStderr();
  search.Search();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Начат поиск приборов...", "Адрес 5 - Vantor-K7.",
                                               "Всего найдено приборов: 1."}));
}

TEST_F(SearchDevTest, SecondPressDuringTheSearchStopsIt) {
  StartLine({"--slave", "1,type=5"});
  start_.setText("1");
  stop_.setText("247");
  TSearchDev search(modbus_.get(), &memo_, &start_, &stop_, &button_, &progress_);
  // The press arrives while the search processes window messages after an address.
  bool pressed = false;
  QObject::connect(&memo_, &QPlainTextEdit::textChanged, [&] {
    if (!pressed && memo_.toPlainText().contains(QString::fromUtf8("Адрес 2 -"))) {
      pressed = true;
      search.Search();
    }
  });
  ::testing::internal::CaptureStderr();
  search.Search();
  ::testing::internal::GetCapturedStderr();
  // The search ends after the address it was asking, with the total line straight after it.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Начат поиск приборов...", "Адрес 1 - Стельван-QX5.", "Адрес 2 - нет.",
                                               "Всего найдено приборов: 1."}));
  EXPECT_TRUE(SearchIdle);
}

// The line going away in the middle of a search: the further addresses do not answer, each after
// its attempts, and the search covers its range.
TEST_F(SearchDevTest, LostLineListsTheFurtherAddressesAsAbsent) {
  StartLine({"--slave", "2,type=5"});
  start_.setText("1");
  stop_.setText("4");
  TSearchDev search(modbus_.get(), &memo_, &start_, &stop_, &button_, &progress_);
  QTimer killer;
  killer.setInterval(1);
  QObject::connect(&killer, &QTimer::timeout, [&] {
    if (memo_.toPlainText().contains(QStringLiteral("Адрес 2 - "))) {
      killer.stop();
      sim_.Stop();
    }
  });
  killer.start();
  ::testing::internal::CaptureStderr();
  search.Search();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Начат поиск приборов...", "Адрес 1 - нет.", "Адрес 2 - Стельван-QX5.",
                                               "Адрес 3 - нет.", "Адрес 4 - нет.", "Всего найдено приборов: 1."}));
  EXPECT_TRUE(modbus_->Engine->Port->IsOpen());
  EXPECT_TRUE(SearchIdle);
}
