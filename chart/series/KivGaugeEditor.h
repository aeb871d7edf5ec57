// The gauge series' page: angle, hand distance, value, hand and axis pens, repainting, centre
// and end symbols and hand style; the labels of the scale; ticks, minor ticks and the range.
// The round series page is added as a further tab without its back colour and transparency.
#pragma once

#include <QPointer>

#include "KivEdiSeri.h"
#include "KivGauges.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TGaugeSeries;

class TGaugeSeriesEditor : public TKivEditorPage<TGaugeSeries, TSeriesEditorPage> {
 public:
  explicit TGaugeSeriesEditor(QWidget* owner = nullptr);
  ~TGaugeSeriesEditor() override;

  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  QWidget* TabSheet3;
  QSpinBox* UDAngle;
  QSpinBox* UDDist;
  QSpinBox* UDValue;
  TButtonPen* BLine;
  TButtonPen* BAxis;
  QCheckBox* CheckBox4;
  QPushButton* Button1;
  QPushButton* Button3;
  QComboBox* ComboBox1;
  QCheckBox* CheckBox1;
  QPushButton* Button2;
  QLineEdit* Edit1;
  QCheckBox* CBInside;
  QSpinBox* UDIncrement;
  TButtonPen* BTicks;
  TButtonPen* BMinor;
  QSpinBox* UpDown1;
  QSpinBox* UpDown2;
  QSpinBox* UpDown3;
  QSpinBox* UpDown4;
  QSpinBox* UDMin;
  QSpinBox* UDMax;
  QWidget* CircledForm() const { return FCircledForm; }

 protected:
  void Load() override;

 private:
  // Up-down edits act while the page shows; axis edits need the series' axis.
  bool Editable() const { return FSeries && !FLoading && isVisible(); }
  void OnSpin(QSpinBox* box, std::function<void(int)> apply);
  void OnAxisSpin(QSpinBox* box, std::function<void(TChartAxis*, int)> apply);
  TGaugeSeries* FSeries = nullptr;
  QPointer<QWidget> FCircledForm;
};
