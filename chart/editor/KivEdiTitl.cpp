#include "KivEdiTitl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivShapeEditor.h"
#include "KivStringsEditor.h"
#include "ScopeGuard.h"
#include "StringList.h"

namespace {

constexpr TAlignment kAlignments[] = {taLeftJustify, taCenter, taRightJustify};

// The lines of a title's text as the memo shows them.
QString LinesText(const TStrings* lines) {
  QStringList out;
  for (int i = 0; i < lines->Count(); ++i) out << QString::fromStdString(lines->Get(i));
  return out.join(u'\n');
}

}  // namespace

int KivAlignmentIndex(TAlignment alignment) {
  for (int i = 0; i < 3; ++i)
    if (kAlignments[i] == alignment) return i;
  return 0;
}

TAlignment KivAlignmentOfIndex(int index) {
  return index >= 0 && index < 3 ? kAlignments[index] : taLeftJustify;
}

TFormKivTitle::TFormKivTitle(QWidget* owner, TChartTitle* title, TCustomChart* chart)
    : QDialog(owner), FTitle(title), FChart(chart) {
  setObjectName("FormKivTitle");
  CBTitles = KivNamed(new TComboFlat(this), "CBTitles");
  for (const char* s : {"Title", "SubTitle", "SubFoot", "Foot"}) CBTitles->Add(QString::fromLatin1(s));
  PageControlTitle = KivNamed(new QTabWidget(this), "PageControlTitle");
  FPageControl = PageControlTitle;
  KivShowAllTabs(PageControlTitle);

  TabStyle = KivAddSheet(PageControlTitle, "TabStyle", "Style");
  MemoText = KivNamed(new QPlainTextEdit(TabStyle), "MemoText");
  MemoText->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BEdit = KivNamed(new QPushButton("&Edit...", TabStyle), "BEdit");
  CBVisible = KivCheckBox(TabStyle, "CBVisible", "&Visible");
  CBAdjust = KivCheckBox(TabStyle, "CBAdjust", "&Adjust Frame");
  CBAlign = KivNamed(new TComboFlat(TabStyle), "CBAlign");
  for (const char* s : {"Left", "Center", "Right"}) CBAlign->Add(QString::fromLatin1(s));
  auto* side = new QVBoxLayout;
  side->addWidget(BEdit);
  side->addWidget(CBVisible);
  side->addWidget(CBAdjust);
  side->addWidget(KivBuddyLabel(TabStyle, "LAlign", "Alig&nment:", CBAlign));
  side->addWidget(CBAlign);
  side->addStretch(1);
  auto* style = new QGridLayout(TabStyle);
  style->addWidget(KivBuddyLabel(TabStyle, "LText", "&Text:", MemoText), 0, 0);
  style->addWidget(MemoText, 1, 0);
  style->addLayout(side, 1, 1);
  style->setColumnStretch(0, 1);

  TabPosition = KivAddSheet(PageControlTitle, "TabPosition", "Position");
  CBCustom = KivCheckBox(TabPosition, "CBCustom", "&Custom:");
  SELeft = KivSpinEdit(TabPosition, "SELeft", -1000, 1000, 5);
  SETop = KivSpinEdit(TabPosition, "SETop", -1000, 1000, 5);
  SEVertMargin = KivSpinEdit(TabPosition, "SEVertMargin", -500, 500);
  auto* position = new QGridLayout(TabPosition);
  position->addWidget(CBCustom, 0, 0, 1, 2);
  KivAddBuddyRow(position, 1, 0, "LLeft", "L&eft:", SELeft);
  KivAddBuddyRow(position, 2, 0, "LTop", "T&op:", SETop);
  KivAddBuddyRow(position, 3, 0, "LVertMargin", "&Vert. Margin:", SEVertMargin);
  position->setRowStretch(4, 1);
  position->setColumnStretch(2, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CBTitles, 0, Qt::AlignLeft);
  layout->addWidget(PageControlTitle, 1);
  resize(480, 280);

  connect(CBTitles, &QComboBox::activated, this, [this] { CBTitlesChange(); });
  connect(MemoText, &QPlainTextEdit::textChanged, this, [this] { TextChange(); });
  connect(BEdit, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(CBVisible, &QCheckBox::clicked, this, [this] { VisibleClick(); });
  connect(CBAdjust, &QCheckBox::clicked, this, [this] { AdjustClick(); });
  connect(CBAlign, &QComboBox::activated, this, [this] { AlignChange(); });
  connect(CBCustom, &QCheckBox::clicked, this, [this] { CustomClick(); });
  connect(SELeft, &QSpinBox::valueChanged, this, [this] { LeftChange(); });
  connect(SETop, &QSpinBox::valueChanged, this, [this] { TopChange(); });
  connect(SEVertMargin, &QSpinBox::valueChanged, this, [this] { VertMarginChange(); });

  if (!FTitle && chart) FTitle = chart->Title();
  if (FTitle) ShapeEditor = InsertKivObjectForm(PageControlTitle, FTitle);
  PageControlTitle->setCurrentWidget(TabStyle);
}

TFormKivTitle::~TFormKivTitle() {
  // The tree mode may have shown the page control elsewhere: it goes with the page.
  if (FPageControl && FPageControl->parentWidget() != this) delete FPageControl.data();
}

TChartTitle* TFormKivTitle::TitleAt(int index) const {
  if (!FChart) return nullptr;
  switch (index) {
    case 0:
      return FChart->Title();
    case 1:
      return FChart->SubTitle();
    case 2:
      return FChart->SubFoot();
    case 3:
      return FChart->Foot();
    default:
      return nullptr;
  }
}

int TFormKivTitle::TitleIndex(const TChartTitle* title) const {
  for (int i = 0; i < 4; ++i)
    if (title && TitleAt(i) == title) return i;
  return 0;
}

void TFormKivTitle::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormKivTitle::FormShow() {
  CBTitles->setCurrentIndex(TitleIndex(FTitle));
  LoadControls();
}

void TFormKivTitle::LoadControls() {
  if (!FTitle) return;
  Loading = true;
  const QString text = LinesText(FTitle->Text());
  if (MemoText->toPlainText() != text) MemoText->setPlainText(text);
  CBVisible->setChecked(FTitle->Visible());
  CBAdjust->setChecked(FTitle->AdjustFrame());
  CBAlign->setCurrentIndex(KivAlignmentIndex(FTitle->Alignment()));
  CBCustom->setChecked(FTitle->CustomPosition());
  if (FTitle->CustomPosition()) {
    SELeft->setValue(FTitle->Left());
    SETop->setValue(FTitle->Top());
  }
  SEVertMargin->setValue(FTitle->VertMargin());
  EnableCustom();
  if (ShapeEditor) ShapeEditor->RefreshControls(FTitle);
  Loading = false;
}

void TFormKivTitle::EnableCustom() {
  SELeft->setEnabled(CBCustom->isChecked());
  SETop->setEnabled(CBCustom->isChecked());
}

void TFormKivTitle::CBTitlesChange() {
  if (TChartTitle* t = TitleAt(CBTitles->currentIndex())) FTitle = t;
  LoadControls();
}

void TFormKivTitle::SelectTitle(int index) {
  CBTitles->setCurrentIndex(index);
  CBTitlesChange();
}

void TFormKivTitle::ReparentPageControl() {
  if (PageControlTitle->parentWidget() == this) return;
  layout()->addWidget(PageControlTitle);
  PageControlTitle->show();
}

void TFormKivTitle::TextChange() {
  if (!Editable()) return;
  TStringList lines;
  lines.SetText(MemoText->toPlainText().toStdString());
  // Equal lines leave the title alone (no repaint, no change event).
  if (lines.Text() == FTitle->Text()->Text()) return;
  FTitle->SetText(&lines);
}

void TFormKivTitle::EditClick() {
  QString text = MemoText->toPlainText();
  if (KivEditStrings(this, text)) MemoText->setPlainText(text);
}

void TFormKivTitle::VisibleClick() {
  if (Editable()) FTitle->SetVisible(CBVisible->isChecked());
}

void TFormKivTitle::AdjustClick() {
  if (Editable()) FTitle->SetAdjustFrame(CBAdjust->isChecked());
}

void TFormKivTitle::AlignChange() {
  if (Editable() && CBAlign->currentIndex() >= 0) FTitle->SetAlignment(KivAlignmentOfIndex(CBAlign->currentIndex()));
}

void TFormKivTitle::CustomClick() {
  if (!Editable()) return;
  FTitle->SetCustomPosition(CBCustom->isChecked());
  EnableCustom();
  if (CBCustom->isChecked()) {
    const auto loading = sysutils::ScopedAssign(Loading, true);
    SELeft->setValue(FTitle->Left());
    SETop->setValue(FTitle->Top());
  }
}

void TFormKivTitle::LeftChange() {
  if (Editable() && FTitle->CustomPosition() && SELeft->value() != FTitle->Left())
    FTitle->SetLeft(SELeft->value());
}

void TFormKivTitle::TopChange() {
  if (Editable() && FTitle->CustomPosition() && SETop->value() != FTitle->Top())
    FTitle->SetTop(SETop->value());
}

void TFormKivTitle::VertMarginChange() {
  if (Editable() && isVisible()) FTitle->SetVertMargin(SEVertMargin->value());
}
