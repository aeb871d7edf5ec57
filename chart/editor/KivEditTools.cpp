#include "KivEditTools.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "KivEditChar.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivProcs.h"
#include "KivToolsGallery.h"
#include "ModalDialog.h"

TFormKivTools::TFormKivTools(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormKivTools"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  BAdd = KivNamed(new QPushButton("&Add...", this), "BAdd");
  BAdd->setToolTip("Add");
  BDelete = KivNamed(new QPushButton("&Delete", this), "BDelete");
  BDelete->setToolTip("Remove");
  SBClone = KivNamed(new QToolButton(this), "SBClone");
  SBClone->setText("+");
  SBClone->setToolTip("Clone");
  CBActive = KivCheckBox(this, "CBActive", "A&ctive");
  CBShowEditor = KivCheckBox(this, "CBShowEditor", "Show in this editor");
  CBShowEditor->hide();
  BMoveUp = KivNamed(new QToolButton(this), "BMoveUp");
  BMoveDown = KivNamed(new QToolButton(this), "BMoveDown");
  KivSetArrowGlyphs(BMoveUp, BMoveDown);
  top->addWidget(BAdd);
  top->addWidget(BDelete);
  top->addWidget(SBClone);
  top->addWidget(CBActive);
  top->addWidget(CBShowEditor);
  top->addStretch(1);
  top->addWidget(BMoveUp);
  top->addWidget(BMoveDown);
  outer->addLayout(top);
  auto* body = FBody = new QHBoxLayout;
  LBTools = KivNamed(new QListWidget(this), "LBTools");
  LBTools->setFixedWidth(100);
  KivSetToolDrawing(LBTools, [this](int i) { return ToolAt(i); });
  PanelToolEditor = KivNamed(new QWidget(this), "PanelToolEditor");
  new QVBoxLayout(PanelToolEditor);
  PanelToolEditor->layout()->setContentsMargins(0, 0, 0, 0);
  body->addWidget(LBTools);
  body->addWidget(PanelToolEditor, 1);
  outer->addLayout(body, 1);
  PBottom = KivNamed(new QWidget(this), "PBottom");
  PBottom->setFixedHeight(24);
  LabelBottom = KivNamed(new QLabel(PBottom), "LabelBottom");
  new QHBoxLayout(PBottom);
  PBottom->layout()->addWidget(LabelBottom);
  PBottom->hide();
  outer->addWidget(PBottom);

  connect(LBTools, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) LBToolsClick();
  });
  connect(BAdd, &QPushButton::clicked, this, [this] { BAddClick(); });
  connect(BDelete, &QPushButton::clicked, this, [this] { BDeleteClick(); });
  connect(SBClone, &QToolButton::clicked, this, [this] { SBCloneClick(); });
  connect(BMoveUp, &QToolButton::clicked, this, [this] { BMoveUpClick(); });
  connect(BMoveDown, &QToolButton::clicked, this, [this] { BMoveDownClick(); });
  connect(CBActive, &QCheckBox::clicked, this, [this] { CBActiveClick(); });
  connect(CBShowEditor, &QCheckBox::clicked, this, [this] { CBShowEditorClick(); });
}

TFormKivTools::~TFormKivTools() {
  DeleteForm();
}

void TFormKivTools::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FShown) FormShow();
}

TCustomChart* TFormKivTools::Chart() const {
  return FTools ? dynamic_cast<TCustomChart*>(FTools->Chart()) : nullptr;
}

void TFormKivTools::FormShow() {
  FShown = true;
  if (!FTools) {
    if (auto* chart = KivFormTagged<TCustomAxisPanel>(this)) FTools = chart->Tools();
  }
  const bool designing = Chart() && Chart()->HasState(csDesigning);
  CBShowEditor->setVisible(designing);
  CBShowEditor->setEnabled(!designing);
  PBottom->setVisible(designing);
  FillAndSet();
  KivTranslateControl(this);
}

TKivCustomTool* TFormKivTools::ToolAt(int index) const {
  const QListWidgetItem* item = LBTools->item(index);
  return item ? static_cast<TKivCustomTool*>(KivListObject(LBTools, index)) : nullptr;
}

TKivCustomTool* TFormKivTools::CurrentTool() const {
  return ToolAt(LBTools->currentRow());
}

void TFormKivTools::FillTools() {
  LabelBottom->clear();
  const QSignalBlocker block(LBTools);
  LBTools->clear();
  if (FTools)
    for (TKivCustomTool* tool : *FTools)
      if (tool->HasState(csDesigning) || tool->ShowInEditor()) KivListAddObject(LBTools, tool->Description(), tool);
  const bool any = LBTools->count() > 0;
  for (QWidget* w : {static_cast<QWidget*>(CBActive), static_cast<QWidget*>(BDelete), static_cast<QWidget*>(SBClone)})
    w->setEnabled(any);
  if (CBShowEditor->isVisibleTo(this)) CBShowEditor->setEnabled(any);
}

void TFormKivTools::FillAndSet() {
  FillTools();
  if (LBTools->count() > 0) {
    {
      const QSignalBlocker block(LBTools);
      LBTools->setCurrentRow(0);
    }
    LBToolsClick();
  } else {
    EnableButtons();
  }
}

void TFormKivTools::Reload() {
  if (!FTools) return;
  if (LBTools->count() != FTools->Count()) FillAndSet();
  if (LBTools->currentRow() >= 0) LBToolsClick();
}

void TFormKivTools::EnableButtons() {
  const int row = LBTools->currentRow();
  const bool any = row >= 0 && LBTools->count() > 0;
  BDelete->setEnabled(any);
  SBClone->setEnabled(any);
  CBActive->setEnabled(any);
  BMoveUp->setEnabled(any && row > 0);
  BMoveDown->setEnabled(any && row < LBTools->count() - 1);
}

void TFormKivTools::ReparentEditorPanel() {
  if (PanelToolEditor->parentWidget() == this) return;
  PanelToolEditor->setParent(this);
  FBody->addWidget(PanelToolEditor, 1);
  PanelToolEditor->show();
}

void TFormKivTools::DeleteForm() {
  delete FEditor;
  FEditor = nullptr;
}

bool TFormKivTools::SelectTool(TKivCustomTool* tool) {
  for (int i = 0; i < LBTools->count(); ++i)
    if (ToolAt(i) == tool) {
      {
        const QSignalBlocker block(LBTools);
        LBTools->setCurrentRow(i);
      }
      LBToolsClick();
      return true;
    }
  return false;
}

void TFormKivTools::Choose(TKivCustomTool* tool) {
  {
    const QSignalBlocker block(CBActive);
    CBActive->setChecked(tool->Active());
  }
  DeleteForm();
  const TKivFormClass* pageClass = KivGetFormClass(tool->EditorClass());
  if (QWidget* page = pageClass ? pageClass->CreateForm(this) : nullptr) {
    KivTranslateControl(page);
    FEditor = page;
    AddFormTo(page, PanelToolEditor, tool);
    PanelToolEditor->layout()->addWidget(page);
  }
  const bool designing = tool->HasState(csDesigning);
  CBShowEditor->setVisible(designing);
  if (designing) CBShowEditor->setChecked(tool->ShowInEditor());
  EnableButtons();
  if (PBottom->isVisibleTo(this))
    LabelBottom->setText(QString::fromStdString(tool->Name()) + " (" + QString::fromStdString(tool->ClassName()) + ")");
}

void TFormKivTools::LBToolsClick() {
  // A page that may not go yet (a running animation, say) keeps its tool chosen.
  if (FEditor && !KivFormCanClose(FEditor)) {
    const auto* kept = KivFormTagged<TKivCustomTool>(FEditor);
    for (int i = 0; i < LBTools->count(); ++i)
      if (ToolAt(i) == kept) {
        const QSignalBlocker block(LBTools);
        LBTools->setCurrentRow(i);
      }
    return;
  }
  if (TKivCustomTool* tool = CurrentTool()) Choose(tool);
}

TKivCustomTool* TFormKivTools::GetNewTool() {
  TCustomChart* chart = Chart();
  if (!chart) return nullptr;
  auto* gallery = new TKivToolsGallery(window());
  const std::unique_ptr<TKivToolsGallery> owned(gallery);
  PositionToCenter(gallery);
  gallery->FormShow();
  if (ui::ShowModal(gallery) != QDialog::Accepted) return nullptr;
  const TClassInfo* cls = gallery->SelectedTool();
  if (!cls || !cls->NewComponent) return nullptr;
  // Tools belong with the chart's other components; a chart that owns its tools keeps doing so.
  // A chart without an owner owns them itself: ownerless tools would all be named "ChartTool1",
  // and a stored chart holding two of them could not be read back.
  TComponent* owner = chart->Owner() ? chart->Owner() : chart;
  for (TKivCustomTool* t : *FTools)
    if (t->Owner() == chart) owner = chart;
  auto* tool = dynamic_cast<TKivCustomTool*>(cls->NewComponent(owner));
  if (!tool) return nullptr;
  tool->SetParentChart(chart);
  tool->SetName(KivGetUniqueName(owner, "ChartTool").toStdString());
  return tool;
}

void TFormKivTools::BAddClick() {
  TKivCustomTool* tool = GetNewTool();
  if (!tool) return;
  if (OnAddedTool) OnAddedTool(tool);
  FillTools();
  {
    const QSignalBlocker block(LBTools);
    LBTools->setCurrentRow(LBTools->count() - 1);
  }
  LBTools->setFocus();
  LBToolsClick();
}

void TFormKivTools::BDeleteClick() {
  TKivCustomTool* tool = CurrentTool();
  if (!tool || !KivYesNoDelete(tool->Description(), this)) return;
  const int index = LBTools->currentRow();
  if (OnDeletedTool) OnDeletedTool(tool);
  DeleteForm();
  delete tool;
  FillTools();
  const int next = index >= 2 ? index - 1 : LBTools->count() - 1;
  if (next >= 0 && next < LBTools->count()) {
    {
      const QSignalBlocker block(LBTools);
      LBTools->setCurrentRow(next);
    }
    LBToolsClick();
  }
  EnableButtons();
}

TKivCustomTool* TFormKivTools::CloneTool(TKivCustomTool* tool) {
  TKivCustomTool* copy = CloneChartTool(tool, tool->Owner());
  if (copy) copy->SetParentChart(tool->ParentChart());
  return copy;
}

void TFormKivTools::SBCloneClick() {
  TKivCustomTool* tool = CurrentTool();
  if (!tool) return;
  TKivCustomTool* copy = CloneTool(tool);
  if (!copy) return;
  KivListAddObject(LBTools, copy->Description(), copy);
  {
    const QSignalBlocker block(LBTools);
    LBTools->setCurrentRow(LBTools->count() - 1);
  }
  if (OnAddedTool) OnAddedTool(copy);
  // Choose the copy: the page beside the list would otherwise go on editing the original
  // while the copy is the selected tool.
  LBToolsClick();
}

void TFormKivTools::SwapTool(int index1, int index2) {
  TKivCustomTool* a = ToolAt(index1);
  TKivCustomTool* b = ToolAt(index2);
  if (!a || !b || !FTools || index1 == index2) return;
  const int low = std::min(index1, index2), high = std::max(index1, index2);
  {
    const QSignalBlocker block(LBTools);
    QListWidgetItem* last = LBTools->takeItem(high);
    QListWidgetItem* first = LBTools->takeItem(low);
    LBTools->insertItem(low, last);
    LBTools->insertItem(high, first);
  }
  FTools->Exchange(FTools->IndexOf(a), FTools->IndexOf(b));
  // A stored chart writes its tools in their owner's order: they take each other's place there
  // too.
  const int ca = a->ComponentIndex(), cb = b->ComponentIndex();
  a->SetComponentIndex(cb);
  b->SetComponentIndex(ca);
  if (TCustomAxisPanel* chart = FTools->Chart()) chart->Invalidate();
  EnableButtons();
}

void TFormKivTools::BMoveUpClick() {
  const int row = LBTools->currentRow();
  if (row <= 0) return;
  SwapTool(row, row - 1);
  const QSignalBlocker block(LBTools);
  LBTools->setCurrentRow(row - 1);
  EnableButtons();
}

void TFormKivTools::BMoveDownClick() {
  const int row = LBTools->currentRow();
  if (row < 0 || row >= LBTools->count() - 1) return;
  SwapTool(row, row + 1);
  const QSignalBlocker block(LBTools);
  LBTools->setCurrentRow(row + 1);
  EnableButtons();
}

void TFormKivTools::CBActiveClick() {
  if (TKivCustomTool* tool = CurrentTool()) tool->SetActive(CBActive->isChecked());
}

void TFormKivTools::CBShowEditorClick() {
  if (TKivCustomTool* tool = CurrentTool()) tool->SetShowInEditor(CBShowEditor->isChecked());
}
