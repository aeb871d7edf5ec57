// One application object for all tests (widgets, fonts, clipboard), on the
// offscreen platform, with the chart texts set so that fonts are DejaVu Sans.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "KivConst.h"

namespace {
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "chart_panel_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    QApplication::setFont(f);
    KivSetConstants();
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace
