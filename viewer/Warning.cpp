#include "Warning.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "Devicethread.h"
#include "MessageDialog.h"

const char* const WarningCaption = "Предупреждение!";

namespace {
std::atomic<bool> WarningsEnabled{true};
}

void SetWarningsEnabled(bool on) {
  WarningsEnabled = on;
}
bool GetWarningsEnabled() {
  return WarningsEnabled;
}

void ShowWarning(const char* format, ...) {
  if (!format || !WarningsEnabled) return;

  // The whole text, however long: measure first, then format.
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
  }
  va_end(args);

  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  // Device work warns from its own thread; the box belongs to the window's.
  OnWindowThread([&text] { ui::ShowMessageBox(ui::mtWarning, WarningCaption, text); });
}
