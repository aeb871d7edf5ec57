// Two small general dialogs: a text editor (copy, load, save) and a selector
// that moves items between an "available" and a "selected" list.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TStrings;

// ---------------------------------------------------------------- text editor

class TStringsEditor : public QDialog {
 public:
  explicit TStringsEditor(QWidget* owner = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* BCopy;
  QPushButton* BLoad;
  QPushButton* BSave;
  QPushButton* BOK;
  QPushButton* BCancel;

  void SetReadOnly(bool readOnly);
  // The memo's selected text, or all of it when nothing is selected, to the clipboard.
  void CopyClick();
  // Asks for a text file and loads it into the memo; false when cancelled or unreadable.
  bool LoadClick();
  // Asks for a file name and writes the memo's text to it; false when cancelled or failed.
  bool SaveClick();
};

// Shows list in the editor; true on OK, and then (unless readOnly) list takes the lines.
bool KivEditStrings(QWidget* owner, TStrings* list, bool readOnly = false);
// The same for one text.
bool KivEditStrings(QWidget* owner, QString& text, bool readOnly = false);

// ---------------------------------------------------------------- two-list selector

// Lets the user pick and order items; fills its parent. Items carry their objects
// (see KivListAddObject).
class TSelectListForm : public QWidget {
 public:
  explicit TSelectListForm(QWidget* parent = nullptr);

  QLabel* LFrom;
  QListWidget* FromList;
  QLabel* LTo;
  QListWidget* ToList;
  QPushButton* BMoveOne;
  QPushButton* BMoveAll;
  QPushButton* BBackOne;
  QPushButton* BBackAll;
  QPushButton* BUp;
  QPushButton* BDown;

  // Called after every move or exchange.
  std::function<void(TSelectListForm* sender)> OnChange;
  void EnableButtons();

  // Handlers of the buttons and lists (public so that tests drive them).
  void MoveOneClick();
  void MoveAllClick();
  void BackOneClick();
  void BackAllClick();
  void FromListDblClick();
  void ToListDblClick();
  void UpClick();
  void DownClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Changed();
  void Exchange(int delta);
};
