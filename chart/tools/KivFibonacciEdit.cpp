#include "KivFibonacciEdit.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivEditorForms.h"
#include "KivFibonacci.h"
#include "KivFontEditor.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

namespace {
QGroupBox* PointGroup(QWidget* parent, const char* name, const char* caption, QLineEdit*& x, QLineEdit*& y,
                      const char* xName, const char* yName) {
  auto* group = KivNamed(new QGroupBox(QString::fromUtf8(caption), parent), name);
  auto* grid = new QGridLayout(group);
  x = KivNamed(new QLineEdit(group), xName);
  y = KivNamed(new QLineEdit(group), yName);
  KivAddBuddyRow(grid, 0, 0, "LabelX", "X:", x);
  KivAddBuddyRow(grid, 1, 0, "LabelY", "Y:", y);
  return group;
}
}  // namespace

TFibonacciEditor::TFibonacciEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("FibonacciEditor");
  auto* Panel2 = KivNamed(new QWidget(this), "Panel2");
  auto* top = new QVBoxLayout(Panel2);
  top->setContentsMargins(0, 0, 0, 0);
  RGStyle = KivRadioGroup(Panel2, "RGStyle", "Fibonacci &style:", RGStyleButtons, {"&Arcs", "&Fans"});
  // Two columns: the two styles side by side.
  static_cast<QBoxLayout*>(RGStyle->layout())->setDirection(QBoxLayout::LeftToRight);
  top->addWidget(RGStyle);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");

  QWidget* trend = KivAddSheet(PageControl1, "TabTrend", "Trendline");
  auto* trendGrid = new QGridLayout(trend);
  BTrendPen = KivNamed(new TButtonPen(trend), "BTrendPen");
  BTrendPen->setText(QStringLiteral("&Trend..."));
  KivRoomForSample(BTrendPen);
  trendGrid->addWidget(BTrendPen, 0, 0);
  trendGrid->addWidget(PointGroup(trend, "GBStart", "Start:", EXStart, EYStart, "EXStart", "EYStart"), 1, 0);
  trendGrid->addWidget(PointGroup(trend, "GBEnd", "End:", EXEnd, EYEnd, "EXEnd", "EYEnd"), 1, 1);
  trendGrid->setRowStretch(2, 1);

  QWidget* levels = KivAddSheet(PageControl1, "TabLevels", "Levels");
  auto* levelsGrid = new QGridLayout(levels);
  Button1 = KivNamed(new QPushButton(QStringLiteral("Add"), levels), "Button1");
  BRemoveLevel = KivNamed(new QPushButton(QStringLiteral("Remove"), levels), "BRemoveLevel");
  Button3 = KivNamed(new QPushButton(QStringLiteral("Reset"), levels), "Button3");
  GBLevels = KivNamed(new QGroupBox(QStringLiteral("&Level:"), levels), "GBLevels");
  auto* levelGrid = new QGridLayout(GBLevels);
  UDLevel = KivSpinEdit(GBLevels, "ELevel", "UDLevel", 0, 0);
  ELevelValue = KivNamed(new QLineEdit(GBLevels), "ELevelValue");
  ELevelValue->setReadOnly(true);
  BLevelPen = KivNamed(new TButtonPen(GBLevels), "BLevelPen");
  BLevelPen->setText(QStringLiteral("&Pen..."));
  KivRoomForSample(BLevelPen);
  levelGrid->addWidget(UDLevel, 0, 0);
  levelGrid->addWidget(ELevelValue, 0, 1);
  levelGrid->addWidget(BLevelPen, 1, 0, 1, 2);
  levelsGrid->addWidget(Button1, 0, 0);
  levelsGrid->addWidget(BRemoveLevel, 1, 0);
  levelsGrid->addWidget(Button3, 2, 0);
  levelsGrid->addWidget(GBLevels, 0, 1, 3, 1);
  levelsGrid->setRowStretch(3, 1);

  QWidget* labels = KivAddSheet(PageControl1, "TabLabels", "Labels");
  auto* labelsGrid = new QGridLayout(labels);
  CBLabels = KivCheckBox(labels, "CBLabels", "&Draw Labels");
  Button2 = KivNamed(new QPushButton(QStringLiteral("&Font..."), labels), "Button2");
  UDAngle = KivSpinEdit(labels, "EAngle", "UDAngle", 0, 360, 5);
  UDAngle->setWrapping(true);
  labelsGrid->addWidget(CBLabels, 0, 0, 1, 2);
  labelsGrid->addWidget(Button2, 1, 0);
  KivAddBuddyRow(labelsGrid, 2, 0, "LabelAngle", "A&ngle:", UDAngle);
  labelsGrid->setRowStretch(3, 1);

  auto* main = static_cast<QVBoxLayout*>(layout());
  main->insertWidget(1, Panel2);
  main->insertWidget(2, PageControl1, 1);

  auto editing = [this] { return FFibonacci != nullptr && !FLoading; };
  connect(RGStyleButtons, &QButtonGroup::idClicked, this, [=, this](int id) {
    if (editing()) FFibonacci->SetDrawStyle(TFibonacciStyle(id));
  });
  EditValue(EXStart, &TFibonacciTool::SetStartX);
  EditValue(EYStart, &TFibonacciTool::SetStartY);
  EditValue(EXEnd, &TFibonacciTool::SetEndX);
  EditValue(EYEnd, &TFibonacciTool::SetEndY);
  connect(Button1, &QPushButton::clicked, this, [=, this] {
    if (!editing()) return;
    FFibonacci->Levels()->Add<TFibonacciItem>();
    SelectLevel(FFibonacci->Levels()->Count() - 1);
  });
  connect(BRemoveLevel, &QPushButton::clicked, this, [=, this] {
    if (!editing() || FFibonacci->Levels()->Count() == 0) return;
    FFibonacci->Levels()->Delete(UDLevel->value());
    FFibonacci->Repaint();
    SelectLevel(UDLevel->value());
  });
  connect(Button3, &QPushButton::clicked, this, [=, this] {
    if (!editing()) return;
    FFibonacci->CreateDefaultLevels();
    FFibonacci->Repaint();
    SelectLevel(0);
  });
  connect(UDLevel, &QSpinBox::valueChanged, this, [this](int i) { ShowLevel(i); });
  connect(CBLabels, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FFibonacci->SetShowLabels(v);
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    if (FFibonacci) EditKivFontEx(this, FFibonacci->LabelsFont());
  });
  connect(UDAngle, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing() && isVisible()) FFibonacci->SetLabelsAngle(v);
  });
}

void TFibonacciEditor::EditValue(QLineEdit* edit, void (TFibonacciTool::*set)(double)) {
  connect(edit, &QLineEdit::textChanged, this, [=, this](const QString& text) {
    if (FFibonacci == nullptr || FLoading || !isVisible()) return;
    double v = 0;
    if (TryStrToFloat(text.trimmed().toStdString(), v)) (FFibonacci->*set)(v);
  });
}

void TFibonacciEditor::ShowLevel(int index) {
  if (FFibonacci == nullptr || index < 0 || index >= FFibonacci->Levels()->Count()) return;
  TFibonacciItem* level = FFibonacci->Levels()->Get(index);
  ELevelValue->setText(KivFloatText(level->Value()));
  BLevelPen->LinkPen(level->Pen());
}

void TFibonacciEditor::SelectLevel(int index) {
  const int count = FFibonacci ? FFibonacci->Levels()->Count() : 0;
  GBLevels->setEnabled(count > 0);
  BRemoveLevel->setEnabled(count > 0);
  const QSignalBlocker quiet(UDLevel);
  UDLevel->setMaximum(std::max(0, count - 1));
  UDLevel->setValue(std::min(UDLevel->maximum(), index));
  if (count > 0) {
    ShowLevel(UDLevel->value());
  } else {
    ELevelValue->clear();
    BLevelPen->LinkPen(nullptr);
  }
}

void TFibonacciEditor::FormShow() {
  TSeriesToolEditor::FormShow();
  FFibonacci = Edited();
  if (FFibonacci == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  RGStyleButtons->button(FFibonacci->DrawStyle())->setChecked(true);
  BTrendPen->LinkPen(FFibonacci->TrendPen());
  EXStart->setText(KivFloatText(FFibonacci->StartX()));
  EYStart->setText(KivFloatText(FFibonacci->StartY()));
  EXEnd->setText(KivFloatText(FFibonacci->EndX()));
  EYEnd->setText(KivFloatText(FFibonacci->EndY()));
  CBLabels->setChecked(FFibonacci->ShowLabels());
  UDAngle->setValue(FFibonacci->LabelsAngle());
  SelectLevel(0);
}

void RegisterKivFibonacciEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TFibonacciEditor));
  RegisterEditorPage<TFibonacciTool>(KIV_FORM_CLASS(TFibonacciEditor));
}

void UnRegisterKivFibonacciEditUnit() {
  UnRegisterEditorPage<TFibonacciTool>(KIV_FORM_CLASS(TFibonacciEditor));
  UnRegisterClass(KIV_FORM_CLASS(TFibonacciEditor));
}
