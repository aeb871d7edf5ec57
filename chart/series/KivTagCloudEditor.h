// The tag cloud's page: the filter text, clipping, the border pen and fill pattern, the spacing
// between tags, and the font, palette and gradient pages.
#pragma once

#include "KivEdiSeri.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TGrid3DSeriesEditor;
class TKivFontEditor;
class TKivGradientEditor;
class TTagCloudSeries;

class TTagCloudEditor : public TKivEditorPage<TTagCloudSeries, TSeriesEditorPage> {
 public:
  explicit TTagCloudEditor(QWidget* owner = nullptr);

  QTabWidget* PageControl1;
  QWidget* TabOptions;
  QWidget* TabFont;
  QWidget* TabGradient;
  QLabel* Label1;
  QLineEdit* EFilter;
  QCheckBox* CBClip;
  TButtonPen* ButtonPen1;
  QPushButton* Button1;
  QLabel* Label2;
  QSpinBox* UDSep;  // ESep with its up-down
  TKivFontEditor* FontEditor = nullptr;
  TGrid3DSeriesEditor* Grid3DForm = nullptr;
  TKivGradientEditor* GradientEditor = nullptr;

 protected:
  void Load() override;

 private:
  TTagCloudSeries* FSeries = nullptr;
};
