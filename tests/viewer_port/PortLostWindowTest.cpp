// The main window when the instrument's line goes away in the middle of a read: the read ends at
// once, the log and the status bar name the port and its device file, the progress stays where
// the read ended, the chart says it is not the whole archive, and the window is back to a closed
// port that can be opened again.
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
#include "Main.h"
#include "Modbus.h"
#include "Modbusengine.h"
#include "SerialDevice.h"
#include "WarningRecorder.h"

namespace fs = std::filesystem;

namespace {

class PortLostWindow : public ::testing::Test {
 protected:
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

TEST_F(PortLostWindow, KilledDeviceMidReadClosesThePortAndSaysWhere) {
  TFormMain w((dir_ / "Ostrilo.ini").string());
  w.ButtonOpenClosePort->click();
  ASSERT_TRUE(w.Core->PortOpen) << w.StatusPanel->text().toStdString();
  const std::string device = serial::PortPath(sim_.Com());

  // The simulator goes away once the third page is in: the read pumps the window's events per page.
  QTimer killer;
  killer.setInterval(1);
  QObject::connect(&killer, &QTimer::timeout, [&] {
    if (w.MemoReadLog->toPlainText().contains(QStringLiteral("Страница: 2 прочитана."))) {
      killer.stop();
      sim_.Stop();
    }
  });
  killer.start();
  w.ActionReadAllArchive->trigger();
  ASSERT_FALSE(killer.isActive()) << "the read ended before the simulator was stopped";

  const QStringList log = w.MemoReadLog->toPlainText().split('\n');
  ASSERT_GE(log.size(), 2);
  const QString lost = QStringLiteral("Порт COM%1 (%2) пропал").arg(sim_.Com()).arg(QString::fromStdString(device));
  EXPECT_TRUE(log[log.size() - 2].startsWith(lost)) << log[log.size() - 2].toStdString();
  EXPECT_TRUE(log.back().startsWith(QStringLiteral("Чтение прервано: связь с портом потеряна: прочитано ")))
      << log.back().toStdString();
  EXPECT_FALSE(w.MemoReadLog->toPlainText().contains(QStringLiteral("Ошибка чтения страницы")));
  // The bar stays where the read ended, far from the end of 8192 pages.
  EXPECT_LT(w.CGaugePages->value(), 5);
  EXPECT_TRUE(w.Core->Chart->SubFoot()->Caption().startsWith(QStringLiteral("Архив прочитан не полностью")))
      << w.Core->Chart->SubFoot()->Caption().toStdString();

  // Back to the closed-port state, with the reason in the status bar.
  EXPECT_FALSE(w.Core->PortOpen);
  EXPECT_FALSE(w.Core->Modbus->Engine->Port().IsOpen());
  EXPECT_EQ(w.ButtonOpenClosePort->text(), "Открыть порт");
  EXPECT_TRUE(w.ActionOpenClosePort->isEnabled());
  EXPECT_TRUE(w.ComboBoxPortNumber->isEnabled());
  EXPECT_TRUE(w.ActionPortSetup->isEnabled());
  EXPECT_FALSE(w.ActionReadAllArchive->isEnabled());
  EXPECT_FALSE(w.ActionStopReadArchive->isEnabled());
  EXPECT_TRUE(w.StatusPanel->text().startsWith(lost)) << w.StatusPanel->text().toStdString();
  // The port list no longer calls the port connected.
  EXPECT_FALSE(w.ComboBoxPortNumber->currentText().endsWith(QStringLiteral("(подключён)")))
      << w.ComboBoxPortNumber->currentText().toStdString();

  // The instrument back on the line: the port opens again and a read is whole.
  ASSERT_TRUE(sim_.Start({"--baud", "115200", "--slave", "1,type=5,seed=7,volumes=3,pages=3,first=4"})) << sim_.Error();
  w.ButtonOpenClosePort->click();
  ASSERT_TRUE(w.Core->PortOpen) << w.StatusPanel->text().toStdString();
  EXPECT_FALSE(w.Core->Modbus->Engine->PortLost());
  w.LabeledEditVolume->setText(QStringLiteral("5"));
  w.ActionReadCustomVolume->trigger();
  EXPECT_TRUE(w.Core->PortOpen);
  EXPECT_TRUE(w.MemoReadLog->toPlainText().split('\n').back().startsWith(QStringLiteral("Чтение окончено: ")))
      << w.MemoReadLog->toPlainText().toStdString();
  EXPECT_EQ(w.Core->Chart->SubFoot()->Caption(), "");
}

}  // namespace
