// One widget application for all tests, the editor options kept in a temporary folder, and
// no modal dialog left to a nested event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "KivButtons.h"

namespace {
class EdbaseEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    configDir_ = new QTemporaryDir();
    ASSERT_TRUE(configDir_->isValid());
    qputenv("XDG_CONFIG_HOME", configDir_->path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configDir_->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configDir_->path());
    static int argc = 1;
    static char name[] = "chart_edbase_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    // A test that forgets to set its own hook gets a cancelled dialog, not a hang.
    KivModalHook = [](QDialog*) { return int(QDialog::Rejected); };
  }
  void TearDown() override {
    KivModalHook = nullptr;
    delete app_;
    app_ = nullptr;
    delete configDir_;
    configDir_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
  QTemporaryDir* configDir_ = nullptr;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new EdbaseEnvironment);
}  // namespace
