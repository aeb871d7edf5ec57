// Picture export formats: a format turns a panel (a chart or any other panel) into one kind of
// picture for the clipboard, a stream or a file. Formats are kept as classes in one
// process-wide registry, so that the export dialog, the chart save dialog and image tags of
// HTML texts ask the registry instead of knowing the formats. Also the routines on panel files
// (the panel's component stream) and the hand-over of a file to the desktop's mail program.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "KivPanel.h"

class QWidget;
class TKivExportFormat;

// A format class: makes a new format object.
using TKivExportFormatClass = std::unique_ptr<TKivExportFormat> (*)();
template <class T>
std::unique_ptr<TKivExportFormat> KivExportFormatClass() {
  return std::make_unique<T>();
}
// A graphic class: makes a new, empty graphic.
using TGraphicClass = std::unique_ptr<TGraphic> (*)();

class TKivExportFormat {
 public:
  TKivExportFormat() = default;
  virtual ~TKivExportFormat() = default;
  TKivExportFormat(const TKivExportFormat&) = delete;
  TKivExportFormat& operator=(const TKivExportFormat&) = delete;

  TCustomKivPanel* SourcePanel = nullptr;  // not owned; set before a copy or a save
  int DialogFilterIndex = 0;               // 1-based place in a save dialog's filter
  int PictureWidth = 0;                    // 0: the panel's width
  int PictureHeight = 0;                   // 0: the panel's height

  virtual int FileFilterIndex() const { return DialogFilterIndex; }
  // counter + 1 becomes this format's index (a format with several entries takes more).
  virtual void IncFileFilterIndex(int& counter) { DialogFilterIndex = ++counter; }
  virtual bool WantsFilterIndex(int index) { return index == FileFilterIndex(); }
  virtual QString Description() const = 0;
  virtual QString FileExtension() const = 0;
  // "Name (*.ext)|*.ext" pairs.
  virtual QString FileFilter() const = 0;
  virtual TGraphicClass GraphicClass() const { return nullptr; }
  virtual void SaveToStream(TStream& stream) = 0;
  // The format's options form (owned by the format), made on the first call with create;
  // null for formats without options.
  virtual QWidget* Options(bool /*create*/ = true) { return nullptr; }

  // Both raise KivMsg_ExportPanelNotSet without a panel, and make the options form first:
  // what it holds applies.
  void CopyToClipboard();
  // A new file (an old one is replaced) with the picture.
  void SaveToFile(const QString& fileName);
  static void SaveToFile(TKivExportFormatClass format, TCustomKivPanel* panel, const QString& fileName);
  // A width or height of 0 becomes the panel's, and stays for later calls.
  void CheckSize();

 protected:
  virtual void DoCopyToClipboard() = 0;
  void CheckPanel() const;
};

// Registry order is the order of the save dialogs' entries. Unregistering a class that is not
// registered does nothing.
void RegisterKivExportFormat(TKivExportFormatClass format);
void UnRegisterKivExportFormat(TKivExportFormatClass format);
std::vector<TKivExportFormatClass> KivExportFormats();

// Appends one entry per registered format to filter ("|"-separated pairs). The first format's
// index is 1 for an empty filter, else 2: filter may hold at most one entry before. With
// formats, the created format objects (bound to panel) are handed back in registry order, else
// they are dropped.
void KivFillPictureDialog(QString& filter, TCustomKivPanel* panel,
                          std::vector<std::unique_ptr<TKivExportFormat>>* formats);

// A "|"-separated filter as the name filters of a file dialog.
QStringList KivFilterToNameFilters(const QString& filter);
// The extension of an entry (1-based) of a "|"-separated filter: "*.txt" gives "txt".
QString KivPatternExtension(const QString& filter, int index);
// The description as a list shows it: without hot-key markers.
QString KivFormatListText(const TKivExportFormat& format);

// A new empty graphic of the first format whose extension matches (".BMP", any case), or
// null. The HTML text renderer gets its pictures through this.
std::unique_ptr<TGraphic> WithFileExtension(const QString& extension);

// Asks for a file name with the format's filter and saves the panel there; false when cancelled.
bool KivExportSavePanel(TKivExportFormatClass format, TCustomKivPanel* panel);
inline bool KivSavePanel(TKivExportFormatClass format, TCustomKivPanel* panel) {
  return KivExportSavePanel(format, panel);
}

// Panel files: the panel's component stream in binary form.
void SaveKivToStream(TCustomKivPanel* panel, TStream& stream);
// The panel is visible in the file whatever it is now.
void SaveKivToFile(TCustomKivPanel* panel, const QString& fileName);
void LoadKivFromStream(TCustomKivPanel* panel, TStream& stream);
void LoadKivFromFile(TCustomKivPanel* panel, const QString& fileName);

// The folder of this process for files handed to other programs: made on first use, removed
// with everything in it when the program ends. KivMsg_CanNotFindTempPath when it cannot be made.
QString KivTempFolder();

// True when the desktop's mail program can be reached ("xdg-email" on the search path). The
// first answer is kept for the rest of the run.
bool KivEmailAvailable();
// For tests only: the next KivEmailAvailable looks again.
void KivForgetEmailAvailable();
// Hands one file, as an attachment with the subject, to the desktop's mail program, whose own
// window lets the user address and send it. KivMsg_CanNotEmailChart with the program's exit
// code when it did not end successfully (128 + the signal when a signal ended it).
void InternalKivEmailFile(const QString& fileName, const QString& subject);
inline void KivEmailFile(const QString& fileName, const QString& subject) {
  InternalKivEmailFile(fileName, subject);
}

// The folder of a help file as the system's help settings name it, with a slash and the
// file name; empty when there is no such setting.
QString GetRegistryHelpPath(const QString& helpFile);
