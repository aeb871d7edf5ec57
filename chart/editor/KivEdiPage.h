// The chart editor's "Paging" tab: how many points a page holds, how the
// last page and the axes are scaled, a navigator through the pages, and the
// chart's page-number tool.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TChartPageNavigator;
class TCustomChart;
class TKivCustomTool;

class TFormKivPage : public QDialog {
 public:
  TFormKivPage(QWidget* owner, TCustomChart* chart);

  TCustomChart* Chart() const;
  // The chart's first tool of the registered page-number class, or null.
  TKivCustomTool* PageNumTool() const;

  QSpinBox* SEPointsPerPage;
  QCheckBox* CBNoPages;
  QCheckBox* CBScaleLast;
  QCheckBox* CBPageLegend;
  QCheckBox* CBPageAutoScale;
  TChartPageNavigator* PageNavigator;
  QLabel* LPageOf;
  QCheckBox* CBPageNum;
  QPushButton* BEditPageNum;

  void FormShow();
  void PointsPerPageChange();
  void NoPagesClick();
  void ScaleLastClick();
  void PageLegendClick();
  void AutoScaleClick();
  void PageNumClick();
  void EditPageNumClick();
  // "Page n of m" after every move of the navigator.
  void ShowPageNumber();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return Chart() && !FLoading; }
  void CheckNoPages();
  void CheckPageNumTool();
  bool FLoading = true;
};
