// The font editor: name, size, style and colour, spacing and outline, and the
// font's shadow, gradient and picture on pages built on first visit.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

#include "KivButtons.h"
#include "KivFormat.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TButtonPen;
class TKivShadowEditor;
class TKivGradientEditor;
class TBackImageEditor;

// When set, may add names to the font list (filled once from the screen's fonts).
using TKivAddFontNames = std::function<void(QStringList& names)>;
extern TKivAddFontNames KivAddFontNames;

class TKivFontEditor : public QDialog {
 public:
  explicit TKivFontEditor(QWidget* owner = nullptr);
  ~TKivFontEditor() override;

  TKivFont* Font() const { return FFont; }
  // Binds the form (and its open pages) to a font and loads the controls.
  void RefreshControls(TKivFont* font);
  // Modal use: shows OK and Cancel and keeps a copy of the font for Cancel.
  void PrepareModal();
  const TKivFont* Backup() const { return FBackup.get(); }

  QTabWidget* PageControl1;
  QWidget* TabFont;
  QWidget* TabOptions;
  QWidget* TabShadow;
  QWidget* TabGradient;
  QWidget* TabPicture;
  QComboBox* CBName;
  QSpinBox* SESize;
  QCheckBox* CBBold;
  QCheckBox* CBItalic;
  QCheckBox* CBUnderline;
  QCheckBox* CBStrikeout;
  TButtonColor* BColor;
  QPushButton* BEdit;
  QSpinBox* SEInterChar;
  TButtonPen* BOutline;
  QCheckBox* CBOutlineGradient;
  QWidget* PanelButtons;
  QPushButton* BOK;
  QPushButton* BCancel;
  // The pages' editors, once visited.
  TKivShadowEditor* ShadowEditor = nullptr;
  TKivGradientEditor* GradientEditor = nullptr;
  TBackImageEditor* PictureEditor = nullptr;

  void NameChange();
  void SizeChange();
  void StyleClick(QCheckBox* box, TFontStyle style);
  void EditClick();
  void InterCharChange();
  void OutlineGradientClick();
  void PageChange();
  // Cancel of the modal editor: the font takes the copy back.
  void reject() override;

 private:
  bool Editable() const { return FFont && !FLoading; }
  TKivFont* FFont = nullptr;
  std::unique_ptr<TKivFont> FBackup;
  bool FLoading = false;
  bool FModal = false;
};

// The editor as a page filling tabSheet; bind it with RefreshControls.
TKivFontEditor* InsertKivFontEditor(QWidget* tabSheet);
// Modal with OK and Cancel; true on OK, Cancel restores the font as it was shown.
bool EditKivFontEx(QWidget* owner, TKivFont* font);
