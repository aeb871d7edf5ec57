#include "KivUnits.h"

#include <unordered_set>

#include "Persistent.h"

void TKivUnitTable::Register() {
  if (FRegistered) return;
  FRegistered = true;
  const std::vector<const TClassInfo*> before = RegisteredClasses();
  std::unordered_set<const TClassInfo*> known(before.begin(), before.end());
  FAddedClasses.clear();
  for (const TKivUnit& unit : FUnits) {
    unit.Register();
    for (const TClassInfo* cls : RegisteredClasses())
      if (known.insert(cls).second && !unit.KeepsClasses) FAddedClasses.push_back(cls);
  }
}

void TKivUnitTable::UnRegister() {
  if (!FRegistered) return;
  FRegistered = false;
  for (auto it = FUnits.rbegin(); it != FUnits.rend(); ++it) it->UnRegister();
  for (auto it = FAddedClasses.rbegin(); it != FAddedClasses.rend(); ++it) UnRegisterClass(*it);
  FAddedClasses.clear();
}
