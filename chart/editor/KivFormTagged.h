// A page's edited object as the class the page edits.
#pragma once

#include <type_traits>

#include "KivEditorForms.h"

// The object in form's tag as a T, or null when the form edits none or an object of another class.
template <class T>
T* KivFormTagged(const QWidget* form) {
  return dynamic_cast<T*>(KivFormTag(form));
}

// What every typed page answers, for those that hold it as a plain widget.
class IKivEditorPage {
 public:
  // The object in the tag when it is of the page's class, else null.
  virtual TPersistent* EditedObject() const = 0;

 protected:
  ~IKivEditorPage() = default;
};

namespace kiv_detail {
// A page on a typed page already has the interface; the empty stand-in is one per level.
template <class TBase>
struct TNoPageInterface {};
template <class TBase>
using TPageInterface =
    std::conditional_t<std::is_base_of_v<IKivEditorPage, TBase>, TNoPageInterface<TBase>, IKivEditorPage>;
}  // namespace kiv_detail

// A page that edits objects of class T, on the page base TBase (a Qt widget class or another
// page): Edited() is the object it edits, typed. A page deriving from another page narrows T.
//   class TBarSeriesEditor : public TKivEditorPage<TCustomBarSeries, TSeriesEditorPage>
template <class T, class TBase>
class TKivEditorPage : public TBase, public kiv_detail::TPageInterface<TBase> {
 public:
  using TEdited = T;
  using TBase::TBase;

  T* Edited() const { return KivFormTagged<T>(this); }
  TPersistent* EditedObject() const override { return Edited(); }
};
