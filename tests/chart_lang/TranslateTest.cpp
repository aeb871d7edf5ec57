// Lookup of single texts and translation of whole forms against a small language list.
#include <gtest/gtest.h>

#include "QStringPrint.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "KivConst.h"
#include "KivProcs.h"
#include "Kivtranslate.h"
#include "StringList.h"

namespace {

// Sets a language list of its own for the test and puts everything back afterwards.
class TranslateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLanguage_ = KivLanguage;
    savedAtEnd_ = KivLanguageHotKeyAtEnd;
    list_.SetText(
        "SAVE=Сохранить\n"
        "EDIT=Редактировать\n"
        "COLORS=Цвета\n"
        "INCREMENT=Шаг\n"
        "INCREMENT=Приращение\n"
        "SEND=Ship\n"
        "STORE=Store\n"
        "SHOW=show\n"
        "NO EQUALS SIGN\n"
        "OPTIONS=Options=2\n"
        "FONT=Шрифт\n"
        "HELLO=Hi there\n"
        "SAVE & EXIT=Save and exit\n"
        "CAPTION=Caption RU\n"
        "APPLE=Яблоко\n"
        "BANANA=Банан\n"
        "CHERRY=Абрикос\n"
        "TIP=Подсказка\n"
        "TAB ONE=Вкладка 1\n"
        "TAB TWO=Вкладка 2\n"
        "FILE=Файл\n"
        "OPEN=Открыть\n"
        "QUIT=Выход\n"
        "GROUP=Группа\n"
        "RADIO=Радио\n"
        "LABEL=Метка с очень длинным текстом\n"
        "DIALOG=Диалог\n"
        "INNER=Внутри\n"
        "?=Вопрос\n"
        "0=Ноль\n"
        // A text translated twice would show these.
        "ФАЙЛ=Дважды\n"
        "ВЫХОД=Дважды\n");
    KivLanguage = &list_;
    KivLanguageHotKeyAtEnd = false;
  }
  void TearDown() override {
    KivLanguage = savedLanguage_;
    KivLanguageHotKeyAtEnd = savedAtEnd_;
  }

  TStringList list_;

 private:
  TStringList* savedLanguage_ = nullptr;
  bool savedAtEnd_ = false;
};

struct TextCase {
  const char* in;
  bool atEnd;
  bool translated;
  const char* out;
};

TEST_F(TranslateTest, TextsAreNormalisedLookedUpAndRebuilt) {
  const TextCase cases[] = {
      // No Latin letter in the translation: the hot key is dropped, the ellipsis stays.
      {"&Save...", false, true, "Сохранить..."},
      // Hot key at the end, after the translation and before the colon.
      {"&Edit:", true, true, "Редактировать(&E):"},
      {"E&dit...:", true, true, "Редактировать(&D)...:"},
      {"  Colors  ", false, true, "Цвета"},
      {"  Unknown text ", false, false, "Unknown text"},
      {"colors", false, true, "Цвета"},
      // First line of a key wins.
      {"Increment", false, true, "Шаг"},
      // Only the first "=" separates; lines without one never match.
      {"Options", false, true, "Options=2"},
      {"No equals sign", false, false, "No equals sign"},
      // Never translated, even though the list has them.
      {"?", false, false, "?"},
      {"0", false, false, "0"},
      {"%", false, false, "%"},
      {"   ", false, false, ""},
      {"", false, false, ""},
      // A doubled marker leaves one ampersand in the key...
      {"Hello&&", false, false, "Hello&&"},
      // ...and still counts as a hot key: the translation gets one of its own; at the end
      // there is no letter to show.
      {"Save && Exit", false, true, "&Save and exit"},
      {"Save && Exit", true, true, "Save and exit"},
      {"Save && E&xit", true, true, "Save and exit(&X)"},
      // The colon is dropped before the ellipsis, so both come back in order.
      {"Font...:", false, true, "Шрифт...:"},
      {"Font:...", false, false, "Font:..."},
  };
  for (const TextCase& c : cases) {
    KivLanguageHotKeyAtEnd = c.atEnd;
    QString s = QString::fromUtf8(c.in);
    QString hotKeys;
    EXPECT_EQ(KivCanTranslate(s, hotKeys), c.translated) << c.in;
    EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
  }
}

TEST_F(TranslateTest, HotKeysStayUniqueAcrossOneForm) {
  QString hotKeys;
  QString a = "&Store";
  QString b = "&Send";  // "Ship": S is taken, h is next
  QString c = "S&how";  // "show": h and o are taken, s is not (hot keys compare by case)
  QString d = "&Save";  // no Latin letter: no hot key, nothing recorded
  ASSERT_TRUE(KivCanTranslate(a, hotKeys));
  ASSERT_TRUE(KivCanTranslate(b, hotKeys));
  ASSERT_TRUE(KivCanTranslate(c, hotKeys));
  ASSERT_TRUE(KivCanTranslate(d, hotKeys));
  EXPECT_EQ(a, "&Store");
  EXPECT_EQ(b, "S&hip");
  EXPECT_EQ(c, "&show");
  EXPECT_EQ(d, QString::fromUtf8("Сохранить"));
  EXPECT_EQ(hotKeys, "Shs");

  // A text without a hot key never takes one.
  QString plain = "Store";
  ASSERT_TRUE(KivCanTranslate(plain, hotKeys));
  EXPECT_EQ(plain, "Store");
}

TEST_F(TranslateTest, NothingHappensWithoutALanguage) {
  KivLanguage = nullptr;
  QString s = " Colors ";
  QString hotKeys;
  EXPECT_FALSE(KivCanTranslate(s, hotKeys));
  QWidget form;
  form.setWindowTitle("Colors");
  auto* button = new QPushButton("&Save", &form);
  KivTranslateAControl(&form);
  EXPECT_EQ(form.windowTitle(), "Colors");
  EXPECT_EQ(button->text(), "&Save");

  KivLanguage = &list_;
  list_.Clear();
  KivTranslateAControl(&form);
  EXPECT_EQ(form.windowTitle(), "Colors");
}

TEST_F(TranslateTest, FormAndEverythingItHoldsIsTranslated) {
  QWidget form;
  form.setWindowTitle("Caption");
  auto* label = new QLabel("Label:", &form);
  label->resize(10, 10);
  auto* store = new QPushButton("&Store", &form);
  auto* send = new QPushButton("&Send", &form);
  send->setToolTip("Tip");
  auto* group = new QGroupBox("Group", &form);
  auto* radio = new QRadioButton("&Radio", group);
  auto* tabs = new QTabWidget(&form);
  tabs->addTab(new QWidget, "Tab one");
  tabs->addTab(new QWidget, "Tab two");

  auto* plain = new QComboBox(&form);
  plain->addItems({"Cherry", "Apple", "Unknown"});
  plain->setCurrentIndex(1);
  auto* sorted = new QComboBox(&form);
  sorted->setInsertPolicy(QComboBox::InsertAlphabetically);
  sorted->addItems({"Apple", "Banana", "Cherry"});
  sorted->setCurrentIndex(2);  // Cherry -> Абрикос sorts first
  int changes = 0;
  QObject::connect(sorted, &QComboBox::currentIndexChanged, [&] { ++changes; });

  auto* list = new QListWidget(&form);
  list->addItems({"Apple", "Banana", "Cherry"});
  list->setSortingEnabled(true);
  list->setCurrentRow(2);

  auto* menu = new QMenu("&File", &form);
  QAction* open = menu->addAction("&Open...");
  // Reached only as an item of the menu: it belongs to nobody on the form.
  auto quit = std::make_unique<QAction>("Quit");
  menu->addAction(quit.get());

  auto* bar = new QMenuBar(&form);
  QMenu* barMenu = bar->addMenu("File");
  barMenu->addAction(quit.get());

  // Any other control: its text; the edit inside a spin box belongs to the spin box.
  auto* edit = new QLineEdit("Font", &form);
  auto* memo = new QPlainTextEdit("Colors", &form);
  auto* spin = new QSpinBox(&form);
  spin->setRange(0, 10);
  spin->setSpecialValueText("Font");

  // Left out itself; what it holds is translated as any other control.
  auto* skipped = new QGroupBox("Group", &form);
  auto* inner = new QPushButton("Inner", skipped);
  // Another window translates itself; only its caption belongs to the form.
  auto* dialog = new QDialog(&form);
  dialog->setWindowTitle("Dialog");
  auto* dialogButton = new QPushButton("Inner", dialog);

  QWidget* const skip[] = {skipped};
  KivTranslateAControl(&form, skip);

  EXPECT_EQ(form.windowTitle(), "Caption RU");
  EXPECT_EQ(label->text(), QString::fromUtf8("Метка с очень длинным текстом:"));
  EXPECT_GE(label->width(), label->sizeHint().width()) << "a translated label sizes itself";
  EXPECT_EQ(store->text(), "&Store");
  EXPECT_EQ(send->text(), "S&hip");
  EXPECT_EQ(send->toolTip(), QString::fromUtf8("Подсказка"));
  EXPECT_EQ(group->title(), QString::fromUtf8("Группа"));
  EXPECT_EQ(radio->text(), QString::fromUtf8("Радио"));
  EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("Вкладка 1"));
  EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("Вкладка 2"));

  EXPECT_EQ(plain->itemText(0), QString::fromUtf8("Абрикос"));
  EXPECT_EQ(plain->itemText(2), "Unknown");
  EXPECT_EQ(plain->currentIndex(), 1);
  EXPECT_EQ(sorted->itemText(0), QString::fromUtf8("Абрикос"));
  EXPECT_EQ(sorted->itemText(1), QString::fromUtf8("Банан"));
  EXPECT_EQ(sorted->currentText(), QString::fromUtf8("Абрикос"));
  EXPECT_EQ(changes, 0) << "restoring the selection must not reach the form's handlers";

  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Абрикос"));
  EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("Банан"));
  EXPECT_EQ(list->item(2)->text(), QString::fromUtf8("Яблоко"));
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), QString::fromUtf8("Абрикос"));

  EXPECT_EQ(menu->title(), QString::fromUtf8("Файл"));
  EXPECT_EQ(open->text(), QString::fromUtf8("Открыть..."));
  EXPECT_EQ(quit->text(), QString::fromUtf8("Выход")) << "once, though in two menus";
  EXPECT_EQ(barMenu->title(), QString::fromUtf8("Файл")) << "once, though bar and menu both hold it";

  EXPECT_EQ(edit->text(), QString::fromUtf8("Шрифт"));
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("Цвета"));
  ASSERT_NE(spin->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(spin->findChild<QLineEdit*>()->text(), "Font");

  EXPECT_EQ(skipped->title(), "Group");
  EXPECT_EQ(inner->text(), QString::fromUtf8("Внутри"));
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Диалог"));
  EXPECT_EQ(dialogButton->text(), "Inner");
}

TEST_F(TranslateTest, HookTranslatesFormsOnCreation) {
  KivInstallTranslation();
  ASSERT_EQ(KivTranslateHook, &KivTranslateAControl);
  QWidget form;
  form.setWindowTitle("Colors");
  auto* a = new QPushButton("&Send", &form);
  auto* b = new QPushButton("S&how", &form);
  KivTranslateControl(&form);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Цвета"));
  EXPECT_EQ(a->text(), "&Ship");
  EXPECT_EQ(b->text(), "&show") << "S is taken, s is another key";
  auto* d = new QPushButton("S&how", &form);
  KivTranslateControl(&form);
  EXPECT_EQ(d->text(), "s&how") << "one set of hot keys per form";

  // Each form starts with all hot keys free.
  QWidget other;
  auto* c = new QPushButton("S&how", &other);
  KivTranslateControl(&other);
  EXPECT_EQ(c->text(), "&show");
}

}  // namespace
