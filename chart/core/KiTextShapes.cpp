#include "KiTextShapes.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QTextOption>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <vector>

TKivTextShapes& TKivTextShapes::Of(const QFont& font) {
  // The last few fonts (labels, titles and legend alternate within a paint), the latest first.
  // Never freed: nothing of a font may outlive the application at exit.
  static thread_local auto* kept = new std::vector<std::unique_ptr<TKivTextShapes>>;
  std::vector<std::unique_ptr<TKivTextShapes>>& k = *kept;
  if (!k.empty() && k.front()->FFont == font) return *k.front();
  auto it = std::find_if(k.begin(), k.end(), [&](const auto& s) { return s->FFont == font; });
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

int TKivTextShapes::Width(const QString& text) {
  if (const auto it = FWidths.constFind(text); it != FWidths.cend()) return *it;
  if (FWidths.size() >= 2048) FWidths.clear();
  const int w = QFontMetrics(FFont).horizontalAdvance(text);
  FWidths.insert(text, w);
  return w;
}

const QList<QGlyphRun>* TKivTextShapes::Runs(const QString& text, const QPaintDevice* device) {
  if (!FPlain || !device) return nullptr;
  if (device->logicalDpiY() != FDpi) {
    FRuns.clear();
    FDpi = device->logicalDpiY();
  }
  if (const auto it = FRuns.constFind(text); it != FRuns.cend()) return &*it;
  // Latin, Greek and Cyrillic letters, digits and signs: each a glyph of its own, left to right.
  for (QChar c : text)
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() >= 0x0590)
      return nullptr;
  if (FRuns.size() >= 2048) FRuns.clear();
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
  return &*FRuns.insert(text, runs);
}
