// The filters editor: the dialog in which a user builds a picture's filter
// list, and the form creator through which each filter places the controls
// for its own properties.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "KivFormat.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QPushButton;
class QWidget;
class TDraw3D;
class TKivPanelHost;

// ---------------------------------------------------------------- form creator

// What a created control edits: the property's name and the control's own
// change event.
struct TFormItem {
  QString PropertyName;
  TNotifyCallback OnChange;
};

// Places labelled controls, top to bottom, on its parent and writes their
// values into the edited object's published properties by name.
class TFormCreator : public IFormCreator {
 public:
  explicit TFormCreator(QWidget* parent);
  ~TFormCreator() override;

  QWidget* Parent() const { return FParent; }
  TPersistent* Object = nullptr;  // the edited object, not owned
  int Position = 8;               // where the next control goes
  bool Updating = false;          // while set, controls do not write
  // Runs after every written value with the edited object.
  std::function<void(TPersistent* object)> OnChange;

  int ItemCount() const { return int(FItems.size()); }
  TFormItem* Item(int index) const { return FItems.at(index).get(); }
  void ClearItems() { FItems.clear(); }
  // The item of a control this creator made; null for any other widget.
  static TFormItem* ItemOf(const QWidget* control);

  void AddCheckBox(const QString& name, const QString& caption, TNotifyCallback onChange = {}) override;
  void AddColor(const QString& name, const QString& caption) override;
  void AddCombo(const QString& name) override;
  void AddInteger(const QString& name, const QString& caption, int minimum, int maximum) override;
  void AddScroll(const QString& name, int minimum, int maximum) override;
  void SetScrollRange(const QString& name, int minimum, int maximum) override;

  // Fits the placed controls to their captions as they read now: a translated caption is often
  // longer than the place a control was given. Only what would be cut moves or widens.
  void Arrange();

 private:
  TFormItem* NewItem(QWidget* control, const QString& name);
  int ParentWidth() const;
  int ReadInteger(const QString& name) const;
  void WriteInteger(QWidget* control, int value);
  void Written(QWidget* control);

  QWidget* FParent;
  std::vector<std::unique_ptr<TFormItem>> FItems;
};

// "gmEye2" -> "Eye2", "ssBestQuality" -> "Best Quality".
QString KivPrettyEnumName(const QString& name);

// ---------------------------------------------------------------- dialog

class TFiltersEditor : public QDialog {
 public:
  explicit TFiltersEditor(QWidget* owner = nullptr);
  ~TFiltersEditor() override;

  // Both set by the caller before the dialog is shown; not owned.
  TFilterItems* FilterItems = nullptr;
  const TGraphic* Graphic = nullptr;

  QToolButton* BAdd;
  QToolButton* BDelete;
  QToolButton* BMoveUp;
  QToolButton* BMoveDown;
  QListWidget* Filters;
  QSplitter* Splitter1;
  QTabWidget* PageProps;
  QWidget* Properties;
  QWidget* TabRegion;
  QLabel* LLeft;
  QLabel* LTop;
  QLabel* LWidth;
  QLabel* LHeight;
  QSpinBox* ELeft;
  QSpinBox* ETop;
  QSpinBox* EWidth;
  QSpinBox* EHeight;
  QTabWidget* PageControl1;
  QWidget* TabPreview;
  TKivPanelHost* ImageHost;
  QMenu* PopupImage;
  QAction* Scaled1;
  QPushButton* BOK;
  QCheckBox* CBPreview;
  QCheckBox* CBScaled;
  QMenu* MenuFilters;
  QTimer* Timer1;

  // The preview panel; its background image shows the filtered picture.
  TDraw3D* Image() const { return FImage.get(); }
  TFormCreator* Creator() const { return FCreator.get(); }
  // The last filtered picture at full size (empty before the first preview).
  const TBitmap* PreviewBitmap() const { return FBitmap.get(); }
  // The filter of the selected line, or null.
  TKivFilter* SelectedFilter() const;

  // What showing the dialog does; tests call it without showing.
  void FormShow();
  // Pops the filter menu up under "+".
  void BAddClick();
  // Adds a filter of the registered class at index classIndex of the registry.
  void AddFilter(int classIndex);
  void FiltersClick();
  void BDeleteClick();
  void BMoveUpClick();
  void BMoveDownClick();
  void Preview();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EnableButtons();
  void Exchange(int from, int to);
  void FilterChecked(QListWidgetItem* item);
  void RegionChanged(QSpinBox* edit);
  void PreviewClick();
  void SetScaled(bool scaled);
  // Puts the last result on the preview panel, fitted when "Scaled" is on.
  void ShowResult();
  void PropertyChanged();
  QListWidgetItem* AddLine(TKivFilter* filter);

  std::unique_ptr<TDraw3D> FImage;
  std::unique_ptr<TFormCreator> FCreator;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TFilterItems> FOldItems;  // a copy of the list as shown; closing does not put it back
  bool FUpdating = true;
};

// Shows the editor for a filter list and a graphic; true when closed with OK.
// Every change is made on the list at once and stays however the dialog closes.
bool ShowFiltersEditor(QWidget* owner, const TGraphic* graphic, TFilterItems* filters);
// The same for a picture's own filter list (created when needed); the picture
// repaints after OK.
bool ShowFiltersEditor(QWidget* owner, TKivPicture* picture);
