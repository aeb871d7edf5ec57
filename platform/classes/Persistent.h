#pragma once
// TPersistent, class descriptions (TClassInfo) and the class registry.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ClassesErrors.h"
#include "TypInfo.h"

class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
class TFiler;

// What the program knows of one class: its name, ancestor, how to create an instance and its
// published properties. One static instance per class, made by KIV_PROPERTIES (PropTable.h).
class TClassInfo {
 public:
  using DeclareFn = std::vector<TPropInfo> (*)();
  using NewComponentFn = TComponent* (*)(TComponent* owner);
  using NewItemFn = TCollectionItem* (*)(TCollection* collection);
  using NewPersistentFn = TPersistent* (*)();

  TClassInfo(const char* name, const TClassInfo* parent, DeclareFn declare, NewComponentFn newComponent,
             NewItemFn newItem, NewPersistentFn newPersistent)
      : Name(name),
        Parent(parent),
        Declare(declare),
        NewComponent(newComponent),
        NewItem(newItem),
        NewPersistent(newPersistent) {}
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const char* const Name;
  const TClassInfo* const Parent;
  const DeclareFn Declare;
  // Factories; null for abstract classes or classes without the usual constructor
  // (TComponent(owner), TCollectionItem(collection), default-constructible persistent).
  const NewComponentFn NewComponent;
  const NewItemFn NewItem;
  const NewPersistentFn NewPersistent;

  std::string ClassName() const { return Name; }
  bool InheritsFrom(const TClassInfo* ancestor) const;
  // Published properties: the ancestors' first, then this class's, in declaration order;
  // a redeclared property keeps its ancestor's place. Built on first use (or at registration);
  // EPropertyError when the table redeclares a name that no ancestor declares.
  const std::vector<const TPropInfo*>& Properties() const;
  // Declared but left for descendants to publish (not streamed).
  const std::vector<const TPropInfo*>& UnpublishedProperties() const;
  const TPropInfo* FindProperty(std::string_view name) const;  // case-insensitive

 private:
  void Build() const;
  mutable std::once_flag once_;
  mutable std::vector<const TPropInfo*> props_;
  mutable std::vector<const TPropInfo*> unpublished_;
  mutable std::vector<TPropInfo> own_;
  mutable std::vector<std::unique_ptr<TPropInfo>> merged_;
};

// Put first in the body of every persistent class (see PropTable.h).
#define KIV_CLASS(Cls, Base)                       \
 public:                                           \
  using Self = Cls;                                \
  using Inherited = Base;                          \
  static const ::TClassInfo* StaticClass();        \
  const ::TClassInfo* ClassType() const override { \
    return StaticClass();                          \
  }                                                \
  static std::vector<::TPropInfo> DeclareProps();  \
                                                   \
 private:

class TPersistent {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent();

  static const TClassInfo* StaticClass();
  virtual const TClassInfo* ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType()->Name; }
  bool InheritsFrom(const TClassInfo* cls) const { return ClassType()->InheritsFrom(cls); }
  template <class T>
  bool Is() const {
    return InheritsFrom(T::StaticClass());
  }

  // Copies source into this object: the class's own override, else source->AssignTo(this),
  // else EConvertError "Cannot assign a <source class> to a <this class>".
  virtual void Assign(const TPersistent* source);
  virtual std::string GetNamePath() const;
  // The object that owns this one in the persistent tree (collection of an item, ...).
  virtual TPersistent* GetOwner() const { return nullptr; }
  // Custom (non-published) properties: call filer.DefineProperty / DefineBinaryProperty.
  virtual void DefineProperties(TFiler& filer);

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  static std::vector<TPropInfo> DeclareProps() { return {}; }
};

namespace kiv_detail {
template <class A>
A ObjConv::operator()(TPersistent* v) const {
  using P = std::remove_pointer_t<A>;
  if (v == nullptr) return nullptr;
  auto* r = dynamic_cast<P*>(v);
  if (r == nullptr) throw EPropertyError("Invalid property value");
  return r;
}
}  // namespace kiv_detail

// Class registry: the classes that streams may name. Names compare case-insensitively.
// Registering a second class under a name already taken raises EFilerError
// "A class named <name> already exists"; registering the same class again does nothing.
// Registration builds the class's property table, so a faulty table fails there.
void RegisterClass(const TClassInfo* cls);
void RegisterClasses(std::initializer_list<const TClassInfo*> classes);
void UnRegisterClass(const TClassInfo* cls);
template <class T>
void RegisterClass() {
  RegisterClass(T::StaticClass());
}
// Null when no class of that name is registered.
const TClassInfo* GetClass(std::string_view name);
// EClassNotFound "Class <name> not found" when no class of that name is registered.
const TClassInfo* FindClass(std::string_view name);
// Every registered class, in order of registration.
std::vector<const TClassInfo*> RegisteredClasses();

// Case-insensitive (ASCII) comparison of names, as the class library compares identifiers.
bool SameText(std::string_view a, std::string_view b);
bool IsValidIdent(std::string_view ident);
