#include "AttrTestUtil.h"

#include <gtest/gtest.h>

#include "QtTestEnv.h"

namespace {
// A dialog that a test forgot to answer is cancelled instead of hanging the run.
const QtTestSetUp kNoNestedLoops([] { KivModalHook = [](QDialog*) { return int(QDialog::Rejected); }; },
                                 [] { KivModalHook = nullptr; });
}  // namespace

ModalAnswer::ModalAnswer(std::function<int(QDialog*)> hook) : FSaved(KivModalHook) {
  KivModalHook = [this, hook = std::move(hook)](QDialog* d) {
    ++Calls;
    return hook(d);
  };
}

ModalAnswer::~ModalAnswer() {
  KivModalHook = FSaved;
}

int ClickButton(QDialog* dialog, const char* name) {
  auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
  EXPECT_NE(button, nullptr) << name;
  if (button) button->click();
  return dialog->result();
}
