// The value format dialog: formats taken apart into controls, controls built into formats.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>

#include "FormatSettings.h"
#include "KivButtons.h"
#include "KivFormatEditor.h"
#include "ModalDialog.h"

namespace {

struct FormatEditorTest : ::testing::Test {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  QLocale savedLocale;
  FormatEditorTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~FormatEditorTest() override { QLocale::setDefault(savedLocale); }
};

enum Kind { kNumber, kDate, kGeo, kCustom };

Kind KindOf(const TFormatEditor& e) {
  int chosen = 0;
  Kind kind = kNumber;
  if (e.RBNumber->isChecked()) ++chosen, kind = kNumber;
  if (e.RBDate->isChecked()) ++chosen, kind = kDate;
  if (e.RBGeo->isChecked()) ++chosen, kind = kGeo;
  if (e.RBCustom->isChecked()) ++chosen, kind = kCustom;
  EXPECT_EQ(chosen, 1) << "exactly one kind is chosen";
  return kind;
}

TEST_F(FormatEditorTest, NumberFormatsComeApartAndRebuildTheSame) {
  struct Case {
    const char* format;
    bool percent, thousands, currency;
    int decimals;
    bool fixedDecimals;
    int fixed;
  };
  const Case cases[] = {
      {"#,##0.00", false, true, false, 2, true, 1}, {"0.0%", true, false, false, 1, true, 1},
      {"#.#", false, false, false, 1, false, 0},    {"$#,##0", false, true, true, 0, false, 1},
      {"00000", false, false, false, 0, false, 5},  {"#,###", false, true, false, 0, false, 0},
      {"#", false, false, false, 0, false, 0},      {"00,000.###", false, true, false, 3, false, 5},
      {"#,#00.0%", true, true, false, 1, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TFormatEditor editor;
    editor.LoadFormat(c.format);
    EXPECT_EQ(KindOf(editor), kNumber);
    EXPECT_EQ(editor.CBPercent->isChecked(), c.percent);
    EXPECT_EQ(editor.CBThousands->isChecked(), c.thousands);
    EXPECT_EQ(editor.CBCurrency->isChecked(), c.currency);
    EXPECT_EQ(editor.UDDecimals->value(), c.decimals);
    EXPECT_EQ(editor.CBFixedDecimals->isChecked(), c.fixedDecimals);
    EXPECT_EQ(editor.UDFixed->value(), c.fixed);
    EXPECT_FALSE(editor.CBCustom->isEnabled());
    EXPECT_EQ(editor.TheFormat(), c.format);
  }
}

TEST_F(FormatEditorTest, ControlsBuildNumberFormats) {
  struct Case {
    bool thousands;
    int fixed, decimals;
    bool fixedDecimals, currency, percent;
    const char* expected;
  };
  const Case cases[] = {
      {true, 5, 0, false, false, false, "00,000"}, {true, 4, 0, false, false, false, "0,000"},
      {true, 3, 0, false, false, false, "#,000"},  {true, 2, 0, false, false, false, "#,#00"},
      {true, 0, 0, false, false, false, "#,###"},  {false, 0, 3, false, false, false, "#.###"},
      {false, 2, 2, true, false, false, "00.00"},  {false, 0, 0, false, true, false, "$#"},
      {false, 1, 1, true, false, true, "0.0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TFormatEditor editor;
    editor.RBNumberClick();
    editor.CBThousands->setChecked(c.thousands);
    editor.UDFixed->setValue(c.fixed);
    editor.UDDecimals->setValue(c.decimals);
    editor.CBFixedDecimals->setChecked(c.fixedDecimals);
    editor.CBCurrency->setChecked(c.currency);
    editor.CBPercent->setChecked(c.percent);
    EXPECT_EQ(editor.TheFormat(), c.expected);
  }
}

TEST_F(FormatEditorTest, LocaleSeparatorsAreUsed) {
  TFormatSettings russian = TFormatSettings::Invariant();
  russian.ThousandSeparator = "\u00A0";
  russian.DecimalSeparator = ",";
  ScopedFormatSettings pinRussian(russian);
  TFormatEditor editor;
  const QString format = QString::fromUtf8("#\u00A0##0,00");
  editor.LoadFormat(format);
  EXPECT_EQ(KindOf(editor), kNumber);
  EXPECT_TRUE(editor.CBThousands->isChecked());
  EXPECT_EQ(editor.UDDecimals->value(), 2);
  EXPECT_EQ(editor.TheFormat(), format);
}

TEST_F(FormatEditorTest, DateGeographicAndCustomFormatsOpenOnTheirLists) {
  struct Case {
    const char* format;
    Kind kind;
  };
  for (const Case& c : {Case{"dd-mm-yyyy", kDate}, Case{"hh:nn", kDate}, Case{"dd/mm/yyyy", kDate},
                        Case{"ddd mm ss", kGeo}, Case{"ddd° mm' ss\".zzz", kGeo}, Case{"0.00 kW", kCustom},
                        Case{"#,##0 \"units\"", kCustom}, Case{"yyyy", kCustom}}) {
    SCOPED_TRACE(c.format);
    TFormatEditor editor;
    editor.LoadFormat(QString::fromUtf8(c.format));
    EXPECT_EQ(KindOf(editor), c.kind);
    EXPECT_EQ(editor.TheFormat(), QString::fromUtf8(c.format));
    EXPECT_EQ(editor.CBDate->isEnabled(), c.kind == kDate);
    EXPECT_EQ(editor.CBGeo->isEnabled(), c.kind == kGeo);
    EXPECT_EQ(editor.CBCustom->isEnabled(), c.kind == kCustom);
    if (c.kind == kCustom) {
      EXPECT_FALSE(editor.CBPercent->isEnabled());
    }
  }
}

TEST_F(FormatEditorTest, CustomFormatIsAddedOnce) {
  TFormatEditor editor;
  editor.LoadFormat("0.00 kW");
  const int count = editor.CBCustom->count();
  EXPECT_EQ(count, 3);  // "#.#", "0.0%" and the new one
  editor.LoadFormat("0.00 kW");
  EXPECT_EQ(editor.CBCustom->count(), count);
  EXPECT_EQ(editor.CBCustom->findText("0.00 kW"), 2);
}

TEST_F(FormatEditorTest, ChoicesFillEmptyListsAndSwitchOffTheNumber) {
  TFormatEditor editor;
  editor.LoadFormat("#,##0.0");
  editor.RBCustom->click();
  EXPECT_FALSE(editor.RBNumber->isChecked());
  EXPECT_TRUE(editor.CBCustom->isEnabled());
  EXPECT_EQ(editor.TheFormat(), "#,##0.0");  // the number controls' format
  EXPECT_FALSE(editor.CBPercent->isEnabled());

  editor.RBGeo->click();
  EXPECT_TRUE(editor.CBGeo->isEnabled());
  EXPECT_FALSE(editor.CBCustom->isEnabled());
  EXPECT_EQ(editor.TheFormat(), QString::fromUtf8("ddd° mm' ss\".zzz"));

  editor.RBDate->click();
  EXPECT_EQ(editor.TheFormat(), "dd/mm/yyyy");  // the user's short date format

  editor.RBNumber->click();
  EXPECT_TRUE(editor.RBNumber->isChecked());
  EXPECT_FALSE(editor.RBDate->isChecked());
  EXPECT_FALSE(editor.CBDate->isEnabled());
  EXPECT_TRUE(editor.CBPercent->isEnabled());
  EXPECT_EQ(editor.TheFormat(), "#,##0.0");

  // The last of date or geographic chosen wins when the next format is read.
  editor.RBGeo->click();
  editor.LoadFormat("0.0");
  EXPECT_EQ(KindOf(editor), kGeo);
}

TEST_F(FormatEditorTest, PercentSwitchesThousandsAndCurrencyOff) {
  TFormatEditor editor;
  editor.LoadFormat("$#,##0");
  editor.CBPercent->click();
  EXPECT_FALSE(editor.CBThousands->isChecked());
  EXPECT_FALSE(editor.CBThousands->isEnabled());
  EXPECT_FALSE(editor.CBCurrency->isChecked());
  EXPECT_FALSE(editor.CBCurrency->isEnabled());
  EXPECT_EQ(editor.TheFormat(), "0%");
  editor.CBPercent->click();
  EXPECT_TRUE(editor.CBThousands->isEnabled());
  EXPECT_TRUE(editor.CBCurrency->isEnabled());
}

TEST_F(FormatEditorTest, ChangeAnswersTheBuiltFormatOnOkAndTheGivenOneOnCancel) {
  ui::TModalHook saved = ui::ModalHook;
  bool dateShown = true;
  ui::ModalHook = [&](QDialog* dialog) {
    auto* editor = static_cast<TFormatEditor*>(dialog);
    dateShown = !editor->RBDate->isHidden();
    editor->UDDecimals->setValue(3);
    return int(QDialog::Rejected);
  };
  QString result = "unset";
  EXPECT_FALSE(TFormatEditor::Change(nullptr, "#,##0.00", result));
  EXPECT_EQ(result, "#,##0.00");
  EXPECT_TRUE(dateShown);

  ui::ModalHook = [&](QDialog* dialog) {
    auto* editor = static_cast<TFormatEditor*>(dialog);
    editor->UDDecimals->setValue(3);
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(TFormatEditor::Change(nullptr, "#,##0.00", result));
  EXPECT_EQ(result, "#,##0.000");

  // Without date-time formats a date picture still opens on the (hidden) date choice and
  // comes back unchanged; the custom list gains nothing.
  Kind kind = kNumber;
  int customCount = -1;
  ui::ModalHook = [&](QDialog* dialog) {
    auto* editor = static_cast<TFormatEditor*>(dialog);
    dateShown = !editor->RBDate->isHidden();
    kind = KindOf(*editor);
    customCount = editor->CBCustom->count();
    return int(QDialog::Accepted);
  };
  EXPECT_TRUE(TFormatEditor::Change(nullptr, "dd-mm-yyyy", result, false));
  EXPECT_FALSE(dateShown);
  EXPECT_EQ(kind, kDate);
  EXPECT_EQ(customCount, 2);
  EXPECT_EQ(result, "dd-mm-yyyy");
  ui::ModalHook = saved;
}

}  // namespace
