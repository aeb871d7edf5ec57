// The tools gallery: the registered tool types on three tabs (series, axis and other tools),
// from which the tools tab takes the kind of a new tool; and the drawing of one tool entry,
// which both lists share.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "KivChart.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class TKivPanelHost;

class TKivToolsGallery;
// May fill the demo panel with an example of the chosen tool; unset unless an extension sets it.
extern std::function<void(TKivToolsGallery* gallery)> ToolsGalleryHook;

// One entry of a tool list: the tool class's editor icon at (left + 2, top + 1) and the text at
// (left + 22, top + 2), on the highlight colour when selected.
void KivDrawTool(QPainter* painter, QListWidget* list, int index, const QRect& rect, TKivCustomTool* tool,
                 bool selected);
// Makes list draw its entries that way; toolAt gives the tool of an entry.
void KivSetToolDrawing(QListWidget* list, std::function<TKivCustomTool*(int index)> toolAt);

class TKivToolsGallery : public QDialog {
 public:
  enum TToolTab { ttSeries, ttAxis, ttOther };
  explicit TKivToolsGallery(QWidget* owner = nullptr);
  ~TKivToolsGallery() override;

  // The chosen tool class, or null.
  const TClassInfo* SelectedTool() const;
  // The class of a list entry.
  const TClassInfo* ToolAtIndex(int index) const;
  // The tab a tool class belongs on.
  static TToolTab TabOf(const TClassInfo* toolClass);

  void FormShow();
  void FillTools();
  void LBToolClick();
  // The chart the hook showed on the demo panel, or null.
  TCustomKivPanel* DemoChart() const;

  QTabBar* TabControl1;
  QListWidget* LBTool;
  QPlainTextEdit* Memo1;
  QWidget* PanelDemos;
  QLabel* LabelClass;
  QCheckBox* CBView3D;
  QPushButton* BOk;
  QPushButton* BCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // One temporary instance per listed class, for its texts and its icon.
  std::vector<std::unique_ptr<TKivCustomTool>> FSamples;
  bool FShown = false;
  QPointer<TKivPanelHost> FDemoHost;
};
