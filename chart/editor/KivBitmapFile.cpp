#include "KivBitmapFile.h"

#include <QList>
#include <cstdint>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr uint32_t kCompressionRGB = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr int32_t kPixelsPerMeter = 3780;  // 96 dpi

QList<QRgb> StandardColors() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// The standard colours, a 6 x 6 x 6 colour cube and 24 greys between black and white.
QList<QRgb> Colors256() {
  QList<QRgb> colors = StandardColors();
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) colors << qRgb(r * 51, g * 51, b * 51);
  for (int i = 1; i <= 24; ++i) colors << qRgb(i * 10, i * 10, i * 10);
  return colors;
}

QList<QRgb> PaletteOf(TPixelFormat format) {
  switch (format) {
    case pf1bit: return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    case pf4bit: return StandardColors();
    case pf8bit: return Colors256();
    default: return {};
  }
}

class TBytes {
 public:
  explicit TBytes(QByteArray& out) : FOut(out) {}
  void U8(int v) { FOut.append(char(v & 0xFF)); }
  void U16(uint32_t v) {
    U8(int(v));
    U8(int(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }

 private:
  QByteArray& FOut;
};

void PackRow(const QImage& image, int y, int bits, QByteArray& row) {
  const int w = image.width();
  row.fill(0);
  auto* out = reinterpret_cast<uint8_t*>(row.data());
  for (int x = 0; x < w; ++x) {
    switch (bits) {
      case 1:
        if (image.pixelIndex(x, y)) out[x / 8] |= uint8_t(0x80 >> (x % 8));
        break;
      case 4: out[x / 2] |= uint8_t(image.pixelIndex(x, y) << (x % 2 ? 0 : 4)); break;
      case 8: out[x] = uint8_t(image.pixelIndex(x, y)); break;
      default: {
        const QRgb c = image.pixel(x, y);
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        if (bits == 16 || bits == 15) {
          const uint16_t v = bits == 15 ? uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                                        : uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
          out[x * 2] = uint8_t(v & 0xFF);
          out[x * 2 + 1] = uint8_t(v >> 8);
        } else {
          uint8_t* p = out + x * (bits / 8);
          p[0] = uint8_t(b);
          p[1] = uint8_t(g);
          p[2] = uint8_t(r);
        }
      }
    }
  }
}

}  // namespace

int KivBitsPerPixel(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;
  }
}

QImage KivImageAtPixelFormat(const QImage& image, TPixelFormat format) {
  switch (format) {
    case pf1bit:
    case pf4bit:
    case pf8bit:
      return image.convertToFormat(QImage::Format_RGB32)
          .convertToFormat(QImage::Format_Indexed8, PaletteOf(format), Qt::ThresholdDither);
    case pf15bit: return image.convertToFormat(QImage::Format_RGB555);
    case pf16bit: return image.convertToFormat(QImage::Format_RGB16);
    case pf32bit: return image.convertToFormat(QImage::Format_RGB32);
    default: return image.convertToFormat(QImage::Format_RGB888);
  }
}

QByteArray KivBitmapFileData(const QImage& source, TPixelFormat format) {
  const QImage image = KivImageAtPixelFormat(source, format);
  const int bits = format == pf15bit ? 15 : KivBitsPerPixel(format);
  const int stored = KivBitsPerPixel(format);
  const QList<QRgb> palette = PaletteOf(format);
  const bool bitFields = format == pf16bit;
  const int w = image.width(), h = image.height();
  const int rowSize = ((w * stored + 31) / 32) * 4;
  const uint32_t imageSize = uint32_t(rowSize) * uint32_t(h);
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + (bitFields ? 12 : 0) + uint32_t(palette.size()) * 4;

  QByteArray out;
  out.reserve(int(offset + imageSize));
  TBytes put(out);
  put.U8('B');
  put.U8('M');
  put.U32(offset + imageSize);
  put.U32(0);
  put.U32(offset);
  put.U32(kInfoHeaderSize);
  put.U32(uint32_t(w));
  put.U32(uint32_t(h));  // positive: rows bottom-up
  put.U16(1);
  put.U16(uint32_t(stored));
  put.U32(bitFields ? kCompressionBitFields : kCompressionRGB);
  put.U32(imageSize);
  put.U32(kPixelsPerMeter);
  put.U32(kPixelsPerMeter);
  put.U32(uint32_t(palette.size()));
  put.U32(0);
  if (bitFields) {
    put.U32(0xF800);
    put.U32(0x07E0);
    put.U32(0x001F);
  }
  for (QRgb c : palette) {
    put.U8(qBlue(c));
    put.U8(qGreen(c));
    put.U8(qRed(c));
    put.U8(0);
  }
  QByteArray row(rowSize, '\0');
  for (int y = h - 1; y >= 0; --y) {
    PackRow(image, y, bits, row);
    out.append(row);
  }
  return out;
}
