#include "KivFormClasses.h"

namespace {
std::vector<TPropInfo> NoProperties() { return {}; }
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
