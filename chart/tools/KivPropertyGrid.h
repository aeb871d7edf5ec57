// A two-column property grid: captions on the left, values on the right, edited in place
// (an edit box or a drop-down list over the cell). Rows come from a list of items or from
// the items of a popup menu. The grid is a component: its items, header and grid settings are
// written to and read from component streams.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Collection.h"
#include "Component.h"
#include "KivButtons.h"
#include "NamedHandler.h"

class QAction;
class QMenu;
class TKivFont;

enum TInspectorItemStyle : unsigned char {
  iiBoolean, iiString, iiSelection, iiColor, iiPen, iiGradient,
  iiBrush, iiFont, iiImage, iiButton, iiInteger, iiDouble
};
extern const TEnumInfo InspectorItemStyleInfo;

class TKivInspector;
class TInspectorItem;

using TInspectorNotify = std::function<void(TInspectorItem* sender)>;
using TGetItemProc = std::function<void(const QString& text, void* object)>;
// Which list entry is the row's selection.
using TGetItemIndex = std::function<void(TInspectorItem* sender, int& index)>;
// Fills the drop-down list, one text with its object per call of proc.
using TGetInspectorItems = std::function<void(TInspectorItem* sender, const TGetItemProc& proc)>;
// The user chose a list entry.
using TSetItemIndex = std::function<void(TInspectorItem* sender, int index)>;

class TInspectorItem : public TCollectionItem {
  KIV_CLASS(TInspectorItem, TCollectionItem)
 public:
  explicit TInspectorItem(TCollection* collection);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& v);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool Expanded = false;  // state of the expand box; the grid does not change it
  TInspectorItemStyle Style() const { return FStyle; }
  void SetStyle(TInspectorItemStyle v);
  QVariant Value() const { return FValue; }
  void SetValue(const QVariant& v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  void* Data() const { return FData; }
  void SetData(void* v);
  // Data that is a persistent object (the pen, gradient, brush, font or picture the row draws
  // and edits); null when Data is something else.
  TPersistent* DataObject() const { return FObject; }
  void SetData(TPersistent* v);
  QAction* MenuItem() const { return FMenuItem; }

  TNamedHandler<TInspectorNotify> OnChange;
  TNamedHandler<TGetItemIndex> OnGetItemIndex;
  TNamedHandler<TGetInspectorItems> OnGetItems;
  TNamedHandler<TSetItemIndex> OnSetItemIndex;

  // Which entry of a list (texts with their objects) is this row's selection, or -1.
  virtual int GetSelectedIndex(const QStringList& texts, const QList<void*>& objects);
  // Fills an empty list through OnGetItems.
  void FillItems(QStringList& texts, QList<void*>& objects);

  // The published properties and the handlers of another item; Data stays this item's own.
  void Assign(const TPersistent* source) override;
  std::string DisplayName() const override { return FCaption.toStdString(); }
  // Value: a number, a truth value or a text, with its type.
  void DefineProperties(TFiler& filer) override;

 private:
  friend class TKivInspector;
  friend class TInspectorItems;
  // The grid of the collection, or null.
  TKivInspector* Grid() const;
  QString FCaption;
  bool FEnabled = true, FVisible = true;
  TInspectorItemStyle FStyle = iiBoolean;
  QVariant FValue;
  void* FData = nullptr;
  TPersistent* FObject = nullptr;
  QAction* FMenuItem = nullptr;
};

class TInspectorItems : public TOwnedCollection {
  KIV_CLASS(TInspectorItems, TOwnedCollection)
 public:
  explicit TInspectorItems(TKivInspector* owner);
  // A data argument: null, or a pointer to an object; a pointer to a persistent object is also
  // the object the row draws and its dialog edits. Text literals stay values.
  template <class P>
  static constexpr bool IsData =
      std::is_null_pointer_v<P> ||
      (std::is_pointer_v<P> && !std::is_const_v<std::remove_pointer_t<P>> &&
       std::is_object_v<std::remove_pointer_t<P>>);

  // A new item with a style, a caption and, as given, a value (the number 0 when none is),
  // a Data object and an OnChange handler; the grid rebuilds once the item is whole.
  TInspectorItem* Add(TInspectorItemStyle style, const QString& caption, const QVariant& value = 0) {
    return AddItem(style, caption, value, nullptr, nullptr, {});
  }
  template <class P>
  requires IsData<P>
  TInspectorItem* Add(TInspectorItemStyle style, const QString& caption, P data) {
    return Add(style, caption, 0, data, {});
  }
  TInspectorItem* Add(TInspectorItemStyle style, const QString& caption, TInspectorNotify onChange) {
    return AddItem(style, caption, 0, nullptr, nullptr, std::move(onChange));
  }
  template <class P>
  requires IsData<P>
  TInspectorItem* Add(TInspectorItemStyle style, const QString& caption, const QVariant& value, P data) {
    return Add(style, caption, value, data, {});
  }
  TInspectorItem* Add(TInspectorItemStyle style, const QString& caption, const QVariant& value,
                      TInspectorNotify onChange) {
    return AddItem(style, caption, value, nullptr, nullptr, std::move(onChange));
  }
  template <class P>
  requires IsData<P>
  TInspectorItem* Add(TInspectorItemStyle style, const QString& caption, P data, TInspectorNotify onChange) {
    return Add(style, caption, 0, data, std::move(onChange));
  }
  // The full form.
  template <class P>
  requires IsData<P>
  TInspectorItem* Add(TInspectorItemStyle style, const QString& caption, const QVariant& value, P data,
                      TInspectorNotify onChange) {
    if constexpr (std::is_null_pointer_v<P>)
      return AddItem(style, caption, value, nullptr, nullptr, std::move(onChange));
    else if constexpr (std::is_convertible_v<P, TPersistent*>)
      return AddItem(style, caption, value, data, data, std::move(onChange));
    else
      return AddItem(style, caption, value, data, nullptr, std::move(onChange));
  }
  // A new item of the default style; the grid rebuilds once it is whole.
  TInspectorItem* Add() { return Add(iiBoolean, QString()); }
  TInspectorItem* operator[](int i) const { return static_cast<TInspectorItem*>(Items(i)); }

 protected:
  // Any change of the list or an item rebuilds the grid, except while the grid is loading.
  void Update(TCollectionItem* item) override;

 private:
  friend class TKivInspector;
  friend class TInspectorItem;
  TInspectorItem* AddItem(TInspectorItemStyle style, const QString& caption, const QVariant& value, void* data,
                          TPersistent* object, TInspectorNotify onChange);
  TKivInspector* FOwner;
};

// The header row: its font (navy at creation) and whether it is shown.
class TInspectorHeader : public TPersistent {
  KIV_CLASS(TInspectorHeader, TPersistent)
 public:
  explicit TInspectorHeader(TKivInspector* owner);
  ~TInspectorHeader() override;
  TKivFont* Font() const { return FFont.get(); }
  void SetFont(const TKivFont* v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // The font and the visibility of another header.
  void Assign(const TPersistent* source) override;
  TPersistent* GetOwner() const override;

 private:
  TKivInspector* FOwner;
  std::unique_ptr<TKivFont> FFont;
  bool FVisible = true;
};

// The in-place drop-down list over a value cell. Esc hands the focus back to the grid; losing
// the focus (other than to its own open list) hides it.
class TComboFlatGrid : public TComboFlat {
 public:
  static constexpr int kItemHeight = 21;
  explicit TComboFlatGrid(TKivInspector* grid);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TKivInspector* FGrid;
};

// The in-place edit box over a value cell. Enter and Esc hand the focus back to the grid, Up
// and Down do the same and move one row; losing the focus hides it.
class TEditGrid : public QLineEdit {
 public:
  explicit TEditGrid(TKivInspector* grid);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  TKivInspector* FGrid;
};

class TKivInspector : public QTableWidget, public TComponent {
  KIV_CLASS(TKivInspector, TComponent)
 public:
  explicit TKivInspector(QWidget* parent = nullptr);
  // Made by a stream reader: no parent window until it is placed in one.
  explicit TKivInspector(TComponent* owner);
  ~TKivInspector() override;

  TInspectorItems* Items() { return &FItems; }
  void SetItems(const TInspectorItems* v) { FItems.Assign(v); }
  TInspectorHeader* Header() { return &FHeader; }
  void SetHeader(const TInspectorHeader* v) { FHeader.Assign(v); }
  bool HeaderVisible() const { return FHeader.Visible(); }
  void SetHeaderVisible(bool v) { FHeader.SetVisible(v); }

  void Clear();
  void Rebuild();
  // Rows from a popup menu; null clears the grid and disables it.
  void SetProperties(QMenu* menu);

  TInspectorItem* Item(int row) const;
  bool ValidRow(int row) const;
  int MinRow() const { return HeaderVisible() ? 1 : 0; }
  // Only the value cells of item rows can be current.
  bool SelectCell(int col, int row) const { return col == 1 && ValidRow(row); }
  // The colour a row's texts are drawn in: grey when disabled (silver when also selected),
  // the highlight text colour when selected while the grid has no focus, else the grid's.
  QColor CellTextColor(int row, bool selected) const;
  // Where the boxes of a row lie in the viewport: the expand box of column 0 (for expandable
  // rows) and the button box of column 1.
  QRect ExpandBox(int row) const;
  QRect ButtonBox(int row) const;
  // True when the row's button box opens a dialog or runs something.
  bool HasButton(int row) const;
  // True when the row's value text stands at the button box rather than right of it.
  bool ValueAtBox(int row) const;
  int CellType(int row) const;
  virtual bool ItemExpandable(int row) const;

  // A click on the value cell of a row; inButton when it falls in the button box.
  void ClickValue(int row, bool inButton);
  void AddComboItem(const QString& text, void* object);
  void HideEditors();

  // The grid settings a stream carries.
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  int ColCount() const { return columnCount(); }
  void SetColCount(int v) { setColumnCount(v); }
  int RowCount() const { return rowCount(); }
  void SetRowCount(int v) { setRowCount(v); }
  int DefaultColWidth() const;
  void SetDefaultColWidth(int v);
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int v);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int v) { FFixedCols = v; }
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int v);

  // The component's name is the window's object name too.
  void SetName(const std::string& newName) override;
  // Rows rebuilt from the items read, the first valid row current.
  void Loaded() override;

  TEditGrid* EditGrid() const { return FEdit; }
  TComboFlatGrid* ComboGrid() const { return FCombo; }
  TInspectorNotify OnExpandCollapse;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class TInspectorItem;
  friend class TInspectorItems;
  friend class TInspectorHeader;
  friend class TComboFlatGrid;
  friend class TEditGrid;
  // An editor's key: hides the editors and focuses the grid, then moves rows rows.
  void LeaveEditor(int rows);
  // Visible editors stay over the current value cell when the grid scrolls or a column is sized.
  void FollowCell();
  // Row 0 under a header, and column 0, hand the current cell to the row's value cell.
  void CheckCurrentCell(int row, int col);
  // Opens the dialog of a dialog row on its object; true when confirmed.
  bool EditRow(TInspectorItem* item);
  void Repaint();
  void WriteValueCell(int row);
  // Row 0's texts in the header font.
  void WriteHeaderCells();
  // A visible header above item rows is a fixed row.
  void UpdateFixedRow();
  void EditChanged(const QString& text);
  void ComboChanged(int index);
  void PlaceEditor(QWidget* editor);
  // The editors stand on the grid's parent window (on the grid itself while it has none) and
  // move there when the grid changes windows.
  void AdoptEditors();
  // The current value cell in the coordinates of the editor's window.
  QRect EditorRect(const QWidget* editor) const;
  void FireChange(TInspectorItem* item);
  void Init();

  TInspectorItems FItems;
  TInspectorHeader FHeader;
  bool FFilling = false;
  TColor FColor;
  int FFixedCols = 0, FGridLineWidth = 0;
  // The parent window may delete its children, the editors among them, before the grid.
  QPointer<TEditGrid> FEdit;
  QPointer<TComboFlatGrid> FCombo;
  bool FMovingCell = false;
  QList<void*> FComboObjects;
  std::vector<TInspectorItem*> FRows;  // the item of each row after the header
};
