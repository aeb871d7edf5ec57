#include "ModalDialog.h"

#include <QDialog>

namespace ui {

TModalHook ModalHook;

int ShowModal(QDialog* dialog) {
  if (ModalHook) {
    const int result = ModalHook(dialog);
    dialog->setResult(result);
    return result;
  }
  return dialog->exec();
}

}  // namespace ui
