// The gradient editor (modal or as a page of another editor) and the button
// that shows a gradient on its face and opens the editor.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "KivButtons.h"
#include "KivFormat.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTabWidget;
class TKivPanelHost;
class TButtonGradient;
class TChartGalleryPanel;

// A panel that only paints its background, i.e. its gradient.
class TPreviewGradient : public TCustomKivPanelExtended {
  KIV_CLASS(TPreviewGradient, TCustomKivPanelExtended)

 public:
  explicit TPreviewGradient(TComponent* owner = nullptr);
  void InternalDraw(const TRect& rect) override;
};

// The named colour sets of the "Default" page.
struct TKivGradientPreset {
  const char* Name;
  TColor Start, Middle, End;  // Middle clNone: no middle colour
  TGradientDirection Direction;
  int Balance;
};
extern const TKivGradientPreset KivGradientPresets[17];

class TKivGradientEditor : public QDialog {
 public:
  // The modal form, with OK and Cancel.
  explicit TKivGradientEditor(QWidget* owner);
  // The embeddable page: no OK and Cancel.
  TKivGradientEditor(QWidget* owner, TCustomKivGradient* gradient);
  ~TKivGradientEditor() override;

  TCustomKivGradient* Gradient() const { return FGradient; }
  // Binds the form to another gradient and loads the controls.
  virtual void RefreshGradient(TCustomKivGradient* gradient);
  // What showing the form does: bind (edited gradient or the form's tag), clear
  // the modified flag, translate. Modal entry points call it before running.
  void FormShow();
  // Hides "&End..." and "S&wap" and keeps the colour controls enabled while the
  // gradient is invisible.
  void SetHideEnd(bool hide);
  bool HideEnd() const { return FHideEnd; }
  bool Modified() const { return FModified; }
  const TKivGradient* Backup() const { return FBackup.get(); }

  QCheckBox* CBVisible;
  TComboFlat* CBDirection;
  QTabWidget* PageControl1;
  QWidget* TabDefault;
  QWidget* TabColors;
  QWidget* TabOptions;
  QWidget* TabDirections;
  QWidget* TabSub;
  QListWidget* LBGallery;  // the presets
  TPreviewGradient* Preview;
  TKivPanelHost* PreviewHost;
  TButtonColor* BStart;
  TButtonColor* BMid;
  TButtonColor* BEnd;
  QPushButton* BSwap;
  QCheckBox* CBMid;  // "&No Middle"
  QScrollBar* SBBalance;
  QLabel* LBalance;
  QSpinBox* EAngle;
  QSlider* TBRadialX;
  QSlider* TBRadialY;
  QLabel* LRadialX;
  QLabel* LRadialY;
  // "Directions": one small chart per direction, its back wall showing the gradient.
  TChartGalleryPanel* DirectionGallery;
  QWidget* DirectionWindow;
  QSpinBox* ETransp;
  QCheckBox* CBSubVisible;
  TButtonGradient* BSub;
  QWidget* PanelButtons;
  QPushButton* BOK;
  QPushButton* BCancel;

  // Handlers (public so that callers and tests drive them as the controls do).
  void VisibleClick();
  void DirectionChange();
  void SwapClick();
  void NoMiddleClick();
  void ColorClick(TButtonColor* button);
  void BalanceChange();
  void RadialXChange();
  void RadialYChange();
  void AngleChange();
  void TransparencyChange();
  void SubVisibleClick();
  void PresetClick();
  // A direction chart was chosen: the gradient takes its direction.
  void DirectionGalleryClick();
  // Cancel: the gradient takes the backup back when something changed.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build(bool embedded);
  void LoadControls();
  void CheckVisible();
  void CheckDirection();
  void UpdatePreview();
  void BuildDirections();
  void SelectDirectionChart();
  bool Editable() const { return FGradient != nullptr && !FUpdating; }

  TCustomKivGradient* FGradient = nullptr;
  std::unique_ptr<TKivGradient> FBackup;
  std::unique_ptr<TPreviewGradient> FPreview;
  std::unique_ptr<TChartGalleryPanel> FDirections;
  bool FModified = false;
  bool FUpdating = false;
  bool FHideEnd = false;
  bool FShowing = false;
};

// The embeddable page, laid out over the whole of tabSheet and bound to gradient.
TKivGradientEditor* InsertKivGradientEditor(QWidget* tabSheet, TCustomKivGradient* gradient);

// Modal editor with all controls; true on OK.
bool EditKivGradient(QWidget* owner, TCustomKivGradient* gradient);
bool EditKivGradient(QWidget* owner, TCustomKivGradient* gradient, bool hideEnd, bool hideVisible);

// Shows the linked gradient on its face; a click edits it in the modal editor.
class TButtonGradient : public TKivButton {
 public:
  explicit TButtonGradient(QWidget* parent = nullptr);
  void LinkGradient(TCustomKivGradient* gradient);
  TCustomKivGradient* GetGradient() const { return FGradient; }
  // Passed to the editor: hides its end colour.
  bool HideEnd = false;
  void DrawSymbol(TCanvas3D* canvas) override;
  void Click() override;
  // The editor while it is open (forgotten when it is destroyed).
  TKivGradientEditor* Dialog() const { return FDialog; }

 private:
  TCustomKivGradient* FGradient = nullptr;
  QPointer<TKivGradientEditor> FDialog;
};
