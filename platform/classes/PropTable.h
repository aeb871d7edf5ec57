#pragma once
// Published-property tables.
//
// A persistent class declares its published properties once, in declaration order; the
// ancestors' properties come first automatically. In the header:
//
//   class TChartPen : public TPen {
//     KIV_CLASS(TChartPen, TPen)          // first in the class body
//    public:
//     explicit TChartPen(...);
//     TPenEndStyle EndStyle() const;  void SetEndStyle(TPenEndStyle);
//     bool SmallDots() const;         void SetSmallDots(bool);
//     bool Visible() const;           void SetVisible(bool);
//     ...
//    private:
//     bool IsEndStyleStored() const;
//     int FSmallSpace = 0;
//   };
//   inline const TEnumInfo PenEndStyleInfo("TPenEndStyle", {"esRound", "esSquare", "esFlat"});
//
// In the source, one line per property (getter and setter are member functions or data
// members; nullptr as setter makes it read-only):
//
//   KIV_PROPERTIES(TChartPen) {
//     return {
//         PropEnum("EndStyle", &Self::EndStyle, &Self::SetEndStyle, PenEndStyleInfo, esRound)
//             .NoDefault().Stored(&Self::IsEndStyleStored),
//         PropBool("SmallDots", &Self::SmallDots, &Self::SetSmallDots, false),
//         PropInt("SmallSpace", &Self::FSmallSpace, &Self::FSmallSpace, 0),
//         PropBool("Visible", &Self::Visible, &Self::SetVisible).NoDefault()
//             .Stored(&Self::IsVisibleStored),
//     };
//   }
//   // a descendant that only changes a default:
//   KIV_PROPERTIES(TDottedGrayPen) { return {PropRedeclare("Color").Default(0x808080)}; }
//   // a base that leaves publishing to its descendants, and one that publishes:
//   KIV_PROPERTIES(TKivCustomShape) { return {PropInt("Bevel", ...).Unpublished(), ...}; }
//   KIV_PROPERTIES(TChartTitle) { return {..., PropRedeclare("Bevel"), ...}; }
//   // a class without published properties of its own:
//   KIV_IMPLEMENT(TChartHiddenPen)
//
// Builders: PropInt, PropBool, PropEnum, PropSet, PropColor, PropFloat (TFloatKind), PropStr
// (std::string or QString accessors), PropWideStr (streams as a wide string), PropMethod (a
// TNamedHandler member, bound by name: NamedHandler.h), PropObject (owned sub-object: TPersistent, TCollection, TStrings), PropComponent
// (reference by name), PropRedeclare. Modifiers: .Default(v), .NoDefault(), .NotStored(),
// .AlwaysStored(), .Stored(bool | &Self::Pred | callable(TPersistent*)), .WithIdents(map).
// Custom properties (binary data and the like) go through DefineProperties(TFiler&).
// A class must be registered (RegisterClass<T>()) for streams to create it by name.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Collection.h"
#include "Component.h"
#include "Persistent.h"

template <class T>
TClassInfo MakeClassInfo(const char* name, TClassInfo::DeclareFn declare) {
  TClassInfo::NewComponentFn newComponent = nullptr;
  TClassInfo::NewItemFn newItem = nullptr;
  TClassInfo::NewPersistentFn newPersistent = nullptr;
  if constexpr (!std::is_abstract_v<T>) {
    if constexpr (std::is_base_of_v<TComponent, T>) {
      if constexpr (std::is_constructible_v<T, TComponent*>)
        newComponent = [](TComponent* owner) -> TComponent* { return new T(owner); };
    } else if constexpr (std::is_base_of_v<TCollectionItem, T>) {
      if constexpr (std::is_constructible_v<T, TCollection*>)
        newItem = [](TCollection* c) -> TCollectionItem* { return new T(c); };
    } else if constexpr (std::is_default_constructible_v<T>) {
      newPersistent = []() -> TPersistent* { return new T(); };
    }
  }
  return TClassInfo(name, T::Inherited::StaticClass(), declare, newComponent, newItem, newPersistent);
}

// Defines the class description of Cls and opens the body of its property table.
#define KIV_PROPERTIES_NAMED(Cls, NameText)                                              \
  const ::TClassInfo* Cls::StaticClass() {                                               \
    static const ::TClassInfo info = ::MakeClassInfo<Cls>(NameText, &Cls::DeclareProps); \
    return &info;                                                                        \
  }                                                                                      \
  std::vector<::TPropInfo> Cls::DeclareProps()
#define KIV_PROPERTIES(Cls) KIV_PROPERTIES_NAMED(Cls, #Cls)
// For a class without published properties of its own.
#define KIV_IMPLEMENT(Cls) \
  KIV_PROPERTIES(Cls) {    \
    return {};             \
  }

// Access to published properties by name (editors, tests). All raise EPropertyError
// "Unknown property: <name>" / "Property <name> is read-only" / "Invalid property type".
const TPropInfo* GetPropInfo(const TPersistent* instance, std::string_view name);  // null if none
std::vector<const TPropInfo*> GetPropList(const TPersistent* instance);
int64_t GetOrdProp(TPersistent* instance, std::string_view name);
void SetOrdProp(TPersistent* instance, std::string_view name, int64_t value);
long double GetFloatProp(TPersistent* instance, std::string_view name);
void SetFloatProp(TPersistent* instance, std::string_view name, long double value);
std::string GetStrProp(TPersistent* instance, std::string_view name);
void SetStrProp(TPersistent* instance, std::string_view name, const std::string& value);
TPersistent* GetObjectProp(TPersistent* instance, std::string_view name);
void SetObjectProp(TPersistent* instance, std::string_view name, TPersistent* value);
// Any property as the text form writes it (enumeration identifiers, "[a,b]" sets, colour
// identifiers, floats, quoted nothing: strings as they are).
std::string GetPropValueText(TPersistent* instance, const TPropInfo& prop);

std::string GetEnumName(const TEnumInfo& info, int64_t value);
int GetEnumValue(const TEnumInfo& info, std::string_view name);
std::string SetToString(const TEnumInfo& info, uint64_t mask, bool brackets = true);
uint64_t StringToSet(const TEnumInfo& info, std::string_view text);  // EPropertyError on unknown names
