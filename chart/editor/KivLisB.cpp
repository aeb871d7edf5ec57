#include "KivLisB.h"
#include "FreeLink.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <optional>

#include "KivButtons.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivProcs.h"
#include "ModalDialog.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "StringList.h"

TKivAddGalleryProc KivAddGalleryProc;
TKivChangeGalleryProc KivChangeGalleryProc;

namespace {

// Rows are drawn by the list itself.
class TSeriesRowDelegate : public QStyledItemDelegate {
 public:
  explicit TSeriesRowDelegate(TChartListBox* list) : QStyledItemDelegate(list), FList(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    FList->DrawItem(painter, index.row(), option.rect, option.state & QStyle::State_Selected);
  }
  QSize sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const override {
    return {FList->SectionLeft(TChartListBox::sTitle) + TChartListBox::TitleEditWidth, FList->RowHeight()};
  }

 private:
  TChartListBox* FList;
};

constexpr int kSeriesRole = Qt::UserRole;

// Series whose colour is not the user's to pick show no colour to change. A series that colours
// each point keeps its sample: picking a colour there is how it goes back to one colour.
bool UsesSeriesColor(const TChartSeries* series) { return series->ColorEditable; }

}  // namespace

// The sections, the names mode and the hosts' lists are set up in code; a form file keeps the
// switches and the chart the list shows.
KIV_PROPERTIES(TChartListBox) {
  return {
      PropComponent("Chart", &Self::Chart, &Self::SetChart),
      PropBool("AllowAddSeries", &Self::AllowAddSeries, &Self::AllowAddSeries, true),
      PropBool("AllowDeleteSeries", &Self::AllowDeleteSeries, &Self::AllowDeleteSeries, true),
      PropBool("AskDelete", &Self::AskDelete, &Self::AskDelete, true),
      PropEnum("CheckStyle", &Self::CheckStyle, &Self::SetCheckStyle, CheckBoxesStyleInfo, cbsCheck),
      PropBool("EnableChangeColor", &Self::EnableChangeColor, &Self::EnableChangeColor, true),
      PropBool("EnableDragSeries", &Self::EnableDragSeries, &Self::EnableDragSeries, true),
      PropBool("EnableChangeType", &Self::EnableChangeType, &Self::EnableChangeType, true),
      PropBool("FontSeriesColor", &Self::FontSeriesColor, &Self::SetFontSeriesColor, false),
      PropBool("ShowSeriesIcon", &Self::ShowSeriesIcon, &Self::SetShowSeriesIcon, true),
      PropBool("ShowActiveCheck", &Self::ShowActiveCheck, &Self::SetShowActiveCheck, true),
      PropBool("ShowSeriesColor", &Self::ShowSeriesColor, &Self::SetShowSeriesColor, true),
      PropBool("ShowSeriesTitle", &Self::ShowSeriesTitle, &Self::SetShowSeriesTitle, true),
      PropBool("MultiSelect", &Self::MultiSelect, &Self::SetMultiSelect, true),
      PropMethod("OnChangeActive", &Self::OnChangeActive),
      PropMethod("OnChangeColor", &Self::OnChangeColor),
      PropMethod("OnRemovedSeries", &Self::OnRemovedSeries),
      PropMethod("OnChangeOrder", &Self::OnChangeOrder),
      PropMethod("OnDblClickSeries", &Self::OnDblClickSeries),
      PropMethod("OnOtherItemsChange", &Self::OnOtherItemsChange),
      PropMethod("OnRefresh", &Self::OnRefresh),
  };
}

TChartListBox::TChartListBox(QWidget* parent) : TChartListBox(parent, nullptr) {}

TChartListBox::TChartListBox(TComponent* owner) : TChartListBox(nullptr, owner) {}

// A link watches the listed chart for its destruction.
TChartListBox::TChartListBox(QWidget* parent, TComponent* owner)
    : QListWidget(parent),
      TComponent(owner),
      FLink(std::make_unique<TFreeLink>([this](TComponent* gone) { ChartDestroyed(gone); })) {
  setItemDelegate(new TSeriesRowDelegate(this));
  setUniformItemSizes(true);
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setMouseTracking(true);
}

TChartListBox::~TChartListBox() {
  // Unbinds only: the other list may be gone already.
  if (FChart) {
    FChart->RemoveListener(this);
    FLink->RemoveFreeNotification(FChart);
  }
}

void TChartListBox::SetChart(TCustomChart* chart) {
  if (chart == FChart) return;
  if (FChart) {
    FChart->RemoveListener(this);
    FLink->RemoveFreeNotification(FChart);
  }
  FChart = chart;
  if (!FChart) {
    ClearItems();
    return;
  }
  FLink->FreeNotification(FChart);
  FChart->Listeners()->Add(this);
  FillSeries(nullptr);
}

void TChartListBox::ChartDestroyed(TComponent* chart) {
  if (chart != FChart) return;
  // The chart's listener list goes with it.
  FChart = nullptr;
  FGroup = nullptr;
  ClearItems();
}

void TChartListBox::ClearItems() {
  CloseEditor();
  clear();
  if (OtherItems) OtherItems->Clear();
}

void TChartListBox::SetMultiSelect(bool v) {
  FMultiSelect = v;
  setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TChartListBox::SetFontSeriesColor(bool v) {
  FFontSeriesColor = v;
  viewport()->update();
}

void TChartListBox::SetShow(TSection section, bool v) {
  FShow[section] = v;
  viewport()->update();
}

void TChartListBox::SetGroup(TSeriesGroup* group) {
  FGroup = group;
  FillSeries(GetSelectedSeries());
}

void TChartListBox::SetNames(bool v) {
  FNames = v;
  FillSeries(GetSelectedSeries());
}

int TChartListBox::SectionLeft(TSection section) const {
  int left = 0;
  for (int s = 0; s < section; ++s)
    if (FShow[size_t(s)]) left += kWidths[size_t(s)];
  return left;
}

int TChartListBox::SectionAt(int x) const {
  for (int s = sIcon; s <= sTitle; ++s) {
    if (!FShow[size_t(s)]) continue;
    const int left = SectionLeft(TSection(s));
    if (x >= left && x < left + kWidths[size_t(s)]) return s;
  }
  return -1;
}

QString TChartListBox::ItemText(const TChartSeries* series) const {
  return FNames ? QString::fromStdString(series->Name()) : SeriesTitleOrName(series);
}

void TChartListBox::FillSeries(TChartSeries* selected) {
  ClearItems();
  if (FChart) {
    TStringList items;
    const std::vector<TChartSeries*>& list = FGroup ? FGroup->Series()->Items() : FChart->SeriesList().Items();
    FillSeriesItems(&items, list, !FNames);
    for (int i = 0; i < items.Count(); ++i)
      AddSeriesItem(QString::fromStdString(items.Get(i)), static_cast<TChartSeries*>(items.GetObject(i)));
    if (FChart->Legend()->CheckBoxes()) ApplyLegendCheckStyle();
    RefreshOtherItems();
    int index = 0;
    for (int i = 0; i < count(); ++i)
      if (GetSeries(i) == selected) index = i;
    if (count() > 0) setCurrentRow(index);
  }
  if (OnOtherItemsChange) OnOtherItemsChange();
  if (OnRefresh) OnRefresh();
}

void TChartListBox::AddSeriesItem(const QString& text, TChartSeries* series) {
  auto* item = new QListWidgetItem(text, this);
  item->setData(kSeriesRole, QVariant::fromValue(quintptr(series)));
  item->setSizeHint({0, FRowHeight});
}

void TChartListBox::SetRowHeight(int height) {
  FRowHeight = height;
  for (int i = 0; i < count(); ++i) item(i)->setSizeHint({0, height});
  doItemsLayout();
}

void TChartListBox::RefreshOtherItems() {
  if (!OtherItems) return;
  OtherItems->Clear();
  for (int i = 0; i < count(); ++i) OtherItems->AddObject(item(i)->text().toStdString(), GetSeries(i));
}

TChartSeries* TChartListBox::GetSeries(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return reinterpret_cast<TChartSeries*>(item(index)->data(kSeriesRole).value<quintptr>());
}

void TChartListBox::SetSelectedSeries(TChartSeries* series) {
  for (int i = 0; i < count(); ++i)
    if (GetSeries(i) == series) {
      SelectSeries(i);
      return;
    }
}

void TChartListBox::SelectSeries(int index) {
  if (index < 0 || index >= count()) return;
  if (FMultiSelect)
    item(index)->setSelected(true);
  else
    setCurrentRow(index);
}

bool TChartListBox::AnySelected() {
  if (!FMultiSelect) return currentRow() >= 0 && count() > 0;
  if (!selectedItems().isEmpty()) return true;
  if (currentRow() < 0 || count() == 0) return false;
  item(currentRow())->setSelected(true);
  return true;
}

void TChartListBox::SelectAll() {
  if (FMultiSelect) selectAll();
}

std::vector<TChartSeries*> TChartListBox::SelectedList() const {
  std::vector<TChartSeries*> out;
  if (FMultiSelect) {
    for (int i = 0; i < count(); ++i)
      if (item(i)->isSelected()) out.push_back(GetSeries(i));
  } else if (TChartSeries* s = GetSelectedSeries()) {
    out.push_back(s);
  }
  return out;
}

void TChartListBox::ApplyLegendCheckStyle() {
  if (FChart) SetCheckStyle(FChart->Legend()->CheckBoxesStyle());
}

void TChartListBox::SetCheckStyle(TCheckBoxesStyle style) {
  if (style == FCheckStyle) return;
  FCheckStyle = style;
  // A list not on screen (still being set up) leaves the series as they are.
  if (style == cbsRadio && isVisible()) {
    bool first = true;
    for (int i = 0; i < count(); ++i) {
      TChartSeries* s = GetSeries(i);
      if (!s->Active()) continue;
      if (!first) s->SetActive(false);
      first = false;
    }
  }
  viewport()->update();
}

void TChartListBox::SwapSeries(int a, int b) {
  if (a == b || a < 0 || b < 0 || a >= count() || b >= count()) return;
  TChartSeries* sa = GetSeries(a);
  TChartSeries* sb = GetSeries(b);
  // The chart's seSwap refills the list; the rows are exchanged here for a list without chart.
  const QString ta = item(a)->text();
  item(a)->setText(item(b)->text());
  item(a)->setData(kSeriesRole, QVariant::fromValue(quintptr(sb)));
  item(b)->setText(ta);
  item(b)->setData(kSeriesRole, QVariant::fromValue(quintptr(sa)));
  if (OtherItems && a < OtherItems->Count() && b < OtherItems->Count()) OtherItems->Exchange(a, b);
  if (FChart) {
    FChart->ExchangeSeries(sa, sb);
    if (OnChangeOrder) OnChangeOrder(sa, sb);
  }
  if (isVisible() && isEnabled()) setFocus();
  clearSelection();
  const int target = [&] {
    for (int i = 0; i < count(); ++i)
      if (GetSeries(i) == sa) return i;
    return b;
  }();
  setCurrentRow(target);
  if (OnRefresh) OnRefresh();
}

void TChartListBox::MoveCurrentUp() {
  const int i = currentRow();
  if (i >= 1) SwapSeries(i, i - 1);
}

void TChartListBox::MoveCurrentDown() {
  const int i = currentRow();
  if (i >= 0 && i < count() - 1) SwapSeries(i, i + 1);
}

bool TChartListBox::DeleteSeries() {
  if (!AnySelected()) return false;
  const std::vector<TChartSeries*> doomed = SelectedList();
  if (doomed.empty()) return false;
  if (AskDelete) {
    const QString name = doomed.size() > 1 ? KivMsg_SelectedSeries : SeriesTitleOrName(doomed.front());
    if (!KivYesNoDelete(name, this)) return false;
  }
  // Each series leaves the chart (seRemove takes its row) and is freed.
  for (TChartSeries* s : doomed) delete s;
  if (count() > 0) setCurrentRow(0);
  if (OnRefresh) OnRefresh();
  return true;
}

void TChartListBox::CloneSeries() {
  if (TChartSeries* s = GetSelectedSeries()) CloneChartSeries(s);
}

TChartSeries* TChartListBox::AddSeriesGallery() {
  if (!KivAddGalleryProc || !FChart) return nullptr;
  TChartSeries* series = KivAddGalleryProc(FChart->Owner() ? FChart->Owner() : FChart, FChart, GetSelectedSeries());
  if (!series) return nullptr;
  if (FMultiSelect) clearSelection();
  SetSelectedSeries(series);
  if (OnRefresh) OnRefresh();
  return series;
}

void TChartListBox::ChangeTypeSeries() {
  if (!FChart || !KivChangeGalleryProc || !AnySelected()) return;
  std::vector<TChartSeries*> list = SelectedList();
  if (list.empty()) return;
  const TClassInfo* chosen = KivChangeGalleryProc(FChart->Owner() ? FChart->Owner() : FChart, list.front());
  if (!chosen) return;
  for (size_t i = 1; i < list.size(); ++i) ChangeSeriesType(list[i], chosen);
  clearSelection();
  for (TChartSeries* s : list) SetSelectedSeries(s);
  if (OnRefresh) OnRefresh();
}

bool TChartListBox::RenameSeries() {
  TChartSeries* series = GetSelectedSeries();
  if (!series) return false;
  const int index = currentRow();
  QInputDialog dialog(this);
  dialog.setWindowTitle(KivMsg_ChangeSeriesTitle);
  dialog.setLabelText(KivMsg_NewSeriesTitle);
  dialog.setTextValue(ItemText(series));
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return false;
  const QString text = dialog.textValue();
  if (text.isEmpty()) return false;
  const QString before = item(index)->text();
  if (FNames) {
    series->SetName(text.toStdString());
    item(index)->setText(text);
  } else {
    // The component name as title means no title of its own.
    series->SetTitle(text == QString::fromStdString(series->Name()) ? QString() : text);
  }
  setCurrentRow(index);
  return item(index)->text() != before;
}

// ---------------------------------------------------------------- in-place title editor

void TChartListBox::ShowEditor() {
  TChartSeries* series = GetSelectedSeries();
  if (!series || !FShow[sTitle]) return;
  if (!FEditor) {
    FEditor = new QLineEdit(viewport());
    FEditor->setObjectName(QStringLiteral("SeriesTitleEditor"));
    FEditor->installEventFilter(this);
  }
  const QRect row = visualItemRect(item(currentRow()));
  FEditor->setGeometry(SectionLeft(sTitle) - 2, row.top(), TitleEditWidth, row.height() + 1);
  FEditor->setText(SeriesTitleOrName(series));
  FEditor->show();
  FEditor->setFocus();
}

void TChartListBox::CommitEditor() {
  if (!FEditor || !FEditor->isVisible()) return;
  if (TChartSeries* series = GetSelectedSeries()) series->SetTitle(FEditor->text());
  CloseEditor();
}

void TChartListBox::CloseEditor() {
  if (FEditor && FEditor->isVisible()) FEditor->hide();
}

bool TChartListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEditor && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        CommitEditor();
        setFocus();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_F2: {
        const bool f2 = static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
        CommitEditor();
        setFocus();
        // The release of this F2 comes to the list, which would open the editor again.
        if (f2) FSkipF2Release = true;
        return false;
      }
      case Qt::Key_Escape:
        CloseEditor();
        setFocus();
        return true;
      default:
        break;
    }
  }
  return QListWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- chart events

void TChartListBox::RemoveSeriesItem(TCustomChartSeries* series) {
  for (int i = 0; i < count(); ++i)
    if (GetSeries(i) == series) {
      delete takeItem(i);
      if (OtherItems && i < OtherItems->Count()) OtherItems->Delete(i);
      break;
    }
  if (OnRemovedSeries) OnRemovedSeries(series);
}

void TChartListBox::KivEvent(TKivEvent* event) {
  if (auto* e = dynamic_cast<TKivSeriesEvent*>(event)) {
    switch (e->Event) {
      case seAdd:
      case seSwap:
        UpdateSeries();
        break;
      case seRemove:
        RemoveSeriesItem(e->Series);
        break;
      case seChangeTitle:
        for (int i = 0; i < count(); ++i)
          if (GetSeries(i) == e->Series) {
            item(i)->setText(ItemText(GetSeries(i)));
            if (OtherItems && i < OtherItems->Count()) OtherItems->Put(i, item(i)->text().toStdString());
          }
        break;
      case seChangeColor:
        viewport()->update();
        break;
      case seChangeActive:
        if (FChart && FChart->Legend()->CheckBoxes()) ApplyLegendCheckStyle();
        viewport()->update();
        break;
      case seDataChanged:
        break;
    }
  } else if (dynamic_cast<TKivView3DEvent*>(event)) {
    viewport()->update();
  }
}

// ---------------------------------------------------------------- drawing

void TChartListBox::DrawItem(QPainter* painter, int index, const QRect& rect, bool selected) {
  const bool focused = hasFocus();
  const bool current = index == currentRow();
  QColor back = palette().color(QPalette::Base);
  // "Focused" for a row is the row with the focus frame, the current one: the other rows of a
  // focused list stay in the list's colour.
  if (selected || (!focused && current))
    back = focused ? palette().color(QPalette::Highlight) : ColorToQColor(clInactiveCaption);
  else if (focused && current)
    back = ColorToQColor(clInactiveCaption);
  const int titleLeft = SectionLeft(sTitle);
  painter->fillRect(rect, back);
  painter->fillRect(QRect(rect.left(), rect.top(), titleLeft - 2, rect.height()), palette().color(QPalette::Base));
  TChartSeries* series = GetSeries(index);
  if (!series) return;

  painter->save();
  sysutils::ScopeGuard restore([painter] { painter->restore(); });
  TCanvas device(painter);
  if (FShow[sIcon]) {
    TBitmap icon;
    if (KivGetBitmapEditor(series, &icon) && !icon.Image().isNull())
      painter->drawImage(rect.left() + SectionLeft(sIcon) + (kWidths[sIcon] - icon.Image().width()) / 2,
                         rect.top() + (rect.height() - icon.Image().height()) / 2, icon.Image());
  }
  if (FShow[sColor] && UsesSeriesColor(series)) {
    const int left = rect.left() + SectionLeft(sColor) - 2;
    TRect r{left + 4, rect.top() + 4, left + kWidths[sColor] - 4, rect.bottom() + 1 - 4};
    TCustomAxisPanel* symbolChart = series->ParentChart() ? series->ParentChart() : SymbolChart;
    auto* legendChart = dynamic_cast<TCustomChart*>(symbolChart);
    TKivShadow* shadow = legendChart ? legendChart->Legend()->Symbol()->Shadow() : nullptr;
    // A small shadow fits the row; the chart is not repainted for the borrowed size.
    std::optional<int> oldSize;
    if (shadow && shadow->Visible()) {
      auto quiet = sysutils::ScopedAssign(legendChart->AutoInvalidate, false);
      oldSize = shadow->GetSize();
      shadow->SetSize(3);
    }
    sysutils::ScopeGuard restoreShadow([&] {
      if (!oldSize) return;
      auto quiet = sysutils::ScopedAssign(legendChart->AutoInvalidate, false);
      shadow->SetSize(*oldSize);
    });
    TKivCanvas3D canvas;
    canvas.SetCanvas(&device);
    PaintSeriesLegend(series, &canvas, r, symbolChart);
    canvas.SetCanvas(nullptr);
  }
  if (FShow[sCheck])
    KivDrawCheckBox(rect.left() + SectionLeft(sCheck) + 2, rect.top() + (rect.height() - 13) / 2, &device,
                    series->Active(), clWindow, FCheckStyle == cbsCheck);
  if (FShow[sTitle]) {
    QColor text = palette().color(QPalette::Text);
    if (selected)
      text = palette().color(QPalette::HighlightedText);
    else if (FFontSeriesColor)
      text = ColorToQColor(series->GetSeriesColor());
    painter->setPen(text);
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->setFont(font());
    const int h = painter->fontMetrics().height();
    painter->drawText(rect.left() + titleLeft + 1, rect.top() + (rect.height() - h) / 2 + painter->fontMetrics().ascent(),
                      item(index)->text());
  }
}

// ---------------------------------------------------------------- mouse and keys

void TChartListBox::ToggleActive(TChartSeries* series) {
  if (FCheckStyle == cbsRadio) {
    for (int i = 0; i < count(); ++i)
      if (GetSeries(i) != series) GetSeries(i)->SetActive(false);
    series->SetActive(true);
  } else {
    series->SetActive(!series->Active());
  }
  if (!series->ParentChart()) viewport()->update();
  if (OnChangeActive) OnChangeActive(series);
}

void TChartListBox::mousePressEvent(QMouseEvent* event) {
  CommitEditor();
  QListWidget::mousePressEvent(event);
  const QPoint p = event->position().toPoint();
  const int row = indexAt(p).row();
  if (row >= 0 && currentRow() >= 0) {
    const int section = SectionAt(p.x());
    if (section == sCheck) {
      ToggleActive(GetSeries(row));
    } else if (EnableDragSeries && section == sTitle && event->button() == Qt::LeftButton &&
               !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
      FDragIndex = row;
    }
  }
  if (OnOtherItemsChange) OnOtherItemsChange();
}

void TChartListBox::mouseMoveEvent(QMouseEvent* event) {
  const int section = SectionAt(int(event->position().x()));
  const bool hand = !HasState(csDesigning) &&
                    ((section == sIcon && EnableChangeType) || (section == sColor && EnableChangeColor));
  viewport()->setCursor(hand ? KivHandCursor() : QCursor(Qt::ArrowCursor));
  // Dragging moves no selection: the drop decides.
  if (FDragIndex >= 0) return;
  QListWidget::mouseMoveEvent(event);
}

void TChartListBox::mouseReleaseEvent(QMouseEvent* event) {
  const int from = FDragIndex;
  FDragIndex = -1;
  QListWidget::mouseReleaseEvent(event);
  if (from < 0 || !EnableDragSeries) return;
  const int target = indexAt(event->position().toPoint()).row();
  if (target >= 0 && target != from) SwapSeries(from, target);
}

void TChartListBox::ChangeColor(TChartSeries* series) {
  TColor color = series->GetSeriesColor();
  if (!EditColorDialog(this, color)) return;
  series->SetSeriesColor(color);
  series->SetColorEachPoint(false);
  if (OnChangeColor) OnChangeColor(series);
}

void TChartListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The double-click arrives right after its own second press: dropping the drag that press began
  // keeps just that press from dragging, and the user's next press drags as usual.
  FDragIndex = -1;
  const QPoint p = event->position().toPoint();
  const int row = indexAt(p).row();
  if (row < 0 || !item(row)->isSelected()) return;
  TChartSeries* series = GetSeries(row);
  switch (SectionAt(p.x())) {
    case sIcon:
      if (EnableChangeType) ChangeTypeSeries();
      break;
    case sColor:
      if (EnableChangeColor && UsesSeriesColor(series)) ChangeColor(series);
      break;
    case sTitle:
      if (OnDblClickSeries) OnDblClickSeries(row);
      break;
    default:
      break;
  }
}

void TChartListBox::focusOutEvent(QFocusEvent* event) {
  // The release of the F2 that closed the editor now goes elsewhere.
  FSkipF2Release = false;
  QListWidget::focusOutEvent(event);
}

void TChartListBox::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2 && FSkipF2Release) {
    if (!event->isAutoRepeat()) FSkipF2Release = false;
    return;
  }
  switch (event->key()) {
    case Qt::Key_Insert:
      if (AllowAddSeries) AddSeriesGallery();
      break;
    case Qt::Key_Delete:
      if (AllowDeleteSeries) DeleteSeries();
      break;
    case Qt::Key_F2:
      ShowEditor();
      break;
    default:
      QListWidget::keyReleaseEvent(event);
  }
}
