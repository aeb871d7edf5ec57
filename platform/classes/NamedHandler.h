#pragma once
// Event handlers that keep a name, and the registry of handlers by name.
//
// A component file stores an event property as the name of its handler (OnClick = Chart1Click).
// A program registers its handlers under those names for the event type they serve; reading a
// file binds each stored name to the registered handler, and writing stores the name again. A
// name that nothing registered is kept without a handler, so that it survives a load and save.
//
//   class TButtonPanel : public TComponent {
//     KIV_CLASS(TButtonPanel, TComponent)
//    public:
//     TNamedHandler<TNotifyEvent> OnClick;   // used like the std::function it is
//   };
//   KIV_PROPERTIES(TButtonPanel) { return {PropMethod("OnClick", &Self::OnClick)}; }
//
//   RegisterHandler<TNotifyEvent>("Button1Click", [](TComponent* sender) { ... });
//   // or, when the handler depends on the object it is bound to:
//   RegisterHandlerFactory<TNotifyEvent>("Button1Click", [](TPersistent* instance) -> TNotifyEvent {...});
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

class TPersistent;

// A handler of type F (a std::function) with the name it was bound under. Assigning a plain
// callable (or nullptr) forgets the name: such a handler is not streamed.
template <class F>
class TNamedHandler : public F {
 public:
  TNamedHandler() = default;
  template <class C>
  requires(!std::is_base_of_v<TNamedHandler, std::remove_cvref_t<C>> && std::is_constructible_v<F, C&&>)
  TNamedHandler(C&& callable) : F(std::forward<C>(callable)) {}

  template <class C>
  requires(!std::is_base_of_v<TNamedHandler, std::remove_cvref_t<C>> && std::is_assignable_v<F&, C&&>)
  TNamedHandler& operator=(C&& callable) {
    F::operator=(std::forward<C>(callable));
    FName.clear();
    return *this;
  }

  // "" for an unassigned handler or one assigned without a name.
  const std::string& Name() const { return FName; }
  // A named handler; an empty callable leaves the name unbound.
  void Bind(std::string name, F callable) {
    F::operator=(std::move(callable));
    FName = std::move(name);
  }
  // A name that no registered handler answers (a file written by another program).
  bool Unbound() const { return !FName.empty() && !static_cast<const F&>(*this); }

 private:
  std::string FName;
};

namespace kiv_detail {
// Factories are kept as std::function<F(TPersistent*)> inside the std::any.
void RegisterHandlerFactory(std::string_view name, std::type_index type, std::any factory);
std::shared_ptr<const std::any> FindHandlerFactory(std::string_view name, std::type_index type);
}  // namespace kiv_detail

// Registers (or replaces) the handler called name for events of type F; names compare without
// regard to case, as identifiers in component files do. The factory receives the object whose
// property is being bound.
template <class F>
void RegisterHandlerFactory(std::string_view name, std::function<F(TPersistent* instance)> factory) {
  kiv_detail::RegisterHandlerFactory(name, std::type_index(typeid(F)), std::any(std::move(factory)));
}
// The same handler for every object.
template <class F>
void RegisterHandler(std::string_view name, F handler) {
  RegisterHandlerFactory<F>(name, [handler = std::move(handler)](TPersistent*) { return handler; });
}
// Forgets every handler called name, of whatever type.
void UnregisterHandler(std::string_view name);

// The handler registered as name for F, made for instance; empty when there is none.
template <class F>
F FindHandler(std::string_view name, TPersistent* instance) {
  const auto factory = kiv_detail::FindHandlerFactory(name, std::type_index(typeid(F)));
  if (!factory) return F();
  return std::any_cast<const std::function<F(TPersistent*)>&>(*factory)(instance);
}

// Binds handler to the handler registered as name, or keeps the name unbound; "" clears it.
template <class F>
void BindHandler(TNamedHandler<F>& handler, const std::string& name, TPersistent* instance) {
  if (name.empty()) {
    handler = nullptr;
    return;
  }
  handler.Bind(name, FindHandler<F>(name, instance));
}
