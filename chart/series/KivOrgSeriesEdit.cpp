#include "KivOrgSeriesEdit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivMarginsEditor.h"
#include "KivOrgSeries.h"
#include "Numeric.h"
#include "KivPenDialog.h"
#include "KivShapeEditor.h"
#include "KivStringsEditor.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {
QScrollBar* Spacing(QWidget* parent, const char* name) {
  auto* s = KivNamed(new QScrollBar(Qt::Horizontal, parent), name);
  s->setRange(0, 100);
  return s;
}
}  // namespace

TOrgSeriesEditor::TOrgSeriesEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("OrgSeriesEditor");
  auto* layout = new QVBoxLayout(this);
  PageControl2 = KivNamed(new QTabWidget(this), "PageControl2");
  layout->addWidget(PageControl2);

  TabSheet1 = KivAddSheet(PageControl2, "TabSheet1", "Options");
  auto* options = new QGridLayout(TabSheet1);
  CBLineStyle = KivComboFlat(TabSheet1, "CBLineStyle", {"Squared", "Diagonal"});
  KivAddBuddyRow(options, 0, 0, "Label1", "&Line style:", CBLineStyle);
  auto* group = KivNamed(new QGroupBox(QStringLiteral("Spacing:"), TabSheet1), "GroupBox1");
  auto* spacing = new QGridLayout(group);
  ScrollBar1 = Spacing(group, "ScrollBar1");
  ScrollBar2 = Spacing(group, "ScrollBar2");
  KivAddBuddyRow(spacing, 0, 0, "Label2", "&Horiz:", ScrollBar1);
  KivAddBuddyRow(spacing, 1, 0, "Label3", "&Vert:", ScrollBar2);
  options->addWidget(group, 1, 0, 1, 2);
  ButtonPen1 = KivNamed(new TButtonPen(TabSheet1), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Lines..."));
  KivRoomForSample(ButtonPen1);
  options->addWidget(ButtonPen1, 2, 0);
  options->setRowStretch(3, 1);

  TabSheet2 = KivAddSheet(PageControl2, "TabSheet2", "Nodes");
  auto* nodes = new QGridLayout(TabSheet2);
  LBNodes = KivNamed(new QListWidget(TabSheet2), "LBNodes");
  SpeedButton1 = KivNamed(new QPushButton(QStringLiteral("+"), TabSheet2), "SpeedButton1");
  SpeedButton2 = KivNamed(new QPushButton(QStringLiteral("-"), TabSheet2), "SpeedButton2");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(SpeedButton1);
  buttons->addWidget(SpeedButton2);
  buttons->addStretch(1);
  nodes->addWidget(LBNodes, 0, 0);
  nodes->addLayout(buttons, 0, 1);
  PageControl1 = KivNamed(new QTabWidget(TabSheet2), "PageControl1");
  nodes->addWidget(PageControl1, 0, 2);

  TabText = KivAddSheet(PageControl1, "TabText", "Text");
  auto* text = new QFormLayout(TabText);
  Memo1 = KivNamed(new QPlainTextEdit(TabText), "Memo1");
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Edit..."), TabText), "Button1");
  ComboFlat1 = KivComboFlat(TabText, "ComboFlat1", {"Left", "Center", "Right"});
  CBCursor = KivNamed(new TComboFlat(TabText), "CBCursor");
  CBVisible = KivCheckBox(TabText, "CBVisible", "&Visible");
  text->addRow(QStringLiteral("&Text:"), Memo1);
  text->addRow(QString(), Button1);
  text->addRow(QStringLiteral("Text &alignment:"), ComboFlat1);
  text->addRow(QStringLiteral("&Cursor:"), CBCursor);
  text->addRow(CBVisible);

  TabSheet3 = KivAddSheet(PageControl1, "TabSheet3", "Size");
  auto* size = new QFormLayout(TabSheet3);
  CBAutoSize = KivCheckBox(TabSheet3, "CBAutoSize", "&Automatic");
  UDWidth = KivSpinEdit(TabSheet3, "ECustWidth", "UDWidth", 0, 32000);
  UDHeight = KivSpinEdit(TabSheet3, "ECustHeight", "UDHeight", 0, 32000);
  CBClip = KivCheckBox(TabSheet3, "CBClip", "C&lip Text");
  size->addRow(CBAutoSize);
  size->addRow(QStringLiteral("&Width:"), UDWidth);
  size->addRow(QStringLiteral("&Height:"), UDHeight);
  size->addRow(CBClip);

  TabMargins = KivAddSheet(PageControl1, "TabMargins", "Margins");
  MarginsEditor = new TMarginsEditor(TabMargins);
  KivPlaceOnPage(MarginsEditor, TabMargins);
  PageControl1->setCurrentWidget(TabText);

  connect(CBLineStyle, &QComboBox::activated, this, [this](int i) {
    if (FSeries && !FLoading) FSeries->SetLineStyle(TOrgLineStyle(i));
  });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
    if (FSeries && !FLoading) FSeries->Spacing()->SetHorizontal(v);
  });
  connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int v) {
    if (FSeries && !FLoading) FSeries->Spacing()->SetVertical(v);
  });
  connect(LBNodes, &QListWidget::currentRowChanged, this, [this] {
    if (!FLoading) LoadNode(SelectedNode());
  });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(SpeedButton2, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    const int node = SelectedNode();
    if (FLoading || !FSeries || node < 0) return;
    QString t = Memo1->toPlainText();
    t.replace(u'\n', QChar(KivLineSeparator));
    FSeries->Item(node)->Format()->SetText(t);
    FSeries->SetXLabel(node, t);
    FSeries->Repaint();
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    QString t = Memo1->toPlainText();
    if (KivEditStrings(this, t)) Memo1->setPlainText(t);
  });
  connect(ComboFlat1, &QComboBox::activated, this, [this](int i) {
    if (TOrgShape* box = Box()) box->SetTextAlignment(i == 0 ? taLeftJustify : i == 1 ? taCenter : taRightJustify);
  });
  connect(CBCursor, &QComboBox::activated, this, [this] {
    if (TOrgShape* box = Box()) box->SetCursor(KivSetCursor(box->Cursor(), CBCursor->currentText()));
  });
  connect(CBVisible, &QCheckBox::clicked, this, [this](bool v) {
    if (TOrgShape* box = Box()) box->SetVisible(v);
  });
  connect(CBAutoSize, &QCheckBox::clicked, this, [this](bool v) {
    if (TOrgShape* box = Box()) box->SetAutoSize(v);
  });
  auto sizeChanged = [this](void (TKivCustomShape::*set)(int), int v) {
    TOrgShape* box = Box();
    if (!box || FLoading) return;
    (box->*set)(v);
    box->SetAutoSize(false);
    auto loading = sysutils::ScopedAssign(FLoading, true);
    CBAutoSize->setChecked(false);
    FSeries->Repaint();
  };
  connect(UDWidth, &QSpinBox::valueChanged, this, [=](int v) { sizeChanged(&TKivCustomShape::SetWidth, v); });
  connect(UDHeight, &QSpinBox::valueChanged, this, [=](int v) { sizeChanged(&TKivCustomShape::SetHeight, v); });
  connect(CBClip, &QCheckBox::clicked, this, [this](bool v) {
    if (TOrgShape* box = Box()) box->SetClipText(v);
  });
  connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
    if (FSeries && PageControl2->currentWidget() == TabSheet2 && LBNodes->count() != FSeries->Items()->Count())
      AddListNodes(FSeries, 0);
  });
}

void TOrgSeriesEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TOrgSeriesEditor::FormShow() {
  if (auto* series = Edited()) SetupEditor(series);
}

void TOrgSeriesEditor::SetupEditor(TOrgSeries* series) {
  FSeries = series;
  {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    ScrollBar1->setValue(series->Spacing()->Horizontal());
    ScrollBar2->setValue(series->Spacing()->Vertical());
    ButtonPen1->LinkPen(series->Pen());
    CBLineStyle->setCurrentIndex(series->LineStyle());
  }
  AddListNodes(series, 0);
}

TOrgShape* TOrgSeriesEditor::Box() const {
  const int node = SelectedNode();
  return FSeries && node >= 0 && node < FSeries->Items()->Count() ? FSeries->Item(node)->Format() : nullptr;
}

int TOrgSeriesEditor::SelectedNode() const {
  const int row = LBNodes->currentRow();
  return row < 0 ? -1 : int(reinterpret_cast<intptr_t>(KivListObject(LBNodes, row)));
}

void TOrgSeriesEditor::AddTree() {
  // Superiors come from files: a chain may be as deep as the file is long, so the tree is
  // walked with a stack of our own over child lists gathered once, and the indent stops growing
  // where no list box would show it: a space per level would make the list quadratic in the
  // chain's length (a chain of 100,000 from a file asked for gigabytes of blanks).
  constexpr int kMaxIndent = 64;
  const int n = FSeries->NodeCount();
  std::vector<std::vector<int>> childs(size_t(n) + 1);  // slot 0: the top level
  for (int i = 0; i < n; ++i)
    if (const int64_t sup = Round(FSeries->YValue(i)); sup >= -1 && sup < n) childs[size_t(sup + 1)].push_back(i);
  std::vector<std::pair<int, int>> pending;  // node, level
  for (auto it = childs[0].rbegin(); it != childs[0].rend(); ++it) pending.push_back({*it, 0});
  while (!pending.empty()) {
    const auto [node, level] = pending.back();
    pending.pop_back();
    const QString text = FSeries->GetXLabel(node).section(QChar(KivLineSeparator), 0, 0);
    KivListAddObject(LBNodes, QString(std::min(level, kMaxIndent), u' ') + text,
                     reinterpret_cast<void*>(intptr_t(node)));
    const std::vector<int>& below = childs[size_t(node) + 1];
    for (auto it = below.rbegin(); it != below.rend(); ++it) pending.push_back({*it, level + 1});
  }
}

void TOrgSeriesEditor::AddListNodes(TOrgSeries* series, int select) {
  FSeries = series;
  {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    LBNodes->clear();
    AddTree();
  }
  if (select < 0 || select >= series->Items()->Count()) {
    PageControl1->hide();
    SpeedButton2->setEnabled(false);
    return;
  }
  for (int row = 0; row < LBNodes->count(); ++row)
    if (KivListObject(LBNodes, row) == reinterpret_cast<void*>(intptr_t(select))) {
      auto loading = sysutils::ScopedAssign(FLoading, true);
      LBNodes->setCurrentRow(row);
    }
  LoadNode(select);
}

void TOrgSeriesEditor::LoadNode(int node) {
  TOrgShape* box = Box();
  if (!box || node < 0) {
    PageControl1->hide();
    return;
  }
  {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    QString t = FSeries->GetXLabel(node);
    t.replace(QChar(KivLineSeparator), u'\n');
    Memo1->setPlainText(t);
    UDWidth->setValue(box->Width());
    UDHeight->setValue(box->Height());
    CBVisible->setChecked(box->Visible());
    CBAutoSize->setChecked(box->AutoSize());
    CBClip->setChecked(box->ClipText());
    ComboFlat1->setCurrentIndex(box->TextAlignment() == taLeftJustify ? 0 : box->TextAlignment() == taCenter ? 1 : 2);
    KivFillCursors(CBCursor, box->Cursor());
  }
  if (!ShapeEditor) {
    ShapeEditor = InsertKivObjectForm(PageControl1, box);
    PageControl1->setCurrentWidget(TabText);
  } else {
    ShapeEditor->RefreshControls(box);
  }
  MarginsEditor->RefreshControls(box->Margins());
  SpeedButton1->setEnabled(true);
  SpeedButton2->setEnabled(true);
  PageControl1->show();
}

void TOrgSeriesEditor::AddClick() {
  if (!FSeries) return;
  int added;
  if (FSeries->Count() == 0) {
    added = FSeries->Add(QStringLiteral("#0"), -1);
  } else {
    const int superior = std::max(SelectedNode(), 0);
    added = FSeries->Add(QStringLiteral("#") + QString::number(FSeries->Count()), superior);
  }
  AddListNodes(FSeries, added);
}

void TOrgSeriesEditor::DeleteClick() {
  const int node = SelectedNode();
  if (!FSeries || node < 0) return;
  FSeries->Delete(node);
  AddListNodes(FSeries, node - 1);
  SpeedButton2->setEnabled(FSeries->Items()->Count() > 0);
}

void RegisterKivOrgSeriesEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TOrgSeriesEditor));
  RegisterEditorPage<TOrgSeries>(KIV_FORM_CLASS(TOrgSeriesEditor));
}

void UnRegisterKivOrgSeriesEditUnit() {
  UnRegisterEditorPage<TOrgSeries>(KIV_FORM_CLASS(TOrgSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TOrgSeriesEditor));
}
