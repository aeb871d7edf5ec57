// The brush dialog ("Pattern Color Editor"), and the small picture and font
// helpers the attribute editors share.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "KivButtons.h"
#include "KivFormat.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TBrushDialog : public QDialog {
 public:
  explicit TBrushDialog(QWidget* owner = nullptr);
  ~TBrushDialog() override;

  static constexpr int StyleItems = 8;     // the brush styles, in enumeration order
  static constexpr int PatternItems = 12;  // then the small pattern bitmaps
  static constexpr int ItemCount = 27;     // then the textures
  // The bitmap of a pattern or texture item (8..26); null for the styles.
  static const QImage* ItemBitmap(int item);

  TChartBrush* TheBrush = nullptr;
  // Takes the backup and loads the controls (showing does it too).
  void FormShow();
  const TChartBrush* Backup() const { return FBackup.get(); }

  QListWidget* LStyle;
  TButtonColor* BColor;
  TButtonColor* BBackColor;
  QCheckBox* CBTransparent;
  QGroupBox* GBImage;
  QLabel* ImagePreview;
  QPushButton* BBrowse;
  // Room for a caller's own controls, below the transparent check box; hidden while empty.
  QWidget* PanelExtra;
  // OK and Cancel; an embedding form hides it.
  QWidget* PanelOK;
  QPushButton* BOK;
  QPushButton* BCancel;

  void StyleClick();
  void TransparentClick();
  void BackColorClick();
  // Clears the brush image, or loads one chosen by the user.
  void BrowseClick();
  // Cancel: the brush always takes the backup back.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CheckControls();
  void CheckImage();
  bool HasImage() const;
  std::unique_ptr<TChartBrush> FBackup;
  bool FLoading = false;
};

// Modal brush dialog; true on OK.
bool EditChartBrush(QWidget* owner, TChartBrush* brush);

// The platform's font dialog on a copy of font; font takes the choice on OK.
bool EditKivFont(QWidget* owner, TFont* font);

// The file chosen in the open-picture dialog, or an empty text.
QString KivGetPictureFileName(QWidget* owner);

// Loads a picture file into picture as a 24-bit bitmap of the same size; false
// (and a message box) when the file cannot be read as a picture.
bool KivLoadPictureAsBitmap(QWidget* owner, TPicture* picture, const QString& fileName);

// Clears a picture that holds a graphic; otherwise asks for a file and loads it.
void KivLoadClearImage(QWidget* owner, TPicture* picture);
