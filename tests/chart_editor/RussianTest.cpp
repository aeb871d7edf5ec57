// The editor window, its tree, the tools tab and the tools gallery in Russian.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "EditorChart.h"
#include "KivEditTools.h"
#include "KivToolsGallery.h"
#include "KivTools.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "ScopeGuard.h"

namespace {
// Every text a widget shows: captions, tab texts, menu entries, hints.
QStringList ShownTexts(QWidget* root) {
  QStringList texts{root->windowTitle()};
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    texts << w->toolTip();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
    if (auto* t = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    for (QAction* a : w->actions()) texts << a->text();
  }
  texts.removeAll(QString());
  return texts;
}

// The texts the Russian list would still translate: English left behind.
QStringList EnglishLeft(QWidget* root) {
  QStringList left;
  for (const QString& text : ShownTexts(root))
    if (KivTranslateText(text) != text) left << text;
  return left;
}

struct RussianTest : EditorTest {
  void SetUp() override {
    EditorTest::SetUp();
    KivSetRussian();
  }
  void TearDown() override {
    KivSetEnglish();
    EditorTest::TearDown();
  }
};
}  // namespace

TEST_F(RussianTest, EditorWindowSpeaksRussian) {
  TEditorChart c(2);
  c.Chart->Tools()->Add<TRotateTool>();
  TChartEditForm f;
  f.SetTreeMode(true);
  f.SetChart(c.Chart);
  KivTranslateControl(&f);
  f.StartTab = cetTools;
  f.FormShow();
  EXPECT_EQ(f.MainPage->tabText(0), "График");
  EXPECT_EQ(f.MainPage->tabText(2), "Данные");
  EXPECT_EQ(f.SubPage->tabText(2), "Ось");
  EXPECT_EQ(f.windowTitle(), KivFormatMessage(KivMsg_Editing, {"Chart1"}));
  EXPECT_NE(f.windowTitle(), "Editing Chart1");
  EXPECT_EQ(f.BAddSeries->text().remove('&'), "Добавить...");
  EXPECT_EQ(f.BClose->text(), "Закрыть");
  EXPECT_EQ(EnglishLeft(&f), QStringList());
  // The tree takes the translated tab captions and the Russian message texts.
  QStringList roots;
  for (int i = 0; i < f.Tree->topLevelItemCount(); ++i) roots << f.Tree->topLevelItem(i)->text(0);
  EXPECT_TRUE(roots.contains("График"));
  EXPECT_TRUE(roots.contains("Инструменты"));
  bool leftAxis = false;
  for (QTreeWidgetItemIterator it(f.Tree); *it; ++it) leftAxis = leftAxis || (*it)->text(0) == KivMsg_LeftAxis;
  EXPECT_TRUE(leftAxis);
  EXPECT_EQ(KivMsg_LeftAxis, "Левая ось");
}

TEST_F(RussianTest, ToolsTabAndGallerySpeakRussian) {
  TEditorChart c(1);
  c.Chart->Tools()->Add<TRotateTool>();
  TFormKivTools page;
  page.SetTools(c.Chart->Tools());
  page.FormShow();
  EXPECT_EQ(page.CBActive->text().remove('&'), "Активен");
  EXPECT_EQ(EnglishLeft(&page), QStringList());

  TKivToolsGallery g;
  g.FormShow();
  EXPECT_EQ(g.windowTitle(), "Галерея инструментов графика");
  EXPECT_EQ(g.TabControl1->tabText(0), KivMsg_Series);
  EXPECT_EQ(g.TabControl1->tabText(2), KivMsg_PieOther);
  EXPECT_EQ(g.BCancel->text(), "Отмена");
  EXPECT_EQ(EnglishLeft(&g), QStringList());
}
