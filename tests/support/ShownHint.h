#pragma once
// The hint a user sees once the hint pause has passed: serves events while a hint waits for the
// pause, then gives the text shown (empty when none is).
#include <QTest>

#include "Controls.h"

inline QString ShownHint() {
  (void)QTest::qWaitFor([] { return WaitingHintText().isEmpty(); }, 10000);
  return ActiveHintText();
}
