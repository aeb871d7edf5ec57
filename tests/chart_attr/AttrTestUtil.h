// Shared by the attribute editor tests: answering modal dialogs without a
// nested event loop, and counting change notifications.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <functional>

#include "ModalAnswer.h"

// Clicks the named push button of dialog and answers with the dialog's result.
int ClickButton(QDialog* dialog, const char* name);

// Counts calls of a change notification.
struct ChangeCounter {
  int Count = 0;
  std::function<void()> Callback() {
    return [this] { ++Count; };
  }
};
