// The series tab: edits one series of a chart on four fixed pages (Format, General, Marks,
// Data Source). The Format page embeds the series type's own editor page, created by the
// class name the series answers; type pages may add further pages of their own.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TButtonPen;
class TChartGrid;
class TChartGridNavigator;
class TChartListBox;
class TMarginsEditor;
class TComboFlat;
class TFormKivShape;
class TFreeLink;

// A page of a series type: it edits the object in its tag and fills its controls from it each
// time it is shown; its handlers write into the live object while it is not loading. Concrete
// pages derive from TKivEditorPage<series class, TSeriesEditorPage> to reach the series typed.
class TSeriesEditorPage : public QDialog {
 public:
  explicit TSeriesEditorPage(QWidget* owner = nullptr) : QDialog(owner) {}
  // The show handler: reads the tagged object into the controls (Load) without writing back.
  void FormShow();

 protected:
  virtual void Load() = 0;
  void showEvent(QShowEvent* event) override;
  // Set until the show handler filled the controls, and while it does.
  bool FLoading = true;
  // An edit box with an up-down writes only while the page shows: a hidden page's box may
  // still step (a range set, a value clamped) and must leave the object alone.
  bool EditBoxWrites() const { return !FLoading && isVisible(); }
};

class TFormKivSeries : public QDialog, public IKivEventListener {
 public:
  explicit TFormKivSeries(QWidget* owner = nullptr);
  ~TFormKivSeries() override;

  // Adds a page made by maker as a tab of the series form that holds control (at position,
  // with caption), editing object; when control is not inside a series form the page is made
  // with control as its owner, captioned and tagged, and returned unshown.
  static QWidget* InsertSeriesForm(QWidget* control, TKivFormClass::TMaker maker, int position,
                                   const QString& caption, TPersistent* object);
  template <class T>
  static T* InsertSeriesForm(QWidget* control, int position, const QString& caption, TPersistent* object) {
    return static_cast<T*>(InsertSeriesForm(
        control, [](QWidget* owner) -> QWidget* { return new T(owner); }, position, caption, object));
  }

  // Frees a page made by InsertSeriesForm together with the tab it was added as.
  static void FreeSeriesForm(QWidget* page);

  TChartSeries* CurrentSeries() const { return FCurrentSeries; }
  // The editor window's series list, when the page is embedded there.
  TChartListBox* SeriesListBox = nullptr;
  bool AllowDataSource = true;
  bool ShowGeneralTab = true;
  bool ShowMarksTab = true;
  bool DSSMode = false;
  bool Filling() const { return FFilling; }
  bool Updating() const { return FUpdating; }
  TCustomAxisPanel* ListenedPanel() const { return FListenedPanel; }
  QWidget* SourceEditor() const { return FSourceEditor; }
  // Every chart event, after the page took its share (the editor window's handler).
  std::function<void(TKivEvent* event)> OnSeriesEvent;

  // Top bar.
  QWidget* PanTop;
  QComboBox* CBSeries;
  QLabel* ImageSeries;
  QLabel* LabelSeriesClass;
  QWidget* PaintBox1;
  QCheckBox* CBPersistent;
  QTimer* Timer1;
  // Pages.
  QTabWidget* PageSeries;
  QWidget* TheTabSheet;
  QWidget* TabGeneral;
  QWidget* TabMarks;
  QWidget* TabDataSource;

  // General page.
  QGroupBox* GBGeneral;
  QCheckBox* CBShowInLegend;
  QLabel* LCursor;
  QComboBox* CBCursor;
  QLabel* LDepth;
  QSpinBox* SEDepth;
  QCheckBox* CBDepthAuto;
  QGroupBox* GBFormats;
  QComboBox* CBFormat;
  QPushButton* BFormat;
  QLineEdit* EPercentFormat;
  QPushButton* BPercentFormat;
  QGroupBox* GBHorizAxis;
  QComboBox* CBHorizAxis;
  QCheckBox* CBXDateTime;
  QGroupBox* GBVertAxis;
  QComboBox* CBVertAxis;
  QCheckBox* CBYDateTime;
  QLabel* LSort;
  QComboBox* CBSort;
  QCheckBox* CBZDateTime;
  QCheckBox* CBShowInEditor;

  // Marks page.
  QTabWidget* PageMarks;
  QWidget* TabStyle;
  QWidget* TabArrows;
  QWidget* TabSymbol;
  QWidget* TabMargins;
  QCheckBox* CBMarksVisible;
  QCheckBox* CBMarksClip;
  QSpinBox* SEMarksAngle;
  QSpinBox* SEDrawEvery;
  QCheckBox* CBMultiLine;
  QCheckBox* CBAllVisible;
  TComboFlat* CBMarkStyle;
  TComboFlat* CBTextAlign;
  TButtonPen* BArrow;
  QSpinBox* SEArrowLength;
  QSpinBox* SEArrowDistance;
  QPushButton* BPointer;
  TComboFlat* CBArrowHead;
  QSpinBox* SEArrowHeadSize;
  // Built on the first visit of the Marks page.
  TFormKivShape* MarksFormat = nullptr;
  TFormKivShape* MarksSymbol = nullptr;
  QCheckBox* CBSymbolVisible = nullptr;
  TMarginsEditor* MarginsEditor = nullptr;

  // Data Source page.
  TComboFlat* CBDataSourceStyle;
  QPushButton* BNew;
  QPushButton* BEdit;
  QPushButton* BDelete;
  QWidget* PanGrid;
  TChartGrid* Grid;
  TChartGridNavigator* GridNavigator;
  QWidget* PanData;
  QWidget* PanRandom;
  QSpinBox* SENumValues;
  QCheckBox* CBDefault;
  QPushButton* BApplyRandom;
  QPushButton* BClearRandom;
  QWidget* PanSeries;
  QComboBox* CBSources;
  QPushButton* BApplySeries;
  QPushButton* BClearSeries;

  // Operations.
  // Frees the type page and every added page, and the data-source editor.
  void DestroySeriesForms();
  // Selects CurrentSeries in the combo and runs its change handler.
  void SetCBSeries();
  void SetCurrentSeries(TChartSeries* series) { FCurrentSeries = series; }
  // Refills both axis combos (the chart's custom axes changed).
  void FillAxes();
  // The data-source editor agrees to close (also asked before a page change).
  bool CheckCanClose();
  void KivEvent(TKivEvent* event) override;

  // Handlers (public so that tests drive them as the controls do).
  void FormShow();
  void CBSeriesChange();
  void PageSeriesChange();
  void PaintBoxClick();
  void PersistentClick();
  void DepthChange();
  void DepthAutoClick();
  void ShowInLegendClick();
  void CursorChange();
  void FormatChange();
  void FormatClick();
  void PercentFormatChange();
  void PercentFormatClick();
  void HorizAxisChange();
  void VertAxisChange();
  void XDateTimeClick();
  void YDateTimeClick();
  void ZDateTimeClick();
  void SortChange();
  void ShowInEditorClick();
  void MarksVisibleClick();
  void MarksClipClick();
  void MarksAngleChange();
  void DrawEveryChange();
  void MultiLineClick();
  void AllVisibleClick();
  void MarkStyleChange();
  void TextAlignChange();
  void ArrowLengthChange();
  void ArrowDistanceChange();
  void PointerClick();
  void ArrowHeadChange();
  void ArrowHeadSizeChange();
  void PageMarksChange();
  void DataSourceStyleChange();
  void NumValuesChange();
  void DefaultClick();
  void ApplyRandomClick();
  void ClearRandomClick();
  void SourcesChange();
  void ApplySeriesClick();
  void ClearSeriesClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool CanModifySeries() const { return !FFilling && !FUpdating && FCurrentSeries != nullptr; }
  void RebuildForSeries(TChartSeries* series, const QString& reopen);
  void ListenTo(TCustomAxisPanel* chart);
  void PanelDestroyed(TComponent* gone);
  void FillSourceStyles();
  void ShowSeriesHeader();
  // "Show in this editor" is offered only for a series being designed.
  void ShowDesignControls();
  void AddTypePage();
  void FillGeneral();
  void FillAxis(QComboBox* combo, bool horizontal);
  void SelectAxisItems();
  void FillMarks();
  void BuildMarksPages();
  void CheckMultiLine();
  void FillDataSource();
  int CurrentSourceStyle() const;
  void BuildSourcePage();
  void DropSourceEditor();
  void DropSeriesSource(bool manual);
  void RunPageFill(QWidget* page);
  bool DateTimeOf(TChartValueList* list) const { return list && list->DateTime(); }

  TChartSeries* FCurrentSeries = nullptr;
  TChartSeries* FLastSeries = nullptr;
  TCustomAxisPanel* FListenedPanel = nullptr;
  std::unique_ptr<TFreeLink> FLink;
  QPointer<QWidget> FSourceEditor;
  int FSourceStyle = -1;
  bool FFilling = true;
  bool FUpdating = false;
};

// The editor form class registered under the name the series' class answers, or null.
const TKivFormClass* SeriesEditorForm(const TChartSeries* series);

// The series form as a modal dialog on one series, without the top bar and the Data Source page.
void EditSeriesDialog(QWidget* owner, TChartSeries* series);

// Called each time a series form is shown; unset here.
extern std::function<void(TFormKivSeries* form, TCustomAxisPanel* chart)> InternalOnCreateEditSeries;
