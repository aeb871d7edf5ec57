#pragma once
// Label texts come back paint after paint in the same font: their glyphs are shaped once and
// kept, so that drawing one is placing glyphs the painter has already rasterised. Only for
// texts that the painter itself lays out on one line from left to right without decorations:
// drawn from the kept glyphs, they light the very pixels drawText would. The pixels a label
// came out as on a plain background are kept as well: the next time it lands on that
// background it is a copy.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <vector>

class QPaintDevice;

class TKivTextShapes {
 public:
  // The calling thread's shapes in font, the ones of another font dropped.
  static TKivTextShapes& Of(const QFont& font);

  int Ascent() const { return FAscent; }
  int Descent() const { return FDescent; }
  // The painter's width of text (its horizontal advance).
  int Width(const QString& text);
  // The glyphs of text on device with its baseline's start at (0, 0); null when text is to be
  // drawn by the painter (a decorated font, control characters, scripts written right to left
  // or shaped across words).
  const QList<QGlyphRun>* Runs(const QString& text, const QPaintDevice* device);

  // How a text's glyphs are drawn onto an image: what decides the pixels of a label drawn on
  // a background of one value.
  struct TLook {
    QPen Pen;
    QPainter::RenderHints Hints;
    QImage::Format Format = QImage::Format_Invalid;
    int DotsX = 0, DotsY = 0;  // per metre
    bool operator==(const TLook& o) const {
      return Pen == o.Pen && Hints == o.Hints && Format == o.Format && DotsX == o.DotsX && DotsY == o.DotsY;
    }
  };
  // The rectangle, relative to the baseline's start, that holds every pixel the glyphs of text
  // (its Runs) may touch, with a margin; empty when there is none.
  QRect LabelBox(const QString& text, const QList<QGlyphRun>& runs);
  // The pixels of text drawn by the painter with look onto its LabelBox filled with background
  // (a pixel value of look's format), only those that came out other than the background, row
  // by row in runs: per run four bytes (y << 20 | x << 8 | n, relative to the box, lowest byte
  // first) and n bytes, each an index into Colours. The labels of one look and background share
  // their colours (a text's few shades of smoothing). Kept, so that a label on a plain background
  // is a copy of its few inked pixels. False the first time text comes with that look and
  // background (a text drawn once, as a mark's, is not worth three drawings), and when the
  // glyphs reach beyond the box. What ink points to holds until the next call.
  struct TInk {
    const uchar* Runs = nullptr;
    size_t Count = 0;  // bytes
    const QRgb* Colours = nullptr;
    // The pixels of the box (relative to it) the glyphs change on some background: drawn over
    // any pixels that hold the background there, the painter's label is the ink, whatever lies
    // around them in the rest of the box.
    QRect Touched;
  };
  bool LabelPixels(const QString& text, const QList<QGlyphRun>& runs, const TLook& look, QRgb background,
                   TInk& ink);
  // The ink of a label LabelPixels already gave with that look and background; false, with
  // nothing kept or counted, for any other.
  bool KeptPixels(const QString& text, const TLook& look, QRgb background, TInk& ink);

 private:
  QFont FFont;
  int FDpi = 0;  // of the device the kept glyphs were laid out for
  int FAscent = 0, FDescent = 0;
  bool FPlain = false;  // the font draws no lines of its own
  // The colours of the labels of one look and background, at most 256.
  struct TPalette {
    TLook Look;
    QRgb Background;
    std::vector<QRgb> Colours;
  };
  std::vector<TPalette> FPalettes;
  // The ink of every kept label, one after the other in the order they were first copied: a
  // paint's labels come in the same order paint after paint, so a paint reads their ink front to
  // back through one block, not from a block of its own for each label (after the caches were
  // emptied, a wait on each label's first bytes).
  std::vector<uchar> FInk;
  // The glyphs drawn onto box filled with background, as ink in palette's colours, and the
  // pixels they change on black or on white (touched, relative to the box); false when they
  // reach its outer ring, the box is too large for the runs or the palette is full.
  static bool DrawLabel(const QList<QGlyphRun>& runs, const QRect& box, const TLook& look, QRgb background,
                        std::vector<QRgb>& palette, std::vector<uchar>& ink, QRect& touched);
  struct TLabel {
    TLook Look;
    QRgb Background;
    bool Drawn = false;  // the text came again: its ink is kept when Fits
    bool Fits = false;
    int Palette = -1;
    size_t InkAt = 0, InkCount = 0;  // in FInk
    QRect Touched;
  };
  void Ink(const TLabel& label, TInk& ink) const;
  // The label kept for that look and background, or end.
  static std::vector<TLabel>::iterator FindLabel(std::vector<TLabel>& kept, const TLook& look, QRgb background);
  // All that is kept of one text, each part made when first asked for.
  struct TText {
    int Width = -1;
    enum { RunsUnknown, RunsKept, RunsNone } RunsState = RunsUnknown;  // none: the painter draws it
    QList<QGlyphRun> Runs;
    bool HasBox = false;
    QRect Box;
    std::vector<TLabel> Labels;
  };
  QHash<QString, TText> FTexts;
  int FLabelCount = 0;
  // The two texts asked for last: a label's width, glyphs, box and pixels are asked for in a
  // row, between measures of one letter.
  struct TRecent {
    QString Text;
    TText* Entry = nullptr;
  } FRecent[2];
  TText& Text(const QString& text);
  void Forget();
};
