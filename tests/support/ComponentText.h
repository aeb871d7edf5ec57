// The text form of a component stream, for tests that check what a component writes and
// what it reads back.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

#include "Classes.h"
#include "Cp1251.h"

// The text form of c: WriteComponent, then ObjectBinaryToText. The text form keeps
// Windows-1251 characters inside quotes as code page bytes.
inline QString ComponentText(TComponent* c) {
  TMemoryStream bin, text;
  WriteComponent(bin, c);
  bin.SetPosition(0);
  ObjectBinaryToText(bin, text);
  const std::string bytes(reinterpret_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
  return QString::fromStdString(Cp1251ToUtf8(bytes));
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

// Reads into the component from a text form: ObjectTextToBinary, then ReadComponent. Text
// inside quotes is taken as Windows-1251, as the text form holds it.
inline void ReadComponentText(const QString& text, TComponent* into) {
  TMemoryStream in, bin;
  const std::string utf8 = text.toStdString();
  std::string bytes;
  if (!Utf8ToCp1251(utf8, bytes)) bytes = utf8;  // characters outside the code page: as they are
  in.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  in.SetPosition(0);
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  ReadComponent(bin, into);
}
