#include "TabFixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "QtTestEnv.h"

namespace {
// A dialog that a test forgot to answer is cancelled instead of hanging the run.
const QtTestSetUp kNoNestedLoops([] { ui::ModalHook = [](QDialog*) { return int(QDialog::Rejected); }; },
                                 [] { ui::ModalHook = nullptr; });
}  // namespace

void ShowPage(QWidget* page) {
  page->resize(560, 340);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

ModalAnswer::ModalAnswer(std::function<int(QDialog*)> hook) : FSaved(ui::ModalHook) {
  ui::ModalHook = [this, hook = std::move(hook)](QDialog* d) {
    ++Calls;
    return hook(d);
  };
}

ModalAnswer::~ModalAnswer() {
  ui::ModalHook = FSaved;
}
