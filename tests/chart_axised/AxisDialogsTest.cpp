// The axis increment and range dialogs and the increment text: what they show for plain and
// date-time axes, what their texts give, and that a text they cannot use keeps them open
// with a message instead of reaching the axis.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "AxisEdChart.h"
#include "FormatSettings.h"
#include "KivAxMaxMin.h"
#include "KivAxisIncr.h"
#include "KivConst.h"

namespace {

const TFormatSettings kInvariant = TFormatSettings::Invariant();

struct IncrementTextCase {
  const char* Name;
  bool DateTime;
  bool Exact;
  double Increment;
  const char* Format;
  const char* Expected;
};

class IncrementText : public ::testing::TestWithParam<IncrementTextCase> {};

TEST_P(IncrementText, ShowsTheIncrementAsTheAxisPageDoes) {
  ScopedFormatSettings pin(kInvariant);
  const IncrementTextCase& c = GetParam();
  EXPECT_EQ(GetIncrementText(nullptr, c.DateTime, c.Exact, c.Increment, QString::fromUtf8(c.Format)).toStdString(),
            c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncrementText,
    ::testing::Values(IncrementTextCase{"DayAndAHalf", true, false, 1.5, "", "1 12:00:00"},
                      IncrementTextCase{"OneDayNotExact", true, false, 1, "", "1"},
                      IncrementTextCase{"OneDayExact", true, true, 1, "", "One Day"},
                      IncrementTextCase{"ExactButNoStep", true, true, 1.25, "", "1 06:00:00"},
                      IncrementTextCase{"QuarterDay", true, false, 0.25, "", "06:00:00"},
                      IncrementTextCase{"ZeroIsOneSecond", true, false, 0, "", "00:00:01"},
                      IncrementTextCase{"FormatWithoutDecimals", false, false, 0.1, "0", "0.1"},
                      IncrementTextCase{"FormatKeepsWhatItCan", false, false, 2.5, "0.0", "2.5"},
                      IncrementTextCase{"Grouped", false, false, 1500, "#,##0.###", "1500"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- increment dialog

// Opens the increment dialog of axis and lets act drive it before the answer.
int RunIncrement(TChartAxis* axis, const std::function<void(TAxisIncrement*)>& act) {
  TModalAnswer answer([&act](QDialog* d) {
    auto* dialog = dynamic_cast<TAxisIncrement*>(d);
    EXPECT_NE(dialog, nullptr);
    if (dialog) act(dialog);
    return d->result();
  });
  TAxisIncrement::ChangeIncrement(nullptr, axis);
  return answer.Count;
}

TEST(IncrementDialog, CustomDaysAndTimeOnADateTimeAxis) {
  ScopedFormatSettings pin(kInvariant);
  TAxisEdChart c(20, 3);
  TChartAxis* axis = c.Chart->BottomAxis();
  RunIncrement(axis, [](TAxisIncrement* d) {
    EXPECT_TRUE(d->RBCustom->isChecked());
    EXPECT_FALSE(d->CBExact->isEnabled());
    EXPECT_EQ(d->ECustom->toolTip(), KivMsg_EnterDateTime);
    d->ECustom->setText(QStringLiteral("2 06:00:00"));
    d->BOK->click();
  });
  EXPECT_DOUBLE_EQ(axis->Increment(), 2.25);
  EXPECT_TRUE(axis->ExactDateTime());  // only choosing "Custom" turns it off
}

TEST(IncrementDialog, StandardStepIsExact) {
  TAxisEdChart c(20, 3);
  TChartAxis* axis = c.Chart->BottomAxis();
  RunIncrement(axis, [](TAxisIncrement* d) {
    d->RBStandard->click();
    EXPECT_TRUE(d->CBExact->isChecked());
    EXPECT_FALSE(d->ECustom->isEnabled());
    EXPECT_EQ(d->CBSteps->currentIndex(), 0);  // no step yet: the first
    d->CBSteps->setCurrentIndex(dtOneHour);
    emit d->CBSteps->activated(dtOneHour);
    d->BOK->click();
  });
  EXPECT_DOUBLE_EQ(axis->Increment(), DateTimeStep[dtOneHour]);
  EXPECT_TRUE(axis->ExactDateTime());
}

TEST(IncrementDialog, ExactStandardIncrementShowsItsStep) {
  TAxisEdChart c(20, 3);
  TChartAxis* axis = c.Chart->BottomAxis();
  axis->SetDesiredIncrement(DateTimeStep[dtOneDay]);
  axis->SetExactDateTime(true);
  RunIncrement(axis, [](TAxisIncrement* d) {
    EXPECT_TRUE(d->RBStandard->isChecked());
    EXPECT_EQ(d->CBSteps->currentText(), "One Day");
    EXPECT_TRUE(d->ECustom->text().isEmpty());
    EXPECT_FALSE(d->ECustom->isEnabled());
    // Unchecking "Exact" falls back to a custom increment.
    d->CBExact->click();
    EXPECT_TRUE(d->RBCustom->isChecked());
    EXPECT_FALSE(d->CBExact->isEnabled());
    EXPECT_EQ(d->ECustom->text(), "1");
    d->BCancel->click();
  });
  EXPECT_TRUE(axis->ExactDateTime());
  EXPECT_DOUBLE_EQ(axis->Increment(), 1);
}

TEST(IncrementDialog, PlainAxisShowsOnlyTheNumberMovedUp) {
  TAxisEdChart c;
  TChartAxis* axis = c.Chart->LeftAxis();
  axis->SetDesiredIncrement(2.5);
  RunIncrement(axis, [](TAxisIncrement* d) {
    EXPECT_FALSE(d->RGIncrement->isVisibleTo(d));
    EXPECT_FALSE(d->CBSteps->isVisibleTo(d));
    EXPECT_FALSE(d->CBExact->isVisibleTo(d));
    EXPECT_TRUE(d->RBCustom->isChecked());
    EXPECT_TRUE(d->ECustom->toolTip().isEmpty());
    EXPECT_EQ(d->ECustom->text(), "2.5");
    EXPECT_EQ(d->ECustom->y(), 40);
    EXPECT_EQ(d->LIncrement->y(), 42);  // the label keeps its distance
    EXPECT_EQ(d->ECustom->selectedText(), "2.5");
    d->BCancel->click();
  });
  EXPECT_DOUBLE_EQ(axis->Increment(), 2.5);
}

// A text the axis cannot take leaves the dialog open with a message; the axis stays as it was
// and raises nothing later. The user then mends the text.
TEST(IncrementDialog, RefusedTextsKeepTheDialogOpen) {
  struct Case {
    const char* Text;
    double Span;
  };
  const Case cases[] = {{"abc", 0}, {"1.2.3", 0}, {"x 06:00:00", 3}, {"2 25:00:00", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Text);
    ScopedFormatSettings pin(kInvariant);
    TAxisEdChart c(20, k.Span);
    TChartAxis* axis = c.Chart->BottomAxis();
    axis->SetDesiredIncrement(4);
    TMessageRecorder messages;
    RunIncrement(axis, [&](TAxisIncrement* d) {
      if (k.Span > 0) d->RBCustom->click();
      d->ECustom->setText(QString::fromUtf8(k.Text));
      d->BOK->click();
      EXPECT_NE(d->result(), QDialog::Accepted);
      ASSERT_EQ(messages.Texts.size(), 1u);
      EXPECT_EQ(messages.Texts[0].rfind("Incorrect value. Reason: ", 0), 0u) << messages.Texts[0];
      EXPECT_EQ(messages.Types[0], ui::mtInformation);
      d->ECustom->setText(QStringLiteral("3"));
      d->BOK->click();
    });
    EXPECT_EQ(messages.Texts.size(), 1u);
    EXPECT_DOUBLE_EQ(axis->Increment(), 3);
  }
}

// A custom text on a date-time axis: a blank splits it into days and a time, whatever stands on
// either side; without a blank it is days or a time. What cannot be read keeps the dialog open.
TEST(IncrementDialog, CustomTextsOnADateTimeAxis) {
  struct Case {
    const char* Text;
    double Expected;  // below 0: refused
  };
  const Case cases[] = {{"2", 2},          {"0.5", 0.5}, {"06:00:00", 0.25}, {"2 06:00:00", 2.25},
                        {"1.5 12:00", 2},  {"2 ", -1},   {" 2", -1},         {" 06:00:00", -1},
                        {"2 06:00:00x", -1}, {" ", -1},  {"", -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("'") + k.Text + "'");
    ScopedFormatSettings pin(kInvariant);
    TAxisEdChart c(20, 3);
    TChartAxis* axis = c.Chart->BottomAxis();
    axis->SetDesiredIncrement(4);
    TMessageRecorder messages;
    int result = QDialog::Rejected;
    RunIncrement(axis, [&](TAxisIncrement* d) {
      d->ECustom->setText(QString::fromUtf8(k.Text));
      d->BOK->click();
      result = d->result();
      if (result != QDialog::Accepted) d->BCancel->click();
    });
    if (k.Expected < 0) {
      EXPECT_NE(result, QDialog::Accepted);
      ASSERT_EQ(messages.Texts.size(), 1u);
      EXPECT_EQ(messages.Texts[0].rfind("Incorrect value. Reason: ", 0), 0u) << messages.Texts[0];
      EXPECT_DOUBLE_EQ(axis->Increment(), 4);
    } else {
      EXPECT_EQ(result, QDialog::Accepted);
      EXPECT_TRUE(messages.Texts.empty());
      EXPECT_DOUBLE_EQ(axis->Increment(), k.Expected);
    }
  }
}

// A negative increment is the axis' to refuse: the dialog ends with OK and the refusal goes on
// to the caller (the application's error display) with the axis' own message.
TEST(IncrementDialog, NegativeIncrementIsRefusedByTheAxis) {
  struct Case {
    const char* Text;
    double Span;
  };
  const Case cases[] = {{"-0.5", 0}, {"-1", 3}, {"-1 06:00:00", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Text);
    ScopedFormatSettings pin(kInvariant);
    TAxisEdChart c(20, k.Span);
    TChartAxis* axis = c.Chart->BottomAxis();
    axis->SetDesiredIncrement(4);
    TMessageRecorder messages;
    int result = QDialog::Rejected;
    TModalAnswer answer([&](QDialog* d) {
      auto* dialog = dynamic_cast<TAxisIncrement*>(d);
      if (k.Span > 0) dialog->RBCustom->click();
      dialog->ECustom->setText(QString::fromUtf8(k.Text));
      dialog->BOK->click();
      result = d->result();
      return result;
    });
    try {
      TAxisIncrement::ChangeIncrement(nullptr, axis);
      ADD_FAILURE() << "no refusal";
    } catch (const AxisException& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), KivMsg_AxisIncrementNeg);
    }
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(messages.Texts.empty());
    EXPECT_DOUBLE_EQ(axis->Increment(), 4);
  }
}

// ---------------------------------------------------------------- range dialog

TEST(RangeDialog, DateTimeValuesSplitIntoDateAndTime) {
  ScopedFormatSettings pin(kInvariant);
  TAxisEdChart c(20, 3);
  TChartAxis* axis = c.Chart->BottomAxis();
  struct Case {
    double Value;
    const char* Date;
    const char* Time;
  };
  const Case cases[] = {{0.75, "", "18:00:00"}, {43831.5, "01/01/2020", "12:00:00"}};
  for (const Case& k : cases) {
    axis->SetMinMax(0, 50000);
    axis->SetMaximum(k.Value);
    TModalAnswer answer([&](QDialog* d) {
      auto* dialog = dynamic_cast<TAxisMaxMin*>(d);
      EXPECT_EQ(dialog->EMaximum->text().toStdString(), k.Date);
      EXPECT_EQ(dialog->EMinimum->text().toStdString(), k.Time);
      EXPECT_TRUE(dialog->EMinimum->isVisibleTo(dialog));
      return int(QDialog::Rejected);
    });
    double value = -1;
    EXPECT_FALSE(TAxisMaxMin::AskValue(nullptr, axis, false, value));
    EXPECT_EQ(answer.Count, 1);
    EXPECT_EQ(value, -1);
  }
}

TEST(RangeDialog, ReadsWhatTheUserTyped) {
  ScopedFormatSettings pin(kInvariant);
  struct Case {
    const char* Name;
    double Span;
    const char* First;
    const char* Second;
    double Expected;
  };
  const Case cases[] = {{"number", 0, "12.5", "", 12.5},
                        {"time only", 3, "", "06:00:00", 0.25},
                        {"date and time", 3, "02/01/2020", "18:00", 43832.75}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TAxisEdChart c(20, k.Span);
    TModalAnswer answer([&](QDialog* d) {
      auto* dialog = static_cast<TAxisMaxMin*>(d);
      dialog->EMaximum->setText(QString::fromUtf8(k.First));
      dialog->EMinimum->setText(QString::fromUtf8(k.Second));
      dialog->BOK->click();
      return d->result();
    });
    double value = 0;
    EXPECT_TRUE(TAxisMaxMin::AskValue(nullptr, c.Chart->BottomAxis(), true, value));
    EXPECT_NEAR(value, k.Expected, 1e-9);
  }
}

// The date edit counts as empty only when it holds nothing: blanks are a date that cannot be read.
TEST(RangeDialog, OnlyAnEmptyDateLeavesTheTimeAlone) {
  ScopedFormatSettings pin(kInvariant);
  struct Case {
    const char* Date;
    const char* Time;
    double Expected;  // below 0: refused
  };
  const Case cases[] = {{"", "06:00:00", 0.25},  {"   ", "06:00:00", -1}, {" ", "", -1},
                        {"", "", -1},            {"", " 06:00", 0.25},    {"02/01/2020", "18:00", 43832.75}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("'") + k.Date + "' '" + k.Time + "'");
    TAxisEdChart c(20, 3);
    TMessageRecorder messages;
    int result = QDialog::Rejected;
    TModalAnswer answer([&](QDialog* d) {
      auto* dialog = static_cast<TAxisMaxMin*>(d);
      dialog->EMaximum->setText(QString::fromUtf8(k.Date));
      dialog->EMinimum->setText(QString::fromUtf8(k.Time));
      dialog->BOK->click();
      result = d->result();
      return result == QDialog::Accepted ? result : int(QDialog::Rejected);
    });
    double value = -1;
    EXPECT_EQ(TAxisMaxMin::AskValue(nullptr, c.Chart->BottomAxis(), true, value), k.Expected >= 0);
    if (k.Expected < 0) {
      EXPECT_NE(result, QDialog::Accepted);
      EXPECT_EQ(messages.Texts.size(), 1u);
      EXPECT_EQ(value, -1);
    } else {
      EXPECT_TRUE(messages.Texts.empty());
      EXPECT_NEAR(value, k.Expected, 1e-9);
    }
  }
}

TEST(RangeDialog, PlainAxisAsksOneValueAndRefusesText) {
  TAxisEdChart c;
  TChartAxis* axis = c.Chart->LeftAxis();
  axis->SetMinMax(-3, 7);
  TMessageRecorder messages;
  TModalAnswer answer([&](QDialog* d) {
    auto* dialog = static_cast<TAxisMaxMin*>(d);
    EXPECT_EQ(dialog->windowTitle(), "Minimum Left Axis");
    EXPECT_EQ(dialog->LDate->text(), "Value:");
    EXPECT_EQ(dialog->EMaximum->text(), "-3");
    EXPECT_FALSE(dialog->EMinimum->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->EMaximum->toolTip().isEmpty());
    dialog->EMaximum->setText(QStringLiteral("minus two"));
    dialog->BOK->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    dialog->EMaximum->setText(QStringLiteral("-2"));
    dialog->BOK->click();
    return d->result();
  });
  double value = 0;
  EXPECT_TRUE(TAxisMaxMin::AskValue(nullptr, axis, true, value));
  EXPECT_EQ(value, -2);
  EXPECT_EQ(messages.Texts.size(), 1u);
}

TEST(DateTimeTexts, ReadInTheUserSettings) {
  ScopedFormatSettings pin([](TFormatSettings& fs) {
    fs = TFormatSettings::Invariant();
    fs.ShortDateFormat = "yyyy-mm-dd";
    fs.DateSeparator = "-";
  });
  EXPECT_DOUBLE_EQ(KivStrToDate(QStringLiteral("2020-01-02")), 43832);
  EXPECT_NEAR(KivStrToTime(QStringLiteral("12:30:15.500")), (12 * 3600 + 30 * 60 + 15.5) / 86400.0, 1e-12);
  EXPECT_THROW(KivStrToDate(QStringLiteral("2020-02-30")), EConvertError);
  EXPECT_THROW(KivStrToTime(QStringLiteral("24:00")), EConvertError);
  EXPECT_THROW(KivStrToTime(QStringLiteral("12")), EConvertError);
  EXPECT_DOUBLE_EQ(KivStrToDateTime(QStringLiteral("2020-01-02 06:00")), 43832.25);
  EXPECT_DOUBLE_EQ(KivStrToDateTime(QStringLiteral("1899-12-29 06:00")), EncodeDateTime(1899, 12, 29, 6, 0, 0, 0));
}

}  // namespace
