// A page's edited object as the class the page edits.
#pragma once

#include "KivEditorForms.h"

// The object in form's tag as a T, or null when the form edits none or an object of another class.
template <class T>
T* KivFormTagged(const QWidget* form) {
  return dynamic_cast<T*>(KivFormTag(form));
}
