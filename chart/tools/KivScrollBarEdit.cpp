#include "KivScrollBarEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFiltersEditor.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivFormat.h"
#include "KivGradientEditor.h"
#include "KivLegendScrollBar.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TScrollbarEditor::TScrollbarEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("ScrollbarEditor");
  auto* main = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  main->addWidget(PageControl1);

  QWidget* options = KivAddSheet(PageControl1, "TabOptions", "Options");
  auto* og = new QGridLayout(options);
  CBAuto = KivCheckBox(options, "CBAuto", "A&uto-repeat");
  UDSize = KivSpinEdit(options, "Edit1", "UDSize", 1, 300);
  UDDelay = KivSpinEdit(options, "Edit2", "UDDelay", 0, 5000, 25);
  og->addWidget(CBAuto, 0, 0, 1, 2);
  KivAddBuddyRow(og, 1, 0, "Label1", "&Size:", UDSize);
  KivAddBuddyRow(og, 2, 0, "Label2", "&Initial delay:", UDDelay);
  og->setRowStretch(3, 1);

  QWidget* format = KivAddSheet(PageControl1, "TabFormat", "Format");
  auto* fg = new QGridLayout(format);
  ButtonPen1 = KivNamed(new TButtonPen(format), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Border..."));
  KivRoomForSample(ButtonPen1);
  Button2 = KivNamed(new QPushButton(QStringLiteral("B&ack..."), format), "Button2");
  Button3 = KivNamed(new QPushButton(QStringLiteral("A&rrows..."), format), "Button3");
  ButtonColor1 = KivNamed(new TButtonColor(format), "ButtonColor1");
  ButtonColor1->setText(QStringLiteral("Back &Color..."));
  KivRoomForSample(ButtonColor1);
  BGradient = KivNamed(new TButtonGradient(format), "BGradient");
  BGradient->setText(QStringLiteral("&Gradient..."));
  KivRoomForSample(BGradient);
  fg->addWidget(ButtonPen1, 0, 0);
  fg->addWidget(Button2, 1, 0);
  fg->addWidget(Button3, 2, 0);
  fg->addWidget(ButtonColor1, 0, 1);
  fg->addWidget(BGradient, 1, 1);
  fg->setRowStretch(3, 1);

  QWidget* thumb = KivAddSheet(PageControl1, "TabThumb", "Thumb");
  auto* tg = new QGridLayout(thumb);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), thumb), "Button1");
  BThumbGrad = KivNamed(new TButtonGradient(thumb), "BThumbGrad");
  BThumbGrad->setText(QStringLiteral("&Gradient..."));
  KivRoomForSample(BThumbGrad);
  UDThumbSize = KivSpinEdit(thumb, "Edit3", "UDThumbSize", 0, 30000);
  auto* image = KivNamed(new QGroupBox(QStringLiteral("&Image:"), thumb), "GroupBox1");
  auto* ig = new QGridLayout(image);
  CBStyle = KivComboFlat(image, "CBStyle", {"Custom", "Thumb 1", "Thumb 2", "Thumb 3", "Thumb 4"});
  BFilters = KivNamed(new QPushButton(QStringLiteral("&Filters..."), image), "BFilters");
  BBrowse = KivNamed(new QPushButton(QStringLiteral("&Browse..."), image), "BBrowse");
  ig->addWidget(CBStyle, 0, 0, 1, 2);
  ig->addWidget(BBrowse, 1, 0);
  ig->addWidget(BFilters, 1, 1);
  ComboBox1 = KivComboFlat(thumb, "ComboBox1", {"None", "Lowered", "Raised"});
  tg->addWidget(Button1, 0, 0);
  tg->addWidget(BThumbGrad, 0, 1);
  KivAddBuddyRow(tg, 1, 0, "Label3", "&Size:", UDThumbSize);
  tg->addWidget(image, 2, 0, 1, 2);
  KivAddBuddyRow(tg, 3, 0, "Label4", "B&evel:", ComboBox1);
  tg->setRowStretch(4, 1);

  auto editing = [this] { return FBar != nullptr && !FLoading; };
  connect(CBAuto, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FBar->SetAutoRepeat(v);
  });
  connect(UDSize, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing() && isVisible()) FBar->SetSize(v);
  });
  connect(UDDelay, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FBar->SetInitialDelay(v);
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    if (FBar) EditChartBrush(this, FBar->Brush());
  });
  connect(Button3, &QPushButton::clicked, this, [this] {
    if (FBar) EditChartBrush(this, FBar->ArrowBrush());
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FBar) EditChartBrush(this, FBar->ThumbBrush());
  });
  connect(UDThumbSize, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FBar->SetThumbSize(v);
  });
  connect(CBStyle, &QComboBox::activated, this, [=, this](int i) {
    if (!editing() || i < 0) return;
    FBar->Thumb()->SetStyle(TScrollThumbStyle(i));
    // A picture sets the thumb's length and the bar's size.
    const auto loading = sysutils::ScopedAssign(FLoading, true);
    UDThumbSize->setValue(FBar->ThumbSize());
    UDSize->setValue(FBar->Size());
    EnableFilters();
  });
  connect(BFilters, &QPushButton::clicked, this, [this] {
    if (FBar) ShowFiltersEditor(this, FBar->Thumb()->Image());
  });
  connect(BBrowse, &QPushButton::clicked, this, [this] {
    if (!FBar) return;
    KivLoadClearImage(this, FBar->Thumb()->Image());
    FBar->Repaint();
    EnableFilters();
  });
  connect(ComboBox1, &QComboBox::activated, this, [=, this](int i) {
    if (editing() && i >= 0) FBar->SetBevel(TBevelCut(i));
  });
}

void TScrollbarEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TScrollbarEditor::EnableFilters() {
  BFilters->setEnabled(FBar && FBar->Thumb()->Image()->HasGraphic());
}

void TScrollbarEditor::FormShow() {
  FBar = Edited();
  if (FBar == nullptr) return;
  const auto loading = sysutils::ScopedAssign(FLoading, true);
  CBAuto->setChecked(FBar->AutoRepeat());
  UDSize->setValue(FBar->Size());
  UDDelay->setValue(FBar->InitialDelay());
  ButtonPen1->LinkPen(FBar->Pen());
  ButtonColor1->LinkProperty(FBar, QStringLiteral("BackColor"));
  BGradient->LinkGradient(FBar->Gradient());
  BThumbGrad->LinkGradient(FBar->Thumb()->Gradient());
  UDThumbSize->setValue(FBar->ThumbSize());
  CBStyle->setCurrentIndex(FBar->Thumb()->Style());
  ComboBox1->setCurrentIndex(std::min<int>(FBar->Bevel(), 2));
  EnableFilters();
}

void RegisterKivScrollBarEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TScrollbarEditor));
  RegisterEditorPage<TKivScrollBar>(KIV_FORM_CLASS(TScrollbarEditor));
}

void UnRegisterKivScrollBarEditUnit() {
  UnRegisterEditorPage<TKivScrollBar>(KIV_FORM_CLASS(TScrollbarEditor));
  UnRegisterClass(KIV_FORM_CLASS(TScrollbarEditor));
}
