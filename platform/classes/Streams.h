#pragma once
// Byte streams: the abstract TStream, memory, file and string streams.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ClassesErrors.h"

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
 public:
  virtual ~TStream() = default;

  // Raw transfer: return the number of bytes moved (may be fewer than asked).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize);
  // True when bytes already written can be written again at their place (Seek, then Write):
  // a pipe or a socket only appends.
  virtual bool CanSeek() { return false; }

  // All or nothing: EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source (0: the whole source from its start); returns the count.
  int64_t CopyFrom(TStream& source, int64_t count);

  uint8_t ReadByte();
  void WriteByte(uint8_t b) { WriteBuffer(&b, 1); }
};

// A growable block of memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t newSize) override;
  bool CanSeek() override { return true; }

  uint8_t* Memory() { return data_.data(); }
  const uint8_t* Memory() const { return data_.data(); }
  std::string_view View() const {
    return std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size());
  }
  void Clear();
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<uint8_t> data_;
  int64_t pos_ = 0;
};

// A string held in memory; DataString() is the whole content.
class TStringStream : public TStream {
 public:
  explicit TStringStream(std::string data = {}) : data_(std::move(data)) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t newSize) override;
  bool CanSeek() override { return true; }
  const std::string& DataString() const { return data_; }

 private:
  std::string data_;
  int64_t pos_ = 0;
};

// File open modes of the class library. Share modes are accepted for source compatibility;
// on this platform they are not enforced.
enum : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFFFF,
};

// The bytes of another stream from a fixed offset on, as a stream of its own (empty, unless
// given the size of what it already holds): what is written to it goes straight to the other
// stream. Bytes that lie past its own
// end in the other stream are not its content. The other stream must be able to seek when this
// one is read or moved back; sequential writes need no seek.
class TOffsetStream : public TStream {
 public:
  // The first size bytes from offset on are its content already (a payload to be read).
  TOffsetStream(TStream& target, int64_t offset, int64_t size = 0)
      : target_(target), offset_(offset), size_(size), at_(-1) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return size_; }
  // Growing writes zeros, so that the new bytes are zero whatever the other stream held there.
  void SetSize(int64_t newSize) override;
  bool CanSeek() override { return target_.CanSeek(); }

 private:
  void Place();  // the other stream at this one's position
  void ZeroFill(int64_t end);

  TStream& target_;
  int64_t offset_;
  int64_t pos_ = 0;
  int64_t size_;
  int64_t at_;  // where the other stream stands, relative to offset_ (-1: not known)
};

// A file on disk. Failing to create raises EFCreateError "Cannot create file "<name>". <reason>",
// failing to open EFOpenError "Cannot open file "<name>". <reason>".
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;
  bool CanSeek() override { return seekable_; }
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  int fd_ = -1;
  bool seekable_ = false;  // a regular file, not a pipe or a terminal
};
