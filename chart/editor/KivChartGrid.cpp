#include "KivChartGrid.h"
#include "FreeLink.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <set>

#include "DateText.h"
#include "FloatText.h"
#include "FormatSettings.h"
#include "KivBar.h"
#include "KivButtons.h"
#include "KivConst.h"
#include "KivEditorUnits.h"
#include "KivLisB.h"
#include "PropTable.h"
#include "ScopeGuard.h"

namespace {

// Every value the grid shows or checks goes through the series' own getters, so a series
// that computes its X or Y values is shown as it draws them.
double ReadValue(const TChartSeries* series, const TChartValueList* list, int index) {
  if (list == series->XValues()) return series->GetxValue(index);
  if (list == series->YValues()) return series->GetyValue(index);
  return list->GetValue(index);
}

// 0, 1, 2, ...: the positions a series gets when nobody gives it X values. Stops at the first
// value that breaks the run, so date-time X values cost one read.
bool IsPlainSequence(const TChartSeries* series, const TChartValueList* list) {
  const int n = list->Count();
  for (int i = 0; i < n; ++i)
    if (ReadValue(series, list, i) != i) return false;
  return true;
}

// A point that must land at the series' end, as the row it pads to or the row appended: the
// point count as its X, unless the X values already reach it: then the last one plus one, as
// X = the count would sort the point away from the row being written.
int AppendNullPoint(TChartSeries* series) {
  const int n = series->Count();
  double x = n;
  if (n > 0) {
    const double last = ReadValue(series, series->NotMandatoryValueList(), n - 1);
    if (!(last < n)) x = last + 1;
  }
  if (series->NotMandatoryValueList() == series->XValues()) return series->AddNullXY(x, 0);
  return series->AddNullXY(0, x);
}

void PadWithNulls(TChartSeries* series, int index) {
  while (series->Count() <= index) AppendNullPoint(series);
}

QString FromStd(const std::string& s) { return QString::fromStdString(s); }

// Where a series' title starts in its header cell, right of its symbol.
constexpr int kTitleLeft = 18;

QString HeaderTitle(const TChartSeries* series) {
  QString title = series->Title().isEmpty() ? QString::fromStdString(series->Name()) : series->Title();
  title.replace(QChar(KivLineSeparator), QLatin1Char(' '));
  title.replace(QChar(KivColumnSeparator), QLatin1Char(' '));
  return title;
}

}  // namespace

// ---------------------------------------------------------------- model, delegate, headers

// The rows and columns behind the table: data cells only (the index column and the header
// rows are the header views). Texts are made when asked for.
class TChartGridModel : public QAbstractTableModel {
 public:
  explicit TChartGridModel(TCustomChartGrid* grid) : QAbstractTableModel(grid), FGrid(grid) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FGrid->FDataRows; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : std::max(0, FGrid->ColCount() - 1);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return FGrid->GetEditText(index.column() + 1, index.row() + FGrid->FirstRowNum());
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!FGrid->FReadOnly && index.column() + 1 != FGrid->FColorsColumn) f |= Qt::ItemIsEditable;
    return f;
  }
  void Reset(const std::function<void()>& change) {
    beginResetModel();
    sysutils::ScopeGuard end([this] { endResetModel(); });
    change();
  }
  void Rows(int from, int to) {
    if (to > from) {
      beginInsertRows({}, from, to - 1);
      FGrid->FDataRows = to;
      endInsertRows();
    } else if (to < from) {
      beginRemoveRows({}, to, from - 1);
      FGrid->FDataRows = to;
      endRemoveRows();
    }
  }

 private:
  TCustomChartGrid* FGrid;
};

class TChartGridDelegate : public QStyledItemDelegate {
 public:
  explicit TChartGridDelegate(TCustomChartGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    FGrid->DrawCell(painter, index.column() + 1, index.row() + FGrid->FirstRowNum(), option.rect,
                    option.state & QStyle::State_Selected);
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const int col = index.column() + 1, row = index.row() + FGrid->FirstRowNum();
    // Typing writes at once, as the cell changes.
    QObject::connect(editor, &QLineEdit::textEdited, FGrid,
                     [grid = FGrid, col, row](const QString& text) { grid->SetEditText(col, row, text); });
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex& /*index*/) const override {
    auto* line = static_cast<QLineEdit*>(editor);
    line->setText(FGrid->FSavedText);
    line->selectAll();
  }
  void setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const override {
    auto closing = sysutils::ScopedAssign(FGrid->FClosingEditor, true);
    FGrid->SetEditText(index.column() + 1, index.row() + FGrid->FirstRowNum(),
                       static_cast<QLineEdit*>(editor)->text());
  }

 private:
  TCustomChartGrid* FGrid;
};

namespace {

// The header rows above the value columns, and the index column at the left: both draw the
// grid's fixed cells.
class TChartGridHeader : public QHeaderView {
 public:
  TChartGridHeader(Qt::Orientation orientation, TCustomChartGrid* grid) : QHeaderView(orientation, grid), FGrid(grid) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(4);
    setMouseTracking(true);
  }
  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    if (orientation() == Qt::Horizontal) {
      int h = 0;
      for (int r = 0; r < FGrid->FixedRows(); ++r) h += FGrid->FixedRowHeight(r);
      s.setHeight(h);
    } else {
      s.setWidth(TCustomChartGrid::IndexColumnWidth);
    }
    return s;
  }
  // The fixed cell under a point of the header, and its rectangle.
  bool CellAt(const QPoint& p, int& col, int& row, QRect& cell) const {
    const int logical = logicalIndexAt(orientation() == Qt::Horizontal ? p.x() : p.y());
    if (logical < 0) return false;
    if (orientation() == Qt::Vertical) {
      col = 0;
      row = logical + FGrid->FirstRowNum();
      cell = QRect(0, sectionViewportPosition(logical), width(), sectionSize(logical));
      return true;
    }
    col = logical + 1;
    int y = 0;
    for (int r = 0; r < FGrid->FixedRows(); ++r) {
      const int h = FGrid->FixedRowHeight(r);
      if (p.y() < y + h) {
        row = r;
        cell = QRect(sectionViewportPosition(logical), y, sectionSize(logical), h);
        return true;
      }
      y += h;
    }
    return false;
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    if (orientation() == Qt::Vertical) {
      FGrid->DrawCell(painter, 0, logical + FGrid->FirstRowNum(), rect, false);
      return;
    }
    int y = rect.top();
    for (int r = 0; r < FGrid->FixedRows(); ++r) {
      const int h = FGrid->FixedRowHeight(r);
      FGrid->DrawCell(painter, logical + 1, r, QRect(rect.left(), y, rect.width(), h), false);
      y += h;
    }
  }
  void mousePressEvent(QMouseEvent* e) override { Click(e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Click(e, true); }
  void mouseMoveEvent(QMouseEvent* e) override {
    // The header sets its own cursor over the section edges: the hand goes on top of it.
    QHeaderView::mouseMoveEvent(e);
    int col = 0, row = 0;
    QRect cell;
    const bool overSymbol = !FGrid->ReadOnly() && !FGrid->ShowColors() && CellAt(e->pos(), col, row, cell) &&
                            FGrid->SymbolRect(col, row, cell).contains(e->pos());
    if (overSymbol)
      viewport()->setCursor(Qt::PointingHandCursor);
    else
      viewport()->unsetCursor();
  }

 private:
  void Click(QMouseEvent* e, bool dbl) {
    int col = 0, row = 0;
    QRect cell;
    if (e->button() == Qt::LeftButton && CellAt(e->pos(), col, row, cell))
      FGrid->HeaderClicked(col, row, e->pos(), cell, dbl);
    if (orientation() == Qt::Vertical) QHeaderView::mousePressEvent(e);
  }
  TCustomChartGrid* FGrid;
};

}  // namespace

// ---------------------------------------------------------------- grid

// The grid is a widget, not a component: a link watches the chart and series for their
// destruction.
const TEnumInfo ChartGridShowInfo("TChartGridShow", {"cgsAuto", "cgsNo", "cgsYes"});

KIV_IMPLEMENT(TCustomChartGrid)

// The rows and columns follow the series shown: the grid's counts are not settings.
KIV_PROPERTIES(TChartGrid) {
  std::vector<TPropInfo> props = {
      PropComponent("Chart", &Self::Chart, &Self::SetChart),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropBool("ShowColors", &Self::ShowColors, &Self::SetShowColors, false),
      PropBool("ShowLabels", &Self::ShowLabels, &Self::SetShowLabels, true),
      PropEnum("ShowXValues", &Self::ShowXValues, &Self::SetShowXValues, ChartGridShowInfo, cgsAuto),
      PropMethod("OnChangeColor", &Self::OnChangeColor),
      PropMethod("OnEditingCell", &Self::OnEditingCell),
      PropMethod("OnSetEditText", &Self::OnSetEditText),
  };
  std::vector<TPropInfo> own;
  own.push_back(UsualControlProp(&Self::ControlOf, "BorderStyle").Default(bsSingle));
  own.push_back(UsualControlProp(&Self::ControlOf, "TabStop").Default(true));
  for (TPropInfo& p : UsualControlProps(
           &Self::ControlOf,
           {"Left", "Top", "Width", "Height", "Align", "Anchors", "BorderStyle", "Constraints", "DragCursor",
            "DragKind", "DragMode", "Enabled", "ParentColor", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
            "TabStop", "Visible", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock",
            "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
            "OnMouseUp", "OnMouseWheelDown", "OnMouseWheelUp", "OnStartDock", "OnStartDrag"},
           std::move(own)))
    props.push_back(std::move(p));
  return props;
}

KIV_PROPERTIES(TChartGridNavigator) {
  return {PropComponent("Grid", &Self::Grid, &Self::SetGrid)};
}

TCustomChartGrid::TCustomChartGrid(QWidget* parent) : TCustomChartGrid(parent, nullptr) {}

TCustomChartGrid::TCustomChartGrid(TComponent* owner) : TCustomChartGrid(nullptr, owner) {}

TCustomChartGrid::TCustomChartGrid(QWidget* parent, TComponent* owner)
    : QTableView(parent),
      TComponent(owner),
      FLink(std::make_unique<TFreeLink>([this](TComponent* gone) { Forget(gone); })) {
  FControl.BorderStyle = bsSingle;
  FControl.TabStop = true;
  FModel = new TChartGridModel(this);
  setHorizontalHeader(new TChartGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new TChartGridHeader(Qt::Vertical, this));
  setModel(FModel);
  setItemDelegate(new TChartGridDelegate(this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setShowGrid(true);
  setWordWrap(false);
  setMouseTracking(true);
  horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The corner is the index column's header cell.
  FCorner = findChild<QAbstractButton*>();
  if (FCorner) FCorner->installEventFilter(this);
  RecalcDimensions();
}

TCustomChartGrid::~TCustomChartGrid() {
  if (FNavigator) FNavigator->SetGrid(nullptr);
  if (FListening) FListening->RemoveListener(this);
  FLink->Follow(FListening, nullptr);
  FLink->Follow(FSeries, nullptr);
}

void TCustomChartGrid::Listen(TCustomAxisPanel* chart) {
  if (FListening == chart) return;
  if (FListening) FListening->RemoveListener(this);
  FLink->Follow(FListening, chart);
  FListening = chart;
  if (FListening) FListening->Listeners()->Add(this);
}

void TCustomChartGrid::SetChart(TCustomAxisPanel* chart) {
  if (FShowChart && chart == FChart && !FSeries) return;
  FLink->Follow(FSeries, nullptr);
  FSeries = nullptr;
  FChart = chart;
  FShowChart = chart != nullptr;
  Listen(chart);
  Regenerate();
}

void TCustomChartGrid::SetSeries(TChartSeries* series) {
  if (series == FSeries && !FShowChart) return;
  FLink->Follow(FSeries, series);
  FSeries = series;
  FChart = nullptr;
  FShowChart = false;
  Listen(series ? series->ParentChart() : nullptr);
  Regenerate();
}

void TCustomChartGrid::Forget(TComponent* gone) {
  if (gone == FListening) {
    FListening = nullptr;  // its listener list goes with it
    if (FShowChart) {
      FChart = nullptr;
      FShowChart = false;
    }
  }
  if (gone == FSeries) FSeries = nullptr;
  RecalcDimensions();
}

std::vector<TChartSeries*> TCustomChartGrid::ShownSeries() const {
  std::vector<TChartSeries*> out;
  if (FSeries) {
    if (FSeries != FLeaving) out.push_back(FSeries);
  } else if (FShowChart && FChart) {
    for (int i = 0; i < FChart->SeriesCount(); ++i)
      if (FChart->Series(i) != FLeaving) out.push_back(FChart->Series(i));
  }
  return out;
}

bool KivGridHasZValues(const TChartSeries* series) {
  return series && series->HasZValues && series->ValuesLists().Count() > 2;
}

TChartSeries* TCustomChartGrid::ThreeDSeries() const {
  for (TChartSeries* s : ShownSeries())
    if (KivGridHasZValues(s)) return s;
  return nullptr;
}

namespace {
TChartValueList* ZList(TChartSeries* series) {
  for (int i = 2; i < series->ValuesLists().Count(); ++i)
    if (series->ValuesLists()[i]->Name().compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0)
      return series->ValuesLists()[i];
  return series->ValuesLists()[2];
}
}  // namespace

void TCustomChartGrid::BuildColumns(std::vector<TColumn>& columns, int& dataRows) const {
  columns.assign(1, TColumn{});
  dataRows = 0;
  if (TChartSeries* s = FGrid3DMode ? ThreeDSeries() : nullptr) {
    std::set<double> xs, zs;
    TChartValueList* z = ZList(s);
    for (int i = 0; i < s->Count(); ++i) {
      xs.insert(ReadValue(s, s->XValues(), i));
      zs.insert(z->GetValue(i));
    }
    for (size_t i = 0; i < xs.size(); ++i) columns.push_back({ckValue, s, s->MandatoryValueList(), i == 0});
    dataRows = static_cast<int>(zs.size());
    return;
  }
  const std::vector<TChartSeries*> shown = ShownSeries();
  if (FShowColors) columns.push_back({ckColors, shown.empty() ? nullptr : shown.front(), nullptr, false});
  if (FShowLabels) columns.push_back({ckLabels, nullptr, nullptr, false});
  for (TChartSeries* s : shown) {
    bool first = true;
    TChartValueList* hidden = s->NotMandatoryValueList();
    bool showX = FShowXValues == cgsYes || (FShowXValues == cgsAuto && !IsPlainSequence(s, hidden));
    for (TChartValueList* list : s->ValuesLists()) {
      if (list == hidden && !showX) continue;
      columns.push_back({ckValue, s, list, first});
      first = false;
    }
    dataRows = std::max(dataRows, s->Count());
  }
}

void TCustomChartGrid::RecalcDimensions() {
  std::vector<TColumn> columns;
  int dataRows = 0;
  BuildColumns(columns, dataRows);
  dataRows = std::max(dataRows, 1);
  auto sameColumns = [&] {
    if (columns.size() != FColumns.size()) return false;
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].Kind != FColumns[i].Kind || columns[i].Series != FColumns[i].Series ||
          columns[i].List != FColumns[i].List)
        return false;
    return true;
  };
  auto apply3D = [&] {
    FCells3D.clear();
    TChartSeries* s = FGrid3DMode ? ThreeDSeries() : nullptr;
    if (!s || s->Count() == 0) return;
    TChartValueList* z = ZList(s);
    FMinX3D = s->XValues()->GetMinValue();
    FMinZ3D = z->GetMinValue();
    for (int i = 0; i < s->Count(); ++i) FCells3D.emplace(std::make_pair(ReadValue(s, s->XValues(), i), z->GetValue(i)), i);
  };
  if (sameColumns()) {
    // Same columns: rows come and go without resetting the table (an open editor stays).
    apply3D();
    FModel->Rows(FDataRows, dataRows);
    viewport()->update();
  } else {
    FModel->Reset([&] {
      FColumns = std::move(columns);
      FDataRows = dataRows;
      FColorsColumn = FLabelsColumn = -1;
      for (int c = 0; c < ColCount(); ++c) {
        if (FColumns[c].Kind == ckColors) FColorsColumn = c;
        if (FColumns[c].Kind == ckLabels) FLabelsColumn = c;
      }
      apply3D();
    });
    ApplyColumnWidths();
    UpdateHeaderHeight();
  }
  if (!currentIndex().isValid() && ColCount() > 1) SetCurrent(1, FirstRowNum());
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
  NotifyNavigator();
}

void TCustomChartGrid::ApplyColumnWidths() {
  for (int c = 1; c < ColCount(); ++c)
    horizontalHeader()->resizeSection(c - 1, c == FColorsColumn ? ColorsColumnWidth : DefaultColumnWidth);
  if (FGrid3DMode && ColCount() > 2) horizontalHeader()->resizeSection(0, horizontalHeader()->sectionSize(1));
}

void TCustomChartGrid::UpdateHeaderHeight() {
  horizontalHeader()->updateGeometry();
  updateGeometries();
}

void TCustomChartGrid::Regenerate() {
  RecalcDimensions();
  if (ColCount() > 1) SetCurrent(std::min(ColCount() - 1, 1), FirstRowNum());
  viewport()->update();
}

bool TCustomChartGrid::ShowsXColumn(const TChartSeries* series) const {
  for (const TColumn& c : FColumns)
    if (c.Series == series && c.Kind == ckValue && c.List == series->NotMandatoryValueList()) return true;
  return false;
}

void TCustomChartGrid::SetShowColors(bool v) {
  if (v == FShowColors) return;
  FShowColors = v;
  RecalcDimensions();
}

void TCustomChartGrid::SetShowLabels(bool v) {
  if (v == FShowLabels) return;
  FShowLabels = v;
  RecalcDimensions();
}

void TCustomChartGrid::SetShowXValues(TChartGridShow v) {
  if (v == FShowXValues) return;
  FShowXValues = v;
  Regenerate();
}

void TCustomChartGrid::SetShowFields(bool v) {
  if (v == FShowFields) return;
  FShowFields = v;
  // The data rows are the model's: the current row stays on its point.
  UpdateHeaderHeight();
  horizontalHeader()->viewport()->update();
  viewport()->update();
}

void TCustomChartGrid::SetGrid3DMode(bool v) {
  if (v == FGrid3DMode) return;
  FGrid3DMode = v;
  // The X by Z table has no room for labels or colours: both switches go off.
  if (v) FShowLabels = FShowColors = false;
  FColumns.clear();  // a new layout in any case
  Regenerate();
}

void TCustomChartGrid::SetReadOnly(bool v) {
  if (v == FReadOnly) return;
  if (v && Editing()) StopEditing(true);
  FReadOnly = v;
  NotifyNavigator();
}

// ---------------------------------------------------------------- cells

QModelIndex TCustomChartGrid::ModelIndex(int col, int row) const { return FModel->index(row - FirstRowNum(), col - 1); }

int TCustomChartGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }
int TCustomChartGrid::Row() const {
  return currentIndex().isValid() ? currentIndex().row() + FirstRowNum() : FirstRowNum();
}

void TCustomChartGrid::SetCurrent(int col, int row) {
  const QModelIndex index = ModelIndex(col, row);
  if (index.isValid()) setCurrentIndex(index);
}

void TCustomChartGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  NotifyNavigator();
}

bool TCustomChartGrid::ValueColumn(int col, TChartSeries*& series, TChartValueList*& list) const {
  if (col < 0 || col >= ColCount() || FColumns[col].Kind != ckValue) return false;
  series = FColumns[col].Series;
  list = FColumns[col].List;
  return true;
}

TChartSeries* TCustomChartGrid::SeriesOfColumn(int col) const {
  if (col < 0 || col >= ColCount()) return nullptr;
  return FColumns[col].Series;
}

int TCustomChartGrid::PointIndex(int col, int row, TChartSeries*& series) const {
  series = SeriesOfColumn(col);
  if (!series || row < FirstRowNum()) return -1;
  if (FGrid3DMode) {
    // The cell under the header values that the table shows (min X + column - 1, min Z + row):
    // counted from 1 instead, a table whose minimum is not 1 shows values under wrong headers.
    const double x = double(std::nearbyint(FMinX3D) + (col - 1));
    const double z = double(std::nearbyint(FMinZ3D) + (row - FirstRowNum()));
    const auto it = FCells3D.find({x, z});
    return it == FCells3D.end() ? -1 : it->second;
  }
  const int index = row - FirstRowNum();
  return index < series->Count() ? index : -1;
}

QString TCustomChartGrid::ValueText(TChartSeries* series, TChartValueList* list, int index) const {
  const double v = ReadValue(series, list, index);
  if (list->DateTime()) return FromStd(v >= 1.0 ? DateTimeToStr(v) : TimeToStr(v));
  return FromStd(FormatFloat(series->ValueFormat().toStdString(), v));
}

QString TCustomChartGrid::GetEditText(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
  const int first = FirstRowNum();
  const TColumn& c = FColumns[col];
  if (col == 0) {
    if (row == first - 1) return QStringLiteral("#");
    if (row < first) return {};
    if (FGrid3DMode) return QString::number(std::nearbyint(FMinZ3D) + (row - first));
    return QString::number(row - first);
  }
  if (row < first) {
    if (row == 0 && c.Kind == ckValue && c.FirstOfSeries)
      return (!FShowChart && !FShowFields) ? c.List->Name() : HeaderTitle(c.Series);
    if (row != first - 1) return {};
    if (c.Kind == ckLabels) return KivMsg_Text;
    if (c.Kind == ckColors) return KivMsg_Colors;
    if (FGrid3DMode) return QString::number(std::nearbyint(FMinX3D) + (col - 1));
    return FShowFields ? c.List->Name() : QString();
  }
  const int index = row - first;
  if (c.Kind == ckLabels) {
    for (TChartSeries* s : ShownSeries())
      if (index < s->PointLabels().Count()) return s->GetXLabel(index);
    return {};
  }
  if (c.Kind != ckValue) return {};
  TChartSeries* series = nullptr;
  const int point = PointIndex(col, row, series);
  if (point < 0) return {};
  return ValueText(series, c.List, point);
}

TChartSeries* TCustomChartGrid::AddBarSeries() {
  TChartSeries* s = CreateNewSeries(FChart->Owner(), FChart, TBarSeries::StaticClass());
  RecalcDimensions();
  return s;
}

void TCustomChartGrid::Repaint(TChartSeries* series) {
  if (series) series->Repaint();
  else if (FChart) FChart->Invalidate();
}

void TCustomChartGrid::WriteLabel(int index, const QString& text) {
  for (TChartSeries* s : ShownSeries()) {
    PadWithNulls(s, index);
    s->SetXLabel(index, text);
  }
}

void TCustomChartGrid::WriteValue(TChartSeries* series, TChartValueList* list, int index, const QString& text) {
  const QString trimmed = text.trimmed();
  if (!trimmed.isEmpty()) {
    double v = 0;
    const bool ok = list->DateTime() ? TryStrToDateTime(trimmed.toStdString(), v) : TryStrToFloat(trimmed.toStdString(), v);
    if (!ok) return;  // half-typed text: the value stays
    const bool wasNull = series->IsNull(index);
    list->SetValue(index, v);
    if (wasNull) {
      series->SetValueColor(index, AutomaticColor);
      if (FShowColors) viewport()->update();
    }
  } else if (!Editing() || FClosingEditor) {
    series->SetNull(index);
  }
}

void TCustomChartGrid::SetEditText(int col, int row, const QString& text) {
  if (col <= 0 || col >= ColCount() || row < FirstRowNum()) return;
  if (FShowChart && FChart && FChart->SeriesCount() == 0 && AllowAppendSeries) AddBarSeries();
  const std::vector<TChartSeries*> shown = ShownSeries();
  for (TChartSeries* s : shown) s->SetManualData(true);
  const int index = row - FirstRowNum();
  TChartSeries* target = nullptr;
  if (col == FLabelsColumn) {
    WriteLabel(index, text);
  } else {
    TChartValueList* list = nullptr;
    if (!ValueColumn(col, target, list)) return;
    int point = index;
    if (FGrid3DMode) {
      point = PointIndex(col, row, target);
      if (point < 0) return;  // no point under these header values
    } else {
      PadWithNulls(target, index);
    }
    WriteValue(target, list, point, text);
  }
  if (target) target->RefreshSeries();
  else for (TChartSeries* s : shown) s->RefreshSeries();
  Repaint(target);
  if (OnSetEditText) OnSetEditText(this, col, text, row);
}

// ---------------------------------------------------------------- editing

bool TCustomChartGrid::CanEditCell(int col, int row) {
  if (FReadOnly || Editing() || col <= 0 || row < FirstRowNum() || col == FColorsColumn) return false;
  TChartSeries* series = nullptr;
  TChartValueList* list = nullptr;
  if (col != FLabelsColumn) {
    if (!ValueColumn(col, series, list)) return false;
    if (series->DataSource() && !AllowEditSourceSeries) return false;
  }
  bool canEdit = true;
  if (OnEditingCell) OnEditingCell(this, col, canEdit, row);
  if (!canEdit) return false;
  TChartSeries* s = nullptr;
  const int point = col == FLabelsColumn ? row - FirstRowNum() : PointIndex(col, row, s);
  FWasNull = col == FLabelsColumn ? false : (point < 0 || s->IsNull(point));
  FEditSeries = series;
  FEditCount = series ? series->Count() : 0;
  FSavedText = FWasNull ? QString() : GetEditText(col, row);
  return true;
}

bool TCustomChartGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool opens = trigger == AllEditTriggers || (trigger & editTriggers());
  if (!opens || Editing() || !index.isValid()) return QTableView::edit(index, trigger, event);
  if (!CanEditCell(index.column() + 1, index.row() + FirstRowNum())) return false;
  const bool opened = QTableView::edit(index, trigger, event);
  NotifyNavigator();
  return opened;
}

void TCustomChartGrid::StartEditing() {
  if (!Editing() && currentIndex().isValid()) edit(currentIndex(), AllEditTriggers, nullptr);
}

void TCustomChartGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool cancelNew = hint == QAbstractItemDelegate::RevertModelCache && FWasNull;
  if (hint == QAbstractItemDelegate::RevertModelCache) {
    // A cancelled cell gets back what it held: its text; a new cell held nothing, and the value
    // typed into it must not outlive the cancel.
    auto closing = sysutils::ScopedAssign(FClosingEditor, true);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->clear();
    if (!cancelNew) SetEditText(Col(), Row(), FSavedText);
    else if (TypedIntoNewCell()) SetEditText(Col(), Row(), QString());
  }
  QTableView::closeEditor(editor, hint);
  // Once the editor is gone, as the rows may shrink.
  if (cancelNew) DropPointsOfNewCell();
  NotifyNavigator();
}

bool TCustomChartGrid::TypedIntoNewCell() const {
  TChartSeries* series = nullptr;
  TChartValueList* list = nullptr;
  if (!ValueColumn(Col(), series, list) || series != FEditSeries) return false;
  const int point = PointIndex(Col(), Row(), series);
  return series->Count() > FEditCount || (point >= 0 && !series->IsNull(point));
}

// The null points that typing into a new cell padded its series with go with the cancel: the
// series keeps the points it had when editing began.
void TCustomChartGrid::DropPointsOfNewCell() {
  TChartSeries* series = nullptr;
  TChartValueList* list = nullptr;
  if (!ValueColumn(Col(), series, list) || series != FEditSeries || series->Count() <= FEditCount) return;
  const int col = Col(), row = Row();
  while (series->Count() > FEditCount) series->Delete(series->Count() - 1);
  series->RefreshSeries();
  RecalcDimensions();
  SetCurrent(col, std::min(row, RowCount() - 1));
  Repaint(series);
}

void TCustomChartGrid::StopEditing(bool cancel) {
  if (!Editing()) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) editor = viewport()->findChild<QLineEdit*>();
  if (!editor) return;
  if (!cancel) commitData(editor);
  closeEditor(editor, cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
}

// ---------------------------------------------------------------- row operations

void TCustomChartGrid::Insert() {
  if (FReadOnly) return;
  TChartSeries* current = CurrentSeries();
  int sorted = -1;
  for (TChartSeries* s : ShownSeries()) {
    // X the count and Y 0 whichever list the series sorts by: a horizontal series too.
    const int at = s->AddNullXY(s->Count(), 0);
    if (s == current && at != s->Count() - 1) sorted = at;
  }
  RecalcDimensions();
  // The last row, unless the current series' order sorted its new point before other points:
  // then the new point's row, as typing into the last row would overwrite an old point.
  const int row = sorted >= 0 && !FGrid3DMode ? FirstRowNum() + sorted : RowCount() - 1;
  SetCurrent(std::max(Col(), 1), row);
}

void TCustomChartGrid::Delete() {
  if (FReadOnly) return;
  const int index = Row() - FirstRowNum();
  for (TChartSeries* s : ShownSeries()) {
    if (index < 0 || index >= s->Count()) continue;
    TChartValueList* x = s->NotMandatoryValueList();
    // Only positions the chart made up are renumbered: real X values (time stamps) stay.
    const bool renumber = !ShowsXColumn(s) && IsPlainSequence(s, x);
    s->Delete(index);
    if (renumber) x->FillSequence();
  }
  const int col = Col(), row = Row();
  RecalcDimensions();
  SetCurrent(col, std::min(row, RowCount() - 1));
}

void TCustomChartGrid::AppendRow() {
  if (FReadOnly || FGrid3DMode || !(AllowAppendRows || AllowAppendSeries)) return;
  TChartSeries* s = CurrentSeries();
  if (!s) return;
  const int rows = FDataRows;
  AppendNullPoint(s);
  RecalcDimensions();
  // A shorter series' new point does not reach the grid's last row: the grid still gets its new
  // row below it, and typing there pads the series down to it.
  if (FDataRows == rows) FModel->Rows(rows, rows + 1);
  SetCurrent(Col(), RowCount() - 1);
}

void TCustomChartGrid::RemoveEmptyLastRow() {
  TChartSeries* s = nullptr;
  const int point = PointIndex(Col(), Row(), s);
  if (point < 0 || point != s->Count() - 1 || !s->IsNull(point) || !s->GetXLabel(point).isEmpty()) return;
  const int col = Col();
  s->Delete(point);
  RecalcDimensions();
  SetCurrent(col, RowCount() - 1);
}

void TCustomChartGrid::AddSeriesAtEnd() {
  const std::vector<TChartSeries*> shown = ShownSeries();
  if (!FShowChart || !FChart || shown.empty()) return;
  TChartSeries* last = shown.back();
  CreateNewSeries(last->Owner(), FChart, last->ClassType());
  RecalcDimensions();
}

void TCustomChartGrid::RemoveEmptyLastSeries() {
  const std::vector<TChartSeries*> shown = ShownSeries();
  if (!FShowChart || !FChart || shown.empty() || shown.back()->Count() != 0) return;
  {
    auto quiet = sysutils::ScopedAssign(FChart->AutoInvalidate, false);
    TChartSeries* last = shown.back();
    FChart->RemoveSeries(last);
    delete last;
  }
  RecalcDimensions();
  FChart->Invalidate();
}

bool TCustomChartGrid::HasPoints() const {
  for (TChartSeries* s : ShownSeries())
    if (s->Count() > 0) return true;
  return false;
}

TChartSeries* TCustomChartGrid::CurrentSeries() const {
  int col = Col();
  while (col < ColCount() && FColumns[col].Kind != ckValue) ++col;
  return SeriesOfColumn(col);
}

TColor TCustomChartGrid::GetSeriesColor() const {
  TChartSeries* s = CurrentSeries();
  return s ? s->GetSeriesColor() : clNone;
}

void TCustomChartGrid::ChangeColor(TColor color) {
  if (Col() != FColorsColumn || FColorsColumn < 0) return;
  TChartSeries* s = FColumns[FColorsColumn].Series;
  const int index = Row() - FirstRowNum();
  if (!s) {
    if (!(FShowChart && FChart && AllowAppendSeries)) return;
    s = AddBarSeries();
  }
  PadWithNulls(s, index);
  s->SetValueColor(index, color);
  s->SetManualData(true);
  RecalcDimensions();
  viewport()->update(visualRect(currentIndex()));
  s->Repaint();
  if (OnChangeColor) OnChangeColor(this);
}

void TCustomChartGrid::ChangeColor() {
  if (FReadOnly || Col() != FColorsColumn || FColorsColumn < 0) return;
  TChartSeries* s = FColumns[FColorsColumn].Series;
  const int index = Row() - FirstRowNum();
  TColor color = s && index < s->Count() ? s->GetValueColor(index) : clWhite;
  if (EditColorDialog(this, color)) ChangeColor(color);
}

// ---------------------------------------------------------------- keys and mouse

void TCustomChartGrid::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool onColors = Col() == FColorsColumn && FColorsColumn >= 0;
  const bool lastRow = Row() == RowCount() - 1;
  const bool lastCol = Col() == ColCount() - 1;
  if (ctrl) {
    if (event->key() == Qt::Key_Delete) {
      Delete();
      event->accept();
      return;
    }
    QTableView::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (onColors) {
        ChangeColor();
        return;
      }
      break;
    case Qt::Key_F2:
      if (onColors) ChangeColor();
      else StartEditing();
      return;
    case Qt::Key_Escape:
      StopEditing(true);
      return;
    case Qt::Key_Down:
      if (lastRow) {
        AppendRow();
        return;
      }
      break;
    case Qt::Key_Up:
      if (lastRow) {
        if (!FReadOnly) RemoveEmptyLastRow();
        if (Row() != RowCount() - 1 || Row() == FirstRowNum()) return;
      }
      break;
    case Qt::Key_Right:
      if (lastCol && AllowAppendSeries) {
        AddSeriesAtEnd();
        return;
      }
      break;
    case Qt::Key_Left:
      if (lastCol && AllowAppendSeries) {
        RemoveEmptyLastSeries();
        return;
      }
      break;
    case Qt::Key_Insert:
      Insert();
      return;
    case Qt::Key_Delete:
      // Delete edits the cell: the editor opens and takes the key.
      StartEditing();
      if (Editing())
        if (QWidget* editor = viewport()->findChild<QLineEdit*>()) {
          QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
          QCoreApplication::sendEvent(editor, &copy);
        }
      return;
    default:
      break;
  }
  QTableView::keyPressEvent(event);
}

void TCustomChartGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  if (index.isValid() && index.column() + 1 == FColorsColumn && FColorsColumn >= 0) {
    setCurrentIndex(index);
    ChangeColor();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

void TCustomChartGrid::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);
  NotifyNavigator();
}

void TCustomChartGrid::mouseMoveEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  bool hand = false;
  if (!FReadOnly && FShowColors && index.isValid() && index.column() + 1 == FColorsColumn) {
    TChartSeries* s = FColumns[FColorsColumn].Series;
    hand = s && index.row() < s->Count();
  }
  viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QTableView::mouseMoveEvent(event);
}

QRect TCustomChartGrid::SymbolRect(int col, int row, const QRect& cell) const {
  if (row != 0 || col <= 0 || col >= ColCount()) return {};
  const TColumn& c = FColumns[col];
  if (c.Kind != ckValue || !c.FirstOfSeries || (!FShowChart && !FShowFields)) return {};
  return QRect(cell.left() + 4, cell.top() + 4, 12, 12);
}

void TCustomChartGrid::HeaderClicked(int col, int row, const QPoint& inCell, const QRect& cell, bool doubleClick) {
  const bool onSymbol = SymbolRect(col, row, cell).contains(inCell);
  if (doubleClick) {
    if (onSymbol && AllowChangeSeriesColor) {
      TChartSeries* s = FColumns[col].Series;
      TColor color = s->GetSeriesColor();
      if (EditColorDialog(this, color)) s->SetSeriesColor(color);
    }
    return;
  }
  if (col < 2 || onSymbol) return;
  if (selectionModel()->isColumnSelected(col - 1, {}) && selectionModel()->selectedColumns().size() == 1) {
    // A second click on the selected column: back to the current cell.
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    return;
  }
  selectionModel()->setCurrentIndex(ModelIndex(col, Row()), QItemSelectionModel::NoUpdate);
  selectColumn(col - 1);
}

bool TCustomChartGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched == FCorner) {
    QWidget* corner = FCorner;
    QPainter painter(corner);
    int y = 0;
    for (int r = 0; r < FixedRows(); ++r) {
      const int h = FixedRowHeight(r);
      DrawCell(&painter, 0, r, QRect(0, y, corner->width(), h), false);
      y += h;
    }
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

// ---------------------------------------------------------------- drawing

void TCustomChartGrid::DrawCell(QPainter* painter, int col, int row, const QRect& rect, bool selected) const {
  if (!FChart && !FSeries) {
    painter->fillRect(rect, palette().color(QPalette::Base));
    return;
  }
  const bool fixed = col == 0 || row < FirstRowNum();
  const QColor fixedColor = palette().color(QPalette::Button);
  painter->save();
  sysutils::ScopeGuard restore([painter] { painter->restore(); });
  painter->setClipRect(rect);
  QColor back = palette().color(QPalette::Base);
  QColor text = palette().color(QPalette::Text);
  if (fixed) {
    back = fixedColor;
    text = palette().color(QPalette::ButtonText);
  } else if (selected) {
    back = palette().color(QPalette::Highlight);
    text = palette().color(QPalette::HighlightedText);
  }
  painter->fillRect(rect, back);
  if (fixed) {
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  }
  painter->setPen(text);
  const TColumn& c = FColumns[std::clamp(col, 0, ColCount() - 1)];
  if (col == FColorsColumn && row >= FirstRowNum()) {
    TChartSeries* s = c.Series;
    const int index = row - FirstRowNum();
    const bool has = s && index < s->Count() && !s->IsNull(index);
    painter->fillRect(rect.adjusted(1, 1, -1, -1), has ? ColorToQColor(s->GetValueColor(index)) : back);
    return;
  }
  if (row == 0 && col > 0 && c.Kind == ckValue && c.FirstOfSeries) {
    // The series' legend symbol and its title.
    const QRect sym = SymbolRect(col, row, rect);
    int textLeft = 2;
    if (!sym.isEmpty() && c.Series->ParentChart()) {
      TCanvas device(painter);
      TKivCanvas3D canvas;
      canvas.SetCanvas(&device);
      PaintSeriesLegend(c.Series, &canvas, TRect{sym.left(), sym.top(), sym.right() + 1, sym.bottom() + 1},
                        c.Series->ParentChart());
      canvas.SetCanvas(nullptr);
      textLeft = kTitleLeft;
    }
    painter->setPen(text);
    painter->drawText(rect.adjusted(textLeft, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, GetEditText(col, row));
    return;
  }
  const QString s = GetEditText(col, row);
  if (s.isEmpty()) return;
  if (col == FColorsColumn || col == FLabelsColumn) {
    painter->drawText(rect.adjusted(2, col == FColorsColumn ? 4 : 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, s);
  } else {
    const int down = (col == 0 && row == 0) ? 4 : 2;
    painter->drawText(rect.adjusted(0, down, -2, 0), Qt::AlignRight | Qt::AlignTop, s);
  }
}

// ---------------------------------------------------------------- chart events and navigator

void TCustomChartGrid::KivEvent(TKivEvent* event) {
  auto* e = dynamic_cast<TKivSeriesEvent*>(event);
  if (!e) return;
  switch (e->Event) {
    case seChangeTitle:
    case seChangeColor:
    case seChangeActive:
      horizontalHeader()->viewport()->update();
      viewport()->update();
      break;
    case seRemove: {
      // The series leaves the chart after the event: build without it now.
      auto leaving = sysutils::ScopedAssign(FLeaving, e->Series);
      RecalcDimensions();
      break;
    }
    default:
      RecalcDimensions();
  }
}

void TCustomChartGrid::NotifyNavigator() {
  if (FNavigator) FNavigator->EnableButtons();
}

namespace {
constexpr TKivButtonSet kGridButtons =
    KivNavButtons({nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel});
}

TChartGridNavigator::TChartGridNavigator(QWidget* parent) : TCustomKivNavigator(parent), TComponent(nullptr) {
  SetVisibleButtons(kGridButtons);
}

TChartGridNavigator::TChartGridNavigator(TComponent* owner) : TCustomKivNavigator(nullptr), TComponent(owner) {
  SetVisibleButtons(kGridButtons);
}

TChartGridNavigator::~TChartGridNavigator() {
  if (FGrid && FGrid->FNavigator == this) FGrid->FNavigator = nullptr;
}

void TChartGridNavigator::SetGrid(TCustomChartGrid* grid) {
  if (grid == FGrid) return;
  if (FGrid && FGrid->FNavigator == this) FGrid->FNavigator = nullptr;
  FGrid = grid;
  if (FGrid) FGrid->FNavigator = this;
  EnableButtons();
}

void TChartGridNavigator::EnableButtons() {
  TCustomChartGrid* g = FGrid;
  const bool on = g && isEnabled();
  const int r = on ? g->Row() : 0;
  const bool editing = on && g->Editing();
  // A grid bound to one series offers Insert and Edit even when it is read-only.
  const bool chartHasSeries = on && g->Chart() && g->Chart()->SeriesCount() > 0;
  const bool canInsert = on && ((!g->ReadOnly() && !editing && chartHasSeries) || g->Series());
  Button(nbFirst)->setEnabled(on && r > g->FirstRowNum());
  Button(nbPrior)->setEnabled(on && r > g->FirstRowNum());
  Button(nbNext)->setEnabled(on && r < g->RowCount() - 1);
  Button(nbLast)->setEnabled(on && r < g->RowCount() - 1);
  Button(nbInsert)->setEnabled(canInsert);
  Button(nbEdit)->setEnabled(canInsert);
  Button(nbDelete)->setEnabled(canInsert && g->RowCount() > 1 && g->HasPoints());
  Button(nbPost)->setEnabled(editing);
  Button(nbCancel)->setEnabled(editing);
}

void TChartGridNavigator::BtnClick(TKivNavigateBtn button) {
  if (TCustomChartGrid* g = FGrid) {
    const int col = std::max(g->Col(), 1);
    switch (button) {
      case nbFirst:
        g->SetCurrent(col, g->FirstRowNum());
        break;
      case nbPrior:
        if (g->Row() > g->FirstRowNum()) g->SetCurrent(col, g->Row() - 1);
        break;
      case nbNext:
        if (g->Row() < g->RowCount() - 1) g->SetCurrent(col, g->Row() + 1);
        break;
      case nbLast:
        g->SetCurrent(col, g->RowCount() - 1);
        break;
      case nbInsert:
        g->Insert();
        break;
      case nbDelete:
        g->Delete();
        break;
      case nbEdit:
        g->setFocus();
        g->StartEditing();
        break;
      case nbPost:
        g->StopEditing(false);
        break;
      case nbCancel:
        g->StopEditing(true);
        break;
    }
  }
  TCustomKivNavigator::BtnClick(button);
}

// Forms and their streams name the grid, its navigator and the series list box by class.
void RegisterKivChartGridUnit() {
  RegisterClass(TChartGrid::StaticClass());
  RegisterClass(TChartGridNavigator::StaticClass());
  RegisterClass(TChartListBox::StaticClass());
}

void UnRegisterKivChartGridUnit() {
  UnRegisterClass(TChartListBox::StaticClass());
  UnRegisterClass(TChartGridNavigator::StaticClass());
  UnRegisterClass(TChartGrid::StaticClass());
}
