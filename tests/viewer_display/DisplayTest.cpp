// The chart displays over a stand-in window: configuration files loaded (or missing), saved and
// restored; value lists named; the archive decoded into the window's series.
// The stand-in keeps its "chart files" as lines of text (device, series count, list names).
#include <gtest/gtest.h>

#include "FileText.h"
#include "WarningRecorder.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Chartdisplay.h"
#include "DevsimArchive.h"
#include "KivDateTimeText.h"
#include "KivProcs.h"
#include "MessageDialog.h"
#include "Warning.h"

namespace {

namespace fs = std::filesystem;

class FakeWindow : public TChartDisplayHost {
 public:
  std::vector<TChartSeries*> ChartSeries() override {
    std::vector<TChartSeries*> out;
    for (auto& s : Series) out.push_back(s.get());
    return out;
  }
  bool PolarPresentation() const override { return Polar; }
  // Like the chart: the reset keeps the series, a file read replaces them with its own.
  void LoadChartLayout(const std::string& fileName) override {
    DeviceID = 10;
    Loads.push_back(fileName);
    std::ifstream in(fileName);
    if (!in) throw std::runtime_error("cannot open " + fileName);
    Series.clear();
    int count = 0;
    if (!(in >> DeviceID >> count)) throw std::runtime_error("no layout in " + fileName);
    for (int i = 0; i < count; ++i) AddSeries();
  }
  void SaveChartLayout(const std::string& fileName) override {
    std::ofstream out(fileName);
    out << DeviceID << ' ' << Series.size() << '\n';
    for (auto& s : Series)
      out << s->XValues()->Name().toStdString() << '|' << s->YValues()->Name().toStdString() << '\n';
  }
  void RepaintChart() override { ++Repaints; }
  void SetChartTitle(const QString& text) override { Title = text; }

  void AddSeries() { Series.push_back(std::make_unique<TChartSeries>(nullptr)); }

  std::vector<std::unique_ptr<TChartSeries>> Series;
  int DeviceID = 10;
  bool Polar = false;
  QString Title;
  std::vector<std::string> Loads;
  int Repaints = 0;
};

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Each test in a folder of its own, as the configuration files live in the current directory.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ostrilo-display-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    saved_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }

  // An archive reader holding a generated archive's pages and volume table (no device).
  void LoadArchive(const devsim::Archive& a) {
    std::memcpy(static_cast<void*>(archive_.PageBuffer), a.flash.data(), a.flash.size());
    archive_.VersionFlag = true;
    archive_.DeviceId = 5;
    archive_.Table->First = a.volumes.front().number;
    archive_.Table->Last = a.volumes.back().number;
    archive_.Table->Count = static_cast<uint32_t>(a.volumes.size());
    for (size_t i = 0; i < a.volumes.size(); ++i) {
      VolumeRecord& r = archive_.Table->Records[i];
      r.FirstPage = a.volumes[i].firstPage;
      r.LastPage = a.volumes[i].lastPage;
      std::memcpy(&r.FirstHeader, a.Page(r.FirstPage), 16);
      std::memcpy(&r.LastHeader, a.Page(r.LastPage), 16);
    }
  }

  fs::path dir_, saved_;
  testline::WarningRecorder warnings_;
  FakeWindow window_;
  TModbusStelvanFAT fat_{nullptr, nullptr};
  THWTime time_{&fat_};
  TArchive archive_{nullptr, &time_};
};

// Each display loads its user file from the current directory and names the value lists. A
// missing file is not made and is no failure: the chart keeps the series it starts with, named,
// without a warning.
TEST_F(DisplayTest, EachDisplayLoadsItsUserFileAndAMissingOneIsNotMade) {
  struct Case {
    int type;
    int deviceId;
    const char* defaultFile;
    const char* userFile;
    int series;
    std::vector<std::string> yNames;
  };
  const Case cases[] = {
      {0, 0, "default_cfg.kiv", "user_cfg.kiv", 7, {}},
      {200, 0, "default_cfg.kiv", "user_cfg.kiv", 7, {}},
      {10, 10, "default_cfg_vantor.kiv", "user_cfg_vantor.kiv", 7,
       {"Напряжение", "Ток", "Частота", "Полная мощность", "Активная мощность", "Реактивная мощность",
        "Косинус Фи"}},
      {5, 5, "default_cfg_stelvan.kiv", "user_cfg_stelvan.kiv", 2, {"Канал 1", "Канал 2"}},
      {6, 5, "default_cfg_stelvan.kiv", "user_cfg_stelvan.kiv", 2, {"Канал 1", "Канал 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    { std::ofstream(c.userFile) << c.deviceId << ' ' << c.series << '\n'; }
    window_ = FakeWindow();
    warnings_.Texts.clear();
    auto display = CreateChartDisplay(c.type, &window_, &archive_);
    EXPECT_TRUE(display->IsDevice(c.deviceId));
    EXPECT_EQ(display->DefaultFile, c.defaultFile);
    EXPECT_EQ(display->UserFile, c.userFile);
    EXPECT_EQ(window_.Loads, std::vector<std::string>{c.userFile});
    EXPECT_EQ(window_.DeviceID, c.deviceId);
    ASSERT_EQ(window_.Series.size(), size_t(c.series));
    for (size_t i = 0; i < c.yNames.size(); ++i) {
      EXPECT_EQ(window_.Series[i]->XValues()->Name().toStdString(), "Время");
      EXPECT_EQ(window_.Series[i]->YValues()->Name().toStdString(), c.yNames[i]);
    }
    EXPECT_EQ(window_.Repaints, 1);
    EXPECT_TRUE(warnings_.Texts.empty());

    // Without the file: nothing is made, nothing said, the starting series are named.
    fs::remove(c.userFile);
    window_ = FakeWindow();
    for (int i = 0; i < 7; ++i) window_.AddSeries();
    display = CreateChartDisplay(c.type, &window_, &archive_);
    EXPECT_EQ(FilesIn("."), std::vector<std::string>{});
    EXPECT_EQ(window_.Loads, std::vector<std::string>{c.userFile});
    EXPECT_EQ(display->LayoutError, "");
    EXPECT_TRUE(warnings_.Texts.empty());
    ASSERT_EQ(window_.Series.size(), 7u);
    for (size_t i = 0; i < c.yNames.size(); ++i)
      EXPECT_EQ(window_.Series[i]->YValues()->Name().toStdString(), c.yNames[i]);
    EXPECT_EQ(window_.Repaints, 1);
  }
}

TEST_F(DisplayTest, ExistingFilesAreKeptAndAShortLayoutIsNamedAsFarAsItGoes) {
  { std::ofstream("default_cfg_vantor.kiv") << "10 7\n"; }
  { std::ofstream("user_cfg_vantor.kiv") << "10 3\n"; }
  TVantor_Show_Chart display(&window_, &archive_);
  ASSERT_EQ(window_.Series.size(), 3u);
  EXPECT_EQ(window_.Series[2]->YValues()->Name().toStdString(), "Частота");

  // A layout of three series gets the first three channels, nothing is written past them.
  devsim::ArchiveOptions o;
  o.deviceType = 10;
  o.channelMask = 0x7F;
  LoadArchive(devsim::GenerateArchive(o));
  display.FillSeries();
  for (auto& s : window_.Series) {
    EXPECT_GT(s->Count(), 0);
    EXPECT_TRUE(s->Active());
  }
}

TEST_F(DisplayTest, SaveRestoreAndLoadErrors) {
  { std::ofstream("default_cfg_vantor.kiv") << "10 7\n"; }
  { std::ofstream("user_cfg_vantor.kiv") << "10 7\n"; }
  TVantor_Show_Chart display(&window_, &archive_);
  window_.Series.pop_back();
  display.SaveConfig();
  EXPECT_EQ(Slurp("user_cfg_vantor.kiv").substr(0, 5), "10 6\n");
  display.RestoreDefaults();
  EXPECT_EQ(Slurp("user_cfg_vantor.kiv"), Slurp("default_cfg_vantor.kiv"));
  EXPECT_EQ(window_.Series.size(), 7u);
  EXPECT_EQ(window_.Loads.back(), "user_cfg_vantor.kiv");

  // A file that cannot be loaded says so; the chart is left as the load left it, no other file
  // is loaded in its place.
  { std::ofstream("broken.kiv") << "no chart at all\n"; }
  warnings_.Texts.clear();
  const size_t before = window_.Loads.size(), repaints = size_t(window_.Repaints);
  display.LoadConfig("broken.kiv");
  EXPECT_EQ(window_.Loads.size(), before + 1);
  EXPECT_EQ(window_.Loads.back(), "broken.kiv");
  EXPECT_EQ(window_.Series.size(), 0u);
  EXPECT_EQ(size_t(window_.Repaints), repaints);
  EXPECT_EQ(display.LayoutFile, "broken.kiv");
  EXPECT_EQ(display.LayoutError, "no layout in broken.kiv");
  ASSERT_EQ(warnings_.Texts.size(), 1u);
  EXPECT_EQ(warnings_.Texts[0], LayoutFailedWarning("broken.kiv", "no layout in broken.kiv"));
  // The next load that works forgets the failure.
  display.LoadConfig();
  EXPECT_EQ(display.LayoutError, "");
  EXPECT_EQ(window_.Series.size(), 7u);

  // Without the default file there is nothing to restore: a warning, no load, the user file kept.
  warnings_.Texts.clear();
  fs::remove("default_cfg_vantor.kiv");
  const size_t loads = window_.Loads.size();
  display.RestoreDefaults();
  EXPECT_EQ(window_.Loads.size(), loads);
  EXPECT_EQ(Slurp("user_cfg_vantor.kiv"), "10 7\n");
  ASSERT_EQ(warnings_.Texts.size(), 1u);
  EXPECT_EQ(warnings_.Texts[0], "Ошибка при попытке восстановить файл с настройками по умолчанию!");
}

TEST_F(DisplayTest, TwoChannelDisplayDecodesAllPagesOrOneVolumeAsAngles) {
  devsim::ArchiveOptions o;
  o.seed = 12;
  o.deviceType = 5;
  o.volumes = 3;
  const devsim::Archive a = devsim::GenerateArchive(o);
  LoadArchive(a);
  { std::ofstream("user_cfg_stelvan.kiv") << "5 2\n"; }
  { std::ofstream("user_cfg_stelvan_se.kiv") << "5 2\n"; }
  TStelvan_Show_Chart display(&window_, &archive_);
  unsigned total = 0;
  for (const auto& v : a.volumes) total += v.records;

  display.FillSeries();
  EXPECT_FALSE(display.PolarMode);
  ASSERT_EQ(window_.Series.size(), 2u);
  EXPECT_EQ(window_.Series[0]->Count(), int(total));
  EXPECT_EQ(window_.Series[1]->Count(), int(total));
  EXPECT_TRUE(window_.Title.isEmpty());

  // The polar presentation of the wrapping volume: its own files, its records as angles.
  const devsim::VolumeInfo& v = a.volumes[1];
  ASSERT_GT(v.firstPage, v.lastPage);
  archive_.SelectedVolume = v.number;
  window_.Polar = true;
  display.FillSeries();
  EXPECT_TRUE(display.PolarMode);
  EXPECT_EQ(display.UserFile, "user_cfg_stelvan_se.kiv");
  EXPECT_EQ(display.DefaultFile, "default_cfg_stelvan_se.kiv");
  EXPECT_EQ(window_.Loads.back(), "user_cfg_stelvan_se.kiv");
  ASSERT_EQ(window_.Series[0]->Count(), int(v.records));
  TChartValueList* x = window_.Series[0]->XValues();
  const TDateTime start = EncodeDate(2000, 1, 1) + v.startSeconds / 86400;
  const TDateTime end = start + v.records * v.periodSeconds / 86400;
  EXPECT_EQ(x->First(), 0.0);
  // The times are summed record by record, each addition rounding by up to half a unit in the
  // last place: the last angle may lie that many roundings off.
  const double drift = v.records * 0.5 * (std::nextafter(end, 2 * end) - end) * 360.0 / (end - start);
  EXPECT_NEAR(x->Last(), 360.0 * (v.records - 1) / v.records, 1e-6 + drift);
  EXPECT_EQ(window_.Title.toStdString(), ArchiveDateTimeText(start) + " - " + ArchiveDateTimeText(end) + "\r\n");

  // A volume the table does not hold: all pages, as times.
  archive_.SelectedVolume = a.volumes.back().number + 5;
  display.FillSeries();
  EXPECT_EQ(window_.Series[0]->Count(), int(total));
  EXPECT_GT(window_.Series[0]->XValues()->First(), 8000.0);
  // Back to the normal files.
  window_.Polar = false;
  display.FillSeries();
  EXPECT_EQ(display.UserFile, "user_cfg_stelvan.kiv");
  EXPECT_EQ(window_.Loads.back(), "user_cfg_stelvan.kiv");
}

// Asking for a volume's times logs them in the archive's own date form. The chart's default
// date labels follow the process-wide settings and must read the same before and after.
TEST_F(DisplayTest, VolumeLogLeavesTheChartsDateLabelsAlone) {
  ScopedFormatSettings pinned(TFormatSettings::Invariant());
  devsim::ArchiveOptions o;
  o.seed = 12;
  o.deviceType = 5;
  o.volumes = 2;
  const devsim::Archive a = devsim::GenerateArchive(o);
  LoadArchive(a);
  TReadLog log;
  archive_.Log = &log;
  const TDateTime when = EncodeDateTime(2024, 3, 5, 6, 7, 8, 0);
  const auto labels = [&] {
    return QStringList{KivDateTimeText(DateTimeDefaultFormat(3), when),
                       KivDateTimeText(DateTimeDefaultFormat(0.5), when)};
  };
  const QStringList before = labels();
  EXPECT_EQ(before, QStringList({"05/03/2024", "06:07"}));

  const devsim::VolumeInfo& v = a.volumes[0];
  archive_.LogVolume(v.number);
  const TDateTime start = EncodeDate(2000, 1, 1) + v.startSeconds / 86400;
  ASSERT_EQ(log.Lines.size(), 1u);
  EXPECT_EQ(log.Lines[0].rfind("Том №" + std::to_string(v.number + 1) + "     от: " + ArchiveDateTimeText(start), 0),
            0u)
      << log.Lines[0];
  EXPECT_EQ(ArchiveDateTimeText(when), "05/03/24 06:07:08");
  EXPECT_EQ(labels(), before);
  EXPECT_EQ(FormatSettings.ShortDateFormat, "dd/mm/yyyy");
  EXPECT_EQ(FormatSettings.ShortTimeFormat, "hh:nn");
}

}  // namespace
