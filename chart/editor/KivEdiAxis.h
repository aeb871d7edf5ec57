// The chart editor's "Axis" page: which axis, its scales, title, labels,
// ticks, grid and position; custom axes are added and deleted here. Every
// control writes one property of the axis at once.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TChartAxis;
class TCustomAxisPanel;
class TFormKivShape;
class TKivFontEditor;

// The names of a chart's axes as the axis lists show them: left, right, top, bottom, with
// depth axes also the two depth axes, then "Custom <i>" for each axis after the sixth.
QStringList KivAxesNames(TCustomAxisPanel* chart, bool withDepthAxes);
void KivAddAxes(TCustomAxisPanel* chart, QListWidget* list, bool withDepthAxes);
// The axis an item of that list stands for (0..5 the standard axes, then the axes list).
TChartAxis* KivAxisOfItem(TCustomAxisPanel* chart, int item);
// The item that stands for axis (-1 when it has none).
int KivItemOfAxis(TCustomAxisPanel* chart, const TChartAxis* axis);

class TFormKivAxis : public QDialog {
 public:
  TFormKivAxis(QWidget* owner, TChartAxis* axis);
  ~TFormKivAxis() override;

  TChartAxis* EditedAxis = nullptr;
  // Bound by the editor window: a custom axis was added, deleted or turned.
  std::function<void()> OnCustomAxisChanged;

  QLabel* LAxes;
  QListWidget* LBAxes;
  QCheckBox* CBShow;
  QCheckBox* CBAxisBehind;
  QPushButton* BAdd;
  QPushButton* BDelete;
  QTabWidget* PageAxis;
  QWidget* TabScales;
  QWidget* TabTitle;
  QWidget* TabLabels;
  QWidget* TabTicks;
  QWidget* TabGrid;
  QWidget* TabPosition;

  // Scales.
  QGroupBox* GBOptions;
  QCheckBox* CBAutomatic;
  QCheckBox* CBLogarithmic;
  QLabel* LLogBase;
  QLineEdit* ELogBase;
  QCheckBox* CBLogE;
  QCheckBox* CBVisible;
  QCheckBox* CBInverted;
  QGroupBox* GBMinimum;
  QCheckBox* CBAutoMin;
  QLabel* LAxisMin;
  QPushButton* BAxisMin;
  QLabel* LMinOffset;
  QSpinBox* SEMinOffset;
  QCheckBox* CBRoundMin;
  QGroupBox* GBMaximum;
  QCheckBox* CBAutoMax;
  QLabel* LAxisMax;
  QPushButton* BAxisMax;
  QLabel* LMaxOffset;
  QSpinBox* SEMaxOffset;
  QCheckBox* CBRoundMax;
  QGroupBox* GBIncrement;
  QLabel* LAxisIncre;
  QPushButton* BAxisIncre;
  QCheckBox* CBShowAll;

  // Title.
  QTabWidget* PageTitle;
  QWidget* TabTitleStyle;
  QLabel* LTitle;
  QLineEdit* ETitle;
  QLabel* LTitleAngle;
  QSpinBox* SETitleAngle;
  QLabel* LTitleSize;
  QSpinBox* SETitleSize;
  QCheckBox* CBTitleVisible;

  // Labels.
  QTabWidget* PageLabels;
  QWidget* TabLabelsStyle;
  QWidget* TabLabelsFormat;
  QWidget* TabLabelsText;
  QCheckBox* CBLabels;
  QCheckBox* CBMultiLine;
  QCheckBox* CBOnAxis;
  QCheckBox* CBRoundFirst;
  QCheckBox* CBAlternate;
  QLabel* LLabelsSize;
  QSpinBox* SELabelsSize;
  QLabel* LLabelsAngle;
  QSpinBox* SELabelsAngle;
  QLabel* LSeparation;
  QSpinBox* SESeparation;
  QLabel* LLabelStyle;
  QComboBox* CBLabelStyle;
  QLabel* LFormat;
  QComboBox* CBFormat;
  QPushButton* BFormat;
  QCheckBox* CBExpo;
  QCheckBox* CBLabelAlign;

  // Ticks.
  TButtonPen* BAxisPen;
  TButtonPen* BTickPen;
  QLabel* LTickLen;
  QSpinBox* SETickLen;
  TButtonPen* BTickInner;
  QLabel* LInnerLen;
  QSpinBox* SEInnerLen;
  TButtonPen* BMinorTick;
  QLabel* LMinorLen;
  QSpinBox* SEMinorLen;
  QLabel* LMinorCount;
  QSpinBox* SEMinorCount;
  QCheckBox* CBTickOnLabels;

  // Grid.
  TButtonPen* BGridPen;
  TButtonPen* BMinorGrid;
  QLabel* LGridCount;
  QSpinBox* SEGridCount;
  QCheckBox* CBGridCentered;
  QLabel* LGridZ;
  QSpinBox* SEGridZ;
  QLabel* LDrawEvery;
  QSpinBox* SEDrawEvery;

  // Position.
  QLabel* LPosition;
  QSpinBox* SEPosition;
  QLabel* LStart;
  QSpinBox* SEStart;
  QLabel* LEnd;
  QSpinBox* SEEnd;
  QLabel* LZPosition;
  QSpinBox* SEZPosition;
  QLabel* LUnits;
  QComboBox* CBUnits;
  QCheckBox* CBOtherSide;
  QCheckBox* CBHorizontal;

  // The embedded editors, once their tab was shown.
  TKivFontEditor* LabelsFontEditor = nullptr;
  TFormKivShape* TitleEditor = nullptr;

  bool Loading() const { return FLoading; }

  // Fills the axis list, selects the edited axis and loads the page.
  void FormShow();
  // Loads the tab now shown.
  void PageAxisChange();
  // Shows another axis: the list item (0..5 the standard axes).
  void LBAxesClick();
  // The tree of the editor window may have moved PageAxis; this puts it back.
  void ReparentPageAxis();

  // Handlers (one control, one property).
  void BAddClick();
  void BDeleteClick();
  void CBAutomaticClick();
  void CBAutoMinMaxClick(bool minimum);
  void BAxisMinMaxClick(bool minimum);
  void BAxisIncreClick();
  void CBLogarithmicClick();
  void ELogBaseChange();
  void CBLogEClick();
  void CBShowAllClick();
  void CBFormatChange();
  void BFormatClick();
  void SEStartChange();
  void SEEndChange();
  void CBHorizontalClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TCustomAxisPanel* Chart() const;
  bool IsDepth() const;
  bool Writable() const { return EditedAxis && !FLoading; }
  // Connects a check box to a property: click writes it.
  void BindCheck(QCheckBox* box, void (TChartAxis::*setter)(bool));
  void BindSpin(QSpinBox* spin, const std::function<void(TChartAxis*, int)>& write);
  void LoadScales();
  void LoadTitle();
  void LoadLabels();
  void LoadLabelsFormat();
  void LoadTicks();
  void LoadGrid();
  void LoadPosition();
  void EnableLogBase();

  QWidget* FPageHolder = nullptr;  // where PageAxis belongs
  QPointer<QTabWidget> FPageAxisAlive;  // null once PageAxis went with another parent
  bool FLoading = true;
  bool FSettingScales = false;
  bool FShown = false;
};
