#include <gtest/gtest.h>

#include "WarningRecorder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DevsimLine.h"
#include "IniFiles.h"
#include "MessageDialog.h"
#include "Modbus.h"
#include "Modbusengine.h"
#include "Portparamunit.h"
#include "Warning.h"

namespace fs = std::filesystem;

namespace {

// Records warnings instead of showing them; each test gets a folder of its own for settings files.
class PortParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ostrilo-port-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
  }
  std::string Ini(const std::string& content) {
    std::string path = (dir_ / "Ostrilo.ini").string();
    std::ofstream(path) << content;
    return path;
  }

  testline::WarningRecorder warnings_;
  fs::path dir_;
  TModbus modbus_;
};

}  // namespace

TEST_F(PortParamTest, MissingFileWarnsAndAsksToEnd) {
  ::testing::internal::CaptureStderr();
  TPortParam p(&modbus_, (dir_ / "none.ini").string());
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(p.ConfigMissing());
  ASSERT_EQ(warnings_.Texts.size(), 1u);
  EXPECT_EQ(warnings_.Texts[0], "Ошибка конфикурационного файла!\nПереустановите программу.");
  // Defaults, and nothing is written on the way out.
  EXPECT_EQ(p.PortNumber, 1);
  EXPECT_EQ(p.BaudRate, 9600u);
}

TEST_F(PortParamTest, DefaultsWithoutTheSectionAndValuesFromIt) {
  {
    TPortParam p(&modbus_, Ini("[Архив]\nX=1\n"));
    EXPECT_FALSE(p.ConfigMissing());
    EXPECT_EQ(p.PortNumber, 1);
    EXPECT_EQ(p.BaudRate, 9600u);
    EXPECT_EQ(p.ByteSize, 8);
    EXPECT_EQ(p.Parity, 0);
    EXPECT_EQ(p.StopBits, 0);
  }
  std::string path = Ini("[Сеть]\nНомер порта=7\nСкорость обмена=115200\nБит данных=7\nЧётность=2\nСтоп бит=2\n");
  {
    TPortParam p(&modbus_, path);
    EXPECT_EQ(p.PortNumber, 7);
    EXPECT_EQ(p.BaudRate, 115200u);
    EXPECT_EQ(p.ByteSize, 7);
    EXPECT_EQ(p.Parity, 2);
    EXPECT_EQ(p.StopBits, 2);
    // Handed to the engine's port.
    EXPECT_EQ(modbus_.Engine->Port->PortNumber, 7);
    EXPECT_EQ(modbus_.Engine->Port->BaudRate, 115200u);
    EXPECT_EQ(modbus_.Engine->Port->Parity, 2);
    p.BaudRate = 19200;
  }
  // Written back at the end.
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Сеть", "Скорость обмена", 0), 19200);
  EXPECT_EQ(ini.ReadInteger("Сеть", "Номер порта", 0), 7);
  EXPECT_TRUE(warnings_.Texts.empty());
}

// The settings go back at shut-down; a file that can no longer be written says so once, whichever
// of the five keys failed first.
TEST_F(PortParamTest, AFailedWriteBackWarnsOnce) {
  const fs::path folder = dir_ / "gone";
  fs::create_directories(folder);
  const std::string path = (folder / "Ostrilo.ini").string();
  std::ofstream(path) << "[Сеть]\nНомер порта=4\n";
  {
    TPortParam p(&modbus_, path);
    EXPECT_EQ(p.PortNumber, 4);
    fs::remove_all(folder);  // the folder goes away under the running program
  }
  ASSERT_EQ(warnings_.Texts.size(), 1u);
  EXPECT_EQ(warnings_.Texts[0], "Ошибка сохранения параметров КОМ-порта в файл!");
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PortParamTest, AbsentPortIsRefusedAndNothingChanges) {
  TPortParam p(&modbus_, Ini("[Сеть]\nНомер порта=3\n"));
  for (uint16_t port : {uint16_t(0), uint16_t(250)}) {
    warnings_.Texts.clear();
    p.SetPort(port);
    ASSERT_EQ(warnings_.Texts.size(), 1u);
    EXPECT_EQ(warnings_.Texts[0], "Ком-порт №" + std::to_string(port) + " отсутствует!");
    EXPECT_EQ(p.GetPort(), 3);
  }
}

TEST_F(PortParamTest, PresentPortIsTakenWithTheEnginesSettings) {
  testline::DevsimProcess sim;
  ASSERT_TRUE(sim.Start({"--slave", "1"})) << sim.Error();
  TPortParam p(&modbus_, Ini("[Сеть]\nНомер порта=3\nСкорость обмена=57600\n"));
  p.SetPort(sim.Com());
  EXPECT_TRUE(warnings_.Texts.empty());
  EXPECT_EQ(p.GetPort(), sim.Com());
  EXPECT_EQ(modbus_.Engine->Port->PortNumber, sim.Com());
  EXPECT_EQ(modbus_.Engine->Port->BaudRate, 57600u);
}

TEST_F(PortParamTest, CancelledPortDialogChangesNothing) {
  testline::DevsimProcess sim;
  ASSERT_TRUE(sim.Start({"--slave", "1"})) << sim.Error();
  TPortParam p(&modbus_, Ini("[Сеть]\nСкорость обмена=57600\n"));
  p.SetPort(sim.Com());
  TComPort::SetCommDialogProc([](const char*, TCommConfig*, void*) { return false; }, nullptr);
  p.SetupPort();
  EXPECT_EQ(p.BaudRate, 57600u);
  TComPort::SetCommDialogProc(
      [](const char*, TCommConfig* c, void*) {
        c->BaudRate = 38400;
        c->Parity = 1;
        return true;
      },
      nullptr);
  p.SetupPort();
  TComPort::SetCommDialogProc(nullptr, nullptr);
  EXPECT_EQ(p.BaudRate, 38400u);
  EXPECT_EQ(p.Parity, 1);
  EXPECT_EQ(p.GetPort(), sim.Com());
}
