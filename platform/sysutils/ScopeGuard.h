#pragma once
// Runs a callable when the scope ends, however it ends: the one way to write
// "change, do, restore" (repaint flags, clips, blending, printer state).
#include <utility>

namespace sysutils {

template <class F>
class ScopeGuard {
public:
  explicit ScopeGuard(F f) : f_(std::move(f)) {}
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;
  ~ScopeGuard() { if (armed_) f_(); }
  void Dismiss() noexcept { armed_ = false; }

private:
  F f_;
  bool armed_ = true;
};

// Sets a variable for the scope and puts the old value back at its end.
template <class T, class V>
[[nodiscard]] auto ScopedAssign(T& var, V&& value) {
  T old = var;
  var = std::forward<V>(value);
  return ScopeGuard([&var, old = std::move(old)]() mutable { var = std::move(old); });
}

}  // namespace sysutils
