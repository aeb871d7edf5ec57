#include "AttrTestUtil.h"

#include <gtest/gtest.h>

int ClickButton(QDialog* dialog, const char* name) {
  auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
  EXPECT_NE(button, nullptr) << name;
  if (button) button->click();
  return dialog->result();
}
