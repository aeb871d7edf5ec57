// The polar grid page: the polar page with "Centered" in place of "Close Circle" and a
// "Palette" tab holding the grid and palette page of the grid's hidden palette series.
#pragma once

#include <QPointer>

#include "KivPolarEditor.h"
#include "KivPolarGrid.h"

class TGrid3DSeriesEditor;
class TPolarGridSeries;

class TPolarGridEditor : public TKivEditorPage<TPolarGridSeries, TPolarSeriesEditor> {
 public:
  explicit TPolarGridEditor(QWidget* owner = nullptr);

  QCheckBox* CBCentered;
  QWidget* TabPalette;
  // The embedded palette page (null until the first show).
  TGrid3DSeriesEditor* PaletteForm() const { return FPaletteForm; }

  void CenteredClick();

 protected:
  void Load() override;

 private:
  TPolarGridSeries* FGrid = nullptr;
  QPointer<TGrid3DSeriesEditor> FPaletteForm;
};
