// Metafiles: writing the SVG bytes and rendering them.
#include "Metafile.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

#include "Classes.h"

void TMetafile::SaveToFile(const QString& fileName) const {
  TFileStream f(fileName.toStdString(), fmCreate);
  SaveToStream(f);
}

void TMetafile::SaveToStream(TStream& stream) const {
  if (!Data.isEmpty()) stream.WriteBuffer(Data.constData(), Data.size());
}

QImage TMetafile::ToImage() const {
  QImage img(std::max(1, Width), std::max(1, Height), QImage::Format_RGB32);
  img.fill(Qt::white);
  QSvgRenderer renderer(Data);
  QPainter p(&img);
  renderer.render(&p);
  return img;
}
