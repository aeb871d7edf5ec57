#include "KivEdiLege.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivEdiTitl.h"
#include "KivEditorForms.h"
#include "KivLegendSymbolEditor.h"
#include "KivPenDialog.h"
#include "KivShapeEditor.h"
#include "KivStringsEditor.h"
#include "ScopeGuard.h"
#include "StringList.h"

TFormKivLegend::TFormKivLegend(QWidget* owner, TCustomChartLegend* legend) : QDialog(owner), FLegend(legend) {
  setObjectName("FormKivLegend");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  KivShowAllTabs(PageControl1);

  TabStyle = KivAddSheet(PageControl1, "TabStyle", "Style");
  CBShow = KivCheckBox(TabStyle, "CBShow", "&Visible");
  CBInverted = KivCheckBox(TabStyle, "CBInverted", "&Inverted");
  CBLegStyle = KivComboFlat(TabStyle, "CBLegStyle",
                     {"Automatic", "Series Names", "Series Values", "Last Values", "Series Groups"});
  CBLegendStyle = KivComboFlat(TabStyle, "CBLegendStyle",
                        {"Plain", "Left Value", "Right Value", "Left Percent", "Right Percent", "X Value",
                         "Value", "Percent", "X and Value", "X and Percent"});
  SEVertSpacing = KivSpinEdit(TabStyle, "SEVertSpacing", -10, 100);
  BDivLines = KivNamed(new TButtonPen(TabStyle), "BDivLines");
  BDivLines->setText("&Dividing Lines...");
  KivRoomForSample(BDivLines);
  CBFontColor = KivCheckBox(TabStyle, "CBFontColor", "&Font Series Color");
  CBBoxes = KivComboFlat(TabStyle, "CBBoxes", {"No check boxes", "Check boxes", "Radio buttons"});
  auto* style = new QGridLayout(TabStyle);
  style->addWidget(CBShow, 0, 0);
  style->addWidget(CBInverted, 0, 1);
  KivAddBuddyRow(style, 1, 0, "LLegStyle", "Legend &Style:", CBLegStyle);
  KivAddBuddyRow(style, 2, 0, "LTextStyle", "Text St&yle:", CBLegendStyle);
  KivAddBuddyRow(style, 3, 0, "LVertSpacing", "V&ert. Spacing:", SEVertSpacing);
  style->addWidget(BDivLines, 4, 0);
  style->addWidget(CBFontColor, 4, 1);
  style->addWidget(CBBoxes, 5, 0);
  style->setRowStretch(6, 1);
  style->setColumnStretch(2, 1);

  TabPosition = KivAddSheet(PageControl1, "TabPosition", "Position");
  RGPosition = KivNamed(new QGroupBox("Position", TabPosition), "RGPosition");
  RBLeft = KivNamed(new QRadioButton("&Left", RGPosition), "RBLeft");
  RBRight = KivNamed(new QRadioButton("&Right", RGPosition), "RBRight");
  RBTop = KivNamed(new QRadioButton("&Top", RGPosition), "RBTop");
  RBBottom = KivNamed(new QRadioButton("&Bottom", RGPosition), "RBBottom");
  auto* positions = new QVBoxLayout(RGPosition);
  for (QRadioButton* b : {RBLeft, RBRight, RBTop, RBBottom}) {
    positions->addWidget(b);
    connect(b, &QRadioButton::clicked, this, [this] { PositionClick(); });
  }
  SETopPos = KivSpinEdit(TabPosition, "SETopPos", -100, 100);
  SEMargin = KivSpinEdit(TabPosition, "SEMargin", -1000, 1000);
  CBResize = KivCheckBox(TabPosition, "CBResize", "Resi&ze Chart");
  CBCustPos = KivCheckBox(TabPosition, "CBCustPos", "&Custom:");
  SELeft = KivSpinEdit(TabPosition, "SELeft", -100, 9000, 5);
  SETop = KivSpinEdit(TabPosition, "SETop", -100, 9000, 5);
  CBPercent = KivCheckBox(TabPosition, "CBPercent", "Percent");
  auto* custom = new QGridLayout;
  custom->addWidget(CBCustPos, 0, 0, 1, 2);
  KivAddBuddyRow(custom, 1, 0, "LLeft", "L&eft:", SELeft);
  KivAddBuddyRow(custom, 2, 0, "LTop", "T&op:", SETop);
  custom->addWidget(CBPercent, 3, 1);
  auto* position = new QGridLayout(TabPosition);
  position->addWidget(RGPosition, 0, 0, 4, 1);
  KivAddBuddyRow(position, 0, 1, "LTopPos", "&Position Offset %:", SETopPos);
  KivAddBuddyRow(position, 1, 1, "LMargin", "&Margin:", SEMargin);
  position->addWidget(CBResize, 2, 1, 1, 2);
  position->addLayout(custom, 0, 3, 4, 1);
  position->setRowStretch(4, 1);
  position->setColumnStretch(4, 1);

  TabSymbol = KivAddSheet(PageControl1, "TabSymbol", "Symbols");
  new QVBoxLayout(TabSymbol);

  TabTitle = KivAddSheet(PageControl1, "TabTitle", "Title");
  PageControlTitle = KivNamed(new QTabWidget(TabTitle), "PageControlTitle");
  KivShowAllTabs(PageControlTitle);
  TabTitleOptions = KivAddSheet(PageControlTitle, "TabTitleOptions", "Options");
  MemoTitle = KivNamed(new QPlainTextEdit(TabTitleOptions), "MemoTitle");
  BEditTitle = KivNamed(new QPushButton("&Edit...", TabTitleOptions), "BEditTitle");
  CBTitleAlign = KivComboFlat(TabTitleOptions, "CBTitleAlign", {"Left", "Center", "Right"});
  CBTitleVisible = KivCheckBox(TabTitleOptions, "CBTitleVisible", "&Visible");
  auto* side = new QVBoxLayout;
  side->addWidget(BEditTitle);
  side->addWidget(KivBuddyLabel(TabTitleOptions, "LTitleAlign", "Text &alignment:", CBTitleAlign));
  side->addWidget(CBTitleAlign);
  side->addStretch(1);
  auto* options = new QGridLayout(TabTitleOptions);
  options->addWidget(KivBuddyLabel(TabTitleOptions, "LTitleText", "&Text:", MemoTitle), 0, 0);
  options->addWidget(MemoTitle, 1, 0);
  options->addLayout(side, 1, 1);
  options->addWidget(CBTitleVisible, 2, 0);
  (new QVBoxLayout(TabTitle))->addWidget(PageControlTitle);

  (new QVBoxLayout(this))->addWidget(PageControl1);
  resize(480, 280);

  connect(CBShow, &QCheckBox::clicked, this, [this] { ShowClick(); });
  connect(CBInverted, &QCheckBox::clicked, this, [this] { InvertedClick(); });
  connect(CBLegStyle, &QComboBox::activated, this, [this] { LegStyleChange(); });
  connect(CBLegendStyle, &QComboBox::activated, this, [this] { TextStyleChange(); });
  connect(SEVertSpacing, &QSpinBox::valueChanged, this, [this] { VertSpacingChange(); });
  connect(CBFontColor, &QCheckBox::clicked, this, [this] { FontColorClick(); });
  connect(CBBoxes, &QComboBox::activated, this, [this] { BoxesChange(); });
  connect(SETopPos, &QSpinBox::valueChanged, this, [this] { TopPosChange(); });
  connect(SEMargin, &QSpinBox::valueChanged, this, [this] { MarginChange(); });
  connect(CBResize, &QCheckBox::clicked, this, [this] { ResizeClick(); });
  connect(CBCustPos, &QCheckBox::clicked, this, [this] { CustPosClick(); });
  connect(SELeft, &QSpinBox::valueChanged, this, [this] { LeftChange(); });
  connect(SETop, &QSpinBox::valueChanged, this, [this] { TopChange(); });
  connect(CBPercent, &QCheckBox::clicked, this, [this] { PercentClick(); });
  connect(MemoTitle, &QPlainTextEdit::textChanged, this, [this] { TitleTextChange(); });
  connect(BEditTitle, &QPushButton::clicked, this, [this] { EditTitleClick(); });
  connect(CBTitleAlign, &QComboBox::activated, this, [this] { TitleAlignChange(); });
  connect(CBTitleVisible, &QCheckBox::clicked, this, [this] { TitleVisibleClick(); });

  if (legend) {
    LegendShape = InsertKivObjectForm(PageControl1, legend);
    TitleShape = InsertKivObjectForm(PageControlTitle, legend->Title());
  }
  PageControl1->setCurrentWidget(TabStyle);
  PageControlTitle->setCurrentWidget(TabTitleOptions);
}

void TFormKivLegend::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormKivLegend::SetLegend(TCustomChartLegend* legend) {
  FLegend = legend;
  if (!legend) return;
  if (!LegendShape) {
    LegendShape = InsertKivObjectForm(PageControl1, legend);
    TitleShape = InsertKivObjectForm(PageControlTitle, legend->Title());
    PageControl1->setCurrentWidget(TabStyle);
    PageControlTitle->setCurrentWidget(TabTitleOptions);
  }
  if (isVisible()) FormShow();
}

void TFormKivLegend::FormShow() {
  if (!FLegend) return;
  Loading = true;
  LoadStyle();
  LoadPosition();
  LoadSymbol();
  LoadTitle();
  LegendShape->RefreshControls(FLegend);
  TitleShape->RefreshControls(FLegend->Title());
  Loading = false;
  KivTranslateControl(this);
}

void TFormKivLegend::LoadStyle() {
  CBShow->setChecked(FLegend->Visible());
  CBInverted->setChecked(FLegend->Inverted());
  CBLegStyle->setCurrentIndex(int(FLegend->LegendStyle()));
  CBLegendStyle->setCurrentIndex(int(FLegend->TextStyle()));
  SEVertSpacing->setValue(FLegend->VertSpacing());
  BDivLines->LinkPen(FLegend->DividingLines());
  CBFontColor->setChecked(FLegend->FontSeriesColor());
  CBBoxes->setCurrentIndex(!FLegend->CheckBoxes() ? 0 : FLegend->CheckBoxesStyle() == cbsRadio ? 2 : 1);
}

void TFormKivLegend::LoadPosition() {
  QRadioButton* const alignment[] = {RBLeft, RBRight, RBTop, RBBottom};
  alignment[int(FLegend->Alignment())]->setChecked(true);
  SETopPos->setValue(FLegend->TopPos());
  SEMargin->setValue(FLegend->GetVertical() ? FLegend->HorizMargin() : FLegend->VertMargin());
  CBResize->setChecked(FLegend->ResizeChart());
  CBCustPos->setChecked(FLegend->CustomPosition());
  CBPercent->setChecked(FLegend->PositionUnits() == muPercent);
  LoadCustomPosition();
  EnableCustomPosition();
}

void TFormKivLegend::LoadCustomPosition() {
  const bool percent = FLegend->PositionUnits() == muPercent;
  SELeft->setValue(percent ? FLegend->LeftPercent() : FLegend->Left());
  SETop->setValue(percent ? FLegend->TopPercent() : FLegend->Top());
}

void TFormKivLegend::EnableCustomPosition() {
  const bool custom = CBCustPos->isChecked();
  for (QWidget* w :
       {static_cast<QWidget*>(SELeft), static_cast<QWidget*>(SETop), static_cast<QWidget*>(CBPercent)})
    w->setEnabled(custom);
  for (QWidget* w :
       {static_cast<QWidget*>(CBResize), static_cast<QWidget*>(SEMargin), static_cast<QWidget*>(SETopPos)})
    w->setEnabled(!custom);
}

void TFormKivLegend::LoadSymbol() {
  // A new page for each show, on the legend's symbol as it is now; the previous one goes.
  delete SymbolEditor;
  SymbolEditor = new TSymbolEditor(TabSymbol);
  SymbolEditor->RefreshSymbol(FLegend->Symbol());
  AddFormTo(SymbolEditor, TabSymbol, FLegend->Symbol());
  TabSymbol->layout()->addWidget(SymbolEditor);
}

void TFormKivLegend::LoadTitle() {
  TLegendTitle* title = FLegend->Title();
  const QString text = QString::fromStdString(title->Text()->Text());
  // The list's text ends every line with a break; the memo shows the lines only.
  MemoTitle->setPlainText(text.endsWith(u'\n') ? text.chopped(1) : text);
  CBTitleAlign->setCurrentIndex(KivAlignmentIndex(title->TextAlignment()));
  CBTitleVisible->setChecked(title->Visible());
}

void TFormKivLegend::ShowClick() {
  if (Editable()) FLegend->SetVisible(CBShow->isChecked());
}

void TFormKivLegend::InvertedClick() {
  if (Editable()) FLegend->SetInverted(CBInverted->isChecked());
}

void TFormKivLegend::LegStyleChange() {
  if (Editable() && CBLegStyle->currentIndex() >= 0)
    FLegend->SetLegendStyle(TLegendStyle(CBLegStyle->currentIndex()));
}

void TFormKivLegend::TextStyleChange() {
  if (Editable() && CBLegendStyle->currentIndex() >= 0)
    FLegend->SetTextStyle(TLegendTextStyle(CBLegendStyle->currentIndex()));
}

void TFormKivLegend::VertSpacingChange() {
  if (Editable()) FLegend->SetVertSpacing(SEVertSpacing->value());
}

void TFormKivLegend::FontColorClick() {
  if (Editable()) FLegend->SetFontSeriesColor(CBFontColor->isChecked());
}

void TFormKivLegend::BoxesChange() {
  if (!Editable()) return;
  switch (CBBoxes->currentIndex()) {
    case 0:
      // The style stays for when the boxes come back.
      FLegend->SetCheckBoxes(false);
      break;
    case 1:
      FLegend->SetCheckBoxesStyle(cbsCheck);
      FLegend->SetCheckBoxes(true);
      break;
    case 2:
      FLegend->SetCheckBoxesStyle(cbsRadio);
      FLegend->SetCheckBoxes(true);
      break;
    default:
      break;
  }
}

void TFormKivLegend::PositionClick() {
  if (!Editable()) return;
  const TLegendAlignment a = RBLeft->isChecked()    ? laLeft
                             : RBRight->isChecked() ? laRight
                             : RBTop->isChecked()   ? laTop
                                                    : laBottom;
  FLegend->SetAlignment(a);
  // The margin edit follows the orientation.
  const auto loading = sysutils::ScopedAssign(Loading, true);
  SEMargin->setValue(FLegend->GetVertical() ? FLegend->HorizMargin() : FLegend->VertMargin());
}

void TFormKivLegend::TopPosChange() {
  if (Editable()) FLegend->SetTopPos(SETopPos->value());
}

void TFormKivLegend::MarginChange() {
  if (!Editable()) return;
  if (FLegend->GetVertical())
    FLegend->SetHorizMargin(SEMargin->value());
  else
    FLegend->SetVertMargin(SEMargin->value());
}

void TFormKivLegend::ResizeClick() {
  if (Editable()) FLegend->SetResizeChart(CBResize->isChecked());
}

void TFormKivLegend::CustPosClick() {
  if (!Editable()) return;
  FLegend->SetCustomPosition(CBCustPos->isChecked());
  if (CBCustPos->isChecked()) {
    FLegend->SetResizeChart(false);
    CBResize->setChecked(false);
  }
  EnableCustomPosition();
}

void TFormKivLegend::LeftChange() {
  if (!Editable() || !FLegend->CustomPosition()) return;
  if (FLegend->PositionUnits() == muPercent)
    FLegend->SetLeftPercent(SELeft->value());
  else
    FLegend->SetLeft(SELeft->value());
}

void TFormKivLegend::TopChange() {
  if (!Editable() || !FLegend->CustomPosition()) return;
  if (FLegend->PositionUnits() == muPercent)
    FLegend->SetTopPercent(SETop->value());
  else
    FLegend->SetTop(SETop->value());
}

void TFormKivLegend::PercentClick() {
  if (!Editable()) return;
  FLegend->SetPositionUnits(CBPercent->isChecked() ? muPercent : muPixels);
  const auto loading = sysutils::ScopedAssign(Loading, true);
  LoadCustomPosition();
}

void TFormKivLegend::TitleTextChange() {
  if (!Editable()) return;
  TStringList lines;
  lines.SetText(MemoTitle->toPlainText().toStdString());
  FLegend->Title()->SetText(&lines);
}

void TFormKivLegend::EditTitleClick() {
  QString text = MemoTitle->toPlainText();
  if (KivEditStrings(this, text)) MemoTitle->setPlainText(text);
}

void TFormKivLegend::TitleAlignChange() {
  if (Editable() && CBTitleAlign->currentIndex() >= 0)
    FLegend->Title()->SetTextAlignment(KivAlignmentOfIndex(CBTitleAlign->currentIndex()));
}

void TFormKivLegend::TitleVisibleClick() {
  if (Editable()) FLegend->Title()->SetVisible(CBTitleVisible->isChecked());
}
