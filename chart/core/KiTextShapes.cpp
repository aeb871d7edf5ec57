#include "KiTextShapes.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextOption>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "ThreadKept.h"

TKivTextShapes& TKivTextShapes::Of(const QFont& font) {
  // The last few fonts (labels, titles and legend alternate within a paint), the latest first.
  using TKept = std::vector<std::unique_ptr<TKivTextShapes>>;
  TKept& k = ThreadKept<TKept>();
  // A canvas hands out the same font object label after label: a copy of it is the same font
  // without comparing every attribute. An equal font of another object (a new device's) is
  // taken as the one kept, so that its next copies are recognised.
  auto same = [&](const std::unique_ptr<TKivTextShapes>& s) {
    if (s->FFont.isCopyOf(font)) return true;
    if (!(s->FFont == font)) return false;
    s->FFont = font;
    return true;
  };
  if (!k.empty() && same(k.front())) return *k.front();
  auto it = std::find_if(k.begin(), k.end(), same);
  if (it == k.end()) {
    if (k.size() >= 8) k.pop_back();
    auto s = std::make_unique<TKivTextShapes>();
    s->FFont = font;
    const QFontMetrics fm(font);
    s->FAscent = fm.ascent();
    s->FDescent = fm.descent();
    s->FPlain = !font.underline() && !font.strikeOut() && !font.overline();
    k.insert(k.begin(), std::move(s));
  } else {
    std::rotate(k.begin(), it, it + 1);
  }
  return *k.front();
}

TKivTextShapes::TText& TKivTextShapes::Text(const QString& text) {
  if (FRecent[0].Entry && FRecent[0].Text == text) return *FRecent[0].Entry;
  if (FRecent[1].Entry && FRecent[1].Text == text) {
    std::swap(FRecent[0], FRecent[1]);
    return *FRecent[0].Entry;
  }
  auto it = FTexts.find(text);
  if (it == FTexts.end()) {
    if (FTexts.size() >= 2048) Forget();
    it = FTexts.insert(text, TText());
    // Entries may move as the table grows.
    FRecent[0] = FRecent[1] = TRecent();
  }
  FRecent[1] = std::move(FRecent[0]);
  FRecent[0] = {text, &*it};
  return *FRecent[0].Entry;
}

void TKivTextShapes::Forget() {
  FTexts.clear();
  FPalettes.clear();
  FInk.clear();
  FLabelCount = 0;
  FRecent[0] = FRecent[1] = TRecent();
}

int TKivTextShapes::Width(const QString& text) {
  TText& t = Text(text);
  if (t.Width < 0) t.Width = QFontMetrics(FFont).horizontalAdvance(text);
  return t.Width;
}

const QList<QGlyphRun>* TKivTextShapes::Runs(const QString& text, const QPaintDevice* device) {
  if (!FPlain || !device) return nullptr;
  if (device->logicalDpiY() != FDpi) {
    Forget();
    FDpi = device->logicalDpiY();
  }
  TText& t = Text(text);
  if (t.RunsState == TText::RunsKept) return &t.Runs;
  if (t.RunsState == TText::RunsNone) return nullptr;
  // Latin, Greek and Cyrillic letters, digits and signs: each a glyph of its own, left to right.
  for (QChar c : text)
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() >= 0x0590) {
      t.RunsState = TText::RunsNone;
      return nullptr;
    }
  // Laid out as the painter's drawText lays a text out: one line, from x 0, no wrapping.
  QTextLayout layout(text, FFont, device);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  QList<QGlyphRun> runs = line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
  const qreal baseline = line.isValid() ? line.ascent() : 0;
  for (QGlyphRun& run : runs) {
    QList<QPointF> at = run.positions();
    for (QPointF& p : at) p.ry() -= baseline;
    run.setPositions(at);
  }
  t.Runs = std::move(runs);
  t.RunsState = TText::RunsKept;
  return &t.Runs;
}

QRect TKivTextShapes::LabelBox(const QString& text, const QList<QGlyphRun>& runs) {
  TText& t = Text(text);
  if (t.HasBox) return t.Box;
  QRectF bounds;
  // Glyph by glyph: a run's own rectangle is the line's, from before its baseline was moved.
  for (const QGlyphRun& run : runs) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i)
      bounds |= font.boundingRect(glyphs[i]).translated(at[i]);
  }
  // Smoothed edges and hinting may reach a pixel or so past the outlines.
  t.Box = bounds.isEmpty() ? QRect() : bounds.toAlignedRect().adjusted(-3, -3, 3, 3);
  t.HasBox = true;
  return t.Box;
}

bool TKivTextShapes::LabelPixels(const QString& text, const QList<QGlyphRun>& runs, const TLook& look,
                                 QRgb background, TInk& ink) {
  std::vector<TLabel>& kept = Text(text).Labels;
  const auto it = FindLabel(kept, look, background);
  if (it == kept.end()) {
    if (FLabelCount >= 1024) {
      // Enough for the labels of many charts; a chart that keeps making new texts starts over.
      for (TText& t : FTexts) t.Labels.clear();
      FPalettes.clear();
      FInk.clear();
      FLabelCount = 0;
      return LabelPixels(text, runs, look, background, ink);
    }
    kept.push_back({look, background, false, false, -1, 0, 0, QRect()});
    ++FLabelCount;
    return false;
  }
  TLabel& label = *it;
  if (!label.Drawn) {
    label.Drawn = true;
    auto palette = std::find_if(FPalettes.begin(), FPalettes.end(),
                                [&](const TPalette& p) { return p.Background == background && p.Look == look; });
    if (palette == FPalettes.end()) palette = FPalettes.insert(FPalettes.end(), {look, background, {}});
    label.Palette = int(palette - FPalettes.begin());
    std::vector<uchar> drawn;
    label.Fits =
        DrawLabel(runs, LabelBox(text, runs), look, background, palette->Colours, drawn, label.Touched);
    if (label.Fits) {
      label.InkAt = FInk.size();
      label.InkCount = drawn.size();
      FInk.insert(FInk.end(), drawn.begin(), drawn.end());
    }
  }
  if (!label.Fits) return false;
  Ink(label, ink);
  return true;
}

bool TKivTextShapes::KeptPixels(const QString& text, const TLook& look, QRgb background, TInk& ink) {
  std::vector<TLabel>& kept = Text(text).Labels;
  const auto it = FindLabel(kept, look, background);
  if (it == kept.end() || !it->Drawn || !it->Fits) return false;
  Ink(*it, ink);
  return true;
}

std::vector<TKivTextShapes::TLabel>::iterator TKivTextShapes::FindLabel(std::vector<TLabel>& kept, const TLook& look,
                                                                        QRgb background) {
  return std::find_if(kept.begin(), kept.end(),
                      [&](const TLabel& l) { return l.Background == background && l.Look == look; });
}

void TKivTextShapes::Ink(const TLabel& label, TInk& ink) const {
  // Where they are now: the ink and the palette may have moved as others grew.
  ink.Runs = FInk.data() + label.InkAt;
  ink.Count = label.InkCount;
  ink.Colours = FPalettes[size_t(label.Palette)].Colours.data();
  ink.Touched = label.Touched;
}

bool TKivTextShapes::DrawLabel(const QList<QGlyphRun>& runs, const QRect& box, const TLook& look, QRgb background,
                               std::vector<QRgb>& palette, std::vector<uchar>& ink, QRect& touched) {
  // Runs address their pixels in 12 bits each way.
  if (box.isEmpty() || box.width() >= 4096 || box.height() >= 4096) return false;
  QImage image(box.size(), look.Format);
  image.setDotsPerMeterX(look.DotsX);
  image.setDotsPerMeterY(look.DotsY);
  auto draw = [&](QRgb back) {
    image.fill(uint(back));
    QPainter p(&image);
    p.setRenderHints(p.renderHints(), false);
    p.setRenderHints(look.Hints, true);
    p.setPen(look.Pen);
    for (const QGlyphRun& run : runs) p.drawGlyphRun(QPointF(-box.left(), -box.top()), run);
  };
  // Whatever a glyph covers changes on black or on white (a pixel the same on both it leaves as
  // it is on any): those must all lie inside the box's outer ring, or a label drawn on another
  // background could reach past the pixels copied.
  touched = QRect();
  for (QRgb back : {QRgb(0xFF000000), QRgb(0xFFFFFFFF)}) {
    draw(back);
    for (int y = 0; y < image.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (row[x] != back) {
          if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1) return false;
          touched |= QRect(x, y, 1, 1);
        }
    }
  }
  // And a pixel around them, where a glyph's faintest edge could still round to a change on a
  // background between black and white.
  touched = touched.adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), box.size());
  draw(background);
  // Only what differs from the background: the rest of the box already holds it where the
  // label is copied, and a label inks a small part of its box.
  ink.clear();
  for (int y = 0; y < image.height(); ++y) {
    const quint32* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < image.width();) {
      if (row[x] == background) {
        ++x;
        continue;
      }
      int n = 1;
      while (x + n < image.width() && n < 255 && row[x + n] != background) ++n;
      const quint32 head = quint32(y) << 20 | quint32(x) << 8 | quint32(n);
      for (int b = 0; b < 4; ++b) ink.push_back(uchar(head >> (8 * b)));
      for (int i = x; i < x + n; ++i) {
        auto at = std::find(palette.begin(), palette.end(), row[i]);
        if (at == palette.end()) {
          if (palette.size() == 256) return false;
          at = palette.insert(palette.end(), row[i]);
        }
        ink.push_back(uchar(at - palette.begin()));
      }
      x += n;
    }
  }
  return true;
}
