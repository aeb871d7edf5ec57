// The page every palette series shares: grid size and depth, the colouring mode (single
// colour, colour range or palette), the range colours, the palette's steps, minimum, step and
// legend interval, and the palette itself (style, built-in colour sets, colours per entry,
// inversion, a palette from a gradient). Series pages of this family add it as a tab.
#pragma once

#include <memory>

#include "KivEdiSeri.h"
#include "KivSurfa.h"

class QGroupBox;
class QTabWidget;
class QTimer;
class TButtonColor;
class TChartGrid;
class TFreeLink;
class TCustom3DPaletteSeries;

class TGrid3DSeriesEditor : public TKivEditorPage<TCustom3DPaletteSeries, TSeriesEditorPage>, public IKivEventListener {
 public:
  explicit TGrid3DSeriesEditor(QWidget* owner = nullptr);
  ~TGrid3DSeriesEditor() override;

  // Loads every control from series and listens to its chart.
  void RefreshControls(TCustom3DPaletteSeries* series);
  // Refills the palette grid from the series' palette.
  void UpdatePalette();
  // Built-in colour set index (0..15, as the palette names list them) becomes the palette.
  static void ApplyPalette(TCustom3DPaletteSeries* series, int index);
  // The gradient dialog on the three colours, with only its gallery (and, unless galleryOnly,
  // its colours); true and the edited colours on OK.
  bool EditGradientColors(TColor& start, TColor& middle, TColor& end, bool galleryOnly);
  // The palette as the user made it: custom style, no built-in set chosen.
  void SetCustomPalette();
  TCustom3DPaletteSeries* Series() const { return FSeries; }
  // The series the palette grid shows: one point per entry.
  TChartSeries* PaletteMirror() const { return FMirror.get(); }

  void KivEvent(TKivEvent* event) override;

  // Colouring modes.
  QTabWidget* PageControl1;
  QWidget* TabSingle;
  QWidget* TabRange;
  QWidget* TabPalette;
  TButtonColor* BColor;
  QPushButton* BRemove;
  TButtonColor* BFromColor;
  TButtonColor* BMidColor;
  TButtonColor* BToColor;
  QCheckBox* CheckBox1;
  QPushButton* Button1;
  QPushButton* Button2;
  QTabWidget* PagePalette;
  QWidget* TabSteps;
  QWidget* TabColors;
  QSpinBox* SEPalette;
  QCheckBox* CBUseMin;
  QLineEdit* EPaletteMin;
  QLineEdit* EPaletteStep;
  QSpinBox* Edit1;
  TChartGrid* ChartGrid1;
  QComboBox* CBPalStyle;
  QComboBox* CBPalettes;
  QPushButton* Button3;
  QPushButton* Button4;
  QAction* Invert1;
  // Grid size.
  QGroupBox* Panel1;
  QSpinBox* SEXGrid;
  QSpinBox* SEZGrid;
  QLabel* LDepth;
  QSpinBox* EDepth;
  QCheckBox* CBIrreg;
  // Started on show: selects the active colouring tab once more, laying it out.
  QTimer* Timer1;

  // Handlers (public so that tests drive them as the controls do).
  void PageControl1Change();
  void RemoveClick();
  void NoMiddleClick();
  void SwapClick();
  void GalleryClick();
  void MiddleColorClick();
  void PaletteStepsChange();
  void UseMinClick();
  void PaletteMinChange();
  void PaletteStepChange();
  void LegendEveryChange();
  void PalStyleChange();
  void PalettesChange();
  void NewClick();
  void InvertClick();
  void GridSizeChange();
  void DepthChange();
  void IrregularClick();

 protected:
  void Load() override;
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return FSeries != nullptr && !FLoading; }
  void ListenTo(TCustomAxisPanel* chart);
  void RefreshNoMiddle();
  void PaletteColorEdited();

  TCustom3DPaletteSeries* FSeries = nullptr;
  TCustom3DGridSeries* FGrid = nullptr;
  std::unique_ptr<TChartSeries> FMirror;
  TCustomAxisPanel* FListened = nullptr;
  std::unique_ptr<TFreeLink> FLink;
};

// Adds the page for series as the "Grid 3D" tab (index 1) of the series form holding parent.
// The caller frees it with its own page and refreshes it when shown again.
TGrid3DSeriesEditor* KivInsertGrid3DForm(QWidget* parent, TCustom3DPaletteSeries* series);
