#include "KivProCo.h"

#define X(name, text) QString name;
#define XS(name, text)
#include "KivProCoList.inc"
#undef XS
#undef X

void KivSetExtensionConstants() {
#define X(name, text) name = QString::fromUtf8(text);
#define XS(name, text) name = QString::fromUtf8(text);
#include "KivProCoList.inc"
#undef XS
#undef X
}

namespace {
// Unit start-up and shut-down: the texts exist before any part asks for them.
struct KivProCoInit {
  KivProCoInit() { KivSetExtensionConstants(); }
  ~KivProCoInit() {
#define X(name, text) name.clear();
#define XS(name, text)
#include "KivProCoList.inc"
#undef XS
#undef X
  }
} gKivProCoInit;
}  // namespace
