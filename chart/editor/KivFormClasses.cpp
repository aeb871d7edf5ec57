#include "KivFormClasses.h"

#include <map>

namespace {
std::vector<TPropInfo> NoProperties() { return {}; }

// Edited class -> its page (null: no page). Filled and emptied by the units on the GUI thread.
std::map<const TClassInfo*, const TKivFormClass*>& EditorPages() {
  static std::map<const TClassInfo*, const TKivFormClass*> pages;
  return pages;
}
}  // namespace

const TClassInfo* TKivFormClass::FormBase() {
  static const TClassInfo base("TForm", nullptr, &NoProperties, nullptr, nullptr, nullptr);
  return &base;
}

TKivFormClass::TKivFormClass(const char* name, TMaker maker, const TClassInfo* parent)
    : TClassInfo(name, parent ? parent : FormBase(), &NoProperties, nullptr, nullptr, nullptr), FMaker(maker) {}

const TKivFormClass* KivGetFormClass(const QString& name) {
  if (name.isEmpty()) return nullptr;
  const TClassInfo* cls = GetClass(name.toStdString());
  // Only form classes descend from the form base, so the cast below is sound.
  if (cls == nullptr || cls == TKivFormClass::FormBase() || !cls->InheritsFrom(TKivFormClass::FormBase()))
    return nullptr;
  return static_cast<const TKivFormClass*>(cls);
}

QWidget* KivCreateFormByName(const QString& name, QWidget* owner) {
  const TKivFormClass* cls = KivGetFormClass(name);
  return cls ? cls->CreateForm(owner) : nullptr;
}

void RegisterEditorPage(const TClassInfo* edited, const TKivFormClass* page) {
  if (edited) EditorPages()[edited] = page;
}

void UnRegisterEditorPage(const TClassInfo* edited, const TKivFormClass* page) {
  auto& pages = EditorPages();
  if (auto it = pages.find(edited); it != pages.end() && it->second == page) pages.erase(it);
}

const TKivFormClass* EditorPageFor(const TClassInfo* cls) {
  const auto& pages = EditorPages();
  for (; cls != nullptr; cls = cls->Parent)
    if (auto it = pages.find(cls); it != pages.end()) return it->second;
  return nullptr;
}
