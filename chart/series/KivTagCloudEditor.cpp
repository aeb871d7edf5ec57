#include "KivTagCloudEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFontEditor.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivGriEd.h"
#include "KivPenDialog.h"
#include "KivProcs.h"
#include "KivTagCloud.h"
#include "KivSeriesUnits.h"

TTagCloudEditor::TTagCloudEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("TagCloudEditor");
  KivSetDialogForm(this);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  TabFont = KivAddSheet(PageControl1, "TabFont", "Font");
  TabGradient = KivAddSheet(PageControl1, "TabGradient", "Gradient");
  new QVBoxLayout(TabGradient);

  auto* grid = new QGridLayout(TabOptions);
  EFilter = KivNamed(new QLineEdit(TabOptions), "EFilter");
  Label1 = KivAddBuddyRow(grid, 0, 0, "Label1", "&Filter:", EFilter);
  CBClip = KivCheckBox(TabOptions, "CBClip", "&Clip");
  grid->addWidget(CBClip, 1, 1);
  ButtonPen1 = KivNamed(new TButtonPen(TabOptions), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Border..."));
  grid->addWidget(ButtonPen1, 2, 1);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), TabOptions), "Button1");
  grid->addWidget(Button1, 3, 1);
  UDSep = KivSpinEdit(TabOptions, "ESep", "UDSep", 0, 1000);
  Label2 = KivAddBuddyRow(grid, 4, 0, "Label2", "&Separation %:", UDSep);
  grid->setRowStretch(5, 1);
  PageControl1->setCurrentWidget(TabOptions);
  resize(302, 207);

  connect(EFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (FSeries && !FLoading) FSeries->SetFilter(text);
  });
  connect(CBClip, &QCheckBox::toggled, this, [this](bool on) {
    if (FSeries && !FLoading && FSeries->ParentChart()) FSeries->ParentChart()->SetClipPoints(on);
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FSeries) EditChartBrush(this, FSeries->Brush());
  });
  connect(UDSep, &QSpinBox::valueChanged, this, [this](int value) {
    if (FSeries && !FLoading && isVisible()) FSeries->SetTagSeparation(value);
  });
}

void TTagCloudEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  if (!FontEditor) FontEditor = InsertKivFontEditor(TabFont);
  FontEditor->RefreshControls(FSeries->Font());
  if (!Grid3DForm) {
    Grid3DForm = KivInsertGrid3DForm(this, FSeries);
    // A cloud has no grid to size.
    if (Grid3DForm) Grid3DForm->Panel1->hide();
  }
  if (!GradientEditor) {
    GradientEditor = new TKivGradientEditor(TabGradient, FSeries->Gradient());
    AddFormTo(GradientEditor, TabGradient, FSeries->Gradient());
    TabGradient->layout()->addWidget(GradientEditor);
    KivTranslateControl(GradientEditor);
  } else {
    GradientEditor->RefreshGradient(FSeries->Gradient());
  }
  EFilter->setText(FSeries->Filter());
  CBClip->setChecked(FSeries->ParentChart() && FSeries->ParentChart()->ClipPoints());
  ButtonPen1->LinkPen(FSeries->Pen());
  UDSep->setValue(FSeries->TagSeparation());
}

void RegisterKivTagCloudEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TTagCloudEditor));
  RegisterEditorPage<TTagCloudSeries>(KIV_FORM_CLASS(TTagCloudEditor));
}

void UnRegisterKivTagCloudEditorUnit() {
  UnRegisterEditorPage<TTagCloudSeries>(KIV_FORM_CLASS(TTagCloudEditor));
  UnRegisterClass(KIV_FORM_CLASS(TTagCloudEditor));
}
