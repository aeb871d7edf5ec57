// Modal dialogs in GUI tests answered without a nested event loop. Linking the object library
// ostrilo_modal_answer also cancels, for the whole executable, every dialog that a test did not
// answer, instead of leaving a nested loop that nobody ends.
#pragma once

#include <QDialog>
#include <functional>

#include "ModalDialog.h"

// Runs hook instead of exec() for every modal dialog while the object lives.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<int(QDialog*)> hook);
  ~ModalAnswer();
  ModalAnswer(const ModalAnswer&) = delete;
  ModalAnswer& operator=(const ModalAnswer&) = delete;
  int Calls = 0;

 private:
  ui::TModalHook FSaved;
};
