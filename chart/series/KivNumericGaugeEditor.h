// The pages of the gauge family: the numeric gauge's page (value, palette, digital face, the
// markers list, the frame's rings and shadow, the face), extended by the linear gauge's page
// (scale, ticks, labels, title and the two ranges), extended in turn by the circular gauge's.
#pragma once

#include "KivCircularGauge.h"
#include "KivEdiSeri.h"
#include "KivEditTools.h"
#include "KivNumericGauge.h"

class QButtonGroup;
class QGroupBox;
class QTimer;
class QToolButton;
class TBrushDialog;
class TButtonGradient;
class TButtonPen;
class TFormKivAxis;
class TFormKivShape;
class TKivShadowEditor;
class TCustomGauge;

// The tools page working on a numeric gauge's markers instead of a chart's tools.
class TMarkersEditor : public TFormKivTools {
 public:
  explicit TMarkersEditor(QWidget* owner = nullptr);
  TNumericMarkers* Markers() const { return static_cast<TNumericMarkers*>(Tools()); }
  TKivCustomTool* GetNewTool() override;
  TKivCustomTool* CloneTool(TKivCustomTool* tool) override;
};

class TNumericGaugeEditor : public TKivEditorPage<TCustomGauge, TSeriesEditorPage> {
 public:
  explicit TNumericGaugeEditor(QWidget* owner = nullptr);

  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* TabSheet3;
  QTabWidget* PageControl2;
  QWidget* TabSheet8;
  QWidget* TabSheet4;
  QWidget* TabSheet5;
  QWidget* TabSheet6;
  QWidget* TabShadow;
  QWidget* TabFace;
  QGridLayout* OptionsGrid;
  QLineEdit* EValue;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  TComboFlat* CBPalette;
  QGroupBox* RGFont;
  QButtonGroup* FontButtons;
  QCheckBox* CBFrameVisible;
  QSpinBox* UDWidth;
  QPushButton* BBrush;
  TButtonGradient* BGradient;
  TMarkersEditor* MarkersEditor = nullptr;
  TKivShadowEditor* ShadowEditor = nullptr;
  TFormKivShape* FaceEditor = nullptr;

  // A brush page for a frame ring on sheet, with a button for the ring's gradient.
  TBrushDialog* AddBrushDialog(TFrameBrush* brush, QWidget* sheet);

  void ValueChange();
  void StepValue(double by);
  void PaletteChange();
  void FontClick();
  void FrameVisibleClick();
  void WidthChange();

 protected:
  void Load() override;
  // The linear and circular pages write only while they show; this page holds its width edit so.
  virtual bool Editable() const { return FGauge && !FLoading; }
  TCustomGauge* FGauge = nullptr;

 private:
  bool FRingsAdded = false;
};

class TLinearGaugeEditor : public TNumericGaugeEditor {
 public:
  explicit TLinearGaugeEditor(QWidget* owner = nullptr);
  bool Editable() const override { return TNumericGaugeEditor::Editable() && isVisible(); }

  QPushButton* BValueArea;
  QPushButton* BMaxIndicator;
  QPushButton* BLinearHand;
  QWidget* TabAxis;
  QTabWidget* PageControl3;
  QWidget* TabSheet7;
  QWidget* TabSheet9;
  QWidget* TabTitle;
  QWidget* TabGreen;
  QWidget* TabRed;
  QPushButton* Button1;
  QSpinBox* UDTicks;
  QSpinBox* UDTicksDist;
  QPushButton* Button2;
  QSpinBox* UDMinorCount;
  QSpinBox* UDMinorSize;
  QLineEdit* EMax;
  QLineEdit* EMin;
  TButtonPen* BAxis;
  QLineEdit* EFormat;
  QPushButton* Button6;
  QCheckBox* CBLabels;
  QSpinBox* UDStartGreen;
  QSpinBox* UDEndGreen;
  QPushButton* BGreen;
  QCheckBox* CBGreenVisible;
  QSpinBox* UDStartRed;
  QSpinBox* UDEndRed;
  QPushButton* BRed;
  QCheckBox* CBRedVisible;
  TFormKivAxis* AxisEditor = nullptr;

 protected:
  void Load() override;
  TCustomGaugeMinMax* MinMax() const { return dynamic_cast<TCustomGaugeMinMax*>(FGauge); }

 private:
  void AddRangeTab(QWidget* tab, const char* prefix, QSpinBox*& start, QSpinBox*& end, QPushButton*& style,
                   QCheckBox*& visible, TGaugePointerRange* (TCustomGaugeMinMax::*range)() const);
  void EditPointer(TSeriesPointer* pointer);
};

class TCircularGaugeEditor : public TLinearGaugeEditor {
 public:
  explicit TCircularGaugeEditor(QWidget* owner = nullptr);

  QSpinBox* UDTotalAngle;
  QSpinBox* UDHandDist;
  QSpinBox* UDHandOff;
  QSpinBox* UDRotAngle;
  QPushButton* BHand;
  QPushButton* BCenter;
  QPushButton* Button3;
  QCheckBox* CBLabelsInside;
  QCheckBox* CBRotateLabels;
  QCheckBox* CBCircled;
  QTimer* Timer1;

 protected:
  void Load() override;
  TCircularGauge* Dial() const { return dynamic_cast<TCircularGauge*>(FGauge); }
};
