// One application object for all tests, offscreen, with its settings kept in a temporary
// folder so that the stored language never touches the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    settingsDir_ = new QTemporaryDir;
    qputenv("XDG_CONFIG_HOME", settingsDir_->path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_->path());
    static int argc = 1;
    static char name[] = "chart_lang_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
    delete settingsDir_;
    settingsDir_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
  QTemporaryDir* settingsDir_ = nullptr;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace
