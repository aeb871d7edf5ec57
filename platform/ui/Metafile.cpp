// Metafiles: writing the SVG bytes and rendering them.
#include "Metafile.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <cstdint>

#include "Classes.h"

void TMetafile::SaveToFile(const QString& fileName) const {
  TFileStream f(fileName.toStdString(), fmCreate);
  SaveToStream(f);
}

namespace {
uint32_t Crc32(const QByteArray& data) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char b : data) c = table[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void AppendLittleEndian(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// The gzip file of data (what ".svgz" readers expect): Qt's zlib stream without its length
// prefix, zlib header and checksum, framed by the gzip header and trailer.
QByteArray Gzip(const QByteArray& data) {
  const QByteArray z = qCompress(data, 9);
  QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10);
  out.append(z.mid(6, z.size() - 10));
  AppendLittleEndian(out, Crc32(data));
  AppendLittleEndian(out, uint32_t(data.size()));
  return out;
}
}  // namespace

void TMetafile::SaveToStream(TStream& stream) const {
  if (Data.isEmpty()) return;
  const QByteArray bytes = Enhanced ? Data : Gzip(Data);
  stream.WriteBuffer(bytes.constData(), bytes.size());
}

QImage TMetafile::ToImage() const {
  QImage img(std::max(1, Width), std::max(1, Height), QImage::Format_RGB32);
  img.fill(Qt::white);
  QSvgRenderer renderer(Data);
  QPainter p(&img);
  renderer.render(&p);
  return img;
}
