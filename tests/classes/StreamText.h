#pragma once
// The text form of what a component writes, for tests that look for a property line.
#include <string>

#include "Classes.h"

inline std::string TextOf(TComponent* c) {
  TStringStream bin, text;
  WriteComponent(bin, c);
  bin.SetPosition(0);
  ObjectBinaryToText(bin, text);
  return text.DataString();
}
