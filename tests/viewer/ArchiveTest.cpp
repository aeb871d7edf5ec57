// The archive reader against the simulated instrument over a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveLine.h"
#include "Archiveunit.h"
#include "SysUtils.h"
#include "Timeunit.h"
#include "Warning.h"

using archivetest::InProcessLine;
using archivetest::SlaveSpec;

namespace {

constexpr uint16_t Ring = 0x1FFF;

// The page queries (function 109, queries 3 and 4) for volume 0 answer the pages of v.
void AnswerVolumeZeroPages(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply,
                           const devsim::VolumeInfo& v) {
  uint32_t volume = 1;
  if ((request[2] == 3 || request[2] == 4) && reply.size() >= 11) std::memcpy(&volume, &request[3], 4);
  if (volume == 0) {
    const uint16_t page = request[2] == 3 ? v.firstPage : v.lastPage;
    reply[7] = uint8_t(page & 0xFF);
    reply[8] = uint8_t(page >> 8);
  }
}

// A type-5 archive with firmware 1.40: three volumes of three pages at 1 s, the second one running
// over the end of the ring (8187..8189, 8190..0, 1..3), device volume numbers 3, 4 and 5.
devsim::ArchiveOptions SmallArchive() {
  devsim::ArchiveOptions a;
  a.seed = 7;
  a.deviceType = 5;
  a.volumes = 3;
  a.pagesPerVolume = 3;
  a.firstVolume = 3;
  a.periodCode = 3;
  return a;
}

TDateTime FromSeconds(double secondsSince2000) {
  return EncodeDate(2000, 1, 1) + secondsSince2000 / SecsPerDay;
}

// "dd/mm/yy hh:nn:ss" worked out from the simulator's own clock, not through the date library.
std::string LogTime(double secondsSince2000) {
  struct tm base {};
  base.tm_year = 100;
  base.tm_mday = 1;
  const time_t when = timegm(&base) + static_cast<time_t>(secondsSince2000);
  struct tm t {};
  gmtime_r(&when, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year % 100,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string VolumeLine(const devsim::VolumeInfo& v) {
  return "Том №" + std::to_string(v.number + 1) + "     от: " + LogTime(v.startSeconds) +
         "     по: " + LogTime(v.startSeconds + v.records * v.periodSeconds);
}

// Time of record j of a volume, and the page that holds it (64 two-channel records per page).
double RecordSeconds(const devsim::VolumeInfo& v, unsigned j) {
  return v.startSeconds + j * v.periodSeconds;
}
uint16_t RecordPage(const devsim::VolumeInfo& v, unsigned j) {
  return (v.firstPage + j / 64) & Ring;
}

size_t CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One reader on one line, with the pump calls counted.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { SetWarningsEnabled(false); }
  void TearDown() override {
    archive_.reset();
    time_.reset();
    modbus_.reset();
    SetWarningsEnabled(true);
  }

  // Starts the simulator with these slaves (SlaveSpec), each with its DataFlash dumped to a file
  // before the line is served, and opens the reader on its line.
  void StartProgram(const std::vector<std::string>& slaves, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> options;
    for (const std::string& s : slaves) {
      const auto address = static_cast<uint8_t>(std::atoi(s.c_str()));
      options.insert(options.end(),
                     {"--slave", s, "--dump", std::to_string(address) + ":" + DumpPath(address)});
    }
    options.insert(options.end(), extra.begin(), extra.end());
    ASSERT_TRUE(sim_.Start(options)) << sim_.Error();
    Open(sim_.Com());
  }

  std::string DumpPath(uint8_t address) const { return sim_.FilePath(std::to_string(address) + ".img"); }
  // The DataFlash image the simulator dumped for a slave (8192 x 528 bytes; empty when missing).
  std::vector<uint8_t> Dump(uint8_t address) const { return testline::ReadBytes(DumpPath(address)); }

  // The archive reads take hundreds of transactions: a 10 ms end-of-frame silence keeps them short.
  void Open(uint16_t com, uint8_t attempts = 10, float replyTimeout = 2.0f, float frameSilence = 0.01f) {
    modbus_ = testline::Connect(com, attempts, replyTimeout, frameSilence);
    ASSERT_TRUE(modbus_) << "cannot open COM" << com;
    time_ = std::make_unique<THWTime>(modbus_->DeviceFamily->FAT.get());
    archive_ = std::make_unique<TArchive>(
        modbus_.get(), time_.get(),
        [this](uint32_t done, uint32_t total) {
          pumps_.push_back({done, total});
          if (onPump_) onPump_(done, total);
        },
        &log_);
  }

  // Every page of first..last (ring order) equals the dump, every other page is still erased.
  void ExpectPages(const std::vector<uint8_t>& dump, uint16_t first, uint16_t last) {
    ASSERT_EQ(dump.size(), size_t(TArchive::PageCount) * TArchive::PageSize);
    ExpectPagesFrom(dump, first, ((last - first) & Ring) + 1);
  }

  // No page read at all.
  void ExpectNoPages() { ExpectPagesFrom({}, 0, 0); }

  // The whole page image as it is now.
  std::vector<uint8_t> PageImage() const {
    return std::vector<uint8_t>(archive_->PageBytes(0),
                                archive_->PageBytes(0) + size_t(TArchive::PageCount) * TArchive::PageSize);
  }

  void ExpectPagesFrom(const std::vector<uint8_t>& dump, uint16_t first, uint32_t count) {
    std::vector<bool> inRange(TArchive::PageCount, false);
    for (uint32_t i = 0; i < count; ++i) inRange[(first + i) & Ring] = true;
    std::vector<uint8_t> erased(TArchive::PageSize, 0xFF);
    int wrong = 0;
    for (uint32_t page = 0; page < TArchive::PageCount && wrong < 5; ++page) {
      const uint8_t* expected = inRange[page] ? &dump[size_t(page) * TArchive::PageSize] : erased.data();
      if (std::memcmp(archive_->PageBytes(static_cast<uint16_t>(page)), expected, TArchive::PageSize) != 0) {
        const bool isErased = std::memcmp(archive_->PageBytes(static_cast<uint16_t>(page)), erased.data(),
                                          TArchive::PageSize) == 0;
        ADD_FAILURE() << "page " << page << (inRange[page] ? " differs from the dump" : " should be erased")
                      << (isErased ? " (it is erased)" : " (it holds other bytes)");
        ++wrong;
      }
    }
  }

  // Every page that is not erased in the image is the device's page of that number.
  void ExpectPagesReadAsTheyAre(const std::vector<uint8_t>& dump) {
    ASSERT_EQ(dump.size(), size_t(TArchive::PageCount) * TArchive::PageSize);
    const std::vector<uint8_t> erased(TArchive::PageSize, 0xFF);
    for (uint32_t page = 0; page < TArchive::PageCount; ++page) {
      const uint8_t* got = archive_->PageBytes(static_cast<uint16_t>(page));
      if (std::memcmp(got, erased.data(), TArchive::PageSize) == 0) continue;
      EXPECT_EQ(std::memcmp(got, &dump[size_t(page) * TArchive::PageSize], TArchive::PageSize), 0) << page;
    }
  }

  const std::vector<std::string>& Lines() const { return log_.Lines; }

  testline::DevsimProcess sim_;
  ScopedFormatSettings pinned_{TFormatSettings::Invariant()};
  std::unique_ptr<TModbus> modbus_;
  std::unique_ptr<THWTime> time_;
  std::unique_ptr<TArchive> archive_;
  TReadLog log_;
  std::vector<std::pair<uint32_t, uint32_t>> pumps_;
  std::function<void(uint32_t, uint32_t)> onPump_;
};

TEST_F(ArchiveTest, AnalysisLogsEveryVolumeOfAFirmware140Recorder) {
  const devsim::ArchiveOptions options = SmallArchive();
  const devsim::Archive expected = devsim::GenerateArchive(options);
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options, "Stelvan-2 v1.40")}));
  ASSERT_EQ(Dump(1), expected.flash) << "the simulator and the generator disagree";

  archive_->VersionFlag = false;
  ASSERT_TRUE(archive_->GetFullInfo(true));

  std::vector<std::string> want = {"Stelvan-2 v1.40",
                                   "Ver>=1.40",
                                   "Анализ архива.",
                                   "Первый номер тома в архиве: 4",
                                   "Последний номер тома в архиве: 6",
                                   "Начат анализ архива. Это может занять некоторое время."};
  for (const auto& v : expected.volumes) want.push_back(VolumeLine(v));
  want.push_back("Анализ архива окончен.");
  EXPECT_EQ(Lines(), want);
  EXPECT_EQ(archive_->DeviceId, 5);
  EXPECT_TRUE(archive_->VersionFlag);
  EXPECT_EQ(archive_->Table->First, 3u);
  EXPECT_EQ(archive_->Table->Last, 5u);
  EXPECT_EQ(pumps_.size(), 3u);  // once per volume

  for (const auto& v : expected.volumes) {
    VolumeRecord record;
    ASSERT_TRUE(archive_->GetVolumeRecord(v.number, &record));
    EXPECT_EQ(record.FirstPage, v.firstPage);
    EXPECT_EQ(record.LastPage, v.lastPage);
    EXPECT_EQ(0, std::memcmp(&record.FirstHeader, expected.Page(v.firstPage), 16));
    EXPECT_EQ(0, std::memcmp(&record.LastHeader, expected.Page(v.lastPage), 16));
  }
  VolumeRecord record;
  EXPECT_FALSE(archive_->GetVolumeRecord(2, &record));
  EXPECT_FALSE(archive_->GetVolumeRecord(6, &record));
}

// The device type and the firmware name decide whether the analysis runs and which period table the
// time stamps use: type 5 by its firmware version, types 6 and 10 always the finer table, any other
// family the table it had (the volume lines show which one was taken).
TEST_F(ArchiveTest, DeviceTypesAndFirmwareNames) {
  struct Case {
    uint8_t type;
    std::string name;
    bool flagBefore;
    bool analysed;
    bool flagAfter;
    std::vector<std::string> firstLines;
  };
  const Case cases[] = {
      {5, "Stelvan-2 v1.40", false, true, true, {"Stelvan-2 v1.40", "Ver>=1.40", "Анализ архива."}},
      {5, "Stelvan-2 v1.39", true, true, false, {"Stelvan-2 v1.39", "Ver<1.40", "Анализ архива."}},
      {5,
       "Stelvan-2",
       false,
       false,
       false,
       {"Stelvan-2", "Неизвестный формат версии прибора (ожидается vX.XX)!",
        "Узнать информацию об архиве возможно лишь", "начиная с версии прибора Стельван 1.40 и далее!!!",
        ""}},
      {6, "", false, true, true, {"Анализ архива."}},
      {10, "", false, true, true, {"Анализ архива."}},
      {7, "", false, true, false, {"Анализ архива."}},
      {7, "", true, true, true, {"Анализ архива."}},
      // Identification answered with an exception: an unknown family, analysed all the same.
      {255, "", false, true, false, {"Анализ архива."}},
  };
  std::vector<std::string> slaves;
  std::vector<devsim::Archive> archives;
  for (size_t i = 0; i < std::size(cases); ++i) {
    devsim::ArchiveOptions options = SmallArchive();
    options.deviceType = cases[i].type;
    options.seed = static_cast<uint32_t>(10 + i);
    // Code 3 is 1 s in the finer table and 10 s in the older one; code 0 is 1 s in the older one
    // and 100 ms in the finer one.
    if (!cases[i].flagAfter) options.newPeriodTable = false, options.periodCode = 0;
    slaves.push_back(SlaveSpec(static_cast<uint8_t>(i + 1), options, cases[i].name));
    archives.push_back(devsim::GenerateArchive(options));
  }
  ASSERT_NO_FATAL_FAILURE(StartProgram(slaves));

  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("slave " + std::to_string(i + 1) + ", type " + std::to_string(c.type));
    archive_->VersionFlag = c.flagBefore;
    archive_->DeviceAddress = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(archive_->GetFullInfo(true), c.analysed);
    EXPECT_EQ(archive_->DeviceId, c.type);
    EXPECT_EQ(archive_->VersionFlag, c.flagAfter);
    ASSERT_GE(Lines().size(), c.firstLines.size());
    EXPECT_EQ(std::vector<std::string>(Lines().begin(), Lines().begin() + c.firstLines.size()), c.firstLines);
    if (!c.analysed) continue;
    for (const auto& v : archives[i].volumes) EXPECT_TRUE(Contains(Lines(), VolumeLine(v))) << VolumeLine(v);
  }
}

TEST_F(ArchiveTest, EmptyArchive) {
  devsim::ArchiveOptions options = SmallArchive();
  options.volumes = 0;
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));
  EXPECT_FALSE(archive_->GetFullInfo(true));
  EXPECT_EQ(Lines().back(), "Анализ архива окончен. Архив пуст!");
  VolumeRecord record;
  EXPECT_FALSE(archive_->GetVolumeRecord(0, &record));
  // The table runs from "no volume" to "no volume": nothing of it was read.
  EXPECT_EQ(archive_->Table->First, 0xFFFFFFFFu);
  EXPECT_FALSE(archive_->GetVolumeRecord(0xFFFFFFFFu, &record));
  EXPECT_EQ(archive_->ReadVolume(), ArchiveNoData);
}

// The volume that runs over the end of the ring comes back page for page as the simulator holds it.
TEST_F(ArchiveTest, ReadVolumeAcrossTheWrapOfTheRing) {
  const devsim::ArchiveOptions options = SmallArchive();
  const devsim::Archive expected = devsim::GenerateArchive(options);
  const devsim::VolumeInfo& wrapping = expected.volumes[1];
  ASSERT_GT(wrapping.firstPage, wrapping.lastPage) << "the second volume should wrap";
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));

  archive_->SelectedVolume = wrapping.number;
  ASSERT_EQ(archive_->ReadVolume(), ArchiveOk);
  ExpectPages(Dump(1), wrapping.firstPage, wrapping.lastPage);

  // The analysis of that one volume, then the page loop.
  std::vector<std::string> tail = {"Stelvan-2 v1.40",           "Ver>=1.40",
                                   "Начальная страница = 8190", "Конечная страница = 0",
                                   "Буду читать 3 страниц.",    "Страница: 8190 прочитана.",
                                   "Страница: 8191 прочитана.", "Страница: 0 прочитана."};
  ASSERT_GE(Lines().size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(Lines().end() - tail.size(), Lines().end()), tail);
  EXPECT_TRUE(Contains(Lines(), VolumeLine(wrapping)));
  EXPECT_TRUE(Contains(Lines(), "Первый номер тома в архиве: 4"));
  EXPECT_EQ(archive_->Table->First, wrapping.number);
  EXPECT_EQ(archive_->Table->Last, wrapping.number);
  // One pump for the volume analysed, the gauge emptied for the page loop, then one per page.
  const std::vector<std::pair<uint32_t, uint32_t>> pumps = {{0, 1}, {0, 3}, {1, 3}, {2, 3}, {3, 3}};
  EXPECT_EQ(pumps_, pumps);
  EXPECT_TRUE(archive_->LastRead.Complete());
  EXPECT_EQ(archive_->IncompleteNote(), "");
}

TEST_F(ArchiveTest, ReadVolumeResults) {
  devsim::ArchiveOptions options = SmallArchive();
  devsim::ArchiveOptions unnamed = SmallArchive();
  unnamed.seed = 9;
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options), SlaveSpec(2, unnamed, "Stelvan-2")}));
  modbus_->Engine->SetNumberOfRetries(2);
  modbus_->Engine->ReplyTimeout = 1.0f;

  // Nobody at address 3: -3 at once, the log only cleared.
  log_.Lines = {"old"};
  archive_->DeviceAddress = 3;
  archive_->SelectedVolume = 3;
  EXPECT_EQ(archive_->ReadVolume(), ArchiveNoDevice);
  EXPECT_TRUE(Lines().empty());
  modbus_->Engine->SetNumberOfRetries(10);
  modbus_->Engine->ReplyTimeout = 2.0f;

  // A volume the device does not hold.
  archive_->DeviceAddress = 1;
  archive_->SelectedVolume = 9;
  EXPECT_EQ(archive_->ReadVolume(), ArchiveNoData);
  EXPECT_EQ(Lines(), std::vector<std::string>{"В архиве нет требуемого тома!"});

  // A recorder whose name carries no firmware version cannot be analysed.
  archive_->DeviceAddress = 2;
  archive_->SelectedVolume = 3;
  EXPECT_EQ(archive_->ReadVolume(), ArchiveBadInfo);
  EXPECT_EQ(Lines().back(), "Непредвиденная ошибка. Попробуйте повторить операцию.");
  EXPECT_EQ(CountLines(Lines(), "Страница: "), 0u);

  archive_->DeviceAddress = 1;
  archive_->SelectedVolume = 3;
  EXPECT_EQ(archive_->ReadVolume(), ArchiveOk);
  const devsim::Archive expected = devsim::GenerateArchive(options);
  const devsim::VolumeInfo& v = expected.volumes[0];
  ExpectPages(Dump(1), v.firstPage, v.lastPage);
}

TEST_F(ArchiveTest, ReadPagesRefusesPageNumbersPastTheRing) {
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, SmallArchive())}));
  archive_->DeviceId = 5;
  EXPECT_EQ(archive_->ReadPages(0, 9000), ArchiveNoData);
  const std::vector<std::string> tail = {"Начальная страница = 0", "Конечная страница = 9000",
                                         "Неверные номера страниц"};
  ASSERT_GE(Lines().size(), 3u);
  EXPECT_EQ(std::vector<std::string>(Lines().end() - 3, Lines().end()), tail);
  // The gauge was emptied before the page numbers were checked; no page moved it.
  const std::vector<std::pair<uint32_t, uint32_t>> pumps = {{0, 809}};
  EXPECT_EQ(pumps_, pumps);
}

TEST_F(ArchiveTest, StopFromThePumpEndsThePageLoop) {
  const devsim::ArchiveOptions options = SmallArchive();
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));
  const std::vector<uint8_t> dump = Dump(1);

  // Whole-archive read, stopped at its second page: pages 0 and 1 are in, nothing else.
  onPump_ = [this](uint32_t done, uint32_t) {
    if (done == 2) archive_->Stop();
  };
  EXPECT_EQ(archive_->ReadAll(), ArchiveOk);
  EXPECT_EQ(pumps_.size(), 3u);
  EXPECT_EQ(pumps_.front(), std::make_pair(0u, 8192u));
  EXPECT_EQ(pumps_.back(), std::make_pair(2u, 8192u));
  EXPECT_EQ(CountLines(Lines(), "Страница: "), 2u);
  EXPECT_TRUE(Contains(Lines(), "Буду читать 8192 страниц."));
  // The log ends with the last page read, and the chart is told it is not the whole archive.
  EXPECT_EQ(Lines().back(), "Страница: 1 прочитана.");
  EXPECT_TRUE(archive_->LastRead.Stopped);
  EXPECT_EQ(archive_->IncompleteNote(), "Архив прочитан не полностью: 2 из 8192 стр., чтение остановлено.");
  ExpectPages(dump, 0, 1);

  // A stop during the analysis keeps what was analysed.
  pumps_.clear();
  onPump_ = [this](uint32_t done, uint32_t) {
    if (done == 1) archive_->Stop();
  };
  EXPECT_TRUE(archive_->GetFullInfo(true));
  EXPECT_EQ(Lines().back(), "Анализ архива прерван.");
  EXPECT_EQ(archive_->Table->First, 3u);
  EXPECT_EQ(archive_->Table->Last, 3u);
  VolumeRecord record;
  EXPECT_TRUE(archive_->GetVolumeRecord(3, &record));
  EXPECT_FALSE(archive_->GetVolumeRecord(4, &record));

  // Stopped on the first volume, the table ends at volume 0 (which is before volume 3): empty.
  onPump_ = [this](uint32_t done, uint32_t) {
    if (done == 0) archive_->Stop();
  };
  EXPECT_TRUE(archive_->GetFullInfo(true));
  EXPECT_EQ(Lines().back(), "Анализ архива прерван.");
  EXPECT_FALSE(archive_->GetVolumeRecord(3, &record));
}

// An archive that starts at volume 0, stopped on that volume: the table ends at volume 0 and so
// still holds it.
TEST_F(ArchiveTest, StopOnVolumeZeroKeepsIt) {
  // The simulator numbers its volumes from 1 up: its first volume is told as volume 0.
  devsim::SlaveOptions slave;
  slave.address = 1;
  slave.archive = SmallArchive();
  const devsim::ArchiveOptions& options = slave.archive;
  // A copy: the generated archive is a temporary.
  const devsim::VolumeInfo v = devsim::GenerateArchive(options).volumes[0];
  InProcessLine line(slave, [&](const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    if (request[1] != 109) return;
    if (request[2] == 1 && reply.size() >= 9) std::memset(&reply[3], 0, 4);
    AnswerVolumeZeroPages(request, reply, v);
  });
  ASSERT_TRUE(line.Ok());
  ASSERT_NO_FATAL_FAILURE(Open(line.Com()));
  onPump_ = [this](uint32_t done, uint32_t) {
    if (done == 0) archive_->Stop();
  };
  EXPECT_TRUE(archive_->GetFullInfo(true));
  EXPECT_EQ(Lines().back(), "Анализ архива прерван.");
  EXPECT_EQ(archive_->Table->First, 0u);
  EXPECT_EQ(archive_->Table->Last, 0u);
  VolumeRecord record;
  ASSERT_TRUE(archive_->GetVolumeRecord(0, &record));
  EXPECT_EQ(record.FirstPage, v.firstPage);
  EXPECT_EQ(record.LastPage, v.lastPage);
  EXPECT_FALSE(archive_->GetVolumeRecord(1, &record));
}

// A stop during the analysis of a read ends the analysis only: the pages are read after it.
TEST_F(ArchiveTest, StopDuringTheAnalysisOfAReadStillReadsThePages) {
  const devsim::ArchiveOptions options = SmallArchive();
  const devsim::Archive expected = devsim::GenerateArchive(options);
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));
  // Stops at the first pump of the analysis, or at its second (after the first volume is in).
  uint32_t stopAt = 0;
  bool stopped = false;
  onPump_ = [&](uint32_t done, uint32_t) {
    if (!stopped && done == stopAt) {
      stopped = true;
      archive_->Stop();
    }
  };
  const devsim::VolumeInfo& second = expected.volumes[1];
  archive_->SelectedVolume = second.number;
  EXPECT_EQ(archive_->ReadVolume(), ArchiveOk);
  EXPECT_TRUE(Contains(Lines(), "Анализ архива прерван."));
  EXPECT_TRUE(archive_->LastRead.Complete());
  ExpectPages(Dump(1), second.firstPage, second.lastPage);

  // A time interval over the whole archive, stopped after the first volume's analysis: the search
  // covers that volume only.
  stopAt = 1;
  stopped = false;
  const devsim::VolumeInfo& first = expected.volumes[0];
  archive_->StartTime = FromSeconds(first.startSeconds - 10);
  archive_->EndTime = FromSeconds(RecordSeconds(expected.volumes[2], expected.volumes[2].records) + 10);
  EXPECT_EQ(archive_->ReadTimeRange(), ArchiveOk);
  EXPECT_TRUE(Contains(Lines(), "Анализ архива прерван."));
  EXPECT_TRUE(Contains(Lines(), "Начальная страница = " + std::to_string(first.firstPage)));
  EXPECT_EQ(Lines().back(), "Страница: " + std::to_string(first.lastPage) + " прочитана.");
}

// Reading everything does not ask first whether a device answers: each page is tried and logged
// as it fails, until the last one or a stop, and the read says the device failed.
TEST_F(ArchiveTest, ReadAllTriesEveryPageOfADeviceThatDoesNotAnswer) {
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, SmallArchive())}));
  modbus_->Engine->SetNumberOfRetries(2);
  modbus_->Engine->ReplyTimeout = 0.1f;
  const std::string failed = "Ошибка чтения страницы: ";
  // One line per page tried, for the pages 0 .. tried - 1 in order.
  auto expectOneLinePerPage = [&](uint32_t tried) {
    std::vector<int> seen(TArchive::PageCount, 0);
    std::vector<uint32_t> order;
    for (const std::string& line : Lines()) {
      if (line.rfind(failed, 0) != 0) continue;
      const uint32_t page = static_cast<uint32_t>(std::stoul(line.substr(failed.size())));
      ASSERT_LT(page, TArchive::PageCount) << line;
      ++seen[page];
      order.push_back(page);
    }
    ASSERT_EQ(order.size(), size_t(tried));
    for (uint32_t i = 0; i < tried; ++i) {
      EXPECT_EQ(order[i], i);
      EXPECT_EQ(seen[i], 1) << i;
    }
  };

  // Nobody at the address: every page costs its time-outs, so the user stops after the third.
  archive_->DeviceAddress = 7;
  onPump_ = [this](uint32_t done, uint32_t) {
    if (done == 3) archive_->Stop();
  };
  EXPECT_EQ(archive_->ReadAll(), ArchiveNoDevice);
  ASSERT_EQ(pumps_.size(), 4u);
  EXPECT_EQ(pumps_.back(), std::make_pair(3u, 8192u));
  expectOneLinePerPage(3);
  EXPECT_EQ(archive_->LastRead.Failed, 3u);
  EXPECT_TRUE(archive_->LastRead.Stopped);

  // The line gone (the simulator ended): each page fails at once, and all 8192 are tried.
  onPump_ = nullptr;
  pumps_.clear();
  archive_->DeviceAddress = 1;
  sim_.Stop();
  testing::internal::CaptureStderr();
  EXPECT_EQ(archive_->ReadAll(), ArchiveNoDevice);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(pumps_.size(), size_t(TArchive::PageCount) + 1);
  EXPECT_EQ(pumps_.back(), std::make_pair(8192u, 8192u));
  expectOneLinePerPage(TArchive::PageCount);
  EXPECT_EQ(Lines().back(), failed + "8191!");
  EXPECT_EQ(archive_->LastRead.Read, 0u);
  EXPECT_EQ(archive_->LastRead.Failed, 8192u);
  EXPECT_FALSE(archive_->LastRead.Stopped);
  ExpectNoPages();
}

// The other reads need the device's answer first: without it they end at once.
TEST_F(ArchiveTest, TimeRangeWithoutADeviceGivesUpAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, SmallArchive())}));
  modbus_->Engine->SetNumberOfRetries(2);
  modbus_->Engine->ReplyTimeout = 0.3f;
  archive_->DeviceAddress = 7;
  archive_->StartTime = EncodeDate(2024, 3, 14);
  archive_->EndTime = EncodeDate(2024, 3, 15);
  EXPECT_EQ(archive_->ReadTimeRange(), ArchiveNoDevice);
  EXPECT_TRUE(pumps_.empty());
  // The analysis goes as far as the volume numbers, which do not come either.
  EXPECT_FALSE(archive_->GetFullInfo(true));
  const std::vector<std::string> analysis = {"Анализ архива.", "Ошибка связи в модуле: TArchive::GetInfo !"};
  EXPECT_EQ(Lines(), analysis);
}

// Interval reads: inside one volume, across volumes (with the volume in between and the wrap of the
// ring), and intervals the archive does not cover.
TEST_F(ArchiveTest, ReadTimeRange) {
  const devsim::ArchiveOptions options = SmallArchive();
  const devsim::Archive expected = devsim::GenerateArchive(options);
  const auto& a = expected.volumes[0];
  const auto& b = expected.volumes[1];
  const auto& c = expected.volumes[2];
  ASSERT_GE(a.records, 130u);
  ASSERT_GE(c.records, 100u);
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));
  const std::vector<uint8_t> dump = Dump(1);
  const double half = 0.5;  // between two records, away from rounding at equality

  struct Case {
    const char* what;
    double start, end;  // seconds since 2000
    int result;
    uint16_t firstPage, lastPage;
  };
  // The end page holds the last record whose following period ends by the end time.
  const Case cases[] = {
      {"inside the first volume", RecordSeconds(a, 70) - half, RecordSeconds(a, 129) + 1 + half, ArchiveOk,
       RecordPage(a, 70), RecordPage(a, 129)},
      {"from the first volume into the third", RecordSeconds(a, 10) - half, RecordSeconds(c, 99) + 1 + half,
       ArchiveOk, RecordPage(a, 10), RecordPage(c, 99)},
      {"the whole second volume and more", b.startSeconds - 60, b.startSeconds + b.records + 60, ArchiveOk,
       b.firstPage, b.lastPage},
      {"before the archive", a.startSeconds - 7200, a.startSeconds - 3600, ArchiveNoData, 0, 0},
      {"after the archive", c.startSeconds + 86400, c.startSeconds + 2 * 86400, ArchiveNoData, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    archive_->StartTime = FromSeconds(k.start);
    archive_->EndTime = FromSeconds(k.end);
    EXPECT_EQ(archive_->ReadTimeRange(), k.result);
    if (k.result == ArchiveOk) {
      EXPECT_TRUE(Contains(Lines(), "Начальная страница = " + std::to_string(k.firstPage)));
      EXPECT_TRUE(Contains(Lines(), "Конечная страница = " + std::to_string(k.lastPage)));
      ExpectPages(dump, k.firstPage, k.lastPage);
    } else {
      EXPECT_EQ(Lines().back(), "В архиве нет данных за указанный период!");
      EXPECT_EQ(CountLines(Lines(), "Страница: "), 0u);
    }
  }
}

TEST_F(ArchiveTest, TimeRangeSearchFindsThePageOfARecordAcrossTheWrap) {
  // Volume from page 8190 to page 3: record 199 lies on page (8190 + 199 / 64) & 0x1FFF = 1.
  devsim::ArchiveOptions options = SmallArchive();
  options.volumes = 1;
  options.pagesPerVolume = 6;
  options.startPage = 8190;
  const devsim::Archive expected = devsim::GenerateArchive(options);
  const auto& v = expected.volumes[0];
  ASSERT_EQ(v.lastPage, 3);
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));
  ASSERT_TRUE(archive_->GetFullInfo(false));

  TDateTime start = FromSeconds(RecordSeconds(v, 199));
  uint16_t page = 0;
  ASSERT_TRUE(archive_->FindStartPage(&start, v.number, &page));
  EXPECT_EQ(page, 1);
  TDateTime end = FromSeconds(RecordSeconds(v, 199) + 1.5);
  ASSERT_TRUE(archive_->FindEndPage(&end, v.number, &page));
  EXPECT_EQ(page, 1);
  end = FromSeconds(RecordSeconds(v, 191) + 1.5);  // record 191 is the last of page 0
  ASSERT_TRUE(archive_->FindEndPage(&end, v.number, &page));
  EXPECT_EQ(page, 0);
}

TEST_F(ArchiveTest, TimeRangeRefusesIntervalsThatCannotHoldARecord) {
  // Records a minute apart: an interval between two of them that straddles a page boundary finds a
  // start page after its end page.
  devsim::ArchiveOptions options = SmallArchive();
  options.periodCode = 8;  // 1 min
  const devsim::Archive expected = devsim::GenerateArchive(options);
  const auto& a = expected.volumes[0];
  ASSERT_GE(a.records, 65u);
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));

  struct Case {
    const char* what;
    double start, end;
  };
  const Case cases[] = {
      {"between records 63 and 64", RecordSeconds(a, 63) + 10, RecordSeconds(a, 63) + 50},
      {"start after end", RecordSeconds(a, 100), RecordSeconds(a, 10)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    archive_->StartTime = FromSeconds(k.start);
    archive_->EndTime = FromSeconds(k.end);
    EXPECT_EQ(archive_->ReadTimeRange(), ArchiveNoData);
    EXPECT_EQ(Lines().back(), "В архиве нет данных за указанный период!");
    EXPECT_EQ(CountLines(Lines(), "Буду читать"), 0u);
    EXPECT_EQ(CountLines(Lines(), "Страница: "), 0u);
  }

  // An interval of one moment, the time of a record, is searched like any other.
  archive_->StartTime = archive_->EndTime = FromSeconds(RecordSeconds(a, 10));
  EXPECT_EQ(archive_->ReadTimeRange(), ArchiveOk);
  EXPECT_EQ(Lines().back(), "Страница: " + std::to_string(a.firstPage) + " прочитана.");
}

TEST_F(ArchiveTest, TimeRangeAfterAVolumeReadSearchesTheWholeArchive) {
  const devsim::ArchiveOptions options = SmallArchive();
  const devsim::Archive expected = devsim::GenerateArchive(options);
  const auto& a = expected.volumes[0];
  const auto& c = expected.volumes[2];
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));

  archive_->SelectedVolume = a.number;
  ASSERT_EQ(archive_->ReadVolume(), ArchiveOk);
  archive_->StartTime = FromSeconds(RecordSeconds(c, 5) - 0.5);
  archive_->EndTime = FromSeconds(RecordSeconds(c, 20) + 1.5);
  EXPECT_EQ(archive_->ReadTimeRange(), ArchiveOk);
  ExpectPages(Dump(1), c.firstPage, c.firstPage);
  EXPECT_EQ(archive_->Table->First, a.number);
  EXPECT_EQ(archive_->Table->Last, c.number);
}

// Replies the simulator program never gives: a gap in the volume numbers and absurd volume counts.
// A volume without pages inside the range fails the analysis there, without asking for a page
// past the ring.
// Failing on the first volume of the range, the table ends at volume 0 and holds nothing.
TEST_F(ArchiveTest, AnalysisFailingOnTheFirstVolumeEndsTheTableAtZero) {
  devsim::SlaveOptions slave;
  slave.address = 1;
  slave.archive = SmallArchive();
  slave.archive.volumes = 3;
  uint32_t first = 0;
  InProcessLine line(slave, [&](const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    if (request[1] == 109 && (request[2] == 3 || request[2] == 4) && reply.size() >= 11) {
      uint32_t volume = 0;
      std::memcpy(&volume, &request[3], 4);
      if (volume == first) reply[7] = reply[8] = 0xFF;
    }
  });
  ASSERT_TRUE(line.Ok());
  first = line.GetArchive().volumes[0].number;
  ASSERT_GT(first, 0u);
  ASSERT_NO_FATAL_FAILURE(Open(line.Com()));

  EXPECT_FALSE(archive_->GetFullInfo(true));
  EXPECT_EQ(Lines().back(), "Ошибка связи в модуле: TArchive::GetInfo !");
  EXPECT_EQ(archive_->Table->First, first);
  EXPECT_EQ(archive_->Table->Last, 0u);
  EXPECT_EQ(archive_->Table->Count, 0u);
  VolumeRecord record;
  EXPECT_FALSE(archive_->GetVolumeRecord(first, &record));
}

TEST_F(ArchiveTest, VolumeWithoutPagesFailsTheAnalysis) {
  devsim::SlaveOptions slave;
  slave.address = 1;
  slave.archive = SmallArchive();
  slave.archive.volumes = 3;
  const uint32_t missing = 4;  // the middle volume
  InProcessLine line(slave, [&](const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    // Volume page queries (function 109, queries 3 and 4) for the missing volume answer 0xFFFF.
    if (request[1] == 109 && (request[2] == 3 || request[2] == 4) && reply.size() >= 11) {
      uint32_t volume = 0;
      std::memcpy(&volume, &request[3], 4);
      if (volume == missing) reply[7] = reply[8] = 0xFF;
    }
  });
  ASSERT_TRUE(line.Ok());
  ASSERT_NO_FATAL_FAILURE(Open(line.Com()));
  const auto& volumes = line.GetArchive().volumes;

  EXPECT_FALSE(archive_->GetFullInfo(true));
  EXPECT_EQ(Lines().back(), "Ошибка связи в модуле: TArchive::GetInfo !");
  EXPECT_EQ(Lines().end()[-2], VolumeLine(volumes[0]));
  VolumeRecord record;
  EXPECT_TRUE(archive_->GetVolumeRecord(3, &record));
  EXPECT_FALSE(archive_->GetVolumeRecord(missing, &record));
  EXPECT_FALSE(archive_->GetVolumeRecord(5, &record));
  EXPECT_EQ(archive_->Table->Last, missing - 1);
  for (const auto& r : line.Requests()) {
    if (r[1] == 102) {
      EXPECT_LT(r[2] | (r[3] << 8), 8192) << "read of a page past the ring";
    }
  }

  // The interval read needs the analysis.
  archive_->StartTime = FromSeconds(RecordSeconds(volumes[0], 3) - 0.5);
  archive_->EndTime = FromSeconds(RecordSeconds(volumes[2], 3) + 1.5);
  EXPECT_EQ(archive_->ReadTimeRange(), ArchiveBadInfo);
  EXPECT_EQ(Lines().back(), "Непредвиденная ошибка. В случае ошибок воспользуевайтесь функцией считывания тома.");
}

// An analysis that fails before it has the volume numbers leaves the table built before: its
// volumes are still there to be asked for.
TEST_F(ArchiveTest, AFailedAnalysisKeepsTheTableBuiltBefore) {
  const devsim::ArchiveOptions options = SmallArchive();
  const devsim::Archive expected = devsim::GenerateArchive(options);
  devsim::ArchiveOptions other = SmallArchive();
  other.seed = 9;
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options), SlaveSpec(2, other, "Stelvan-2"),
                                        SlaveSpec(3, other) + ",func=109,exception=4"}));
  modbus_->Engine->SetNumberOfRetries(2);
  modbus_->Engine->ReplyTimeout = 0.5f;
  struct Case {
    const char* what;
    uint8_t address;
    std::string lastLine;
  };
  const Case cases[] = {
      {"a name without its firmware version", 2, ""},
      {"volume numbers refused", 3, "Ошибка связи в модуле: TArchive::GetInfo !"},
      {"no device", 4, "Ошибка связи в модуле: TArchive::GetInfo !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    archive_->DeviceAddress = 1;
    ASSERT_TRUE(archive_->GetFullInfo(false));
    archive_->DeviceAddress = c.address;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(archive_->GetFullInfo(true));
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), c.lastLine);
    EXPECT_EQ(archive_->Table->First, 3u);
    EXPECT_EQ(archive_->Table->Last, 5u);
    for (const auto& v : expected.volumes) {
      VolumeRecord record;
      ASSERT_TRUE(archive_->GetVolumeRecord(v.number, &record)) << v.number;
      EXPECT_EQ(record.FirstPage, v.firstPage);
      EXPECT_EQ(record.LastPage, v.lastPage);
      EXPECT_EQ(0, std::memcmp(&record.LastHeader, expected.Page(v.lastPage), 16));
    }
    VolumeRecord record;
    EXPECT_FALSE(archive_->GetVolumeRecord(2, &record));
    EXPECT_FALSE(archive_->GetVolumeRecord(6, &record));
  }
}

// A volume the table's bounds name but whose page records were never read is not in the table:
// volume 0 of a table never built, and a first volume 0 whose page record is refused (the table
// then ends at volume 0), even when an earlier analysis had read it.
TEST_F(ArchiveTest, AVolumeNeverReadIsNotInTheTable) {
  devsim::SlaveOptions slave;
  slave.address = 1;
  slave.archive = SmallArchive();
  // A copy: the generated archive is a temporary.
  const devsim::VolumeInfo v = devsim::GenerateArchive(slave.archive).volumes[0];
  bool refuse = false;
  // The first volume told as volume 0 and as the only one (the simulator numbers from 1 up); its
  // last page's record refused when asked to.
  InProcessLine line(slave, [&](const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    if (request[1] == 102 && refuse && (request[2] | (request[3] << 8)) == v.lastPage) {
      reply = {request[0], 102 | 0x80, 2, 0, 0};
      return;
    }
    if (request[1] != 109) return;
    if ((request[2] == 1 || request[2] == 2) && reply.size() >= 9) std::memset(&reply[3], 0, 4);
    AnswerVolumeZeroPages(request, reply, v);
  });
  ASSERT_TRUE(line.Ok());
  ASSERT_NO_FATAL_FAILURE(Open(line.Com(), 2));

  VolumeRecord record;
  EXPECT_EQ(archive_->Table->First, 0u);
  EXPECT_EQ(archive_->Table->Last, 0u);
  EXPECT_FALSE(archive_->GetVolumeRecord(0, &record));

  ASSERT_TRUE(archive_->GetFullInfo(true));
  ASSERT_TRUE(archive_->GetVolumeRecord(0, &record));
  EXPECT_EQ(record.FirstPage, v.firstPage);

  refuse = true;
  EXPECT_FALSE(archive_->GetFullInfo(true));
  EXPECT_EQ(Lines().back(), "Ошибка связи в модуле: TArchive::GetInfo !");
  EXPECT_EQ(archive_->Table->First, 0u);
  EXPECT_EQ(archive_->Table->Last, 0u);
  EXPECT_FALSE(archive_->GetVolumeRecord(0, &record));
}

TEST_F(ArchiveTest, VolumeTableHoldsAtMost8192Volumes) {
  devsim::SlaveOptions slave;
  slave.address = 1;
  slave.archive = SmallArchive();
  InProcessLine line(slave, [](const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    // The last volume number: far more volumes than the table holds.
    if (request[1] == 109 && request[2] == 2 && reply.size() >= 9) {
      const uint32_t last = 0xFFFFFFF0u;
      std::memcpy(&reply[3], &last, 4);
    }
  });
  ASSERT_TRUE(line.Ok());
  ASSERT_NO_FATAL_FAILURE(Open(line.Com()));
  uint32_t total = 0, tableLast = 0;
  onPump_ = [&](uint32_t done, uint32_t all) {
    total = all;
    tableLast = archive_->Table->Last;
    if (done == 2) archive_->Stop();
  };
  EXPECT_TRUE(archive_->GetFullInfo(true));
  EXPECT_TRUE(Contains(Lines(), "Последний номер тома в архиве: 4294967281"));
  EXPECT_EQ(total, 8192u);
  EXPECT_EQ(tableLast, 3u + 8191u);
  EXPECT_EQ(pumps_.size(), 3u);
}

}  // namespace

namespace {

// A page that cannot be read does not end the read: the others still come in, the result is -3.
TEST_F(ArchiveTest, UnreadablePageGivesMinus3AndTheReadGoesOn) {
  devsim::SlaveOptions slave;
  slave.address = 1;
  slave.archive = SmallArchive();
  const devsim::Archive expected = devsim::GenerateArchive(slave.archive);
  const devsim::VolumeInfo& v = expected.volumes[0];
  const uint16_t bad = (v.firstPage + 1) & Ring;  // neither the first nor the last page of the volume
  InProcessLine line(slave, [&](const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    if (request[1] == 102 && (request[2] | (request[3] << 8)) == bad)
      reply = {request[0], 102 | 0x80, 4, 0, 0};
  });
  ASSERT_TRUE(line.Ok());
  ASSERT_NO_FATAL_FAILURE(Open(line.Com(), 3));

  archive_->SelectedVolume = v.number;
  EXPECT_EQ(archive_->ReadVolume(), ArchiveNoDevice);
  const std::vector<std::string> tail = {"Страница: " + std::to_string(v.firstPage) + " прочитана.",
                                         "Ошибка чтения страницы: " + std::to_string(bad) + "!",
                                         "Страница: " + std::to_string(v.lastPage) + " прочитана."};
  ASSERT_GE(Lines().size(), 3u);
  EXPECT_EQ(std::vector<std::string>(Lines().end() - 3, Lines().end()), tail);
  EXPECT_EQ(archive_->LastRead.Failed, 1u);
  EXPECT_FALSE(archive_->LastRead.Complete());
  EXPECT_EQ(archive_->IncompleteNote(), "Архив прочитан не полностью: 2 из 3 стр., не прочитано 1.");

  std::vector<uint8_t> image = expected.flash;
  std::fill_n(image.begin() + size_t(bad) * TArchive::PageSize, TArchive::PageSize, 0xFF);
  ExpectPages(image, v.firstPage, v.lastPage);
}

// A read that fails before its first page changes nothing of the archive the chart shows: the page
// image, the device type and firmware flag it is decoded with, and how complete it is, stay those
// of the read before; the read itself says no page came, so the window does not show it anew.
TEST_F(ArchiveTest, AReadThatFailsEarlyLeavesTheEarlierReadAsItWas) {
  devsim::ArchiveOptions unnamed = SmallArchive();
  unnamed.seed = 9;
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, SmallArchive()), SlaveSpec(2, unnamed, "Stelvan-2")}));
  modbus_->Engine->SetNumberOfRetries(2);
  modbus_->Engine->ReplyTimeout = 1.0f;
  struct Case {
    const char* what;
    uint8_t address;
    std::function<int()> read;
    int result;
  };
  auto volume = [this](uint32_t v) {
    return [this, v] {
      archive_->SelectedVolume = v;
      return archive_->ReadVolume();
    };
  };
  const Case cases[] = {
      {"one volume, no device", 3, volume(3), ArchiveNoDevice},
      {"one volume the device lacks", 1, volume(9), ArchiveNoData},
      {"one volume, failed analysis", 2, volume(3), ArchiveBadInfo},
      // Every page is tried: stopped after the second.
      {"everything, no device", 3,
       [this] {
         onPump_ = [this](uint32_t done, uint32_t) {
           if (done == 2) archive_->Stop();
         };
         const int result = archive_->ReadAll();
         onPump_ = nullptr;
         return result;
       },
       ArchiveNoDevice},
      {"a time interval, no device", 3,
       [this] {
         archive_->StartTime = EncodeDate(2024, 3, 1);
         archive_->EndTime = EncodeDate(2024, 4, 1);
         return archive_->ReadTimeRange();
       },
       ArchiveNoDevice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    archive_->DeviceAddress = 1;
    archive_->SelectedVolume = 3;
    ASSERT_EQ(archive_->ReadVolume(), ArchiveOk);
    ASSERT_EQ(CountLines(Lines(), "Страница: "), 3u);
    const std::vector<uint8_t> shown = PageImage();
    const uint8_t deviceId = archive_->DeviceId;
    const bool versionFlag = archive_->VersionFlag;
    archive_->DeviceAddress = c.address;
    EXPECT_EQ(c.read(), c.result);
    EXPECT_EQ(archive_->LastRead.Read, 0u);
    EXPECT_TRUE(PageImage() == shown);
    EXPECT_EQ(archive_->DeviceId, deviceId);
    EXPECT_EQ(archive_->VersionFlag, versionFlag);
    EXPECT_EQ(archive_->IncompleteNote(), "");
  }
}

// A stop is seen between pages: the page under way costs every attempt of its silent device and
// fails, and the read ends after it with the pages it has.
TEST_F(ArchiveTest, StopEndsTheReadAfterTheSilentPageUnderWay) {
  const devsim::ArchiveOptions options = SmallArchive();
  const devsim::Archive expected = devsim::GenerateArchive(options);
  const devsim::VolumeInfo& v = expected.volumes[0];
  const uint16_t silent = (v.firstPage + 1) & Ring;
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options) + ",silent,page=" + std::to_string(silent)}));
  // Windows long enough for the simulator to answer the first page on a busy machine.
  modbus_->Engine->ReplyTimeout = 0.5f;
  modbus_->Engine->SetNumberOfRetries(3);
  // The second page of the read is the silent one; the stop comes just before it is read.
  onPump_ = [&](uint32_t done, uint32_t) {
    if (done == 2) archive_->Stop();
  };
  archive_->SelectedVolume = v.number;
  testing::internal::CaptureStderr();
  EXPECT_EQ(archive_->ReadVolume(), ArchiveNoDevice);
  testing::internal::GetCapturedStderr();
  sim_.Stop();
  size_t asked = 0;
  for (const testline::Frame& f : sim_.Log())
    if (f.request.size() == 10 && f.request[1] == 102 && (f.request[2] | f.request[3] << 8) == silent) ++asked;
  EXPECT_EQ(asked, 3u);
  EXPECT_EQ(CountLines(Lines(), "Ошибка чтения страницы: " + std::to_string(silent) + "!"), 1u);
  EXPECT_EQ(Lines().back(), "Ошибка чтения страницы: " + std::to_string(silent) + "!");
  ExpectPages(Dump(1), v.firstPage, v.firstPage);
  if (HasFailure()) for (const std::string& line : Lines()) std::printf("log: %s\n", line.c_str());
}

// The simulator killed in the middle of a read: the port stays open, every page after it fails
// with its line, a stop ends the read, and the pages read before are kept.
TEST_F(ArchiveTest, KilledDeviceFailsTheLaterPagesAndKeepsTheRead) {
  const devsim::ArchiveOptions options = SmallArchive();
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));
  const std::vector<uint8_t> dump = Dump(1);
  onPump_ = [this](uint32_t done, uint32_t) {
    if (done == 4) sim_.Stop();
    if (done == 6) archive_->Stop();
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(archive_->ReadAll(), ArchiveNoDevice);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(Lines(), "Страница: "), 3u);
  for (int page = 3; page <= 5; ++page)
    EXPECT_EQ(CountLines(Lines(), "Ошибка чтения страницы: " + std::to_string(page) + "!"), 1u) << page;
  EXPECT_EQ(Lines().back(), "Ошибка чтения страницы: 5!");
  EXPECT_EQ(pumps_.back(), std::make_pair(6u, 8192u));
  EXPECT_NE(err.find("Class ComPort: Tx error!"), std::string::npos);
  EXPECT_TRUE(modbus_->Engine->Port->IsOpen());
  EXPECT_EQ(archive_->IncompleteNote(), "Архив прочитан не полностью: 3 из 8192 стр., не прочитано 3, чтение остановлено.");
  ExpectPages(dump, 0, 2);
}

// The same during the analysis of a read of one volume: the analysis fails and no page is read.
TEST_F(ArchiveTest, KilledDeviceDuringTheAnalysisFailsIt) {
  const devsim::ArchiveOptions options = SmallArchive();
  ASSERT_NO_FATAL_FAILURE(StartProgram({SlaveSpec(1, options)}));
  onPump_ = [this](uint32_t, uint32_t) { sim_.Stop(); };
  archive_->SelectedVolume = 4;
  testing::internal::CaptureStderr();
  EXPECT_EQ(archive_->ReadVolume(), ArchiveBadInfo);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines().back(), "Непредвиденная ошибка. Попробуйте повторить операцию.");
  EXPECT_EQ(CountLines(Lines(), "Страница: "), 0u);
  ExpectNoPages();
}

// Replies that come after the reply window, at the library's own timing: a late reply must never be
// taken for the answer to a later request. The read brings every page as the device holds it, or
// it fails; it never reports success with wrong or missing pages. One case per late reply, since
// each read waits out the real timing.
class LateReplies : public ArchiveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LateReplies, AtTheDefaultTimingNeverGiveWrongPages) {
  const char* faults = GetParam();
  devsim::ArchiveOptions options = SmallArchive();
  options.volumes = 2;
  options.pagesPerVolume = 2;
  const devsim::Archive expected = devsim::GenerateArchive(options);
  const devsim::VolumeInfo& v = expected.volumes[1];
  testline::DevsimProcess sim;
  const std::string dump = sim.FilePath("late.img");
  ASSERT_TRUE(sim.Start({"--slave", SlaveSpec(1, options) + "," + faults, "--dump", "1:" + dump})) << sim.Error();
  modbus_ = testline::Connect(sim.Com(), 10, 0.5f, 0.05f);
  ASSERT_TRUE(modbus_);
  time_ = std::make_unique<THWTime>(modbus_->DeviceFamily->FAT.get());
  archive_ = std::make_unique<TArchive>(modbus_.get(), time_.get(), TArchivePump{}, &log_);
  archive_->SelectedVolume = v.number;
  testing::internal::CaptureStderr();
  const int result = archive_->ReadVolume();
  testing::internal::GetCapturedStderr();
  // A failed read may keep the pages it got, each of them as the device holds it.
  if (result == ArchiveOk) ExpectPages(testline::ReadBytes(dump), v.firstPage, v.lastPage);
  else ExpectPagesReadAsTheyAre(testline::ReadBytes(dump));
  RecordProperty(faults, result);
  // The line goes before the simulator it talks to.
  archive_.reset();
  time_.reset();
  modbus_.reset();
}

INSTANTIATE_TEST_SUITE_P(Faults, LateReplies,
                         ::testing::Values("func=102,late=600", "func=108,late=700", "func=109,late=700"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return "func" + std::string(info.param).substr(5, 3);
                         });

}  // namespace
