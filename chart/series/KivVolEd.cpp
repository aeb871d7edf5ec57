#include "KivVolEd.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>

#include "FloatText.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivSeriesUnits.h"

TVolumeSeriesEditor::TVolumeSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("VolumeSeriesEditor");
  ShowControls(false, {BOK, BCancel});
  CBColorEach = KivCheckBox(this, "CBColorEach", "Color &Each");
  CBUseOrigin = KivCheckBox(this, "CBUseOrigin", "&Use Origin");
  EOrigin = KivNamed(new QLineEdit(QStringLiteral("0"), this), "EOrigin");
  auto* grid = static_cast<QGridLayout*>(layout());
  const int row = grid->rowCount();
  grid->addWidget(CBUseOrigin, row, 0);
  KivAddBuddyRow(grid, row, 1, "LOrigin", "&Origin:", EOrigin);
  // The colour-each box is placed by hand below the colour button (the OK and Cancel buttons
  // there are hidden on the page); its column keeps room for it.
  grid->setColumnMinimumWidth(2, CBColorEach->sizeHint().width());
  resize(300, 300);

  BColor->OnClick = [this](TKivButton*) { PenColorClick(); };
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(CBUseOrigin, &QCheckBox::clicked, this, [this] { UseOriginClick(); });
  connect(EOrigin, &QLineEdit::textEdited, this, [this] { OriginChange(); });
}

void TVolumeSeriesEditor::showEvent(QShowEvent* event) {
  FSeries = Edited();
  if (FSeries) ThePen = FSeries->LinePen();
  TPenDialog::showEvent(event);
  if (!event->spontaneous()) SeriesShow();
}

void TVolumeSeriesEditor::resizeEvent(QResizeEvent* event) {
  TPenDialog::resizeEvent(event);
  PlaceColorEach();
}

void TVolumeSeriesEditor::PlaceColorEach() {
  layout()->activate();
  const QSize size = CBColorEach->sizeHint();
  CBColorEach->setGeometry(BColor->x(), 102, std::max(size.width(), BColor->width()), size.height());
}

void TVolumeSeriesEditor::SeriesShow() {
  FSeries = Edited();
  if (!FSeries) return;
  if (ThePen != FSeries->LinePen()) {
    ThePen = FSeries->LinePen();
    FormShow();
  }
  FLoading = true;
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BColor->setEnabled(!FSeries->ColorEachPoint());
  CBUseOrigin->setChecked(FSeries->UseYOrigin());
  EOrigin->setEnabled(FSeries->UseYOrigin());
  EOrigin->setText(QString::fromStdString(FloatToStr(FSeries->YOrigin())));
  FLoading = false;
}

void TVolumeSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
  BColor->setEnabled(!CBColorEach->isChecked());
}

void TVolumeSeriesEditor::PenColorClick() {
  BColorClick();
  if (FSeries) FSeries->SetSeriesColor(FSeries->LinePen()->Color());
  LBStyle->viewport()->update();
}

void TVolumeSeriesEditor::UseOriginClick() {
  if (Editable()) FSeries->SetUseYOrigin(CBUseOrigin->isChecked());
  EOrigin->setEnabled(CBUseOrigin->isChecked());
}

void TVolumeSeriesEditor::OriginChange() {
  double value = 0;
  // Text that is not a number keeps the origin in force.
  if (!Editable() || !isVisible() || !TryStrToFloat(EOrigin->text().trimmed().toStdString(), value)) return;
  FSeries->SetYOrigin(value);
}

void RegisterKivVolEdUnit() {
  RegisterClass(KIV_FORM_CLASS(TVolumeSeriesEditor));
  RegisterEditorPage<TVolumeSeries>(KIV_FORM_CLASS(TVolumeSeriesEditor));
}

void UnRegisterKivVolEdUnit() {
  UnRegisterEditorPage<TVolumeSeries>(KIV_FORM_CLASS(TVolumeSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TVolumeSeriesEditor));
}
