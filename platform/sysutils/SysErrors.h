#pragma once
// Exceptions of the runtime layer. They derive from std::runtime_error so that one catch
// (the application's exception guard) shows their message.
#include <exception>
#include <stdexcept>
#include <string>

// A text that is not a number or date, or a date or time that does not exist.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Integer division or modulo by zero.
class EDivByZero : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A settings file could not be written.
class EIniFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object is not of the class a conversion requires ("Invalid class typecast").
class EInvalidCast : public std::runtime_error {
 public:
  EInvalidCast() : std::runtime_error("Invalid class typecast") {}
};

// A consistency check failed: a fault of the program rather than of its input, hence a
// std::logic_error. The text names what was expected and where the check is:
// "<message> (<unit>, line <n>)".
class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Raised to end the handling of an event silently: whoever dispatches the event swallows it
// and shows nothing. It derives from std::exception, not std::runtime_error, so that a
// handler that shows runtime errors never shows an abort.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};
