// The base of the chart library's persistent formatting objects: the class
// library's TPersistent with its property tables.
#pragma once

#include "Classes.h"

using KivPersistent = TPersistent;

// A setter that stores a changed value and then runs the object's change or repaint routine;
// setting the value it already has does nothing.
#define KIV_CHANGE_SETTER(Class, Name, Type, Field, Notify) \
  void Class::Name(Type v) {                                \
    if (v == Field) return;                                 \
    Field = v;                                              \
    Notify();                                               \
  }
