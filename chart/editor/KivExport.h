// The export dialog: sends a panel out of the program as a picture of a registered format, in
// its own file form (binary, text or XML), or, for charts, as series data (text, XML, HTML
// table or Excel workbook); each to the clipboard, to a file or to the mail program. It runs as
// a modal dialog (KivExport) or embedded in the chart editor, with the panel as the form's tag.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "KivExportFormat.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TCustomAxisPanel;
class TSeriesData;

// Any panel: pictures and the panel's component stream.
class TKivExportFormBase : public QDialog {
 public:
  explicit TKivExportFormBase(QWidget* owner = nullptr);
  ~TKivExportFormBase() override;

  enum TDataFormat { dfText, dfXML, dfHTML, dfExcel };
  enum TNativeFormat { nfBinary, nfText, nfXML };
  enum TDelimiter { dlSpace, dlTab, dlComma, dlColon, dlCustom };

  QTabWidget* PageControl;
  QWidget* TabPicture;
  QWidget* TabNative;
  QWidget* TabData;
  // "Picture"
  QLabel* LFormat;
  QListWidget* LBFormat;
  QTabWidget* PageOptions;
  QWidget* TabOptions;
  QWidget* TabSize;
  QLabel* LWidth;
  QSpinBox* EWidth;
  QLabel* LHeight;
  QSpinBox* EHeight;
  QCheckBox* CBAspect;
  QCheckBox* CBFileSize;
  QLabel* LFileSize;
  // "Native"
  QCheckBox* CBNativeData;
  QGroupBox* RGNative;
  QRadioButton* RBBinary;
  QRadioButton* RBText;
  QRadioButton* RBXML;
  QCheckBox* CBNativeSize;
  QLabel* LNativeSize;
  QPushButton* BNativeView;
  // "Data"
  QWidget* PanelData;
  QLabel* LSeries;
  QComboBox* CBSeries;
  QGroupBox* RGData;
  QRadioButton* RBDataText;
  QRadioButton* RBDataXML;
  QRadioButton* RBDataHTML;
  QRadioButton* RBDataExcel;
  QGroupBox* GBInclude;
  QCheckBox* CBIndex;
  QCheckBox* CBLabels;
  QCheckBox* CBHeader;
  QCheckBox* CBColors;
  QLabel* LDelimiter;
  QComboBox* CBDelimiter;
  QLineEdit* ECustom;
  QLabel* LQuotes;
  QLineEdit* ETextQuotes;
  // Buttons
  QPushButton* BCopy;
  QPushButton* BSave;
  QPushButton* BSend;
  QPushButton* BClose;
  QFileDialog* SavePicture;
  QFileDialog* SaveNative;
  QFileDialog* SaveData;

  TCustomKivPanel* Panel() const { return FPanel; }
  void SetPanel(TCustomKivPanel* panel) { FPanel = panel; }
  const QString& InitialFolder() const { return FInitialFolder; }
  void SetInitialFolder(const QString& folder) { FInitialFolder = folder; }
  double AspectRatio() const { return FAspectRatio; }
  // The format objects in list order (alphabetical by description).
  const std::vector<std::unique_ptr<TKivExportFormat>>& Formats() const { return FFormats; }
  TKivExportFormat* SelectedFormat() const;
  // The picture dialog's filter, rebuilt at each show.
  const QString& PictureFilter() const { return FPictureFilter; }

  TDataFormat DataFormat() const;
  void SetDataFormat(TDataFormat format);
  TNativeFormat NativeFormat() const;
  QChar Separator() const;
  // "kiv", "txt" or "xml" after the native format.
  QString NativeExtension() const;
  QString NativeFilter() const;
  // The eight data filter entries, and the 1-based entry of the current data choice.
  static QString DataFilter();
  int DataFilterIndex() const;

  // What showing the form does (the show event calls it).
  void FormShow();
  void EnableButtons();
  void SelectFormat(int row);
  void RefreshPictureSize();
  void RefreshNativeSize();
  void BCopyClick();
  void BSaveClick();
  void BSendClick();
  void BNativeViewClick();

 protected:
  // None on a panel that is not a chart.
  virtual std::unique_ptr<TSeriesData> CreateData();
  virtual void CreateNativeStream(TStream& stream);
  virtual void DoSaveNativeToFile(const QString& fileName, bool includeData);
  virtual bool ExistData() const { return false; }
  virtual void PrepareOnShow();
  void showEvent(QShowEvent* event) override;
  // Escape is "Close": the form closes with OK.
  void reject() override;

 private:
  void SizeChanged(bool widthChanged);
  void DataFormatChange();
  void DelimiterChange();
  // The files as "&Save..." writes them once it has a name.
  void WritePicture(TKivExportFormat* format, const QString& fileName);
  void WriteNative(const QString& fileName);
  void WriteData(const QString& fileName);
  QString NativeText();

  TCustomKivPanel* FPanel = nullptr;
  QString FInitialFolder;
  std::vector<std::unique_ptr<TKivExportFormat>> FFormats;
  QString FPictureFilter;
  double FAspectRatio = 0;
  bool FUpdating = false;
};

// Charts: the "Data" tab, the series choice and the chart file forms.
class TKivExportForm : public TKivExportFormBase {
 public:
  using TKivExportFormBase::TKivExportFormBase;

 protected:
  std::unique_ptr<TSeriesData> CreateData() override;
  void CreateNativeStream(TStream& stream) override;
  void DoSaveNativeToFile(const QString& fileName, bool includeData) override;
  bool ExistData() const override;
  void PrepareOnShow() override;

 private:
  TCustomAxisPanel* Chart() const;
};

// Shows the export dialog for panel; the save dialogs open in initialFolder.
void KivExport(QWidget* owner, TCustomKivPanel* panel, const QString& initialFolder = QString());
