// The picture formats every export offers, registered in this order: bitmap (BMP at a chosen
// depth, with filters and an options form) and metafile (SVG, this platform's vector picture).
#pragma once

#include <QPointer>
#include <memory>

#include "KivExportFormat.h"

class TBMPOptions;
class TEMFOptions;
class TFilterItems;

class TBMPExportFormat : public TKivExportFormat {
 public:
  TBMPExportFormat();
  ~TBMPExportFormat() override;

  QString Description() const override;
  QString FileExtension() const override { return QStringLiteral("bmp"); }
  QString FileFilter() const override;
  TGraphicClass GraphicClass() const override;
  void SaveToStream(TStream& stream) override;
  QWidget* Options(bool create = true) override;

  // Applied in list order to every bitmap made.
  TFilterItems* BitmapFilters() const { return FBitmapFilters.get(); }
  // The options form's "&Colors:" choice, "Default" (pfDevice) up to pf32bit, ignored while
  // its "&Monochrome" box is checked. Without a form: "Default", not monochrome; setting
  // either makes the form first.
  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat value);
  bool Monochrome() const;
  void SetMonochrome(bool value);
  // Makes sure the options form exists.
  void CheckProperties();
  // The depth the panel is drawn at: 1 bit when monochrome; 24 bits for a panel whose canvas
  // draws rotated (its drawing needs true colour).
  TPixelFormat EffectivePixelFormat() const;
  // The depth the file and the clipboard get: filters work on 24 bits, so any enabled filter
  // leaves the bitmap at 24 bits; else the drawn depth.
  TPixelFormat BitmapPixelFormat() const;

  // The panel at the picture size, before and after the filters.
  std::unique_ptr<TBitmap> InternalGetBitmap();
  std::unique_ptr<TBitmap> Bitmap();

 protected:
  void DoCopyToClipboard() override;

 private:
  std::unique_ptr<TFilterItems> FBitmapFilters;
  QPointer<TBMPOptions> FOptions;
};

// The panel as a bitmap file of rect's size.
void KivSaveToBitmap(TCustomKivPanel* panel, const QString& fileName, const TRect& rect);

// The metafile: an SVG document of the panel. EMF and WMF are Windows' own formats and are not
// written on this platform: the enhanced picture is the SVG document (".svg"), the plain one the
// same document compressed (".svgz"). The format takes two entries of a save dialog's filter.
class TEMFExportFormat : public TKivExportFormat {
 public:
  ~TEMFExportFormat() override;
  QString Description() const override;
  QString FileExtension() const override;
  QString FileFilter() const override;
  TGraphicClass GraphicClass() const override;
  void SaveToStream(TStream& stream) override;
  QWidget* Options(bool create = true) override;
  // Its own entry when enhanced, else the one after it.
  int FileFilterIndex() const override;
  void IncFileFilterIndex(int& counter) override;
  // The second entry switches to the plain picture.
  bool WantsFilterIndex(int index) override;

  // The options form's "&Enhanced" box; true while there is no form.
  bool GetEnhanced() const;
  void SetEnhanced(bool value);
  // Makes sure the options form exists.
  void CheckProperties();

 protected:
  void DoCopyToClipboard() override;

 private:
  TRect PictureRect() const { return TRect{0, 0, PictureWidth, PictureHeight}; }
  QPointer<TEMFOptions> FOptions;
};
