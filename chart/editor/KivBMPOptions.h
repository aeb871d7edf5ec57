// The options form of the bitmap format: colour depth, monochrome, the picture filters and a
// preview of the filtered picture. The export dialog embeds it on its "Options" tab.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TBMPExportFormat;

class TBMPOptions : public QWidget {
 public:
  // The form edits format's settings; the format owns the form.
  explicit TBMPOptions(TBMPExportFormat* format, QWidget* parent = nullptr);

  QLabel* LColors;
  QComboBox* CBColors;  // "Default", then 1 to 32 bits: the pixel formats in their order
  QCheckBox* CBMono;
  QPushButton* BFilters;
  QLabel* LPreview;
  QLabel* ImagePreview;

  TBMPExportFormat* Format() const { return FFormat; }
  // Draws the format's current (filtered) bitmap into the preview box.
  void Preview();
  // Opens the filters editor on the unfiltered picture and the format's filters.
  void BFiltersClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ColorsChange();
  void MonoClick();

  TBMPExportFormat* FFormat;
  bool FUpdating = false;
};
