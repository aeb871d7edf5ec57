// The chart editor and the print preview as components an application configures once and
// runs beside a chart, and a panel that embeds the chart editor.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ControlSettings.h"
#include "KivChart.h"
#include "KivEditChar.h"
#include "KivScroB.h"
#include "NamedHandler.h"

class QDialog;
class TChartPreview;
class TFreeLink;
class TKivPreviewPanel;

// Called with the dialog form.
using TKivFormEvent = std::function<void(QWidget* form)>;

class TCustomChartEditor : public TComponent {
  KIV_CLASS(TCustomChartEditor, TComponent)

 public:
  explicit TCustomChartEditor(TComponent* owner = nullptr);
  ~TCustomChartEditor() override;
  TCustomChart* Chart() const { return FChart; }
  virtual void SetChart(TCustomChart* chart);
  // The dialog's caption; published by the dialog components.
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& v) { FTitle = v; }
  // Sender: the dialog form.
  TNamedHandler<TKivFormEvent> OnClose;
  TNamedHandler<TKivFormEvent> OnShow;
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
  KIV_CLASS(TChartEditor, TCustomChartEditor)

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
  TNamedHandler<TChangeOrderEvent> OnChangeSeriesOrder;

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
extern const TEnumInfo ChartEditorTabInfo;
extern const TEnumInfo ChartEditorOptionInfo;
extern const TEnumInfo ChartPreviewOptionInfo;
extern const TEnumInfo WindowStateInfo;

class TChartPreviewer : public TCustomChartEditor {
  KIV_CLASS(TChartPreviewer, TCustomChartEditor)

 public:
  explicit TChartPreviewer(TComponent* owner = nullptr);
  TChartPreviewOptions Options = KivDefaultPreviewOptions;
  TColor PaperColor = clWhite;
  TWindowState WindowState = wsNormal;
  TNamedHandler<TNotifyEvent> OnAfterDraw;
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
class TChartEditorPanel : public QWidget, public TComponent {
  KIV_CLASS(TChartEditorPanel, TComponent)

 public:
  explicit TChartEditorPanel(QWidget* parent = nullptr);
  // Made by a stream reader: no parent window until it is placed in one.
  explicit TChartEditorPanel(TComponent* owner);
  ~TChartEditorPanel() override;
  TCustomChart* Chart() const { return FChart; }
  void SetChart(TCustomChart* chart);
  // The panel's border round the editor, one pixel wide.
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v);
  // Kept for the program; the panel itself does not read it.
  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }
  // Kept for the stream and the program; the parent window's layout places the panel.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign v) { FAlign = v; }
  // Enabled and Visible as the program set them, whatever the parent window's state.
  bool Enabled() const { return WidgetEnabledAsSet(*this); }
  void SetEnabled(bool v) { setEnabled(v); }
  bool Visible() const { return WidgetVisibleAsSet(*this); }
  void SetVisible(bool v) { setVisible(v); }
  // The component's name is the window's object name too.
  void SetName(const std::string& newName) override;
  TNamedHandler<TNotifyEvent> OnResize;
  // The other settings of a window control, kept for the program and the form file.
  TControlSettings& Control() { return FControl; }
  TChartEditForm* Editor() const { return FEditor; }
  // Which part of the chart lies under the mouse (what SelectUnderMouse opens).
  TChartClickedPart PartUnderMouse() const;
  void SelectUnderMouse();
  // Opens the editor page of a part of the chart.
  void SelectPart(const TChartClickedPart& part);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Init();
  static TControlSettings* ControlOf(TPersistent* o) { return &static_cast<Self*>(o)->FControl; }
  TControlSettings FControl{this};
  TCustomChart* FChart = nullptr;
  TAlign FAlign = alNone;
  TChartEditForm* FEditor = nullptr;
  TBevelCut FBevelOuter = bvLowered;
  bool FLocked = false;
  std::unique_ptr<TFreeLink> FLink;
};
