#include "KivToolsGallery.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivPanelHost.h"
#include "KivProcs.h"
#include "Kivtranslate.h"

std::function<void(TKivToolsGallery* gallery)> ToolsGalleryHook;

namespace {
constexpr int kItemHeight = 18;
constexpr int kNarrowWidth = 300;

class TToolEntryDelegate : public QStyledItemDelegate {
 public:
  TToolEntryDelegate(QListWidget* list, std::function<TKivCustomTool*(int)> toolAt)
      : QStyledItemDelegate(list), FList(list), FToolAt(std::move(toolAt)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    KivDrawTool(painter, FList, index.row(), option.rect, FToolAt(index.row()),
                (option.state & QStyle::State_Selected) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width() + 22, kItemHeight};
  }

 private:
  QListWidget* FList;
  std::function<TKivCustomTool*(int)> FToolAt;
};

std::unique_ptr<TKivCustomTool> Sample(const TClassInfo* cls) {
  return std::unique_ptr<TKivCustomTool>(NewComponentAs<TKivCustomTool>(cls, nullptr));
}
}  // namespace

void KivDrawTool(QPainter* painter, QListWidget* list, int index, const QRect& rect, TKivCustomTool* tool,
                 bool selected) {
  const QPalette& pal = list->palette();
  painter->fillRect(rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
  if (tool) {
    TBitmap icon;
    if (KivGetBitmapEditor(tool, &icon) && !icon.Image().isNull())
      painter->drawImage(rect.left() + 2, rect.top() + 1, icon.Image());
  }
  painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
  const QListWidgetItem* item = list->item(index);
  const QFontMetrics fm(list->font());
  if (item) painter->drawText(rect.left() + 22, rect.top() + 2 + fm.ascent(), item->text());
}

void KivSetToolDrawing(QListWidget* list, std::function<TKivCustomTool*(int index)> toolAt) {
  list->setItemDelegate(new TToolEntryDelegate(list, std::move(toolAt)));
  list->setUniformItemSizes(true);
}

// ================================================================ gallery

TKivToolsGallery::TKivToolsGallery(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KivToolsGallery"));
  setWindowTitle("Chart Tools Gallery");
  resize(682, 436);
  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  TabControl1 = KivNamed(new QTabBar(this), "TabControl1");
  TabControl1->addTab(KivMsg_Series);
  TabControl1->addTab("Axis");
  TabControl1->addTab(KivMsg_PieOther);
  TabControl1->setExpanding(false);
  LBTool = KivNamed(new QListWidget(this), "LBTool");
  KivSetToolDrawing(LBTool, [this](int i) {
    return i >= 0 && i < int(FSamples.size()) ? FSamples[size_t(i)].get() : nullptr;
  });
  left->addWidget(TabControl1);
  left->addWidget(LBTool, 1);
  body->addLayout(left, 1);
  PanelDemos = KivNamed(new QWidget(this), "PanelDemos");
  body->addWidget(PanelDemos, 1);
  outer->addLayout(body, 1);
  Memo1 = KivNamed(new QPlainTextEdit(this), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::StyledPanel);
  Memo1->setFixedHeight(60);
  outer->addWidget(Memo1);
  auto* bottom = new QHBoxLayout;
  LabelClass = KivNamed(new QLabel(this), "LabelClass");
  CBView3D = KivCheckBox(this, "CBView3D", "&View 3D");
  BOk = KivNamed(new QPushButton("&Add", this), "BOk");
  BCancel = KivNamed(new QPushButton("Cancel", this), "BCancel");
  BOk->setDefault(true);
  bottom->addWidget(LabelClass);
  bottom->addWidget(CBView3D);
  bottom->addStretch(1);
  bottom->addWidget(BOk);
  bottom->addWidget(BCancel);
  outer->addLayout(bottom);

  connect(TabControl1, &QTabBar::currentChanged, this, [this] { FillTools(); });
  connect(LBTool, &QListWidget::currentRowChanged, this, [this] { LBToolClick(); });
  connect(LBTool, &QListWidget::itemDoubleClicked, this, [this] {
    if (SelectedTool()) accept();
  });
  connect(CBView3D, &QCheckBox::clicked, this, [this](bool on) {
    if (TCustomKivPanel* chart = DemoChart()) chart->SetView3D(on);
  });
  connect(BOk, &QPushButton::clicked, this, [this] { accept(); });
  connect(BCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TKivToolsGallery::~TKivToolsGallery() = default;

void TKivToolsGallery::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FShown) FormShow();
}

TKivToolsGallery::TToolTab TKivToolsGallery::TabOf(const TClassInfo* toolClass) {
  if (toolClass->InheritsFrom(TKivCustomToolSeries::StaticClass())) return ttSeries;
  if (toolClass->InheritsFrom(TKivCustomToolAxis::StaticClass())) return ttAxis;
  return ttOther;
}

void TKivToolsGallery::FormShow() {
  FShown = true;
  LabelClass->setVisible(false);  // shows the class name at design time only
  LabelClass->clear();
  const bool demos = bool(ToolsGalleryHook);
  PanelDemos->setVisible(demos);
  CBView3D->setVisible(demos);
  if (!demos) resize(kNarrowWidth, height());
  FillTools();
  KivTranslateControl(this);
}

void TKivToolsGallery::FillTools() {
  LBTool->clear();
  FSamples.clear();
  const TToolTab tab = TToolTab(std::max(0, TabControl1->currentIndex()));
  for (int i = 0; i < KivToolTypes().Count(); ++i) {
    const TClassInfo* cls = KivToolTypes().Get(i);
    if (TabOf(cls) != tab) continue;
    std::unique_ptr<TKivCustomTool> sample = Sample(cls);
    if (!sample) continue;
    auto* item = new QListWidgetItem(sample->Description());
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(cls)));
    LBTool->addItem(item);
    FSamples.push_back(std::move(sample));
  }
  Memo1->clear();
  BOk->setEnabled(false);
}

const TClassInfo* TKivToolsGallery::ToolAtIndex(int index) const {
  const QListWidgetItem* item = LBTool->item(index);
  return item ? static_cast<const TClassInfo*>(item->data(Qt::UserRole).value<const void*>()) : nullptr;
}

const TClassInfo* TKivToolsGallery::SelectedTool() const {
  return ToolAtIndex(LBTool->currentRow());
}

void TKivToolsGallery::LBToolClick() {
  const int row = LBTool->currentRow();
  BOk->setEnabled(row >= 0);
  // The demo panel keeps its first two controls.
  const QList<QWidget*> demos = PanelDemos->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (qsizetype i = 2; i < demos.size(); ++i) delete demos[i];
  if (row < 0 || row >= int(FSamples.size())) {
    LabelClass->clear();
    Memo1->clear();
    CBView3D->hide();
    return;
  }
  Memo1->setPlainText(KivTranslateText(FSamples[size_t(row)]->LongDescription()));
  if (!ToolsGalleryHook) return;
  ToolsGalleryHook(this);
  KivTranslateControl(PanelDemos);
  // "View 3D" switches the demo's chart, when the hook showed one.
  FDemoHost = nullptr;
  for (QWidget* control : PanelDemos->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    auto* host = dynamic_cast<TKivPanelHost*>(control);  // the host has no meta-object of its own
    if (host && dynamic_cast<TCustomKivPanel*>(host->Panel())) {
      FDemoHost = host;
      break;
    }
  }
  TCustomKivPanel* chart = DemoChart();
  CBView3D->setVisible(chart != nullptr);
  if (chart) {
    const QSignalBlocker block(CBView3D);
    CBView3D->setChecked(chart->View3D());
  }
}

TCustomKivPanel* TKivToolsGallery::DemoChart() const {
  return FDemoHost ? dynamic_cast<TCustomKivPanel*>(FDemoHost->Panel()) : nullptr;
}
