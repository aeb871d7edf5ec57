#include "KivBackImageEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "KivBrushDialog.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFiltersEditor.h"
#include "KivProcs.h"
#include "ModalDialog.h"
#include "PictureClasses.h"

TBackImageEditor::TBackImageEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("BackImageEditor");
  setWindowTitle("Image");
  Image1 = KivNamed(new QLabel(this), "Image1");
  Image1->setFixedSize(120, 90);
  Image1->setScaledContents(true);
  Image1->setFrameShape(QFrame::Box);
  LSize = KivNamed(new QLabel(this), "LSize");
  LExt = KivNamed(new QLabel(this), "LExt");
  BBrowse = KivNamed(new QPushButton(KivMsg_BrowseImage, this), "BBrowse");
  BFilters = KivNamed(new QPushButton("&Filters...", this), "BFilters");
  CBTransparent = KivNamed(new QCheckBox("&Transparent", this), "CBTransparent");

  GBStyle = KivNamed(new QGroupBox("St&yle", this), "GBStyle");
  RBStretch = KivNamed(new QRadioButton("Stretch", GBStyle), "RBStretch");
  RBTile = KivNamed(new QRadioButton("Tile", GBStyle), "RBTile");
  RBCenter = KivNamed(new QRadioButton("Center", GBStyle), "RBCenter");
  RBCustom = KivNamed(new QRadioButton("C&ustom", GBStyle), "RBCustom");
  auto* styleLayout = new QVBoxLayout(GBStyle);
  for (QRadioButton* rb : {RBStretch, RBTile, RBCenter, RBCustom}) styleLayout->addWidget(rb);

  GBPosition = KivNamed(new QGroupBox("Position:", this), "GBPosition");
  auto* lLeft = KivNamed(new QLabel("&Left:", GBPosition), "Label1");
  auto* lTop = KivNamed(new QLabel("T&op:", GBPosition), "Label2");
  SELeft = KivNamed(new QSpinBox(GBPosition), "SELeft");
  SETop = KivNamed(new QSpinBox(GBPosition), "SETop");
  for (QSpinBox* s : {SELeft, SETop}) s->setRange(-32000, 32000);
  lLeft->setBuddy(SELeft);
  lTop->setBuddy(SETop);
  auto* posLayout = new QGridLayout(GBPosition);
  posLayout->addWidget(lLeft, 0, 0);
  posLayout->addWidget(SELeft, 0, 1);
  posLayout->addWidget(lTop, 1, 0);
  posLayout->addWidget(SETop, 1, 1);

  PanelButtons = KivOkCancelPanel(this, "PanelButtons", BOK, BCancel);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Image1, 0, 0, 3, 1);
  grid->addWidget(BBrowse, 0, 1);
  grid->addWidget(BFilters, 1, 1);
  grid->addWidget(CBTransparent, 2, 1);
  grid->addWidget(LSize, 3, 0);
  grid->addWidget(LExt, 4, 0);
  grid->addWidget(GBStyle, 0, 2, 3, 1);
  grid->addWidget(GBPosition, 3, 2, 2, 1);
  grid->addWidget(PanelButtons, 5, 0, 1, 3);
  grid->setRowStretch(5, 1);
  resize(360, 220);

  connect(BBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(BFilters, &QPushButton::clicked, this, [this] { FiltersClick(); });
  connect(CBTransparent, &QCheckBox::clicked, this, [this] { TransparentClick(); });
  for (QRadioButton* rb : {RBStretch, RBTile, RBCenter, RBCustom})
    connect(rb, &QRadioButton::clicked, this, [this] { StyleClick(); });
  connect(SELeft, &QSpinBox::valueChanged, this, [this] { LeftChange(); });
  connect(SETop, &QSpinBox::valueChanged, this, [this] { TopChange(); });
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TBackImageEditor::HideBackImageGroups() {
  FGroupsHidden = true;
  GBStyle->hide();
  GBPosition->hide();
}

void TBackImageEditor::RefreshControls(TKivPicture* picture) {
  FPicture = picture;
  FLoading = true;
  TBackImage* back = BackImage();
  const bool groups = back && !FGroupsHidden;
  GBStyle->setVisible(groups);
  GBPosition->setVisible(groups);
  if (back) {
    QRadioButton* modes[] = {RBStretch, RBTile, RBCenter, RBCustom};
    modes[int(back->Mode())]->setChecked(true);
    SELeft->setValue(back->Left());
    SETop->setValue(back->Top());
    GBPosition->setEnabled(back->Mode() == pbmCustom);
  }
  FLoading = false;
  CheckImage();
}

void TBackImageEditor::CheckImage() {
  const bool has = FPicture && FPicture->HasGraphic();
  BBrowse->setEnabled(FPicture != nullptr);
  BBrowse->setText(has ? KivMsg_ClearImage : KivMsg_BrowseImage);
  BFilters->setEnabled(has);
  CBTransparent->setEnabled(has);
  CBTransparent->setChecked(has && FPicture->Graphic()->Transparent());
  LSize->setVisible(has);
  LExt->setVisible(has);
  if (has) {
    const TGraphic* shown = FPicture->Filtered();
    Image1->setPixmap(QPixmap::fromImage(shown->DrawnImage()));
    LSize->setText(
        QStringLiteral("%1 x %2").arg(FPicture->Graphic()->Width()).arg(FPicture->Graphic()->Height()));
    // A class registered for an extension (a chart picture) is stored as its own file; any
    // other picture is kept as an image and stored as PNG.
    const TPictureClass* cls = PictureClassByName(QString::fromLatin1(FPicture->Graphic()->StreamClassName()));
    LExt->setText(cls ? cls->Extension : QStringLiteral("png"));
  } else {
    Image1->clear();
  }
}

void TBackImageEditor::BrowseClick() {
  if (!FPicture) return;
  KivLoadClearImage(this, FPicture);
  CheckImage();
}

void TBackImageEditor::FiltersClick() {
  if (!FPicture || !FPicture->HasGraphic()) return;
  if (ShowFiltersEditor(this, FPicture)) {
    FPicture->Repaint();
    CheckImage();
  }
}

void TBackImageEditor::TransparentClick() {
  if (FLoading || !FPicture || !FPicture->HasGraphic()) return;
  FPicture->Graphic()->SetTransparent(CBTransparent->isChecked());
  // The owner repaints on the picture's change; the preview shows the new look.
  FPicture->Repaint();
  CheckImage();
}

void TBackImageEditor::StyleClick() {
  TBackImage* back = BackImage();
  if (FLoading || !back) return;
  TKivBackImageMode mode = pbmStretch;
  if (RBTile->isChecked()) mode = pbmTile;
  if (RBCenter->isChecked()) mode = pbmCenter;
  if (RBCustom->isChecked()) mode = pbmCustom;
  back->SetMode(mode);
  GBPosition->setEnabled(mode == pbmCustom);
}

void TBackImageEditor::LeftChange() {
  if (!FLoading && BackImage()) BackImage()->SetLeft(SELeft->value());
}

void TBackImageEditor::TopChange() {
  if (!FLoading && BackImage()) BackImage()->SetTop(SETop->value());
}

bool EditKivPicture(QWidget* owner, TKivPicture* picture) {
  std::unique_ptr<TBackImageEditor> form(KivCreateForm<TBackImageEditor>(owner));
  form->RefreshControls(picture);
  KivTranslateControl(form.get());
  return ui::ShowModal(form.get()) == QDialog::Accepted;
}

TBackImageEditor* InsertImageEditor(QWidget* tabSheet) {
  auto* form = new TBackImageEditor(tabSheet);
  form->PanelButtons->hide();
  KivPlaceOnPage(form, tabSheet);
  KivTranslateControl(form);
  form->show();
  return form;
}
