// Editor forms known to the class registry by name, and the editor pages of chart elements by
// the class they edit. A chart element answers the class name of its editor page
// (GetEditorClass); each page's unit registers the form class at start-up and binds it to the
// class it edits, and the editor finds the page by the element's class, so the chart core links
// no editor.
#pragma once

#include <QString>
#include <type_traits>

#include "Persistent.h"

class QWidget;

// A form class: an entry of the class registry that makes forms.
class TKivFormClass : public TClassInfo {
 public:
  using TMaker = QWidget* (*)(QWidget* owner);
  TKivFormClass(const char* name, TMaker maker, const TClassInfo* parent = nullptr);

  QWidget* CreateForm(QWidget* owner) const { return FMaker(owner); }
  // The ancestor of every form class ("TForm"), itself not registered.
  static const TClassInfo* FormBase();

 private:
  TMaker FMaker;
};

// The form class of one page class: it carries the page's type, so that binding it to the class
// it edits is checked when it compiles.
template <class TPage>
class TKivPageClass : public TKivFormClass {
 public:
  using TKivFormClass::TKivFormClass;
};

// The form class registered under name, or null when the name is empty, unknown or names a
// class that makes no forms.
const TKivFormClass* KivGetFormClass(const QString& name);
// A new form of the class registered under name (owned by owner), or null.
QWidget* KivCreateFormByName(const QString& name, QWidget* owner);

// The form class of T under its own name; a unit's start-up registers it:
//   RegisterClass(KIV_FORM_CLASS(TBarSeriesEditor));
template <class T>
const TKivPageClass<T>* KivFormClassOf(const char* name) {
  static const TKivPageClass<T> cls(name, [](QWidget* owner) -> QWidget* { return new T(owner); });
  return &cls;
}
#define KIV_FORM_CLASS(T) KivFormClassOf<T>(#T)

// ---------------------------------------------------------------- pages by edited class

// Binds page (null: the class has no page, though an ancestor has) to the elements of class
// edited and of the classes derived from it that bind none of their own. Binding a class again
// replaces its page.
void RegisterEditorPage(const TClassInfo* edited, const TKivFormClass* page);
// Takes out the binding of edited when it is still to page.
void UnRegisterEditorPage(const TClassInfo* edited, const TKivFormClass* page);
// The page bound to cls or to its nearest ancestor with a binding; null when there is none or
// that binding says "no page".
const TKivFormClass* EditorPageFor(const TClassInfo* cls);
// The page of element's class; null for no element.
template <class T>
const TKivFormClass* EditorPageOf(const T* element) {
  return element ? EditorPageFor(element->ClassType()) : nullptr;
}

// A page that declares the class it edits (TEdited) must edit TElement or one of its ancestors.
template <class TElement, class TPage>
constexpr bool KivPageEdits() {
  if constexpr (requires { typename TPage::TEdited; })
    return std::is_base_of_v<typename TPage::TEdited, TElement>;
  else
    return true;
}

//   RegisterEditorPage<TCustomBarSeries>(KIV_FORM_CLASS(TBarSeriesEditor));
template <class TElement, class TPage>
void RegisterEditorPage(const TKivPageClass<TPage>* page) {
  static_assert(KivPageEdits<TElement, TPage>(), "the page edits another class");
  RegisterEditorPage(TElement::StaticClass(), page);
}
template <class TElement, class TPage>
void UnRegisterEditorPage(const TKivPageClass<TPage>* page) {
  UnRegisterEditorPage(TElement::StaticClass(), page);
}
// Elements of TElement have no page, whatever their ancestors have.
template <class TElement>
void RegisterNoEditorPage() {
  RegisterEditorPage(TElement::StaticClass(), nullptr);
}
template <class TElement>
void UnRegisterNoEditorPage() {
  UnRegisterEditorPage(TElement::StaticClass(), nullptr);
}
