// The image bar series' page: the picture (browse or clear, filters, tiled, transparent) with
// the bar series' page added as the "Bar" tab, its bar style hidden (the picture replaces it).
#pragma once

#include <QPointer>

#include "ImageBar.h"
#include "KivEdiSeri.h"

class QGroupBox;
class TImageBarSeries;

class TImageBarSeriesEditor : public TKivEditorPage<TImageBarSeries, TSeriesEditorPage> {
 public:
  explicit TImageBarSeriesEditor(QWidget* owner = nullptr);
  ~TImageBarSeriesEditor() override;

  QGroupBox* GroupBox1;
  QLabel* Image1;  // the preview, stretched
  QPushButton* BBrowse;
  QCheckBox* CBTiled;
  QCheckBox* CBTransp;
  QPushButton* Button1;

  void BrowseClick();
  void TiledClick();
  void TranspClick();
  void FiltersClick();
  // Tiled only with a picture; the browse button clears a picture that is there.
  void RefreshImage();
  QWidget* BarForm() const { return FBarForm; }

 protected:
  void Load() override;

 private:
  bool Editable() const { return FSeries && !FLoading; }
  TImageBarSeries* FSeries = nullptr;
  QPointer<QWidget> FBarForm;
};
