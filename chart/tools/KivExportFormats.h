// Picture export formats as the chart save dialog needs them: a process-wide registry of
// format classes, and the filling of a save dialog's filter with one entry per format.
// Only the bitmap format is here; the full set with options forms belongs to the editor.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "KivPanel.h"

class TKivExportFormat {
 public:
  virtual ~TKivExportFormat() = default;
  TCustomKivPanel* SourcePanel = nullptr;
  int DialogFilterIndex = 0;
  int PictureWidth = 0;   // 0: the panel's width
  int PictureHeight = 0;  // 0: the panel's height

  virtual int FileFilterIndex() const { return DialogFilterIndex; }
  // counter + 1 becomes this format's index.
  virtual void IncFileFilterIndex(int& counter) { DialogFilterIndex = ++counter; }
  virtual bool WantsFilterIndex(int index) const { return index == FileFilterIndex(); }
  virtual QString Description() const = 0;
  virtual QString FileExtension() const = 0;
  // "Name (*.ext)|*.ext" pairs.
  virtual QString FileFilter() const = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  // A new file with the picture; an error when no panel is set.
  void SaveToFile(const QString& fileName);
  void CheckSize();

 protected:
  void CheckPanel() const;
};

class TBMPExportFormat : public TKivExportFormat {
 public:
  QString Description() const override;
  QString FileExtension() const override { return QStringLiteral("bmp"); }
  QString FileFilter() const override;
  void SaveToStream(TStream& stream) override;
};

using TKivExportFormatClass = std::function<std::unique_ptr<TKivExportFormat>()>;

// Registry order is dialog order. A registration returns its handle for unregistering.
int RegisterKivExportFormat(TKivExportFormatClass create);
void UnRegisterKivExportFormat(int handle);
int KivExportFormatCount();

// Appends one filter entry per registered format to filter ("|"-separated pairs); each
// format's index runs on from the entries already there. With formats, the created format
// objects (bound to panel) are handed back, else they are dropped.
void KivFillPictureDialog(QString& filter, TCustomKivPanel* panel,
                          std::vector<std::unique_ptr<TKivExportFormat>>* formats);

// A "|"-separated filter as the name filters of a file dialog.
QStringList KivFilterToNameFilters(const QString& filter);
