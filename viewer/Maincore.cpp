#include "Maincore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <utility>
#include <vector>

#include "Batchoutput.h"
#include "ChartdisplayHost.h"
#include "Devicethread.h"
#include "IniFiles.h"
#include "KivChart.h"
#include "KivStore.h"
#include "KivStoreXLS.h"
#include "Modbus.h"
#include "Numeric.h"
#include "Portparamunit.h"
#include "ScopeGuard.h"
#include "SerialDevice.h"
#include "Warning.h"

namespace {
const char* const ArchiveSection = "Архив";
const char* const KeyDevAddress = "Адрес последнего прочитанного устройства";
const char* const KeyLastVolume = "Последний прочитанный том";
const char* const KeyStatusStart = "Начальный том при опросе статуса томов";
const char* const KeyStatusStop = "Последний том при опросе статуса томов";
const char* const KeyPolar = "Использовать полярные координаты";

constexpr int ChartSeriesCount = 7;

// A volume number kept as decimal text.
uint32_t ReadVolumeKey(const TIniFile& ini, const char* key) {
  return VolumeNumberOf(ini.ReadString(ArchiveSection, key, "1"));
}

// The number of an edit's text, or the stand-in for a text that is none.
int64_t NumberOf(const std::string& text, int64_t notANumber) {
  int64_t value = 0;
  return TryStrToInt64(text, value) ? value : notANumber;
}
}  // namespace

uint32_t VolumeNumberOf(const std::string& text) {
  return static_cast<uint32_t>(NumberOf(text, 1));
}

// ---------------------------------------------------------------- port diagnosis

std::string PortOpenFailureText(unsigned port, const std::string& deviceFile, int error) {
  const std::string com = "COM" + std::to_string(port);
  if (deviceFile.empty())
    return "Cannot open " + com +
           ": no device file belongs to it (COM1-32 are /dev/ttyS0-31, COM33-64 /dev/ttyUSB0-31, "
           "COM65-96 /dev/ttyACM0-31).";
  std::string text = "Cannot open " + com + " (" + deviceFile + "): ";
  switch (error) {
    case 0:
      return text + "the device opens, but did not take the port settings.";
    case EACCES:
    case EPERM:
      return text + std::strerror(error) +
             ". Serial devices belong to the group dialout: add your user to it with "
             "\"sudo usermod -aG dialout $USER\", then log out and in again.";
    case EBUSY:
      return text + std::strerror(error) + ". Another program holds the port; end it and try again.";
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return text + std::strerror(error) +
             ". Check that the adapter is plugged in; ls /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* lists the "
             "serial devices.";
    default:
      return text + std::strerror(error) + ".";
  }
}

std::string DiagnosePortOpen(unsigned port) {
  const std::string path = serial::PortPath(port);
  int error = 0;
  if (!path.empty()) {
    const int fd = serial::OpenExclusive(path);
    if (fd >= 0)
      serial::Close(fd);
    else
      error = errno;
  }
  return PortOpenFailureText(port, path, error);
}

// ---------------------------------------------------------------- construction

TMainCore::TMainCore(const std::string& settingsPath, TArchivePump pump, TReadLog* log) {
  Modbus = NewModbus();
  PortParam = std::make_unique<TPortParam>(Modbus.get(), settingsPath);
  HWTime = std::make_unique<THWTime>(Modbus->DeviceFamily->FAT.get());
  Archive = std::make_unique<TArchive>(Modbus.get(), HWTime.get(), std::move(pump), log ? log : &FLog);
  Settings = std::make_unique<TIniFile>(settingsPath);
  LoadArchiveSettings();
  DevNumberChange();
  ArchiveStop = Now();
  ArchiveStart = ArchiveStop - 1;
  Chart = std::make_unique<TChart>(nullptr);
  TChartDisplayOnChart::AddFastLineSeries(Chart.get(), ChartSeriesCount, true);
  ChartHost = std::make_unique<TChartDisplayOnChart>(Chart.get(), [this] { return PolarMode; });
  Display = std::make_unique<TNoname_Show_Chart>(ChartHost.get(), Archive.get());
}

TMainCore::~TMainCore() {
  Modbus->Engine->Stop();
  // A run that must leave the file alone takes it away from the port settings before they go.
  if (!KeepSettings) PortParam->IniFile.reset();
  Display.reset();
  PortParam.reset();
  if (KeepSettings) SaveArchiveSettings();
}

bool TMainCore::ConfigMissing() const {
  return PortParam->ConfigMissing();
}

// ---------------------------------------------------------------- settings

void TMainCore::LoadArchiveSettings() {
  DevAddress = Settings->ReadInteger(ArchiveSection, KeyDevAddress, 1);
  LastVolume = ReadVolumeKey(*Settings, KeyLastVolume);
  StatusStartVolume = ReadVolumeKey(*Settings, KeyStatusStart);
  StatusStopVolume = ReadVolumeKey(*Settings, KeyStatusStop);
  PolarCoordinates = NumberOf(Settings->ReadString(ArchiveSection, KeyPolar, "0"), 0) != 0;
  Archive->SelectedVolume = LastVolume - 1;
  VolumeText = std::to_string(LastVolume);
  Archive->DeviceAddress = static_cast<uint8_t>(DevAddress);
  DevNumberText = std::to_string(DevAddress);
  StatusStartText = std::to_string(StatusStartVolume);
  StatusStopText = std::to_string(StatusStopVolume);
}

void TMainCore::SaveArchiveSettings() {
  try {
    Settings->WriteString(ArchiveSection, KeyLastVolume, std::to_string(LastVolume));
    Settings->WriteInteger(ArchiveSection, KeyDevAddress, DevAddress);
    Settings->WriteString(ArchiveSection, KeyStatusStart, std::to_string(StatusStartVolume));
    Settings->WriteString(ArchiveSection, KeyStatusStop, std::to_string(StatusStopVolume));
    Settings->WriteString(ArchiveSection, KeyPolar, PolarCoordinates ? "1" : "0");
  } catch (const std::exception&) {
    ShowWarning("Ошибка сохранения параметров архива в файл!");
  }
}

// ---------------------------------------------------------------- edits

void TMainCore::DevNumberChange() {
  int64_t value = NumberOf(DevNumberText, -1);
  if (value < 1 || value > 247) {
    ShowWarning("Ошибка ввода данных в ячейку НОМЕР ПРИБОРА!\n(0>Адрес<=247)");
    DevNumberText = "1";
    value = 1;
  }
  Archive->DeviceAddress = static_cast<uint8_t>(value);
  DevAddress = static_cast<int>(value);
}

void TMainCore::VolumeChange() {
  uint32_t value = static_cast<uint32_t>(NumberOf(VolumeText, -1));
  if (value == 0) {
    ShowWarning("Ошибка ввода данных в ячейку НОМЕР ТОМА!\n(0>Том<=4294967295)");
    VolumeText = "1";
    value = 1;
  }
  Archive->SelectedVolume = value - 1;
}

// ---------------------------------------------------------------- reads

int TMainCore::ReadAllArchive() {
  const bool polar = std::exchange(PolarMode, false);
  int result = ArchiveOk;
  RunDeviceWork([this, &result] { result = Archive->ReadAll(); });
  ShowRead(polar);
  return result;
}

int TMainCore::ReadArchiveRange() {
  const bool polar = std::exchange(PolarMode, false);
  Archive->StartTime = ArchiveStart;
  Archive->EndTime = ArchiveStop;
  int result = ArchiveOk;
  RunDeviceWork([this, &result] { result = Archive->ReadTimeRange(); });
  ShowRead(polar);
  return result;
}

int TMainCore::ReadSelectedVolume() {
  const bool polar = std::exchange(PolarMode, PolarCoordinates);
  const uint32_t shownVolume = Archive->SelectedVolume;
  VolumeChange();
  int result = ArchiveOk;
  RunDeviceWork([this, &result] { result = Archive->ReadVolume(); });
  LastVolume = VolumeNumberOf(VolumeText);
  // The volume the pages hold, for a presentation of one volume shown again.
  if (Archive->LastRead.Read == 0) Archive->SelectedVolume = shownVolume;
  ShowRead(polar);
  return result;
}

void TMainCore::ShowRead(bool polarBefore) {
  // A refused or fruitless read brought no page: what the chart shows, in its presentation, is
  // still the last archive read (and the page image still holds it), and an empty chart in its
  // place would only lose it.
  if (Archive->LastRead.Read == 0) {
    PolarMode = polarBefore;
    return;
  }
  ShowArchive();
}

void TMainCore::ReplaceDisplay(int deviceType) {
  Display.reset();
  Display = CreateChartDisplay(deviceType, ChartHost.get(), Archive.get());
}

void TMainCore::ShowArchive() {
  ReplaceDisplay(Archive->DeviceId);
  for (TChartSeries* series : ChartHost->ChartSeries()) {
    series->Clear();
    series->XValues()->SetDateTime(true);
  }
  Display->FillSeries();
  // A read that did not get every page says so on the chart, which otherwise looks complete.
  ChartHost->ShowReadNote(QString::fromStdString(Archive->IncompleteNote()));
  Chart->UndoZoom();
  // The axes show what was read: a layout saved while narrowed to some hours or values of another
  // read keeps its looks, not that window onto old data, which could hide whole channels.
  Chart->Axes()->Reset();
  Chart->Invalidate();
}

bool TMainCore::OpenClosePort() {
  if (PortOpen) {
    PortOpen = false;
    Modbus->Engine->Stop();
  } else if (Modbus->Engine->Start()) {
    PortOpen = true;
  }
  return PortOpen;
}

// ---------------------------------------------------------------- batch mode

std::optional<int> TMainCore::ProcessCommandLine(const std::string& commandLine, FILE* out) {
  if (commandLine.empty()) {
    SetWarningsEnabled(true);
    return std::nullopt;
  }
  // A batch run leaves the settings file as it found it, whatever way it ends.
  KeepSettings = false;
  CommandLineParser parser(out);
  if (parser.Parse(commandLine) != 0) return beBadCommandLine;
  SetWarningsEnabled(false);

  const uint16_t port = parser.GetPort();
  PortParam->SetPort(port);
  Modbus->Engine->Init(port, parser.GetBaudRate(), parser.GetByteSize(), parser.GetParity(),
                       parser.GetStopBits());
  PortParam->ReadFromEngine();
  DevNumberText = std::to_string(parser.GetDevAddress());
  DevNumberChange();

  const bool volume = parser.GetCommand() == CommandLineParser::cmdReadVolume;
  if (volume) {
    VolumeText = std::to_string(parser.GetVolume());
    VolumeChange();
  } else {
    ArchiveStart = parser.GetStartTime();
    ArchiveStop = parser.GetEndTime();
  }
  const std::string file = parser.GetOutFile();
  if (!OpenClosePort()) {
    std::cerr << DiagnosePortOpen(port) << std::endl;
    return bePortNotOpened;
  }
  const int result = volume ? ReadSelectedVolume() : ReadArchiveRange();
  if (result != ArchiveOk) {
    TBatchReadFailure failure;
    failure.Result = result;
    failure.Address = parser.GetDevAddress();
    failure.Volume = volume;
    failure.VolumeNumber = Archive->SelectedVolume + 1;  // the volume read: 0 was taken as 1
    if (!volume) failure.Start = parser.GetArgs()[9], failure.End = parser.GetArgs()[10];
    failure.Log = &Archive->Log->Lines;
    std::cerr << BatchReadFailureText(failure) << std::endl;
    return result;
  }
  OpenClosePort();
  // What the chart layout makes of the read decides what the export holds: said before the file
  // is written.
  if (!Display->LayoutError.empty())
    std::cerr << LayoutUnreadableText(Display->LayoutFile, Display->LayoutError) << std::endl;
  if (Display->ChannelsShown > 0 && !Display->ChannelsNotShown.empty())
    std::cerr << ChannelsNotShownText(Display->ChannelsShown, Display->ChannelsRead, Display->ChannelsNotShown)
              << std::endl;
  if (Display->EmptySeriesWithoutChannel > 0)
    std::cerr << SeriesWithoutChannelText(Display->SeriesCount, Display->FamilyChannels,
                                          Display->EmptySeriesWithoutChannel)
              << std::endl;
  if (Display->ChannelsShown == 0) std::cerr << NoDataColumnText(file) << std::endl;
  return parser.GetOutType() == CommandLineParser::otTXT ? ExportTXT(file) : ExportXLS(file);
}

int TMainCore::WriteExport(const std::string& fileName, const TExporterFactory& createExporter) {
  // The file first, then the exporter. The file is still the temporary one when the exporter cannot
  // be made: it goes, and an older export keeps its name and its data.
  bool noExporter = false;
  std::string reason;
  const bool written = WriteExportFile(
      fileName,
      [&](const std::string& path) {
        TFileStream stream(path, fmCreate);
        std::unique_ptr<TSeriesData> exporter;
        try {
          exporter = createExporter();
        } catch (const std::bad_alloc&) {
        }
        if (!exporter) {
          noExporter = true;
          throw std::bad_alloc();
        }
        exporter->SetIncludeHeader(true);
        exporter->SaveToStream(stream);
      },
      &reason);
  if (noExporter) return beExporterNotCreated;
  if (!written) {
    std::cerr << reason << std::endl;
    return beFileNotCreated;
  }
  return beOk;
}

int TMainCore::ExportTXT(const std::string& fileName) {
  return WriteExport(fileName, [this] { return std::unique_ptr<TSeriesData>(new TSeriesDataText(Chart.get())); });
}

int TMainCore::ExportXLS(const std::string& fileName) {
  return WriteExport(fileName, [this] { return std::unique_ptr<TSeriesData>(new TSeriesDataXLS(Chart.get())); });
}
