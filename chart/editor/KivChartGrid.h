// The data grid: an editable table of the points of one series or of every series of a chart,
// one row per point index and one column per value list, with optional label and colour
// columns and a header showing each series' legend symbol and title. Edits go straight into
// the value lists; the grid follows the chart's series events. The table sits on a lazy item
// model: a cell is read only when it is drawn, so a series of half a million points opens at
// once. The grid navigator is a navigator bound to a grid.
//
// Cells are addressed as the table shows them: column 0 is the point index, rows
// 0 .. FirstRowNum() - 1 are the header rows, data row r holds point r - FirstRowNum().
#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ControlSettings.h"
#include "KivChart.h"
#include "KivNavigator.h"
#include "NamedHandler.h"

class TFreeLink;
class TChartGridModel;
class TChartGridNavigator;
class TCustomChartGrid;

enum TChartGridShow { cgsAuto, cgsNo, cgsYes };
extern const TEnumInfo ChartGridShowInfo;

// Whether series has Z values, the table of the grid's 3D mode (a third value list alone, as a
// bubble's radius, is not enough).
bool KivGridHasZValues(const TChartSeries* series);

using TChartGridNotify = std::function<void(TCustomChartGrid* sender)>;
using TChartGridEditingCell = std::function<void(TCustomChartGrid* sender, int col, bool& canEdit, int row)>;
using TChartGridSetEditText =
    std::function<void(TCustomChartGrid* sender, int col, const QString& text, int row)>;

class TCustomChartGrid : public QTableView, public TComponent, public IKivEventListener {
  KIV_CLASS(TCustomChartGrid, TComponent)

 public:
  static constexpr int IndexColumnWidth = 30;
  static constexpr int ColorsColumnWidth = 40;
  static constexpr int DefaultColumnWidth = 64;
  static constexpr int DefaultRowHeight = 16;
  static constexpr int HeaderRowHeight = 20;
  // The colour a null point gets when a value is typed into it.
  static constexpr TColor AutomaticColor = clDefault;

  explicit TCustomChartGrid(QWidget* parent = nullptr);
  // Made by a stream reader: no parent window until it is placed in one.
  explicit TCustomChartGrid(TComponent* owner);
  ~TCustomChartGrid() override;

  // Binding: a chart shows all its series, a series only itself (and clears Chart).
  TCustomAxisPanel* Chart() const { return FChart; }
  void SetChart(TCustomAxisPanel* chart);
  TChartSeries* Series() const { return FSeries; }
  void SetSeries(TChartSeries* series);
  // The series the grid shows, in chart order.
  std::vector<TChartSeries*> ShownSeries() const;

  bool ShowColors() const { return FShowColors; }
  void SetShowColors(bool v);
  bool ShowLabels() const { return FShowLabels; }
  void SetShowLabels(bool v);
  TChartGridShow ShowXValues() const { return FShowXValues; }
  void SetShowXValues(TChartGridShow v);
  // A second header row with the value lists' names.
  bool ShowFields() const { return FShowFields; }
  void SetShowFields(bool v);
  // The table of the first shown series with Z values: X across, Z down.
  bool Grid3DMode() const { return FGrid3DMode; }
  void SetGrid3DMode(bool v);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v);
  bool AllowChangeSeriesColor = true;
  bool AllowAppendRows = false;
  bool AllowAppendSeries = false;
  // Edit series whose points come from a data source.
  bool AllowEditSourceSeries = false;

  TNamedHandler<TChartGridNotify> OnChangeColor;
  TNamedHandler<TChartGridEditingCell> OnEditingCell;
  TNamedHandler<TChartGridSetEditText> OnSetEditText;
  // The other settings of a window control, kept for the program and the form file.
  TControlSettings& Control() { return FControl; }

  // Dimensions.
  int ColCount() const { return static_cast<int>(FColumns.size()); }
  int RowCount() const { return FirstRowNum() + FDataRows; }
  int FixedRows() const { return FirstRowNum(); }
  int FirstRowNum() const { return (FShowFields || FGrid3DMode) ? 2 : 1; }
  int ColorsColumn() const { return FColorsColumn; }
  int LabelsColumn() const { return FLabelsColumn; }
  // Whether the series' X values have a column of their own.
  bool ShowsXColumn(const TChartSeries* series) const;
  // Recomputes columns and rows from the shown series.
  void RecalcDimensions();
  // Rebuilds and goes to the first value cell.
  void Regenerate();

  // The current cell.
  int Col() const;
  int Row() const;
  void SetCurrent(int col, int row);
  bool Editing() const { return state() == EditingState; }

  // Cell texts, for drawing and editing; writing converts and stores (text that does not
  // convert is ignored).
  QString GetEditText(int col, int row) const;
  void SetEditText(int col, int row, const QString& text);
  // The series and value list of a value column (false for other columns).
  bool ValueColumn(int col, TChartSeries*& series, TChartValueList*& list) const;
  // The series whose point a cell holds; null for index, label and missing cells.
  TChartSeries* SeriesOfColumn(int col) const;
  // The series of the current column, or of the first value column right of it.
  TChartSeries* CurrentSeries() const;

  // Row operations (only on an editable grid).
  void Insert();
  void Delete();
  void AppendRow();
  void StartEditing();
  void StopEditing(bool cancel);
  // The colour of the current colour cell: set, or asked in the colour dialog.
  void ChangeColor(TColor color);
  void ChangeColor();
  // The colour of the current column's series (clNone without one).
  TColor GetSeriesColor() const;
  bool HasPoints() const;

  TChartGridNavigator* Navigator() const { return FNavigator; }

  void KivEvent(TKivEvent* event) override;

  // Draws one cell; the header views and the item delegate call it.
  void DrawCell(QPainter* painter, int col, int row, const QRect& rect, bool selected) const;
  // Height of a header row.
  int FixedRowHeight(int row) const { return row == 0 ? HeaderRowHeight : DefaultRowHeight; }
  // The legend symbol's rectangle inside a header cell, or an empty one.
  QRect SymbolRect(int col, int row, const QRect& cell) const;
  // Header clicks and double clicks (the header views forward them).
  void HeaderClicked(int col, int row, const QPoint& inCell, const QRect& cell, bool doubleClick);

 protected:
  static TControlSettings* ControlOf(TPersistent* o) { return &static_cast<TCustomChartGrid*>(o)->FControl; }
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TChartGridModel;
  friend class TChartGridDelegate;
  friend class TChartGridNavigator;

  TCustomChartGrid(QWidget* parent, TComponent* owner);

  enum TColumnKind { ckIndex, ckColors, ckLabels, ckValue };
  struct TColumn {
    TColumnKind Kind = ckIndex;
    TChartSeries* Series = nullptr;
    TChartValueList* List = nullptr;
    bool FirstOfSeries = false;
  };

  void Listen(TCustomAxisPanel* chart);
  void Forget(TComponent* gone);
  void BuildColumns(std::vector<TColumn>& columns, int& dataRows) const;
  void ApplyColumnWidths();
  void UpdateHeaderHeight();
  void NotifyNavigator();
  bool CanEditCell(int col, int row);
  // Cancelling a new cell: whether typing wrote into its series, and undoing the padding.
  bool TypedIntoNewCell() const;
  void DropPointsOfNewCell();
  TChartSeries* ThreeDSeries() const;
  // The point a cell stands for, -1 when none.
  int PointIndex(int col, int row, TChartSeries*& series) const;
  QString ValueText(TChartSeries* series, TChartValueList* list, int index) const;
  void WriteValue(TChartSeries* series, TChartValueList* list, int index, const QString& text);
  void WriteLabel(int index, const QString& text);
  TChartSeries* AddBarSeries();
  void Repaint(TChartSeries* series);
  // Up on a last row whose point is null and unlabelled removes it.
  void RemoveEmptyLastRow();
  void AddSeriesAtEnd();
  void RemoveEmptyLastSeries();
  QModelIndex ModelIndex(int col, int row) const;

  TControlSettings FControl{this};
  TChartGridModel* FModel = nullptr;
  std::unique_ptr<TFreeLink> FLink;
  TCustomAxisPanel* FChart = nullptr;      // the chart shown, or the bound series' chart
  TChartSeries* FSeries = nullptr;
  TCustomAxisPanel* FListening = nullptr;  // the chart whose events reach the grid
  QPointer<TChartGridNavigator> FNavigator;
  QWidget* FCorner = nullptr;  // the table's corner: the index column's header cells
  TCustomChartSeries* FLeaving = nullptr;  // a series on its way out of the chart
  bool FShowChart = false;                 // bound to a chart (not a single series)
  bool FShowColors = false;
  bool FShowLabels = true;
  TChartGridShow FShowXValues = cgsAuto;
  bool FShowFields = true;
  bool FGrid3DMode = false;
  bool FReadOnly = false;
  std::vector<TColumn> FColumns;
  int FDataRows = 1;
  int FColorsColumn = -1;
  int FLabelsColumn = -1;
  // 3D mode: the header values' origin and the point at each (x, z).
  double FMinX3D = 0, FMinZ3D = 0;
  std::map<std::pair<double, double>, int> FCells3D;
  QString FSavedText;
  bool FWasNull = false;
  // The series of the cell being edited and its point count when editing began.
  TChartSeries* FEditSeries = nullptr;
  int FEditCount = 0;
  bool FClosingEditor = false;
};

class TChartGrid : public TCustomChartGrid {
  KIV_CLASS(TChartGrid, TCustomChartGrid)

 public:
  explicit TChartGrid(QWidget* parent = nullptr) : TCustomChartGrid(parent) {}
  explicit TChartGrid(TComponent* owner) : TCustomChartGrid(owner) {}
};

// Drives a grid: row moves, insert, delete and the editing buttons.
class TChartGridNavigator : public TCustomKivNavigator, public TComponent {
  KIV_CLASS(TChartGridNavigator, TComponent)

 public:
  explicit TChartGridNavigator(QWidget* parent = nullptr);
  // Made by a stream reader: no parent window until it is placed in one.
  explicit TChartGridNavigator(TComponent* owner);
  ~TChartGridNavigator() override;

  TCustomChartGrid* Grid() const { return FGrid; }
  void SetGrid(TCustomChartGrid* grid);

  void EnableButtons() override;
  void BtnClick(TKivNavigateBtn button) override;

 private:
  QPointer<TCustomChartGrid> FGrid;
};
