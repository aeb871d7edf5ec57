// Creating, embedding and scaling editor forms, the confirmations, the default value formats,
// moving list items and the cursor names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormat.h"
#include "KivProcs.h"
#include "Kivtranslate.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "QtTestEnv.h"

namespace {

// For the whole executable: a test that forgets to set its own hook gets a cancelled dialog,
// not a nested event loop that nobody ends.
const QtTestSetUp kNoNestedLoops([] { ui::ModalHook = [](QDialog*) { return int(QDialog::Rejected); }; },
                                 [] { ui::ModalHook = nullptr; });

class SampleDialog : public QDialog {
 public:
  explicit SampleDialog(QWidget* owner) : QDialog(owner) { resize(200, 100); }
};

TEST(EditorForms, CreatedDialogIsOwnedByTheHintsWindowAndCentredOnIt) {
  QWidget window;
  window.setGeometry(100, 50, 600, 400);
  auto* tab = new QWidget(&window);
  auto* control = new QLabel(tab);

  std::unique_ptr<SampleDialog> dialog(KivCreateForm<SampleDialog>(control));
  EXPECT_EQ(dialog->parentWidget(), &window);
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_EQ(dialog->pos(), QPoint(100 + 200, 50 + 150));

  // A window as hint owns the dialog itself.
  std::unique_ptr<SampleDialog> second(KivCreateForm<SampleDialog>(&window));
  EXPECT_EQ(second->parentWidget(), &window);
}

TEST(EditorForms, WithoutHintTheDialogIsCentredOnTheScreen) {
  std::unique_ptr<SampleDialog> dialog(KivCreateForm<SampleDialog>(nullptr));
  EXPECT_EQ(dialog->parentWidget(), nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(dialog->pos(),
            QPoint(screen.left() + (screen.width() - 200) / 2, screen.top() + (screen.height() - 100) / 2));
}

// A dialog sized by its layout takes that size only when it shows, after it was placed: it is
// centred again then, on its owner, or on the screen when that was the last placing asked for.
class LaidOutDialog : public QDialog {
 public:
  explicit LaidOutDialog(QWidget* owner) : QDialog(owner) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 12; ++i) layout->addWidget(new QLabel(QString("A line of the dialog, number %1").arg(i)));
  }
};

TEST(EditorForms, ALaidOutDialogShowsCentredAtTheSizeItShowsWith) {
  QWidget window;
  window.setGeometry(100, 50, 900, 700);
  window.show();
  auto centre = [](const QRect& r) { return r.topLeft() + QPoint(r.width() / 2, r.height() / 2); };
  std::unique_ptr<LaidOutDialog> dialog(KivCreateForm<LaidOutDialog>(&window));
  dialog->show();
  ASSERT_GT(dialog->height(), 100) << "sized by its layout when shown";
  const QPoint off = centre(dialog->geometry()) - centre(window.geometry());
  EXPECT_LE(std::abs(off.x()), 3);
  EXPECT_LE(std::abs(off.y()), 3);

  std::unique_ptr<LaidOutDialog> onScreen(KivCreateForm<LaidOutDialog>(&window));
  PositionToScreenCenter(onScreen.get());
  onScreen->show();
  const QPoint fromScreen = centre(onScreen->geometry()) - centre(QGuiApplication::primaryScreen()->geometry());
  EXPECT_LE(std::abs(fromScreen.x()), 3);
  EXPECT_LE(std::abs(fromScreen.y()), 3);
}

TEST(EditorForms, EmbeddedPageTopIsTheSmallerOfFourAndHalfTheDifference) {
  struct Case {
    int parentHeight, formHeight, top;
  };
  for (const Case& c :
       {Case{200, 300, 4}, Case{200, 195, 2}, Case{200, 205, 2}, Case{200, 200, 0}, Case{400, 100, 4}}) {
    QWidget tab;
    tab.resize(300, c.parentHeight);
    auto* page = new QDialog;
    page->resize(250, c.formHeight);
    TChartPen edited;
    AddFormTo(page, &tab, &edited);
    EXPECT_EQ(page->parentWidget(), &tab);
    EXPECT_FALSE(page->isWindow()) << "an embedded page has no border";
    EXPECT_EQ(page->pos(), QPoint(4, c.top)) << c.parentHeight << " " << c.formHeight;
    EXPECT_EQ(KivFormTag(page), &edited);
    EXPECT_FALSE(page->isHidden());
  }
}

// A page that notes what it had when it was shown: embedded pages read their object then.
class ShowRecorder : public QWidget {
 public:
  int shows = 0;
  TPersistent* tagAtShow = nullptr;
  bool fail = false;

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    ++shows;
    tagAtShow = KivFormTag(this);
    if (fail) throw std::runtime_error("the page could not read its object");
  }
};

TEST(EditorForms, PageEmbeddedInATabNotOnTopIsShownAndTheTabKeepsItsVisibility) {
  QWidget editor;
  auto* tabs = new QTabWidget(&editor);
  auto* top = new QWidget;
  auto* behind = new QWidget;
  tabs->addTab(top, "Top");
  tabs->addTab(behind, "Behind");
  editor.show();
  ASSERT_TRUE(behind->isHidden());

  for (QWidget* sheet : {behind, top}) {
    const bool hidden = sheet->isHidden();
    auto* page = new ShowRecorder;
    TChartPen edited;
    AddFormTo(page, sheet, &edited);
    EXPECT_EQ(page->shows, 1) << "hidden sheet: " << hidden;
    EXPECT_EQ(page->tagAtShow, &edited);
    EXPECT_EQ(sheet->isHidden(), hidden);
    EXPECT_FALSE(page->isHidden());
  }
  EXPECT_EQ(tabs->currentWidget(), top);

  // A page that fails while shown leaves the sheet hidden all the same.
  auto* failing = new ShowRecorder;
  failing->fail = true;
  EXPECT_THROW(AddFormTo(failing, behind), std::runtime_error);
  EXPECT_TRUE(behind->isHidden());
  EXPECT_TRUE(top->isVisible());

  // A panel in a form not shown yet is not left hidden: it still appears with its form.
  QWidget later;
  auto* panel = new QWidget(&later);
  auto* page = new ShowRecorder;
  AddFormTo(page, panel);
  EXPECT_EQ(page->shows, 0);
  later.show();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(page->shows, 1);
}

TEST(EditorForms, PageDesignedAt96IsScaledOnceToTheEnclosingForm) {
  QWidget editor;
  KivSetFormPixelsPerInch(&editor, 120);
  auto* tab = new QWidget(&editor);
  tab->resize(500, 400);

  auto* page = new QWidget;
  page->resize(96, 48);
  auto* label = new QLabel(page);
  label->setGeometry(8, 16, 40, 24);
  AddFormTo(page, tab);
  EXPECT_EQ(page->size(), QSize(120, 60));
  EXPECT_EQ(label->geometry(), QRect(10, 20, 50, 30));
  EXPECT_EQ(KivFormPixelsPerInch(page), 120);

  // Equal resolutions: nothing changes.
  KivScaleForm(page);
  EXPECT_EQ(page->size(), QSize(120, 60));
  auto* other = new QWidget;
  other->resize(96, 48);
  KivSetFormPixelsPerInch(other, 120);
  AddFormTo(other, tab);
  EXPECT_EQ(other->size(), QSize(96, 48));

  // A page inside a page adopts the nearest enclosing form's resolution.
  auto* inner = new QWidget;
  inner->resize(48, 24);
  AddFormTo(inner, page);
  EXPECT_EQ(inner->size(), QSize(60, 30));
}

TEST(EditorForms, ShowControls) {
  QWidget parent;
  auto* a = new QLabel(&parent);
  auto* b = new QLabel(&parent);
  ShowControls(false, {a, nullptr, b});
  EXPECT_TRUE(a->isHidden());
  EXPECT_TRUE(b->isHidden());
  ShowControls(true, {a, b});
  EXPECT_FALSE(a->isHidden());
  EXPECT_FALSE(b->isHidden());
}

// An edit with its up-down is one spin box: each part is found by its own name, and the
// edit's text is the box's value.
TEST(EditorForms, SpinEditNamesItsEditAndItsUpDown) {
  QWidget parent;
  QSpinBox* spin = KivSpinEdit(&parent, "EWidth", "UDWidth", 0, 100, 5);
  EXPECT_EQ(parent.findChild<QSpinBox*>("UDWidth"), spin);
  auto* edit = parent.findChild<QLineEdit*>("EWidth");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->parentWidget(), spin);
  EXPECT_EQ(spin->maximum(), 100);
  EXPECT_EQ(spin->singleStep(), 5);
  spin->setValue(35);
  EXPECT_EQ(edit->text(), "35");
}

// Records the message boxes and answers them with a given button.
struct MessageBoxAnswer {
  std::vector<ui::TMessageBox> asked;
  ui::TMessageBoxProc saved;
  explicit MessageBoxAnswer(int answer) {
    saved = ui::SetMessageBoxProc([this, answer](const ui::TMessageBox& box) {
      asked.push_back(box);
      return answer;
    });
  }
  ~MessageBoxAnswer() { ui::SetMessageBoxProc(saved); }
};

TEST(EditorForms, YesNoConfirmations) {
  struct Case {
    int answer;
    bool expected;
  };
  for (const Case& c :
       {Case{ui::mrYes, true}, Case{ui::mrNo, false}, Case{ui::mrNone, false}, Case{ui::mrOk, false}}) {
    MessageBoxAnswer box(c.answer);
    EXPECT_EQ(KivYesNo("Proceed?"), c.expected) << c.answer;
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].Type, ui::mtConfirmation);
    EXPECT_EQ(box.asked[0].Text, "Proceed?");
    EXPECT_EQ(box.asked[0].Buttons, ui::mbYesNo);
    EXPECT_TRUE(box.asked[0].Pos.Centred());
  }
  MessageBoxAnswer box(ui::mrYes);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QWidget window;
  window.setGeometry(100, 50, 300, 200);
  auto* control = new QLabel(&window);
  control->move(10, 5);
  EXPECT_TRUE(KivYesNoDelete("Series1", control));
  ASSERT_EQ(box.asked.size(), 1u);
  EXPECT_EQ(box.asked[0].Text, "Delete Series1 ?");
  EXPECT_EQ(box.asked[0].Buttons, ui::mbYesNo);
  // Asked about a control, the box opens at its client origin plus (20, 30).
  EXPECT_EQ(box.asked[0].Pos.Left, 100 + 10 + 20);
  EXPECT_EQ(box.asked[0].Pos.Top, 50 + 5 + 30);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The real box of the program: Yes and No are offered, and the answer is the button pressed.
TEST(EditorForms, YesNoThroughTheQtBoxAnswersThePressedButton) {
  ui::TMessageBoxProc saved = ui::SetMessageBoxProc({});
  ui::InstallQtMessageBox();
  for (const QMessageBox::StandardButton press : {QMessageBox::Yes, QMessageBox::No}) {
    int offered = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!shown) return;
      offered = shown->standardButtons().toInt();
      if (QAbstractButton* button = shown->button(press))
        button->click();
      else
        shown->reject();
    });
    answerer.start(10);
    const bool answer = KivYesNo("Proceed?");
    answerer.stop();
    EXPECT_EQ(offered, (QMessageBox::Yes | QMessageBox::No).toInt());
    EXPECT_EQ(answer, press == QMessageBox::Yes);
  }
  ui::SetMessageBoxProc(saved);
}

TEST(EditorForms, DefaultValueFormatsInOrder) {
  QStringList list{"existing"};
  AddDefaultValueFormats(list);
  const QStringList expected{
      "existing", "#,##0.###",       "0",         "0.0", "0.#", "#.#", "#,##0.00;(#,##0.00)",
      "00e-0",    "#.0 \"x10\" E+0", "#.# x10E-#"};
  EXPECT_EQ(list, expected);
  QComboBox combo;
  AddDefaultValueFormats(&combo);
  ASSERT_EQ(combo.count(), 9);
  EXPECT_EQ(combo.itemText(0), KivMsg_DefValueFormat);
  EXPECT_EQ(combo.itemText(8), "#.# x10E-#");
}

QStringList Texts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

TEST(EditorForms, MoveListKeepsOrderAndObjects) {
  int objects[5] = {};
  QListWidget source, dest;
  source.setSelectionMode(QAbstractItemView::MultiSelection);
  for (int i = 0; i < 5; ++i) KivListAddObject(&source, QString("item%1").arg(i), &objects[i]);
  KivListAddObject(&dest, "kept", nullptr);
  source.item(3)->setSelected(true);
  source.item(1)->setSelected(true);
  source.item(4)->setSelected(true);
  MoveList(&source, &dest);
  EXPECT_EQ(Texts(source), QStringList({"item0", "item2"}));
  EXPECT_EQ(Texts(dest), QStringList({"kept", "item1", "item3", "item4"}));
  EXPECT_EQ(KivListObject(&dest, 1), &objects[1]);
  EXPECT_EQ(KivListObject(&dest, 3), &objects[4]);
  EXPECT_EQ(KivListObject(&source, 1), &objects[2]);

  MoveListAll(&source, &dest);
  EXPECT_EQ(source.count(), 0);
  EXPECT_EQ(Texts(dest), QStringList({"kept", "item1", "item3", "item4", "item0", "item2"}));
  EXPECT_EQ(KivListObject(&dest, 5), &objects[2]);
}

// Rows of a glyph that hold ink, as (first inked row, widest row).
std::pair<int, int> InkRows(const QImage& glyph) {
  int first = -1, widest = -1, widestInk = 0;
  for (int y = 0; y < glyph.height(); ++y) {
    int ink = 0;
    for (int x = 0; x < glyph.width(); ++x) ink += qAlpha(glyph.pixel(x, y)) == 255;
    if (ink > 0 && first < 0) first = y;
    if (ink > widestInk) widestInk = ink, widest = y;
  }
  return {first, widest};
}

TEST(EditorForms, ArrowGlyphsAreTheProgramsResources) {
  TBitmap up, down;
  KivLoadArrowBitmaps(&up, &down);
  for (const auto& [name, glyph] : {std::pair{"KivArrowUp", &up}, std::pair{"KivArrowDown", &down}}) {
    TBitmap resource;
    ASSERT_TRUE(KivLoadBitmap(&resource, name, QString())) << name;
    EXPECT_EQ(glyph->Image().convertToFormat(QImage::Format_ARGB32),
              resource.Image().convertToFormat(QImage::Format_ARGB32))
        << name;
    const QImage image = resource.Image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.size(), QSize(16, 16)) << name;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name << ": the button shows through around the arrow";
  }
  // The up arrow is widest at its bottom, the down arrow at its top.
  const auto [upFirst, upWidest] = InkRows(up.Image().convertToFormat(QImage::Format_ARGB32));
  const auto [downFirst, downWidest] = InkRows(down.Image().convertToFormat(QImage::Format_ARGB32));
  ASSERT_GE(upFirst, 0);
  ASSERT_GE(downFirst, 0);
  EXPECT_GT(upWidest, upFirst + 2);
  EXPECT_EQ(downWidest, downFirst);
}

TEST(EditorForms, CursorNames) {
  struct Case {
    const char* name;
    TCursor value;
  };
  for (const Case& c :
       {Case{"crKivHand", crKivHand}, Case{"crDefault", crDefault}, Case{"crHandPoint", crHandPoint},
        Case{"crSizeAll", crSizeAll}, Case{"crHourGlass", crHourGlass}, Case{"crCross", crCross}}) {
    TCursor cursor = 12345;
    EXPECT_TRUE(KivIdentToCursor(c.name, cursor)) << c.name;
    EXPECT_EQ(cursor, c.value) << c.name;
    QString name;
    EXPECT_TRUE(KivCursorToIdent(c.value, name));
    EXPECT_EQ(name, c.name);
  }
  TCursor cursor = 7;
  EXPECT_FALSE(KivIdentToCursor("crNothing", cursor));
  EXPECT_EQ(cursor, 7);
  QString name = "unchanged";
  EXPECT_FALSE(KivCursorToIdent(555, name));
  EXPECT_EQ(name, "unchanged");

  EXPECT_EQ(KivSetCursor(crArrow, "KivHand"), crKivHand);
  EXPECT_EQ(KivSetCursor(crArrow, "Cross"), crCross);
  EXPECT_EQ(KivSetCursor(crArrow, "Unknown"), crArrow);
}

TEST(EditorForms, FillCursorsSelectsTheCurrentName) {
  QComboBox combo;
  KivFillCursors(&combo, crCross);
  ASSERT_GT(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "Default");
  EXPECT_EQ(combo.itemText(combo.count() - 1), "KivHand");
  EXPECT_EQ(combo.currentText(), "Cross");
  for (int i = 0; i < combo.count(); ++i) EXPECT_FALSE(combo.itemText(i).startsWith("cr"));

  KivFillCursors(&combo, crKivHand);
  EXPECT_EQ(combo.currentText(), "KivHand");
  KivFillCursors(&combo, 777);  // no name: no selection
  EXPECT_EQ(combo.currentIndex(), -1);
}

// The language dialog goes through the modal hook like every other dialog of the library.
TEST(EditorForms, LanguageDialogIsDrivenThroughTheModalHook) {
  const auto forget = [] {
    QSettings settings(QStringLiteral("Orvane Software"), QStringLiteral("Kivgraf Pro"));
    settings.remove(QStringLiteral("Editor/Language"));
  };
  forget();
  const ui::TModalHook saved = ui::ModalHook;
  struct Case {
    bool confirm;
    bool expected;
    int stored;
  };
  for (const Case& c : {Case{false, false, -1}, Case{true, true, 11}}) {
    int calls = 0;
    ui::ModalHook = [&](QDialog* dialog) {
      ++calls;
      auto* ask = dynamic_cast<TAskLanguage*>(dialog);
      if (!ask) return int(QDialog::Rejected);
      for (int i = 0; i < ask->LBLangs->count(); ++i)
        if (ask->LBLangs->item(i)->text() == "Russian") ask->LBLangs->setCurrentRow(i);
      QTest::mouseClick(c.confirm ? ask->OKBtn : ask->CancelBtn, Qt::LeftButton);
      return ask->result();
    };
    EXPECT_EQ(KivAskLanguage(), c.expected) << c.confirm;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(KivLanguageRegistry(), c.stored) << c.confirm;
  }
  ui::ModalHook = saved;
  forget();
}

}  // namespace
