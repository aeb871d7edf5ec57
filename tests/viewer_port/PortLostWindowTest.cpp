// The main window when the instrument's line goes away in the middle of a read: the pages after it
// fail with their lines, the stop action ends the read, the chart says it is not the whole archive,
// the port stays open, and once the instrument is back, closing and opening the port reads again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "DevsimLine.h"
#include "KivChart.h"
#include "Kivrussian.h"
#include "Main.h"
#include "Modbus.h"
#include "Modbusengine.h"
#include "ScopeGuard.h"
#include "SerialDevice.h"
#include "WarningRecorder.h"

namespace fs = std::filesystem;

namespace {

class PortLostWindow : public ::testing::Test {
 protected:
  // The window speaks Russian, as the program does; the tests after this one do not.
  sysutils::ScopeGuard<void (*)()> english_{[] { KivSetEnglish(); }};
  void SetUp() override {
    char pattern[] = "/tmp/ostrilo-portlost-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    home_ = fs::current_path();
    fs::current_path(dir_);
    ASSERT_TRUE(sim_.Start({"--baud", "115200", "--slave", "1,type=5,seed=7,volumes=3,pages=3,first=4"})) << sim_.Error();
    std::ofstream(dir_ / "Ostrilo.ini") << "[Сеть]\nНомер порта=" << sim_.Com()
                                       << "\nСкорость обмена=115200\nБит данных=8\nЧётность=0\nСтоп бит=0\n";
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

  testline::WarningRecorder warnings_;
  testline::DevsimProcess sim_;
  fs::path dir_, home_;
};

TEST_F(PortLostWindow, KilledDeviceMidReadFailsThePagesUntilStopped) {
  TFormMain w((dir_ / "Ostrilo.ini").string());
  w.ButtonOpenClosePort->click();
  ASSERT_TRUE(w.Core->PortOpen) << w.StatusPanel->text().toStdString();

  // The simulator goes away once the third page is in, and the user stops the read once a page
  // has failed: the read pumps the window's events per page.
  QTimer killer;
  killer.setInterval(1);
  bool killed = false;
  QObject::connect(&killer, &QTimer::timeout, [&] {
    const QString log = w.MemoReadLog->toPlainText();
    if (!killed && log.contains(QStringLiteral("Страница: 2 прочитана."))) {
      killed = true;
      sim_.Stop();
    }
    if (log.contains(QStringLiteral("Ошибка чтения страницы"))) {
      killer.stop();
      w.ActionStopReadArchive->trigger();
    }
  });
  killer.start();
  ::testing::internal::CaptureStderr();
  w.ActionReadAllArchive->trigger();
  ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(killer.isActive()) << "the read ended before a page failed";

  const QString text = w.MemoReadLog->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Ошибка чтения страницы: 3!"))) << text.toStdString();
  // The log ends with the page lines, the last one failed.
  EXPECT_TRUE(text.split('\n').back().startsWith(QStringLiteral("Ошибка чтения страницы: "))) << text.toStdString();
  EXPECT_LT(w.CGaugePages->value(), 8192);
  EXPECT_TRUE(w.Core->Chart->SubFoot()->Caption().startsWith(QStringLiteral("Архив прочитан не полностью")))
      << w.Core->Chart->SubFoot()->Caption().toStdString();
  EXPECT_TRUE(w.Core->PortOpen);
  EXPECT_TRUE(w.Core->Modbus->Engine->Port->IsOpen());

  // The instrument back on the line: the port is closed and opened again, and a read is whole.
  ASSERT_TRUE(sim_.Start({"--baud", "115200", "--slave", "1,type=5,seed=7,volumes=3,pages=3,first=4"})) << sim_.Error();
  w.ButtonOpenClosePort->click();
  EXPECT_FALSE(w.Core->PortOpen);
  w.ButtonOpenClosePort->click();
  ASSERT_TRUE(w.Core->PortOpen) << w.StatusPanel->text().toStdString();
  w.LabeledEditVolume->setText(QStringLiteral("5"));
  w.ActionReadCustomVolume->trigger();
  const QString last = w.MemoReadLog->toPlainText().split('\n').back();
  EXPECT_TRUE(last.startsWith(QStringLiteral("Страница: ")) && last.endsWith(QStringLiteral(" прочитана.")))
      << w.MemoReadLog->toPlainText().toStdString();
  EXPECT_EQ(w.Core->Chart->SubFoot()->Caption(), "");
}

}  // namespace
