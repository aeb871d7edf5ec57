// The class library's metafile: a vector picture. SVG is this platform's
// metafile; the document is kept as bytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class TStream;

class TMetafile {
 public:
  TMetafile() = default;
  int Width = 0, Height = 0;
  // Enhanced: written as the SVG document itself; plain: the document gzip-compressed (.svgz).
  bool Enhanced = true;
  QByteArray Data;  // SVG document
  // EFCreateError when the file cannot be created.
  void SaveToFile(const QString& fileName) const;
  void SaveToStream(TStream& stream) const;
  // The picture rendered at its size.
  QImage ToImage() const;
};
