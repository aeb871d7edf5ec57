// Drawing a panel on a device other than its window, without the screen
// buffer: the one path by which bitmaps, SVG pictures, the clipboard,
// printers and PDF files (a printer writing to a file) get a chart. The
// panel's output operations forward here.
#pragma once

#include <QImage>
#include <memory>

#include "Graphics.h"
#include "Metafile.h"

class TCustomKivPanel;

class TKivPanelRender {
 public:
  explicit TKivPanelRender(TCustomKivPanel* panel) : FPanel(panel) {}

  // The panel's rectangle rect onto device; as a metafile (no blending,
  // no blurred shadows) unless the device is an image.
  void ToDevice(TCanvas* device, const TRect& rect);
  // A bitmap of rect's size, filled with backColor first unless white.
  std::unique_ptr<TBitmap> ToBitmap(TColor backColor, const TRect& rect);
  // An SVG picture of rect's size (at least 1 x 1), sized in pixels.
  std::unique_ptr<TMetafile> ToMetafile(bool enhanced, const TRect& rect);
  // rect is in the printer canvas's device pixels; the panel is scaled to it.
  void ToPrinterCanvas(TCanvas* canvas, const TRect& rect);
  // One print job of one page on Printer(); aborted when drawing fails.
  void ToPrinter(const TRect& rect);

  static void ToClipboard(const QImage& image);
  static void ToClipboard(const TMetafile& metafile);
  // A new file holding data; EFCreateError when it cannot be created.
  static void ToFile(const QString& fileName, const QByteArray& data);

 private:
  TCustomKivPanel* FPanel;
};
