#include <algorithm>
#include <cstring>

#include "Collection.h"
#include "Cp1251.h"
#include "Filer.h"
#include "FreeLink.h"
#include "ScopeGuard.h"
#include "Utf8.h"

namespace {

std::string OffsetText(int64_t offset) {
  return " (at offset " + std::to_string(offset) + ")";
}

// One more level of nested values or components for as long as it lives.
class TNestingLevel {
 public:
  explicit TNestingLevel(int& depth) : depth_(depth) { ++depth_; }
  ~TNestingLevel() { --depth_; }
  TNestingLevel(const TNestingLevel&) = delete;
  TNestingLevel& operator=(const TNestingLevel&) = delete;
  bool Exceeds(int maxDepth) const { return depth_ > maxDepth; }

 private:
  int& depth_;
};
}  // namespace

TReader::TReader(TStream& stream, int bufSize) : TFiler(stream), bufSize_(std::max(bufSize, 16)) {
  bufStart_ = stream.Position();
  streamEnd_ = stream.Size();
  watch_ = std::make_unique<TFreeLink>([this](TComponent* gone) {
    std::replace(loaded_.begin(), loaded_.end(), gone, static_cast<TComponent*>(nullptr));
    std::replace(watched_.begin(), watched_.end(), gone, static_cast<TComponent*>(nullptr));
    created_.erase(std::remove(created_.begin(), created_.end(), gone), created_.end());
  });
}

void TReader::Watch(TComponent* c) {
  loaded_.push_back(c);
  watched_.push_back(c);
  watch_->Follow(nullptr, c);
}

TReader::~TReader() {
  // The components read stay unaware that the reader watched them.
  for (TComponent* c : watched_)
    if (c != nullptr) watch_->RemoveFreeNotification(c);
  try {
    stream_.SetPosition(Position());
  } catch (...) {
    // Nothing sensible to do in a destructor.
  }
}

void TReader::Raise(const std::string& message, int64_t offset) {
  throw EReadError(message + OffsetText(offset), offset);
}

void TReader::ReadError(const std::string& message) {
  Raise(message, valueOffset_);
}

int64_t TReader::Remaining() {
  return streamEnd_ - Position();
}

void TReader::CheckLength(int64_t length) {
  if (length < 0) Raise("Invalid length " + std::to_string(length), valueOffset_);
  if (length > Remaining())
    Raise("Length " + std::to_string(length) + " runs past the end of the stream", valueOffset_);
}

void TReader::Fill(int64_t need) {
  int64_t have = static_cast<int64_t>(buf_.size() - bufPos_);
  if (have >= need) return;
  if (need > Remaining()) Raise("Unexpected end of stream", Position());
  // Keep the unread tail, then read at least what is needed.
  buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(bufPos_));
  bufStart_ += static_cast<int64_t>(bufPos_);
  bufPos_ = 0;
  int64_t want = std::max<int64_t>(need, bufSize_);
  want = std::min<int64_t>(want, streamEnd_ - bufStart_);
  size_t old = buf_.size();
  int64_t more = want - static_cast<int64_t>(old);
  if (more <= 0) return;
  buf_.resize(old + static_cast<size_t>(more));
  stream_.SetPosition(bufStart_ + static_cast<int64_t>(old));
  int64_t got = stream_.Read(buf_.data() + old, more);
  buf_.resize(old + static_cast<size_t>(std::max<int64_t>(got, 0)));
  if (static_cast<int64_t>(buf_.size()) < need) {
    streamEnd_ = bufStart_ + static_cast<int64_t>(buf_.size());
    Raise("Unexpected end of stream", Position());
  }
}

void TReader::Read(void* buffer, int64_t count) {
  if (count <= 0) return;
  if (count > Remaining()) Raise("Unexpected end of stream", Position());
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t have = static_cast<int64_t>(buf_.size() - bufPos_);
  if (count <= have || count <= bufSize_) {
    Fill(count);
    std::memcpy(out, buf_.data() + bufPos_, static_cast<size_t>(count));
    bufPos_ += static_cast<size_t>(count);
    return;
  }
  // Large block: take what is buffered, then straight from the stream.
  std::memcpy(out, buf_.data() + bufPos_, static_cast<size_t>(have));
  int64_t pos = Position() + have;
  buf_.clear();
  bufPos_ = 0;
  bufStart_ = pos;
  stream_.SetPosition(pos);
  int64_t got = stream_.Read(out + have, count - have);
  bufStart_ += std::max<int64_t>(got, 0);
  if (got != count - have) {
    streamEnd_ = bufStart_;
    Raise("Unexpected end of stream", bufStart_);
  }
}

void TReader::SkipBytes(int64_t count) {
  if (count <= 0) return;
  if (count > Remaining()) Raise("Unexpected end of stream", Position());
  int64_t have = static_cast<int64_t>(buf_.size() - bufPos_);
  if (count <= have) {
    bufPos_ += static_cast<size_t>(count);
    return;
  }
  int64_t pos = Position() + count;
  buf_.clear();
  bufPos_ = 0;
  bufStart_ = pos;
}

TValueType TReader::NextValue() {
  Fill(1);
  uint8_t b = buf_[bufPos_];
  if (b > vaUString) Raise("Invalid value type " + std::to_string(b), Position());
  return static_cast<TValueType>(b);
}

bool TReader::EndOfList() {
  Fill(1);
  return buf_[bufPos_] == vaNull;
}

TValueType TReader::ReadValue() {
  valueOffset_ = Position();
  TValueType v = NextValue();
  ++bufPos_;
  return v;
}

void TReader::CheckValue(TValueType value) {
  int64_t at = Position();
  if (ReadValue() != value) Raise("Invalid property value", at);
}

std::string TReader::ReadStr() {
  int64_t at = Position();
  uint8_t n = 0;
  Read(&n, 1);
  std::string s(n, '\0');
  if (n > 0 && n > Remaining()) Raise("Unexpected end of stream", at);
  Read(s.data(), n);
  return s;
}

void TReader::ReadSignature() {
  int64_t at = Position();
  char sig[4] = {};
  if (Remaining() < 4) Raise("Invalid stream format", at);
  Read(sig, 4);
  if (std::memcmp(sig, "TPF0", 4) != 0) Raise("Invalid stream format", at);
}

int32_t TReader::ReadInteger() {
  int64_t at = Position();
  TValueType t = ReadValue();
  switch (t) {
    case vaInt8: {
      int8_t v;
      Read(&v, 1);
      return v;
    }
    case vaInt16: {
      int16_t v;
      Read(&v, 2);
      return v;
    }
    case vaInt32: {
      int32_t v;
      Read(&v, 4);
      return v;
    }
    default:
      Raise("Invalid property value", at);
  }
}

int64_t TReader::ReadInt64() {
  int64_t at = Position();
  if (NextValue() == vaInt64) {
    ReadValue();
    int64_t v;
    Read(&v, 8);
    return v;
  }
  if (NextValue() >= vaInt8 && NextValue() <= vaInt32) return ReadInteger();
  ReadValue();
  Raise("Invalid property value", at);
}

bool TReader::ReadBoolean() {
  int64_t at = Position();
  TValueType t = ReadValue();
  if (t == vaTrue) return true;
  if (t == vaFalse) return false;
  Raise("Invalid property value", at);
}

long double TReader::ReadFloat() {
  int64_t at = Position();
  switch (NextValue()) {
    case vaExtended: {
      ReadValue();
      uint8_t b[10];
      Read(b, 10);
      return BytesToExtended(b);
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
      return static_cast<long double>(ReadInt64());
    case vaSingle:
      return ReadSingle();
    case vaCurrency:
      return ReadCurrency();
    case vaDate:
      return ReadDate();
    default:
      ReadValue();
      Raise("Invalid property value", at);
  }
}

template <class T>
T TReader::ReadTagged(TValueType tag) {
  int64_t at = Position();
  if (ReadValue() != tag) Raise("Invalid property value", at);
  T v;
  Read(&v, sizeof v);
  return v;
}

float TReader::ReadSingle() {
  return ReadTagged<float>(vaSingle);
}

long double TReader::ReadCurrency() {
  return static_cast<long double>(ReadTagged<int64_t>(vaCurrency)) / 10000.0L;
}

double TReader::ReadDate() {
  return ReadTagged<double>(vaDate);
}

std::string TReader::ReadString() {
  int64_t at = Position();
  TValueType t = ReadValue();
  switch (static_cast<uint8_t>(t)) {
    case vaString: {
      uint8_t n;
      Read(&n, 1);
      CheckLength(n);
      std::string s(n, '\0');
      Read(s.data(), n);
      return Cp1251ToUtf8(s);
    }
    case vaLString:
    case vaUTF8String: {
      int32_t n;
      Read(&n, 4);
      CheckLength(n);
      std::string s(static_cast<size_t>(n), '\0');
      Read(s.data(), n);
      return t == vaLString ? Cp1251ToUtf8(s) : s;
    }
    case vaWString:
    case vaUString: {
      int32_t n;
      Read(&n, 4);
      if (n < 0) Raise("Invalid length " + std::to_string(n), at);
      CheckLength(int64_t{n} * 2);
      std::u16string w(static_cast<size_t>(n), u'\0');
      for (int32_t i = 0; i < n; ++i) {
        uint8_t b[2];
        Read(b, 2);
        w[static_cast<size_t>(i)] = static_cast<char16_t>(b[0] | (b[1] << 8));
      }
      return kiv_text::Utf16ToUtf8(w);
    }
    default:
      Raise("Invalid property value", at);
  }
}

std::string TReader::ReadIdent() {
  int64_t at = Position();
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      Raise("Invalid property value", at);
  }
}

uint64_t TReader::ReadSet(const TEnumInfo& info) {
  int64_t at = Position();
  if (ReadValue() != vaSet) Raise("Invalid property value", at);
  uint64_t mask = 0;
  std::string bad;
  for (;;) {
    std::string s = ReadStr();
    if (s.empty()) break;
    int v = info.Value(s);
    if (v < 0 || v >= 64)
      bad = s;
    else
      mask |= uint64_t{1} << v;
  }
  if (!bad.empty()) Raise("Invalid property element: " + bad, at);
  return mask;
}

void TReader::SkipSetBody() {
  for (;;)
    if (ReadStr().empty()) break;
}

void TReader::SkipProperty() {
  ReadStr();
  SkipValue();
}

void TReader::SkipValue() {
  int64_t at = Position();
  TNestingLevel level(depth_);
  if (level.Exceeds(kMaxDepth)) Raise("Values nested too deeply", at);
  TValueType t = ReadValue();
  switch (static_cast<uint8_t>(t)) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      break;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case vaInt8:
      SkipBytes(1);
      break;
    case vaInt16:
      SkipBytes(2);
      break;
    case vaInt32:
    case vaSingle:
      SkipBytes(4);
      break;
    case vaInt64:
    case vaCurrency:
    case vaDate:
      SkipBytes(8);
      break;
    case vaExtended:
      SkipBytes(10);
      break;
    case vaString:
    case vaIdent: {
      uint8_t n;
      Read(&n, 1);
      SkipBytes(n);
      break;
    }
    case vaLString:
    case vaUTF8String:
    case vaBinary: {
      int32_t n;
      Read(&n, 4);
      CheckLength(n);
      SkipBytes(n);
      break;
    }
    case vaWString:
    case vaUString: {
      int32_t n;
      Read(&n, 4);
      if (n < 0) Raise("Invalid length " + std::to_string(n), at);
      CheckLength(int64_t{n} * 2);
      SkipBytes(int64_t{n} * 2);
      break;
    }
    case vaSet:
      SkipSetBody();
      break;
    case vaCollection:
      while (!EndOfList()) {
        if (NextValue() >= vaInt8 && NextValue() <= vaInt32) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) SkipProperty();
        ReadListEnd();
      }
      ReadListEnd();
      break;
    default:
      Raise("Invalid value type " + std::to_string(static_cast<int>(t)), at);
  }
}

// ---------------------------------------------------------------------------------------------

bool TReader::Error(const std::string& message) {
  bool handled = false;
  if (OnError) OnError(*this, message, handled);
  return handled;
}

bool TReader::PropertyProblem(const std::string& message) {
  return Error(message);
}

std::string TReader::CurrentObjectName() const {
  return objectName_;
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& /*write*/,
                             bool /*hasData*/) {
  if (propFound_ || !read || !SameText(name, propName_)) return;
  propFound_ = true;
  read(*this);
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& read,
                                   const TStreamProc& /*write*/, bool /*hasData*/) {
  if (propFound_ || !read || !SameText(name, propName_)) return;
  propFound_ = true;
  int64_t at = Position();
  if (ReadValue() != vaBinary) Raise("Invalid property value", at);
  int32_t n;
  Read(&n, 4);
  CheckLength(n);
  if (!stream_.CanSeek()) {
    TMemoryStream ms;
    ms.SetSize(n);
    Read(ms.Memory(), n);
    ms.SetPosition(0);
    read(ms);
    return;
  }
  // The payload is read where it lies instead of being copied out first: a chart file is
  // mostly point data, and a load reads it twice (once only to check it).
  const int64_t payload = Position();
  buf_.clear();
  bufPos_ = 0;
  bufStart_ = payload + n;
  TOffsetStream window(stream_, payload, n);
  read(window);
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo& prop) {
  int64_t at = Position();
  std::string where = (objectName_.empty() ? std::string() : objectName_ + ".") + propPath_;
  auto invalid = [&](const std::string& why) {
    std::string msg = "Error reading " + where + ": " + why;
    if (!PropertyProblem(msg)) Raise(msg, at);
  };
  // A value of the wrong type is passed over before it is reported.
  auto rejectValue = [&] {
    SkipValue();
    invalid("Invalid property value");
  };
  TValueType t = NextValue();
  bool readOnly = false;
  switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Color:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
      readOnly = !prop.SetOrd;
      break;
    case TPropKind::Float:
      readOnly = !prop.SetFloat;
      break;
    case TPropKind::String:
      readOnly = !prop.SetStr;
      break;
    case TPropKind::Component:
      readOnly = !prop.SetObj;
      break;
    default:
      break;
  }
  if (readOnly) {
    SkipValue();
    invalid("Property " + prop.Name + " is read-only");
    return;
  }
  switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Color: {
      int64_t v = 0;
      if (t >= vaInt8 && t <= vaInt32) {
        v = ReadInteger();
      } else if (t == vaInt64) {
        v = ReadInt64();
      } else if (t == vaIdent) {
        std::string ident = ReadIdent();
        if (prop.Idents == nullptr || !prop.Idents->ToInt(ident, v)) {
          invalid("Invalid property value " + ident);
          return;
        }
      } else {
        return rejectValue();
      }
      prop.SetOrd(instance, v);
      return;
    }
    case TPropKind::Enumeration: {
      if (t != vaIdent) return rejectValue();
      std::string ident = ReadIdent();
      int v = prop.Enum->Value(ident);
      if (v < 0) {
        invalid("Invalid property value " + ident);
        return;
      }
      prop.SetOrd(instance, v);
      return;
    }
    case TPropKind::Set: {
      if (t != vaSet) return rejectValue();
      ReadValue();
      uint64_t mask = 0;
      std::string bad;
      for (;;) {
        std::string s = ReadStr();
        if (s.empty()) break;
        int v = prop.Enum->Value(s);
        if (v < 0 || v >= 64)
          bad = s;
        else
          mask |= uint64_t{1} << v;
      }
      if (!bad.empty()) {
        invalid("Invalid property element " + bad);
        return;
      }
      prop.SetOrd(instance, static_cast<int64_t>(mask));
      return;
    }
    case TPropKind::Boolean: {
      if (t != vaTrue && t != vaFalse) return rejectValue();
      prop.SetOrd(instance, ReadBoolean() ? 1 : 0);
      return;
    }
    case TPropKind::Float: {
      bool numeric =
          (t >= vaInt8 && t <= vaExtended) || t == vaSingle || t == vaCurrency || t == vaDate || t == vaInt64;
      if (!numeric) return rejectValue();
      prop.SetFloat(instance, ReadFloat());
      return;
    }
    case TPropKind::String: {
      bool str = t == vaString || t == vaLString || t == vaWString || t == vaUTF8String ||
                 static_cast<uint8_t>(t) == vaUString;
      if (!str) return rejectValue();
      prop.SetStr(instance, ReadString());
      return;
    }
    case TPropKind::Method: {
      if (t != vaIdent && t != vaNil) return rejectValue();
      std::string name = ReadIdent();
      // Handlers that cannot be bound are accepted silently.
      if (prop.SetStr) prop.SetStr(instance, name == "nil" ? std::string() : name);
      return;
    }
    case TPropKind::Component:
    case TPropKind::Class: {
      if (t == vaCollection && prop.Kind == TPropKind::Class) {
        auto* coll = dynamic_cast<TCollection*>(prop.GetObj(instance));
        if (coll == nullptr) return rejectValue();
        ReadValue();
        ReadCollection(coll);
        return;
      }
      if (t == vaNil) {
        ReadValue();
        if (prop.Kind == TPropKind::Component && prop.SetObj) prop.SetObj(instance, nullptr);
        return;
      }
      if (t == vaIdent && prop.SetObj) {
        std::string name = ReadIdent();
        fixups_.push_back(Fixup{instance, &prop, name, at, loaded_.empty() ? 0 : loaded_.size() - 1});
        return;
      }
      SkipValue();
      invalid("Invalid property value");
      return;
    }
  }
}

namespace {
bool NoLongerPublished(const TPersistent* obj, std::string_view name) {
  const auto& hidden = obj->ClassType()->UnpublishedProperties();
  return std::any_of(hidden.begin(), hidden.end(), [&](const TPropInfo* q) { return SameText(q->Name, name); });
}
}  // namespace

void TReader::ReadProperty(TPersistent* instance) {
  int64_t at = Position();
  std::string name = ReadStr();
  if (name.empty()) Raise("Invalid property name", at);
  std::string savedPath = propPath_;
  propPath_ = name;
  struct Restore {
    std::string& p;
    std::string v;
    ~Restore() { p = v; }
  } restore{propPath_, savedPath};

  TPersistent* obj = instance;
  size_t start = 0;
  std::string last;
  for (;;) {
    size_t dot = name.find('.', start);
    if (dot == std::string::npos) {
      last = name.substr(start);
      break;
    }
    std::string part = name.substr(start, dot - start);
    const TPropInfo* p = obj->ClassType()->FindProperty(part);
    TPersistent* sub = nullptr;
    if (p != nullptr && p->Kind == TPropKind::Class && p->GetObj) sub = p->GetObj(obj);
    if (sub == nullptr) {
      // Inside a property the class no longer publishes: files written before hold it.
      if (p == nullptr && NoLongerPublished(obj, part)) {
        SkipValue();
        return;
      }
      obj = nullptr;
      break;
    }
    obj = sub;
    start = dot + 1;
  }
  std::string where = (objectName_.empty() ? std::string() : objectName_ + ".") + name;
  try {
    if (obj != nullptr) {
      const TPropInfo* p = obj->ClassType()->FindProperty(last);
      if (p != nullptr) {
        ReadPropValue(obj, *p);
        return;
      }
      std::string savedName = propName_;
      bool savedFound = propFound_;
      propName_ = last;
      propFound_ = false;
      obj->DefineProperties(*this);
      bool found = propFound_;
      propName_ = savedName;
      propFound_ = savedFound;
      if (found) return;
      // A property the class has but no longer publishes: files written before hold it.
      if (NoLongerPublished(obj, last)) {
        SkipValue();
        return;
      }
    }
  } catch (const EClassNotFound& e) {
    // From a custom property's reader (a list of items named by class): add where it was.
    if (e.Offset >= 0) throw;
    throw EClassNotFound(std::string(e.what()) + OffsetText(at), at);
  } catch (const EFilerError& e) {
    if (e.Offset >= 0) throw;
    Raise("Error reading " + where + ": " + e.what(), at);
  } catch (const std::exception& e) {
    Raise("Error reading " + where + ": " + e.what(), at);
  }
  std::string msg = "Error reading " + where + ": Property " + (obj ? last : name) + " does not exist";
  if (!PropertyProblem(msg)) Raise(msg, at);
  SkipValue();
}

void TReader::ReadProperties(TPersistent* instance) {
  while (!EndOfList()) ReadProperty(instance);
}

void TReader::ReadCollection(TCollection* collection) {
  TNestingLevel level(depth_);
  if (level.Exceeds(kMaxDepth)) Raise("Values nested too deeply", Position());
  struct EndUpdate {
    TCollection* c;
    ~EndUpdate() { c->EndUpdate(); }
  } endUpdate{collection};
  collection->BeginUpdate();
  collection->Clear();
  std::string savedPath = propPath_;
  while (!EndOfList()) {
    if (NextValue() >= vaInt8 && NextValue() <= vaInt32) ReadInteger();  // order value, unused
    ReadListBegin();
    TCollectionItem* item = nullptr;
    try {
      item = collection->Add();
    } catch (const std::exception& e) {
      Raise(e.what(), valueOffset_);
    }
    while (!EndOfList()) ReadProperty(item);
    ReadListEnd();
  }
  ReadListEnd();
}

void TReader::ReadPrefix(uint8_t& flags, int& childPos) {
  flags = 0;
  childPos = 0;
  Fill(1);
  uint8_t b = buf_[bufPos_];
  if ((b & 0xF0) == 0xF0) {
    ++bufPos_;
    flags = b & 0x0F;
    if (flags & ffChildPos) childPos = ReadInteger();
  }
}

void TReader::ReadData(TComponent* instance) {
  std::string savedName = objectName_;
  objectName_ = instance->Name().empty() ? instance->ClassName() : instance->Name();
  ReadProperties(instance);
  ReadListEnd();
  objectName_ = savedName;
  auto restoreParent = sysutils::ScopedAssign(parent_, instance);
  auto restoreOwner = sysutils::ScopedAssign(owner_, owner_ != nullptr ? owner_ : root_);
  while (!EndOfList()) ReadComponent(nullptr);
  ReadListEnd();
}

void TReader::DropFrom(size_t index) {
  // Deletes what was read from loaded_[index] on, newest first (children before parents).
  fixups_.erase(
      std::remove_if(fixups_.begin(), fixups_.end(), [&](const Fixup& f) { return f.component >= index; }),
      fixups_.end());
  while (loaded_.size() > index) {
    TComponent* c = loaded_.back();
    loaded_.pop_back();
    if (c == nullptr) continue;
    if (std::find(created_.begin(), created_.end(), c) != created_.end()) {
      created_.erase(std::remove(created_.begin(), created_.end(), c), created_.end());
      delete c;
    } else {
      c->ClearState(csLoading | csReading);
    }
  }
}

TComponent* TReader::ReadComponent(TComponent* component) {
  int64_t at = Position();
  TNestingLevel level(depth_);
  if (level.Exceeds(kMaxDepth)) Raise("Components nested too deeply", at);

  uint8_t flags;
  int childPos;
  ReadPrefix(flags, childPos);
  std::string className = ReadStr();
  std::string name = ReadStr();
  if (className.empty()) Raise("Invalid class name", at);

  size_t mark = loaded_.size();
  TComponent* c = component;
  if (c == nullptr && (flags & ffInherited) && owner_ != nullptr) {
    c = owner_->FindComponent(name);
    // An inherited entry names a component that exists before this read; one read twice
    // is a duplicate.
    if (c != nullptr && std::find(loaded_.begin(), loaded_.end(), c) != loaded_.end())
      Raise("A component named " + name + " already exists", at);
  }
  if (c == nullptr) {
    const TClassInfo* cls = GetClass(className);
    if (cls == nullptr) throw EClassNotFound("Class " + className + " not found" + OffsetText(at), at);
    if (!cls->InheritsFrom(TComponent::StaticClass())) Raise(className + " is not a component class", at);
    if (cls->NewComponent == nullptr) Raise("Cannot create an instance of " + className, at);
    try {
      c = cls->NewComponent(owner_);
    } catch (const EFilerError&) {
      throw;
    } catch (const std::exception& e) {
      Raise("Error creating " + className + ": " + e.what(), at);
    }
    created_.push_back(c);
  }
  Watch(c);
  sysutils::ScopeGuard dropOnFailure([this, mark] { DropFrom(mark); });
  c->SetState(csLoading | csReading);
  if (!name.empty() && !(flags & ffInherited)) {
    try {
      c->SetName(name);
    } catch (const std::exception& e) {
      Raise(e.what(), at);
    }
  }
  if (c->HasParent() && parent_ != nullptr) c->SetParentComponent(parent_);
  if ((flags & ffChildPos) && parent_ != nullptr) parent_->SetChildOrder(c, childPos);
  c->ReadState(*this);
  const bool alive = loaded_[mark] == c;
  if (alive) c->ClearState(csReading);
  dropOnFailure.Dismiss();
  return alive ? c : nullptr;
}

TComponent* TReader::FindReference(const std::string& name) const {
  TComponent* root = lookupRoot_ != nullptr ? lookupRoot_ : root_;
  if (root == nullptr) return nullptr;
  if (SameText(name, "Owner")) return root;
  size_t dot = name.find('.');
  if (dot == std::string::npos) {
    if (TComponent* c = root->FindComponent(name)) return c;
    if (!root->Name().empty() && SameText(root->Name(), name)) return root;
    return nullptr;
  }
  std::string first = name.substr(0, dot), rest = name.substr(dot + 1);
  TComponent* base = nullptr;
  if (!root->Name().empty() && SameText(root->Name(), first))
    base = root;
  else
    base = root->FindComponent(first);
  if (base == nullptr) return nullptr;
  if (SameText(rest, "Owner")) return base;
  return base->FindComponent(rest);
}

void TReader::FixupReferences() {
  std::vector<Fixup> fixups;
  fixups.swap(fixups_);
  for (const Fixup& f : fixups) {
    // A component freed during the read takes its references with it.
    if (f.component < loaded_.size() && loaded_[f.component] == nullptr) continue;
    TComponent* c = FindReference(f.name);
    std::string msg;
    if (c == nullptr) {
      msg = "Unresolved reference to " + f.name;
    } else {
      try {
        f.prop->SetObj(f.instance, c);
        continue;
      } catch (const std::exception& e) {
        msg = "Error reading " + f.prop->Name + ": " + e.what();
      }
    }
    if (!PropertyProblem(msg)) Raise(msg, f.offset);
  }
}

void TReader::DoLoaded() {
  std::vector<TComponent*> loaded;
  loaded.swap(loaded_);
  created_.clear();
  for (TComponent* c : loaded)
    if (c != nullptr) c->Loaded();
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
  ReadSignature();
  int64_t at = Position();
  uint8_t flags;
  int childPos;
  ReadPrefix(flags, childPos);
  std::string className = ReadStr();
  std::string name = ReadStr();
  if (className.empty()) Raise("Invalid class name", at);
  bool created = false;
  if (root == nullptr) {
    const TClassInfo* cls = GetClass(className);
    if (cls == nullptr) throw EClassNotFound("Class " + className + " not found" + OffsetText(at), at);
    if (!cls->InheritsFrom(TComponent::StaticClass()) || cls->NewComponent == nullptr)
      Raise("Cannot create an instance of " + className, at);
    root = cls->NewComponent(nullptr);
    created = true;
  }
  root_ = root;
  lookupRoot_ = root;
  owner_ = root;
  parent_ = root;
  // On failure what was read completely stays (the caller may use it); nothing is Loaded().
  sysutils::ScopeGuard abandon([this, root, created] {
    fixups_.clear();
    for (TComponent* c : loaded_)
      if (c != nullptr) c->ClearState(csLoading | csReading);
    loaded_.clear();
    created_.clear();
    if (created) delete root;
  });
  root->SetState(csLoading | csReading);
  if (!name.empty()) {
    try {
      root->SetName(name);
    } catch (const std::exception& e) {
      Raise(e.what(), at);
    }
  }
  Watch(root);
  root->ReadState(*this);
  root->ClearState(csReading);
  FixupReferences();
  abandon.Dismiss();
  DoLoaded();
  return root;
}

TComponent* ReadComponent(TStream& stream, TComponent* root, const TReaderError& onError) {
  TReader r(stream);
  r.OnError = onError;
  return r.ReadRootComponent(root);
}
