// One Qt application for all tests of an executable; see QtTestEnv.h.
#include "QtTestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <utility>
#include <vector>

namespace {
struct Step {
  std::function<void()> setUp, tearDown;
};

// Filled during static initialisation, from any translation unit: a
// function-local list is there whatever the order of initialisation.
std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

class QtTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    configDir_ = new QTemporaryDir();
    ASSERT_TRUE(configDir_->isValid());
    qputenv("XDG_CONFIG_HOME", configDir_->path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir_->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir_->path());
    static int argc = 1;
    // The application takes the executable's name, as it did with argv.
    static char* argv[] = {program_invocation_short_name, nullptr};
    app_ = new QApplication(argc, argv);
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    QApplication::setFont(f);
    for (const Step& step : Steps())
      if (step.setUp) step.setUp();
  }
  void TearDown() override {
    for (auto it = Steps().rbegin(); it != Steps().rend(); ++it)
      if (it->tearDown) it->tearDown();
    delete app_;
    app_ = nullptr;
    delete configDir_;
    configDir_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
  QTemporaryDir* configDir_ = nullptr;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);
}  // namespace

QtTestSetUp::QtTestSetUp(std::function<void()> setUp, std::function<void()> tearDown) {
  Steps().push_back(Step{std::move(setUp), std::move(tearDown)});
}
