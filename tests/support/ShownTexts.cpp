#include "ShownTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

void VisitTabs(QWidget* root) {
  for (QTabWidget* t : root->findChildren<QTabWidget*>()) {
    bool outermost = true;
    for (QWidget* p = t->parentWidget(); p && p != root; p = p->parentWidget())
      if (qobject_cast<QTabWidget*>(p)) outermost = false;
    if (!outermost) continue;
    for (int i = 0; i < t->count(); ++i) {
      t->setCurrentIndex(i);
      VisitTabs(t->widget(i));
    }
  }
}

std::vector<std::pair<QWidget*, QString>> ShownTexts(QWidget* root,
                                                     const std::function<bool(const QWidget*)>& showsData) {
  std::vector<std::pair<QWidget*, QString>> texts;
  auto add = [&texts](QWidget* w, const QString& s) {
    if (!s.trimmed().isEmpty()) texts.emplace_back(w, s);
  };
  add(root, root->windowTitle());
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (showsData && showsData(w)) continue;
    add(w, w->toolTip());
    if (auto* l = qobject_cast<QLabel*>(w)) add(w, l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, g->title());
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) add(w, t->tabText(i));
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) add(w, c->itemText(i));
    if (auto* lw = qobject_cast<QListWidget*>(w))
      for (int i = 0; i < lw->count(); ++i) add(w, lw->item(i)->text());
    if (auto* m = qobject_cast<QMenu*>(w))
      for (QAction* a : m->actions()) add(w, a->text());
  }
  return texts;
}
