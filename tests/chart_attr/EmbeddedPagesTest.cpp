// What every attribute editor shares as a page of another form: Escape belongs to the
// form that holds the page, and the page is laid out from its texts, in English and in
// Russian, so that nothing is cut.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "AttrTestUtil.h"
#include "KivBackImageEditor.h"
#include "KivBrushDialog.h"
#include "KivFontEditor.h"
#include "KivGradientEditor.h"
#include "KivShadowEditor.h"
#include "KivShapeEditor.h"
#include "Kivrussian.h"
#include "KivEditorForms.h"

namespace {

// A modal editor holding a tab sheet, as the chart editor holds its pages.
struct HostDialog {
  QDialog dialog;
  QTabWidget* tabs = new QTabWidget(&dialog);
  QWidget* sheet = new QWidget;
  HostDialog() {
    (new QVBoxLayout(&dialog))->addWidget(tabs);
    tabs->addTab(sheet, "Page");
  }
};

struct Edited {
  TKivShadow shadow;
  TKivPicture picture;
  TKivFont font;
  TKivShape shape;
  TKivGradient gradient;
};

struct PageCase {
  const char* name;
  std::function<QWidget*(QWidget* sheet, Edited& edited)> insert;
};

const std::vector<PageCase>& Pages() {
  static const std::vector<PageCase> pages = {
      {"shadow",
       [](QWidget* sheet, Edited& e) {
         auto* page = InsertKivShadowEditor(sheet);
         page->RefreshControls(&e.shadow);
         return page;
       }},
      {"picture",
       [](QWidget* sheet, Edited& e) {
         auto* page = InsertImageEditor(sheet);
         page->RefreshControls(&e.picture);
         return page;
       }},
      {"font",
       [](QWidget* sheet, Edited& e) {
         auto* page = InsertKivFontEditor(sheet);
         page->RefreshControls(&e.font);
         return page;
       }},
      {"shape", [](QWidget* sheet, Edited& e) { return TFormKivShape::CreateForm(nullptr, &e.shape, sheet); }},
      {"gradient",
       [](QWidget* sheet, Edited& e) { return InsertKivGradientEditor(sheet, &e.gradient); }},
      {"gradient, embedded as any page",
       [](QWidget* sheet, Edited& e) {
         auto* page = new TKivGradientEditor(sheet, &e.gradient);
         AddFormTo(page, sheet, &e.gradient);
         return page;
       }},
  };
  return pages;
}

TEST(EmbeddedPages, EscapeGoesToTheHoldingFormAndLeavesThePage) {
  for (const PageCase& c : Pages()) {
    SCOPED_TRACE(c.name);
    HostDialog host;
    Edited edited;
    QWidget* page = c.insert(host.sheet, edited);
    host.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.dialog));
    // Escape where the user types: on a control inside the page.
    QWidget* focus = page->findChild<QSpinBox*>();
    if (!focus) focus = page->findChild<QCheckBox*>();
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(page->isHidden()) << "the page stays as long as the dialog is open";
    EXPECT_FALSE(host.dialog.isVisible()) << "Escape cancels the dialog that holds the page";
    EXPECT_EQ(host.dialog.result(), QDialog::Rejected);
  }
}

TEST(EmbeddedPages, EscapeStillCancelsAModalEditor) {
  TKivShadow shadow;
  TKivShadowEditor editor;
  editor.RefreshControls(&shadow);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  editor.SEHoriz->setFocus();
  QTest::keyClick(editor.SEHoriz, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
}

// Every widget of page whose text is drawn cut or on top of a neighbour: a label, button or
// check box narrower than its text, a tab bar that cannot show all its tabs whole.
std::vector<QString> CutTexts(QWidget* root) {
  std::vector<QString> cut;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root)) continue;
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i) {
        const QRect r = bar->tabRect(i);
        const int text = bar->fontMetrics().horizontalAdvance(QString(bar->tabText(i)).remove('&'));
        if (r.right() >= bar->width() || r.width() < text) cut.push_back("tab " + bar->tabText(i));
      }
    } else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
      if (!w->isVisible() || w->width() <= 0) continue;
      if (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height())
        cut.push_back(w->objectName());
      // Outside the widget that holds it.
      if (!w->parentWidget()->rect().contains(w->geometry())) cut.push_back(w->objectName() + " outside");
    }
  }
  return cut;
}

std::string Join(const std::vector<QString>& texts) {
  std::string s;
  for (const QString& t : texts) s += t.toStdString() + "; ";
  return s;
}

class RussianToo : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) KivSetRussian();
  }
  void TearDown() override { KivSetEnglish(); }
};

// Layouts settle over a few rounds of posted requests, one per level of nesting.
void Settle() {
  for (int i = 0; i < 8; ++i) QApplication::processEvents();
}

TEST_P(RussianToo, PagesAndTheirTabsAreNotCut) {
  for (const PageCase& c : Pages()) {
    SCOPED_TRACE(c.name);
    // A page placed by AddFormTo keeps its designed size and place; the others are laid out.
    if (std::string(c.name) == "gradient, embedded as any page") continue;
    HostDialog host;
    Edited edited;
    QWidget* page = c.insert(host.sheet, edited);
    host.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.dialog));
    // Tabs that hold pages of their own: visit every one, so that it is built.
    for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        Settle();
        EXPECT_EQ(Join(CutTexts(tabs->currentWidget())), "") << tabs->tabText(i).toStdString();
      }
    }
    Settle();
    EXPECT_TRUE(host.sheet->rect().contains(page->geometry()))
        << "the page lies inside its sheet: " << page->geometry().width() << "x" << page->geometry().height();
    EXPECT_EQ(Join(CutTexts(page)), "");
  }
}

TEST_P(RussianToo, BrushStyleNamesShowWhole) {
  TChartBrush brush;
  std::unique_ptr<TBrushDialog> d(KivCreateForm<TBrushDialog>(nullptr));
  d->TheBrush = &brush;
  KivTranslateControl(d.get());
  d->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  const QFontMetrics metrics = d->LStyle->fontMetrics();
  for (int i = 0; i < d->LStyle->count(); ++i) {
    const QString name = d->LStyle->item(i)->text();
    // The delegate puts the name 20 pixels in.
    EXPECT_LE(20 + metrics.horizontalAdvance(name), d->LStyle->viewport()->width()) << name.toStdString();
  }
}

TEST_P(RussianToo, ShadowEditorShowsItsTextsWhole) {
  TKivShadow shadow;
  std::unique_ptr<TKivShadowEditor> e(KivCreateForm<TKivShadowEditor>(nullptr));
  e->RefreshControls(&shadow);
  KivTranslateControl(e.get());
  e->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
  EXPECT_EQ(Join(CutTexts(e.get())), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, RussianToo, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Russian" : "English"; });

}  // namespace
