#include "Application.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "Controls.h"
#include "MessageDialog.h"

namespace ui {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  UseHintPauseForToolTips();
}

std::string TApplication::ExceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (e.what()) return e.what();
  } catch (...) {
  }
  // Any other error is shown as an exception with an empty message.
  return {};
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    return false;
  }
}

void TApplication::ShowException(std::exception_ptr error) {
  ShowMessageBox(mtError, applicationName().toStdString(), ExceptionText(error));
}

}  // namespace ui
