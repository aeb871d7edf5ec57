#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Collection.h"
#include "Cp1251.h"
#include "Filer.h"
#include "ScopeGuard.h"
#include "Utf8.h"

namespace {
// Windows-1251 form of a UTF-8 text; false when some character has no byte there.
bool ToCp1251(std::string_view utf8, std::string& out) {
  return Utf8ToCp1251(utf8, out);
}

// A newly constructed object of the class being written (or its sub-object at the same path):
// a value at the declared default is still written when construction gives another, or loading
// would bring back the constructed value instead of the one saved. Kept per writer, since a
// property's custom data may be written by a writer of its own in the middle.
struct TFreshObject {
  const TWriter* Writer = nullptr;
  TPersistent* Object = nullptr;
};
thread_local TFreshObject tFresh;

TPersistent* FreshFor(const TWriter* writer, TPersistent* instance) {
  if (tFresh.Writer != writer || tFresh.Object == nullptr) return nullptr;
  return tFresh.Object->ClassType() == instance->ClassType() ? tFresh.Object : nullptr;
}

bool SameAsFresh(TPersistent* instance, TPersistent* fresh, const TPropInfo& prop) {
  if (fresh == nullptr) return true;
  try {
    switch (prop.Kind) {
      case TPropKind::Integer:
      case TPropKind::Enumeration:
      case TPropKind::Set:
      case TPropKind::Boolean:
        return prop.GetOrd(instance) == prop.GetOrd(fresh);
      case TPropKind::Color:
        return static_cast<int32_t>(prop.GetOrd(instance)) == static_cast<int32_t>(prop.GetOrd(fresh));
      case TPropKind::Float: {
        const long double v = prop.GetFloat(instance), f = prop.GetFloat(fresh);
        return (v == f && std::signbit(v) == std::signbit(f)) || (std::isnan(v) && std::isnan(f));
      }
      case TPropKind::String:
        return prop.GetStr(instance) == prop.GetStr(fresh);
      default:
        return true;
    }
  } catch (const std::exception&) {
    return true;  // the fresh object cannot answer: the declared default decides alone
  }
}

// A value its predicate leaves out as the run-time default, while a new object has another
// value that the predicate would store: the run-time default is not what construction gives,
// so the value must be written to come back.
bool StoredAgainstFresh(TPersistent* instance, TPersistent* fresh, const TPropInfo& prop) {
  if (fresh == nullptr || !prop.StoredFn || prop.Kind == TPropKind::Class) return false;
  try {
    return prop.StoredFn(fresh) && !SameAsFresh(instance, fresh, prop);
  } catch (const std::exception&) {
    return false;
  }
}

// The sub-object of the fresh object that stands where `sub` stands, or null.
TPersistent* FreshSub(TPersistent* fresh, const TPropInfo& prop, const TPersistent* sub) {
  if (fresh == nullptr) return nullptr;
  TPersistent* f = nullptr;
  try {
    f = prop.GetObj(fresh);
  } catch (const std::exception&) {
    return nullptr;
  }
  return f != nullptr && f->ClassType() == sub->ClassType() ? f : nullptr;
}
}  // namespace

TWriter::TWriter(TStream& stream, int bufSize) : TFiler(stream), bufSize_(std::max(bufSize, 16)) {
  flushed_ = stream.Position();
  buf_.reserve(static_cast<size_t>(bufSize_));
}

TWriter::~TWriter() {
  try {
    FlushBuffer();
  } catch (...) {
    // A destructor must not throw; a failed flush was already reported by the caller's
    // explicit FlushBuffer, or the stream is gone with the error.
  }
}

void TWriter::FlushBuffer() {
  if (buf_.empty()) return;
  stream_.WriteBuffer(buf_.data(), static_cast<int64_t>(buf_.size()));
  flushed_ += static_cast<int64_t>(buf_.size());
  buf_.clear();
}

int64_t TWriter::Position() const {
  return flushed_ + static_cast<int64_t>(buf_.size());
}

void TWriter::Write(const void* buffer, int64_t count) {
  if (count <= 0) return;
  auto* p = static_cast<const uint8_t*>(buffer);
  if (static_cast<int64_t>(buf_.size()) + count > bufSize_) {
    FlushBuffer();
    if (count >= bufSize_) {
      stream_.WriteBuffer(p, count);
      flushed_ += count;
      return;
    }
  }
  buf_.insert(buf_.end(), p, p + count);
}

void TWriter::WriteValue(TValueType value) {
  uint8_t b = value;
  Write(&b, 1);
}

void TWriter::WriteSignature() {
  Write("TPF0", 4);
}

void TWriter::WriteStr(std::string_view s) {
  if (s.size() > 255)
    throw EWriteError("Name too long for the stream: " + std::string(s.substr(0, 64)) + "...");
  uint8_t n = static_cast<uint8_t>(s.size());
  Write(&n, 1);
  Write(s.data(), static_cast<int64_t>(s.size()));
}

void TWriter::WritePropName(std::string_view name) {
  WriteStr(propPath_ + std::string(name));
}

void TWriter::WriteInteger(int64_t value) {
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteValue(vaInt8);
    int8_t v = static_cast<int8_t>(value);
    Write(&v, 1);
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteValue(vaInt16);
    int16_t v = static_cast<int16_t>(value);
    Write(&v, 2);
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteValue(vaInt32);
    int32_t v = static_cast<int32_t>(value);
    Write(&v, 4);
  } else {
    WriteValue(vaInt64);
    Write(&value, 8);
  }
}

void TWriter::WriteBoolean(bool value) {
  WriteValue(value ? vaTrue : vaFalse);
}

void TWriter::WriteFloat(long double value) {
  uint8_t b[10];
  ExtendedToBytes(value, b);
  WriteValue(vaExtended);
  Write(b, 10);
}

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  Write(&value, 4);
}

void TWriter::WriteCurrency(long double value) {
  long double scaled = std::nearbyint(value * 10000.0L);
  int64_t v = 0;
  if (scaled >= -0x1p63L && scaled < 0x1p63L)
    v = static_cast<int64_t>(scaled);
  else
    throw EWriteError("Currency value out of range");
  WriteValue(vaCurrency);
  Write(&v, 8);
}

void TWriter::WriteDate(double value) {
  WriteValue(vaDate);
  Write(&value, 8);
}

void TWriter::WriteString(std::string_view utf8) {
  std::string ansi;
  if (!ToCp1251(utf8, ansi)) {
    WriteUTF8String(utf8);
    return;
  }
  if (ansi.size() <= 255) {
    WriteValue(vaString);
    uint8_t n = static_cast<uint8_t>(ansi.size());
    Write(&n, 1);
  } else {
    if (ansi.size() > static_cast<size_t>(INT32_MAX)) throw EWriteError("String too long for the stream");
    WriteValue(vaLString);
    int32_t n = static_cast<int32_t>(ansi.size());
    Write(&n, 4);
  }
  Write(ansi.data(), static_cast<int64_t>(ansi.size()));
}

void TWriter::WriteUTF8String(std::string_view utf8) {
  if (utf8.size() > static_cast<size_t>(INT32_MAX)) throw EWriteError("String too long for the stream");
  WriteValue(vaUTF8String);
  int32_t n = static_cast<int32_t>(utf8.size());
  Write(&n, 4);
  Write(utf8.data(), n);
}

void TWriter::WriteWideString(std::string_view utf8) {
  std::u16string w = kiv_text::Utf8ToUtf16(utf8);
  if (w.size() > static_cast<size_t>(INT32_MAX / 2)) throw EWriteError("String too long for the stream");
  WriteValue(vaWString);
  int32_t n = static_cast<int32_t>(w.size());
  Write(&n, 4);
  for (char16_t c : w) {
    uint8_t b[2] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
    Write(b, 2);
  }
}

void TWriter::WriteIdent(std::string_view ident) {
  if (SameText(ident, "False"))
    WriteValue(vaFalse);
  else if (SameText(ident, "True"))
    WriteValue(vaTrue);
  else if (SameText(ident, "Null"))
    WriteValue(vaNull);
  else if (SameText(ident, "nil"))
    WriteValue(vaNil);
  else {
    WriteValue(vaIdent);
    WriteStr(ident);
  }
}

void TWriter::WriteSet(uint64_t mask, const TEnumInfo& info) {
  WriteValue(vaSet);
  for (int i = 0; i < info.Count() && i < 64; ++i)
    if (mask & (uint64_t{1} << i)) WriteStr(info.Names[static_cast<size_t>(i)]);
  WriteStr("");
}

void TWriter::WriteBinary(const void* data, int32_t count) {
  WriteValue(vaBinary);
  Write(&count, 4);
  Write(data, count);
}

void TWriter::WritePrefix(uint8_t flags, int childPos) {
  if (flags == 0) return;
  uint8_t b = static_cast<uint8_t>(0xF0 | flags);
  Write(&b, 1);
  if (flags & ffChildPos) WriteInteger(childPos);
}

// ---------------------------------------------------------------------------------------------

void TWriter::DefineProperty(const std::string& name, const TReaderProc& /*read*/, const TWriterProc& write,
                             bool hasData) {
  if (!hasData || !write) return;
  WritePropName(name);
  write(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc& /*read*/,
                                   const TStreamProc& write, bool hasData) {
  if (!hasData || !write) return;
  WritePropName(name);
  if (!stream_.CanSeek()) {
    TMemoryStream ms;
    write(ms);
    if (ms.Size() > INT32_MAX) throw EWriteError("Binary property " + name + " is too large");
    WriteBinary(ms.Memory(), static_cast<int32_t>(ms.Size()));
    return;
  }
  // The payload goes straight to the output and its length is filled in behind it: the point
  // data of a long series is not first gathered, zeroed and copied in memory.
  WriteValue(vaBinary);
  const int32_t unknown = 0;
  Write(&unknown, 4);
  FlushBuffer();
  const int64_t start = flushed_;
  TOffsetStream payload(stream_, start);
  write(payload);
  const int64_t size = payload.Size();
  if (size > INT32_MAX) throw EWriteError("Binary property " + name + " is too large");
  const auto length = static_cast<int32_t>(size);
  stream_.Seek(start - 4, soBeginning);
  stream_.WriteBuffer(&length, 4);
  stream_.Seek(start + size, soBeginning);
  flushed_ = start + size;
}

bool TWriter::IsDefault(TPersistent* instance, const TPropInfo& prop) const {
  switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
      return prop.HasDefault && prop.GetOrd(instance) == prop.OrdDefault;
    case TPropKind::Color:
      return prop.HasDefault &&
             static_cast<int32_t>(prop.GetOrd(instance)) == static_cast<int32_t>(prop.OrdDefault);
    case TPropKind::Float: {
      if (!prop.HasDefault) return false;
      long double v = prop.GetFloat(instance);
      return v == prop.FloatDefault && std::signbit(v) == std::signbit(prop.FloatDefault);
    }
    case TPropKind::String:
      return prop.HasDefault && prop.GetStr(instance) == prop.StrDefault;
    case TPropKind::Method:
      return prop.GetStr(instance).empty();
    case TPropKind::Component:
      return prop.GetObj(instance) == nullptr;
    case TPropKind::Class:
      return false;
  }
  return false;
}

std::string TWriter::ComponentRefName(TComponent* c) const {
  TComponent* lookup = lookupRoot_ != nullptr ? lookupRoot_ : root_;
  if (c->Owner() == lookup && lookup != nullptr) return c->Name();
  if (c == lookup) return "Owner";
  if (c->Owner() != nullptr && !c->Owner()->Name().empty() && !c->Name().empty())
    return c->Owner()->Name() + "." + c->Name();
  if (!c->Name().empty()) return c->Name() + ".Owner";
  return {};
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo& prop) {
  switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Color: {
      int64_t v = prop.GetOrd(instance);
      if (prop.Kind == TPropKind::Color) v = static_cast<int32_t>(v);
      std::string ident;
      WritePropName(prop.Name);
      if (prop.Idents != nullptr && prop.Idents->ToIdent(v, ident))
        WriteIdent(ident);
      else
        WriteInteger(v);
      break;
    }
    case TPropKind::Enumeration: {
      int64_t v = prop.GetOrd(instance);
      WritePropName(prop.Name);
      const std::string& ident = prop.Enum->Name(v);
      if (ident.empty())
        WriteInteger(v);
      else
        WriteIdent(ident);
      break;
    }
    case TPropKind::Set:
      WritePropName(prop.Name);
      WriteSet(static_cast<uint64_t>(prop.GetOrd(instance)), *prop.Enum);
      break;
    case TPropKind::Boolean:
      WritePropName(prop.Name);
      WriteBoolean(prop.GetOrd(instance) != 0);
      break;
    case TPropKind::Float: {
      long double v = prop.GetFloat(instance);
      WritePropName(prop.Name);
      switch (prop.FloatKind) {
        case TFloatKind::Single:
          WriteSingle(static_cast<float>(v));
          break;
        case TFloatKind::Currency:
          WriteCurrency(v);
          break;
        case TFloatKind::DateTime:
          WriteDate(static_cast<double>(v));
          break;
        default:
          WriteFloat(v);
          break;
      }
      break;
    }
    case TPropKind::String:
      WritePropName(prop.Name);
      if (prop.Wide)
        WriteWideString(prop.GetStr(instance));
      else
        WriteString(prop.GetStr(instance));
      break;
    case TPropKind::Method:
      WritePropName(prop.Name);
      WriteIdent(prop.GetStr(instance));
      break;
    case TPropKind::Component: {
      TPersistent* o = prop.GetObj(instance);
      auto* c = dynamic_cast<TComponent*>(o);
      if (c == nullptr) break;
      std::string name = ComponentRefName(c);
      if (name.empty()) break;
      WritePropName(prop.Name);
      WriteIdent(name);
      break;
    }
    case TPropKind::Class: {
      TPersistent* o = prop.GetObj(instance);
      if (o == nullptr) break;
      if (auto* coll = dynamic_cast<TCollection*>(o)) {
        WritePropName(prop.Name);
        WriteCollection(coll);
        break;
      }
      if (auto* c = dynamic_cast<TComponent*>(o)) {
        // A component held by a class property: its own sub-component streams its
        // properties in place, any other is a reference.
        if (c->Owner() != instance) {
          std::string name = ComponentRefName(c);
          if (!name.empty()) {
            WritePropName(prop.Name);
            WriteIdent(name);
          }
          break;
        }
      }
      if (++depth_ > TReader::kMaxDepth) {
        --depth_;
        throw EWriteError("Objects nested too deeply at " + propPath_ + prop.Name);
      }
      sysutils::ScopeGuard leaveLevel([this] { --depth_; });
      auto restorePath = sysutils::ScopedAssign(propPath_, propPath_ + prop.Name + ".");
      auto restoreFresh =
          sysutils::ScopedAssign(tFresh, TFreshObject{this, FreshSub(FreshFor(this, instance), prop, o)});
      WriteProperties(o);
      break;
    }
  }
}

void TWriter::WriteProperties(TPersistent* instance) {
  TPersistent* fresh = FreshFor(this, instance);
  for (const TPropInfo* p : instance->ClassType()->Properties()) {
    if (!p->IsStored(instance) && !StoredAgainstFresh(instance, fresh, *p)) continue;
    if (p->Kind != TPropKind::Class && IsDefault(instance, *p) && SameAsFresh(instance, fresh, *p)) continue;
    WriteProperty(instance, *p);
  }
  instance->DefineProperties(*this);
}

void TWriter::WriteCollection(TCollection* collection) {
  WriteValue(vaCollection);
  if (collection != nullptr) {
    auto restorePath = sysutils::ScopedAssign(propPath_, std::string());
    auto restoreFresh = sysutils::ScopedAssign(tFresh, TFreshObject{});
    for (int i = 0; i < collection->Count(); ++i) {
      WriteListBegin();
      WriteProperties(collection->Items(i));
      WriteListEnd();
    }
  }
  WriteListEnd();
}

void TWriter::WriteData(TComponent* instance) {
  WriteProperties(instance);
  WriteListEnd();
  instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, root_);
  WriteListEnd();
}

void TWriter::WriteComponentData(TComponent* component) {
  WritePrefix(0, 0);
  WriteStr(component->ClassName());
  WriteStr(RootWithoutName && component == root_ ? std::string() : component->Name());
  component->WriteState(*this);
}

void TWriter::WriteComponent(TComponent* component) {
  if (++depth_ > TReader::kMaxDepth) {
    --depth_;
    throw EWriteError("Components nested too deeply at " + component->Name());
  }
  sysutils::ScopeGuard leaveLevel([this] { --depth_; });
  auto restorePath = sysutils::ScopedAssign(propPath_, std::string());
  component->SetState(csWriting);
  sysutils::ScopeGuard clearWriting([component] { component->ClearState(csWriting); });
  std::unique_ptr<TComponent> fresh;
  if (const TClassInfo* cls = component->ClassType(); cls->NewComponent != nullptr) {
    try {
      fresh.reset(cls->NewComponent(nullptr));
    } catch (const std::exception&) {
      fresh.reset();  // a class that cannot stand alone: its declared defaults decide
    }
  }
  auto restoreFresh = sysutils::ScopedAssign(tFresh, TFreshObject{this, fresh.get()});
  WriteComponentData(component);
}

void TWriter::WriteRootComponent(TComponent* root) {
  root_ = root;
  lookupRoot_ = root;
  WriteSignature();
  WriteComponent(root);
  FlushBuffer();
}

void WriteComponent(TStream& stream, TComponent* root) {
  TWriter w(stream);
  w.WriteRootComponent(root);
  w.FlushBuffer();
}
