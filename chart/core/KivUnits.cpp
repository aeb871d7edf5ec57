#include "KivUnits.h"

#include <algorithm>

#include "Persistent.h"

void TKivUnitTable::Register() {
  if (FRegistered) return;
  FRegistered = true;
  const std::vector<const TClassInfo*> before = RegisteredClasses();
  for (const TKivUnit& unit : FUnits) unit.Register();
  FAddedClasses.clear();
  for (const TClassInfo* cls : RegisteredClasses())
    if (std::find(before.begin(), before.end(), cls) == before.end()) FAddedClasses.push_back(cls);
}

void TKivUnitTable::UnRegister() {
  if (!FRegistered) return;
  FRegistered = false;
  for (auto it = FUnits.rbegin(); it != FUnits.rend(); ++it) it->UnRegister();
  for (auto it = FAddedClasses.rbegin(); it != FAddedClasses.rend(); ++it) UnRegisterClass(*it);
  FAddedClasses.clear();
}
