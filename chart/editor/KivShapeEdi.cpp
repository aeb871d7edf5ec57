#include "KivShapeEdi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivBrushDialog.h"
#include "KivFontEditor.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivStringsEditor.h"
#include "StringList.h"
#include "KivFormClasses.h"
#include "KivEditorUnits.h"

namespace {
// The horizontal alignment choices in their order on the page.
constexpr TAlignment kHorizAlign[] = {taLeftJustify, taCenter, taRightJustify};

QString CornerText(double value) { return QString::fromStdString(FloatToStr(value)); }
}  // namespace

TChartShapeEditor::TChartShapeEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("ChartShapeEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabStyle = KivAddSheet(PageControl1, "TabStyle", "Style");
  TabText = KivAddSheet(PageControl1, "TabText", "Text");
  TabPosition = KivAddSheet(PageControl1, "TabPosition", "Position");
  TabFont = KivAddSheet(PageControl1, "TabFont", "Font");

  CBStyle = KivNamed(new TComboFlat(TabStyle), "CBStyle");
  for (const char* s : {"Rectangle", "Circle", "Vertical Line", "Horiz. Line", "Triangle", "Invert. Triangle", "Line",
                        "Diamond", "Cube", "Cross", "Diagonal Cross", "Star", "Pyramid", "Invert. Pyramid"})
    CBStyle->Add(QString::fromLatin1(s));
  auto* lStyle = KivBuddyLabel(TabStyle, "LStyle", "&Style:", CBStyle);
  BShapeColor = KivNamed(new TButtonColor(TabStyle), "BShapeColor");
  BShapeColor->setText("&Color...");
  BShapePen = KivNamed(new TButtonPen(TabStyle), "BShapePen");
  BShapePen->setText("Bor&der...");
  CBTransparent = KivCheckBox(TabStyle, "CBTransparent", "Tra&nsparent");
  BBrush = KivNamed(new QPushButton("&Pattern...", TabStyle), "BBrush");
  CBRound = KivCheckBox(TabStyle, "CBRound", "&Round Rectangle");
  BGradient = KivNamed(new TButtonGradient(TabStyle), "BGradient");
  BGradient->setText("&Gradient...");
  ETransparency = KivSpinEdit(TabStyle, "ETransparency", 0, 100);
  auto* lTransp = KivBuddyLabel(TabStyle, "LTransparency", "&Transparency:", ETransparency);
  auto* style = new QGridLayout(TabStyle);
  style->addWidget(lStyle, 0, 0);
  style->addWidget(CBStyle, 0, 1);
  style->addWidget(BShapeColor, 1, 0);
  style->addWidget(BShapePen, 1, 1);
  style->addWidget(BBrush, 2, 0);
  style->addWidget(BGradient, 2, 1);
  style->addWidget(CBTransparent, 3, 0);
  style->addWidget(CBRound, 3, 1);
  style->addWidget(lTransp, 4, 0);
  style->addWidget(ETransparency, 4, 1);
  style->setRowStretch(5, 1);

  MemoText = KivNamed(new QPlainTextEdit(TabText), "MemoText");
  auto* lText = KivBuddyLabel(TabText, "LText", "&Text:", MemoText);
  BEditText = KivNamed(new QPushButton("&Edit...", TabText), "BEditText");
  RGVertAlign = KivRadioGroup(TabText, "RGVertAlign", "&Alignment", VertAlignButtons, {"Top", "Center", "Bottom"});
  RGHorizAlign = KivRadioGroup(TabText, "RGHorizAlign", "&Horiz. Alignment", HorizAlignButtons, {"Left", "Center", "Right"});
  auto* text = new QGridLayout(TabText);
  text->addWidget(lText, 0, 0);
  text->addWidget(BEditText, 0, 1);
  text->addWidget(MemoText, 1, 0, 2, 2);
  text->addWidget(RGVertAlign, 1, 2);
  text->addWidget(RGHorizAlign, 2, 2);

  EX0 = KivNamed(new QLineEdit(TabPosition), "EX0");
  EY0 = KivNamed(new QLineEdit(TabPosition), "EY0");
  EX1 = KivNamed(new QLineEdit(TabPosition), "EX1");
  EY1 = KivNamed(new QLineEdit(TabPosition), "EY1");
  CBXYStyle = KivNamed(new TComboFlat(TabPosition), "CBXYStyle");
  for (const char* s : {"Pixels", "Axis", "Axis Origin"}) CBXYStyle->Add(QString::fromLatin1(s));
  auto* position = new QGridLayout(TabPosition);
  int row = 0;
  struct TRow {
    QWidget* Edit;
    const char* Name;
    const char* Caption;
  };
  for (const TRow& r : {TRow{EX0, "LX0", "&Left:"}, TRow{EY0, "LY0", "&Top:"}, TRow{EX1, "LX1", "&Right"},
                        TRow{EY1, "LY1", "&Bottom:"}, TRow{CBXYStyle, "LUnits", "&Units:"}}) {
    auto* label = KivNamed(new QLabel(QString::fromLatin1(r.Caption), TabPosition), r.Name);
    label->setBuddy(r.Edit);
    position->addWidget(label, row, 0);
    position->addWidget(r.Edit, row++, 1);
  }
  position->setRowStretch(row, 1);

  FontEditor = InsertKivFontEditor(TabFont);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  PageControl1->setCurrentWidget(TabStyle);
  resize(380, 230);

  connect(CBStyle, &QComboBox::activated, this, [this] { StyleChange(); });
  connect(CBTransparent, &QCheckBox::clicked, this, [this] { TransparentClick(); });
  connect(BBrush, &QPushButton::clicked, this, [this] { BrushClick(); });
  connect(CBRound, &QCheckBox::clicked, this, [this] { RoundClick(); });
  connect(ETransparency, &QSpinBox::valueChanged, this, [this] { TransparencyChange(); });
  connect(MemoText, &QPlainTextEdit::textChanged, this, [this] { TextChange(); });
  connect(BEditText, &QPushButton::clicked, this, [this] { EditTextClick(); });
  connect(VertAlignButtons, &QButtonGroup::idClicked, this, [this] { VertAlignClick(); });
  connect(HorizAlignButtons, &QButtonGroup::idClicked, this, [this] { HorizAlignClick(); });
  for (QLineEdit* edit : {EX0, EY0, EX1, EY1})
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { PositionChange(edit); });
  connect(CBXYStyle, &QComboBox::activated, this, [this] { XYStyleChange(); });
}

void TChartShapeEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBStyle->setCurrentIndex(FSeries->Style());
  BShapeColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BShapeColor->GetColorProc = [series = FSeries] { return series->Brush()->Color(); };
  BShapePen->LinkPen(FSeries->Pen());
  CBTransparent->setChecked(FSeries->Transparent());
  BGradient->LinkGradient(FSeries->Gradient());
  ETransparency->setValue(FSeries->Transparency());
  CheckRound();
  CBRound->setChecked(FSeries->RoundRectangle());
  MemoText->setFont(FSeries->Font()->ToQFont());
  // The lines as they are, blanks included: only the break that ends the last one goes.
  QString text = QString::fromStdString(FSeries->Text()->Text());
  if (text.endsWith(u'\n')) text.chop(1);
  MemoText->setPlainText(text);
  VertAlignButtons->button(FSeries->VertAlign())->setChecked(true);
  for (int i = 0; i < 3; ++i)
    if (kHorizAlign[i] == FSeries->Alignment()) HorizAlignButtons->button(i)->setChecked(true);
  // Reading a corner of a series with fewer points would add points.
  const bool corners = FSeries->Count() == 2;
  EX0->setText(corners ? CornerText(FSeries->X0()) : QString());
  EY0->setText(corners ? CornerText(FSeries->Y0()) : QString());
  EX1->setText(corners ? CornerText(FSeries->X1()) : QString());
  EY1->setText(corners ? CornerText(FSeries->Y1()) : QString());
  CBXYStyle->setCurrentIndex(FSeries->XYStyle());
  FontEditor->RefreshControls(FSeries->Font());
}

void TChartShapeEditor::CheckRound() {
  TCustomAxisPanel* chart = FSeries ? FSeries->ParentChart() : nullptr;
  CBRound->setEnabled(CBStyle->currentIndex() == chasRectangle && !(chart && chart->View3D()));
}

void TChartShapeEditor::StyleChange() {
  if (Editable()) FSeries->SetStyle(TChartShapeStyle(CBStyle->currentIndex()));
  CheckRound();
}

void TChartShapeEditor::TransparentClick() {
  if (Editable()) FSeries->SetTransparent(CBTransparent->isChecked());
}

void TChartShapeEditor::BrushClick() {
  if (!FSeries) return;
  EditChartBrush(this, FSeries->Brush());
  BShapeColor->update();
}

void TChartShapeEditor::RoundClick() {
  if (Editable()) FSeries->SetRoundRectangle(CBRound->isChecked());
}

void TChartShapeEditor::TransparencyChange() {
  if (Editable()) FSeries->SetTransparency(ETransparency->value());
}

void TChartShapeEditor::TextChange() {
  if (!Editable()) return;
  TStringList lines;
  lines.SetText(MemoText->toPlainText().toStdString());
  FSeries->SetText(&lines);
  FSeries->Repaint();
}

void TChartShapeEditor::EditTextClick() {
  QString text = MemoText->toPlainText();
  if (KivEditStrings(this, text)) MemoText->setPlainText(text);
}

void TChartShapeEditor::VertAlignClick() {
  if (Editable()) FSeries->SetVertAlign(TKivVertAlign(VertAlignButtons->checkedId()));
}

void TChartShapeEditor::HorizAlignClick() {
  if (Editable()) FSeries->SetAlignment(kHorizAlign[HorizAlignButtons->checkedId()]);
}

void TChartShapeEditor::PositionChange(QLineEdit* edit) {
  double value = 0;
  if (!Editable() || !TryStrToFloat(edit->text().trimmed().toStdString(), value)) return;
  if (edit == EX0) FSeries->SetX0(value);
  if (edit == EY0) FSeries->SetY0(value);
  if (edit == EX1) FSeries->SetX1(value);
  if (edit == EY1) FSeries->SetY1(value);
}

void TChartShapeEditor::XYStyleChange() {
  if (Editable()) FSeries->SetXYStyle(TChartShapeXYStyle(CBXYStyle->currentIndex()));
}

void RegisterKivShapeEdiUnit() {
  RegisterClass(KIV_FORM_CLASS(TChartShapeEditor));
  RegisterEditorPage<TChartShape>(KIV_FORM_CLASS(TChartShapeEditor));
}

void UnRegisterKivShapeEdiUnit() {
  UnRegisterEditorPage<TChartShape>(KIV_FORM_CLASS(TChartShapeEditor));
  UnRegisterClass(KIV_FORM_CLASS(TChartShapeEditor));
}
