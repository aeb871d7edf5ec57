#include "KivShapeEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "KivBackImageEditor.h"
#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFontEditor.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivProcs.h"
#include "KivShadowEditor.h"
#include "ModalDialog.h"

TFormKivShape::TFormKivShape(QWidget* owner) : QDialog(owner) {
  setObjectName("FormKivShape");
  setWindowTitle("Shape");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  KivShowAllTabs(PageControl1);

  TabFormat = KivAddSheet(PageControl1, "TabFormat", "Format");
  BColor = KivNamed(new TButtonColor(TabFormat), "BColor");
  BColor->setText("&Color...");
  BPattern = KivNamed(new QPushButton("&Pattern...", TabFormat), "BPattern");
  CBTransparent = KivCheckBox(TabFormat, "CBTransparent", "&Transparent");
  auto* lTransp = KivNamed(new QLabel("&Transparency:", TabFormat), "Label1");
  ETransparency = KivSpinEdit(TabFormat, "ETransparency", 0, 100);
  lTransp->setBuddy(ETransparency);
  auto* formatLayout = new QGridLayout(TabFormat);
  formatLayout->addWidget(BColor, 0, 0);
  formatLayout->addWidget(BPattern, 1, 0);
  formatLayout->addWidget(CBTransparent, 2, 0);
  formatLayout->addWidget(lTransp, 3, 0);
  formatLayout->addWidget(ETransparency, 3, 1);
  formatLayout->setRowStretch(4, 1);

  TabBorder = KivAddSheet(PageControl1, "TabBorder", "Border");
  auto* lBevel = KivNamed(new QLabel("&Bevel:", TabBorder), "Label2");
  CBBevel = KivNamed(new TComboFlat(TabBorder), "CBBevel");
  for (const char* s : {"None", "Lowered", "Raised"}) CBBevel->Add(QString::fromLatin1(s));
  lBevel->setBuddy(CBBevel);
  auto* lSize = KivNamed(new QLabel("Siz&e:", TabBorder), "Label3");
  SEBevel = KivSpinEdit(TabBorder, "SEBevel", 1, 100);
  lSize->setBuddy(SEBevel);
  CBRound = KivCheckBox(TabBorder, "CBRound", "&Round Frame");
  SERound = KivSpinEdit(TabBorder, "SERound", 0, 500);
  BFrame = KivNamed(new TButtonPen(TabBorder), "BFrame");
  BFrame->setText("&Frame...");
  auto* borderLayout = new QGridLayout(TabBorder);
  borderLayout->addWidget(lBevel, 0, 0);
  borderLayout->addWidget(CBBevel, 0, 1);
  borderLayout->addWidget(lSize, 1, 0);
  borderLayout->addWidget(SEBevel, 1, 1);
  borderLayout->addWidget(CBRound, 2, 0);
  borderLayout->addWidget(SERound, 2, 1);
  borderLayout->addWidget(BFrame, 3, 0);
  borderLayout->setRowStretch(4, 1);

  TabText = KivAddSheet(PageControl1, "TabText", "Text");
  TabGradient = KivAddSheet(PageControl1, "TabGradient", "Gradient");
  TabShadow = KivAddSheet(PageControl1, "TabShadow", "Shadow");
  TabPicture = KivAddSheet(PageControl1, "TabPicture", "Picture");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1, 1);
  resize(380, 260);

  BColor->OnClick = [this](TKivButton*) {
    if (FShape) FShape->Repaint();
  };
  connect(BPattern, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(CBTransparent, &QCheckBox::clicked, this, [this] { TransparentClick(); });
  connect(ETransparency, &QSpinBox::valueChanged, this, [this] { TransparencyChange(); });
  connect(CBBevel, &QComboBox::activated, this, [this] { BevelChange(); });
  connect(SEBevel, &QSpinBox::valueChanged, this, [this] { BevelSizeChange(); });
  connect(CBRound, &QCheckBox::clicked, this, [this] { RoundClick(); });
  connect(SERound, &QSpinBox::valueChanged, this, [this] { RoundSizeChange(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PC1Change(PageControl1); });
}

TFormKivShape* TFormKivShape::CreateForm(QWidget* owner, TKivCustomShape* shape, QWidget* tabSheet) {
  auto* form = new TFormKivShape(tabSheet ? tabSheet : owner);
  form->RefreshControls(shape);
  if (tabSheet) {
    KivPlaceOnPage(form, tabSheet);
    form->show();
  }
  KivTranslateControl(form);
  return form;
}

void TFormKivShape::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (PageControl1->count() > 0) PageControl1->setCurrentWidget(TabFormat);
}

void TFormKivShape::RefreshControls(TKivCustomShape* shape) {
  FShape = shape;
  if (!shape) return;
  FLoading = true;
  BColor->LinkProperty(shape, "Color");
  CBTransparent->setChecked(shape->Transparent());
  ETransparency->setValue(shape->Transparency());
  CBBevel->setCurrentIndex(std::min(int(shape->Bevel()), 2));
  SEBevel->setValue(std::max(1, shape->BevelWidth()));
  CBRound->setChecked(shape->ShapeStyle() == fosRoundRectangle);
  SERound->setValue(shape->RoundSize());
  BFrame->LinkPen(shape->Pen());
  if (CBVisible) CBVisible->setChecked(shape->Visible());
  if (FontEditor) FontEditor->RefreshControls(shape->Font());
  if (GradientEditor) GradientEditor->RefreshGradient(shape->GetGradient());
  if (ShadowEditor) ShadowEditor->RefreshControls(shape->Shadow());
  if (PictureEditor) PictureEditor->RefreshControls(shape->GetPicture());
  FLoading = false;
  CheckControls();
}

void TFormKivShape::CheckControls() {
  SEBevel->setEnabled(CBBevel->currentIndex() > 0);
  SERound->setEnabled(CBRound->isChecked());
}

void TFormKivShape::CBVisibleChecked(QCheckBox* box) {
  if (Editable() && box) FShape->SetVisible(box->isChecked());
}

void TFormKivShape::BindVisibleBox(QCheckBox* box) {
  CBVisible = box;
  if (!box) return;
  if (FShape) box->setChecked(FShape->Visible());
  connect(box, &QCheckBox::clicked, this, [this, box] { CBVisibleChecked(box); });
}

void TFormKivShape::PatternClick() {
  if (FShape) EditChartBrush(this, FShape->Brush());
}

void TFormKivShape::TransparentClick() {
  if (Editable()) FShape->SetTransparent(CBTransparent->isChecked());
}

void TFormKivShape::TransparencyChange() {
  if (Editable()) FShape->SetTransparency(ETransparency->value());
}

void TFormKivShape::BevelChange() {
  if (Editable() && CBBevel->currentIndex() >= 0) FShape->SetBevel(TBevelCut(CBBevel->currentIndex()));
  CheckControls();
}

void TFormKivShape::BevelSizeChange() {
  if (Editable()) FShape->SetBevelWidth(SEBevel->value());
}

void TFormKivShape::RoundClick() {
  if (Editable()) FShape->SetShapeStyle(CBRound->isChecked() ? fosRoundRectangle : fosRectangle);
  CheckControls();
}

void TFormKivShape::RoundSizeChange() {
  if (Editable()) FShape->SetRoundSize(SERound->value());
}

void TFormKivShape::PC1Change(QTabWidget* pages) {
  if (!FShape || !pages) return;
  QWidget* page = pages->currentWidget();
  if (page == TabText && !FontEditor) {
    FontEditor = InsertKivFontEditor(TabText);
    FontEditor->RefreshControls(FShape->Font());
  } else if (page == TabGradient && !GradientEditor) {
    GradientEditor = InsertKivGradientEditor(TabGradient, FShape->GetGradient());
  } else if (page == TabShadow && !ShadowEditor) {
    ShadowEditor = InsertKivShadowEditor(TabShadow);
    ShadowEditor->RefreshControls(FShape->Shadow());
  } else if (page == TabPicture && !PictureEditor) {
    PictureEditor = InsertImageEditor(TabPicture);
    PictureEditor->RefreshControls(FShape->GetPicture());
  }
}

TFormKivShape* InsertKivObjectForm(QTabWidget* pageControl, TKivCustomShape* shape) {
  TFormKivShape* form = TFormKivShape::CreateForm(pageControl, shape);
  form->hide();
  KivScaleForm(form);
  QTabWidget* own = form->PageControl1;
  // The tabs live on in pageControl; the form stays (hidden) as their handler.
  QObject::disconnect(own, nullptr, form, nullptr);
  const int first = pageControl->count();
  while (own->count() > 0) {
    QWidget* page = own->widget(0);
    const QString text = own->tabText(0);
    own->removeTab(0);
    pageControl->addTab(page, text);
  }
  QObject::connect(pageControl, &QTabWidget::currentChanged, form,
                   [form, pageControl] { form->PC1Change(pageControl); });
  pageControl->setCurrentIndex(first);
  form->PC1Change(pageControl);
  return form;
}

bool EditKivCustomShape(QWidget* owner, TKivCustomShape* shape, bool hideTextShadow) {
  std::unique_ptr<TFormKivShape> form(TFormKivShape::CreateForm(KivFormOwner(owner), shape));
  KivSetDialogForm(form.get());
  auto* panel = KivNamed(new QWidget(form.get()), "PanelOK");
  panel->setFixedHeight(34);
  auto* ok = KivNamed(new QPushButton("OK", panel), "BOK");
  ok->setDefault(true);
  // Right aligned as designed (98 pixels from the right edge to the button's left), and
  // following the form when its tabs make it wider.
  auto* okLayout = new QHBoxLayout(panel);
  okLayout->setContentsMargins(0, 4, std::max(0, 98 - ok->sizeHint().width()), 0);
  okLayout->addStretch(1);
  okLayout->addWidget(ok, 0, Qt::AlignTop);
  QObject::connect(ok, &QPushButton::clicked, form.get(), &QDialog::accept);
  form->layout()->addWidget(panel);
  form->resize(form->width(), form->height() + 30);
  KivTranslateControl(panel);
  if (hideTextShadow) {
    form->PageControl1->removeTab(form->PageControl1->indexOf(form->TabText));
    form->PageControl1->removeTab(form->PageControl1->indexOf(form->TabShadow));
  }
  form->PageControl1->setCurrentWidget(form->TabFormat);
  return ui::ShowModal(form.get()) == QDialog::Accepted;
}
