// Every tab in English and in Russian: after the switch no control keeps an English text
// that the Russian list translates, and no text is drawn cut. Each tab is written to a
// picture (build folder, shots/legendpanel) for a look by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "KivEdi3D.h"
#include "KivEdiLege.h"
#include "KivEdiPage.h"
#include "KivEdiPane.h"
#include "KivEdiTitl.h"
#include "KivEdiWall.h"
#include "KivEditorForms.h"
#include "KivGradientEditor.h"
#include "KivMarginsEditor.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "TabFixture.h"
#include "TestPaths.h"

namespace {

struct PageCase {
  const char* name;
  // Makes the page as the editor window does (translated after creation).
  std::function<QWidget*(ChartFixture&)> make;
};

std::vector<PageCase> Pages() {
  return {
      {"legend", [](ChartFixture& f) { return new TFormKivLegend(nullptr, f.Chart->Legend()); }},
      {"titles",
       [](ChartFixture& f) {
         auto* page = new TFormKivTitle(nullptr, f.Chart->Title(), f.Chart);
         QWidget* const memo[] = {page->MemoText};
         KivTranslateControl(page, memo);
         return page;
       }},
      {"walls",
       [](ChartFixture& f) {
         auto* page = new TFormKivWall(nullptr, f.Chart->BackWall());
         KivTranslateControl(page);
         return page;
       }},
      {"panel",
       [](ChartFixture& f) {
         auto* page = new TFormKivPanel(nullptr, f.Chart);
         KivTranslateControl(page);
         return page;
       }},
      {"paging",
       [](ChartFixture& f) {
         f.Chart->SetMaxPointsPerPage(10);
         auto* page = new TFormKivPage(nullptr, f.Chart);
         KivTranslateControl(page);
         return page;
       }},
      {"3d",
       [](ChartFixture& f) {
         auto* page = new TFormKiv3D(nullptr, f.Chart);
         KivTranslateControl(page);
         return page;
       }},
      {"margins",
       [](ChartFixture&) {
         static TMargins margins;
         auto* page = new TMarginsEditor;
         KivSetFormTag(page, &margins);
         return page;
       }},
      {"gradient", [](ChartFixture& f) { return new TKivGradientEditor(nullptr, f.Chart->GetGradient()); }},
  };
}

// Texts of root's widgets that the current language list would still change ("Ok" and
// "3D %" read the same in both languages).
QStringList EnglishLeft(QWidget* root) {
  QStringList left;
  auto check = [&](const QString& text, const QWidget* w) {
    QString s = text;
    QString hotKeys;
    if (KivCanTranslate(s, hotKeys) && QString(s).remove(u'&') != QString(text).remove(u'&'))
      left << w->objectName() + ": " + text;
  };
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (qobject_cast<QPlainTextEdit*>(w->parentWidget())) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) check(l->text(), w);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) check(b->text(), w);
    if (auto* g = qobject_cast<QGroupBox*>(w)) check(g->title(), w);
    if (auto* t = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) check(t->tabText(i), w);
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) check(c->itemText(i), w);
  }
  return left;
}

// Labels and buttons narrower than their text.
QStringList CutTexts(QWidget* root) {
  QStringList cut;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) continue;
    if (w->width() < w->minimumSizeHint().width()) cut << w->objectName();
  }
  return cut;
}

void Settle() {
  for (int i = 0; i < 6; ++i) QApplication::processEvents();
}

class Language : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (Russian()) KivSetRussian();
  }
  void TearDown() override { KivSetEnglish(); }
  bool Russian() const { return GetParam(); }
};

TEST_P(Language, EveryTabSpeaksTheLanguageAndShowsItsTextsWhole) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR "/shots/legendpanel");
  QDir().mkpath(dir);
  if (KivSeriesTypes().Count() == 0) RegisterKivStandardSeries();
  for (const PageCase& c : Pages()) {
    SCOPED_TRACE(c.name);
    ChartFixture f(600, 400, true);
    std::unique_ptr<QWidget> page(c.make(f));
    ShowPage(page.get());
    // Every tab of the page, so that the pages built on first show are there.
    QTabWidget* tabs = page->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const int count = tabs ? tabs->count() : 1;
    for (int i = 0; i < count; ++i) {
      if (tabs) tabs->setCurrentIndex(i);
      Settle();
      const QString tab = tabs ? QString::number(i) : QStringLiteral("0");
      EXPECT_EQ(CutTexts(page.get()).join(", ").toStdString(), "") << "tab " << i;
      const QString file = QStringLiteral("%1/%2-%3-%4.png").arg(dir, c.name, tab, Russian() ? "ru" : "en");
      EXPECT_TRUE(page->grab().save(file)) << file.toStdString();
    }
    if (Russian()) { EXPECT_EQ(EnglishLeft(page.get()).join("; ").toStdString(), ""); }
  }
}

INSTANTIATE_TEST_SUITE_P(EnglishAndRussian, Language, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Russian" : "English"; });

}  // namespace
