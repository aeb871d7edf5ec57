#pragma once
// The program's application object: an exception that escapes an event handler is shown in an
// error box once, here, and the program goes on; it never crosses the event loop.
// Its tool tips wait for the program's hint pause, like every other hint.
#include <QApplication>

namespace ui {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // The error box the guard shows for an exception; also for one met outside the event loop.
  void ShowException(std::exception_ptr error);
  // What that box says: the exception's own text, empty when it has none or is no std::exception.
  static std::string ExceptionText(std::exception_ptr error);
};

}  // namespace ui
