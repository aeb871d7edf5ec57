#include "KivImaEd.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "KivBarEdit.h"
#include "KivBrushDialog.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFiltersEditor.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

namespace {
constexpr int kHelpContextImage = 1934;
}

TImageBarSeriesEditor::TImageBarSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("ImageBarSeriesEditor");
  KivSetDialogForm(this);
  GroupBox1 = KivNamed(new QGroupBox("Image:", this), "GroupBox1");
  Image1 = KivNamed(new QLabel(GroupBox1), "Image1");
  Image1->setFixedSize(80, 110);
  Image1->setScaledContents(true);
  Image1->setFrameShape(QFrame::Box);
  Image1->setProperty("HelpContext", kHelpContextImage);
  BBrowse = KivNamed(new QPushButton("&Browse...", GroupBox1), "BBrowse");
  CBTiled = KivCheckBox(GroupBox1, "CBTiled", "&Tiled");
  CBTransp = KivCheckBox(GroupBox1, "CBTransp", "Tr&ansparent");
  Button1 = KivNamed(new QPushButton("&Filters...", GroupBox1), "Button1");

  auto* grid = new QGridLayout(GroupBox1);
  grid->addWidget(Image1, 0, 0, 5, 1);
  grid->addWidget(BBrowse, 0, 1);
  grid->addWidget(CBTiled, 1, 1);
  grid->addWidget(CBTransp, 2, 1);
  grid->addWidget(Button1, 3, 1);
  grid->setRowStretch(4, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  resize(299, 184);

  connect(BBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(CBTiled, &QCheckBox::clicked, this, [this] { TiledClick(); });
  connect(CBTransp, &QCheckBox::clicked, this, [this] { TranspClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { FiltersClick(); });
}

TImageBarSeriesEditor::~TImageBarSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FBarForm);
}

void TImageBarSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBTiled->setChecked(FSeries->ImageTiled());
  CBTransp->setChecked(FSeries->ImageTransparent());
  if (!FBarForm) {
    auto* bars = TFormKivSeries::InsertSeriesForm<TBarSeriesEditor>(this, -1, KivMsg_GalleryBar, FSeries);
    // The picture takes the place of the bar style.
    ShowControls(false, {bars->LStyle, bars->CBBarStyle});
    FBarForm = bars;
  }
  RefreshImage();
}

void TImageBarSeriesEditor::RefreshImage() {
  const bool has = FSeries && FSeries->Image()->HasGraphic();
  CBTiled->setEnabled(has);
  BBrowse->setText(has ? KivMsg_ClearImage : KivMsg_BrowseImage);
  if (has)
    Image1->setPixmap(QPixmap::fromImage(FSeries->Image()->Graphic()->Image()));
  else
    Image1->clear();
}

void TImageBarSeriesEditor::BrowseClick() {
  if (!FSeries) return;
  KivLoadClearImage(this, FSeries->Image());
  RefreshImage();
}

void TImageBarSeriesEditor::TiledClick() {
  if (Editable()) FSeries->SetImageTiled(CBTiled->isChecked());
}

void TImageBarSeriesEditor::TranspClick() {
  if (Editable()) FSeries->SetImageTransp(CBTransp->isChecked());
}

void TImageBarSeriesEditor::FiltersClick() {
  // An empty picture gets its filters too: they apply to whatever is loaded later.
  if (!FSeries) return;
  if (ShowFiltersEditor(this, FSeries->Image())) {
    FSeries->Image()->Repaint();
    RefreshImage();
  }
}

void RegisterKivImaEdUnit() {
  RegisterClass(KIV_FORM_CLASS(TImageBarSeriesEditor));
  RegisterEditorPage<TImageBarSeries>(KIV_FORM_CLASS(TImageBarSeriesEditor));
}

void UnRegisterKivImaEdUnit() {
  UnRegisterEditorPage<TImageBarSeries>(KIV_FORM_CLASS(TImageBarSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TImageBarSeriesEditor));
}
