#pragma once
// Exceptions of the class layer. All derive from std::runtime_error so that the application's
// exception guard shows their message; the names follow the class library's.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "SysErrors.h"  // EConvertError (failed Assign)

class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// Problems of component streaming. Offset is the byte position in the stream where the
// offending value starts (-1 when not known).
class EFilerError : public EStreamError {
 public:
  explicit EFilerError(const std::string& message, int64_t offset = -1)
      : EStreamError(message), Offset(offset) {}
  int64_t Offset;
};
class EReadError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};
class EWriteError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};
class EClassNotFound : public EFilerError {
 public:
  using EFilerError::EFilerError;
};
// A text form that does not parse.
class EParserError : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

class EListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EStringListError : public EListError {
 public:
  using EListError::EListError;
};
class EComponentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EPropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
