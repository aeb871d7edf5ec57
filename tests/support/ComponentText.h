// The text form of a component stream, for tests that check what a component writes and
// what it reads back.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "Classes.h"

// The text form of c: WriteComponent, then ObjectBinaryToText.
inline QString ComponentText(TComponent* c) {
  TMemoryStream bin, text;
  WriteComponent(bin, c);
  bin.SetPosition(0);
  ObjectBinaryToText(bin, text);
  return QString::fromUtf8(reinterpret_cast<const char*>(text.Memory()), int(text.Size()));
}

// The property lines of a text form, trimmed, without the object lines.
inline QStringList PropertyLines(const QString& text) {
  QStringList out;
  for (QString l : text.split('\n')) {
    l = l.trimmed();
    if (l.isEmpty() || l.startsWith("object ") || l == "end") continue;
    out << l;
  }
  return out;
}

inline QStringList PropertyLines(TComponent* c) {
  return PropertyLines(ComponentText(c));
}

// Reads into the component from a text form: ObjectTextToBinary, then ReadComponent.
inline void ReadComponentText(const QString& text, TComponent* into) {
  TMemoryStream in, bin;
  const QByteArray utf8 = text.toUtf8();
  in.WriteBuffer(utf8.constData(), utf8.size());
  in.SetPosition(0);
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  ReadComponent(bin, into);
}
