// A widget that refers to a component learns that it goes away: the link asks the
// component for its free notification and calls back when it is destroyed.
#pragma once

#include <functional>

#include "Classes.h"

class TFreeLink : public TComponent {
 public:
  explicit TFreeLink(std::function<void(TComponent* gone)> onRemove)
      : TComponent(nullptr), FOnRemove(std::move(onRemove)) {}
  // Moves the notification from old to the new component (either may be null).
  void Follow(TComponent* oldOne, TComponent* newOne) {
    if (oldOne == newOne) return;
    if (oldOne) RemoveFreeNotification(oldOne);
    if (newOne) FreeNotification(newOne);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && FOnRemove) FOnRemove(component);
  }

 private:
  std::function<void(TComponent*)> FOnRemove;
};
