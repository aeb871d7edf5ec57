// The editor of framed shapes: colour, pattern, transparency, bevel, round
// frame and border, and the shape's font, gradient, shadow and picture on
// pages built on first visit.
#pragma once

#include <QDialog>

#include "KivButtons.h"
#include "KivShape.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TKivFontEditor;
class TKivGradientEditor;
class TKivShadowEditor;
class TBackImageEditor;

class TFormKivShape : public QDialog {
 public:
  explicit TFormKivShape(QWidget* owner = nullptr);

  // With a sheet the form is shown borderless inside it, filling it.
  static TFormKivShape* CreateForm(QWidget* owner, TKivCustomShape* shape, QWidget* tabSheet = nullptr);

  TKivCustomShape* Shape() const { return FShape; }
  void RefreshControls(TKivCustomShape* shape);
  // Sets the shape's visibility from box; a page that adds its own "&Visible"
  // box to this form binds it here.
  void CBVisibleChecked(QCheckBox* box);
  void BindVisibleBox(QCheckBox* box);

  QTabWidget* PageControl1;
  QWidget* TabFormat;
  QWidget* TabBorder;
  QWidget* TabText;
  QWidget* TabGradient;
  QWidget* TabShadow;
  QWidget* TabPicture;
  TButtonColor* BColor;
  QPushButton* BPattern;
  QCheckBox* CBTransparent;
  QSpinBox* ETransparency;
  TComboFlat* CBBevel;
  QSpinBox* SEBevel;
  QCheckBox* CBRound;
  QSpinBox* SERound;
  TButtonPen* BFrame;
  QCheckBox* CBVisible = nullptr;
  TKivFontEditor* FontEditor = nullptr;
  TKivGradientEditor* GradientEditor = nullptr;
  TKivShadowEditor* ShadowEditor = nullptr;
  TBackImageEditor* PictureEditor = nullptr;

  void PatternClick();
  void TransparentClick();
  void TransparencyChange();
  void BevelChange();
  void BevelSizeChange();
  void RoundClick();
  void RoundSizeChange();
  // Builds the page now shown in pages (this form's tabs or the ones they moved to).
  void PC1Change(QTabWidget* pages);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Editable() const { return FShape && !FLoading; }
  void CheckControls();
  TKivCustomShape* FShape = nullptr;
  bool FLoading = false;
};

// Creates the form for shape and moves all its tabs into pageControl (the first becomes active).
TFormKivShape* InsertKivObjectForm(QTabWidget* pageControl, TKivCustomShape* shape);
// Modal, with an OK button in a bottom panel; hideTextShadow hides the "Text" and "Shadow" tabs.
bool EditKivCustomShape(QWidget* owner, TKivCustomShape* shape, bool hideTextShadow = false);
