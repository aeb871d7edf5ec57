// Modal dialogs that tests reach: every modal dialog of the program runs through ShowModal.
// While ModalHook is set it is called instead of exec(), with the dialog built and filled
// but not shown, and its answer (QDialog::Accepted or QDialog::Rejected) becomes the dialog's
// result; so a test, or a run that must not wait for a person, drives the dialog without a
// nested event loop. Without a hook the dialog runs its own modal loop.
#pragma once

#include <functional>

class QDialog;

namespace ui {

using TModalHook = std::function<int(QDialog* dialog)>;
extern TModalHook ModalHook;

// The dialog's result: the hook's answer, or exec()'s.
int ShowModal(QDialog* dialog);

}  // namespace ui
