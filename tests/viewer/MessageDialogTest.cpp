// The Qt message box behind warnings, driven without a person: a timer closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>

#include "MessageDialog.h"
#include "Warning.h"

namespace {

TEST(MessageDialogTest, WarningShowsAModalQtBoxWithCaptionTextAndIcon) {
  int argc = 1;
  char name[] = "viewer_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  ui::TMessageBoxProc previous = ui::SetMessageBoxProc({});
  ui::InstallQtMessageBox();
  SetWarningsEnabled(true);

  QString caption, text;
  int icon = -1;
  int seen = 0;
  // Closes whatever modal box is up; polled, since the box opens only inside the call below.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      ++seen;
      box->accept();
    }
  });
  closer.start(10);

  ::testing::internal::CaptureStderr();
  ShowWarning("Ком-порт №%u отсутствует!", 123u);
  const std::string echoed = ::testing::internal::GetCapturedStderr();
  closer.stop();
  ui::SetMessageBoxProc(previous);

  EXPECT_EQ(seen, 1);
  EXPECT_EQ(caption.toStdString(), "Предупреждение!");
  EXPECT_EQ(text.toStdString(), "Ком-порт №123 отсутствует!");
  EXPECT_EQ(icon, QMessageBox::Warning);
  // The echo comes first; the offscreen platform may add notes of its own after it.
  EXPECT_EQ(echoed.rfind("Ком-порт №123 отсутствует!\n", 0), 0u) << echoed;
}

}  // namespace
