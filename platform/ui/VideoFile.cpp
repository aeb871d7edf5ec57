#include "VideoFile.h"

#include <QBuffer>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

namespace ui {

namespace {

constexpr int kHeaderSize = 224;      // RIFF head, "hdrl" list, "movi" list head
constexpr qint64 kMoviTypePos = 220;  // where the "movi" type code stands
constexpr uint32_t kKeyFrame = 0x10;
constexpr uint32_t kHasIndex = 0x10;

class Bytes {
 public:
  void Code(const char* s) { FData.append(s, 4); }
  void U32(uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    FData.append(b, 4);
  }
  void U16(uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    FData.append(b, 2);
  }
  void Zeros(int n) { FData.append(n, '\0'); }
  const QByteArray& Data() const { return FData; }

 private:
  QByteArray FData;
};

uint32_t U32At(const QByteArray& d, int at) {
  return at + 4 <= d.size() ? qFromLittleEndian<uint32_t>(d.constData() + at) : 0;
}

uint16_t U16At(const QByteArray& d, int at) {
  return at + 2 <= d.size() ? qFromLittleEndian<uint16_t>(d.constData() + at) : 0;
}

// The chunk of one frame: "db" holds uncompressed pixels, "dc" coded ones.
const char* FrameChunk(VideoCoding coding) {
  return coding == vcRaw32 ? "00db" : "00dc";
}

// Bytes of one row of uncompressed pixels: rows are padded to whole 32-bit words.
qint64 RowBytes(int width, int bitCount) {
  return (qint64(width) * bitCount + 31) / 32 * 4;
}

// The whole head of the file up to the first frame: the counts are those known so far.
QByteArray Header(const VideoStreamInfo& info, uint32_t frames, uint32_t maxFrame, uint32_t moviSize,
                  uint32_t riffSize) {
  Bytes b;
  b.Code("RIFF");
  b.U32(riffSize);
  b.Code("AVI ");
  b.Code("LIST");
  b.U32(192);
  b.Code("hdrl");
  b.Code("avih");
  b.U32(56);
  b.U32(uint32_t(uint64_t(info.Scale) * 1000000 / std::max<uint32_t>(1, info.Rate)));
  b.U32(0);  // max bytes per second: unknown
  b.U32(0);
  b.U32(kHasIndex);
  b.U32(frames);
  b.U32(0);
  b.U32(1);  // streams
  b.U32(maxFrame);
  b.U32(uint32_t(info.Width));
  b.U32(uint32_t(info.Height));
  b.Zeros(16);
  b.Code("LIST");
  b.U32(116);
  b.Code("strl");
  b.Code("strh");
  b.U32(56);
  b.Code("vids");
  if (info.Coding == vcRaw32)
    b.U32(0);  // no compressor
  else
    b.Code("MJPG");
  b.U32(0);  // flags
  b.U16(0);  // priority
  b.U16(0);  // language
  b.U32(0);  // initial frames
  b.U32(info.Scale);
  b.U32(info.Rate);
  b.U32(0);  // start
  b.U32(frames);
  b.U32(maxFrame);
  b.U32(uint32_t(info.Quality));
  b.U32(0);  // sample size: varies
  b.U16(0);
  b.U16(0);
  b.U16(uint16_t(info.Width));
  b.U16(uint16_t(info.Height));
  b.Code("strf");
  b.U32(40);
  b.U32(40);
  b.U32(uint32_t(info.Width));
  b.U32(uint32_t(info.Height));
  b.U16(1);  // planes
  if (info.Coding == vcRaw32) {
    b.U16(32);
    b.U32(0);  // no compression
    b.U32(uint32_t(RowBytes(info.Width, 32) * info.Height));
  } else {
    b.U16(24);  // bits per pixel once decoded
    b.Code("MJPG");
    b.U32(uint32_t(info.Width * info.Height * 3));
  }
  b.Zeros(16);
  b.Code("LIST");
  b.U32(moviSize);
  b.Code("movi");
  return b.Data();
}

}  // namespace

QString VideoErrorText(uint32_t code) {
  return QStringLiteral("AVI Error: ") + QString::number(code, 16).toUpper().rightJustified(8, QChar('0'));
}

// ================================================================ writer

VideoWriter::~VideoWriter() {
  if (IsOpen()) Close();
}

uint32_t VideoWriter::Fail(uint32_t code, const QString& reason) {
  FError = reason;
  return code;
}

uint32_t VideoWriter::Create(const QString& fileName, int width, int height, uint32_t rate, uint32_t scale,
                             int quality, VideoCoding coding) {
  if (IsOpen()) Close();
  FIndex.clear();
  FMaxFrame = 0;
  if (rate == 0 || scale == 0) return Fail(vidBadParam, QStringLiteral("bad frame rate"));
  if (const uint32_t bad = CheckSize(width, height, coding)) return bad;
  FInfo = VideoStreamInfo{width, height, rate, scale, quality, 0, coding, coding == vcRaw32 ? 32 : 24};
  FFile.setFileName(fileName);
  if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return Fail(vidFileOpen, FFile.errorString());
  if (FFile.write(Header(FInfo, 0, 0, 4, kHeaderSize - 8)) != kHeaderSize) {
    FFile.close();
    return Fail(vidFileWrite, FFile.errorString());
  }
  FMoviStart = kMoviTypePos;
  return vidOk;
}

uint32_t VideoWriter::CheckSize(int width, int height, VideoCoding coding) {
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
    return Fail(vidBadParam, QStringLiteral("bad frame size"));
  if (coding == vcRaw32 && RowBytes(width, 32) * height > 0x7FFFFFFF)
    return Fail(vidBadParam, QStringLiteral("the frame is too large to store uncompressed"));
  return vidOk;
}

uint32_t VideoWriter::SetFormat(int width, int height) {
  if (!IsOpen()) return Fail(vidBadParam, QStringLiteral("the video file is not open"));
  // Frames already written have the old size.
  if (!FIndex.isEmpty()) return Fail(vidBadParam, QStringLiteral("the stream already holds frames"));
  if (const uint32_t bad = CheckSize(width, height, FInfo.Coding)) return bad;
  FInfo.Width = width;
  FInfo.Height = height;
  return vidOk;
}

uint32_t VideoWriter::AddFrame(const QImage& frame) {
  if (!IsOpen()) return Fail(vidBadParam, QStringLiteral("the video file is not open"));
  if (frame.isNull()) return Fail(vidBadParam, QStringLiteral("empty frame"));
  // The stream has one frame size: a frame of another size is scaled to it.
  QImage picture = frame.size() == QSize(FInfo.Width, FInfo.Height)
                       ? frame
                       : frame.scaled(FInfo.Width, FInfo.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray data;
  if (FInfo.Coding == vcRaw32) {
    // The pixels as drawn, bottom row first.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const qint64 row = RowBytes(FInfo.Width, 32);
    data.reserve(row * FInfo.Height);
    for (int y = FInfo.Height - 1; y >= 0; --y)
      data.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), row);
  } else {
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const int q = FInfo.Quality < 0 ? -1 : std::clamp(FInfo.Quality / 100, 0, 100);
    if (!picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", q))
      return Fail(vidUnsupported, QStringLiteral("the frame cannot be coded as JPEG"));
  }
  const qint64 at = FFile.pos();
  Bytes head;
  head.Code(FrameChunk(FInfo.Coding));
  head.U32(uint32_t(data.size()));
  if (data.size() % 2) data.append('\0');
  if (FFile.write(head.Data()) != 8 || FFile.write(data) != data.size())
    return Fail(vidFileWrite, FFile.errorString());
  const uint32_t size = U32At(head.Data(), 4);
  FIndex.append({uint32_t(at - FMoviStart), size});
  FMaxFrame = std::max(FMaxFrame, size);
  return vidOk;
}

uint32_t VideoWriter::Close() {
  if (!IsOpen()) return vidOk;
  const qint64 moviEnd = FFile.pos();
  Bytes index;
  index.Code("idx1");
  index.U32(uint32_t(FIndex.size() * 16));
  for (const Entry& e : FIndex) {
    index.Code(FrameChunk(FInfo.Coding));
    index.U32(kKeyFrame);
    index.U32(e.Offset);
    index.U32(e.Size);
  }
  bool ok = FFile.write(index.Data()) == index.Data().size();
  const qint64 end = FFile.pos();
  const QByteArray head =
      Header(FInfo, uint32_t(FIndex.size()), FMaxFrame, uint32_t(moviEnd - FMoviStart), uint32_t(end - 8));
  ok = ok && FFile.seek(0) && FFile.write(head) == head.size();
  const QString reason = FFile.errorString();
  FFile.close();
  return ok ? vidOk : Fail(vidFileWrite, reason);
}

// ================================================================ reader

QImage VideoReader::RawFrame(const QByteArray& data) const {
  const int w = FInfo.Width, h = FInfo.Height, bytes = FInfo.BitCount / 8;
  const qint64 row = RowBytes(w, FInfo.BitCount);
  // Cut short; a file's size can make row * h overflow, so compare by rows.
  if (row <= 0 || qint64(data.size()) / row < h) return QImage();
  QImage image(w, h, bytes == 4 ? QImage::Format_RGB32 : QImage::Format_BGR888);
  if (image.isNull()) return image;
  for (int y = 0; y < h; ++y) {
    const char* from = data.constData() + row * (FTopDown ? y : h - 1 - y);
    std::memcpy(image.scanLine(y), from, size_t(w) * bytes);
    // The fourth byte of a pixel is unused in the file; the picture wants it opaque.
    if (bytes == 4)
      for (uint32_t* p = reinterpret_cast<uint32_t*>(image.scanLine(y)), *end = p + w; p != end; ++p)
        *p |= 0xFF000000u;
  }
  return image;
}

uint32_t VideoReader::Fail(uint32_t code, const QString& reason) {
  FError = reason;
  return code;
}

void VideoReader::Close() {
  FFile.close();
  FFrames.clear();
  FInfo = VideoStreamInfo{};
  FTopDown = false;
  FOpen = false;
}

uint32_t VideoReader::Open(const QString& fileName) {
  Close();
  FFile.setFileName(fileName);
  if (!FFile.open(QIODevice::ReadOnly)) return Fail(vidFileOpen, FFile.errorString());
  const qint64 fileSize = FFile.size();
  auto readAt = [this](qint64 pos, int n) {
    FFile.seek(pos);
    return FFile.read(n);
  };
  auto fail = [this](uint32_t code, const QString& reason) {
    Close();
    return Fail(code, reason);
  };
  const QByteArray riff = readAt(0, 12);
  if (riff.size() < 12 || riff.left(4) != "RIFF" || riff.mid(8, 4) != "AVI ")
    return fail(vidBadFormat, QStringLiteral("not an AVI file"));
  const qint64 end = 8 + qint64(U32At(riff, 4));
  if (end > fileSize) return fail(vidBadFormat, QStringLiteral("the file is cut short"));

  int streams = 0, videoStream = -1;
  bool haveFormat = false, haveMovi = false;
  QByteArray chunkId;
  // Walks the chunks of the file with a stack of open lists rather than recursion: a file may
  // nest lists as deep as it is long. Real files nest a few levels; deeper ones are refused.
  struct TList {
    qint64 Pos, End;
    QByteArray Type;
  };
  constexpr size_t kMaxDepth = 64;
  bool tooDeep = false;
  auto walk = [&](qint64 from, qint64 to, const QByteArray& fileType) -> bool {
    std::vector<TList> lists{{from, to, fileType}};
    while (!lists.empty()) {
      TList& list = lists.back();
      if (list.Pos + 8 > list.End) {
        lists.pop_back();
        continue;
      }
      const qint64 pos = list.Pos;
      const QByteArray head = readAt(pos, 8);
      if (head.size() < 8) return false;
      const uint32_t size = U32At(head, 4);
      if (pos + 8 + qint64(size) > list.End) return false;
      list.Pos = pos + 8 + size + (size % 2);
      const QByteArray id = head.left(4);
      const QByteArray listType = list.Type;
      if (id == "LIST") {
        if (size < 4) return false;
        const QByteArray type = readAt(pos + 8, 4);
        if (type == "strl") ++streams;
        if (type == "movi") haveMovi = true;
        if (lists.size() >= kMaxDepth) {
          tooDeep = true;
          return false;
        }
        lists.push_back({pos + 12, pos + 8 + size, type});  // invalidates list
      } else if (listType == "strl" && id == "strh" && videoStream < 0) {
        const QByteArray h = readAt(pos + 8, int(std::min<uint32_t>(size, 56)));
        if (h.size() >= 36 && h.left(4) == "vids") {
          videoStream = streams - 1;
          FInfo.Scale = U32At(h, 20);
          FInfo.Rate = U32At(h, 24);
          FInfo.Length = int(U32At(h, 32));
          FInfo.Quality = int(U32At(h, 40));
          chunkId = QStringLiteral("%1").arg(videoStream, 2, 10, QChar('0')).toLatin1();
        }
      } else if (listType == "strl" && id == "strf" && videoStream == streams - 1 && !haveFormat) {
        const QByteArray f = readAt(pos + 8, int(std::min<uint32_t>(size, 40)));
        if (f.size() < 20) return false;
        haveFormat = true;
        FInfo.Width = int(U32At(f, 4));
        // A negative height marks a top-down picture; the lowest int has no positive twin.
        const int32_t height = int32_t(U32At(f, 8));
        FInfo.Height = height == INT32_MIN ? 0 : std::abs(height);
        FTopDown = height < 0;
        const QByteArray coding = f.mid(16, 4);
        FInfo.BitCount = U16At(f, 14);
        if (coding == "MJPG" || coding == "mjpg")
          FInfo.Coding = vcMotionJpeg;
        else if (U32At(f, 16) == 0 && (FInfo.BitCount == 24 || FInfo.BitCount == 32))
          FInfo.Coding = vcRaw32;
        else
          throw uint32_t(vidUnsupported);  // handled below: a stream coding we do not read
      } else if (listType == "movi" || listType == "rec ") {
        if (videoStream >= 0 && id.left(2) == chunkId && (id.mid(2) == "dc" || id.mid(2) == "db") && size > 0)
          FFrames.append({pos + 8, size});
      }
    }
    return true;
  };
  bool whole = false;
  try {
    whole = walk(12, end, "AVI ");
  } catch (uint32_t code) {
    return fail(code, QStringLiteral("the video stream is neither uncompressed pixels nor Motion-JPEG"));
  }
  if (tooDeep) return fail(vidBadFormat, QStringLiteral("the file's lists are nested too deep"));
  if (!whole) return fail(vidBadFormat, QStringLiteral("the file is cut short or damaged"));
  if (videoStream < 0 || !haveFormat) return fail(vidBadFormat, QStringLiteral("the file has no video stream"));
  if (!haveMovi) return fail(vidBadFormat, QStringLiteral("the file has no frames list"));
  if (FInfo.Width <= 0 || FInfo.Height <= 0) return fail(vidBadFormat, QStringLiteral("bad frame size"));
  if (FInfo.Scale == 0 || FInfo.Rate == 0) FInfo.Scale = FInfo.Rate = 1;
  FInfo.Length = int(FFrames.size());
  FOpen = true;
  return vidOk;
}

QImage VideoReader::Frame(int index, uint32_t* error) {
  auto failed = [&](uint32_t code, const QString& reason) {
    Fail(code, reason);
    if (error) *error = code;
    return QImage();
  };
  if (!FOpen) return failed(vidBadParam, QStringLiteral("the video file is not open"));
  if (index < 0 || index >= FFrames.size()) return failed(vidNoData, QStringLiteral("no frame %1").arg(index));
  const Entry& e = FFrames[index];
  if (!FFile.seek(e.Offset)) return failed(vidFileRead, FFile.errorString());
  const QByteArray data = FFile.read(e.Size);
  if (data.size() != qsizetype(e.Size)) return failed(vidFileRead, QStringLiteral("frame %1 is cut short").arg(index));
  QImage image = FInfo.Coding == vcRaw32 ? RawFrame(data) : QImage::fromData(data, "JPEG");
  if (image.isNull()) return failed(vidBadFormat, QStringLiteral("frame %1 cannot be decoded").arg(index));
  if (error) *error = vidOk;
  return image;
}

}  // namespace ui
