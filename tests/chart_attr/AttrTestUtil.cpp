#include "AttrTestUtil.h"

#include <gtest/gtest.h>

#include "QtTestEnv.h"

namespace {
// A dialog that a test forgot to answer is cancelled instead of hanging the run.
const QtTestSetUp kNoNestedLoops([] { ui::ModalHook = [](QDialog*) { return int(QDialog::Rejected); }; },
                                 [] { ui::ModalHook = nullptr; });
}  // namespace

ModalAnswer::ModalAnswer(std::function<int(QDialog*)> hook) : FSaved(ui::ModalHook) {
  ui::ModalHook = [this, hook = std::move(hook)](QDialog* d) {
    ++Calls;
    return hook(d);
  };
}

ModalAnswer::~ModalAnswer() {
  ui::ModalHook = FSaved;
}

int ClickButton(QDialog* dialog, const char* name) {
  auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
  EXPECT_NE(button, nullptr) << name;
  if (button) button->click();
  return dialog->result();
}
