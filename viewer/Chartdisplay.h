#pragma once
// The chart displays: how one device family's archive looks on the main window's chart. A display
// names the chart's series and value lists, decodes the archive's page image into them and keeps
// the family's chart configuration files (chart files without data, text form, in the current
// directory: one default and one user file per display and mode).
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "Archiveunit.h"
#include "ChartdisplayDecode.h"
#include "KiEngineSeries.h"

// What a display needs of the window whose chart it works on. The main window implements it over
// its chart and the chart files; tests use a stand-in.
class TChartDisplayHost {
 public:
  virtual ~TChartDisplayHost() = default;
  // The chart's series in series-list order.
  virtual std::vector<TChartSeries*> ChartSeries() = 0;
  // The window's polar presentation flag for the read just made.
  virtual bool PolarPresentation() const = 0;
  // Returns the chart to its defaults (a fresh chart assigned to it), then loads the chart file
  // into it. Raises when the file is missing or cannot be read.
  virtual void LoadChartLayout(const std::string& fileName) = 0;
  // Saves the chart without data, in text form.
  virtual void SaveChartLayout(const std::string& fileName) = 0;
  virtual void RepaintChart() = 0;
  virtual void SetChartTitle(const QString& text) = 0;
};

class TDevice_Show_Chart {
 public:
  // Each family's constructor then loads its user configuration file: the layout and the names
  // are the family's own.
  TDevice_Show_Chart(TChartDisplayHost* form, TArchive* archive, int deviceId, std::string defaultFile,
                     std::string userFile);
  virtual ~TDevice_Show_Chart() = default;
  TDevice_Show_Chart(const TDevice_Show_Chart&) = delete;
  TDevice_Show_Chart& operator=(const TDevice_Show_Chart&) = delete;

  TChartDisplayHost* Form;  // not owned
  TArchive* Archive;        // not owned
  std::string DefaultFile;
  std::string UserFile;
  int DeviceId;

  // Decodes the archive's page image into the chart's series.
  virtual void FillSeries() = 0;
  // Names the value lists of the chart's series.
  virtual void NameSeries() = 0;

  // What the last layout load and the last fill left, for a batch run to tell: the layout that
  // could not be read and why (empty when it loaded), and the channels of the read with data
  // that no series of the layout shows.
  std::string LayoutFile, LayoutError;
  int ChannelsRead = 0;
  int ChannelsShown = 0;
  std::vector<std::string> ChannelsNotShown;
  // The layout's series beyond the family's channels that the fill left without a point.
  int SeriesCount = 0;
  int FamilyChannels = 0;
  int EmptySeriesWithoutChannel = 0;

  // Whether the chart shows the last fill in a polar presentation (an angle along X, not a time).
  virtual bool ShowsPolar() const { return false; }

  // Resets the chart and loads a chart file into it (empty name: the user file). A file that is not
  // there is no failure: the chart keeps its series, named. A load that fails is kept in
  // LayoutError and shown as a warning; the chart stays as far as loading got.
  void LoadConfig(const std::string& fileName = {});
  // Copies the default file over the user file and loads it; a failed copy is a warning.
  void RestoreDefaults();
  void SaveConfig();
  bool IsDevice(int id) const { return DeviceId == id; }

 protected:
  // Fills the chart's series from the decoded channels and counts what went in.
  void FillChannels(TDecodedArchive&& decoded, bool setActive, const char* const* names, int nameCount);
  // The X list "Время" and the Y names for the first series of the chart.
  void NameValueLists(const std::vector<QString>& yNames);
  // Decodes with the archive's firmware flag and time decoder.
  TDecodedArchive DecodePages(const std::vector<uint16_t>& order, TRecordFamily family,
                              const TPolarSpan* polar = nullptr) const;
};

// Everything that is not a known family: a layout, no data.
class TNoname_Show_Chart : public TDevice_Show_Chart {
 public:
  TNoname_Show_Chart(TChartDisplayHost* form, TArchive* archive);
  void FillSeries() override {}
  void NameSeries() override {}
};

// Device type 10: up to seven channels, record layout from each page record.
class TVantor_Show_Chart : public TDevice_Show_Chart {
 public:
  TVantor_Show_Chart(TChartDisplayHost* form, TArchive* archive);
  void FillSeries() override;
  void NameSeries() override;
};

// Device types 5 and 6: two channels, and a polar presentation of one volume.
class TStelvan_Show_Chart : public TDevice_Show_Chart {
 public:
  TStelvan_Show_Chart(TChartDisplayHost* form, TArchive* archive);
  void FillSeries() override;
  void NameSeries() override;
  // Switches to the configuration files of the other mode and loads its user file.
  void SelectConfig(bool polar);
  bool ShowsPolar() const override { return PolarShown; }

  bool PolarMode = false;
  bool PolarShown = false;  // the last fill used the polar presentation
};

// The display of a device type (5 and 6 Stelvan, 10 Vantor, anything else the generic one).
std::unique_ptr<TDevice_Show_Chart> CreateChartDisplay(int deviceType, TChartDisplayHost* form,
                                                       TArchive* archive);

// The window's warning when a chart layout could not be loaded.
std::string LayoutFailedWarning(const std::string& file, const std::string& cause);

// Names of the configuration files and of the value lists.
extern const char* const VantorValueNames[VantorChannels];
extern const char* const StelvanValueNames[StelvanChannels];
extern const char* const TimeValueName;
