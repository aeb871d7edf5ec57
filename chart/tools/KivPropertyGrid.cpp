#include "KivPropertyGrid.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <optional>

#include "KivBackImageEditor.h"
#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivFontEditor.h"
#include "KivFormat.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KiCanvas.h"
#include "Graphics.h"
#include "KivConst.h"
#include "KivToolsUnits.h"
#include "MenuTag.h"
#include "Filer.h"
#include "PropTable.h"
#include "TypInfo.h"
#include "ScopeGuard.h"

namespace {
constexpr int kButtonWidth = 16;  // the button box at the value cell's left

// A menu item's caption without its hot-key mark ("&&" stays a literal ampersand).
QString StripHotKey(const QString& s) {
  QString r;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') r += '&', ++i;
      continue;
    }
    r += s[i];
  }
  return r;
}

// One of an exclusive group of sub-items: a choice among the others, not a switch of its own.
bool IsRadioItem(const QAction* a) {
  const QActionGroup* group = a->actionGroup();
  return !a->isSeparator() && group != nullptr && group->exclusionPolicy() != QActionGroup::ExclusionPolicy::None;
}

QList<QAction*> RadioSubItems(QAction* item) {
  QList<QAction*> r;
  if (item && item->menu())
    for (QAction* a : item->menu()->actions())
      if (IsRadioItem(a)) r << a;
  return r;
}

QAction* CheckedSubItem(QAction* item) {
  for (QAction* a : RadioSubItems(item))
    if (a->isChecked()) return a;
  return nullptr;
}

// The colour of a colour row: the menu item's Tag, else the value.
TColor RowColor(const TInspectorItem* it) {
  return TColor(it->MenuItem() ? MenuItemTag(it->MenuItem()) : it->Value().toLongLong());
}
}  // namespace

// ---------------------------------------------------------------- item

const TEnumInfo InspectorItemStyleInfo("TInspectorItemStyle",
                                       {"iiBoolean", "iiString", "iiSelection", "iiColor", "iiPen", "iiGradient",
                                        "iiBrush", "iiFont", "iiImage", "iiButton", "iiInteger", "iiDouble"});

KIV_PROPERTIES(TInspectorItem) {
  return {
      PropStr("Caption", &Self::Caption, &Self::SetCaption),
      PropBool("Enabled", &Self::Enabled, &Self::SetEnabled, true),
      PropBool("Expanded", &Self::Expanded, &Self::Expanded).NoDefault(),
      PropEnum("Style", &Self::Style, &Self::SetStyle, InspectorItemStyleInfo, iiBoolean),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
      PropMethod("OnChange", &Self::OnChange),
      PropMethod("OnGetItemIndex", &Self::OnGetItemIndex),
      PropMethod("OnGetItems", &Self::OnGetItems),
      PropMethod("OnSetItemIndex", &Self::OnSetItemIndex),
  };
}

TInspectorItem::TInspectorItem(TCollection* collection) : TCollectionItem(collection) {}

TKivInspector* TInspectorItem::Grid() const {
  auto* items = dynamic_cast<TInspectorItems*>(Collection());
  return items ? items->FOwner : nullptr;
}

void TInspectorItem::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TInspectorItem*>(source);
  if (!other) return TCollectionItem::Assign(source);
  FCaption = other->FCaption;
  FEnabled = other->FEnabled;
  Expanded = other->Expanded;
  FStyle = other->FStyle;
  FValue = other->FValue;
  FVisible = other->FVisible;
  OnChange = other->OnChange;
  OnGetItemIndex = other->OnGetItemIndex;
  OnGetItems = other->OnGetItems;
  OnSetItemIndex = other->OnSetItemIndex;
  Changed(false);
}

void TInspectorItem::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  // The value keeps its type through the stream: a row of numbers reads back numbers.
  const QMetaType::Type type = QMetaType::Type(FValue.typeId());
  const bool hasData = FValue.isValid() && !FValue.isNull() &&
                       (type == QMetaType::Bool || type == QMetaType::QString || FValue.canConvert<double>());
  filer.DefineProperty(
      "Value",
      [this](TReader& reader) {
        switch (reader.NextValue()) {
          case vaFalse: case vaTrue: FValue = reader.ReadBoolean(); break;
          case vaInt8: case vaInt16: case vaInt32: case vaInt64: FValue = qlonglong(reader.ReadInt64()); break;
          case vaExtended: case vaSingle: case vaCurrency: case vaDate: FValue = double(reader.ReadFloat()); break;
          default: FValue = QString::fromStdString(reader.ReadString());
        }
      },
      [this, type](TWriter& writer) {
        switch (type) {
          case QMetaType::Bool: writer.WriteBoolean(FValue.toBool()); break;
          case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
          case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
          case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
            writer.WriteInteger(FValue.toLongLong());
            break;
          case QMetaType::QString: writer.WriteString(FValue.toString().toStdString()); break;
          default: writer.WriteFloat(FValue.toDouble());
        }
      },
      hasData);
}

void TInspectorItem::SetCaption(const QString& v) {
  if (v == FCaption) return;
  FCaption = v;
  Changed(false);
}

void TInspectorItem::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  if (Grid()) Grid()->Repaint();
}

void TInspectorItem::SetStyle(TInspectorItemStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  if (Grid()) Grid()->Repaint();
}

void TInspectorItem::SetValue(const QVariant& v) {
  FValue = v;
  if (Grid()) Grid()->Repaint();
}

void TInspectorItem::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  Changed(false);
}

void TInspectorItem::SetData(TPersistent* v) {
  SetData(static_cast<void*>(v));
  FObject = v;
  if (Grid()) Grid()->Repaint();
}

void TInspectorItem::SetData(void* v) {
  FData = v;
  FObject = nullptr;
  // The current selection row shows the new object's entry at once.
  TKivInspector* grid = Grid();
  if (grid && FStyle == iiSelection && grid->FCombo && grid->FCombo->isVisible() &&
      grid->Item(grid->currentRow()) == this) {
    int i = grid->FComboObjects.indexOf(v);
    grid->FFilling = true;
    grid->FCombo->setCurrentIndex(i);
    grid->FFilling = false;
    FValue = i >= 0 ? QVariant(grid->FCombo->itemText(i)) : QVariant();
    grid->Repaint();
  }
}

int TInspectorItem::GetSelectedIndex(const QStringList& texts, const QList<void*>& objects) {
  if (OnGetItemIndex) {
    int index = -1;
    OnGetItemIndex(this, index);
    return index;
  }
  if (FData) {
    int i = objects.indexOf(FData);
    if (i >= 0) return i;
  }
  if (FValue.isValid() && !FValue.isNull()) return texts.indexOf(FValue.toString());
  return -1;
}

void TInspectorItem::FillItems(QStringList& texts, QList<void*>& objects) {
  if (!texts.isEmpty() || !OnGetItems) return;
  OnGetItems(this, [&](const QString& text, void* object) {
    texts << text;
    objects << object;
  });
}

// ---------------------------------------------------------------- items

KIV_IMPLEMENT(TInspectorItems)

TInspectorItems::TInspectorItems(TKivInspector* owner)
    : TOwnedCollection(owner, TInspectorItem::StaticClass()), FOwner(owner) {}

TInspectorItem* TInspectorItems::AddItem(TInspectorItemStyle style, const QString& caption, const QVariant& value,
                                         void* data, TPersistent* object, TInspectorNotify onChange) {
  BeginUpdate();
  auto* item = static_cast<TInspectorItem*>(TCollection::Add());
  item->FStyle = style;
  item->FCaption = caption;
  item->FValue = value;
  item->FData = data;
  item->FObject = object;
  item->OnChange = std::move(onChange);
  EndUpdate();
  return item;
}

void TInspectorItems::Update(TCollectionItem*) {
  if (FOwner && !FOwner->HasState(csLoading)) FOwner->Rebuild();
}

// ---------------------------------------------------------------- drawing

// Draws the expand box of column 0 and the button box of column 1 around the cell texts.
class TInspectorDelegate : public QStyledItemDelegate {
 public:
  explicit TInspectorDelegate(TKivInspector* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const QRect r = option.rect;
    if (!FGrid->ValidRow(row)) {
      // The header's texts stand 2 pixels in and 1 down, in the header font's colour.
      PaintCaption(p, option, index, r.adjusted(2, 1, 0, 0), std::nullopt);
      DrawBottomLine(p, r);
      return;
    }
    TInspectorItem* it = FGrid->Item(row);
    QStyleOptionViewItem o = option;
    // Captions, and values written beside the button box, start right of the box; plain texts
    // and chosen entries stand in the box's place.
    if (index.column() == 0 || !FGrid->ValueAtBox(row)) o.rect = r.adjusted(kButtonWidth, 0, 0, 0);
    const bool disabled = !it->Enabled() || !FGrid->isEnabled();
    const QColor text = FGrid->CellTextColor(row, option.state.testFlag(QStyle::State_Selected));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        o.palette.setColor(group, role, text);
    if (index.column() == 0)
      PaintCaption(p, o, index, r.adjusted(kButtonWidth, 2, 0, 0), text);
    else
      QStyledItemDelegate::paint(p, o, index);
    p->save();
    if (index.column() == 0) {
      if (FGrid->ItemExpandable(row)) {
        QRect box(r.left() + 3, r.top() + 3, 11, 11);
        p->fillRect(box, Qt::white);
        p->setPen(Qt::gray);
        p->drawRect(box);
        p->setPen(Qt::black);
        p->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        if (!it->Expanded)
          p->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
      }
    } else {
      QRect box(r.left() + 2, r.top() + 2, kButtonWidth - 4, r.height() - 5);
      switch (FGrid->CellType(row)) {
        case 2: {
          const TColor c = RowColor(it);
          p->fillRect(box, ColorToQColor(c));
          p->setPen(!FGrid->isEnabled() || (c != clBlack && c != clGray) ? Qt::gray : Qt::white);
          p->drawRect(box);
          break;
        }
        case 1: {
          p->fillRect(box, disabled ? QColor(Qt::lightGray) : FGrid->palette().base().color());
          p->setPen(Qt::black);
          p->drawRect(box);
          bool on = it->MenuItem() ? it->MenuItem()->isChecked() : it->Value().toBool();
          if (on) {
            p->drawLine(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2);
            p->drawLine(box.center().x(), box.bottom() - 2, box.right() - 2, box.top() + 2);
          }
          break;
        }
        default:
          if (FGrid->HasButton(row)) {
            p->fillRect(box, FGrid->palette().button().color());
            p->setPen(Qt::gray);
            p->drawRect(box);
            p->setPen(disabled ? Qt::gray : Qt::black);
            for (int x = box.left() + 3; x < box.right() - 1; x += 3) p->drawPoint(x, box.bottom() - 3);
          }
          DrawSample(p, r, row, it, disabled);
      }
    }
    p->restore();
    DrawBottomLine(p, r);
  }

  // The cell's background, then its text from the top left of `text` (a caption 16 pixels in and
  // 2 down, a header text 2 in and 1 down): the style's own text margins would move it. Without
  // a colour the text takes the cell's own.
  void PaintCaption(QPainter* p, QStyleOptionViewItem o, const QModelIndex& index, const QRect& text,
                    std::optional<QColor> color) const {
    initStyleOption(&o, index);
    const QString caption = o.text;
    o.text.clear();
    const QWidget* widget = o.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, widget);
    p->save();
    p->setFont(o.font);
    p->setPen(color.value_or(o.palette.color(QPalette::Text)));
    p->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    p->restore();
  }

  // Grey dotted line along the bottom edge of every cell, the header's too.
  static void DrawBottomLine(QPainter* p, const QRect& r) {
    p->save();
    p->setPen(QPen(Qt::gray, 1, Qt::DotLine));
    p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p->restore();
  }

  // The pen line, gradient strip, font sample and brush strip right of the button box.
  void DrawSample(QPainter* p, const QRect& cell, int row, TInspectorItem* it, bool disabled) const {
    const int left = cell.left() + kButtonWidth + 2;
    const QRect strip(left, cell.top() + 3, 38, cell.height() - 7);
    TPersistent* object = it->DataObject();
    switch (FGrid->CellType(row)) {
      case 3:
        if (auto* pen = dynamic_cast<TPen*>(object)) {
          if (pen->Style() == psClear) break;
          QPen line(ColorToQColor(pen->Color()), std::max(1, pen->Width()));
          static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                Qt::DashDotDotLine, Qt::NoPen};
          const int style = int(pen->Style());
          line.setStyle(style >= 0 && style < 6 ? styles[style] : Qt::SolidLine);
          p->setPen(line);
          const int y = cell.top() + cell.height() / 2;
          p->drawLine(left, y, left + 30, y);
        }
        break;
      case 4:
        if (auto* gradient = dynamic_cast<TCustomKivGradient*>(object); gradient && gradient->Visible()) {
          // Drawn by the gradient itself: its direction, balance and middle colour show.
          TCanvas device(p);
          TKivCanvas3D canvas;
          canvas.SetCanvas(&device);
          gradient->Draw(&canvas, TRect{strip.left(), strip.top(), strip.right() + 1, strip.bottom() + 1});
          canvas.SetCanvas(nullptr);
        }
        break;
      case 7:
        if (auto* font = dynamic_cast<TFont*>(object)) {
          QFont qfont = p->font();
          qfont.setFamily(font->Name());
          qfont.setBold(font->Style() & FontStyleBit(fsBold));
          qfont.setItalic(font->Style() & FontStyleBit(fsItalic));
          qfont.setUnderline(font->Style() & FontStyleBit(fsUnderline));
          qfont.setStrikeOut(font->Style() & FontStyleBit(fsStrikeOut));
          p->setFont(qfont);
          p->setPen(disabled ? QColor(Qt::gray) : ColorToQColor(font->Color()));
          p->drawText(QRect(left, cell.top(), cell.right() - left, cell.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      font->Name());
        }
        break;
      case 9:
        if (auto* brush = dynamic_cast<TBrush*>(object)) {
          // The back colour of a menu row is its Hint read as a colour number.
          const TColor back =
              it->MenuItem() ? TColor(it->MenuItem()->toolTip().toLongLong()) : TColor(clWhite);
          p->fillRect(strip, ColorToQColor(back));
          auto* chartBrush = dynamic_cast<TChartBrush*>(brush);
          const TPicture* picture = chartBrush ? chartBrush->ImageIfAny() : nullptr;
          if (picture && picture->HasGraphic())
            p->drawImage(strip, picture->Graphic()->Image());
          else if (brush->Style() != bsClear)
            p->fillRect(strip, QBrush(ColorToQColor(brush->Color()), BrushPattern(brush->Style())));
        }
        break;
    }
  }

  static Qt::BrushStyle BrushPattern(TBrushStyle style) {
    switch (style) {
      case bsHorizontal: return Qt::HorPattern;
      case bsVertical: return Qt::VerPattern;
      case bsFDiagonal: return Qt::FDiagPattern;
      case bsBDiagonal: return Qt::BDiagPattern;
      case bsCross: return Qt::CrossPattern;
      case bsDiagCross: return Qt::DiagCrossPattern;
      default: return Qt::SolidPattern;
    }
  }

 private:
  TKivInspector* FGrid;
};

// The header row while it is fixed: the grid's row 0 drawn above the scrolling rows, where the
// columns are sized with the mouse.
class TFixedHeaderRow : public QHeaderView {
 public:
  explicit TFixedHeaderRow(TKivInspector* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {
    setSectionsClickable(false);
    setHighlightSections(false);
  }

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override {
    const QModelIndex index = FGrid->model()->index(0, logicalIndex);
    p->fillRect(rect, FGrid->palette().base());
    QStyleOptionViewItem option;
    option.initFrom(FGrid);
    option.rect = rect;
    option.state &= ~QStyle::State_HasFocus;
    FGrid->itemDelegate()->paint(p, option, index);
  }

 private:
  TKivInspector* FGrid;
};

// ---------------------------------------------------------------- grid

KIV_PROPERTIES(TKivInspector) {
  return {
      PropColor("Color", &Self::Color, &Self::SetColor, clBtnFace),
      PropInt("ColCount", &Self::ColCount, &Self::SetColCount, 2),
      PropInt("DefaultColWidth", &Self::DefaultColWidth, &Self::SetDefaultColWidth, 82),
      PropInt("DefaultRowHeight", &Self::DefaultRowHeight, &Self::SetDefaultRowHeight, 19),
      PropInt("FixedCols", &Self::FixedCols, &Self::SetFixedCols, 0),
      PropInt("GridLineWidth", &Self::GridLineWidth, &Self::SetGridLineWidth, 0),
      PropObject("Header", &Self::Header, &Self::SetHeader),
      PropObject("Items", &Self::Items, &Self::SetItems),
      PropInt("RowCount", &Self::RowCount, &Self::SetRowCount, 1),
  };
}

TKivInspector::TKivInspector(QWidget* parent)
    : QTableWidget(parent), TComponent(nullptr), FItems(this), FHeader(this), FColor(clBtnFace) {
  Init();
}

TKivInspector::TKivInspector(TComponent* owner)
    : QTableWidget(nullptr), TComponent(owner), FItems(this), FHeader(this), FColor(clBtnFace) {
  Init();
}

void TKivInspector::Init() {
  setHorizontalHeader(new TFixedHeaderRow(this));
  setMouseTracking(true);
  setColumnCount(2);
  setRowCount(1);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(82);
  verticalHeader()->setDefaultSectionSize(19);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);

  setItemDelegate(new TInspectorDelegate(this));
  setShowGrid(false);

  FEdit = new TEditGrid(this);
  connect(FEdit, &QLineEdit::textEdited, this, [this](const QString& t) { EditChanged(t); });
  FCombo = new TComboFlatGrid(this);
  connect(FCombo, &QComboBox::activated, this, [this](int i) { ComboChanged(i); });
  AdoptEditors();

  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowCell(); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowCell(); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FollowCell(); });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { FollowCell(); });
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col) { CheckCurrentCell(row, col); });
  SetColor(FColor);
  Rebuild();
}

void TKivInspector::SetColor(TColor v) {
  FColor = v;
  QPalette p = palette();
  p.setColor(QPalette::Base, ColorToQColor(v));
  setPalette(p);
}

int TKivInspector::DefaultColWidth() const {
  return horizontalHeader()->defaultSectionSize();
}

void TKivInspector::SetDefaultColWidth(int v) {
  horizontalHeader()->setDefaultSectionSize(v);
}

int TKivInspector::DefaultRowHeight() const {
  return verticalHeader()->defaultSectionSize();
}

void TKivInspector::SetDefaultRowHeight(int v) {
  verticalHeader()->setDefaultSectionSize(v);
  horizontalHeader()->setFixedHeight(v);
}

void TKivInspector::SetGridLineWidth(int v) {
  // Lines of width 0 are the dotted ones the cells draw themselves.
  FGridLineWidth = v;
  setShowGrid(v > 0);
}

void TKivInspector::SetName(const std::string& newName) {
  TComponent::SetName(newName);
  setObjectName(QString::fromStdString(newName));
}

void TKivInspector::Loaded() {
  TComponent::Loaded();
  HideEditors();
  Rebuild();
  if (rowCount() > MinRow() && ValidRow(MinRow())) setCurrentCell(MinRow(), 1);
}

TKivInspector::~TKivInspector() {
  // The editors are not the grid's children when it has a parent: they go with the grid.
  delete FEdit.data();
  delete FCombo.data();
}

// ---------------------------------------------------------------- header

KIV_PROPERTIES(TInspectorHeader) {
  return {
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
  };
}

TInspectorHeader::TInspectorHeader(TKivInspector* owner)
    : FOwner(owner), FFont(std::make_unique<TKivFont>([this] {
        if (!FOwner) return;
        FOwner->WriteHeaderCells();
        FOwner->viewport()->update();
      })) {
  FFont->SetColor(clNavy);
}

TInspectorHeader::~TInspectorHeader() = default;

TPersistent* TInspectorHeader::GetOwner() const {
  return FOwner;
}

void TInspectorHeader::SetFont(const TKivFont* v) {
  FFont->Assign(v);
}

void TInspectorHeader::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  if (!FOwner) return;
  if (!v)
    for (int c = 0; c < 2; ++c) FOwner->setItem(0, c, nullptr);
  FOwner->Rebuild();
}

void TInspectorHeader::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TInspectorHeader*>(source);
  if (!other) return TPersistent::Assign(source);
  FFont->Assign(other->FFont.get());
  SetVisible(other->FVisible);
}

void TKivInspector::Clear() {
  HideEditors();
  FItems.Clear();
  Rebuild();
}

void TKivInspector::HideEditors() {
  if (FEdit) FEdit->hide();
  if (FCombo) FCombo->hide();
}

void TKivInspector::Rebuild() {
  FRows.clear();
  for (int i = 0; i < FItems.Count(); ++i)
    if (FItems[i]->FVisible) FRows.push_back(FItems[i]);
  int rows = std::max<int>(1, int(FRows.size()));
  bool header = HeaderVisible() && !FRows.empty();
  setRowCount(rows + (header ? 1 : 0));
  clearContents();
  WriteHeaderCells();
  for (int r = 0; r < int(FRows.size()); ++r) {
    int row = r + MinRow();
    auto* cap = new QTableWidgetItem(FRows[r]->FCaption);
    cap->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, cap);
    WriteValueCell(row);
  }
  UpdateFixedRow();
  if (HeaderVisible() && currentRow() == 0 && rowCount() > 1) setCurrentCell(1, 1);
}

void TKivInspector::WriteHeaderCells() {
  if (!HeaderVisible() || rowCount() == 0) return;
  const TKivFont* font = FHeader.Font();
  for (int c = 0; c < 2; ++c) {
    auto* it = new QTableWidgetItem(c == 0 ? KivMsg_Property : KivMsg_Value);
    it->setFont(font->ToQFont());
    it->setForeground(ColorToQColor(font->Color()));
    it->setFlags(Qt::ItemIsEnabled);
    setItem(0, c, it);
  }
  horizontalHeader()->viewport()->update();
}

void TKivInspector::UpdateFixedRow() {
  // The header row stays at the top while the item rows scroll: the column header shows it
  // and the row itself leaves the scrolling area.
  const bool fixed = HeaderVisible() && rowCount() > 1;
  setRowHidden(0, fixed);
  horizontalHeader()->setFixedHeight(DefaultRowHeight());
  horizontalHeader()->setVisible(fixed);
}

bool TKivInspector::ValueAtBox(int row) const {
  const TInspectorItem* it = Item(row);
  if (!it) return false;
  switch (CellType(row)) {
    case 10: return true;
    case 0: return it->FStyle == iiSelection || (it->FMenuItem && it->FMenuItem->menu());
    default: return false;
  }
}

void TKivInspector::Repaint() {
  for (int r = MinRow(); r < rowCount(); ++r)
    if (Item(r)) WriteValueCell(r);
  viewport()->update();
  horizontalHeader()->viewport()->update();
}

TInspectorItem* TKivInspector::Item(int row) const {
  int i = row - MinRow();
  return i >= 0 && i < int(FRows.size()) ? FRows[i] : nullptr;
}

bool TKivInspector::ValidRow(int row) const {
  return HeaderVisible() ? row > 0 && Item(row) : Item(row) != nullptr;
}

int TKivInspector::CellType(int row) const {
  TInspectorItem* it = Item(row);
  if (!it) return -1;
  if (it->FMenuItem) return it->FMenuItem->property("HelpContext").toInt();
  switch (it->FStyle) {
    case iiSelection: case iiButton: return 0;
    case iiBoolean: return 1;
    case iiColor: return 2;
    case iiPen: return 3;
    case iiGradient: return 4;
    case iiFont: return 7;
    case iiImage: return 8;
    case iiBrush: return 9;
    default: return 10;
  }
}

bool TKivInspector::ItemExpandable(int row) const {
  TInspectorItem* it = Item(row);
  return it && it->FStyle >= iiPen && it->FStyle <= iiImage;
}

void TKivInspector::WriteValueCell(int row) {
  TInspectorItem* it = Item(row);
  QString text;
  switch (CellType(row)) {
    case 1: {
      bool on = it->FMenuItem ? it->FMenuItem->isChecked() : it->FValue.toBool();
      text = on ? KivMsg_Yes : KivMsg_No;
      break;
    }
    case 0:
      if (QAction* c = CheckedSubItem(it->FMenuItem)) text = StripHotKey(c->text());
      else if (it->FStyle == iiSelection || it->FValue.typeId() == QMetaType::QString)
        text = it->FValue.toString();
      else text = QString();
      break;
    case 2: {
      // The colour's name without its "cl" prefix.
      QString name = QString::fromStdString(ColorToString(RowColor(it)));
      text = name.startsWith("cl") ? name.mid(2) : name;
      break;
    }
    case 8: {
      auto* picture = dynamic_cast<TPicture*>(it->FObject);
      text = picture && picture->HasGraphic() ? KivMsg_Image : KivMsg_None;
      break;
    }
    case 4: {
      auto* gradient = dynamic_cast<TCustomKivGradient*>(it->FObject);
      if (!gradient || !gradient->Visible()) text = KivMsg_None;
      break;
    }
    case 3: case 7: case 9: break;
    default: text = it->FValue.toString();
  }
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (!it->FEnabled) cell->setForeground(Qt::gray);
  setItem(row, 1, cell);
}

void TKivInspector::FireChange(TInspectorItem* item) {
  if (item->OnChange) item->OnChange(item);
  if (item->FMenuItem) item->FMenuItem->trigger();
  WriteValueCell(Item(currentRow()) == item ? currentRow() : MinRow());
  Repaint();
}

void TKivInspector::PlaceEditor(QWidget* editor) {
  AdoptEditors();
  editor->setGeometry(EditorRect(editor));
  editor->show();
  editor->raise();
  editor->setFocus();
}

QRect TKivInspector::EditorRect(const QWidget* editor) const {
  const QRect cell = visualRect(model()->index(currentRow(), 1));
  const QWidget* host = editor->parentWidget();
  return QRect(host ? host->mapFromGlobal(viewport()->mapToGlobal(cell.topLeft())) : cell.topLeft(),
               cell.size());
}

void TKivInspector::AdoptEditors() {
  QWidget* host = parentWidget() ? parentWidget() : this;
  for (QWidget* editor : {static_cast<QWidget*>(FEdit), static_cast<QWidget*>(FCombo)})
    if (editor && editor->parentWidget() != host) editor->setParent(host);  // hides it
}

void TKivInspector::FollowCell() {
  for (QWidget* editor : {static_cast<QWidget*>(FEdit), static_cast<QWidget*>(FCombo)})
    if (editor && editor->isVisible()) editor->setGeometry(EditorRect(editor));
}

void TKivInspector::CheckCurrentCell(int row, int col) {
  if (FMovingCell || row < 0) return;
  const int target = HeaderVisible() && row == 0 ? MinRow() : row;
  if (!ValidRow(target) || (target == row && SelectCell(col, row))) return;
  auto moving = sysutils::ScopedAssign(FMovingCell, true);
  setCurrentCell(target, 1);
}

QColor TKivInspector::CellTextColor(int row, bool selected) const {
  const TInspectorItem* it = Item(row);
  if (!isEnabled() || (it && !it->Enabled())) return ColorToQColor(selected ? clSilver : clGray);
  if (selected && !hasFocus()) return ColorToQColor(clHighlightText);
  return palette().color(QPalette::Text);
}

void TKivInspector::LeaveEditor(int rows) {
  HideEditors();
  setFocus();
  const int row = currentRow() + rows;
  if (rows != 0 && row >= MinRow() && row < rowCount()) setCurrentCell(row, 1);
}

// ---------------------------------------------------------------- in-place editors

namespace {
// Every entry of the drop-down list is kItemHeight pixels high.
class TFixedRowDelegate : public QStyledItemDelegate {
 public:
  TFixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), FHeight(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), FHeight);
  }

 private:
  int FHeight;
};
}  // namespace

TComboFlatGrid::TComboFlatGrid(TKivInspector* grid) : TComboFlat(grid), FGrid(grid) {
  setObjectName("IComboGrid");
  setMaxVisibleItems(12);
  view()->setItemDelegate(new TFixedRowDelegate(kItemHeight, view()));
  hide();
}

void TComboFlatGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return FGrid->LeaveEditor(0);
  TComboFlat::keyPressEvent(event);
}

void TComboFlatGrid::focusOutEvent(QFocusEvent* event) {
  TComboFlat::focusOutEvent(event);
  // The list's own popup takes the focus for a while; that is no leaving.
  if (!view()->isVisible()) hide();
}

TEditGrid::TEditGrid(TKivInspector* grid) : QLineEdit(grid), FGrid(grid) {
  setObjectName("IEditGrid");
  setFrame(false);
  hide();
}

void TEditGrid::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: return FGrid->LeaveEditor(0);
    case Qt::Key_Up: return FGrid->LeaveEditor(-1);
    case Qt::Key_Down: return FGrid->LeaveEditor(1);
    default: QLineEdit::keyPressEvent(event);
  }
}

void TEditGrid::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  hide();
}

void TKivInspector::ClickValue(int row, bool inButton) {
  if (!isEnabled() || !ValidRow(row)) return;
  TInspectorItem* it = Item(row);
  setCurrentCell(row, 1);
  HideEditors();
  switch (it->FStyle) {
    case iiString: case iiInteger: case iiDouble:
      FEdit->setText(it->FValue.toString());
      PlaceEditor(FEdit);
      break;
    case iiSelection: {
      FFilling = true;
      FCombo->clear();
      FComboObjects.clear();
      int sel = -1;
      if (it->FMenuItem) {
        for (QAction* a : RadioSubItems(it->FMenuItem)) {
          if (a->isChecked()) sel = FCombo->count();
          AddComboItem(StripHotKey(a->text()), a);
        }
      } else if (it->OnGetItems) {
        QStringList texts;
        QList<void*> objects;
        it->FillItems(texts, objects);
        for (int i = 0; i < texts.size(); ++i) AddComboItem(texts[i], objects[i]);
        sel = it->GetSelectedIndex(texts, objects);
      }
      FCombo->setCurrentIndex(sel);
      FFilling = false;
      PlaceEditor(FCombo);
      break;
    }
    default: break;
  }
  if (!inButton || !it->FEnabled) return;
  if (it->FStyle == iiBoolean) {
    bool on = it->FMenuItem ? it->FMenuItem->isChecked() : it->FValue.toBool();
    it->FValue = !on;
    FireChange(it);
  } else if (it->FStyle == iiButton && (it->OnChange || it->FMenuItem)) {
    FireChange(it);
  } else if (it->FStyle >= iiColor && it->FStyle <= iiImage) {
    if (EditRow(it)) FireChange(it);
  }
}

bool TKivInspector::EditRow(TInspectorItem* it) {
  TPersistent* object = it->FObject;
  switch (it->FStyle) {
    case iiColor: {
      TColor color = RowColor(it);
      if (!EditColorDialog(this, color)) return false;
      it->FValue = qlonglong(color);
      return true;
    }
    case iiPen:
      if (auto* pen = dynamic_cast<TPen*>(object)) return EditChartPen(this, pen);
      return false;
    case iiGradient:
      if (auto* gradient = dynamic_cast<TCustomKivGradient*>(object)) return EditKivGradient(this, gradient);
      return false;
    case iiBrush:
      if (auto* brush = dynamic_cast<TChartBrush*>(object)) return EditChartBrush(this, brush);
      return false;
    case iiFont:
      // The chart's own fonts get the extended dialog, any other font the plain one.
      if (auto* kivFont = dynamic_cast<TKivFont*>(object)) return EditKivFontEx(this, kivFont);
      if (auto* font = dynamic_cast<TFont*>(object)) return EditKivFont(this, font);
      return false;
    case iiImage:
      if (auto* picture = dynamic_cast<TKivPicture*>(object)) return EditKivPicture(this, picture);
      return false;
    default:
      return false;
  }
}

QRect TKivInspector::ExpandBox(int row) const {
  if (!ItemExpandable(row)) return QRect();
  const QRect cell = visualRect(model()->index(row, 0));
  return QRect(cell.left() + 3, cell.top() + 3, 12, 12);
}

QRect TKivInspector::ButtonBox(int row) const {
  if (!ValidRow(row)) return QRect();
  const QRect cell = visualRect(model()->index(row, 1));
  return QRect(cell.left(), cell.top(), kButtonWidth, cell.height());
}

bool TKivInspector::HasButton(int row) const {
  const TInspectorItem* it = Item(row);
  if (!it || (it->MenuItem() && it->MenuItem()->menu())) return false;
  return (it->Style() >= iiColor && it->Style() <= iiImage) || (it->Style() == iiButton && it->OnChange);
}

void TKivInspector::mouseMoveEvent(QMouseEvent* event) {
  QTableWidget::mouseMoveEvent(event);
  const QPoint p = event->position().toPoint();
  const int row = rowAt(p.y());
  // The hand shows where a click does something of its own: an expand box, a dialog's button.
  const bool hand = row >= 0 && (ExpandBox(row).contains(p) || (HasButton(row) && Item(row)->Style() != iiButton &&
                                                                ButtonBox(row).contains(p)));
  if (hand)
    viewport()->setCursor(Qt::PointingHandCursor);
  else
    viewport()->unsetCursor();
}

void TKivInspector::AddComboItem(const QString& text, void* object) {
  FCombo->addItem(text);
  FComboObjects << object;
}

void TKivInspector::EditChanged(const QString& text) {
  TInspectorItem* it = Item(currentRow());
  if (!it) return;
  bool ok = true;
  switch (it->FStyle) {
    case iiString: it->FValue = text; break;
    case iiInteger: {
      int v = text.trimmed().toInt(&ok);
      if (ok) it->FValue = v;  // a half-typed number keeps the old value
      break;
    }
    case iiDouble: {
      double v = QLocale().toDouble(text.trimmed(), &ok);
      if (!ok) v = text.trimmed().toDouble(&ok);
      if (ok) it->FValue = v;
      break;
    }
    default: return;
  }
  if (it->OnChange) it->OnChange(it);
  WriteValueCell(currentRow());
}

void TKivInspector::ComboChanged(int index) {
  if (FFilling || index < 0) return;
  TInspectorItem* it = Item(currentRow());
  if (!it) return;
  if (it->FMenuItem) {
    auto* a = static_cast<QAction*>(FComboObjects.value(index));
    if (a) {
      a->setChecked(true);
      a->trigger();
    }
  } else if (it->OnSetItemIndex) {
    it->OnSetItemIndex(it, index);
  } else {
    it->FValue = FCombo->itemText(index);
    it->FData = FComboObjects.value(index);
  }
  if (it->OnChange) it->OnChange(it);
  WriteValueCell(currentRow());
}

void TKivInspector::SetProperties(QMenu* menu) {
  HideEditors();
  FItems.BeginUpdate();
  FItems.Clear();
  if (menu) {
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isEnabled() || a->property("HelpContext").toInt() == 5)
        continue;
      QString caption = StripHotKey(a->text());
      TInspectorItemStyle style = iiBoolean;
      if (caption.endsWith("...")) {
        while (caption.endsWith('.')) caption.chop(1);
        style = iiButton;
      } else if (a->menu()) {
        style = iiSelection;
      }
      auto* item = static_cast<TInspectorItem*>(FItems.TCollection::Add());
      item->FCaption = caption;
      item->FStyle = style;
      // Only an object kept in the Tag is the row's Data: a number there is no address.
      item->FObject = MenuItemObject(a);
      item->FData = item->FObject;
      item->FMenuItem = a;
    }
  }
  FItems.EndUpdate();
  setEnabled(menu != nullptr);
  Rebuild();
  horizontalHeader()->resizeSection(1, std::max(0, viewport()->width() - columnWidth(0)));
}

void TKivInspector::mousePressEvent(QMouseEvent* event) {
  QTableWidget::mousePressEvent(event);
  QPoint p = event->position().toPoint();
  int row = rowAt(p.y()), col = columnAt(p.x());
  if (row < 0) return;
  QRect cell = visualRect(model()->index(row, col));
  if (col == 0 && ExpandBox(row).contains(p)) {
    if (OnExpandCollapse) OnExpandCollapse(Item(row));
    return;
  }
  if (col == 1) ClickValue(row, p.x() < cell.left() + kButtonWidth);
}

void TKivInspector::keyPressEvent(QKeyEvent* event) {
  int row = currentRow();
  if (event->key() == Qt::Key_Space && ValidRow(row)) {
    ClickValue(row, true);
    return;
  }
  if (event->key() == Qt::Key_Right && ItemExpandable(row)) {
    if (OnExpandCollapse) OnExpandCollapse(Item(row));
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void TKivInspector::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  horizontalHeader()->resizeSection(1, std::max(0, viewport()->width() - columnWidth(0)));
  FollowCell();
}

void TKivInspector::moveEvent(QMoveEvent* event) {
  QTableWidget::moveEvent(event);
  FollowCell();
}

void TKivInspector::hideEvent(QHideEvent* event) {
  QTableWidget::hideEvent(event);
  // Editors on the parent window would stay behind over nothing.
  HideEditors();
}

bool TKivInspector::event(QEvent* event) {
  const bool done = QTableWidget::event(event);
  if (event->type() == QEvent::ParentChange) AdoptEditors();
  return done;
}

// ---------------------------------------------------------------- registration

// Streams name the grid and its items by class: known from start-up, taken out at shut-down.
void RegisterKivInspectorUnit() {
  RegisterClasses({TKivInspector::StaticClass(), TInspectorItem::StaticClass()});
}

void UnRegisterKivInspectorUnit() {
  UnRegisterClass(TInspectorItem::StaticClass());
  UnRegisterClass(TKivInspector::StaticClass());
}
