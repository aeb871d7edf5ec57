// The alternate series gallery: the series types in a list at the left, the variants of the
// chosen type as cells of a gallery panel at the right.
#pragma once

#include <QDialog>
#include <memory>

#include "KivGalleryPanel.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TChartListBox;

class TKivGalleryForm : public QDialog {
 public:
  explicit TKivGalleryForm(QWidget* owner = nullptr);
  ~TKivGalleryForm() override;

  QComboBox* CBPage;
  QCheckBox* CB3D;
  QCheckBox* CBSmooth;
  TChartListBox* LBSeries;
  TChartGalleryPanel* ChartGalleryPanel1;
  QWidget* GalleryWindow;
  QPushButton* BOK;
  QPushButton* BCancel;

  // What showing the form does; done once, also without showing.
  void FormShow();
  // Handlers (public so that tests drive them).
  void CBPageChange();
  void LBSeriesClick();
  void CB3DClick();
  void CBSmoothClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<TCustomChart> FChart;  // one series per listed type
  const TClassInfo* FShownClass = nullptr;
  bool FShown = false;
};
