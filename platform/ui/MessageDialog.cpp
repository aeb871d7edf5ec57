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

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
  }
  return QMessageBox::Warning;
}

int ResultOf(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return mrOk;
    case QMessageBox::Yes:
      return mrYes;
    case QMessageBox::No:
      return mrNo;
    default:
      return mrNone;
  }
}
}  // namespace

TMessageBoxProc SetMessageBoxProc(TMessageBoxProc proc) {
  std::lock_guard<std::mutex> lock(ProcLock);
  return std::exchange(CurrentProc(), std::move(proc));
}

int ShowMessageBox(const TMessageBox& box) {
  TMessageBoxProc proc;
  {
    std::lock_guard<std::mutex> lock(ProcLock);
    proc = CurrentProc();
  }
  // Called outside the lock: the box runs a nested event loop that may show another one.
  return proc ? proc(box) : mrNone;
}

int ShowMessageBox(TMsgDlgType type, const std::string& caption, const std::string& text) {
  return ShowMessageBox(TMessageBox{type, caption, text, mbOK, {}});
}

int QtMessageBox(const TMessageBox& box) {
  if (!qApp) return mrNone;
  const QMessageBox::StandardButtons buttons =
      box.Buttons == mbYesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
  QMessageBox dialog(IconOf(box.Type), QString::fromStdString(box.Caption), QString::fromStdString(box.Text),
                     buttons, box.WithoutOwner ? nullptr : QApplication::activeWindow());
  if (box.WithoutOwner) dialog.setWindowModality(Qt::ApplicationModal);
  // The first button is the default one, as the class library's boxes have it.
  dialog.setDefaultButton(box.Buttons == mbYesNo ? QMessageBox::Yes : QMessageBox::Ok);
  // A box moved before it is shown stays where it was put.
  if (!box.Pos.Centred()) dialog.move(box.Pos.Left, box.Pos.Top);
  return ResultOf(dialog.exec());
}

void InstallQtMessageBox() {
  SetMessageBoxProc(&QtMessageBox);
}

}  // namespace ui
