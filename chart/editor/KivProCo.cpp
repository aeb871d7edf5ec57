#include "KivProCo.h"
#include "KivEditorUnits.h"

void KivSetExtensionConstants() {
  KivSetConstants();
}

void RegisterKivProCoUnit() {
  KivSetExtensionConstants();
}

void UnRegisterKivProCoUnit() {
}
