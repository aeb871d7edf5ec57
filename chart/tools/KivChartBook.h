// The chart book: a page control in which every page holds one chart, with a context menu to
// add, delete, rename and edit pages and to show a chart toolbar at the top of the active page.
#pragma once

#include <QTabWidget>
#include <functional>
#include <memory>

#include "ControlSettings.h"
#include "KivChart.h"
#include "NamedHandler.h"

class QAction;
class QMenu;
class TKivCommander;
class TChartBook;

using TDeleteChartEvent = std::function<void(TChartBook* sender, TCustomChart* chart, bool& allow)>;
using TNewChartEvent = std::function<void(TChartBook* sender, TCustomChart* chart)>;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
extern const TEnumInfo TabPositionInfo;

class TChartBook : public QTabWidget, public TComponent {
  KIV_CLASS(TChartBook, TComponent)

 public:
  // The book and its charts belong to owner (names unique among its components); without one,
  // the charts belong to the book.
  explicit TChartBook(TComponent* owner = nullptr, QWidget* parent = nullptr);
  ~TChartBook() override;

  bool ShowToolbar() const { return FShowToolbar; }
  void SetToolbar(bool v);
  TTabPosition TabPosition() const;
  void SetTabPosition(TTabPosition v);
  // The book's own menu unless replaced (a replaced one is not the book's to free).
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* menu);
  // The context menu a form file names; it is a component of the form, kept with the book.
  TControlSettings& Control() { return FControl; }
  TNamedHandler<TDeleteChartEvent> OnDeleteChart;
  TNamedHandler<TNewChartEvent> OnNewChart;
  QAction* DeleteItem = nullptr;
  QAction* ViewToolbarItem = nullptr;
  // While pages come from a stream: they bring their own charts.
  bool Loading() const { return HasState(csLoading); }
  // The component's name is the window's object name too.
  void SetName(const std::string& newName) override;

  TComponent* ChartOwner() const { return FOwner; }
  TCustomChart* HasChart(QWidget* page) const;
  TCustomChart* ActiveChart() const { return HasChart(currentWidget()); }
  TKivCommander* ActiveToolbar() const;
  // A new page with its chart, at the end.
  TCustomChart* AddChart();
  void CreateChart(QWidget* page);
  TKivCommander* CreateToolBar(TCustomChart* chart, QWidget* page);
  void CheckToolbar(bool show);
  void CheckTab(QWidget* page);
  // After pages were read: a True ShowToolbar shows the active page's toolbar.
  void Loaded() override;

  // The menu's items.
  void NewClick();
  void DeleteClick();
  void RenameClick();
  void EditClick();
  void ViewToolbarClick();
  // Enables and checks the items for the active page.
  void PopupMenuPopup();

 protected:
  void tabInserted(int index) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  static TControlSettings* ControlOf(TPersistent* o) { return &static_cast<Self*>(o)->FControl; }
  TControlSettings FControl{this};
  std::unique_ptr<TComponent> FOwnOwner;
  TComponent* FOwner;
  bool FShowToolbar = false;
  QMenu* FPopupMenu = nullptr;
  QMenu* FOwnMenu = nullptr;
};
