// Cursor files: pictures of an icon directory (palette, true-colour and PNG), the transparency
// mask, the hot spot, the first frame of an animated cursor, broken files, and the program's
// cursor table that loaded cursors go into.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "CursorFiles.h"

namespace {
void Put16(QByteArray& d, int v) {
  d.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& d, uint32_t v) {
  Put16(d, int(v & 0xFFFF));
  Put16(d, int(v >> 16));
}

// A 4 x 4 picture as a bitmap with its mask: 1 bit (black and white palette) or 32 bits. The
// top-left pixel is transparent by the mask; the top-right is white, the rest black.
QByteArray Dib(int bits) {
  const int w = 4, h = 4;
  QByteArray d;
  Put32(d, 40);
  Put32(d, w);
  Put32(d, h * 2);
  Put16(d, 1);
  Put16(d, bits);
  Put32(d, 0);
  for (int i = 0; i < 5; ++i) Put32(d, 0);
  if (bits == 1) {
    Put32(d, 0x000000);  // black
    Put32(d, 0xFFFFFF);  // white
  }
  // Colour rows, bottom-up, padded to 4 bytes.
  for (int y = h - 1; y >= 0; --y) {
    if (bits == 1) {
      Put32(d, y == 0 ? 0x10 : 0);  // bit of x = 3 (the fourth from the left)
    } else {
      for (int x = 0; x < w; ++x) Put32(d, y == 0 && x == 3 ? 0x00FFFFFF : 0);  // alpha 0: mask decides
    }
  }
  // Mask rows: the top-left pixel is transparent.
  for (int y = h - 1; y >= 0; --y) Put32(d, y == 0 ? 0x80 : 0);
  return d;
}

QByteArray IconDirectory(const QByteArray& picture, int type, int hotX, int hotY, int w = 4, int h = 4) {
  QByteArray d;
  Put16(d, 0);
  Put16(d, type);
  Put16(d, 1);
  d.append(char(w)).append(char(h)).append(char(0)).append(char(0));
  Put16(d, hotX);
  Put16(d, hotY);
  Put32(d, uint32_t(picture.size()));
  Put32(d, 22);
  return d + picture;
}

QByteArray Chunk(const char* id, const QByteArray& body) {
  QByteArray d(id, 4);
  Put32(d, uint32_t(body.size()));
  d += body;
  if (body.size() & 1) d.append('\0');
  return d;
}

QByteArray Animated(const QList<QByteArray>& frames) {
  QByteArray anih;
  for (int i = 0; i < 9; ++i) Put32(anih, i == 0 ? 36 : i == 1 ? uint32_t(frames.size()) : 0);
  QByteArray fram("fram");
  for (const QByteArray& f : frames) fram += Chunk("icon", f);
  const QByteArray body = QByteArray("ACON") + Chunk("anih", anih) + Chunk("LIST", fram);
  return Chunk("RIFF", body);
}
}  // namespace

TEST(CursorFiles, ReadsPicturesMaskAndHotSpot) {
  for (int bits : {1, 32}) {
    SCOPED_TRACE(bits);
    TCursorImage c;
    QString error;
    ASSERT_TRUE(ReadCursorData(IconDirectory(Dib(bits), 2, 3, 1), c, &error)) << error.toStdString();
    ASSERT_EQ(c.Image.size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(c.Image.pixel(0, 0)), 0);
    EXPECT_EQ(c.Image.pixel(3, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(c.Image.pixel(1, 2), qRgba(0, 0, 0, 255));
    EXPECT_EQ(c.HotSpot, QPoint(3, 1));
  }
  // An icon has no hot spot of its own: its centre.
  TCursorImage icon;
  ASSERT_TRUE(ReadCursorData(IconDirectory(Dib(1), 1, 0, 0), icon));
  EXPECT_EQ(icon.HotSpot, QPoint(2, 2));
  // A PNG picture inside the directory.
  QImage png(8, 8, QImage::Format_ARGB32);
  png.fill(qRgba(0, 0, 255, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  png.save(&buffer, "PNG");
  TCursorImage fromPng;
  ASSERT_TRUE(ReadCursorData(IconDirectory(bytes, 2, 7, 7, 8, 8), fromPng));
  EXPECT_EQ(fromPng.Image.pixel(4, 4), qRgba(0, 0, 255, 255));
}

TEST(CursorFiles, AnimatedCursorGivesItsFirstFrame) {
  const QByteArray first = IconDirectory(Dib(1), 2, 1, 2);
  QByteArray second = IconDirectory(Dib(32), 2, 0, 0);
  TCursorImage c;
  QString error;
  ASSERT_TRUE(ReadAnimatedCursorData(Animated({first, second}), c, &error)) << error.toStdString();
  EXPECT_EQ(c.HotSpot, QPoint(1, 2));
  EXPECT_EQ(c.Image.size(), QSize(4, 4));
}

TEST(CursorFiles, BrokenDataIsRefusedWithAReason) {
  const QByteArray good = IconDirectory(Dib(1), 2, 0, 0);
  QByteArray farOffset = good;
  farOffset[18] = char(0x7F);  // picture offset past the end
  QByteArray hugeSize = good;
  hugeSize[14] = char(0xFF), hugeSize[15] = char(0xFF), hugeSize[16] = char(0xFF), hugeSize[17] = char(0x7F);
  QByteArray noFrames = Animated({});
  QByteArray cutRiff = Animated({good}).left(40);
  const QByteArray cases[] = {QByteArray(), QByteArray("BM not a cursor"), good.left(30), farOffset, hugeSize,
                              IconDirectory(Dib(1).left(20), 2, 0, 0)};
  for (const QByteArray& data : cases) {
    TCursorImage c;
    QString error;
    EXPECT_FALSE(ReadCursorData(data, c, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  for (const QByteArray& data : {noFrames, cutRiff, good}) {
    TCursorImage c;
    QString error;
    EXPECT_FALSE(ReadAnimatedCursorData(data, c, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(CursorFiles, LoadedCursorTakesTheFirstFreeNumber) {
  QTemporaryDir dir;
  const QString cur = dir.filePath("pointer.cur"), ani = dir.filePath("busy.ani"), bad = dir.filePath("bad.cur");
  for (const auto& [name, data] : {std::pair{cur, IconDirectory(Dib(1), 2, 3, 1)},
                                   std::pair{ani, Animated({IconDirectory(Dib(32), 2, 2, 2)})},
                                   std::pair{bad, QByteArray("nothing")}}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  SetProgramCursor(5000, Qt::CrossCursor);
  EXPECT_FALSE(IsFreeProgramCursor(5000));
  const TCursor first = LoadCursorIntoTable(cur, 5000);
  EXPECT_EQ(first, 5001);
  EXPECT_EQ(CursorShape(first), Qt::BitmapCursor);
  const QCursor shown = ScreenCursor(first);
  EXPECT_EQ(shown.hotSpot(), QPoint(3, 1));
  EXPECT_EQ(LoadCursorIntoTable(ani, 5000), 5002);
  QString error;
  EXPECT_EQ(LoadCursorIntoTable(bad, 5000, &error), crDefault);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(LoadCursorIntoTable(dir.filePath("missing.cur"), 5000), crDefault);
  // Named cursors are never free; unknown numbers are.
  EXPECT_FALSE(IsFreeProgramCursor(crHandPoint));
  EXPECT_TRUE(IsFreeProgramCursor(7777));
  // A removed cursor's number is free again, picture or not; a named cursor cannot be removed.
  RemoveProgramCursor(5001);
  RemoveProgramCursor(5000);
  RemoveProgramCursor(crHandPoint);
  EXPECT_TRUE(IsFreeProgramCursor(5000));
  EXPECT_EQ(CursorShape(5001), Qt::ArrowCursor);
  EXPECT_EQ(CursorShape(crHandPoint), Qt::PointingHandCursor);
  EXPECT_EQ(LoadCursorIntoTable(cur, 5000), 5000);
  RemoveProgramCursor(5000);
  RemoveProgramCursor(5002);
}
