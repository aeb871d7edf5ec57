// The chart editor's "3D" tab: the 3D switch and depth, the orthogonal or free
// view (angle, zoom, rotation, elevation, offsets, perspective), text zoom,
// clipping, and a gallery of six preset views.
#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;
class QTabWidget;
class TChartGalleryPanel;
class TCustomChart;
class TGalleryChart;

class TFormKiv3D : public QDialog {
 public:
  TFormKiv3D(QWidget* owner, TCustomChart* chart);
  ~TFormKiv3D() override;

  TCustomChart* Chart() const { return FChart; }
  // Set while the controls load; the handlers then write nothing.
  bool Loading = true;

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QWidget* TabViews;
  QCheckBox* CBView3D;
  QSpinBox* SE3D;
  QCheckBox* CBOrthogonal;
  QSpinBox* SEOrthoAngle;
  QSlider* TBZoom;
  QLabel* LZoom;
  QSlider* TBRotation;
  QLabel* LRotation;
  QSlider* TBElevation;
  QLabel* LElevation;
  QSlider* TBHorizOffset;
  QLabel* LHorizOffset;
  QSlider* TBVertOffset;
  QLabel* LVertOffset;
  QSlider* TBPerspective;
  QLabel* LPerspective;
  QCheckBox* CBZoomText;
  QSpinBox* SEFontZoom;
  QCheckBox* CBClipPoints;
  // The preset views, built on the first show of "Views" (null without a registered series type).
  TChartGalleryPanel* Gallery() const { return FGallery.get(); }

  // Loads every option control from the chart.
  void RefreshOptions();
  // Enables the controls that make sense for the chart's view and canvas.
  void CheckControls();
  void PageChange();
  void View3DClick();
  void Chart3DPercentChange();
  void OrthogonalClick();
  void OrthoAngleChange();
  void ZoomChange();
  void RotationChange();
  void ElevationChange();
  void HorizOffsetChange();
  void VertOffsetChange();
  void PerspectiveChange();
  void ZoomTextClick();
  void FontZoomChange();
  void ClipPointsClick();
  // Selects the view equal to the chart's, or none.
  void SelectCurrentView();
  // The chart takes the selected view.
  void ViewChosen();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return FChart && !Loading; }
  bool EditBoxWrites() const { return Editable() && isVisible(); }
  bool FullRotation() const;
  bool OrthogonalAllowed() const;
  void BuildViews();
  TCustomChart* FChart;
  std::unique_ptr<TChartGalleryPanel> FGallery;
  QWidget* FGalleryWindow = nullptr;
  int FLastPage = 0;
};
