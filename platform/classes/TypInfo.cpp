#include "TypInfo.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "Filer.h"
#include "PropTable.h"

TEnumInfo::TEnumInfo(std::string typeName, std::initializer_list<const char*> names)
    : TypeName(std::move(typeName)) {
  for (const char* n : names) Names.emplace_back(n);
}

const std::string& TEnumInfo::Name(int64_t ordinal) const {
  static const std::string empty;
  if (ordinal < 0 || ordinal >= static_cast<int64_t>(Names.size())) return empty;
  return Names[static_cast<size_t>(ordinal)];
}

int TEnumInfo::Value(std::string_view ident) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], ident)) return static_cast<int>(i);
  return -1;
}

bool TIdentMap::ToIdent(int64_t value, std::string& ident) const {
  for (const Entry& e : entries_)
    if (e.Value == value) {
      ident = e.Name;
      return true;
    }
  return false;
}

bool TIdentMap::ToInt(std::string_view ident, int64_t& value) const {
  for (const Entry& e : entries_)
    if (SameText(e.Name, ident)) {
      value = e.Value;
      return true;
    }
  return false;
}

const TIdentMap& ColorIdents() {
  static const TIdentMap map{
      {0x000000, "clBlack"},
      {0x000080, "clMaroon"},
      {0x008000, "clGreen"},
      {0x008080, "clOlive"},
      {0x800000, "clNavy"},
      {0x800080, "clPurple"},
      {0x808000, "clTeal"},
      {0x808080, "clGray"},
      {0xC0C0C0, "clSilver"},
      {0x0000FF, "clRed"},
      {0x00FF00, "clLime"},
      {0x00FFFF, "clYellow"},
      {0xFF0000, "clBlue"},
      {0xFF00FF, "clFuchsia"},
      {0xFFFF00, "clAqua"},
      {0xFFFFFF, "clWhite"},
      {0xC0DCC0, "clMoneyGreen"},
      {0xF0CAA6, "clSkyBlue"},
      {0xF0FBFF, "clCream"},
      {0xA4A0A0, "clMedGray"},
      {static_cast<int32_t>(0x8000000A), "clActiveBorder"},
      {static_cast<int32_t>(0x80000002), "clActiveCaption"},
      {static_cast<int32_t>(0x8000000C), "clAppWorkSpace"},
      {static_cast<int32_t>(0x80000001), "clBackground"},
      {static_cast<int32_t>(0x8000000F), "clBtnFace"},
      {static_cast<int32_t>(0x80000014), "clBtnHighlight"},
      {static_cast<int32_t>(0x80000010), "clBtnShadow"},
      {static_cast<int32_t>(0x80000012), "clBtnText"},
      {static_cast<int32_t>(0x80000009), "clCaptionText"},
      {0x20000000, "clDefault"},
      {static_cast<int32_t>(0x8000001B), "clGradientActiveCaption"},
      {static_cast<int32_t>(0x8000001C), "clGradientInactiveCaption"},
      {static_cast<int32_t>(0x80000011), "clGrayText"},
      {static_cast<int32_t>(0x8000000D), "clHighlight"},
      {static_cast<int32_t>(0x8000000E), "clHighlightText"},
      {static_cast<int32_t>(0x8000001A), "clHotLight"},
      {static_cast<int32_t>(0x8000000B), "clInactiveBorder"},
      {static_cast<int32_t>(0x80000003), "clInactiveCaption"},
      {static_cast<int32_t>(0x80000013), "clInactiveCaptionText"},
      {static_cast<int32_t>(0x80000018), "clInfoBk"},
      {static_cast<int32_t>(0x80000017), "clInfoText"},
      {static_cast<int32_t>(0x80000004), "clMenu"},
      {static_cast<int32_t>(0x8000001E), "clMenuBar"},
      {static_cast<int32_t>(0x8000001D), "clMenuHighlight"},
      {static_cast<int32_t>(0x80000007), "clMenuText"},
      {0x1FFFFFFF, "clNone"},
      {static_cast<int32_t>(0x80000000), "clScrollBar"},
      {static_cast<int32_t>(0x80000015), "cl3DDkShadow"},
      {static_cast<int32_t>(0x80000016), "cl3DLight"},
      {static_cast<int32_t>(0x80000005), "clWindow"},
      {static_cast<int32_t>(0x80000006), "clWindowFrame"},
      {static_cast<int32_t>(0x80000008), "clWindowText"},
  };
  return map;
}

bool ColorToIdent(int64_t color, std::string& ident) {
  return ColorIdents().ToIdent(static_cast<int32_t>(color), ident);
}

bool IdentToColor(std::string_view ident, int64_t& color) {
  return ColorIdents().ToInt(ident, color);
}

std::string ColorToString(TColor color) {
  std::string s;
  if (ColorToIdent(color, s)) return s;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%.8X", static_cast<uint32_t>(color));
  return buf;
}

TColor StringToColor(std::string_view text) {
  int64_t v = 0;
  if (IdentToColor(text, v)) return static_cast<TColor>(v);
  std::string s(text);
  char* end = nullptr;
  if (!s.empty() && s[0] == '$') {
    v = static_cast<int64_t>(std::strtoull(s.c_str() + 1, &end, 16));
  } else {
    v = std::strtoll(s.c_str(), &end, 10);
  }
  if (s.empty() || end == nullptr || *end != '\0' || end == s.c_str() + (s[0] == '$' ? 1 : 0))
    throw EConvertError("'" + s + "' is not a valid color value");
  return static_cast<TColor>(static_cast<uint32_t>(v));
}

// ---------------------------------------------------------------------------------------------

namespace {
const TPropInfo& NeedProp(const TPersistent* instance, std::string_view name) {
  const TPropInfo* p = GetPropInfo(instance, name);
  if (p == nullptr) throw EPropertyError("Unknown property: " + std::string(name));
  return *p;
}
[[noreturn]] void BadType() {
  throw EPropertyError("Invalid property type");
}
[[noreturn]] void ReadOnly(const TPropInfo& p) {
  throw EPropertyError("Property " + p.Name + " is read-only");
}
}  // namespace

const TPropInfo* GetPropInfo(const TPersistent* instance, std::string_view name) {
  return instance->ClassType()->FindProperty(name);
}

std::vector<const TPropInfo*> GetPropList(const TPersistent* instance) {
  return instance->ClassType()->Properties();
}

int64_t GetOrdProp(TPersistent* instance, std::string_view name) {
  const TPropInfo& p = NeedProp(instance, name);
  if (!p.GetOrd) BadType();
  return p.GetOrd(instance);
}

void SetOrdProp(TPersistent* instance, std::string_view name, int64_t value) {
  const TPropInfo& p = NeedProp(instance, name);
  if (!p.IsOrdinal()) BadType();
  if (!p.SetOrd) ReadOnly(p);
  p.SetOrd(instance, value);
}

long double GetFloatProp(TPersistent* instance, std::string_view name) {
  const TPropInfo& p = NeedProp(instance, name);
  if (!p.GetFloat) BadType();
  return p.GetFloat(instance);
}

void SetFloatProp(TPersistent* instance, std::string_view name, long double value) {
  const TPropInfo& p = NeedProp(instance, name);
  if (p.Kind != TPropKind::Float) BadType();
  if (!p.SetFloat) ReadOnly(p);
  p.SetFloat(instance, value);
}

std::string GetStrProp(TPersistent* instance, std::string_view name) {
  const TPropInfo& p = NeedProp(instance, name);
  if (!p.GetStr) BadType();
  return p.GetStr(instance);
}

void SetStrProp(TPersistent* instance, std::string_view name, const std::string& value) {
  const TPropInfo& p = NeedProp(instance, name);
  if (p.Kind != TPropKind::String && p.Kind != TPropKind::Method) BadType();
  if (!p.SetStr) ReadOnly(p);
  p.SetStr(instance, value);
}

TPersistent* GetObjectProp(TPersistent* instance, std::string_view name) {
  const TPropInfo& p = NeedProp(instance, name);
  if (!p.GetObj) BadType();
  return p.GetObj(instance);
}

void SetObjectProp(TPersistent* instance, std::string_view name, TPersistent* value) {
  const TPropInfo& p = NeedProp(instance, name);
  if (p.Kind != TPropKind::Class && p.Kind != TPropKind::Component) BadType();
  if (!p.SetObj) ReadOnly(p);
  p.SetObj(instance, value);
}

std::string GetEnumName(const TEnumInfo& info, int64_t value) {
  return info.Name(value);
}

int GetEnumValue(const TEnumInfo& info, std::string_view name) {
  return info.Value(name);
}

std::string SetToString(const TEnumInfo& info, uint64_t mask, bool brackets) {
  std::string s;
  for (int i = 0; i < info.Count() && i < 64; ++i)
    if (mask & (uint64_t{1} << i)) {
      if (!s.empty()) s += ',';
      s += info.Names[static_cast<size_t>(i)];
    }
  return brackets ? "[" + s + "]" : s;
}

uint64_t StringToSet(const TEnumInfo& info, std::string_view text) {
  uint64_t mask = 0;
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '[' || text[i] == ']' || text[i] == ',')) ++i;
  };
  skip();
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != ',' && text[j] != ']' && text[j] != ' ') ++j;
    std::string_view name = text.substr(i, j - i);
    int v = info.Value(name);
    if (v < 0 || v >= 64) throw EPropertyError("Invalid property element: " + std::string(name));
    mask |= uint64_t{1} << v;
    i = j;
    skip();
  }
  return mask;
}

std::string GetPropValueText(TPersistent* instance, const TPropInfo& prop) {
  switch (prop.Kind) {
    case TPropKind::Integer: {
      int64_t v = prop.GetOrd(instance);
      std::string s;
      if (prop.Idents != nullptr && prop.Idents->ToIdent(v, s)) return s;
      return std::to_string(v);
    }
    case TPropKind::Color:
      return ColorToString(static_cast<TColor>(prop.GetOrd(instance)));
    case TPropKind::Boolean:
      return prop.GetOrd(instance) != 0 ? "True" : "False";
    case TPropKind::Enumeration:
      return prop.Enum->Name(prop.GetOrd(instance));
    case TPropKind::Set:
      return SetToString(*prop.Enum, static_cast<uint64_t>(prop.GetOrd(instance)));
    case TPropKind::Float:
      return ExtendedToText(prop.GetFloat(instance));
    case TPropKind::String:
    case TPropKind::Method:
      return prop.GetStr(instance);
    case TPropKind::Class:
    case TPropKind::Component: {
      TPersistent* o = prop.GetObj(instance);
      if (o == nullptr) return "nil";
      if (auto* c = dynamic_cast<TComponent*>(o)) return c->Name();
      return "(" + o->ClassName() + ")";
    }
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Handlers by name.

namespace {
struct HandlerEntry {
  std::string Name;
  std::type_index Type;
  std::shared_ptr<const std::any> Factory;
};
struct HandlerRegistry {
  std::mutex Lock;
  std::vector<HandlerEntry> Entries;
};
HandlerRegistry& Handlers() {
  static HandlerRegistry r;
  return r;
}
}  // namespace

void kiv_detail::RegisterHandlerFactory(std::string_view name, std::type_index type, std::any factory) {
  auto shared = std::make_shared<const std::any>(std::move(factory));
  HandlerRegistry& r = Handlers();
  std::lock_guard<std::mutex> g(r.Lock);
  for (HandlerEntry& e : r.Entries)
    if (e.Type == type && SameText(e.Name, name)) {
      e.Factory = std::move(shared);
      return;
    }
  r.Entries.push_back(HandlerEntry{std::string(name), type, std::move(shared)});
}

std::shared_ptr<const std::any> kiv_detail::FindHandlerFactory(std::string_view name, std::type_index type) {
  HandlerRegistry& r = Handlers();
  std::lock_guard<std::mutex> g(r.Lock);
  for (const HandlerEntry& e : r.Entries)
    if (e.Type == type && SameText(e.Name, name)) return e.Factory;
  return nullptr;
}

void UnregisterHandler(std::string_view name) {
  HandlerRegistry& r = Handlers();
  std::lock_guard<std::mutex> g(r.Lock);
  std::erase_if(r.Entries, [&](const HandlerEntry& e) { return SameText(e.Name, name); });
}
