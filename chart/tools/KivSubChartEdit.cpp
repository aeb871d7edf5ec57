#include "KivSubChartEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivConst.h"
#include "KivEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivSubChart.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

namespace {
// Unnamed charts are listed, and new ones proposed, under this word and a number. It stays the
// same in every language: the proposal becomes a component name, which must be an identifier.
const QString kChartWord = QStringLiteral("Chart");

// Asks for a text; false when cancelled.
bool AskText(QWidget* parent, const QString& caption, const QString& prompt, QString& text) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(text);
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return false;
  text = dialog.textValue();
  return true;
}
}  // namespace

TSubChartEditor::TSubChartEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("SubChartEditor");
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  LBCharts = KivNamed(new QListWidget(this), "LBCharts");
  left->addWidget(LBCharts, 1);
  auto* arrows = new QHBoxLayout;
  BUp = KivNamed(new QPushButton(this), "BUp");
  BDown = KivNamed(new QPushButton(this), "BDown");
  KivSetArrowGlyphs(BUp, BDown);
  arrows->addWidget(BUp);
  arrows->addWidget(BDown);
  left->addLayout(arrows);
  BAdd = KivNamed(new QPushButton(QStringLiteral("&Add..."), this), "BAdd");
  BDelete = KivNamed(new QPushButton(QStringLiteral("&Delete"), this), "BDelete");
  BRename = KivNamed(new QPushButton(QStringLiteral("&Rename..."), this), "BRename");
  left->addWidget(BAdd);
  left->addWidget(BDelete);
  left->addWidget(BRename);
  layout->addLayout(left);

  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1, 1);
  TabPosition = KivAddSheet(PageControl1, "TabPosition", "Position");
  auto* grid = new QGridLayout(TabPosition);
  UDLeft = KivSpinEdit(TabPosition, "Edit1", "UDLeft", -32767, 32767);
  UDTop = KivSpinEdit(TabPosition, "Edit2", "UDTop", -32767, 32767);
  UDWidth = KivSpinEdit(TabPosition, "Edit3", "UDWidth", 0, 32767);
  UDHeight = KivSpinEdit(TabPosition, "Edit4", "UDHeight", 0, 32767);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Left:", UDLeft);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Top:", UDTop);
  KivAddBuddyRow(grid, 2, 0, "Label3", "&Width:", UDWidth);
  KivAddBuddyRow(grid, 3, 0, "Label4", "&Height:", UDHeight);
  CBTransp = KivCheckBox(TabPosition, "CBTransp", "Tr&ansparent");
  grid->addWidget(CBTransp, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  TabChart = KivAddSheet(PageControl1, "TabChart", "Chart");
  new QVBoxLayout(TabChart);
  PageControl1->setCurrentWidget(TabPosition);

  connect(LBCharts, &QListWidget::currentRowChanged, this, [this] {
    if (!FLoading) ShowEntry();
  });
  connect(BUp, &QPushButton::clicked, this, [this] { MoveClick(-1); });
  connect(BDown, &QPushButton::clicked, this, [this] { MoveClick(1); });
  connect(BAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(BDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(BRename, &QPushButton::clicked, this, [this] { RenameClick(); });
  const std::pair<QSpinBox*, void (TSubChart::*)(int)> bounds[] = {{UDLeft, &TSubChart::SetLeft},
                                                                   {UDTop, &TSubChart::SetTop},
                                                                   {UDWidth, &TSubChart::SetWidth},
                                                                   {UDHeight, &TSubChart::SetHeight}};
  for (const auto& [spin, set] : bounds)
    connect(spin, &QSpinBox::valueChanged, this, [this, set = set](int v) {
      if (FLoading || !isVisible()) return;
      if (TSubChart* entry = Current()) (entry->*set)(v);
    });
  connect(CBTransp, &QCheckBox::clicked, this, [this](bool transparent) {
    TSubChart* entry = Current();
    if (!entry) return;
    TInnerChart* chart = entry->GetChart();
    if (transparent) {
      chart->SetColor(clNone);
      chart->GetGradient()->SetVisible(false);
    } else {
      chart->SetColor(clBtnFace);
    }
  });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->currentWidget() == TabChart && ChartEditor) {
      ChartEditor->show();
      if (ChartEditor->Editor()) ChartEditor->Editor()->show();
    }
  });
}

void TSubChartEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TSubChartEditor::FormShow() {
  FTool = Edited();
  FillList(FTool && FTool->Charts()->Count() ? 0 : -1);
}

QString TSubChartEditor::LineText(TSubChart* entry) {
  const std::string& name = entry->GetChart()->Name();
  if (!name.empty()) return QString::fromStdString(name);
  return kChartWord + QString::number(entry->Index() + 1);
}

TSubChart* TSubChartEditor::Current() const {
  const int row = LBCharts->currentRow();
  if (!FTool || row < 0 || row >= FTool->Charts()->Count()) return nullptr;
  return FTool->Charts()->Get(row);
}

void TSubChartEditor::FillList(int select) {
  {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    LBCharts->clear();
    if (FTool)
      for (int i = 0; i < FTool->Charts()->Count(); ++i) LBCharts->addItem(LineText(FTool->Charts()->Get(i)));
    LBCharts->setCurrentRow(select);
  }
  ShowEntry();
}

void TSubChartEditor::ShowEntry() {
  TSubChart* entry = Current();
  if (entry) {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    TInnerChart* chart = entry->GetChart();
    UDLeft->setValue(chart->Left());
    UDTop->setValue(chart->Top());
    UDWidth->setValue(chart->Width());
    UDHeight->setValue(chart->Height());
    CBTransp->setChecked(chart->Color() == clNone);
    // The chart editor of the selected entry, without its tree of chart parts.
    delete ChartEditor;
    ChartEditor = new TChartEditorPanel(TabChart);
    ChartEditor->setObjectName(QStringLiteral("ChartEditor"));
    ChartEditor->Editor()->SetTreeMode(false);
    TabChart->layout()->addWidget(ChartEditor);
    ChartEditor->SetChart(chart);
  } else {
    delete ChartEditor;
    ChartEditor = nullptr;
  }
  EnableControls();
}

void TSubChartEditor::EnableControls() {
  const bool any = LBCharts->count() > 0;
  const int row = LBCharts->currentRow();
  const bool selected = row >= 0;
  PageControl1->setEnabled(any);
  PageControl1->setTabVisible(PageControl1->indexOf(TabPosition), any);
  PageControl1->setTabVisible(PageControl1->indexOf(TabChart), any);
  for (QWidget* w : {static_cast<QWidget*>(UDLeft), static_cast<QWidget*>(UDTop), static_cast<QWidget*>(UDWidth),
                     static_cast<QWidget*>(UDHeight), static_cast<QWidget*>(CBTransp)})
    w->setEnabled(any);
  BDelete->setEnabled(selected);
  BRename->setEnabled(selected);
  BUp->setEnabled(selected && row > 0);
  BDown->setEnabled(selected && row < LBCharts->count() - 1);
}

void TSubChartEditor::AddClick() {
  if (!FTool) return;
  QString name = kChartWord + QString::number(FTool->Charts()->Count() + 1);
  if (!AskText(this, KivMsg_NewChart, KivMsg_ChartName, name)) return;
  FTool->Charts()->AddChart(name);
  FillList(FTool->Charts()->Count() - 1);
}

void TSubChartEditor::DeleteClick() {
  TSubChart* entry = Current();
  if (!entry || !KivYesNoDelete(LineText(entry), this)) return;
  const int row = LBCharts->currentRow();
  delete ChartEditor;
  ChartEditor = nullptr;
  delete entry;
  FTool->Repaint();
  FillList(std::min(row, FTool->Charts()->Count() - 1));
}

void TSubChartEditor::RenameClick() {
  TSubChart* entry = Current();
  if (!entry) return;
  QString name = LineText(entry);
  if (!AskText(this, KivMsg_RenameChart, KivMsg_NewName, name)) return;
  entry->GetChart()->SetName(name.toStdString());
  LBCharts->currentItem()->setText(LineText(entry));
}

void TSubChartEditor::MoveClick(int delta) {
  const int row = LBCharts->currentRow();
  if (!FTool || row < 0) return;
  const int other = row + delta;
  if (other < 0 || other >= FTool->Charts()->Count()) return;
  FTool->Charts()->Exchange(row, other);
  FTool->Repaint();
  FillList(other);
}

void RegisterKivSubChartEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSubChartEditor));
  RegisterEditorPage<TSubChartTool>(KIV_FORM_CLASS(TSubChartEditor));
}

void UnRegisterKivSubChartEditUnit() {
  UnRegisterEditorPage<TSubChartTool>(KIV_FORM_CLASS(TSubChartEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSubChartEditor));
}
