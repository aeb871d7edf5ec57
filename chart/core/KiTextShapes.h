#pragma once
// Label texts come back paint after paint in the same font: their glyphs are shaped once and
// kept, so that drawing one is placing glyphs the painter has already rasterised. Only for
// texts that the painter itself lays out on one line from left to right without decorations:
// drawn from the kept glyphs, they light the very pixels drawText would.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>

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

 private:
  QFont FFont;
  int FDpi = 0;  // of the device the kept glyphs were laid out for
  int FAscent = 0, FDescent = 0;
  bool FPlain = false;  // the font draws no lines of its own
  QHash<QString, QList<QGlyphRun>> FRuns;
  QHash<QString, int> FWidths;
};
