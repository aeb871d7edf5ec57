#include "Persistent.h"

#include <algorithm>
#include <cctype>

#include "Component.h"

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsValidIdent(std::string_view ident) {
  if (ident.empty()) return false;
  auto alpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  if (!alpha(ident[0])) return false;
  return std::all_of(ident.begin() + 1, ident.end(),
                     [&](char c) { return alpha(c) || std::isdigit(static_cast<unsigned char>(c)); });
}

// ---------------------------------------------------------------------------------------------

bool TClassInfo::InheritsFrom(const TClassInfo* ancestor) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  std::call_once(once_, [this] { Build(); });
  return props_;
}

const std::vector<const TPropInfo*>& TClassInfo::UnpublishedProperties() const {
  Properties();
  return unpublished_;
}

void TClassInfo::Build() const {
  props_.clear();
  unpublished_.clear();
  if (Parent != nullptr) {
    props_ = Parent->Properties();
    unpublished_ = Parent->UnpublishedProperties();
  }
  own_ = Declare != nullptr ? Declare() : std::vector<TPropInfo>{};
  auto find = [](std::vector<const TPropInfo*>& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const TPropInfo* q) { return SameText(q->Name, name); });
  };
  for (TPropInfo& p : own_) {
    auto it = find(props_, p.Name);
    if (p.Redeclares && !p.Published) {
      // A descendant withdraws what its ancestor publishes: it leaves the files, and a
      // descendant further down may publish it again.
      if (it == props_.end())
        throw EPropertyError(std::string(Name) + "." + p.Name + " withdraws a property that no ancestor publishes");
      auto merged = std::make_unique<TPropInfo>(**it);
      merged->Published = false;
      props_.erase(it);
      unpublished_.push_back(merged.get());
      merged_.push_back(std::move(merged));
    } else if (p.Redeclares) {
      const TPropInfo* base = nullptr;
      if (it != props_.end()) {
        base = *it;
      } else if (auto hidden = find(unpublished_, p.Name); hidden != unpublished_.end()) {
        base = *hidden;
      } else {
        // A redeclaration that matches nothing would silently drop the property from files.
        throw EPropertyError(std::string(Name) + "." + p.Name + " redeclares a property that no ancestor declares");
      }
      auto merged = std::make_unique<TPropInfo>(*base);
      merged->Published = true;
      if (p.RedeclaresDefault) {
        merged->HasDefault = p.HasDefault;
        merged->OrdDefault = p.OrdDefault;
        merged->FloatDefault = p.FloatDefault;
        merged->StrDefault = p.StrDefault;
      }
      if (p.RedeclaresStored) {
        merged->StoredConst = p.StoredConst;
        merged->StoredFn = p.StoredFn;
      }
      if (it != props_.end())
        *it = merged.get();
      else
        props_.push_back(merged.get());
      merged_.push_back(std::move(merged));
    } else if (!p.Published) {
      if (auto hidden = find(unpublished_, p.Name); hidden != unpublished_.end())
        *hidden = &p;
      else
        unpublished_.push_back(&p);
    } else if (it != props_.end()) {
      *it = &p;
    } else {
      props_.push_back(&p);
    }
  }
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TPropInfo* p : Properties())
    if (SameText(p->Name, name)) return p;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------

TPersistent::~TPersistent() = default;

const TClassInfo* TPersistent::StaticClass() {
  static const TClassInfo info("TPersistent", nullptr, nullptr, nullptr, nullptr, nullptr);
  return &info;
}

void TPersistent::Assign(const TPersistent* source) {
  if (source != nullptr) {
    source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest->ClassName());
}

std::string TPersistent::GetNamePath() const {
  return ClassName();
}

void TPersistent::DefineProperties(TFiler& /*filer*/) {}

// ---------------------------------------------------------------------------------------------

namespace {
struct Registry {
  std::mutex lock;
  std::vector<const TClassInfo*> classes;
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}
}  // namespace

void RegisterClass(const TClassInfo* cls) {
  if (cls == nullptr) return;
  cls->Properties();  // a faulty table fails here, not in the middle of a file
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  for (const TClassInfo* c : r.classes) {
    if (c == cls) return;
    if (SameText(c->Name, cls->Name))
      throw EFilerError(std::string("A class named ") + cls->Name + " already exists");
  }
  r.classes.push_back(cls);
}

void RegisterClasses(std::initializer_list<const TClassInfo*> classes) {
  for (const TClassInfo* c : classes) RegisterClass(c);
}

void UnRegisterClass(const TClassInfo* cls) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  r.classes.erase(std::remove(r.classes.begin(), r.classes.end(), cls), r.classes.end());
}

const TClassInfo* GetClass(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  for (const TClassInfo* c : r.classes)
    if (SameText(c->Name, name)) return c;
  return nullptr;
}

const TClassInfo* FindClass(std::string_view name) {
  const TClassInfo* c = GetClass(name);
  if (c == nullptr) throw EClassNotFound("Class " + std::string(name) + " not found");
  return c;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.classes;
}
