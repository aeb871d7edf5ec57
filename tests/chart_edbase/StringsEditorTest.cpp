// The text editor dialog and the two-list selector.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "Classes.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivStringsEditor.h"
#include "MessageDialog.h"
#include "ModalDialog.h"

namespace {

// Sets the modal hook for the lifetime of the object.
struct ModalAnswer {
  ui::TModalHook saved = ui::ModalHook;
  explicit ModalAnswer(ui::TModalHook hook) { ui::ModalHook = std::move(hook); }
  ~ModalAnswer() { ui::ModalHook = saved; }
};

// The filter a file dialog shows, and the patterns its file list goes by.
struct ShownFilter {
  QStringList Names, Patterns;
  explicit ShownFilter(QFileDialog* dialog) {
    if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
      for (int i = 0; i < types->count(); ++i) Names << types->itemText(i);
    if (auto* files = dialog->findChild<QFileSystemModel*>()) Patterns = files->nameFilters();
  }
};

TEST(StringsEditor, CopiesTheSelectionOrTheWholeText) {
  TStringsEditor editor;
  editor.Memo1->setPlainText("first line\nsecond line");
  QGuiApplication::clipboard()->setText("old");
  editor.CopyClick();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "first line\nsecond line");

  QTextCursor cursor = editor.Memo1->textCursor();
  cursor.setPosition(6);
  cursor.setPosition(16, QTextCursor::KeepAnchor);  // "line\nsecon"
  editor.Memo1->setTextCursor(cursor);
  editor.CopyClick();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "line\nsecon");
}

TEST(StringsEditor, SavesAndLoadsTextFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath("notes.txt");
  TStringsEditor editor;
  editor.Memo1->setPlainText(QString::fromUtf8("Архив 1\nline two"));
  QString title;
  QStringList names, patterns;
  const auto seeFilter = [&](QFileDialog* dialog) {
    const ShownFilter seen(dialog);
    names = seen.Names;
    patterns = seen.Patterns;
  };
  {
    ModalAnswer answer([&](QDialog* d) {
      auto* dialog = static_cast<QFileDialog*>(d);
      title = dialog->windowTitle();
      seeFilter(dialog);
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
      dialog->selectFile(path);
      return int(QDialog::Accepted);
    });
    EXPECT_TRUE(editor.SaveClick());
  }
  EXPECT_EQ(title, "Save as text file");
  // Both dialogs show the filter by its name; its pattern still picks the files.
  EXPECT_EQ(names, QStringList{"Text File"});
  EXPECT_EQ(patterns, QStringList{"*.txt"});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8("Архив 1\nline two"));

  editor.Memo1->clear();
  {
    ModalAnswer answer([&](QDialog* d) {
      auto* dialog = static_cast<QFileDialog*>(d);
      title = dialog->windowTitle();
      seeFilter(dialog);
      EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
      dialog->selectFile(path);
      return int(QDialog::Accepted);
    });
    EXPECT_TRUE(editor.LoadClick());
  }
  EXPECT_EQ(title, "Select text file");
  EXPECT_EQ(names, QStringList{"Text File"});
  EXPECT_EQ(patterns, QStringList{"*.txt"});
  EXPECT_EQ(editor.Memo1->toPlainText(), QString::fromUtf8("Архив 1\nline two"));

  // Cancelled dialogs change nothing.
  ModalAnswer cancel([](QDialog*) { return int(QDialog::Rejected); });
  editor.Memo1->setPlainText("kept");
  EXPECT_FALSE(editor.LoadClick());
  EXPECT_EQ(editor.Memo1->toPlainText(), "kept");
}

TEST(StringsEditor, LoadsUtf8AndWindows1251Files) {
  // "Архив №1" in each encoding a text file may come in.
  const std::pair<const char*, QByteArray> files[] = {
      {"UTF-8", QByteArray("\xD0\x90\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2 \xE2\x84\x96" "1")},
      {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF\xD0\x90\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2 \xE2\x84\x96" "1")},
      {"Windows-1251", QByteArray("\xC0\xF0\xF5\xE8\xE2 \xB9" "1")},
  };
  QTemporaryDir dir;
  for (const auto& [encoding, bytes] : files) {
    SCOPED_TRACE(encoding);
    const QString path = dir.filePath("in.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    TStringsEditor editor;
    ModalAnswer answer([&](QDialog* d) {
      static_cast<QFileDialog*>(d)->selectFile(path);
      return int(QDialog::Accepted);
    });
    EXPECT_TRUE(editor.LoadClick());
    EXPECT_EQ(editor.Memo1->toPlainText(), QString::fromUtf8("Архив №1"));
  }
}

TEST(StringsEditor, UnwritableFileIsReportedNotClaimedSaved) {
  std::vector<std::string> reports;
  auto saved = ui::SetMessageBoxProc([&](const ui::TMessageBox& box) {
    EXPECT_EQ(box.Type, ui::mtError);
    reports.push_back(box.Text);
    return int(ui::mrNone);
  });
  TStringsEditor editor;
  editor.Memo1->setPlainText("data");
  ModalAnswer answer([](QDialog* d) {
    static_cast<QFileDialog*>(d)->selectFile("/nonexistent-folder/x/notes.txt");
    return int(QDialog::Accepted);
  });
  EXPECT_FALSE(editor.SaveClick());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("notes.txt"), std::string::npos);
  ui::SetMessageBoxProc(saved);
}

TEST(StringsEditor, EditStringsTakesTheLinesOnlyOnOkAndWhenWritable) {
  struct Case {
    bool accept, readOnly;
    bool result;
    const char* listAfter;
  };
  for (const Case& c : {Case{true, false, true, "one,two,three"}, Case{true, true, true, "one,two"},
                        Case{false, false, false, "one,two"}}) {
    TStringList list;
    list.Add("one");
    list.Add("two");
    bool memoReadOnly = false;
    QString shown;
    ModalAnswer answer([&](QDialog* d) {
      auto* editor = static_cast<TStringsEditor*>(d);
      memoReadOnly = editor->Memo1->isReadOnly();
      shown = editor->Memo1->toPlainText();
      editor->Memo1->setPlainText("one\ntwo\nthree");
      return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
    });
    EXPECT_EQ(KivEditStrings(nullptr, &list, c.readOnly), c.result);
    EXPECT_EQ(shown, "one\ntwo");
    EXPECT_EQ(memoReadOnly, c.readOnly);
    EXPECT_EQ(list.CommaText(), c.listAfter);
  }

  QString text = "a\nb";
  ModalAnswer answer([](QDialog* d) {
    static_cast<TStringsEditor*>(d)->Memo1->setPlainText("a\nb\nc");
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(KivEditStrings(nullptr, text));
  EXPECT_EQ(text, "a\nb\nc");
}

TEST(StringsEditor, EscapeCancels) {
  TStringsEditor editor;
  editor.show();
  QTest::keyClick(editor.Memo1, Qt::Key_Escape);
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_FALSE(editor.isVisible());
}

// ---------------------------------------------------------------- selector

QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

struct SelectListFixture : ::testing::Test {
  QWidget page;
  TSelectListForm* form = new TSelectListForm(&page);
  int objects[4] = {};
  int changes = 0;
  SelectListFixture() {
    for (int i = 0; i < 4; ++i) KivListAddObject(form->FromList, QString("s%1").arg(i), &objects[i]);
    form->OnChange = [this](TSelectListForm* sender) {
      EXPECT_EQ(sender, form);
      ++changes;
    };
    form->EnableButtons();
  }
};

TEST_F(SelectListFixture, MovesItemsBothWaysKeepingOrderAndObjects) {
  EXPECT_TRUE(form->BMoveOne->isEnabled());
  EXPECT_FALSE(form->BBackOne->isEnabled());
  EXPECT_FALSE(form->BBackAll->isEnabled());

  form->FromList->item(2)->setSelected(true);
  form->FromList->item(0)->setSelected(true);
  form->BMoveOne->click();
  EXPECT_EQ(Texts(form->FromList), QStringList({"s1", "s3"}));
  EXPECT_EQ(Texts(form->ToList), QStringList({"s0", "s2"}));
  EXPECT_EQ(KivListObject(form->ToList, 1), &objects[2]);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(form->BBackAll->isEnabled());

  form->BMoveAll->click();
  EXPECT_EQ(Texts(form->ToList), QStringList({"s0", "s2", "s1", "s3"}));
  EXPECT_FALSE(form->BMoveOne->isEnabled());
  EXPECT_FALSE(form->BMoveAll->isEnabled());

  form->ToList->item(1)->setSelected(true);
  form->BBackOne->click();
  EXPECT_EQ(Texts(form->FromList), QStringList({"s2"}));
  EXPECT_EQ(KivListObject(form->FromList, 0), &objects[2]);

  form->BBackAll->click();
  EXPECT_EQ(Texts(form->FromList), QStringList({"s2", "s0", "s1", "s3"}));
  EXPECT_EQ(form->ToList->count(), 0);
  EXPECT_EQ(changes, 4);
}

TEST_F(SelectListFixture, MovingTheLastAvailableItemFocusesTheSelectedList) {
  form->FromList->setFocus();
  form->BMoveAll->click();
  form->ToList->clearSelection();
  form->ToList->item(3)->setSelected(true);
  form->BBackOne->click();
  EXPECT_EQ(Texts(form->FromList), QStringList({"s3"}));
  form->FromList->setFocus();
  form->FromList->item(0)->setSelected(true);
  form->BMoveOne->click();
  EXPECT_EQ(page.focusWidget(), form->ToList);
}

TEST_F(SelectListFixture, DoubleClicksMoveOneItem) {
  form->FromList->item(1)->setSelected(true);
  form->FromListDblClick();
  EXPECT_EQ(Texts(form->ToList), QStringList({"s1"}));
  EXPECT_EQ(form->ToList->currentRow(), 0);
  form->FromList->item(2)->setSelected(true);  // "s3"
  form->FromListDblClick();
  EXPECT_EQ(form->ToList->currentRow(), 1);

  form->ToList->clearSelection();
  form->ToList->item(0)->setSelected(true);
  form->ToListDblClick();
  EXPECT_EQ(Texts(form->ToList), QStringList({"s3"}));
  EXPECT_EQ(Texts(form->FromList), QStringList({"s0", "s2", "s1"}));
}

TEST_F(SelectListFixture, UpAndDownExchangeTheCurrentItem) {
  form->BMoveAll->click();  // s0 s1 s2 s3
  changes = 0;
  form->ToList->setCurrentRow(0);
  EXPECT_FALSE(form->BUp->isEnabled());
  EXPECT_TRUE(form->BDown->isEnabled());
  form->BDown->click();
  EXPECT_EQ(Texts(form->ToList), QStringList({"s1", "s0", "s2", "s3"}));
  EXPECT_EQ(form->ToList->currentRow(), 1);
  EXPECT_EQ(KivListObject(form->ToList, 1), &objects[0]);

  form->ToList->setCurrentRow(3);
  EXPECT_FALSE(form->BDown->isEnabled());
  form->BUp->click();
  EXPECT_EQ(Texts(form->ToList), QStringList({"s1", "s0", "s3", "s2"}));
  EXPECT_EQ(form->ToList->currentRow(), 2);
  EXPECT_EQ(page.focusWidget(), form->ToList);
  EXPECT_EQ(changes, 2);

  // Disabled moves do nothing even when called.
  form->ToList->setCurrentRow(0);
  form->UpClick();
  EXPECT_EQ(Texts(form->ToList), QStringList({"s1", "s0", "s3", "s2"}));
  EXPECT_EQ(changes, 2);
}

TEST_F(SelectListFixture, ShownFormFillsItsParentAndFocusesAList) {
  page.resize(400, 250);
  page.show();
  EXPECT_EQ(form->geometry(), QRect(0, 0, 400, 250));
  EXPECT_EQ(page.focusWidget(), form->FromList);
  page.resize(500, 300);
  EXPECT_EQ(form->size(), QSize(500, 300));

  QWidget other;
  auto* empty = new TSelectListForm(&other);
  other.show();
  EXPECT_EQ(other.focusWidget(), empty->ToList);
}

}  // namespace
