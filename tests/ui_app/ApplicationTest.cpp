#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <cstdlib>
#include <QObject>
#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "MessageDialog.h"

namespace {

// An object whose event handler fails the way a careless handler would.
class Throwing : public QObject {
 public:
  enum Kind { Std, EmptyText, Other };
  explicit Throwing(Kind kind) : FKind(kind) {}
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++Handled;
    if (FKind == Std) throw std::runtime_error("Файл не найден");
    if (FKind == EmptyText) throw std::runtime_error("");
    throw 42;
  }
  int Handled = 0;

 private:
  Kind FKind;
};

}  // namespace

TEST(ExceptionGuard, AnEscapingExceptionIsShownOnceAndTheLoopGoesOn) {
  std::vector<ui::TMessageBox> boxes;
  ui::TMessageBoxProc previous = ui::SetMessageBoxProc([&](const ui::TMessageBox& box) {
    boxes.push_back(box);
    return int(ui::mrOk);
  });
  struct {
    Throwing::Kind kind;
    const char* text;
  } cases[] = {{Throwing::Std, "Файл не найден"},
               {Throwing::EmptyText, ""},
               {Throwing::Other, ""}};
  for (auto c : cases) {
    boxes.clear();
    Throwing target(c.kind);
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&target);
    EXPECT_EQ(target.Handled, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Type, ui::mtError);
    EXPECT_EQ(boxes[0].Text, c.text);
    EXPECT_EQ(boxes[0].Caption, "Ostrilo");
  }
  // The event loop still runs afterwards.
  bool ran = false;
  QObject context;
  QMetaObject::invokeMethod(&context, [&] { ran = true; }, Qt::QueuedConnection);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
  ui::SetMessageBoxProc(previous);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this program without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ui::TApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Ostrilo"));
  return RUN_ALL_TESTS();
}
