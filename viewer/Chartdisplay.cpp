#include "Chartdisplay.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "ChartdisplayFill.h"
#include "Warning.h"

const char* const VantorValueNames[VantorChannels] = {
    "Напряжение",        "Ток",
    "Частота",           "Полная мощность",
    "Активная мощность", "Реактивная мощность",
    "Косинус Фи"};
const char* const StelvanValueNames[StelvanChannels] = {"Канал 1", "Канал 2"};
const char* const TimeValueName = "Время";

namespace {
std::vector<QString> Names(const char* const* names, int count) {
  std::vector<QString> out;
  for (int i = 0; i < count; ++i) out.push_back(QString::fromUtf8(names[i]));
  return out;
}

bool CopyOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}
}  // namespace

// ---------------------------------------------------------------- base

TDevice_Show_Chart::TDevice_Show_Chart(TChartDisplayHost* form, TArchive* archive, int deviceId,
                                       std::string defaultFile, std::string userFile)
    : Form(form),
      Archive(archive),
      DefaultFile(std::move(defaultFile)),
      UserFile(std::move(userFile)),
      DeviceId(deviceId) {}

void TDevice_Show_Chart::LoadConfig(const std::string& fileName) {
  const std::string& name = fileName.empty() ? UserFile : fileName;
  LayoutError.clear();
  // No layout file (a first start, a batch run in a folder without one) is no failure: the chart,
  // reset, keeps the series it starts with and shows or exports them without a word.
  std::error_code ec;
  const bool there = std::filesystem::exists(name, ec);
  try {
    Form->LoadChartLayout(name);
  } catch (const std::exception& e) {
    if (there) {
      // The chart stays as far as loading got; the user is told why (the batch mode says so in
      // its own words).
      LayoutFile = name;
      LayoutError = e.what();
      ShowWarning("%s", LayoutFailedWarning(LayoutFile, LayoutError).c_str());
      return;
    }
  }
  NameSeries();
  Form->RepaintChart();
}

std::string LayoutFailedWarning(const std::string& file, const std::string& cause) {
  return "Ошибка загрузки настроек графика из файла \"" + file + "\":\n" + cause +
         "\nГрафик показан с настройками по умолчанию.";
}

void TDevice_Show_Chart::RestoreDefaults() {
  if (!CopyOver(DefaultFile, UserFile)) {
    ShowWarning("%s", "Ошибка при попытке восстановить файл с настройками по умолчанию!");
    return;
  }
  LoadConfig(UserFile);
}

void TDevice_Show_Chart::SaveConfig() {
  Form->SaveChartLayout(UserFile);
}

void TDevice_Show_Chart::NameValueLists(const std::vector<QString>& yNames) {
  const std::vector<TChartSeries*> series = Form->ChartSeries();
  const QString time = QString::fromUtf8(TimeValueName);
  for (size_t i = 0; i < series.size() && i < yNames.size(); ++i) {
    series[i]->XValues()->SetName(time);
    series[i]->YValues()->SetName(yNames[i]);
  }
}

TDecodedArchive TDevice_Show_Chart::DecodePages(const std::vector<uint16_t>& order, TRecordFamily family,
                                                const TPolarSpan* polar) const {
  const TArchiveDecoder decoder(*Archive->Time, Archive->VersionFlag);
  return decoder.Decode(Archive->PageBuffer, order, family, polar);
}

void TDevice_Show_Chart::FillChannels(TDecodedArchive&& decoded, bool setActive, const char* const* names,
                                      int nameCount) {
  const std::vector<TChartSeries*> series = Form->ChartSeries();
  ChannelsRead = ChannelsShown = 0;
  ChannelsNotShown.clear();
  for (size_t i = 0; i < decoded.Channels.size(); ++i) {
    const bool present = setActive ? ((decoded.PresentMask >> i) & 1) != 0 : decoded.Channels[i].Count() > 0;
    if (!present) continue;
    ++ChannelsRead;
    if (i < series.size() && series[i] != nullptr)
      ++ChannelsShown;
    else
      ChannelsNotShown.push_back(int(i) < nameCount ? names[i] : "Канал " + std::to_string(i + 1));
  }
  const size_t channels = decoded.Channels.size();
  FillChartSeries(series, std::move(decoded), setActive);
  SeriesCount = int(series.size());
  FamilyChannels = int(channels);
  EmptySeriesWithoutChannel = 0;
  for (size_t i = channels; i < series.size(); ++i)
    if (series[i] != nullptr && series[i]->Count() == 0) ++EmptySeriesWithoutChannel;
}

// ---------------------------------------------------------------- generic

TNoname_Show_Chart::TNoname_Show_Chart(TChartDisplayHost* form, TArchive* archive)
    : TDevice_Show_Chart(form, archive, 0, "default_cfg.kiv", "user_cfg.kiv") {
  LoadConfig(UserFile);
}


// ---------------------------------------------------------------- seven channels

TVantor_Show_Chart::TVantor_Show_Chart(TChartDisplayHost* form, TArchive* archive)
    : TDevice_Show_Chart(form, archive, 10, "default_cfg_vantor.kiv", "user_cfg_vantor.kiv") {
  LoadConfig(UserFile);
}


void TVantor_Show_Chart::NameSeries() {
  NameValueLists(Names(VantorValueNames, VantorChannels));
}

void TVantor_Show_Chart::FillSeries() {
  TDecodedArchive decoded = DecodePages(RingOrder(Archive->PageBuffer), TRecordFamily::Vantor);
  FillChannels(std::move(decoded), true, VantorValueNames, VantorChannels);
}

// ---------------------------------------------------------------- two channels

namespace {
const char* const StelvanFiles[2][2] = {
    {"default_cfg_stelvan.kiv", "user_cfg_stelvan.kiv"},
    {"default_cfg_stelvan_se.kiv", "user_cfg_stelvan_se.kiv"},
};
}  // namespace

TStelvan_Show_Chart::TStelvan_Show_Chart(TChartDisplayHost* form, TArchive* archive)
    : TDevice_Show_Chart(form, archive, 5, StelvanFiles[0][0], StelvanFiles[0][1]) {
  LoadConfig(UserFile);
}


void TStelvan_Show_Chart::NameSeries() {
  NameValueLists(Names(StelvanValueNames, StelvanChannels));
}

void TStelvan_Show_Chart::SelectConfig(bool polar) {
  if (polar == PolarMode) return;
  DefaultFile = StelvanFiles[polar][0];
  UserFile = StelvanFiles[polar][1];
  PolarMode = polar;
  LoadConfig(UserFile);
}

void TStelvan_Show_Chart::FillSeries() {
  SelectConfig(Form->PolarPresentation());
  // The polar presentation shows one volume, its pages in ring order from its first page, with
  // the angle along the volume's time span as X.
  VolumeRecord volume{};
  const bool polar = PolarMode && Archive->GetVolumeRecord(Archive->SelectedVolume, &volume) &&
                     volume.FirstPage < TArchive::PageCount && volume.LastPage < TArchive::PageCount;
  TDecodedArchive decoded;
  if (polar) {
    TPolarSpan span;
    span.Volume = Archive->SelectedVolume;
    Archive->GetVolumeTimes(span.Volume, &span.Start, &span.End);
    decoded = DecodePages(VolumeSpan(volume.FirstPage, volume.LastPage), TRecordFamily::Stelvan, &span);
    Form->SetChartTitle(QString::fromStdString(ArchiveDateTimeText(span.Start) + " - " +
                                               ArchiveDateTimeText(span.End) + "\r\n"));
  } else {
    decoded = DecodePages(RingOrder(Archive->PageBuffer), TRecordFamily::Stelvan);
  }
  PolarShown = polar;
  // The X values are angles or times, whatever the chart had before (without a layout file the
  // chart keeps the lists of the last presentation).
  const std::vector<TChartSeries*> series = Form->ChartSeries();
  for (size_t i = 0; i < series.size() && i < size_t(StelvanChannels); ++i)
    if (series[i]) series[i]->XValues()->SetDateTime(!polar);
  FillChannels(std::move(decoded), false, StelvanValueNames, StelvanChannels);
}

// ---------------------------------------------------------------- choice

std::unique_ptr<TDevice_Show_Chart> CreateChartDisplay(int deviceType, TChartDisplayHost* form,
                                                       TArchive* archive) {
  switch (deviceType) {
    case 5:
    case 6:
      return std::make_unique<TStelvan_Show_Chart>(form, archive);
    case 10:
      return std::make_unique<TVantor_Show_Chart>(form, archive);
    default:
      return std::make_unique<TNoname_Show_Chart>(form, archive);
  }
}
