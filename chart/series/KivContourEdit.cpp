#include "KivContourEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>

#include "FloatText.h"
#include "Graphics.h"
#include "KivButtons.h"
#include "KivChart.h"
#include "KivContour.h"
#include "KivEdiSeri.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivGriEd.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivSeriesUnits.h"

TContourSeriesEditor::TContourSeriesEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("ContourSeriesEditor");
  KivSetDialogForm(this);
  auto* layout = new QGridLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1, 0, 0);

  QWidget* options = KivAddSheet(PageControl1, "TabSheet1", "Options");
  auto* o = new QGridLayout(options);
  Button2 = KivNamed(new TButtonPen(options), "Button2");
  Button2->setText(QStringLiteral("&Pen..."));
  CBColorEach = KivCheckBox(options, "CBColorEach", "&Color Each");
  CBSmooth = KivCheckBox(options, "CBSmooth", "&Smooth");
  CBInterpolate = KivCheckBox(options, "CBInterpolate", "&Interpolate");
  CBFill = KivCheckBox(options, "CBFill", "&Filled");
  Edit3 = KivSpinEdit(options, "Edit3", "UDTransp", 0, 100, 5);
  BFrame = KivNamed(new TButtonPen(options), "BFrame");
  BFrame->setText(QStringLiteral("&Frame..."));
  o->addWidget(Button2, 0, 0);
  o->addWidget(CBColorEach, 1, 0);
  o->addWidget(CBSmooth, 2, 0);
  o->addWidget(CBInterpolate, 2, 1);
  o->addWidget(CBFill, 3, 0);
  KivAddBuddyRow(o, 4, 0, "Label7", "&Transparency:", Edit3);
  o->addWidget(BFrame, 5, 0);
  o->setRowStretch(6, 1);

  QWidget* levels = KivAddSheet(PageControl1, "TabSheet2", "Levels");
  auto* l = new QGridLayout(levels);
  CBAutoLevels = KivCheckBox(levels, "CBAutoLevels", "&Automatic");
  SENum = KivSpinEdit(levels, "SENum", "UDNum", 1, 150);
  auto* group = KivNamed(new QGroupBox(QStringLiteral("Level:"), levels), "GroupBox1");
  ELevel = KivSpinEdit(group, "ELevel", "UDLevel", 0, 0);
  SBLevel = KivNamed(new QScrollBar(Qt::Horizontal, group), "SBLevel");
  auto* g = new QGridLayout(group);
  KivAddBuddyRow(g, 0, 0, "Label1", "&Index:", ELevel);
  g->addWidget(SBLevel, 0, 2);
  SHColor = KivNamed(new QPushButton(levels), "SHColor");
  SHColor->setFlat(true);
  SHColor->setAutoFillBackground(true);
  EValue = KivNamed(new QLineEdit(levels), "EValue");
  BLevelPen = KivNamed(new TButtonPen(levels), "BLevelPen");
  BLevelPen->setText(QStringLiteral("P&en..."));
  cbDefaultPen = KivCheckBox(levels, "cbDefaultPen", "&Default");
  CBEmpty = KivCheckBox(levels, "CBEmpty", "&Empty");
  l->addWidget(CBAutoLevels, 0, 0);
  KivAddBuddyRow(l, 1, 0, "Label4", "&Number:", SENum);
  l->addWidget(group, 2, 0, 1, 3);
  l->addWidget(SHColor, 3, 0);
  KivAddBuddyRow(l, 4, 0, "Label3", "&Up to Value:", EValue);
  l->addWidget(BLevelPen, 5, 0);
  l->addWidget(cbDefaultPen, 5, 1);
  l->addWidget(CBEmpty, 6, 0);
  l->setRowStretch(7, 1);

  QWidget* marks = KivAddSheet(PageControl1, "TabSheet3", "Marks");
  auto* m = new QGridLayout(marks);
  CBMarks = KivCheckBox(marks, "CBMarks", "&Visible");
  CBMarksSegments = KivCheckBox(marks, "CBMarksSegments", "At &segments");
  CBMarksColor = KivCheckBox(marks, "CBMarksColor", "&Font Color level");
  BMarksColor = KivNamed(new TButtonColor(marks), "BMarksColor");
  BMarksColor->setText(QStringLiteral("&Color..."));
  Edit1 = KivSpinEdit(marks, "Edit1", "UDDensity", 1, 1000);
  Edit2 = KivSpinEdit(marks, "Edit2", "UDMargin", -100, 10000);
  CBOverlap = KivCheckBox(marks, "CBOverlap", "Anti overlap");
  m->addWidget(CBMarks, 0, 0);
  m->addWidget(CBMarksSegments, 1, 0);
  m->addWidget(CBMarksColor, 2, 0);
  m->addWidget(BMarksColor, 2, 1);
  KivAddBuddyRow(m, 3, 0, "Label5", "&Density:", Edit1);
  KivAddBuddyRow(m, 4, 0, "Label6", "&Margin:", Edit2);
  m->addWidget(CBOverlap, 5, 0);
  m->setRowStretch(6, 1);

  TabPointer = KivAddSheet(PageControl1, "TabSheet4", "Pointer");

  QWidget* position = KivAddSheet(PageControl1, "TabSheet5", "Position");
  auto* p = new QGridLayout(position);
  SEYPos = KivNamed(new QLineEdit(position), "SEYPos");
  CBYPosLevel = KivCheckBox(position, "CBYPosLevel", "Levels p&osition");
  CBBottom = KivCheckBox(position, "CBBottom", "At Bottom");
  KivAddBuddyRow(p, 0, 0, "Label2", "&Vertical Position:", SEYPos);
  p->addWidget(CBYPosLevel, 1, 0);
  p->addWidget(CBBottom, 2, 0);
  p->setRowStretch(3, 1);
  Connect();
}

TContourSeriesEditor::~TContourSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FGrid3DForm);
}

void TContourSeriesEditor::Connect() {
  connect(CBColorEach, &QCheckBox::clicked, this, [this](bool on) {
    if (!Editable()) return;
    FSeries->SetColorEachPoint(on);
    FSeries->CreateAutoLevels();
    ShowLevel(ELevel->value());
  });
  connect(CBSmooth, &QCheckBox::clicked, this, [this](bool on) {
    if (!Editable()) return;
    FSeries->Smoothing()->SetActive(on);
    CBInterpolate->setEnabled(on);
  });
  connect(CBInterpolate, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->Smoothing()->SetInterpolate(on);
  });
  connect(CBFill, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->Brush()->SetStyle(on ? bsSolid : bsClear);
  });
  connect(Edit3, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable() && isVisible()) FSeries->SetTransparency(v);
  });
  connect(CBAutoLevels, &QCheckBox::clicked, this, [this](bool on) {
    if (!Editable()) return;
    FSeries->SetAutomaticLevels(on);
    if (on) FSeries->CreateAutoLevels();
    RefreshLevelRange();
  });
  connect(SENum, &QSpinBox::valueChanged, this, [this](int v) {
    if (!Editable()) return;
    FSeries->SetNumLevels(v);
    FSeries->CreateAutoLevels();
    RefreshLevelRange();
  });
  connect(ELevel, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FLoading) ShowLevel(v);
  });
  connect(SBLevel, &QScrollBar::valueChanged, this, [this](int v) {
    if (!FLoading) ShowLevel(v);
  });
  connect(SHColor, &QPushButton::clicked, this, [this] { LevelColorClick(); });
  connect(EValue, &QLineEdit::textEdited, this, [this](const QString& text) {
    TContourLevel* level = CurrentLevel();
    if (!Editable() || level == nullptr) return;
    double value;
    if (TryStrToFloat(text.toStdString(), value)) level->SetUpToValue(value);
  });
  // Pressing links the level's own pen (made now if needed) before the pen dialog opens.
  connect(BLevelPen, &QPushButton::pressed, this, [this] {
    if (TContourLevel* level = CurrentLevel(); Editable() && level != nullptr) BLevelPen->LinkPen(level->Pen());
  });
  connect(BLevelPen, &QPushButton::clicked, this, [this] {
    // The pen button edits the level's own pen; the level colour then follows the pen.
    TContourLevel* level = CurrentLevel();
    if (!Editable() || level == nullptr) return;
    if (level->Pen()->Color() != level->Color()) level->SetColor(level->Pen()->Color());
    ShowLevel(ELevel->value());
  });
  connect(cbDefaultPen, &QCheckBox::clicked, this, [this](bool on) {
    TContourLevel* level = CurrentLevel();
    if (!Editable() || level == nullptr) return;
    if (on)
      level->SetPen(nullptr);
    else
      level->Pen();
    ShowLevel(ELevel->value());
  });
  connect(CBEmpty, &QCheckBox::clicked, this, [this](bool on) {
    TContourLevel* level = CurrentLevel();
    if (!Editable() || level == nullptr) return;
    level->SetColor(on ? clNone : clDefault);
    ShowLevel(ELevel->value());
  });
  connect(CBMarks, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->Marks()->SetVisible(on);
  });
  connect(CBMarksSegments, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->ContourMarks()->SetAtSegments(on);
  });
  connect(CBMarksColor, &QCheckBox::clicked, this, [this](bool on) {
    if (!Editable()) return;
    FSeries->ContourMarks()->SetColorLevel(on);
    BMarksColor->setEnabled(!on);
  });
  connect(Edit1, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable()) FSeries->ContourMarks()->SetDensity(v);
  });
  connect(Edit2, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable()) FSeries->ContourMarks()->SetMargin(v);
  });
  connect(CBOverlap, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->ContourMarks()->SetAntiOverlap(on);
  });
  connect(SEYPos, &QLineEdit::textEdited, this, [this](const QString& text) {
    // A half-typed number stays in the box without changing the series.
    double value;
    if (Editable() && TryStrToFloat(text.toStdString(), value)) FSeries->SetYPosition(value);
    RefreshBottom();
  });
  connect(CBYPosLevel, &QCheckBox::clicked, this, [this](bool on) {
    if (!Editable()) return;
    FSeries->SetYPositionLevel(on);
    SEYPos->setEnabled(!on);
  });
  connect(CBBottom, &QCheckBox::clicked, this, [this](bool on) {
    if (!Editable() || !on) return;
    FSeries->SetYPosition(FSeries->MinYValue());
    FLoading = true;
    SEYPos->setText(QString::fromStdString(FloatToStr(FSeries->YPosition())));
    FLoading = false;
    RefreshBottom();
  });
}

void TContourSeriesEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TContourSeriesEditor::FormShow() {
  FSeries = Edited();
  if (!FSeries) return;
  FLoading = true;
  Button2->LinkPen(FSeries->Pen());
  BFrame->LinkPen(FSeries->Frame());
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  CBSmooth->setChecked(FSeries->Smoothing()->Active());
  CBInterpolate->setChecked(FSeries->Smoothing()->Interpolate());
  CBInterpolate->setEnabled(FSeries->Smoothing()->Active());
  CBFill->setChecked(FSeries->Brush()->Style() != bsClear);
  Edit3->setValue(FSeries->Transparency());
  CBAutoLevels->setChecked(FSeries->AutomaticLevels());
  SENum->setValue(std::clamp(FSeries->NumLevels(), 1, 150));
  CBMarks->setChecked(FSeries->Marks()->Visible());
  CBMarksSegments->setChecked(FSeries->ContourMarks()->AtSegments());
  CBMarksColor->setChecked(FSeries->ContourMarks()->ColorLevel());
  BMarksColor->LinkProperty(FSeries->Marks()->Font(), QStringLiteral("Color"));
  BMarksColor->setEnabled(!FSeries->ContourMarks()->ColorLevel());
  Edit1->setValue(FSeries->ContourMarks()->Density());
  Edit2->setValue(FSeries->ContourMarks()->Margin());
  CBOverlap->setChecked(FSeries->ContourMarks()->AntiOverlap());
  SEYPos->setText(QString::fromStdString(FloatToStr(FSeries->YPosition())));
  CBYPosLevel->setChecked(FSeries->YPositionLevel());
  SEYPos->setEnabled(!FSeries->YPositionLevel());
  FLoading = false;
  RefreshBottom();
  if (!FPointerPage) {
    FPointerPage = new TSeriesPointerEditor(TabPointer);
    AddFormTo(FPointerPage, TabPointer, FSeries->Pointer());
    KivTranslateControl(FPointerPage);
  }
  FPointerPage->FormShow();
  if (FGrid3DForm)
    FGrid3DForm->RefreshControls(FSeries);
  else
    FGrid3DForm = KivInsertGrid3DForm(this, FSeries);
  RefreshLevelRange();
}

TContourLevel* TContourSeriesEditor::CurrentLevel() const {
  if (FSeries == nullptr) return nullptr;
  const int index = ELevel->value();
  return index >= 0 && index < FSeries->Levels()->Count() ? FSeries->Levels()->Items(index) : nullptr;
}

void TContourSeriesEditor::RefreshLevelRange() {
  if (!FSeries) return;
  const bool automatic = FSeries->AutomaticLevels();
  SENum->setEnabled(automatic);
  CBColorEach->setEnabled(automatic);
  const int top = std::max(0, FSeries->NumLevels() - 1);
  FLoading = true;
  ELevel->setRange(0, top);
  SBLevel->setRange(0, top);
  FLoading = false;
  ShowLevel(std::min(ELevel->value(), top));
}

void TContourSeriesEditor::ShowLevel(int index) {
  if (!FSeries) return;
  const bool old = FLoading;
  FLoading = true;
  ELevel->setValue(index);
  SBLevel->setValue(index);
  TContourLevel* level = CurrentLevel();
  for (QWidget* w : std::initializer_list<QWidget*>{SHColor, EValue, BLevelPen, cbDefaultPen, CBEmpty})
    w->setEnabled(level != nullptr);
  if (level != nullptr) {
    TColor color = level->Color();
    if (color == clDefault)
      color = FSeries->ParentChart() ? FSeries->ParentChart()->GetDefaultColor(index) : clWhite;
    QPalette palette = SHColor->palette();
    palette.setColor(QPalette::Button, ColorToQColor(color));
    SHColor->setPalette(palette);
    EValue->setText(QString::fromStdString(FormatFloat("0.###", level->UpToValue())));
    // Showing the pen must not give the level a pen of its own.
    BLevelPen->LinkPen(level->DefaultPen() ? level->InternalPen() : level->Pen());
    cbDefaultPen->setChecked(level->DefaultPen());
    CBEmpty->setChecked(level->Color() == clNone);
  }
  FLoading = old;
}

void TContourSeriesEditor::RefreshBottom() {
  if (!FSeries) return;
  // Checked and locked while the plane already lies at the bottom.
  const bool atBottom = FSeries->YPosition() == FSeries->MinYValue();
  const bool old = FLoading;
  FLoading = true;
  CBBottom->setChecked(atBottom);
  CBBottom->setEnabled(!atBottom);
  FLoading = old;
}

void TContourSeriesEditor::LevelColorClick() {
  TContourLevel* level = CurrentLevel();
  if (!Editable() || level == nullptr) return;
  TColor color = level->InternalColor();
  if (!EditColorDialog(this, color)) return;
  level->SetColor(color);
  CBAutoLevels->setChecked(FSeries->AutomaticLevels());
  ShowLevel(ELevel->value());
}

void RegisterKivContourEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TContourSeriesEditor));
  RegisterEditorPage<TContourSeries>(KIV_FORM_CLASS(TContourSeriesEditor));
}

void UnRegisterKivContourEditUnit() {
  UnRegisterEditorPage<TContourSeries>(KIV_FORM_CLASS(TContourSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TContourSeriesEditor));
}
