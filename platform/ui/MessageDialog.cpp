#include "MessageDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <mutex>
#include <utility>

namespace ui {

namespace {
std::mutex ProcLock;
TMessageBoxProc& CurrentProc() {
  static TMessageBoxProc proc;
  return proc;
}
}  // namespace

TMessageBoxProc SetMessageBoxProc(TMessageBoxProc proc) {
  std::lock_guard<std::mutex> lock(ProcLock);
  return std::exchange(CurrentProc(), std::move(proc));
}

int ShowMessageBox(TMsgDlgType type, const std::string& caption, const std::string& text) {
  TMessageBoxProc proc;
  {
    std::lock_guard<std::mutex> lock(ProcLock);
    proc = CurrentProc();
  }
  // Called outside the lock: the box runs a nested event loop that may show another one.
  return proc ? proc(type, caption, text) : 0;
}

int QtMessageBox(TMsgDlgType type, const std::string& caption, const std::string& text) {
  if (!qApp) return 0;
  QMessageBox::Icon icon = QMessageBox::Warning;
  switch (type) {
    case mtWarning:
      icon = QMessageBox::Warning;
      break;
    case mtError:
      icon = QMessageBox::Critical;
      break;
    case mtInformation:
      icon = QMessageBox::Information;
      break;
    case mtConfirmation:
      icon = QMessageBox::Question;
      break;
  }
  QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  return box.exec();
}

void InstallQtMessageBox() {
  SetMessageBoxProc(&QtMessageBox);
}

}  // namespace ui
