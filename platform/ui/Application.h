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

  // What the guard shows; an exception with an empty text shows as a generic one.
  static std::string ExceptionText(std::exception_ptr error);
};

}  // namespace ui
