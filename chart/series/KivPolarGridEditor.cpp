#include "KivPolarGridEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivGriEd.h"
#include "KivProcs.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TPolarGridEditor::TPolarGridEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("PolarGridEditor");
  CBCentered = KivCheckBox(TabOptions, "CBCentered", "&Centered");
  CBCentered->hide();
  TabPalette = KivAddSheet(PageControl1, "TabPalette", "Palette");
  auto* sheet = new QVBoxLayout(TabPalette);
  sheet->setContentsMargins(0, 0, 0, 0);
  connect(CBCentered, &QCheckBox::clicked, this, [this] { CenteredClick(); });
}

void TPolarGridEditor::Load() {
  TPolarSeriesEditor::Load();
  FGrid = Edited();
  if (!FGrid) return;
  // "Centered" takes the place of "Close Circle": a grid's border is always closed.
  auto* options = static_cast<QGridLayout*>(TabOptions->layout());
  if (options->indexOf(CBCentered) < 0) {
    int row = 0, column = 0, rows = 0, columns = 0;
    const int at = options->indexOf(CBClose);
    if (at >= 0) {
      options->getItemPosition(at, &row, &column, &rows, &columns);
      options->addWidget(CBCentered, row, column, rows, columns);
    }
    CBClose->hide();
    CBCentered->show();
  }
  CBCentered->setChecked(FGrid->Centered());
  if (!FPaletteForm) {
    FPaletteForm = new TGrid3DSeriesEditor(TabPalette);
    FPaletteForm->Panel1->hide();
    AddFormTo(FPaletteForm, TabPalette, FGrid->PaletteSeries());
    TabPalette->layout()->addWidget(FPaletteForm);
    KivTranslateControl(FPaletteForm);
  } else {
    FPaletteForm->RefreshControls(FGrid->PaletteSeries());
  }
}

void TPolarGridEditor::CenteredClick() {
  if (FGrid && !FLoading) FGrid->SetCentered(CBCentered->isChecked());
}

void RegisterKivPolarGridEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TPolarGridEditor));
  RegisterEditorPage<TPolarGridSeries>(KIV_FORM_CLASS(TPolarGridEditor));
}

void UnRegisterKivPolarGridEditorUnit() {
  UnRegisterEditorPage<TPolarGridSeries>(KIV_FORM_CLASS(TPolarGridEditor));
  UnRegisterClass(KIV_FORM_CLASS(TPolarGridEditor));
}
