// The editor page of the grid band tool: the axis-tool page with a tab per band and the
// band's pattern, colour, back colour, transparency and gradient.
#pragma once

#include <memory>

#include "KivAxisToolEdit.h"

class QPushButton;
class QSpinBox;
class QTabBar;
class TButtonColor;
class TButtonGradient;
class TDraw3D;
class TGridBandBrush;
class TGridBandTool;
class TKivPanelHost;

class TGridBandToolEdit : public TKivEditorPage<TGridBandTool, TAxisToolEditor> {
 public:
  explicit TGridBandToolEdit(QWidget* parent = nullptr);
  ~TGridBandToolEdit() override;
  QTabBar* TabControl1;
  QPushButton* BBand1;
  TDraw3D* Draw3D1() const { return FPreview.get(); }
  TKivPanelHost* PreviewHost;
  TButtonColor* ButtonColor1;
  QSpinBox* UpDown1;
  TButtonGradient* ButtonGradient1;

  void FormShow() override;
  // The band the selected tab edits (null without a tool).
  TGridBandBrush* Band() const;
  // Loads the controls from the selected band.
  void TabControl1Change();
  // The preview's click: the band's colour in the colour dialog.
  void Draw3D1Click();
  void RepaintPreview();

 private:
  void PaintPreview();
  std::unique_ptr<TDraw3D> FPreview;
  TGridBandTool* FGrid = nullptr;
  bool FLoading = false;
};
