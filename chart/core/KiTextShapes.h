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
  // Text drawn by the painter with look onto its LabelBox filled with background (a pixel value
  // of look's format): kept, so that a label on a plain background is a copy of pixels. Null
  // the first time text comes with that look and background (a text drawn once, as a mark's,
  // is not worth three drawings), and when the glyphs reach beyond the box.
  const QImage* LabelPixels(const QString& text, const QList<QGlyphRun>& runs, const TLook& look, QRgb background);

 private:
  QFont FFont;
  int FDpi = 0;  // of the device the kept glyphs were laid out for
  int FAscent = 0, FDescent = 0;
  bool FPlain = false;  // the font draws no lines of its own
  QHash<QString, QList<QGlyphRun>> FRuns;
  QHash<QString, int> FWidths;
  // The glyphs drawn onto box filled with background; null when they reach its outer ring.
  static QImage DrawLabel(const QList<QGlyphRun>& runs, const QRect& box, const TLook& look, QRgb background);
  struct TLabel {
    TLook Look;
    QRgb Background;
    bool Drawn = false;  // the text came again: Pixels holds it
    QImage Pixels;       // null: not drawn yet, or the glyphs reach beyond the box
  };
  QHash<QString, QRect> FBoxes;
  QHash<QString, std::vector<TLabel>> FLabels;
  int FLabelCount = 0;
};
