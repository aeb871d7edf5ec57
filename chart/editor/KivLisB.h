// The series list box: one row per series of a chart with the series type's icon, a check box
// for Active, the legend symbol and the title. Rows switch, rename, recolour, retype, reorder
// (by dragging or moving) and delete their series; the list follows the chart's series events.
#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>
#include <array>
#include <functional>
#include <memory>

#include "KivChart.h"
#include "NamedHandler.h"

class QLineEdit;
class TFreeLink;
class TStrings;
class TSeriesGroup;

// Gallery hooks, set by the gallery unit: a new series added through the gallery (null when the
// user cancels); and a series changed to a type the user picks (series then points at the new
// one), answering the chosen class (null when cancelled).
using TKivAddGalleryProc = std::function<TChartSeries*(TComponent* owner, TCustomAxisPanel* chart,
                                                        TChartSeries* selected)>;
using TKivChangeGalleryProc = std::function<const TClassInfo*(TComponent* owner, TChartSeries*& series)>;
extern TKivAddGalleryProc KivAddGalleryProc;
extern TKivChangeGalleryProc KivChangeGalleryProc;

using TListSeriesEvent = std::function<void(TCustomChartSeries* series)>;
using TListChangeOrderEvent = std::function<void(TCustomChartSeries* series1, TCustomChartSeries* series2)>;
using TDblClickSeriesEvent = std::function<void(int index)>;
using TListNotifyEvent = std::function<void()>;

class TChartListBox : public QListWidget, public TComponent, public IKivEventListener {
  KIV_CLASS(TChartListBox, TComponent)

 public:
  enum TSection { sIcon, sCheck, sColor, sTitle };
  static constexpr int ItemHeight = 24;
  static constexpr int TitleEditWidth = 216;

  explicit TChartListBox(QWidget* parent = nullptr);
  // Made by a stream reader: no parent window until it is placed in one.
  explicit TChartListBox(TComponent* owner);
  ~TChartListBox() override;

  TCustomChart* Chart() const { return FChart; }
  void SetChart(TCustomChart* chart);

  bool AllowAddSeries = true;
  bool AllowDeleteSeries = true;
  bool AskDelete = true;
  bool EnableChangeColor = true;
  bool EnableDragSeries = true;
  bool EnableChangeType = true;
  TCheckBoxesStyle CheckStyle() const { return FCheckStyle; }
  // Radio style, chosen while the list is shown, keeps only the first active series active.
  void SetCheckStyle(TCheckBoxesStyle style);
  bool FontSeriesColor() const { return FFontSeriesColor; }
  void SetFontSeriesColor(bool v);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  bool ShowSeriesIcon() const { return FShow[sIcon]; }
  bool ShowActiveCheck() const { return FShow[sCheck]; }
  bool ShowSeriesColor() const { return FShow[sColor]; }
  bool ShowSeriesTitle() const { return FShow[sTitle]; }
  void SetShowSeriesIcon(bool v) { SetShow(sIcon, v); }
  void SetShowActiveCheck(bool v) { SetShow(sCheck, v); }
  void SetShowSeriesColor(bool v) { SetShow(sColor, v); }
  void SetShowSeriesTitle(bool v) { SetShow(sTitle, v); }

  TNamedHandler<TListSeriesEvent> OnChangeActive, OnChangeColor, OnRemovedSeries;
  TNamedHandler<TListChangeOrderEvent> OnChangeOrder;
  TNamedHandler<TDblClickSeriesEvent> OnDblClickSeries;
  TNamedHandler<TListNotifyEvent> OnOtherItemsChange, OnRefresh;

  // A second list kept equal to the items (a combo box's, say); not owned.
  TStrings* OtherItems = nullptr;
  // Draws legend symbols of series without a chart; not owned.
  TCustomAxisPanel* SymbolChart = nullptr;
  TSeriesGroup* Group() const { return FGroup; }
  void SetGroup(TSeriesGroup* group);
  // Lists component names instead of titles.
  bool Names() const { return FNames; }
  void SetNames(bool v);

  void FillSeries(TChartSeries* selected);
  // A row for a series of no chart; a host that lists such series fills the list itself.
  void AddSeriesItem(const QString& text, TChartSeries* series);
  // Rows are ItemHeight high unless the host sets its own height.
  int RowHeight() const { return FRowHeight; }
  void SetRowHeight(int height);
  // Empties the list and OtherItems; the chart stays bound.
  void ClearItems();
  void UpdateSeries() { FillSeries(GetSelectedSeries()); }
  // Null for -1 or beyond the end.
  TChartSeries* GetSeries(int index) const;
  TChartSeries* GetSelectedSeries() const { return GetSeries(currentRow()); }
  void SetSelectedSeries(TChartSeries* series);
  int ItemIndex() const { return count() == 0 ? -1 : currentRow(); }
  void SelectSeries(int index);
  bool AnySelected();
  void SelectAll();
  void SwapSeries(int a, int b);
  void MoveCurrentUp();
  void MoveCurrentDown();
  bool DeleteSeries();
  void CloneSeries();
  TChartSeries* AddSeriesGallery();
  void ChangeTypeSeries();
  bool RenameSeries();
  void ShowEditor();
  void HideEditor() { CommitEditor(); }
  QLineEdit* Editor() const { return FEditor; }

  // The left edge of a section: the widths of the visible sections before it.
  int SectionLeft(TSection section) const;
  int SectionWidth(TSection section) const { return kWidths[section]; }
  // The section under x, or -1.
  int SectionAt(int x) const;

  void KivEvent(TKivEvent* event) override;
  // Draws one row; the delegate calls it.
  void DrawItem(QPainter* painter, int index, const QRect& rect, bool selected);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TChartListBox(QWidget* parent, TComponent* owner);

  static constexpr std::array<int, 4> kWidths{26, 16, 26, 216};
  void ChartDestroyed(TComponent* chart);
  void SetShow(TSection section, bool v);
  void ApplyLegendCheckStyle();
  void ToggleActive(TChartSeries* series);
  void ChangeColor(TChartSeries* series);
  void RemoveSeriesItem(TCustomChartSeries* series);
  void CommitEditor();
  void CloseEditor();
  void RefreshOtherItems();
  QString ItemText(const TChartSeries* series) const;
  std::vector<TChartSeries*> SelectedList() const;

  TCustomChart* FChart = nullptr;
  std::unique_ptr<TFreeLink> FLink;
  TSeriesGroup* FGroup = nullptr;
  TCheckBoxesStyle FCheckStyle = cbsCheck;
  bool FFontSeriesColor = false;
  bool FMultiSelect = true;
  bool FNames = false;
  std::array<bool, 4> FShow{true, true, true, true};
  QLineEdit* FEditor = nullptr;
  bool FSkipF2Release = false;
  int FDragIndex = -1;
  int FRowHeight = ItemHeight;
};
