// The base of every persistent graphics object: the class library's
// TPersistent with its property tables when that library is built.
#pragma once

#if defined(KIV_HAVE_CLASSES)
#include "Persistent.h"
#include "PropTable.h"
using KivPersistent = TPersistent;
#else
class KivPersistent {
 public:
  KivPersistent() = default;
  KivPersistent(const KivPersistent&) = delete;
  KivPersistent& operator=(const KivPersistent&) = delete;
  virtual ~KivPersistent() = default;
};
#endif
