#include "KivEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FreeLink.h"
#include "KivEdiAxis.h"
#include "KivEdiTitl.h"
#include "KivEditorForms.h"
#include "KivLisB.h"
#include "KivPrevi.h"
#include "KivProcs.h"
#include "KivToolsUnits.h"
#include "ModalDialog.h"
#include "PropTable.h"
#include "ScopeGuard.h"

const TEnumInfo ChartEditorTabInfo("TChartEditorTab",
                                   {"cetMain", "cetGeneral", "cetAxis", "cetTitles", "cetLegend", "cetPanel",
                                    "cetPaging", "cetWalls", "cet3D", "cetSeriesGeneral", "cetSeriesMarks",
                                    "cetAllSeries", "cetSeriesData", "cetExport", "cetExportNative", "cetTools",
                                    "cetPrintPreview"});
const TEnumInfo ChartEditorOptionInfo("TChartEditorOption",
                                      {"ceAdd", "ceDelete", "ceChange", "ceClone", "ceDataSource", "ceTitle",
                                       "ceHelp", "ceGroups", "ceGroupAll", "ceOrderSeries", "ceAskDelete"});
const TEnumInfo ChartPreviewOptionInfo("TChartPreviewOption",
                                       {"cpoChangePrinter", "cpoSetupPrinter", "cpoResizeChart", "cpoMoveChart",
                                        "cpoChangeDetail", "cpoChangePaperOrientation", "cpoChangeMargins",
                                        "cpoProportional", "cpoDragChart", "cpoPrintPanel", "cpoAsBitmap"});
const TEnumInfo WindowStateInfo("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});

namespace {
QDialog* CreateChartEditForm(TChartEditor* editor) {
  auto* form = new TChartEditForm(nullptr);
  form->SetTreeMode(editor->TreeView);
  form->RememberPosition = editor->RememberPosition;
  form->setWindowTitle(editor->Title());
  form->EditorOptions = editor->Options;
  form->SetChart(editor->Chart());
  form->HighLightTabs = editor->HighLightTabs;
  form->EditedSeries = editor->Series();
  form->CheckHelpFile();
  form->StartTab = editor->DefaultTab;
  form->HiddenTabs = editor->HideTabs;
  form->LBSeries->OnChangeOrder = [editor, form](TCustomChartSeries* s1, TCustomChartSeries* s2) {
    editor->ChangeSeriesOrder(form->LBSeries, s1, s2);
  };
  return form;
}
}  // namespace

std::function<QDialog*(TChartEditor* editor)> KivCreateChartEditForm = CreateChartEditForm;

// ================================================================ base

KIV_PROPERTIES(TCustomChartEditor) {
  return {
      PropComponent("Chart", &Self::Chart, &Self::SetChart),
      PropMethod("OnClose", &Self::OnClose),
      PropMethod("OnShow", &Self::OnShow),
  };
}

TCustomChartEditor::TCustomChartEditor(TComponent* owner) : TComponent(owner) {}

TCustomChartEditor::~TCustomChartEditor() {
  SetChart(nullptr);
}

void TCustomChartEditor::SetChart(TCustomChart* chart) {
  if (chart == FChart) return;
  if (FChart) RemoveFreeNotification(FChart);
  FChart = chart;
  if (FChart) FreeNotification(FChart);
}

void TCustomChartEditor::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FChart) FChart = nullptr;
}

// ================================================================ editor

KIV_PROPERTIES(TChartEditor) {
  return {
      PropBool("AutoRepaint", &Self::AutoRepaint, &Self::AutoRepaint, true),
      PropEnum("DefaultTab", &Self::DefaultTab, &Self::DefaultTab, ChartEditorTabInfo, cetMain),
      PropSet("HideTabs", &Self::HideTabs, &Self::HideTabs, ChartEditorTabInfo, 0),
      PropBool("HighLightTabs", &Self::HighLightTabs, &Self::HighLightTabs, false),
      PropSet("Options", &Self::Options, &Self::Options, ChartEditorOptionInfo, KivDefaultEditorOptions),
      PropInt("PixelsPerInch", &Self::PixelsPerInch, &Self::PixelsPerInch, 0),
      PropBool("RememberPosition", &Self::RememberPosition, &Self::RememberPosition, false),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropStr("Title", &Self::Title, &Self::SetTitle),
      PropBool("TreeView", &Self::TreeView, &Self::TreeView, false),
      PropMethod("OnChangeSeriesOrder", &Self::OnChangeSeriesOrder),
  };
}

TChartEditor::TChartEditor(TComponent* owner) : TCustomChartEditor(owner) {}

void TChartEditor::SetChart(TCustomChart* chart) {
  TCustomChartEditor::SetChart(chart);
  // A series of no chart is nobody else's: it stays.
  if (FChart && FSeries && FSeries->ParentChart() && FSeries->ParentChart() != FChart) SetSeries(nullptr);
}

void TChartEditor::SetSeries(TChartSeries* series) {
  if (series == FSeries) return;
  if (FSeries) RemoveFreeNotification(FSeries);
  FSeries = series;
  if (FSeries) FreeNotification(FSeries);
  if (FChart && FSeries && FSeries->ParentChart() && FSeries->ParentChart() != FChart)
    TCustomChartEditor::SetChart(FSeries->ParentChart()->AsChart());
}

void TChartEditor::Notification(TComponent* component, TOperation operation) {
  TCustomChartEditor::Notification(component, operation);
  if (operation == opRemove && component == FSeries) FSeries = nullptr;
}

void TChartEditor::ChangeSeriesOrder(QWidget* sender, TCustomChartSeries* series1, TCustomChartSeries* series2) {
  if (OnChangeSeriesOrder) OnChangeSeriesOrder(sender, series1, series2);
}

void TChartEditor::Execute() {
  if (FChart == nullptr || !KivCreateChartEditForm) return;
  TCustomChart* chart = FChart;
  QDialog* form = KivCreateChartEditForm(this);
  if (form == nullptr) return;
  {
    sysutils::ScopeGuard done([&] {
      if (OnClose) OnClose(form);
      delete form;
    });
    if (OnShow) OnShow(form);
    // Restored on every exit, the way out through an exception included.
    const bool holdRepaint = !AutoRepaint;
    const bool oldRepaint = chart->RepaintOnChange;
    if (holdRepaint) chart->RepaintOnChange = false;
    sysutils::ScopeGuard restoreRepaint([&] {
      if (holdRepaint) chart->RepaintOnChange = oldRepaint;
    });
    KivTranslateControl(form);
    if (PixelsPerInch != 0 && PixelsPerInch != KivFormPixelsPerInch(form)) KivScaleForm(form, PixelsPerInch);
    // The window prepares its tabs before it runs (a modal hook sees it ready).
    if (auto* editForm = dynamic_cast<TChartEditForm*>(form)) editForm->FormShow();
    ui::ShowModal(form);
    if (holdRepaint) {
      chart->RepaintOnChange = oldRepaint;
      chart->Invalidate();
    }
  }
  chart->MouseHandled = true;
}

// ================================================================ previewer

KIV_PROPERTIES(TChartPreviewer) {
  return {
      PropSet("Options", &Self::Options, &Self::Options, ChartPreviewOptionInfo, KivDefaultPreviewOptions),
      PropColor("PaperColor", &Self::PaperColor, &Self::PaperColor, clWhite),
      PropStr("Title", &Self::Title, &Self::SetTitle),
      PropEnum("WindowState", &Self::WindowState, &Self::WindowState, WindowStateInfo, wsNormal),
      PropMethod("OnAfterDraw", &Self::OnAfterDraw),
  };
}

TChartPreviewer::TChartPreviewer(TComponent* owner) : TCustomChartEditor(owner) {}

TKivPreviewPanel* TChartPreviewer::GetPreview() const {
  return FForm ? FForm->PreviewPanel() : nullptr;
}

void KivApplyPreviewOptions(TChartPreviewer* p, TChartPreview* form) {
  auto has = [p](TChartPreviewOption o) { return (p->Options & (1u << o)) != 0; };
  if (!p->Title().isEmpty()) form->setWindowTitle(p->Title());
  TKivPreviewPanel* preview = form->PreviewPanel();
  preview->SetPanel(p->Chart());
  preview->OnAfterDraw = p->OnAfterDraw;
  if (p->WindowState == wsMaximized) form->setWindowState(Qt::WindowMaximized);
  if (p->WindowState == wsMinimized) form->setWindowState(Qt::WindowMinimized);
  if (!has(cpoChangePrinter)) form->CBPrinters->setEnabled(false);
  if (!has(cpoSetupPrinter)) form->BSetupPrinter->setEnabled(false);
  preview->SetAllowResize(has(cpoResizeChart));
  preview->SetAllowMove(has(cpoMoveChart));
  if (!has(cpoChangeDetail)) form->ChangeDetailGroup->setEnabled(false);
  if (!has(cpoChangePaperOrientation)) form->Orientation->setEnabled(false);
  if (!has(cpoChangeMargins)) {
    form->GBMargins->setEnabled(false);
    form->BReset->setEnabled(false);
  }
  if (!has(cpoProportional)) p->Chart()->SetPrintProportional(false);
  preview->SetPaperColor(p->PaperColor);
  preview->SetDragImage(has(cpoDragChart));
  preview->SetAsBitmap(has(cpoAsBitmap));
}

void TChartPreviewer::Execute() {
  if (FChart == nullptr) return;
  TCustomChart* chart = FChart;
  FForm = new TChartPreview(nullptr);
  {
    sysutils::ScopeGuard done([&] {
      if (OnClose) OnClose(FForm);
      delete FForm;
      FForm = nullptr;
      chart->Invalidate();
    });
    // The print-panel switch holds for the dialog only, whatever way it ends.
    auto printPanel = sysutils::ScopedAssign(PrintKivPanel, (Options & (1u << cpoPrintPanel)) != 0);
    KivApplyPreviewOptions(this, FForm);
    if (OnShow) OnShow(FForm);
    ui::ShowModal(FForm);
  }
  chart->MouseHandled = true;
}

// ================================================================ editor panel

KIV_PROPERTIES(TChartEditorPanel) {
  std::vector<TPropInfo> props = {
      PropComponent("Chart", &Self::Chart, &Self::SetChart),
      PropEnum("BevelOuter", &Self::BevelOuter, &Self::SetBevelOuter, BevelCutInfo, bvLowered),
      PropBool("Locked", &Self::Locked, &Self::SetLocked, false),
  };
  std::vector<TPropInfo> own;
  own.push_back(PropEnum("Align", &Self::Align, &Self::SetAlign, AlignInfo, alNone));
  own.push_back(UsualControlProp(&Self::ControlOf, "UseDockManager").Default(true));
  own.push_back(PropBool("Enabled", &Self::Enabled, &Self::SetEnabled, true));
  own.push_back(PropBool("Visible", &Self::Visible, &Self::SetVisible, true));
  own.push_back(PropMethod("OnResize", &Self::OnResize));
  for (TPropInfo& p : UsualControlProps(
           &Self::ControlOf,
           {"Align", "UseDockManager", "DockSite", "DragCursor", "DragMode", "Enabled", "ParentColor", "ParentShowHint",
            "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "Anchors", "AutoSize", "Constraints", "DragKind",
            "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
            "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnMouseWheel",
            "OnMouseWheelDown", "OnMouseWheelUp", "OnStartDrag", "OnConstrainedResize", "OnCanResize", "OnDockDrop",
            "OnDockOver", "OnEndDock", "OnGetSiteInfo", "OnStartDock", "OnUnDock"},
           std::move(own)))
    props.push_back(std::move(p));
  return props;
}

TChartEditorPanel::TChartEditorPanel(QWidget* parent) : QWidget(parent), TComponent(nullptr) {
  Init();
}

TChartEditorPanel::TChartEditorPanel(TComponent* owner) : QWidget(nullptr), TComponent(owner) {
  Init();
}

void TChartEditorPanel::Init() {
  // A panel takes part in docking through its dock manager unless told otherwise.
  FControl.UseDockManager = true;
  FLink = std::make_unique<TFreeLink>([this](TComponent* gone) {
    if (gone == FChart) FChart = nullptr;
  });
  resize(409, 291);
  FEditor = new TChartEditForm(this);
  KivTranslateControl(FEditor);
  // Embedded: the window's placement is the panel's business.
  FEditor->RememberPosition = false;
  FEditor->RememberSize = false;
  FEditor->setWindowFlags(Qt::Widget);
  FEditor->PanBottom->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(FEditor);
  FEditor->setVisible(true);
}

TChartEditorPanel::~TChartEditorPanel() = default;

void TChartEditorPanel::SetName(const std::string& newName) {
  TComponent::SetName(newName);
  setObjectName(QString::fromStdString(newName));
}

void TChartEditorPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResize) OnResize(this);
}

void TChartEditorPanel::SetBevelOuter(TBevelCut v) {
  FBevelOuter = v;
  // The editor keeps clear of the border.
  const int border = v == bvNone ? 0 : 1;
  layout()->setContentsMargins(border, border, border, border);
  update();
}

void TChartEditorPanel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (FBevelOuter == bvNone) return;
  QImage image(size(), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  {
    TCanvas canvas(&image);
    TKivCanvas3D kivCanvas;
    kivCanvas.SetCanvas(&canvas);
    TRect r{0, 0, width(), height()};
    DrawBevel(&kivCanvas, FBevelOuter, r, 1, 0);
    kivCanvas.EndPaint();
  }
  QPainter(this).drawImage(0, 0, image);
}

void TChartEditorPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FEditor && !FEditor->Shown()) FEditor->FormShow();
}

void TChartEditorPanel::SetChart(TCustomChart* chart) {
  FLink->Follow(FChart, chart);
  FChart = chart;
  FEditor->SetChart(chart);
}

TChartClickedPart TChartEditorPanel::PartUnderMouse() const {
  if (FChart == nullptr) return {};
  return FChart->CalcClickedPart(FChart->GetCursorPos());
}

void TChartEditorPanel::SelectUnderMouse() {
  if (FChart == nullptr) return;
  SelectPart(PartUnderMouse());
}

void TChartEditorPanel::SelectPart(const TChartClickedPart& part) {
  if (FChart == nullptr) return;
  TChartEditForm* f = FEditor;
  // Each change of page runs the window's own page handling, as a click on the tab would.
  auto showSub = [f](QWidget* sheet) { f->ShowSubTab(sheet); };
  // A page made before keeps its own part: it is given the one under the mouse.
  auto showTitle = [f, &showSub](TChartTitle* title) {
    f->EditedTitle = title;
    showSub(f->TabTitle);
    if (auto* page = dynamic_cast<TFormKivTitle*>(f->PageOf(f->TabTitle)))
      page->SelectTitle(page->TitleIndex(title));
  };
  switch (part.Part) {
    case cpLegend:
      showSub(f->TabLegend);
      break;
    case cpAxis:
      f->EditedAxis = part.AAxis;
      showSub(f->TabAxis);
      if (auto* page = dynamic_cast<TFormKivAxis*>(f->PageOf(f->TabAxis)); page && part.AAxis) {
        page->EditedAxis = part.AAxis;
        page->FormShow();
      }
      break;
    case cpSeries:
    case cpSeriesMarks:
      f->EditedSeries = part.ASeries;
      f->SelectSeriesInList(part.ASeries);
      f->ShowMainTab(f->TabSeries);
      if (part.Part == cpSeriesMarks && f->SeriesPage) f->ShowSeriesPage(f->SeriesPage->TabMarks);
      break;
    case cpTitle:
      showTitle(FChart->Title());
      break;
    case cpFoot:
      showTitle(FChart->Foot());
      break;
    case cpSubTitle:
      showTitle(FChart->SubTitle());
      break;
    case cpSubFoot:
      showTitle(FChart->SubFoot());
      break;
    default:
      showSub(f->TabPanel);
      break;
  }
}

// ================================================================ registration

// Forms and their streams name the components by class.
void RegisterKivEditUnit() {
  RegisterClasses({TChartEditor::StaticClass(), TChartPreviewer::StaticClass(), TChartEditorPanel::StaticClass()});
}

void UnRegisterKivEditUnit() {
  UnRegisterClass(TChartEditorPanel::StaticClass());
  UnRegisterClass(TChartPreviewer::StaticClass());
  UnRegisterClass(TChartEditor::StaticClass());
}
