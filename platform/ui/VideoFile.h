#pragma once
// Video files of the program: a RIFF AVI file with one video stream, written and read by our
// own code. Recordings keep every frame as it was drawn: uncompressed 32-bit pixels, no
// compressor. Files of Motion-JPEG frames (over Qt's JPEG codec) are read as well, and can be
// written. Every frame is a key frame; there is no audio and no compressor choice. Errors are
// reported as codes of the AVI error range with a readable reason.
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>
#include <cstdint>

namespace ui {

// Result codes of the video calls (0 is success).
enum VideoError : uint32_t {
  vidOk = 0,
  vidUnsupported = 0x80044065,  // a stream or frame coding this layer does not read
  vidBadFormat = 0x80044066,    // not an AVI file, or its headers are damaged or cut short
  vidBadParam = 0x80044068,     // a bad argument (empty frame, zero size, closed file)
  vidFileRead = 0x8004406D,
  vidFileWrite = 0x8004406E,
  vidFileOpen = 0x8004406F,
  vidNoData = 0x80044073,  // a frame index outside the stream
};

// How the frames of a stream are stored.
enum VideoCoding {
  vcRaw32,        // uncompressed pixels, 32 bits each, rows bottom-up (no compressor)
  vcMotionJpeg,   // one JPEG picture per frame
};

// The 40-byte bitmap information header that describes a stream's frames to a coder.
#pragma pack(push, 1)
struct BitmapInfoHeader {
  uint32_t Size = 40;
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t Planes = 1;
  uint16_t BitCount = 0;
  uint32_t Compression = 0;  // 0: none
  uint32_t SizeImage = 0;
  int32_t XPelsPerMeter = 0;
  int32_t YPelsPerMeter = 0;
  uint32_t ClrUsed = 0;
  uint32_t ClrImportant = 0;
};
#pragma pack(pop)
static_assert(sizeof(BitmapInfoHeader) == 40);

// The stream's description as the file states it.
struct VideoStreamInfo {
  int Width = 0;
  int Height = 0;
  uint32_t Rate = 1000;   // Rate / Scale frames per second
  uint32_t Scale = 50;
  int Quality = -1;       // 0..10000, -1 for the coder's default
  int Length = 0;         // frames
  VideoCoding Coding = vcRaw32;
  int BitCount = 32;      // bits per pixel of uncompressed frames (24 or 32)
};

// Writes frames, each scaled to the stream's frame size, into a new file; Close writes the
// index and the final counts. A writer that is destroyed open closes the file.
class VideoWriter {
 public:
  VideoWriter() = default;
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // Creates (or empties) the file. quality is on the 0..10000 scale; it is stated with the
  // stream, and only JPEG frames are coded by it.
  uint32_t Create(const QString& fileName, int width, int height, uint32_t rate, uint32_t scale, int quality,
                  VideoCoding coding = vcRaw32);
  // Sets the stream's frame size; only before the first frame.
  uint32_t SetFormat(int width, int height);
  uint32_t AddFrame(const QImage& frame);
  uint32_t Close();
  bool IsOpen() const { return FFile.isOpen(); }
  int FrameCount() const { return int(FIndex.size()); }
  QString LastError() const { return FError; }

 private:
  uint32_t Fail(uint32_t code, const QString& reason);
  uint32_t CheckSize(int width, int height, VideoCoding coding);
  struct Entry {
    uint32_t Offset;
    uint32_t Size;
  };
  QFile FFile;
  VideoStreamInfo FInfo;
  QVector<Entry> FIndex;
  qint64 FMoviStart = 0;  // position of the "movi" list's type code
  uint32_t FMaxFrame = 0;
  QString FError;
};

// Reads the frames of a file written as above (or any AVI file whose video stream is
// uncompressed 24- or 32-bit pixels, or Motion-JPEG). Every chunk size is checked against the file, so a cut or foreign file gives
// an error instead of garbage.
class VideoReader {
 public:
  uint32_t Open(const QString& fileName);
  void Close();
  bool IsOpen() const { return FOpen; }
  const VideoStreamInfo& Info() const { return FInfo; }
  int FrameCount() const { return int(FFrames.size()); }
  // The frame at index (0-based), decoded; a null image and an error code when it cannot be.
  QImage Frame(int index, uint32_t* error = nullptr);
  QString LastError() const { return FError; }

 private:
  uint32_t Fail(uint32_t code, const QString& reason);
  struct Entry {
    qint64 Offset;
    uint32_t Size;
  };
  // The picture of an uncompressed frame; null when the data is too short for it.
  QImage RawFrame(const QByteArray& data) const;
  QFile FFile;
  VideoStreamInfo FInfo;
  QVector<Entry> FFrames;
  bool FTopDown = false;  // uncompressed rows stored top row first
  bool FOpen = false;
  QString FError;
};

// "AVI Error: " with the code as eight hexadecimal digits.
QString VideoErrorText(uint32_t code);

}  // namespace ui
