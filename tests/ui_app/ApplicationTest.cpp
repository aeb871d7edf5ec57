#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <QObject>
#include <stdexcept>
#include <string>
#include <vector>

#include "Application.h"
#include "Controls.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"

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

// Counts the tool tip requests Qt sends a widget once the mouse has rested on it.
class ToolTipCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ToolTip) ++Requests;
    return false;
  }
  int Requests = 0;
};

TEST(ToolTips, QtsOwnToolTipsWaitForTheProgramsHintPause) {
  auto restore = sysutils::ScopeGuard([] { SetHintPause(500); });
  QWidget window;
  window.setAttribute(Qt::WA_AlwaysShowToolTips);
  window.setToolTip(QStringLiteral("tip"));
  window.resize(200, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ToolTipCounter counter;
  window.installEventFilter(&counter);
  // A long pause first: once a tip has shown, Qt shows the next one almost at once for a while.
  struct {
    int pause;
    int serveMs;  // longer than Qt's own wait for the long pause
    bool asked;
  } cases[] = {{60000, 1500, false}, {40, 10000, true}};
  int x = 10;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.pause);
    SetHintPause(k.pause);
    counter.Requests = 0;
    QTest::mouseMove(&window, QPoint(x += 10, 50));
    if (k.asked)
      EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Requests > 0; }, k.serveMs));
    else
      QTest::qWait(k.serveMs);
    EXPECT_EQ(counter.Requests > 0, k.asked);
  }
}

TEST(ToolTips, WaitingForThePauseDrawsNothingDifferently) {
  auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(proxy, nullptr);
  std::unique_ptr<QStyle> plain(QStyleFactory::create(proxy->baseStyle()->name()));
  ASSERT_NE(plain, nullptr);
  // No text: the frame and the face are all the style's own.
  QPushButton button;
  button.setDefault(true);
  button.resize(120, 30);
  const QImage withPause = button.grab().toImage();
  button.setStyle(plain.get());
  EXPECT_EQ(button.grab().toImage(), withPause);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this program without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ui::TApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Ostrilo"));
  return RUN_ALL_TESTS();
}
