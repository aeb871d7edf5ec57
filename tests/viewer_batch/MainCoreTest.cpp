// The main window's core without a device: the archive settings, the edit handlers with their
// warnings, and the chart displays on a real chart (layout files, names, the decoded archive).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "ChartdisplayHost.h"
#include "DevsimArchive.h"
#include "FileText.h"
#include "IniFiles.h"
#include "KivChart.h"
#include "KivStore.h"
#include "Maincore.h"
#include "MessageDialog.h"
#include "Warning.h"

namespace {

namespace fs = std::filesystem;

// Each test in a folder of its own: the settings file and the layouts live in the current folder.
class MainCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ostrilo-core-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    saved_ = fs::current_path();
    fs::current_path(dir_);
    previous_ = ui::SetMessageBoxProc([this](const ui::TMessageBox& box) {
      warnings_.push_back(box.Text);
      return int(ui::mrOk);
    });
    SetWarningsEnabled(true);
  }
  void TearDown() override {
    ui::SetMessageBoxProc(previous_);
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  void WriteIni(const std::string& text) { std::ofstream(dir_ / "Ostrilo.ini", std::ios::binary) << text; }

  fs::path dir_, saved_;
  std::vector<std::string> warnings_;
  ui::TMessageBoxProc previous_;
};

TEST_F(MainCoreTest, ArchiveSettingsAreReadAndWrittenBack) {
  WriteIni(
      "[Сеть]\nНомер порта=3\n[Архив]\nАдрес последнего прочитанного устройства=12\n"
      "Последний прочитанный том=4294967295\nНачальный том при опросе статуса томов=3\n"
      "Последний том при опросе статуса томов=9\nИспользовать полярные координаты=1\n");
  {
    TMainCore core((dir_ / "Ostrilo.ini").string());
    EXPECT_FALSE(core.ConfigMissing());
    EXPECT_EQ(core.DevAddress, 12);
    EXPECT_EQ(core.Archive->DeviceAddress, 12);
    EXPECT_EQ(core.DevNumberText, "12");
    EXPECT_EQ(core.LastVolume, 4294967295u);
    EXPECT_EQ(core.Archive->SelectedVolume, 4294967294u);
    EXPECT_EQ(core.StatusStartText, "3");
    EXPECT_EQ(core.StatusStopText, "9");
    EXPECT_TRUE(core.PolarCoordinates);
    core.LastVolume = 7;
    core.DevAddress = 200;
    core.PolarCoordinates = false;
  }
  TIniFile ini((dir_ / "Ostrilo.ini").string());
  EXPECT_EQ(ini.ReadString("Архив", "Последний прочитанный том", ""), "7");
  EXPECT_EQ(ini.ReadInteger("Архив", "Адрес последнего прочитанного устройства", 0), 200);
  EXPECT_EQ(ini.ReadString("Архив", "Использовать полярные координаты", ""), "0");
  EXPECT_EQ(ini.ReadInteger("Сеть", "Номер порта", 0), 3);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(MainCoreTest, AMissingSettingsFileWarnsAndTheDefaultsHold) {
  TMainCore core((dir_ / "Ostrilo.ini").string());
  core.KeepSettings = false;
  EXPECT_TRUE(core.ConfigMissing());
  EXPECT_EQ(warnings_, std::vector<std::string>{"Ошибка конфикурационного файла!\nПереустановите программу."});
  EXPECT_EQ(core.DevAddress, 1);
  EXPECT_EQ(core.Archive->SelectedVolume, 0u);
}

TEST_F(MainCoreTest, EditHandlersCorrectBadNumbersWithTheirWarnings) {
  WriteIni("");
  TMainCore core((dir_ / "Ostrilo.ini").string());
  core.KeepSettings = false;
  const std::string deviceWarning = "Ошибка ввода данных в ячейку НОМЕР ПРИБОРА!\n(0>Адрес<=247)";
  const std::string volumeWarning = "Ошибка ввода данных в ячейку НОМЕР ТОМА!\n(0>Том<=4294967295)";
  struct DeviceCase {
    const char* text;
    const char* shown;
    int address;
    bool warns;
  };
  for (const DeviceCase& c : {DeviceCase{"17", "17", 17, false}, DeviceCase{"247", "247", 247, false},
                              DeviceCase{"0", "1", 1, true}, DeviceCase{"248", "1", 1, true},
                              DeviceCase{"abc", "1", 1, true}, DeviceCase{"", "1", 1, true}}) {
    SCOPED_TRACE(c.text);
    warnings_.clear();
    core.DevNumberText = c.text;
    core.DevNumberChange();
    EXPECT_EQ(core.DevNumberText, c.shown);
    EXPECT_EQ(core.DevAddress, c.address);
    EXPECT_EQ(core.Archive->DeviceAddress, c.address);
    EXPECT_EQ(warnings_, c.warns ? std::vector<std::string>{deviceWarning} : std::vector<std::string>{});
  }
  struct VolumeCase {
    const char* text;
    const char* shown;
    uint32_t selected;
    bool warns;
  };
  for (const VolumeCase& c : {VolumeCase{"7", "7", 6, false}, VolumeCase{"4294967295", "4294967295", 4294967294u, false},
                              VolumeCase{"0", "1", 0, true}, VolumeCase{"abc", "abc", 4294967294u, false}}) {
    SCOPED_TRACE(c.text);
    warnings_.clear();
    core.VolumeText = c.text;
    core.VolumeChange();
    EXPECT_EQ(core.VolumeText, c.shown);
    EXPECT_EQ(core.Archive->SelectedVolume, c.selected);
    EXPECT_EQ(warnings_, c.warns ? std::vector<std::string>{volumeWarning} : std::vector<std::string>{});
  }
}

TEST_F(MainCoreTest, LayoutsAreChartFilesReadBackIntoTheChart) {
  WriteIni("");
  TMainCore core((dir_ / "Ostrilo.ini").string());
  core.KeepSettings = false;
  // No layout file is there and none is made: no failure, the starting chart's seven series.
  EXPECT_FALSE(fs::exists("user_cfg.kiv"));
  EXPECT_FALSE(fs::exists("default_cfg.kiv"));
  EXPECT_EQ(core.Display->LayoutError, "");
  EXPECT_EQ(core.Chart->SeriesCount(), 7);
  // The seven-channel display without its file names the starting series as its channels.
  core.Display = CreateChartDisplay(10, core.ChartHost.get(), core.Archive.get());
  EXPECT_FALSE(fs::exists("user_cfg_vantor.kiv"));
  ASSERT_EQ(core.Chart->SeriesCount(), 7);
  EXPECT_EQ(core.Chart->Series(0)->XValues()->Name().toStdString(), "Время");
  EXPECT_EQ(core.Chart->Series(6)->YValues()->Name().toStdString(), "Косинус Фи");
  EXPECT_TRUE(warnings_.empty());

  // A layout of two series saved as the user file of the two-channel display reads back the same,
  // with a sub-foot the user wrote.
  core.Display = CreateChartDisplay(5, core.ChartHost.get(), core.Archive.get());
  while (core.Chart->SeriesCount() > 2) delete core.Chart->Series(core.Chart->SeriesCount() - 1);
  core.Chart->SetDeviceID(5);
  core.Chart->Series(1)->SetName("Second");
  core.Chart->SubFoot()->SetCaption(QStringLiteral("Цех 3"));
  core.Display->SaveConfig();
  fs::copy_file("user_cfg_stelvan.kiv", "default_cfg_stelvan.kiv");
  core.Display = CreateChartDisplay(10, core.ChartHost.get(), core.Archive.get());
  EXPECT_EQ(core.Chart->SubFoot()->Caption().toStdString(), "");
  core.Display = CreateChartDisplay(6, core.ChartHost.get(), core.Archive.get());
  ASSERT_EQ(core.Chart->SeriesCount(), 2);
  EXPECT_EQ(core.Chart->DeviceID(), 5);
  EXPECT_EQ(core.Chart->Series(1)->Name(), "Second");
  EXPECT_EQ(core.Chart->Series(1)->YValues()->Name().toStdString(), "Канал 2");
  EXPECT_EQ(core.Chart->SubFoot()->Caption().toStdString(), "Цех 3");
  core.Display->RestoreDefaults();
  EXPECT_EQ(core.Chart->Series(1)->Name(), "Second");
}

// The note of a read that did not get every page is the read's: the layout saved meanwhile keeps
// the sub-foot the user gave it, and a sub-foot the user writes over the note is saved as it is.
TEST_F(MainCoreTest, ReadNoteStaysOutOfTheSavedLayoutAndTheUsersSubFootIsKept) {
  WriteIni("");
  TMainCore core((dir_ / "Ostrilo.ini").string());
  core.KeepSettings = false;
  TChartTitle* foot = core.Chart->SubFoot();
  foot->SetCaption(QStringLiteral("Цех 3"));
  core.Display->SaveConfig();
  core.Display->LoadConfig();
  EXPECT_EQ(foot->Caption().toStdString(), "Цех 3");
  core.ChartHost->ShowReadNote(QStringLiteral("Прочитаны не все страницы"));
  EXPECT_EQ(foot->Caption().toStdString(), "Прочитаны не все страницы");
  core.Display->SaveConfig();
  EXPECT_EQ(foot->Caption().toStdString(), "Прочитаны не все страницы");
  core.Display->LoadConfig();
  EXPECT_EQ(foot->Caption().toStdString(), "Цех 3");
  // A complete read leaves the sub-foot alone.
  core.ChartHost->ShowReadNote(QString());
  EXPECT_EQ(foot->Caption().toStdString(), "Цех 3");
  core.ChartHost->ShowReadNote(QStringLiteral("Прочитаны не все страницы"));
  foot->SetCaption(QStringLiteral("Линия 2"));
  core.Display->SaveConfig();
  core.Display->LoadConfig();
  EXPECT_EQ(foot->Caption().toStdString(), "Линия 2");
}

TEST_F(MainCoreTest, ShowArchiveDecodesThePagesIntoTheDisplayOfTheDeviceType) {
  WriteIni("");
  TMainCore core((dir_ / "Ostrilo.ini").string());
  core.KeepSettings = false;
  devsim::ArchiveOptions o;
  o.deviceType = 10;
  o.channelMask = 0x7F;
  const devsim::Archive a = devsim::GenerateArchive(o);
  std::memcpy(static_cast<void*>(core.Archive->PageBuffer), a.flash.data(), a.flash.size());
  core.Archive->DeviceId = 10;
  core.Archive->VersionFlag = true;
  core.ShowArchive();
  ASSERT_TRUE(core.Display->IsDevice(10));
  ASSERT_EQ(core.Chart->SeriesCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    TChartSeries* s = core.Chart->Series(i);
    ASSERT_GT(s->Count(), 0);
    EXPECT_TRUE(s->XValues()->DateTime());
    EXPECT_EQ(s->XValues()->Count(), s->YValues()->Count());
    for (int k = 1; k < s->Count(); ++k) ASSERT_LT(s->XValues()->GetValue(k - 1), s->XValues()->GetValue(k));
  }
  // The same pages from a device of an unknown type show nothing.
  core.Archive->DeviceId = 42;
  core.ShowArchive();
  EXPECT_TRUE(core.Display->IsDevice(0));
  for (int i = 0; i < core.Chart->SeriesCount(); ++i) EXPECT_EQ(core.Chart->Series(i)->Count(), 0);
}

// The export's file is made first, then its exporter: a target that cannot take the file ends with
// -4 whatever else fails. An exporter that cannot be made ends with -6 while the file is still a
// temporary one: no new file is left, an older one stays as it was.
TEST_F(MainCoreTest, AnExportCreatesItsFileBeforeItsExporter) {
  WriteIni("");
  TMainCore core((dir_ / "Ostrilo.ini").string());
  core.KeepSettings = false;
  const auto files = [this] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "Ostrilo.ini") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  TSeriesDataText reference(core.Chart.get());
  reference.SetIncludeHeader(true);
  const std::string exported = reference.AsString().toStdString();
  ASSERT_FALSE(exported.empty());

  struct Case {
    std::string file;
    bool older;     // an older export of that name is there
    bool made;      // the exporter can be made
    int result;
    std::string content;  // of out.txt afterwards ("": no such file)
  } cases[] = {
      {"missing/out.txt", false, false, beFileNotCreated, ""},
      {"missing/out.txt", false, true, beFileNotCreated, ""},
      {"", false, true, beFileNotCreated, ""},
      {"out.txt", false, false, beExporterNotCreated, ""},
      {"out.txt", true, false, beExporterNotCreated, "older export"},
      {"out.txt", true, true, beOk, exported},
      {"out.txt", false, true, beOk, exported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.older ? " older" : "") + (c.made ? " made" : " not made"));
    fs::remove("out.txt");
    if (c.older) std::ofstream("out.txt") << "older export";
    const std::vector<std::string> before = files();
    std::vector<std::string> atCreation;
    int calls = 0;
    const int result = TMainCore::WriteExport(c.file, [&]() -> std::unique_ptr<TSeriesData> {
      ++calls;
      atCreation = files();
      if (!c.made) throw std::bad_alloc();
      return std::make_unique<TSeriesDataText>(core.Chart.get());
    });
    EXPECT_EQ(result, c.result);
    if (c.result == beFileNotCreated) {
      EXPECT_EQ(calls, 0);
    } else {
      // The file (under its temporary name) was there when the exporter was asked for.
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(atCreation.size(), before.size() + 1);
    }
    EXPECT_EQ(fs::exists("out.txt") ? Slurp("out.txt") : std::string(), c.content);
    EXPECT_EQ(files(), c.content.empty() ? std::vector<std::string>{} : std::vector<std::string>{"out.txt"});
  }
}

}  // namespace
