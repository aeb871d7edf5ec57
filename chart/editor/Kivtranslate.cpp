#include "Kivtranslate.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "KivConst.h"
#include "KivProcs.h"
#include "ModalDialog.h"
#include "StringList.h"
#include "KivEditorUnits.h"

namespace {

bool IsHotKeyCandidate(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The text without its hot-key markers ("&&" leaves one "&"); hotKey gets the character
// after the first single marker.
QString StripHotKey(const QString& s, QChar& hotKey) {
  QString r;
  r.reserve(s.size());
  hotKey = QChar();
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'&') {
      r += s[i];
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == u'&') {
      r += u'&';
      ++i;
      continue;
    }
    if (hotKey.isNull() && i + 1 < s.size()) hotKey = s[i + 1];
  }
  return r;
}

bool FindTranslation(const QString& key, QString& translation) {
  if (!KivLanguage) return false;
  const std::string k = key.toStdString();
  for (int i = 0, n = KivLanguage->Count(); i < n; ++i) {
    const std::string line = KivLanguage->Get(i);
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq != k.size()) continue;
    if (line.compare(0, eq, k) != 0) continue;
    translation = QString::fromStdString(line.substr(eq + 1));
    return true;
  }
  return false;
}

}  // namespace

bool KivCanTranslate(QString& s, QString& hotKeys) {
  if (s == u"?" || s == u"%" || s == u"0") return false;
  s = s.trimmed();
  if (s.isEmpty()) return false;

  QChar hotKey;
  QString key = StripHotKey(s, hotKey);
  // Any marker counts, a doubled one too: the translation then gets a hot key of its own.
  const bool hadHotKey = key != s;
  key = key.toUpper();
  bool colon = false;
  bool ellipsis = false;
  if (key.endsWith(u':')) {
    key.chop(1);
    colon = true;
  }
  if (key.endsWith(u"...")) {
    key.chop(3);
    ellipsis = true;
  }

  QString translation;
  if (!FindTranslation(key, translation)) return false;
  s = translation;

  if (hadHotKey) {
    if (KivLanguageHotKeyAtEnd) {
      // Only a doubled marker: no letter to show, and "(&)" would make ")" the hot key.
      if (!hotKey.isNull()) s += QStringLiteral("(&") + QString(hotKey).toUpper() + u')';
    } else {
      for (qsizetype i = 0; i < s.size(); ++i) {
        if (IsHotKeyCandidate(s[i]) && !hotKeys.contains(s[i])) {
          hotKeys += s[i];
          s.insert(i, u'&');
          break;
        }
      }
    }
  }
  if (ellipsis) s += u"...";
  if (colon) s += u':';
  return true;
}

QString KivTranslateText(const QString& text) {
  QString s = text;
  QString hotKeys;
  return KivCanTranslate(s, hotKeys) ? s : text;
}

namespace {

class FormTranslator {
 public:
  explicit FormTranslator(std::span<QWidget* const> skip) : skip_(skip) {}

  void Root(QWidget* w) {
    QString s = OwnText(w);
    if (KivCanTranslate(s, hotKeys_)) SetOwnText(w, s);
    Children(w);
  }

 private:
  bool Translate(QString& s) { return KivCanTranslate(s, hotKeys_); }

  static QString OwnText(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* m = qobject_cast<QMenu*>(w)) return m->title();
    return w->windowTitle();
  }

  static void SetOwnText(QWidget* w, const QString& s) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->setText(s);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->setText(s);
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->setTitle(s);
    if (auto* m = qobject_cast<QMenu*>(w)) return m->setTitle(s);
    w->setWindowTitle(s);
  }

  bool Skipped(QObject* o) const { return std::find(skip_.begin(), skip_.end(), o) != skip_.end(); }

  void Children(QObject* parent) {
    for (QObject* o : parent->children()) {
      // A skipped control keeps its own texts; the controls it holds are translated as any other.
      if (Skipped(o)) {
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) Children(w);
        continue;
      }
      if (auto* a = qobject_cast<QAction*>(o)) {
        Action(a);
        continue;
      }
      auto* w = qobject_cast<QWidget*>(o);
      if (!w) continue;
      // Another window (a dialog parented to this form) translates itself when it is
      // created; only its caption belongs to this form.
      if (w->isWindow() && !qobject_cast<QMenu*>(w)) {
        QString s = w->windowTitle();
        if (Translate(s)) w->setWindowTitle(s);
        Hint(w);
        continue;
      }
      Widget(w);
      Hint(w);
      Children(w);
    }
  }

  void Action(QAction* a) {
    if (done_.contains(a)) return;
    done_.insert(a);
    QString s = a->text();
    if (Translate(s)) a->setText(s);
  }

  // A menu's title is the text of its menu action: one translation for both.
  void MenuTitle(QMenu* m) {
    if (done_.contains(m->menuAction())) return;
    done_.insert(m->menuAction());
    QString s = m->title();
    if (Translate(s)) m->setTitle(s);
  }

  void Hint(QWidget* w) {
    QString s = w->toolTip();
    if (!s.isEmpty() && Translate(s)) w->setToolTip(s);
  }

  void Widget(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
      QString s = l->text();
      if (Translate(s)) {
        l->setText(s);
        l->adjustSize();  // a longer translation must not be clipped
      }
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      Combo(c);
    } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
      List(lw);
    } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        QString s = t->tabText(i);
        if (Translate(s)) t->setTabText(i, s);
      }
    } else if (auto* tb = qobject_cast<QTabBar*>(w)) {
      if (qobject_cast<QTabWidget*>(tb->parentWidget())) return;  // done with its pages
      for (int i = 0; i < tb->count(); ++i) {
        QString s = tb->tabText(i);
        if (Translate(s)) tb->setTabText(i, s);
      }
    } else if (auto* m = qobject_cast<QMenu*>(w)) {
      MenuTitle(m);
      for (QAction* a : m->actions()) Action(a);
    } else if (auto* mb = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : mb->actions()) {
        if (a->menu())
          MenuTitle(a->menu());
        else
          Action(a);
      }
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      QString s = g->title();
      if (Translate(s)) g->setTitle(s);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      QString s = b->text();
      if (Translate(s)) b->setText(s);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // The edit inside a spin box or combo box is part of that control.
      if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
        return;
      QString s = e->text();
      if (Translate(s)) e->setText(s);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      QString s = m->toPlainText();
      if (Translate(s)) m->setPlainText(s);
    }
  }

  // A combo box inserting alphabetically counts as sorted: after the translation its items
  // are sorted again and the selection follows its item by text; otherwise by index.
  void Combo(QComboBox* c) {
    const QSignalBlocker block(c);
    const int index = c->currentIndex();
    QString selected;
    for (int i = 0; i < c->count(); ++i) {
      QString s = c->itemText(i);
      if (Translate(s)) c->setItemText(i, s);
      if (i == index) selected = c->itemText(i);
    }
    if (c->insertPolicy() == QComboBox::InsertAlphabetically && c->count() > 1) {
      c->model()->sort(0);
      c->setCurrentIndex(index < 0 ? -1 : c->findText(selected, Qt::MatchExactly));
    } else {
      c->setCurrentIndex(index);
    }
  }

  void List(QListWidget* l) {
    const QSignalBlocker block(l);
    // A sorting list moves an item as soon as its text changes: take the items first.
    QList<QListWidgetItem*> items;
    for (int i = 0; i < l->count(); ++i) items.append(l->item(i));
    QListWidgetItem* current = l->currentItem();
    const int row = l->currentRow();
    for (QListWidgetItem* item : items) {
      QString s = item->text();
      if (Translate(s)) item->setText(s);
    }
    if (l->isSortingEnabled()) {
      l->sortItems(Qt::AscendingOrder);
      QListWidgetItem* found = nullptr;
      if (current) {
        const auto same = l->findItems(current->text(), Qt::MatchExactly);
        if (!same.isEmpty()) found = same.first();
      }
      l->setCurrentItem(found);
    } else {
      l->setCurrentRow(row);
    }
  }

  std::span<QWidget* const> skip_;
  QString hotKeys_;
  QSet<QAction*> done_;
};

}  // namespace

void KivTranslateAControl(QWidget* control, std::span<QWidget* const> skip) {
  if (!KivLanguage || !control) return;
  FormTranslator(skip).Root(control);
}

void KivInstallTranslation() {
  KivTranslateHook = &KivTranslateAControl;
}

namespace {

// Name and code of every language the dialog offers.
const char* const kLanguages[] = {
    "English,0",    "Arabic,21",     "Brazilian,1",   "Catalan,2",   "Chinese Simp.,3", "Chinese Trad.,4",
    "Croatian,36",  "Czech,32",      "Danish,5",      "Dutch,6",     "Farsi,31",        "Finnish,26",
    "French,7",     "Galician,20",   "German,8",      "Hebrew,22",   "Hellenic,28",     "Hindi,33",
    "Hungarian,19", "Indonesian,25", "Italian,9",     "Japanese,15", "Korean,24",       "Malaysian,35",
    "Norwegian,14", "Polish,16",     "Portuguese,10", "Romanian,29", "Russian,11",      "Serbian,30",
    "Slovak,27",    "Slovene,17",    "Spanish,12",    "Swedish,13",  "Turkish,18",      "Ukrainian,23",
    "Urdu,34"};
}  // namespace

int KivLanguageRegistry() {
  return KivReadIntegerOption(QStringLiteral("Language"), -1);
}

void KivLanguageSaveRegistry(int code) {
  KivSaveIntegerOption(QStringLiteral("Language"), code);
}

TAskLanguage::TAskLanguage(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AskLanguage"));
  setWindowTitle(QStringLiteral("Available Languages"));
  setModal(true);

  Label1 = new QLabel(QStringLiteral("&Choose a Language:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  LBLangs = new QListWidget(this);
  LBLangs->setObjectName(QStringLiteral("LBLangs"));
  for (const char* entry : kLanguages) LBLangs->addItem(QString::fromLatin1(entry));
  Label1->setBuddy(LBLangs);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(LBLangs);
  layout->addLayout(buttons);

  connect(OKBtn, &QPushButton::clicked, this, [this] {
    OKBtnClick();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(LBLangs, &QListWidget::itemDoubleClicked, this, [this] { LBLangsDblClick(); });

  FormCreate();
}

void TAskLanguage::FormCreate() {
  setWindowFlags((windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::Dialog |
                 Qt::MSWindowsFixedSizeDialogHint);
  KivTranslateControl(this);

  // Each entry reads "name,code": the code goes with the entry, the name is shown.
  for (int i = 0; i < LBLangs->count(); ++i) {
    QListWidgetItem* item = LBLangs->item(i);
    const QString text = item->text();
    const qsizetype comma = text.lastIndexOf(u',');
    if (comma < 0) continue;
    item->setData(Qt::UserRole, text.mid(comma + 1).toInt());
    item->setText(text.left(comma));
  }

  const int stored = KivLanguageRegistry();
  int row = LBLangs->count() > 0 ? 0 : -1;
  for (int i = 0; i < LBLangs->count(); ++i) {
    if (LBLangs->item(i)->data(Qt::UserRole).toInt() == stored) {
      row = i;
      break;
    }
  }
  LBLangs->setCurrentRow(row);
}

int TAskLanguage::SelectedCode() const {
  const QListWidgetItem* item = LBLangs->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TAskLanguage::OKBtnClick() {
  const int code = SelectedCode();
  if (code >= 0) KivLanguageSaveRegistry(code);
}

void TAskLanguage::LBLangsDblClick() {
  OKBtnClick();
  accept();
}

bool KivAskLanguage() {
  TAskLanguage dialog;
  return ui::ShowModal(&dialog) == QDialog::Accepted;
}

void RegisterKivtranslateUnit() {
  KivInstallTranslation();
}

void UnRegisterKivtranslateUnit() {
  if (KivTranslateHook == &KivTranslateAControl) KivTranslateHook = nullptr;
}
