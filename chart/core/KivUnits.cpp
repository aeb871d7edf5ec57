#include "KivUnits.h"

#include <unordered_set>

#include "Persistent.h"

bool TKivUnitTable::Register() {
  if (FCount++ > 0) return false;
  const std::vector<const TClassInfo*> before = RegisteredClasses();
  std::unordered_set<const TClassInfo*> known(before.begin(), before.end());
  FAddedClasses.clear();
  for (const TKivUnit& unit : FUnits) {
    unit.Register();
    for (const TClassInfo* cls : RegisteredClasses())
      if (known.insert(cls).second && !unit.KeepsClasses) FAddedClasses.push_back(cls);
  }
  return true;
}

bool TKivUnitTable::UnRegister() {
  if (FCount == 0 || --FCount > 0) return false;
  for (auto it = FUnits.rbegin(); it != FUnits.rend(); ++it) it->UnRegister();
  for (auto it = FAddedClasses.rbegin(); it != FAddedClasses.rend(); ++it) UnRegisterClass(*it);
  FAddedClasses.clear();
  return true;
}
