// Translation of the library's forms: every text of a form and of the widgets it holds is
// looked up in the current language list (KivLanguage) and replaced.
#pragma once

#include <QDialog>
#include <QString>
#include <span>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

// Translates one text in place; true when the language list has it. The text loses its
// outer blanks even when nothing is found. hotKeys collects the hot-key characters already
// given out in the form, so that a rebuilt hot key does not repeat.
bool KivCanTranslate(QString& s, QString& hotKeys);

// A text shown outside a form (a message box, a file filter): its translation in the
// current language, or the text as it is.
QString KivTranslateText(const QString& text);

// Translates a widget and everything it holds (window title, label, button and group
// texts, tab texts, actions and menus, list and combo items, tooltips), leaving out the
// widgets in skip (not what they hold). Nothing happens while no language is set.
void KivTranslateAControl(QWidget* control, std::span<QWidget* const> skip = {});

// Installs KivTranslateAControl as the library's translation hook (done at start-up).
void KivInstallTranslation();

// Shows the language dialog modally; true when the user confirmed a choice.
bool KivAskLanguage();
// The stored language code (the editor option "Language"), -1 when none is stored.
int KivLanguageRegistry();
void KivLanguageSaveRegistry(int code);

// The language dialog.
class TAskLanguage : public QDialog {
 public:
  explicit TAskLanguage(QWidget* parent = nullptr);

  QLabel* Label1;
  QListWidget* LBLangs;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // The code of the selected entry, -1 when none is selected.
  int SelectedCode() const;

  void OKBtnClick();
  void LBLangsDblClick();

 private:
  void FormCreate();
};
