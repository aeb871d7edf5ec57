#include "ModalAnswer.h"

#include "QtTestEnv.h"

namespace {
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
