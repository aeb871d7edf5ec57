// The picture editor: a preview of the filtered picture, loading and clearing,
// filters, and for a panel's back image its drawing mode and position.
#pragma once

#include <QDialog>

#include "KivPanelExt.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TBackImageEditor : public QDialog {
 public:
  explicit TBackImageEditor(QWidget* owner = nullptr);

  TKivPicture* Picture() const { return FPicture; }
  // Binds the form to a picture; a TBackImage also shows style and position.
  void RefreshControls(TKivPicture* picture);
  // Hides the style and position groups whatever the picture is.
  void HideBackImageGroups();

  QLabel* Image1;  // the preview
  QLabel* LSize;
  QLabel* LExt;
  QPushButton* BBrowse;
  QPushButton* BFilters;
  QCheckBox* CBTransparent;
  QGroupBox* GBStyle;
  QRadioButton* RBStretch;
  QRadioButton* RBTile;
  QRadioButton* RBCenter;
  QRadioButton* RBCustom;
  QGroupBox* GBPosition;
  QSpinBox* SELeft;
  QSpinBox* SETop;
  QWidget* PanelButtons;
  QPushButton* BOK;
  QPushButton* BCancel;

  void BrowseClick();
  void FiltersClick();
  // Sets the graphic's transparency from the box.
  void TransparentClick();
  void StyleClick();
  void LeftChange();
  void TopChange();

 private:
  TBackImage* BackImage() const { return dynamic_cast<TBackImage*>(FPicture); }
  void CheckImage();
  TKivPicture* FPicture = nullptr;
  bool FLoading = false;
  bool FGroupsHidden = false;
};

// Modal with OK and Cancel; true on OK. Changes are live and stay on Cancel.
bool EditKivPicture(QWidget* owner, TKivPicture* picture);
// The editor as a page filling tabSheet, without buttons; bind it with RefreshControls.
TBackImageEditor* InsertImageEditor(QWidget* tabSheet);
