#include "KivChartBook.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QInputDialog>
#include <QMenu>
#include <QVBoxLayout>

#include "KivComma.h"
#include "KivEditChar.h"
#include "KivEditorForms.h"
#include "KivPanelHost.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivToolsUnits.h"
#include "ModalDialog.h"
#include "PropTable.h"

namespace {
// The first child widget of a class (these classes carry no meta-object of their own).
template <class T>
T* FirstChild(QWidget* page) {
  if (!page) return nullptr;
  for (QObject* child : page->children())
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

TKivPanelHost* ChartHost(QWidget* page) {
  if (!page) return nullptr;
  for (QObject* child : page->children())
    if (auto* host = dynamic_cast<TKivPanelHost*>(child))
      if (TCustomAxisPanel* panel = host->Panel() ? host->Panel()->AsAxisPanel() : nullptr; panel && panel->AsChart()) return host;
  return nullptr;
}

// The lowered line along the bottom of a toolbar that parts it from the chart below; it follows
// the bar's size.
class TBottomLine : public QFrame {
 public:
  explicit TBottomLine(QWidget* bar) : QFrame(bar) {
    setObjectName(QStringLiteral("Bevel1"));
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
    bar->installEventFilter(this);
    Place();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
    return QFrame::eventFilter(watched, event);
  }

 private:
  void Place() { setGeometry(0, parentWidget()->height() - 1, parentWidget()->width(), 1); }
};

QVBoxLayout* PageLayout(QWidget* page) {
  if (auto* layout = qobject_cast<QVBoxLayout*>(page->layout())) return layout;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}
}  // namespace

const TEnumInfo TabPositionInfo("TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"});

KIV_PROPERTIES(TChartBook) {
  std::vector<TPropInfo> own;
  own.push_back(PropBool("ShowToolbar", &Self::ShowToolbar, &Self::SetToolbar, false));
  own.push_back(PropEnum("TabPosition", &Self::TabPosition, &Self::SetTabPosition, TabPositionInfo, tpBottom));
  own.push_back(PropMethod("OnDeleteChart", &Self::OnDeleteChart));
  own.push_back(PropMethod("OnNewChart", &Self::OnNewChart));
  return UsualControlProps(&Self::ControlOf,
                           {"Left", "Top", "Width", "Height", "Align", "Enabled", "Visible", "ShowToolbar",
                            "TabPosition", "PopupMenu", "OnDeleteChart", "OnNewChart"},
                           std::move(own));
}

TChartBook::TChartBook(TComponent* owner, QWidget* parent)
    : QTabWidget(parent), TComponent(owner), FOwner(owner) {
  if (!FOwner) {
    FOwnOwner = std::make_unique<TComponent>(nullptr);
    FOwner = FOwnOwner.get();
  }
  setTabPosition(QTabWidget::South);
  FOwnMenu = new QMenu(this);
  FOwnMenu->addAction(KivMsg_MenuNew, this, [this] { NewClick(); });
  DeleteItem = FOwnMenu->addAction(KivMsg_MenuDelete, this, [this] { DeleteClick(); });
  FOwnMenu->addAction(KivMsg_MenuRename, this, [this] { RenameClick(); });
  FOwnMenu->addSeparator();
  FOwnMenu->addAction(KivMsg_MenuEdit, this, [this] { EditClick(); });
  ViewToolbarItem = FOwnMenu->addAction(KivMsg_MenuViewToolbar, this, [this] { ViewToolbarClick(); });
  ViewToolbarItem->setCheckable(true);
  connect(FOwnMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
  FPopupMenu = FOwnMenu;
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0) CheckTab(widget(index));
  });
}

TChartBook::~TChartBook() {
  // The windows of the charts go before the charts.
  while (count() > 0) {
    QWidget* page = widget(0);
    removeTab(0);
    TKivPanelHost* host = ChartHost(page);
    TComponent* chart = host ? host->Panel() : nullptr;
    if (host) host->Detach();
    delete page;
    if (chart && chart->Owner() == FOwnOwner.get()) delete chart;
  }
}

void TChartBook::SetName(const std::string& newName) {
  TComponent::SetName(newName);
  setObjectName(QString::fromStdString(newName));
}

TTabPosition TChartBook::TabPosition() const {
  switch (tabPosition()) {
    case QTabWidget::North: return tpTop;
    case QTabWidget::West: return tpLeft;
    case QTabWidget::East: return tpRight;
    default: return tpBottom;
  }
}

void TChartBook::SetTabPosition(TTabPosition v) {
  static const QTabWidget::TabPosition positions[] = {QTabWidget::North, QTabWidget::South, QTabWidget::West,
                                                      QTabWidget::East};
  if (v >= tpTop && v <= tpRight) setTabPosition(positions[v]);
}

void TChartBook::SetPopupMenu(QMenu* menu) {
  FPopupMenu = menu;
}

void TChartBook::contextMenuEvent(QContextMenuEvent* event) {
  if (FPopupMenu) FPopupMenu->popup(event->globalPos());
}

TCustomChart* TChartBook::HasChart(QWidget* page) const {
  TKivPanelHost* host = ChartHost(page);
  TCustomAxisPanel* panel = host && host->Panel() ? host->Panel()->AsAxisPanel() : nullptr;
  return panel ? panel->AsChart() : nullptr;
}

TKivCommander* TChartBook::ActiveToolbar() const {
  return FirstChild<TKivCommander>(currentWidget());
}

TCustomChart* TChartBook::AddChart() {
  auto* page = new QWidget;
  addTab(page, QString());
  return HasChart(page);
}

void TChartBook::CreateChart(QWidget* page) {
  auto* chart = new TChart(FOwner);
  chart->SetName(KivGetUniqueName(FOwner, QStringLiteral("Chart")).toStdString());
  chart->SetBevelOuter(bvNone);
  auto* host = new TKivPanelHost(chart, page);
  PageLayout(page)->addWidget(host, 1);
  if (FShowToolbar) CreateToolBar(chart, page);
  // An owner frees its components last first: the book, whose pages show the charts, goes
  // before them, so that no page is left showing a freed chart.
  if (Owner() == FOwner) SetComponentIndex(FOwner->ComponentCount() - 1);
  if (OnNewChart) OnNewChart(this, chart);
}

TKivCommander* TChartBook::CreateToolBar(TCustomChart* chart, QWidget* page) {
  if (!page) page = currentWidget();
  if (!page) return nullptr;
  auto* bar = new TKivCommander(FOwner);
  bar->setParent(page);
  bar->SetAlign(alTop);
  bar->SetBevelOuter(bvNone);
  bar->SetPanel(chart);
  new TBottomLine(bar);
  PageLayout(page)->insertWidget(0, bar);
  bar->show();
  return bar;
}

void TChartBook::CheckToolbar(bool show) {
  QWidget* page = currentWidget();
  if (!page) return;
  TKivCommander* bar = ActiveToolbar();
  TCustomChart* chart = HasChart(page);
  if (show) {
    if (bar && chart) {
      bar->SetPanel(chart);
      bar->show();
    } else if (chart) {
      CreateToolBar(chart, page);
    }
  } else if (bar) {
    bar->hide();
  }
}

void TChartBook::SetToolbar(bool v) {
  FShowToolbar = v;
  CheckToolbar(v);
}

void TChartBook::CheckTab(QWidget* page) {
  if (!page) return;
  TCustomChart* before = HasChart(page);
  if (!Loading() && !before) CreateChart(page);
  const int index = indexOf(page);
  if (index < 0 || !tabText(index).isEmpty()) return;
  if (before && !before->Name().empty())
    setTabText(index, QString::fromStdString(before->Name()));
  else
    setTabText(index, KivCommanMsg_Chart + QString::number(index + 1));
}

void TChartBook::tabInserted(int index) {
  QTabWidget::tabInserted(index);
  CheckTab(widget(index));
}

void TChartBook::Loaded() {
  TComponent::Loaded();
  if (FShowToolbar) CheckToolbar(true);
}

void TChartBook::NewClick() {
  AddChart();
  setCurrentIndex(count() - 1);
}

void TChartBook::DeleteClick() {
  const int index = currentIndex();
  if (index < 0) return;
  QString question = KivMsg_SureToDelete;
  if (!KivYesNo(question.replace(QStringLiteral("%s"), tabText(index)), this)) return;
  TCustomChart* chart = HasChart(widget(index));
  bool allow = true;
  if (OnDeleteChart) OnDeleteChart(this, chart, allow);
  if (!allow) return;
  QWidget* page = widget(index);
  removeTab(index);
  if (TKivPanelHost* host = ChartHost(page)) host->Detach();
  delete page;
  delete chart;
  if (index < count()) setCurrentIndex(index);
}

void TChartBook::RenameClick() {
  const int index = currentIndex();
  if (index < 0) return;
  QInputDialog dialog(this);
  dialog.setWindowTitle(KivMsg_RenamePage);
  dialog.setLabelText(KivMsg_NewName);
  dialog.setTextValue(tabText(index));
  if (ui::ShowModal(&dialog) == QDialog::Accepted) setTabText(index, dialog.textValue());
}

void TChartBook::EditClick() {
  if (TCustomChart* chart = ActiveChart()) EditChart(this, chart);
}

void TChartBook::ViewToolbarClick() {
  // The item has toggled its check mark already.
  CheckToolbar(ViewToolbarItem->isChecked());
}

void TChartBook::PopupMenuPopup() {
  DeleteItem->setEnabled(count() > 0);
  TKivCommander* bar = ActiveToolbar();
  ViewToolbarItem->setChecked(bar && !bar->isHidden());
}

void RegisterKivChartBookUnit() {
  RegisterClass(TChartBook::StaticClass());
}

void UnRegisterKivChartBookUnit() {
  UnRegisterClass(TChartBook::StaticClass());
}
