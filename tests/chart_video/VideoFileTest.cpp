// The program's video files: what is written reads back frame for frame, and a cut, damaged or
// foreign file is refused with a clear error instead of being read as garbage.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "QtTestEnv.h"
#include "VideoFile.h"

namespace {
QImage Plain(int w, int h, QColor color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// Colours survive JPEG coding to within a few levels (and uncompressed frames exactly).
void ExpectNear(QColor a, QColor b) {
  EXPECT_NEAR(a.red(), b.red(), 8);
  EXPECT_NEAR(a.green(), b.green(), 8);
  EXPECT_NEAR(a.blue(), b.blue(), 8);
}

QByteArray ReadAll(const QString& name) {
  QFile f(name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

void WriteAll(const QString& name, const QByteArray& data) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

struct VideoFile : ::testing::Test {
  QTemporaryDir dir;
  QString name = dir.filePath("movie.avi");
  const QColor colors[3] = {Qt::red, QColor(0, 160, 0), Qt::blue};

  // Three frames of 64 x 48, the last given at another size.
  void WriteThree(ui::VideoCoding coding = ui::vcRaw32) {
    ui::VideoWriter w;
    ASSERT_EQ(w.Create(name, 64, 48, 1000, 50, 9000, coding), ui::vidOk) << w.LastError().toStdString();
    ASSERT_EQ(w.AddFrame(Plain(64, 48, colors[0])), ui::vidOk);
    ASSERT_EQ(w.AddFrame(Plain(64, 48, colors[1])), ui::vidOk);
    ASSERT_EQ(w.AddFrame(Plain(100, 20, colors[2])), ui::vidOk);
    EXPECT_EQ(w.FrameCount(), 3);
    ASSERT_EQ(w.Close(), ui::vidOk);
  }
};
}  // namespace

TEST_F(VideoFile, WrittenFramesReadBackWithCountSizeRateAndContent) {
  for (const ui::VideoCoding coding : {ui::vcRaw32, ui::vcMotionJpeg}) {
    SCOPED_TRACE(coding);
    WriteThree(coding);
    ui::VideoReader r;
    ASSERT_EQ(r.Open(name), ui::vidOk) << r.LastError().toStdString();
    EXPECT_EQ(r.Info().Coding, coding);
    EXPECT_EQ(r.FrameCount(), 3);
    EXPECT_EQ(r.Info().Width, 64);
    EXPECT_EQ(r.Info().Height, 48);
    EXPECT_EQ(r.Info().Rate, 1000u);
    EXPECT_EQ(r.Info().Scale, 50u);
    EXPECT_EQ(r.Info().Quality, 9000);
    for (int i = 0; i < 3; ++i) {
      uint32_t error = 1;
      const QImage frame = r.Frame(i, &error);
      EXPECT_EQ(error, ui::vidOk);
      ASSERT_FALSE(frame.isNull()) << i;
      EXPECT_EQ(frame.size(), QSize(64, 48)) << i;  // a frame of another size is scaled to the stream's
      if (coding == ui::vcRaw32 && i < 2)
        EXPECT_EQ(frame.pixelColor(32, 24), colors[i]);
      else
        ExpectNear(frame.pixelColor(32, 24), colors[i]);
    }
    uint32_t error = 0;
    EXPECT_TRUE(r.Frame(3, &error).isNull());
    EXPECT_EQ(error, ui::vidNoData);
    EXPECT_TRUE(r.Frame(-1, &error).isNull());
  }
}

// Uncompressed rows are stored bottom row first unless the height is negative; 24-bit frames
// pad each row to whole words.
TEST_F(VideoFile, UncompressedFramesKeepTheirRowsInOrder) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  for (int x = 0; x < 3; ++x) picture.setPixelColor(x, 1, Qt::blue);
  ui::VideoWriter w;
  ASSERT_EQ(w.Create(name, 3, 2, 1000, 50, 0), ui::vidOk);
  ASSERT_EQ(w.AddFrame(picture), ui::vidOk);
  ASSERT_EQ(w.Close(), ui::vidOk);
  const QByteArray written = ReadAll(name);
  const int strf = written.indexOf("strf");
  const int frame = written.indexOf("00db");
  ASSERT_GT(strf, 0);
  ASSERT_GT(frame, strf);
  EXPECT_EQ(uint8_t(written.at(frame + 8)), 0xFF);  // the bottom row first: blue
  EXPECT_EQ(uint8_t(written.at(frame + 10)), 0x00);

  QByteArray topDown = written;
  topDown.replace(strf + 8 + 8, 4, QByteArray::fromHex("feffffff"));  // height -2
  // 24 bits: rows of 9 bytes padded to 12, bottom row first.
  QByteArray bits24 = written;
  bits24[strf + 8 + 14] = 24;
  QByteArray rows24;
  for (const char* rgb : {"ff0000", "0000ff"}) rows24 += QByteArray::fromHex(QByteArray(rgb).repeated(3)) + QByteArray(3, '\0');
  bits24.replace(frame + 8, rows24.size(), rows24);
  struct Case {
    const char* what;
    QByteArray data;
    QColor top, bottom;
  };
  const Case cases[] = {
      {"bottom-up", written, Qt::red, Qt::blue},
      {"top-down", topDown, Qt::blue, Qt::red},
      {"24 bits", bits24, Qt::red, Qt::blue},
  };
  const QString file = dir.filePath("rows.avi");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    WriteAll(file, k.data);
    ui::VideoReader r;
    ASSERT_EQ(r.Open(file), ui::vidOk) << r.LastError().toStdString();
    const QImage read = r.Frame(0);
    ASSERT_EQ(read.size(), QSize(3, 2));
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(read.pixelColor(x, 0), k.top);
      EXPECT_EQ(read.pixelColor(x, 1), k.bottom);
    }
  }
}

TEST_F(VideoFile, CreatingOverAnExistingFileEmptiesIt) {
  WriteThree();
  ui::VideoWriter w;
  ASSERT_EQ(w.Create(name, 10, 10, 1000, 1000, -1), ui::vidOk);
  ASSERT_EQ(w.AddFrame(Plain(10, 10, Qt::white)), ui::vidOk);
  ASSERT_EQ(w.Close(), ui::vidOk);
  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk);
  EXPECT_EQ(r.FrameCount(), 1);
  EXPECT_EQ(r.Info().Scale, 1000u);
  EXPECT_EQ(r.Info().Width, 10);
}

TEST_F(VideoFile, AnEmptyRecordingIsAValidFileWithNoFrames) {
  ui::VideoWriter w;
  ASSERT_EQ(w.Create(name, 8, 8, 1000, 50, 8000), ui::vidOk);
  ASSERT_EQ(w.Close(), ui::vidOk);
  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk);
  EXPECT_EQ(r.FrameCount(), 0);
}

TEST_F(VideoFile, WriterRefusesBadArguments) {
  ui::VideoWriter w;
  EXPECT_EQ(w.Create(name, 0, 10, 1000, 50, 0), ui::vidBadParam);
  EXPECT_EQ(w.Create(name, 10, 10, 1000, 0, 0), ui::vidBadParam);
  EXPECT_EQ(w.AddFrame(Plain(4, 4, Qt::red)), ui::vidBadParam);  // nothing open
  EXPECT_EQ(w.Create(dir.filePath("no/such/folder/x.avi"), 10, 10, 1000, 50, 0), ui::vidFileOpen);
  ASSERT_EQ(w.Create(name, 10, 10, 1000, 50, 0), ui::vidOk);
  EXPECT_EQ(w.AddFrame(QImage()), ui::vidBadParam);
  EXPECT_EQ(w.SetFormat(0, 10), ui::vidBadParam);
  EXPECT_EQ(w.SetFormat(70000, 10), ui::vidBadParam);
  // Once a frame is in the stream its size stays.
  ASSERT_EQ(w.SetFormat(6, 4), ui::vidOk);
  ASSERT_EQ(w.AddFrame(Plain(6, 4, Qt::red)), ui::vidOk);
  EXPECT_EQ(w.SetFormat(8, 8), ui::vidBadParam);
  ASSERT_EQ(w.Close(), ui::vidOk);
  EXPECT_EQ(w.SetFormat(8, 8), ui::vidBadParam);  // nothing open
  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk);
  EXPECT_EQ(QSize(r.Info().Width, r.Info().Height), QSize(6, 4));
  EXPECT_EQ(r.Frame(0).size(), QSize(6, 4));
}

TEST_F(VideoFile, CutFilesAreRefusedAtEveryLength) {
  WriteThree();
  const QByteArray whole = ReadAll(name);
  const QString cut = dir.filePath("cut.avi");
  // Inside the RIFF head, the stream headers, the frames and the index.
  for (int length : {0, 4, 11, 30, 100, 200, 230, int(whole.size()) / 2, int(whole.size()) - 20, int(whole.size()) - 1}) {
    SCOPED_TRACE(length);
    WriteAll(cut, whole.left(length));
    ui::VideoReader r;
    EXPECT_EQ(r.Open(cut), ui::vidBadFormat);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_FALSE(r.LastError().isEmpty());
    EXPECT_EQ(r.FrameCount(), 0);
  }
}

TEST_F(VideoFile, ForeignFilesAreRefused) {
  WriteThree();
  QByteArray otherCoding = ReadAll(name);
  const int strf = otherCoding.indexOf("strf");
  ASSERT_GT(strf, 0);
  otherCoding.replace(strf + 8 + 16, 4, "XVID");
  QByteArray wave = ReadAll(name);
  wave.replace(8, 4, "WAVE");
  QByteArray noVideo = ReadAll(name);
  noVideo.replace(noVideo.indexOf("vids"), 4, "auds");
  struct Case {
    const char* what;
    QByteArray data;
    uint32_t code;
  };
  const Case cases[] = {
      {"text", "just some words, no video at all", ui::vidBadFormat},
      {"png", [] {
         QByteArray png;
         QBuffer b(&png);
         b.open(QIODevice::WriteOnly);
         Plain(8, 8, Qt::red).save(&b, "PNG");
         return png;
       }(),
       ui::vidBadFormat},
      {"wave", wave, ui::vidBadFormat},
      {"audio only", noVideo, ui::vidBadFormat},
      {"other coding", otherCoding, ui::vidUnsupported},
  };
  const QString foreign = dir.filePath("foreign.avi");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    WriteAll(foreign, k.data);
    ui::VideoReader r;
    EXPECT_EQ(r.Open(foreign), k.code);
    EXPECT_FALSE(r.IsOpen());
  }
  ui::VideoReader r;
  EXPECT_EQ(r.Open(dir.filePath("missing.avi")), ui::vidFileOpen);
}

TEST_F(VideoFile, ADamagedFrameGivesAnErrorForThatFrameOnly) {
  WriteThree(ui::vcMotionJpeg);
  QByteArray data = ReadAll(name);
  const int second = data.indexOf("00dc", data.indexOf("00dc") + 4);
  ASSERT_GT(second, 0);
  for (int i = second + 8; i < second + 40; ++i) data[i] = 'x';  // the JPEG's head
  WriteAll(name, data);
  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk);
  uint32_t error = 0;
  EXPECT_FALSE(r.Frame(0, &error).isNull());
  EXPECT_TRUE(r.Frame(1, &error).isNull());
  EXPECT_EQ(error, ui::vidBadFormat);
  EXPECT_TRUE(r.LastError().contains("frame 1"));
  EXPECT_FALSE(r.Frame(2, &error).isNull());
}

TEST(VideoErrorText, CodesShowAsEightHexDigits) {
  EXPECT_EQ(ui::VideoErrorText(ui::vidBadFormat), "AVI Error: 80044066");
  EXPECT_EQ(ui::VideoErrorText(0x1A), "AVI Error: 0000001A");
}

namespace {
QByteArray Le32(uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
  return b;
}
}  // namespace

// A hostile file: lists nested in each other, far deeper than any recorder writes them. The walk
// must neither recurse into them nor take them for a video.
TEST_F(VideoFile, ListsNestedBeyondAnyRealFileAreRefused) {
  for (int depth : {200000, 65}) {
    SCOPED_TRACE(depth);
    QByteArray body;
    body.reserve(12 * depth);
    std::vector<uint32_t> sizes;
    uint32_t size = 4;  // the innermost list holds only its type
    for (int i = 0; i < depth; ++i, size += 12) sizes.push_back(size);
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) body += "LIST" + Le32(*it) + "junk";
    const QString deep = dir.filePath("deep.avi");
    WriteAll(deep, "RIFF" + Le32(uint32_t(4 + body.size())) + "AVI " + body);
    ui::VideoReader r;
    EXPECT_EQ(r.Open(deep), ui::vidBadFormat);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_TRUE(r.LastError().contains("nested too deep")) << r.LastError().toStdString();
  }
}

TEST_F(VideoFile, FramesInsideAGroupingListStillRead) {
  WriteThree();
  // The frames wrapped in a "rec " list inside "movi", as some writers group them.
  QByteArray data = ReadAll(name);
  const int movi = data.indexOf("movi");
  const int idx1 = data.indexOf("idx1");
  ASSERT_GT(movi, 0);
  ASSERT_GT(idx1, movi);
  const QByteArray frames = data.mid(movi + 4, idx1 - movi - 4);
  const QByteArray rec = "LIST" + Le32(uint32_t(frames.size() + 4)) + "rec " + frames;
  QByteArray grouped = data.left(movi - 8) + "LIST" + Le32(uint32_t(rec.size() + 4)) + "movi" + rec + data.mid(idx1);
  grouped = grouped.left(4) + Le32(uint32_t(grouped.size() - 8)) + grouped.mid(8);
  const QString other = dir.filePath("grouped.avi");
  WriteAll(other, grouped);
  ui::VideoReader r;
  ASSERT_EQ(r.Open(other), ui::vidOk) << r.LastError().toStdString();
  EXPECT_EQ(r.FrameCount(), 3);
  ExpectNear(r.Frame(2).pixelColor(10, 10), colors[2]);
}

// Frame sizes a file may give: refused, or read without any size computation overflowing.
TEST_F(VideoFile, FrameSizesFromTheFileNeverOverflow) {
  struct Case {
    const char* What;
    uint32_t Width, Height;  // a width of 0 stays as written
    uint32_t Open;
  } cases[] = {
      {"the lowest negative height: a bad size", 0, 0x80000000u, ui::vidBadFormat},
      // A frame's byte count beyond 64 bits: the frame is cut short.
      {"width and height near 2^31", 0x7FFFFFF0u, 0x7FFFFFF4u, ui::vidOk},
  };
  WriteThree();
  const QByteArray written = ReadAll(name);
  const int strf = written.indexOf("strf");
  ASSERT_GT(strf, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    QByteArray data = written;
    if (c.Width) data.replace(strf + 8 + 4, 4, Le32(c.Width));
    data.replace(strf + 8 + 8, 4, Le32(c.Height));
    const QString odd = dir.filePath("odd.avi");
    WriteAll(odd, data);
    ui::VideoReader r;
    ASSERT_EQ(r.Open(odd), c.Open) << r.LastError().toStdString();
    if (c.Open == ui::vidOk) {
      EXPECT_TRUE(r.Frame(0).isNull());
    }
  }
}
