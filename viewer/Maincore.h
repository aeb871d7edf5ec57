#pragma once
// The main window without its widgets: the application objects (device link, port settings, time
// decoder, archive reader, chart and its current display), the archive settings, the reads and the
// batch mode. The window binds its controls to it; the batch mode runs on it alone.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Archiveunit.h"
#include "Chartdisplay.h"
#include "Commandlineparser.h"
#include "Confighome.h"
#include "Devicelink.h"

class TChart;
class TChartDisplayOnChart;
class TIniFile;
class TModbus;
class TPortParam;
class TSeriesData;

// Why COMn did not open, for the user of a Linux machine: the device file it maps to and the cause,
// with the fix where there is one (a permission error: membership of the group "dialout").
// error is the errno of the failed open (0: unknown).
std::string PortOpenFailureText(unsigned port, const std::string& deviceFile, int error);
// Looks at the port the way an open would and describes why it fails.
std::string DiagnosePortOpen(unsigned port);
// A volume number written as text, as the volume fields hold it ("-1" is the last volume, a wider
// number keeps its low 32 bits); 1 for a text that is no number.
uint32_t VolumeNumberOf(const std::string& text);

class TMainCore {
 public:
  // The device link, port settings (section "Сеть"), time decoder and archive reader, the archive
  // settings (section "Архив"), the chart with seven fast line series and the generic display.
  // A missing settings file warns (silent in batch mode) and the defaults hold; ConfigMissing tells.
  // The chart layouts are chart files in the current directory.
  explicit TMainCore(const std::string& settingsPath = DefaultSettingsPath(), TArchivePump pump = {},
                     TReadLog* log = nullptr);
  // Closes the port, writes both sections back unless KeepSettings is off.
  ~TMainCore();
  TMainCore(const TMainCore&) = delete;
  TMainCore& operator=(const TMainCore&) = delete;

  TModbusPtr Modbus;
  std::unique_ptr<TPortParam> PortParam;
  std::unique_ptr<THWTime> HWTime;
  std::unique_ptr<TArchive> Archive;
  std::unique_ptr<TIniFile> Settings;
  std::unique_ptr<TChart> Chart;
  std::unique_ptr<TChartDisplayOnChart> ChartHost;
  std::unique_ptr<TDevice_Show_Chart> Display;

  uint32_t LastVolume = 1;  // 1-based
  int DevAddress = 1;
  uint32_t StatusStartVolume = 1;
  uint32_t StatusStopVolume = 1;
  bool PolarCoordinates = false;
  bool PolarMode = false;  // the polar presentation of the current read
  bool PortOpen = false;
  // Whether the destructor writes the settings back (a batch run leaves them alone).
  bool KeepSettings = true;

  // The texts of the window's edits: the handlers read them and correct them in place.
  std::string DevNumberText = "1";
  std::string VolumeText = "1";
  std::string StatusStartText = "1";
  std::string StatusStopText = "1";
  // The archive range pickers (date and time together).
  TDateTime ArchiveStart = 0;
  TDateTime ArchiveStop = 0;

  bool ConfigMissing() const;

  void LoadArchiveSettings();
  void SaveArchiveSettings();

  // The device number edit changed: 1..247, else a warning and 1.
  void DevNumberChange();
  // The volume edit changed: 0 gives a warning and 1; a text that is no number counts as -1.
  void VolumeChange();

  // The reads, each an archive read result; the device work runs beside the window's thread. The
  // page image is then shown on the chart, unless the read brought no page at all.
  int ReadAllArchive();
  int ReadArchiveRange();
  int ReadSelectedVolume();
  // Replaces the display by the one of the archive's device type and decodes the pages into it.
  void ShowArchive();
  // Whether the chart shows a polar presentation (X an angle): the time controls do not apply.
  // PolarMode asks for one, but only a family with such a presentation shows it.
  bool PolarShown() const { return Display && Display->ShowsPolar(); }

  // Opens a closed port, closes an open one; returns PortOpen.
  bool OpenClosePort();

  // The batch mode: nothing for an empty command line (warnings on, the window starts); otherwise
  // the exit code of the run. The command line is the program's arguments joined by a blank.
  // Parser messages go to out; device-link diagnostics and the cause of any other failure to stderr.
  std::optional<int> ProcessCommandLine(const std::string& commandLine, FILE* out = stdout);
  // Every series of the chart into a file (see WriteExport).
  int ExportTXT(const std::string& fileName);
  int ExportXLS(const std::string& fileName);

  // Makes the exporter of an export: null, or std::bad_alloc, when it cannot be made.
  using TExporterFactory = std::function<std::unique_ptr<TSeriesData>()>;
  // The exporter's data with a header row into a file, written under a temporary name and renamed
  // when complete: 0; -4 when the file cannot be created or written (the cause on stderr); -6 when
  // the exporter cannot be made. A failure leaves no new file, and an older one as it was.
  static int WriteExport(const std::string& fileName, const TExporterFactory& createExporter);

 private:
  void ReplaceDisplay(int deviceType);
  // ShowArchive after a read that brought pages; otherwise the chart and the presentation it was
  // shown in (polarBefore) stay as they were.
  void ShowRead(bool polarBefore);

  TReadLog FLog;  // the read log when the caller keeps none
};
