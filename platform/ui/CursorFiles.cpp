#include "CursorFiles.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <cstdint>
#include <cstring>

namespace {
uint16_t U16(const QByteArray& d, qsizetype at) {
  return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}
uint32_t U32(const QByteArray& d, qsizetype at) {
  return uint32_t(U16(d, at)) | uint32_t(U16(d, at + 2)) << 16;
}
int32_t I32(const QByteArray& d, qsizetype at) {
  return int32_t(U32(d, at));
}

bool Fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return false;
}

// A picture stored as a device-independent bitmap of twice the height: the colour (XOR) rows,
// then the 1-bit transparency (AND) rows, both bottom-up with rows padded to 4 bytes.
bool DecodeDib(const QByteArray& d, QImage& out, QString* error) {
  if (d.size() < 40) return Fail(error, QStringLiteral("the cursor picture is cut short"));
  const uint32_t headerSize = U32(d, 0);
  const int32_t width = I32(d, 4);
  const int32_t doubleHeight = I32(d, 8);
  const int bits = U16(d, 14);
  const uint32_t compression = U32(d, 16);
  uint32_t colours = U32(d, 32);
  if (headerSize < 40 || qsizetype(headerSize) > d.size()) return Fail(error, QStringLiteral("bad picture header"));
  if (compression != 0) return Fail(error, QStringLiteral("compressed cursor pictures are not read"));
  const int height = doubleHeight / 2;
  if (width <= 0 || width > 1024 || height <= 0 || height > 1024)
    return Fail(error, QStringLiteral("bad cursor size"));
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return Fail(error, QStringLiteral("%1-bit cursor pictures are not read").arg(bits));
  if (bits <= 8 && colours == 0) colours = 1u << bits;
  if (colours > 256) return Fail(error, QStringLiteral("bad colour table"));
  const qsizetype paletteAt = headerSize;
  const qsizetype pixelsAt = paletteAt + (bits <= 8 ? qsizetype(colours) * 4 : 0);
  const qsizetype xorStride = ((qsizetype(width) * bits + 31) / 32) * 4;
  const qsizetype andStride = ((qsizetype(width) + 31) / 32) * 4;
  const qsizetype maskAt = pixelsAt + xorStride * height;
  const bool hasMask = maskAt + andStride * height <= d.size();
  if (maskAt > d.size()) return Fail(error, QStringLiteral("the cursor picture is cut short"));

  QImage image(width, height, QImage::Format_ARGB32);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    const qsizetype row = pixelsAt + xorStride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      QRgb c;
      if (bits == 32) {
        const qsizetype p = row + x * 4;
        c = qRgba(uint8_t(d[p + 2]), uint8_t(d[p + 1]), uint8_t(d[p]), uint8_t(d[p + 3]));
        anyAlpha = anyAlpha || qAlpha(c) != 0;
      } else if (bits == 24) {
        const qsizetype p = row + x * 3;
        c = qRgb(uint8_t(d[p + 2]), uint8_t(d[p + 1]), uint8_t(d[p]));
      } else {
        const int perByte = 8 / bits;
        const uint8_t byte = uint8_t(d[row + x / perByte]);
        const int shift = 8 - bits * (x % perByte + 1);
        const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
        if (index >= colours) return Fail(error, QStringLiteral("bad colour index"));
        const qsizetype p = paletteAt + qsizetype(index) * 4;
        c = qRgb(uint8_t(d[p + 2]), uint8_t(d[p + 1]), uint8_t(d[p]));
      }
      image.setPixel(x, y, c);
    }
  }
  // A 32-bit picture with an alpha channel carries its own transparency; otherwise the mask
  // tells it (a set bit is transparent).
  if (!(bits == 32 && anyAlpha)) {
    for (int y = 0; y < height; ++y) {
      const qsizetype row = maskAt + andStride * (height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const bool clear = hasMask && ((uint8_t(d[row + x / 8]) >> (7 - x % 8)) & 1);
        const QRgb c = image.pixel(x, y);
        image.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : qRgba(qRed(c), qGreen(c), qBlue(c), 255));
      }
    }
  }
  out = image;
  return true;
}
}  // namespace

bool ReadCursorData(const QByteArray& d, TCursorImage& cursor, QString* error) {
  if (d.size() < 6 || U16(d, 0) != 0 || (U16(d, 2) != 1 && U16(d, 2) != 2))
    return Fail(error, QStringLiteral("not a cursor file"));
  const bool isCursor = U16(d, 2) == 2;
  const int count = U16(d, 4);
  if (count == 0) return Fail(error, QStringLiteral("the cursor file holds no picture"));
  if (d.size() < 6 + qsizetype(count) * 16) return Fail(error, QStringLiteral("the cursor file is cut short"));
  // The largest picture (width 0 in the directory stands for 256).
  int best = -1, bestArea = -1;
  for (int i = 0; i < count; ++i) {
    const qsizetype e = 6 + qsizetype(i) * 16;
    const int w = uint8_t(d[e]) ? uint8_t(d[e]) : 256;
    const int h = uint8_t(d[e + 1]) ? uint8_t(d[e + 1]) : 256;
    if (w * h > bestArea) {
      best = i;
      bestArea = w * h;
    }
  }
  const qsizetype e = 6 + qsizetype(best) * 16;
  const uint32_t size = U32(d, e + 8);
  const uint32_t offset = U32(d, e + 12);
  if (offset > uint32_t(d.size()) || size > uint32_t(d.size()) - offset)
    return Fail(error, QStringLiteral("the cursor picture lies outside the file"));
  const QByteArray picture = d.mid(offset, size);
  QImage image;
  if (picture.startsWith("\x89PNG")) {
    if (!image.loadFromData(picture, "PNG")) return Fail(error, QStringLiteral("bad PNG cursor picture"));
    image = image.convertToFormat(QImage::Format_ARGB32);
  } else if (!DecodeDib(picture, image, error)) {
    return false;
  }
  cursor.Image = image;
  cursor.HotSpot = isCursor ? QPoint(U16(d, e + 4), U16(d, e + 6)) : QPoint(image.width() / 2, image.height() / 2);
  cursor.HotSpot.setX(qBound(0, cursor.HotSpot.x(), image.width() - 1));
  cursor.HotSpot.setY(qBound(0, cursor.HotSpot.y(), image.height() - 1));
  return true;
}

bool ReadAnimatedCursorData(const QByteArray& d, TCursorImage& cursor, QString* error) {
  if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "ACON")
    return Fail(error, QStringLiteral("not an animated cursor file"));
  const qsizetype end = qMin(d.size(), qsizetype(U32(d, 4)) + 8);
  // Walks the chunks; a LIST of type "fram" is entered, and its first "icon" is the frame.
  qsizetype at = 12;
  while (at + 8 <= end) {
    const QByteArray id = d.mid(at, 4);
    const qsizetype size = U32(d, at + 4);
    const qsizetype body = at + 8;
    if (size > end - body) return Fail(error, QStringLiteral("the animated cursor is cut short"));
    if (id == "LIST" && size >= 4 && d.mid(body, 4) == "fram") {
      at = body + 4;
      continue;
    }
    if (id == "icon") return ReadCursorData(d.mid(body, size), cursor, error);
    at = body + size + (size & 1);
  }
  return Fail(error, QStringLiteral("the animated cursor holds no frame"));
}

bool LoadCursorFile(const QString& fileName, TCursorImage& cursor, QString* error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return Fail(error, file.errorString());
  // Cursor files are small; anything far larger is not one.
  const QByteArray data = file.read(16 * 1024 * 1024);
  return data.startsWith("RIFF") ? ReadAnimatedCursorData(data, cursor, error) : ReadCursorData(data, cursor, error);
}

TCursor LoadCursorIntoTable(const QString& fileName, TCursor first, QString* error) {
  TCursorImage image;
  if (!LoadCursorFile(fileName, image, error)) return crDefault;
  TCursor slot = first;
  while (!IsFreeProgramCursor(slot)) ++slot;
  SetProgramCursor(slot, QCursor(QPixmap::fromImage(image.Image), image.HotSpot.x(), image.HotSpot.y()));
  return slot;
}
