#include "ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <algorithm>

namespace ui {

TModalHook ModalHook;

namespace {
// Room a window frame takes beside the title: its icon and its buttons.
constexpr int kFrameButtons = 110;

// A window manager elides a title that does not fit the frame ("Парам… порта"): the dialog is
// at least as wide as its title in a title bar's bold, somewhat larger font, plus the frame's
// buttons.
void FitTitle(QDialog* dialog) {
  const QString title = dialog->windowTitle();
  if (title.isEmpty()) return;
  QFont font = dialog->font();
  font.setBold(true);
  const int need = QFontMetrics(font).horizontalAdvance(title) * 5 / 4 + kFrameButtons;
  // A dialog nobody sized takes its layout's size when it is shown.
  const bool sized = dialog->testAttribute(Qt::WA_Resized);
  if ((sized ? dialog->width() : dialog->sizeHint().width()) >= need) return;
  dialog->setMaximumWidth(std::max(dialog->maximumWidth(), need));
  dialog->setMinimumWidth(std::max(dialog->minimumWidth(), need));
  if (sized) dialog->resize(need, dialog->height());
}

// A dialog opened without a parent would go behind the window it was opened from: it belongs to
// that window, which keeps it above and centres it.
void KeepAboveOpener(QDialog* dialog) {
  if (dialog->parentWidget()) return;
  QWidget* opener = QApplication::activeWindow();
  if (!opener || opener == dialog) return;
  dialog->setParent(opener, dialog->windowFlags() | Qt::Dialog);
}
}  // namespace

int ShowModal(QDialog* dialog) {
  FitTitle(dialog);
  if (ModalHook) {
    const int result = ModalHook(dialog);
    dialog->setResult(result);
    return result;
  }
  KeepAboveOpener(dialog);
  return dialog->exec();
}

}  // namespace ui
