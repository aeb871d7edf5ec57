#include "TabFixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

void ShowPage(QWidget* page) {
  page->resize(560, 340);
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}
