// The data-source pages of the series tab: the base of every source page, the page that takes
// a series' points from other series (optionally through a function), and the function option
// pages embedded in it (period, average, custom function).
#pragma once

#include <QWidget>
#include <memory>

#include "KiEngineFunction.h"
#include "KiEngineSource.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivPanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class TCustomAxisPanel;
class TFreeLink;
class TSelectListForm;
class TAverageKivFunction;
class TCustomKivFunction;

// Fills the candidate sources of series: the series owned by its owner that its chart accepts
// as its data source, by title. several (may be null) leaves out the series' present sources
// unless includeUsed; single (may be null) lists them all.
void FillSeriesSources(QListWidget* several, QComboBox* single, TChartSeries* series, bool includeUsed);

// ---------------------------------------------------------------- source pages

class TBaseSourceEditor : public TKivEditorPage<TChartSeries, QWidget> {
 public:
  explicit TBaseSourceEditor(QWidget* owner = nullptr);

  // The edited series, or for a chart-level page the chart (from the tag when shown).
  TChartSeries* TheSeries = nullptr;
  TCustomAxisPanel* TheChart = nullptr;
  // Candidates are listed without asking the chart whether it accepts them.
  bool SkipValidation = false;

  QWidget* Pan;
  QLabel* LLabel;
  QComboBox* CBSources;  // "&Source:"
  QPushButton* BApply;

  // Whether component may be a source of this page's kind; none in the base.
  virtual bool IsValid(TComponent* component);
  // Lists component in items (text, component as data) when it fits and is not listed yet.
  void AddComponentDataSource(TComponent* component, QComboBox* items, bool includeUsed);
  // Makes source the series' data source, freeing a former source component the series owns.
  void CheckReplaceSource(TKivSeriesSource* source);

  // What creating the page does once its controls exist; the constructor runs it.
  void FormCreate();
  // What showing the page does; done once per show, also without showing.
  virtual void FormShow();
  // Writes the page into the series.
  virtual void ApplyClick() {}
  // Asked before the page closes with "&Apply" enabled: Yes applies (and closes only when the
  // apply succeeded), No drops the changes, Cancel keeps the page. True when it may close.
  bool CanClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

class TBaseFunctionEditor;
class TKivFunction;

// Takes a series' points from other series, through a function or as a copy.
class TKivFuncEditor : public TBaseSourceEditor, public IKivEventListener {
 public:
  explicit TKivFuncEditor(QWidget* owner = nullptr);
  ~TKivFuncEditor() override;

  QLabel* LFunctions;
  QComboBox* CBFunctions;  // "&Functions:", item data = the function class
  QPushButton* BFunctions;  // "..." the functions gallery
  QTabWidget* PageControl1;
  QWidget* TabSource;   // "Source Series"
  QWidget* TabOptions;  // "Options"
  QWidget* PanSingle;   // one source
  QComboBox* CBSingle;  // "&Series:"
  QLabel* LValues;
  QComboBox* CBValues;  // "&Values:"
  QPushButton* BNone;   // "&None"
  TSelectListForm* ISources = nullptr;  // several sources
  TBaseFunctionEditor* TheFunctionEditor = nullptr;  // the function's options page
  QTimer* TimerOptions;
  QTimer* TimerSource;

  // The function class chosen in the list (null: copy).
  const TClassInfo* SelectedFunctionClass() const;
  // Selects in combo the name of the value list the series' mandatory list takes its values
  // from (the first entry when none is named).
  void SetValueListCombo(TChartSeries* series, QComboBox* combo);
  // Adds to combo the names of the source's value lists a function can read.
  static void FillValueLists(const TChartSeries* source, QComboBox* combo);

  void FormShow() override;
  void ApplyClick() override;
  void CBFunctionsChange();
  void BFunctionsClick();
  void CBSingleChange();
  void CBValuesChange();
  void BNoneClick();
  // Fills the candidate lists (without a series that is leaving the chart) and selects the
  // series' present sources.
  void FillSources(const TCustomChartSeries* leaving = nullptr);

  void KivEvent(TKivEvent* event) override;

 private:
  void ListenTo(TCustomAxisPanel* chart);
  void TryCreateNewFunction(const TClassInfo* functionClass);
  void ShowOptionsPage(const TKivFormClass* pageClass);
  void SelectLater(QTimer* timer);
  std::unique_ptr<TFreeLink> FLink;
  TCustomAxisPanel* FListened = nullptr;
  TChartSeries* FFollowedSeries = nullptr;
  const TKivFormClass* FOptionsClass = nullptr;  // the class of the options page shown
  bool FFilling = false;
  bool FSingle = false;  // the single-source panel is in use
  bool FShowing = false;
};

// ---------------------------------------------------------------- function option pages

class TBaseFunctionEditor : public TKivEditorPage<TKivFunction, QWidget> {
 public:
  explicit TBaseFunctionEditor(QWidget* owner = nullptr);

  TKivFunction* IFunction = nullptr;
  bool FUpdating = false;

  // Loads the page from the function; nothing in the base.
  virtual void SetFunction() {}
  // Writes the page into the function; nothing in the base.
  virtual void ApplyFormChanges() {}
  // Enables the owning page's "&Apply".
  void EnableApply();
  // The series of the function's chart as the editors list them.
  void FillSeries(QComboBox* list);
  // The source page this page is embedded in, or null.
  TKivFuncEditor* OwnerEditor() const;

  virtual void FormShow();
  // Writes the page into the function (making one when none is bound); always true.
  bool DoClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// The period page: all points, every n points or every range; alignment.
class TKivFunctionEditor : public TBaseFunctionEditor {
 public:
  explicit TKivFunctionEditor(QWidget* owner = nullptr);

  QComboBox* CBStyle;  // "&Calculate using:"
  QLabel* LPeriod;
  QLineEdit* ENum;  // "&Number of points:"
  QPushButton* BChange;
  QComboBox* CBAlign;  // "&Alignment:"

  void SetFunction() override;
  void ApplyFormChanges() override;
  void CBStyleChange();
  void ENumChange();
  void CBAlignChange();
  void BChangeClick();

 protected:
  void EnableControls();
};

// The period page plus "&Include Null values".
class TAverageFuncEditor : public TKivEditorPage<TAverageKivFunction, TKivFunctionEditor> {
 public:
  explicit TAverageFuncEditor(QWidget* owner = nullptr);
  QCheckBox* CBNulls;
  void SetFunction() override;
  void ApplyFormChanges() override;
};

// Start, step and number of points of a curve y = f(x).
class TCustomFunctionEditor : public TKivEditorPage<TCustomKivFunction, TBaseFunctionEditor> {
 public:
  explicit TCustomFunctionEditor(QWidget* owner = nullptr);
  QLineEdit* EStart;  // "&Start X:"
  QLineEdit* EStep;   // "S&tep:"
  QLineEdit* ENum;    // "&Num. points:"
  void SetFunction() override;
  void ApplyFormChanges() override;
};
