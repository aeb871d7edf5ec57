// The language dialog and the stored choice.
#include <gtest/gtest.h>

#include "QStringPrint.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "KivConst.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"

namespace {

void ForgetLanguage() {
  QSettings settings(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
  settings.remove(QStringLiteral("Editor/Language"));
  settings.sync();
}

int RowOf(const TAskLanguage& d, const QString& name) {
  for (int i = 0; i < d.LBLangs->count(); ++i)
    if (d.LBLangs->item(i)->text() == name) return i;
  return -1;
}

class LanguageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KivSetEnglish();
    ForgetLanguage();
  }
  void TearDown() override { ForgetLanguage(); }
};

TEST_F(LanguageDialogTest, EntriesCarryTheirCodesAndNothingStoredSelectsTheFirst) {
  EXPECT_EQ(KivLanguageRegistry(), -1);
  TAskLanguage d;
  EXPECT_EQ(d.windowTitle(), "Available Languages");
  EXPECT_EQ(d.Label1->text(), "&Choose a Language:");
  EXPECT_TRUE(d.OKBtn->isDefault());
  ASSERT_EQ(d.LBLangs->count(), 37);
  EXPECT_EQ(d.LBLangs->currentRow(), 0);
  EXPECT_EQ(d.SelectedCode(), 0);

  const std::pair<const char*, int> entries[] = {{"English", 0},   {"Arabic", 21},   {"Chinese Simp.", 3},
                                                 {"Croatian", 36}, {"Russian", 11},  {"Ukrainian", 23},
                                                 {"Urdu", 34},     {"Malaysian", 35}};
  for (const auto& [name, code] : entries) {
    const int row = RowOf(d, name);
    ASSERT_GE(row, 0) << name;
    EXPECT_EQ(d.LBLangs->item(row)->data(Qt::UserRole).toInt(), code) << name;
  }
  EXPECT_EQ(d.LBLangs->item(36)->text(), "Urdu");
}

TEST_F(LanguageDialogTest, ConfirmedChoiceIsStoredAndSelectedNextTime) {
  {
    TAskLanguage d;
    d.LBLangs->setCurrentRow(RowOf(d, "Russian"));
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(KivLanguageRegistry(), 11);
  QSettings settings(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
  EXPECT_EQ(settings.value(QStringLiteral("Editor/Language")).toInt(), 11);

  TAskLanguage again;
  EXPECT_EQ(again.LBLangs->currentItem()->text(), "Russian");

  // Cancel keeps what was stored.
  again.LBLangs->setCurrentRow(RowOf(again, "German"));
  QTest::mouseClick(again.CancelBtn, Qt::LeftButton);
  EXPECT_EQ(again.result(), QDialog::Rejected);
  EXPECT_EQ(KivLanguageRegistry(), 11);

  // A double click confirms at once.
  TAskLanguage third;
  third.LBLangs->setCurrentRow(RowOf(third, "German"));
  third.LBLangsDblClick();
  EXPECT_EQ(third.result(), QDialog::Accepted);
  EXPECT_EQ(KivLanguageRegistry(), 8);
}

TEST_F(LanguageDialogTest, DialogPassesThroughTheTranslation) {
  KivSetRussian();
  TAskLanguage d;
  EXPECT_EQ(d.CancelBtn->text(), QString::fromUtf8("Отмена"));
  EXPECT_EQ(d.OKBtn->text(), "Ok");
  KivSetEnglish();
}

}  // namespace
