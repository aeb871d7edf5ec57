#include "KivFrameToolEditor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFiltersEditor.h"
#include "KivFilters.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivFrameTool.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {
QScrollBar* Bar(QWidget* parent, const char* name, int minimum, int maximum) {
  auto* bar = KivNamed(new QScrollBar(Qt::Horizontal, parent), name);
  bar->setRange(minimum, maximum);
  bar->setMinimumWidth(120);
  return bar;
}
}  // namespace

TFrameToolEditor::TFrameToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("FrameToolEditor");
  auto* layout = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);

  auto* format = KivNamed(new QWidget, "TabFormat");
  auto* grid = new QGridLayout(format);
  SBSize = Bar(format, "SBSize", 1, 300);
  LSize = KivNamed(new QLabel(format), "LSize");
  CBStyle = KivComboFlat(format, "CBStyle", {"Custom", "Metal", "Gold", "Silver", "Wood", "Cherry", "Modern", "Pine"});
  BBrowse = KivNamed(new QPushButton(QStringLiteral("&Browse..."), format), "BBrowse");
  BBrowse->setEnabled(false);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Filters..."), format), "Button1");
  CBResize = KivCheckBox(format, "CBResize", "&Resize Chart");
  CBResize->setChecked(true);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Size:", SBSize);
  grid->addWidget(LSize, 0, 2);
  KivAddBuddyRow(grid, 1, 0, "Label3", "Styl&e:", CBStyle);
  grid->addWidget(BBrowse, 1, 2);
  grid->addWidget(Button1, 2, 1);
  grid->addWidget(CBResize, 3, 0, 1, 3);
  PageControl1->addTab(format, QStringLiteral("Format"));

  auto* mat = KivNamed(new QWidget, "TabPaspartou");
  auto* matGrid = new QGridLayout(mat);
  SBPasSize = Bar(mat, "SBPasSize", 0, 100);
  LPasSize = KivNamed(new QLabel(mat), "LPasSize");
  Button2 = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), mat), "Button2");
  BBorder = KivNamed(new TButtonPen(mat), "BBorder");
  BBorder->setText(QStringLiteral("&Border..."));
  KivAddBuddyRow(matGrid, 0, 0, "Label2", "&Size:", SBPasSize);
  matGrid->addWidget(LPasSize, 0, 2);
  matGrid->addWidget(Button2, 1, 1);
  matGrid->addWidget(BBorder, 2, 1);
  PageControl1->addTab(mat, QStringLiteral("Paspartou"));

  auto* colors = KivNamed(new QWidget, "TabColor");
  auto* colorsLayout = new QVBoxLayout(colors);
  CBChangeColor = KivCheckBox(colors, "CBChangeColor", "Change color");
  GroupColors = KivNamed(new QGroupBox(colors), "GroupColors");
  auto* rgb = new QGridLayout(GroupColors);
  SBRed = Bar(GroupColors, "SBRed", -255, 255);
  SBGreen = Bar(GroupColors, "SBGreen", -255, 255);
  SBBlue = Bar(GroupColors, "SBBlue", -255, 255);
  LRed = KivNamed(new QLabel(QStringLiteral("0"), GroupColors), "LRed");
  LGreen = KivNamed(new QLabel(QStringLiteral("0"), GroupColors), "LGreen");
  LBlue = KivNamed(new QLabel(QStringLiteral("0"), GroupColors), "LBlue");
  rgb->addWidget(SBRed, 0, 0);
  rgb->addWidget(LRed, 0, 1);
  rgb->addWidget(SBGreen, 1, 0);
  rgb->addWidget(LGreen, 1, 1);
  rgb->addWidget(SBBlue, 2, 0);
  rgb->addWidget(LBlue, 2, 1);
  colorsLayout->addWidget(CBChangeColor);
  colorsLayout->addWidget(GroupColors);
  PageControl1->addTab(colors, QStringLiteral("Color"));
  PageControl1->setCurrentIndex(0);

  auto editing = [this] { return FTool != nullptr && !FLoading; };
  connect(SBSize, &QScrollBar::valueChanged, this, [=, this](int v) {
    LSize->setText(QString::number(v));
    if (editing()) FTool->SetSize(v);
  });
  connect(CBStyle, &QComboBox::activated, this, [=, this](int i) {
    BBrowse->setEnabled(i == 0);
    if (editing() && i >= 0) FTool->SetStyle(i);
  });
  connect(BBrowse, &QPushButton::clicked, this, [this] {
    if (FTool == nullptr) return;
    const QString file = KivGetPictureFileName(this);
    if (file.isEmpty() || !FTool->Frame()->LoadFromFile(file)) return;
    FTool->SetStyle(0);
    FTool->Repaint();
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FTool == nullptr || !ShowFiltersEditor(this, FTool->Frame())) return;
    FTool->Repaint();
    RefreshColors();
  });
  connect(CBResize, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->SetResizeChart(v);
  });
  connect(SBPasSize, &QScrollBar::valueChanged, this, [=, this](int v) {
    LPasSize->setText(QString::number(v));
    if (editing()) FTool->SetPaspartou(v);
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    if (FTool) EditChartBrush(this, FTool->Brush());
  });
  connect(CBChangeColor, &QCheckBox::clicked, this, [=, this](bool on) {
    GroupColors->setEnabled(on);
    if (!editing()) return;
    TColorFilter* filter = ColorFilter();
    if (filter == nullptr && on) filter = FTool->Frame()->GetFilters()->Add<TColorFilter>();
    if (filter != nullptr) filter->Enabled = on;
    FTool->Repaint();
  });
  ColorChanged(SBRed, LRed, &TColorFilter::Red);
  ColorChanged(SBGreen, LGreen, &TColorFilter::Green);
  ColorChanged(SBBlue, LBlue, &TColorFilter::Blue);
}

void TFrameToolEditor::ColorChanged(QScrollBar* bar, QLabel* label, int TColorFilter::*amount) {
  connect(bar, &QScrollBar::valueChanged, this, [=, this](int v) {
    label->setText(QString::number(v));
    if (FTool == nullptr || FLoading) return;
    if (TColorFilter* filter = ColorFilter()) {
      filter->*amount = v;
      FTool->Repaint();
    }
  });
}

void TFrameToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

TColorFilter* TFrameToolEditor::ColorFilter() const {
  TFilterItems* filters = FTool ? FTool->Frame()->FiltersIfAny() : nullptr;
  if (filters == nullptr) return nullptr;
  for (int i = 0; i < filters->Count(); ++i)
    if (auto* f = dynamic_cast<TColorFilter*>(filters->Items(i))) return f;
  return nullptr;
}

void TFrameToolEditor::RefreshColors() {
  auto loading = sysutils::ScopedAssign(FLoading, true);
  TColorFilter* filter = ColorFilter();
  const bool on = filter != nullptr && filter->Enabled;
  CBChangeColor->setChecked(on);
  GroupColors->setEnabled(on);
  SBRed->setValue(filter ? filter->Red : 0);
  SBGreen->setValue(filter ? filter->Green : 0);
  SBBlue->setValue(filter ? filter->Blue : 0);
  LRed->setText(QString::number(SBRed->value()));
  LGreen->setText(QString::number(SBGreen->value()));
  LBlue->setText(QString::number(SBBlue->value()));
}

void TFrameToolEditor::FormShow() {
  FTool = Edited();
  if (FTool == nullptr) return;
  {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    CBStyle->setCurrentIndex(FTool->Style());
    BBrowse->setEnabled(FTool->Style() == 0);
    SBSize->setValue(FTool->Size());
    LSize->setText(QString::number(FTool->Size()));
    SBPasSize->setValue(FTool->Paspartou());
    LPasSize->setText(QString::number(FTool->Paspartou()));
    BBorder->LinkPen(FTool->Pen());
  }
  RefreshColors();
}

void RegisterKivFrameToolEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TFrameToolEditor));
  RegisterEditorPage<TFrameTool>(KIV_FORM_CLASS(TFrameToolEditor));
}

void UnRegisterKivFrameToolEditorUnit() {
  UnRegisterEditorPage<TFrameTool>(KIV_FORM_CLASS(TFrameToolEditor));
  UnRegisterClass(KIV_FORM_CLASS(TFrameToolEditor));
}
