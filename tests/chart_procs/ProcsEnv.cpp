// One widget application for all tests (check boxes are drawn by the widget style), and the
// editor options kept in a temporary folder instead of the user's configuration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
class ProcsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    configDir_ = new QTemporaryDir();
    ASSERT_TRUE(configDir_->isValid());
    qputenv("XDG_CONFIG_HOME", configDir_->path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir_->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir_->path());
    static int argc = 1;
    static char name[] = "chart_procs_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
    delete configDir_;
    configDir_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
  QTemporaryDir* configDir_ = nullptr;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new ProcsEnvironment);
}  // namespace
