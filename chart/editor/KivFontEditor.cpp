#include "KivFontEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivBackImageEditor.h"
#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivProcs.h"
#include "KivShadowEditor.h"
#include "ModalDialog.h"

TKivAddFontNames KivAddFontNames;

namespace {
const QStringList& ScreenFonts() {
  static const QStringList names = QFontDatabase::families();
  return names;
}
}  // namespace

TKivFontEditor::TKivFontEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("KivFontEditor");
  setWindowTitle("KivFont Editor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  KivShowAllTabs(PageControl1);

  TabFont = KivAddSheet(PageControl1, "TabFont", "Font");
  auto* lName = KivNamed(new QLabel("&Name:", TabFont), "Label1");
  CBName = KivNamed(new QComboBox(TabFont), "CBName");
  lName->setBuddy(CBName);
  auto* lSize = KivNamed(new QLabel("&Size:", TabFont), "Label2");
  SESize = KivSpinEdit(TabFont, "SESize", 1, 1500);
  lSize->setBuddy(SESize);
  auto* gbStyle = KivNamed(new QGroupBox("Style:", TabFont), "GBStyle");
  CBBold = KivCheckBox(gbStyle, "CBBold", "&Bold");
  CBItalic = KivCheckBox(gbStyle, "CBItalic", "&Italic");
  CBUnderline = KivCheckBox(gbStyle, "CBUnderline", "&Underline");
  CBStrikeout = KivCheckBox(gbStyle, "CBStrikeout", "Strikeout");
  auto* styleLayout = new QVBoxLayout(gbStyle);
  for (QCheckBox* b : {CBBold, CBItalic, CBUnderline, CBStrikeout}) styleLayout->addWidget(b);
  BColor = KivNamed(new TButtonColor(TabFont), "BColor");
  BColor->setText("&Color...");
  BEdit = KivNamed(new QPushButton("&Edit...", TabFont), "BEdit");
  auto* fontLayout = new QGridLayout(TabFont);
  fontLayout->addWidget(lName, 0, 0);
  fontLayout->addWidget(CBName, 0, 1, 1, 2);
  fontLayout->addWidget(lSize, 1, 0);
  fontLayout->addWidget(SESize, 1, 1);
  fontLayout->addWidget(gbStyle, 2, 0, 3, 2);
  fontLayout->addWidget(BColor, 2, 2);
  fontLayout->addWidget(BEdit, 3, 2);
  fontLayout->setRowStretch(5, 1);

  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  auto* lInter = KivNamed(new QLabel("&Inter-char spacing:", TabOptions), "Label3");
  SEInterChar = KivSpinEdit(TabOptions, "SEInterChar", -100, 100);
  lInter->setBuddy(SEInterChar);
  BOutline = KivNamed(new TButtonPen(TabOptions), "BOutline");
  BOutline->setText("&Outline...");
  CBOutlineGradient = KivCheckBox(TabOptions, "CBOutlineGradient", "O&utline gradient");
  auto* optLayout = new QGridLayout(TabOptions);
  optLayout->addWidget(lInter, 0, 0);
  optLayout->addWidget(SEInterChar, 0, 1);
  optLayout->addWidget(BOutline, 1, 0);
  optLayout->addWidget(CBOutlineGradient, 2, 0, 1, 2);
  optLayout->setRowStretch(3, 1);

  TabShadow = KivAddSheet(PageControl1, "TabShadow", "Shadow");
  TabGradient = KivAddSheet(PageControl1, "TabGradient", "Gradient");
  TabPicture = KivAddSheet(PageControl1, "TabPicture", "Picture");

  PanelButtons = KivOkCancelPanel(this, "PanelButtons", BOK, BCancel);
  PanelButtons->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(PanelButtons);
  resize(360, 260);

  connect(CBName, &QComboBox::activated, this, [this] { NameChange(); });
  connect(SESize, &QSpinBox::valueChanged, this, [this] { SizeChange(); });
  const std::pair<QCheckBox*, TFontStyle> styles[] = {
      {CBBold, fsBold}, {CBItalic, fsItalic}, {CBUnderline, fsUnderline}, {CBStrikeout, fsStrikeOut}};
  for (const auto& entry : styles) {
    QCheckBox* box = entry.first;
    const TFontStyle style = entry.second;
    connect(box, &QCheckBox::clicked, this, [this, box, style] { StyleClick(box, style); });
  }
  connect(BEdit, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(SEInterChar, &QSpinBox::valueChanged, this, [this] { InterCharChange(); });
  connect(CBOutlineGradient, &QCheckBox::clicked, this, [this] { OutlineGradientClick(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChange(); });
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TKivFontEditor::~TKivFontEditor() = default;

void TKivFontEditor::RefreshControls(TKivFont* font) {
  FFont = font;
  if (!font) return;
  FLoading = true;
  if (CBName->count() == 0) {
    QStringList names = ScreenFonts();
    if (KivAddFontNames) KivAddFontNames(names);
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    CBName->addItems(names);
  }
  const int index = CBName->findText(font->Name(), Qt::MatchFixedString);
  // A font this machine lacks is not in the list; its name still shows in the box, as a typed
  // name would, so the user sees which font the chart asks for.
  CBName->setPlaceholderText(index < 0 ? font->Name() : QString());
  CBName->setCurrentIndex(index);
  SESize->setValue(font->Size());
  CBBold->setChecked(font->Style() & FontStyleBit(fsBold));
  CBItalic->setChecked(font->Style() & FontStyleBit(fsItalic));
  CBUnderline->setChecked(font->Style() & FontStyleBit(fsUnderline));
  CBStrikeout->setChecked(font->Style() & FontStyleBit(fsStrikeOut));
  BColor->LinkProperty(font, "Color");
  SEInterChar->setValue(font->InterCharSize());
  BOutline->LinkPen(font->GetOutLine());
  CBOutlineGradient->setChecked(font->GradientIfAny() && font->GradientIfAny()->Outline());
  if (ShadowEditor) ShadowEditor->RefreshControls(font->GetShadow());
  if (GradientEditor) GradientEditor->RefreshGradient(font->GetGradient());
  if (PictureEditor) PictureEditor->RefreshControls(font->GetPicture());
  FLoading = false;
}

void TKivFontEditor::PrepareModal() {
  FModal = true;
  PanelButtons->show();
  resize(width(), height() + PanelButtons->sizeHint().height());
  if (FFont) {
    FBackup = std::make_unique<TKivFont>();
    FBackup->Assign(FFont);
  }
}

void TKivFontEditor::NameChange() {
  if (Editable() && CBName->currentIndex() >= 0) FFont->SetName(CBName->currentText());
}

void TKivFontEditor::SizeChange() {
  if (Editable()) FFont->SetSize(SESize->value());
}

void TKivFontEditor::StyleClick(QCheckBox* box, TFontStyle style) {
  if (!Editable()) return;
  TFontStyles s = FFont->Style();
  if (box->isChecked())
    s |= FontStyleBit(style);
  else
    s &= ~FontStyleBit(style);
  FFont->SetStyle(s);
}

void TKivFontEditor::EditClick() {
  if (FFont && EditKivFont(this, FFont)) RefreshControls(FFont);
}

void TKivFontEditor::InterCharChange() {
  if (Editable()) FFont->SetInterCharSize(SEInterChar->value());
}

void TKivFontEditor::OutlineGradientClick() {
  if (Editable()) FFont->GetGradient()->SetOutline(CBOutlineGradient->isChecked());
}

void TKivFontEditor::PageChange() {
  if (!FFont) return;
  QWidget* page = PageControl1->currentWidget();
  if (page == TabShadow && !ShadowEditor) {
    ShadowEditor = InsertKivShadowEditor(TabShadow);
    ShadowEditor->RefreshControls(FFont->GetShadow());
  } else if (page == TabGradient && !GradientEditor) {
    GradientEditor = InsertKivGradientEditor(TabGradient, FFont->GetGradient());
  } else if (page == TabPicture && !PictureEditor) {
    PictureEditor = InsertImageEditor(TabPicture);
    PictureEditor->HideBackImageGroups();
    PictureEditor->RefreshControls(FFont->GetPicture());
  }
}

void TKivFontEditor::reject() {
  if (FModal && FFont && FBackup) FFont->Assign(FBackup.get());
  QDialog::reject();
}

TKivFontEditor* InsertKivFontEditor(QWidget* tabSheet) {
  auto* form = new TKivFontEditor(tabSheet);
  KivPlaceOnPage(form, tabSheet);
  KivTranslateControl(form);
  form->show();
  return form;
}

bool EditKivFontEx(QWidget* owner, TKivFont* font) {
  std::unique_ptr<TKivFontEditor> form(KivCreateForm<TKivFontEditor>(owner));
  form->RefreshControls(font);
  form->PrepareModal();
  KivTranslateControl(form.get());
  return ui::ShowModal(form.get()) == QDialog::Accepted;
}
