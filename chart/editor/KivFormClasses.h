// Editor forms known to the class registry by name. A chart element answers the class name of
// its editor page (GetEditorClass); each page's unit registers its form class at start-up, and
// the editor creates the page from the name, so the chart core links no editor.
#pragma once

#include <QString>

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

// The form class registered under name, or null when the name is empty, unknown or names a
// class that makes no forms.
const TKivFormClass* KivGetFormClass(const QString& name);
// A new form of the class registered under name (owned by owner), or null.
QWidget* KivCreateFormByName(const QString& name, QWidget* owner);

// The form class of T under its own name; a unit's start-up registers it:
//   RegisterClass(KIV_FORM_CLASS(TBarSeriesEditor));
template <class T>
const TKivFormClass* KivFormClassOf(const char* name) {
  static const TKivFormClass cls(name, [](QWidget* owner) -> QWidget* { return new T(owner); });
  return &cls;
}
#define KIV_FORM_CLASS(T) KivFormClassOf<T>(#T)
