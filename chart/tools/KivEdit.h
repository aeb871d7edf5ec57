// The chart editor and the print preview as components an application configures once and
// runs beside a chart, and a panel that embeds the chart editor.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "KivChart.h"
#include "KivEditChar.h"

class QDialog;
class TChartPreview;
class TFreeLink;
class TKivPreviewPanel;

class TCustomChartEditor : public TComponent {
 public:
  explicit TCustomChartEditor(TComponent* owner = nullptr);
  ~TCustomChartEditor() override;
  TCustomChart* Chart() const { return FChart; }
  virtual void SetChart(TCustomChart* chart);
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& v) { FTitle = v; }
  // Sender: the dialog form.
  std::function<void(QWidget* form)> OnClose;
  std::function<void(QWidget* form)> OnShow;
  virtual void Execute() {}

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  TCustomChart* FChart = nullptr;
  QString FTitle;
};

using TChangeOrderEvent = std::function<void(QWidget* sender, TCustomChartSeries* series1,
                                             TCustomChartSeries* series2)>;

class TChartEditor;
// Builds the chart editor form configured from the component (tree, options, chart, series,
// tabs, title, series-order reports): the chart editor window, unless replaced.
extern std::function<QDialog*(TChartEditor* editor)> KivCreateChartEditForm;

class TChartEditor : public TCustomChartEditor {
 public:
  explicit TChartEditor(TComponent* owner = nullptr);
  bool AutoRepaint = true;
  TChartEditorTab DefaultTab = cetMain;
  TChartEditorHiddenTabs HideTabs = 0;
  bool HighLightTabs = false;
  TChartEditorOptions Options = KivDefaultEditorOptions;
  int PixelsPerInch = 0;
  bool RememberPosition = false;
  bool TreeView = false;
  TChangeOrderEvent OnChangeSeriesOrder;

  TChartSeries* Series() const { return FSeries; }
  void SetSeries(TChartSeries* series);
  void SetChart(TCustomChart* chart) override;
  void ChangeSeriesOrder(QWidget* sender, TCustomChartSeries* series1, TCustomChartSeries* series2);
  // The modal editor; the chart's repainting and the form are restored and freed on every exit.
  void Execute() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TChartSeries* FSeries = nullptr;
};

enum TChartPreviewOption {
  cpoChangePrinter, cpoSetupPrinter, cpoResizeChart, cpoMoveChart, cpoChangeDetail, cpoChangePaperOrientation,
  cpoChangeMargins, cpoProportional, cpoDragChart, cpoPrintPanel, cpoAsBitmap
};
using TChartPreviewOptions = unsigned;  // bit (1 << option)
constexpr TChartPreviewOptions KivDefaultPreviewOptions = 0xFFu;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TChartPreviewer : public TCustomChartEditor {
 public:
  explicit TChartPreviewer(TComponent* owner = nullptr);
  TChartPreviewOptions Options = KivDefaultPreviewOptions;
  TColor PaperColor = clWhite;
  TWindowState WindowState = wsNormal;
  TNotifyEvent OnAfterDraw;
  // The open dialog's preview panel; null while no dialog is open.
  TKivPreviewPanel* GetPreview() const;
  void Execute() override;

 private:
  TChartPreview* FForm = nullptr;
};

// Runs the previewer's dialog with its settings applied (for tests: the dialog the way it would
// be shown).
void KivApplyPreviewOptions(TChartPreviewer* previewer, TChartPreview* form);

// Holds a chart editor form without border (its placement is not remembered, its close and
// help buttons are hidden) inside a lowered panel, and opens the page of the chart part under
// the mouse.
class TChartEditorPanel : public QWidget {
 public:
  explicit TChartEditorPanel(QWidget* parent = nullptr);
  ~TChartEditorPanel() override;
  TCustomChart* Chart() const { return FChart; }
  void SetChart(TCustomChart* chart);
  // The panel's border round the editor, one pixel wide.
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v);
  // Kept for the program; the panel itself does not read it.
  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }
  TChartEditForm* Editor() const { return FEditor; }
  // Which part of the chart lies under the mouse (what SelectUnderMouse opens).
  TChartClickedPart PartUnderMouse() const;
  void SelectUnderMouse();
  // Opens the editor page of a part of the chart.
  void SelectPart(const TChartClickedPart& part);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TCustomChart* FChart = nullptr;
  TChartEditForm* FEditor = nullptr;
  TBevelCut FBevelOuter = bvLowered;
  bool FLocked = false;
  std::unique_ptr<TFreeLink> FLink;
};
