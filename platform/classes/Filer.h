#pragma once
// Component streaming: the binary form (signature "TPF0" and value tags 0-20), its writer and
// reader, and the conversions between the binary and the text form ("object ... end").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Component.h"
#include "Streams.h"

class TCollection;
class TReader;
class TWriter;
class TFreeLink;

enum TValueType : uint8_t {
  vaNull = 0,  // end of a list
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,  // 80-bit
  vaString = 6,    // length byte + Windows-1251 bytes
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,   // int32 length + bytes
  vaSet = 11,      // identifiers, ended by an empty one
  vaLString = 12,  // int32 length + Windows-1251 bytes
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,  // int64, value * 10000
  vaDate = 17,      // double
  vaWString = 18,   // int32 count + UTF-16LE units
  vaInt64 = 19,
  vaUTF8String = 20,  // int32 length + UTF-8 bytes
};
constexpr uint8_t kMaxValueType = vaUTF8String;
// Free Pascal writes its Unicode strings with this tag (laid out as vaWString); read, never written.
constexpr uint8_t vaUString = 21;

// Component header prefix: a byte 0xF0 | flags before the class name.
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;
using TStreamProc = std::function<void(TStream& stream)>;
// Error event of the reader: set handled to true to skip the offending property.
using TReaderError = std::function<void(TReader& reader, const std::string& message, bool& handled)>;

class TFiler {
 public:
  explicit TFiler(TStream& stream) : stream_(stream) {}
  virtual ~TFiler() = default;
  TFiler(const TFiler&) = delete;
  TFiler& operator=(const TFiler&) = delete;

  // Custom properties, called from TPersistent::DefineProperties. The writer writes the
  // property when hasData; the reader calls read when the stream names the property.
  virtual void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                              bool hasData) = 0;
  // Binary payload framed by vaBinary and its 32-bit length; read gets a stream holding
  // exactly the payload at position 0 (a window on the input when it can seek, else a memory
  // stream), write writes the payload into a stream that starts empty (the output
  // itself behind the length when the output can seek, else a memory stream).
  virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& read,
                                    const TStreamProc& write, bool hasData) = 0;

  TStream& Stream() { return stream_; }
  TComponent* Root() const { return root_; }
  void SetRoot(TComponent* root) { root_ = root; }
  TComponent* LookupRoot() const { return lookupRoot_; }

 protected:
  TStream& stream_;
  TComponent* root_ = nullptr;
  TComponent* lookupRoot_ = nullptr;
};

class TWriter : public TFiler {
 public:
  explicit TWriter(TStream& stream, int bufSize = 4096);
  ~TWriter() override;  // flushes

  void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override;

  void WriteSignature();  // "TPF0"
  // Writes the root's header with an empty name, so that the stream loads into a component
  // of any name.
  bool RootWithoutName = false;
  // Signature, then the root with its properties and children.
  void WriteRootComponent(TComponent* root);
  void WriteComponent(TComponent* component);
  void WriteProperties(TPersistent* instance);  // published, then DefineProperties
  // Properties, end of list, children (GetChildren), end of list: the body of a component.
  void WriteData(TComponent* instance);
  void WriteProperty(TPersistent* instance, const TPropInfo& prop);
  // vaCollection, then per item a list of its properties, then the end of the list.
  void WriteCollection(TCollection* collection);

  void WriteValue(TValueType value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WritePropName(std::string_view name);  // current dotted path + name
  // Smallest of vaInt8/16/32/64 that holds the value.
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value);
  void WriteFloat(long double value);  // vaExtended
  void WriteSingle(float value);
  void WriteCurrency(long double value);  // stored as value * 10000, rounded
  void WriteDate(double value);
  // UTF-8 text: vaString/vaLString in Windows-1251 when every character fits, else vaUTF8String.
  void WriteString(std::string_view utf8);
  void WriteUTF8String(std::string_view utf8);
  void WriteWideString(std::string_view utf8);  // vaWString (UTF-16LE)
  void WriteIdent(std::string_view ident);      // vaNil/vaFalse/vaTrue for those words
  void WriteStr(std::string_view s);            // length byte + bytes (at most 255)
  void WriteSet(uint64_t mask, const TEnumInfo& info);
  void WriteBinary(const void* data, int32_t count);

  void Write(const void* buffer, int64_t count);
  void FlushBuffer();
  int64_t Position() const;

 private:
  void WriteComponentData(TComponent* component);
  void WritePrefix(uint8_t flags, int childPos);
  bool IsDefault(TPersistent* instance, const TPropInfo& prop) const;
  std::string ComponentRefName(TComponent* component) const;

  std::vector<uint8_t> buf_;
  int bufSize_;
  int64_t flushed_ = 0;  // stream position of buf_[0]
  std::string propPath_;
  int depth_ = 0;
};

class TReader : public TFiler {
 public:
  explicit TReader(TStream& stream, int bufSize = 4096);
  // Puts the stream back at the first byte not consumed by the reader.
  ~TReader() override;

  void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override;

  // EReadError "Invalid stream format" unless the next four bytes are "TPF0".
  void ReadSignature();
  // Reads the signature and the root component. With root null, a component of the stream's
  // class (which must be registered) is created without owner; otherwise the stream is read
  // into root (the stream's class name is not checked). Then references are resolved and every
  // read component gets Loaded().
  TComponent* ReadRootComponent(TComponent* root);
  // One child component (header, properties, children), created with Owner() as owner.
  TComponent* ReadComponent(TComponent* component);
  // Reads "name value" pairs into instance until the end of the list is reached.
  void ReadProperties(TPersistent* instance);
  void ReadProperty(TPersistent* instance);
  // Properties, end of list, children (created with Owner() as owner and this component as
  // parent), end of list: the body of a component.
  void ReadData(TComponent* instance);
  // The items of a collection; the vaCollection marker has already been read (ReadValue).
  // The collection is cleared first.
  void ReadCollection(TCollection* collection);

  TValueType ReadValue();
  TValueType NextValue();
  void CheckValue(TValueType value);  // EReadError "Invalid property value" on mismatch
  // True at the end of a list (a zero byte); does not consume it.
  bool EndOfList();
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }
  void SkipValue();

  int32_t ReadInteger();  // int8/16/32 tags
  int64_t ReadInt64();    // int8/16/32/64 tags
  bool ReadBoolean();
  long double ReadFloat();  // extended, or any integer, single, currency or date tag
  float ReadSingle();
  long double ReadCurrency();
  double ReadDate();
  // Any string tag, as UTF-8 (vaString/vaLString are Windows-1251).
  std::string ReadString();
  std::string ReadIdent();  // vaIdent (and vaNil/vaFalse/vaTrue as words)
  std::string ReadStr();    // length byte + bytes (property and class names)
  uint64_t ReadSet(const TEnumInfo& info);
  void Read(void* buffer, int64_t count);
  // Component header prefix (0xF0 | flags, then the child position when ffChildPos).
  void ReadPrefix(uint8_t& flags, int& childPos);

  // Stream offset of the next byte to be read.
  int64_t Position() const { return bufStart_ + static_cast<int64_t>(bufPos_); }
  // Offset where the value being read started (for messages).
  int64_t ValueOffset() const { return valueOffset_; }

  TComponent* Owner() const { return owner_; }
  void SetOwner(TComponent* owner) { owner_ = owner; }
  TComponent* Parent() const { return parent_; }
  void SetParent(TComponent* parent) { parent_ = parent; }

  // Handler of skippable problems (unknown property, bad value, read-only property, unresolved
  // reference): handled = true skips the property and reading goes on. Without a handler, or
  // when it leaves handled false, the reader raises EReadError. Damage to the stream itself
  // (truncation, unknown tag, bad length, nesting) is never skippable.
  TReaderError OnError;
  // Calls OnError; true when the problem is to be skipped. Override for other policies.
  virtual bool Error(const std::string& message);
  // Raises EReadError with the message and the current value offset.
  [[noreturn]] void ReadError(const std::string& message);

  static constexpr int kMaxDepth = 64;

 private:
  struct Fixup {
    TPersistent* instance;
    const TPropInfo* prop;
    std::string name;
    int64_t offset;
    size_t component;  // index in loaded_ of the component being read
  };
  [[noreturn]] void Raise(const std::string& message, int64_t offset);
  // The raw bytes of a fixed-size value behind the tag it must carry.
  template <class T>
  T ReadTagged(TValueType tag);
  bool PropertyProblem(const std::string& message);
  void DropFrom(size_t index);
  std::string CurrentObjectName() const;
  void Fill(int64_t need);
  int64_t Remaining();
  void CheckLength(int64_t length);
  void ReadPropValue(TPersistent* instance, const TPropInfo& prop);
  void FixupReferences();
  void DoLoaded();
  void SkipProperty();
  void SkipSetBody();
  void SkipBytes(int64_t count);
  TComponent* FindReference(const std::string& name) const;

  std::vector<uint8_t> buf_;
  size_t bufPos_ = 0;
  int64_t bufStart_ = 0;  // stream position of buf_[0]
  int bufSize_;
  int64_t streamEnd_ = -1;
  int64_t valueOffset_ = 0;
  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
  std::string propName_;  // property being looked for by DefineProperty
  bool propFound_ = false;
  std::vector<Fixup> fixups_;
  // What this read created or filled; an entry becomes null when its component is freed
  // during the read (a series replacing its function frees the one read before).
  std::vector<TComponent*> loaded_;
  std::vector<TComponent*> created_;
  std::unique_ptr<TFreeLink> watch_;
  std::vector<TComponent*> watched_;
  void Watch(TComponent* c);
  int depth_ = 0;
  std::string objectName_;
  std::string propPath_;
};

// Stream-level helpers.
// Writes the signature and the root component at the stream's position.
void WriteComponent(TStream& stream, TComponent* root);
// Reads a root component (see TReader::ReadRootComponent).
TComponent* ReadComponent(TStream& stream, TComponent* root, const TReaderError& onError = {});

// Text form <-> binary form, from the input's position to the output's position. Both raise
// EReadError / EParserError naming the offset (binary) or line (text) of the fault.
void ObjectBinaryToText(TStream& input, TStream& output);
void ObjectTextToBinary(TStream& input, TStream& output);

// Text of an 80-bit value as the text form writes it: fixed with 18 decimals when that reads
// back exactly, else the shortest exponent form that does.
std::string ExtendedToText(long double value);
// Locale-independent parse of a decimal float text (denormals and overflow included);
// false when the whole text is not a number.
bool TextToExtended(std::string_view text, long double& value);
// 10-byte little-endian 80-bit extended <-> long double.
void ExtendedToBytes(long double value, uint8_t out[10]);
long double BytesToExtended(const uint8_t in[10]);
