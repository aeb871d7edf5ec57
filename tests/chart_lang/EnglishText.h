// Whether a text a user reads in the Russian window is still English.
#pragma once

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include "Kivtranslate.h"

// Latin words that read the same in a Russian window: axis and unit letters, abbreviations
// and formats known by their Latin names, product names. Anything else in Latin letters is
// English left behind.
inline const QSet<QString>& LatinInRussian() {
  static const QSet<QString> words = {
      // axis names, the button text the Russian list keeps, dimensions
      "X", "Y", "Z", "x", "y", "z", "Ok", "D",
      // formulas and the logarithm's base: "y = f(x)", "e"
      "f", "e",
      // names of analysis functions traders know by their letters
      "MACD", "ADX", "R", "S", "I", "RSI", "CCI", "OBV", "CLV", "PVO", "SAR",
      // file and picture formats
      "BMP", "EMF", "WMF", "JPEG", "GIF", "PNG", "PCX", "SVG", "PDF", "PostScript", "VML", "HTM", "HTML", "XML",
      "XAML", "WPF", "Flex", "Flash", "AVI", "MPEG", "TIFF", "Excel", "Microsoft", "LZW", "RLE", "LED", "LCD", "URL", "RGB",
      // product and platform names
      "Kivgraf", "Pro", "Windows", "Netscape", "Win", "XP", "Vista", "Mac", "OS", "MAPI",
      // coordinate names
      "XY", "XZ", "XYZ",
  };
  return words;
}

// The Latin words of text that are not among those above: empty when the text reads Russian.
inline QStringList EnglishWords(const QString& text) {
  static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
  // Format placeholders and file patterns are not words.
  static const QRegularExpression codes(QStringLiteral("%-?[0-9.]*[sdfgxXnu]|%[0-9]+|\\*\\.[A-Za-z0-9]+"));
  QString plain = text;
  plain.remove(codes);
  plain.remove(u'&');
  QStringList words;
  for (auto it = latin.globalMatch(plain); it.hasNext();) {
    const QString word = it.next().captured();
    if (!LatinInRussian().contains(word)) words << word;
  }
  return words;
}

inline bool English(const QString& text) { return !EnglishWords(text).isEmpty(); }

// A text still English although the Russian list holds it: a form left untranslated. Texts the
// list does not hold stay English.
inline bool ListedButEnglish(const QString& text) {
  if (!English(text)) return false;
  QString s = text;
  QString hotKeys;
  return KivCanTranslate(s, hotKeys);
}
