#pragma once
// The main window: four tabs over one TMainCore. Device operations run inside their handlers with
// the other device actions, the port toggle, chart loading and chart reset disabled; their line
// work runs beside the window's thread, which goes on with its events meanwhile, so the window
// answers, progress moves and the stop buttons get through.
#include <QMainWindow>
#include <memory>
#include <string>
#include <utility>

#include "DateTime.h"
#include "Maincore.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLocale;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class ScopedFormatSettings;
class TChartListBox;
class TChartScrollBar;
class TKivCommander;
class TKivPanelHost;
class TSearchDev;
class TWindowReadLog;

// The caption: "Ostrilo [Ver 1.31 от dd.mm.yyyy]" for a build date.
QString MainCaption(int day, int month, int year);
// The build date of the program (the compiler's __DATE__).
void BuildDate(int& day, int& month, int& year);

// The text of one port list entry: "COMn", the device file it maps to and whether it is there now.
QString PortListText(unsigned port);
// The port number of a port list entry ("COM12 ..." gives 12), 0 for "None" and anything else.
unsigned PortOfListText(const QString& text);

// The chart, its series and tools as the window holds them, as a chart stream in text form.
extern const char* const MainChartDefinition;
// Loads the definition into a chart the way a chart file is loaded.
void LoadMainChartDefinition(TChart* chart);

class TFormMain : public QMainWindow {
 public:
  // Start-up in order: the settings file (made from the defaults on a first start), the core
  // (settings file, device link, archive reader, chart), the port
  // list, the archive settings into the edits, the device search, the chart library's Russian
  // texts, caption, the disabled device actions, the pickers, the chart from its definition and
  // the generic display. A missing settings file has been reported when ConfigMissing() is true.
  explicit TFormMain(const std::string& settingsPath = DefaultSettingsPath(), QWidget* parent = nullptr);
  ~TFormMain() override;

  bool ConfigMissing() const { return Core->ConfigMissing(); }
  // True while a device operation runs.
  bool Busy() const { return FBusy; }

  std::unique_ptr<TMainCore> Core;
  std::unique_ptr<TSearchDev> SearchDev;

  void ShowCaption();
  void DisableDeviceActions();
  void EnableDeviceActions();
  void SyncChartTimePickers();
  void FillPortList();
  void SelectCurrentPort();
  void ShowArchive();

  // Actions (object names as the handlers call them).
  QAction* ActionReadAllArchive;
  QAction* ActionReadCustomTimeRange;
  QAction* ActionReadCustomVolume;
  QAction* ActionArchiveInfo;
  QAction* ActionStopReadArchive;
  QAction* ActionStopDevicesSearch;
  QAction* ActionSearchDevices;
  QAction* ActionOpenClosePort;
  QAction* ActionPortSetup;
  QAction* ActionReadFileArchive;
  QAction* ActionSaveFileArchive;
  QAction* ActionChartSetTimeScale;
  QAction* ActionChartShowAll;

  // Controls.
  QTabWidget* PageControl;
  QPushButton* ButtonSearch;
  QLineEdit* LabeledEditStartAddress;
  QLineEdit* LabeledEditStopAddress;
  QPlainTextEdit* MemoSearch;
  QProgressBar* ProgressBarSearch;
  QComboBox* ComboBoxPortNumber;
  QPushButton* ButtonOpenClosePort;
  QLineEdit* LabeledEditDevNumber;
  QPushButton* ButtonStop;
  QProgressBar* CGaugePages;
  QPlainTextEdit* MemoReadLog;
  QLineEdit* LabeledEditVolume;
  QCheckBox* CheckBoxPolar;
  QDateEdit* DateTimePickerArchiveStartDate;
  QTimeEdit* DateTimePickerArchiveStartTime;
  QDateEdit* DateTimePickerArchiveStopDate;
  QTimeEdit* DateTimePickerArchiveStopTime;
  QPushButton* ButtonReadCustomVolumeInfo;
  QLineEdit* LabeledEditStartVolume;
  QLineEdit* LabeledEditStopVolume;
  TChartListBox* ChartListBox;
  QGroupBox* GroupBoxChartStart;
  QGroupBox* GroupBoxChartStop;
  QDateEdit* DateTimePickerChartStartDate;
  QTimeEdit* DateTimePickerChartStartTime;
  QDateEdit* DateTimePickerChartStopDate;
  QTimeEdit* DateTimePickerChartStopTime;
  QPushButton* ButtonChartSetTimeScale;
  QPushButton* ButtonChartShowAll;
  QPushButton* ButtonSaveChartParam;
  QPushButton* ButtonResetChartParam;
  TKivCommander* ChartToolBar;
  QPushButton* SpeedButtonOpenFile;
  TKivPanelHost* ChartHostWidget;
  TChartScrollBar* ChartScrollBar1;
  QLabel* StatusPanel;

  // Handlers.
  void ActionReadAllArchiveExecute();
  void ActionReadCustomTimeRangeExecute();
  void ActionReadCustomVolumeExecute();
  void ActionArchiveInfoExecute();
  void ActionReadCustomVolumeInfoExecute();
  void ActionStopReadArchiveExecute();
  void ActionStopDevicesSearchExecute();
  void ActionSearchDevicesExecute();
  void ActionOpenClosePortExecute();
  void ActionPortSetupExecute();
  void ActionReadFileArchiveExecute();
  // Loads a chart file the way the open dialog's choice is loaded.
  void LoadChartFile(const QString& fileName);
  void ActionSaveFileArchiveExecute();
  void ActionChartSetTimeScaleExecute();
  void ActionChartShowAllExecute();
  void LabeledEditDevNumberChange();
  void LabeledEditVolumeChange();
  void LabeledEditStartAddressChange();
  void LabeledEditStopAddressChange();
  void CheckBoxPolarClick();
  void ComboBoxPortNumberChange();
  void ButtonResetChartParamClick();
  void ButtonSaveChartParamClick();
  void ChartAfterDraw();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  QWidget* CreateLinkTab();
  QWidget* CreateArchiveTab();
  QWidget* CreateChartTab();
  QWidget* CreateInfoTab();
  void LoadChartDefinition();
  void ShowArchiveSettings();
  // Runs a device operation: the port toggle, chart loading and chart reset stay off meanwhile;
  // a close asked for during it happens when it has ended.
  template <class F>
  void RunDeviceOperation(F&& operation);
  void SetChartTimeControlsEnabled(bool enabled);
  // The toolbar's 3D button and the scroll bar as the chart now is.
  void SyncChartControls();
  void SetChartPickers(QDateEdit* date, QTimeEdit* time, TDateTime value);
  // The date and time fields in the language of the window's texts.
  void SetDateFieldsLocale(const QLocale& locale);
  TDateTime GetPickerDateTime(const QDateEdit* date, const QTimeEdit* time) const;

  // From the first volume line of the read log on, the program's dates and times in the log's form.
  std::unique_ptr<ScopedFormatSettings> FArchiveFormats;
  std::unique_ptr<TWindowReadLog> FLog;
  bool FBusy = false;
  std::pair<double, double> FSyncedSpan{0, 0};  // the chart span the chart fields last showed
  bool FCloseWhenIdle = false;
};
