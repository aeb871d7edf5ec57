#include "KivProCo.h"

void KivSetExtensionConstants() {
  KivSetConstants();
}
