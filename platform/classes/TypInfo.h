#pragma once
// Published-property descriptions: one TPropInfo per property, built by the Prop* helpers below
// (see PropTable.h for how a class declares its table) and read by the component streaming,
// the editors and anyone who walks an object's properties by name.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "NamedHandler.h"

class TPersistent;
class TClassInfo;

using TColor = int32_t;

// Identifier names of an enumeration type, by ordinal (0, 1, 2, ...). Sets over an enumeration
// use the same names; element n of a set is bit n of the set's integer value.
struct TEnumInfo {
  TEnumInfo(std::string typeName, std::initializer_list<const char*> names);
  std::string TypeName;
  std::vector<std::string> Names;
  // "" when out of range.
  const std::string& Name(int64_t ordinal) const;
  // -1 when unknown; case-insensitive.
  int Value(std::string_view ident) const;
  int Count() const { return static_cast<int>(Names.size()); }
};

// Integer <-> identifier pairs of an integer type whose well-known values stream as
// identifiers (colours, charsets, cursors).
class TIdentMap {
 public:
  struct Entry {
    int64_t Value;
    const char* Name;
  };
  TIdentMap(std::initializer_list<Entry> entries) : entries_(entries) {}
  explicit TIdentMap(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  bool ToIdent(int64_t value, std::string& ident) const;
  bool ToInt(std::string_view ident, int64_t& value) const;  // case-insensitive
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// The colour names of the class library (clBlack .. clWhite, clMoneyGreen .. clMedGray, the
// system colours clScrollBar .. clMenuBar, clNone, clDefault).
const TIdentMap& ColorIdents();
bool ColorToIdent(int64_t color, std::string& ident);
bool IdentToColor(std::string_view ident, int64_t& color);
// The identifier, or "$" and eight hex digits; StringToColor takes either form (or a decimal).
std::string ColorToString(TColor color);
TColor StringToColor(std::string_view text);  // EConvertError when neither

enum class TPropKind : uint8_t {
  Integer,      // any integer up to 64 bits; optionally with identifiers (TIdentMap)
  Enumeration,  // ordinal with TEnumInfo names
  Set,          // bit mask over a TEnumInfo
  Float,        // see TFloatKind
  String,       // UTF-8 text
  Boolean,
  Color,      // integer streamed as a colour identifier where one exists
  Class,      // owned sub-object (TPersistent, TCollection, TStrings): its properties stream
  Component,  // reference to another component, streamed by name, resolved after loading
  Method,     // event handler, streamed by name
};

enum class TFloatKind : uint8_t { Extended, Double, Single, Currency, DateTime };

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  TFloatKind FloatKind = TFloatKind::Extended;
  const TEnumInfo* Enum = nullptr;            // Enumeration, Set
  const TIdentMap* Idents = nullptr;          // Integer (optional), Color (ColorIdents)
  const TClassInfo* (*ObjClass)() = nullptr;  // Class, Component: the declared class (may be null)

  // Written only when Stored and (no default or value != default). Ordinals without a
  // default clause (NoDefault) are always written; floats default to 0, strings to "".
  bool HasDefault = true;
  int64_t OrdDefault = 0;
  long double FloatDefault = 0;
  std::string StrDefault;
  bool Wide = false;  // String: streams as a wide string (UTF-16) whatever its characters
  bool StoredConst = true;
  std::function<bool(TPersistent*)> StoredFn;

  // Accessors; the set that applies depends on Kind. A missing setter makes the property
  // read-only (sub-objects need none: their properties are read into the existing object).
  std::function<int64_t(TPersistent*)> GetOrd;  // Integer, Enumeration, Set, Boolean, Color
  std::function<void(TPersistent*, int64_t)> SetOrd;
  std::function<long double(TPersistent*)> GetFloat;
  std::function<void(TPersistent*, long double)> SetFloat;
  std::function<std::string(TPersistent*)> GetStr;  // String, Method (the handler's name)
  std::function<void(TPersistent*, const std::string&)> SetStr;
  std::function<TPersistent*(TPersistent*)> GetObj;  // Class, Component
  std::function<void(TPersistent*, TPersistent*)> SetObj;

  // Declared for descendants only: not streamed nor listed until a descendant publishes it
  // with PropRedeclare (the shape base holds the frame settings its descendants publish).
  bool Published = true;
  // Set by PropRedeclare: changes default/stored of an inherited property in place, or
  // publishes an ancestor's unpublished one.
  bool Redeclares = false;
  bool RedeclaresDefault = false;
  bool RedeclaresStored = false;

  bool IsStored(TPersistent* instance) const { return StoredFn ? StoredFn(instance) : StoredConst; }
  bool IsOrdinal() const {
    return Kind == TPropKind::Integer || Kind == TPropKind::Enumeration || Kind == TPropKind::Set ||
           Kind == TPropKind::Boolean || Kind == TPropKind::Color;
  }

  // Chained modifiers: PropInt(...).NoDefault(), .NotStored(), .Stored(&Self::IsXStored).
  TPropInfo NoDefault() && {
    HasDefault = false;
    RedeclaresDefault = true;
    return std::move(*this);
  }
  template <class T>
  TPropInfo Default(T value) && {
    HasDefault = true;
    RedeclaresDefault = true;
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      OrdDefault = static_cast<int64_t>(value);
      FloatDefault = static_cast<long double>(OrdDefault);
    } else if constexpr (std::is_floating_point_v<T>) {
      FloatDefault = value;
    } else {
      StrDefault = std::string(value);
    }
    return std::move(*this);
  }
  TPropInfo NotStored() && {
    StoredConst = false;
    StoredFn = nullptr;
    RedeclaresStored = true;
    return std::move(*this);
  }
  TPropInfo AlwaysStored() && {
    StoredConst = true;
    StoredFn = nullptr;
    HasDefault = false;
    RedeclaresStored = true;
    RedeclaresDefault = true;
    return std::move(*this);
  }
  template <class P>
  TPropInfo Stored(P predicate) && {
    StoredFn = MakePredicate(predicate);
    RedeclaresStored = true;
    return std::move(*this);
  }
  // A wide string property (String kind).
  TPropInfo AsWide() && {
    Wide = true;
    return std::move(*this);
  }
  // On a new declaration: declared for descendants only. On PropRedeclare(name).Unpublished():
  // withdraws a property an ancestor publishes; it is no longer written, and a file that still
  // holds it loads with the value skipped.
  TPropInfo Unpublished() && {
    Published = false;
    return std::move(*this);
  }
  TPropInfo WithIdents(const TIdentMap& map) && {
    Idents = &map;
    return std::move(*this);
  }

 private:
  template <class P>
  static std::function<bool(TPersistent*)> MakePredicate(P predicate);
};

// ---------------------------------------------------------------------------------------------
// Accessor adapters: a getter is a member function (const or not) or a data member; a setter is
// a member function taking the value, a data member, or nullptr (read-only).
namespace kiv_detail {

template <class M>
struct Member;
template <class C, class R>
struct Member<R (C::*)() const> {
  using Class = C;
};
template <class C, class R>
struct Member<R (C::*)() const noexcept> {
  using Class = C;
};
template <class C, class R>
struct Member<R (C::*)()> {
  using Class = C;
};
template <class C, class R>
struct Member<R (C::*)() noexcept> {
  using Class = C;
};
template <class C, class A>
struct Member<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};
template <class C, class A>
struct Member<void (C::*)(A) noexcept> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};
template <class C, class T>
requires(!std::is_function_v<T>) struct Member<T C::*> {
  using Class = C;
  using Arg = T;
};

template <class G>
auto Getter(G g) {
  using C = typename Member<G>::Class;
  if constexpr (std::is_member_function_pointer_v<G>) {
    return [g](TPersistent* o) -> decltype(auto) { return (static_cast<C*>(o)->*g)(); };
  } else {
    return [g](TPersistent* o) -> decltype(auto) { return (static_cast<C*>(o)->*g); };
  }
}

// Calls setter s on o with v converted to the setter's parameter type by Conv.
template <class S, class V, class Conv>
std::function<void(TPersistent*, V)> Setter(S s, Conv conv) {
  if constexpr (std::is_null_pointer_v<S>) {
    (void)s;
    (void)conv;
    return nullptr;
  } else {
    using C = typename Member<S>::Class;
    using A = typename Member<S>::Arg;
    if constexpr (std::is_member_function_pointer_v<S>) {
      return [s, conv](TPersistent* o, V v) { (static_cast<C*>(o)->*s)(conv.template operator()<A>(v)); };
    } else {
      return [s, conv](TPersistent* o, V v) { static_cast<C*>(o)->*s = conv.template operator()<A>(v); };
    }
  }
}

struct CastConv {
  template <class A, class V>
  A operator()(const V& v) const {
    return static_cast<A>(v);
  }
};
// String accessors may use std::string (UTF-8) or a string class with toStdString() and
// fromStdString() (QString), so that no class needs a UTF-8 getter/setter pair.
template <class R>
std::string ToUtf8String(const R& value) {
  if constexpr (std::is_convertible_v<const R&, std::string>) {
    return std::string(value);
  } else {
    return value.toStdString();
  }
}
struct StrConv {
  template <class A>
  A operator()(const std::string& v) const {
    if constexpr (std::is_constructible_v<A, const std::string&>) {
      return A(v);
    } else {
      return A::fromStdString(v);
    }
  }
};
// Object setters take a pointer to the declared class; a wrong class is rejected by the caller.
struct ObjConv {
  template <class A>
  A operator()(TPersistent* v) const;
};

template <class T>
const TClassInfo* ClassOfPointee() {
  using P = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;
  return P::StaticClass();
}

}  // namespace kiv_detail

template <class P>
std::function<bool(TPersistent*)> TPropInfo::MakePredicate(P predicate) {
  if constexpr (std::is_same_v<P, bool>) {
    return [predicate](TPersistent*) { return predicate; };
  } else if constexpr (std::is_member_function_pointer_v<P>) {
    using C = typename kiv_detail::Member<P>::Class;
    return [predicate](TPersistent* o) { return (static_cast<C*>(o)->*predicate)(); };
  } else {
    return [predicate](TPersistent* o) { return predicate(o); };
  }
}

// ---------------------------------------------------------------------------------------------
// Property builders. Each returns a TPropInfo; see PropTable.h for a complete example.

// Integer property; default clause as given (use .NoDefault() to always write it).
template <class G, class S>
TPropInfo PropInt(std::string name, G get, S set, int64_t def = 0) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Integer;
  p.OrdDefault = def;
  auto g = kiv_detail::Getter(get);
  p.GetOrd = [g](TPersistent* o) { return static_cast<int64_t>(g(o)); };
  p.SetOrd = kiv_detail::Setter<S, int64_t>(set, kiv_detail::CastConv{});
  return p;
}

template <class G, class S>
TPropInfo PropBool(std::string name, G get, S set, bool def = false) {
  TPropInfo p = PropInt(std::move(name), get, set, def ? 1 : 0);
  p.Kind = TPropKind::Boolean;
  auto g = kiv_detail::Getter(get);
  p.GetOrd = [g](TPersistent* o) { return static_cast<bool>(g(o)) ? int64_t{1} : int64_t{0}; };
  p.SetOrd = kiv_detail::Setter<S, int64_t>(set, []<class A>(int64_t v) { return static_cast<A>(v != 0); });
  return p;
}

template <class G, class S, class D>
TPropInfo PropEnum(std::string name, G get, S set, const TEnumInfo& info, D def) {
  TPropInfo p = PropInt(std::move(name), get, set, static_cast<int64_t>(def));
  p.Kind = TPropKind::Enumeration;
  p.Enum = &info;
  return p;
}

// Set property: the value is an integer bit mask, bit n = element n of info.
template <class G, class S>
TPropInfo PropSet(std::string name, G get, S set, const TEnumInfo& info, uint64_t def = 0) {
  TPropInfo p = PropInt(std::move(name), get, set, static_cast<int64_t>(def));
  p.Kind = TPropKind::Set;
  p.Enum = &info;
  return p;
}

template <class G, class S>
TPropInfo PropColor(std::string name, G get, S set, int64_t def) {
  TPropInfo p = PropInt(std::move(name), get, set, def);
  p.Kind = TPropKind::Color;
  p.Idents = &ColorIdents();
  return p;
}

// Float property; kind decides the stream tag (Extended/Double: 80-bit, Single: 32-bit,
// Currency: 64-bit scaled by 10000, DateTime: 64-bit date).
template <class G, class S>
TPropInfo PropFloat(std::string name, G get, S set, long double def = 0,
                    TFloatKind kind = TFloatKind::Extended) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Float;
  p.FloatKind = kind;
  p.FloatDefault = def;
  auto g = kiv_detail::Getter(get);
  p.GetFloat = [g](TPersistent* o) { return static_cast<long double>(g(o)); };
  p.SetFloat = kiv_detail::Setter<S, long double>(set, kiv_detail::CastConv{});
  return p;
}

template <class G, class S>
TPropInfo PropStr(std::string name, G get, S set, std::string def = {}) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::String;
  p.StrDefault = std::move(def);
  auto g = kiv_detail::Getter(get);
  p.GetStr = [g](TPersistent* o) { return kiv_detail::ToUtf8String(g(o)); };
  p.SetStr = kiv_detail::Setter<S, const std::string&>(set, kiv_detail::StrConv{});
  return p;
}

// String property streamed as a wide string (the class library's WideString).
template <class G, class S>
TPropInfo PropWideStr(std::string name, G get, S set, std::string def = {}) {
  return PropStr(std::move(name), get, set, std::move(def)).AsWide();
}

// Event handler, streamed by the handler's name ("" = unassigned). The handler is a
// TNamedHandler data member: reading binds the handler registered under the stored name
// (NamedHandler.h) or keeps the name unbound; writing stores the name.
template <class C, class F>
TPropInfo PropMethod(std::string name, TNamedHandler<F> C::*handler) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Method;
  p.GetStr = [handler](TPersistent* o) { return (static_cast<C*>(o)->*handler).Name(); };
  p.SetStr = [handler](TPersistent* o, const std::string& n) { BindHandler(static_cast<C*>(o)->*handler, n, o); };
  return p;
}
// The same with the name kept by string accessors of the class's own.
template <class G, class S>
TPropInfo PropMethod(std::string name, G get, S set) {
  TPropInfo p = PropStr(std::move(name), get, set);
  p.Kind = TPropKind::Method;
  return p;
}

// Owned sub-object (TPersistent descendant, TCollection, TStrings). The getter returns a
// pointer; the setter (optional) takes a pointer to the declared class and copies it.
template <class G, class S>
TPropInfo PropObject(std::string name, G get, S set) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Class;
  auto g = kiv_detail::Getter(get);
  using R = decltype(g(static_cast<TPersistent*>(nullptr)));
  p.ObjClass = &kiv_detail::ClassOfPointee<R>;
  p.GetObj = [g](TPersistent* o) -> TPersistent* { return g(o); };
  p.SetObj = kiv_detail::Setter<S, TPersistent*>(set, kiv_detail::ObjConv{});
  return p;
}

// Reference to a component that lives elsewhere (streamed as its name; nil not written).
template <class G, class S>
TPropInfo PropComponent(std::string name, G get, S set) {
  TPropInfo p = PropObject(std::move(name), get, set);
  p.Kind = TPropKind::Component;
  return p;
}

// Changes the default and/or stored test of an inherited property, keeping its place and
// accessors: PropRedeclare("Color").Default(int64_t{0x808080}). Redeclaring an ancestor's
// unpublished property publishes it at this place of the table. A name that no ancestor
// declares is an error of the table (EPropertyError when the table is built).
inline TPropInfo PropRedeclare(std::string name) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Redeclares = true;
  return p;
}
