#pragma once
// What a component writes, in both forms, and byte strings written as literals.
#include <cstddef>
#include <string>

#include "Classes.h"

inline std::string TextOf(TComponent* c) {
  TStringStream bin, text;
  WriteComponent(bin, c);
  bin.SetPosition(0);
  ObjectBinaryToText(bin, text);
  return text.DataString();
}

inline std::string BinaryOf(TComponent* c) {
  TStringStream s;
  WriteComponent(s, c);
  return s.DataString();
}

// The bytes of a literal, embedded zeros included.
template <size_t N>
std::string Bytes(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}
