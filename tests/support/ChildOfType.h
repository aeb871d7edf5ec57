// Children of a widget picked by their C++ type. The library's forms carry no meta-object of
// their own, so findChild<T*> would take any child of their Qt base class for a T.
#pragma once

#include <QList>
#include <QObject>

template <class T>
QList<T*> ChildrenOfType(const QObject* parent) {
  QList<T*> found;
  for (QObject* child : parent->findChildren<QObject*>())
    if (auto* t = dynamic_cast<T*>(child)) found.append(t);
  return found;
}

template <class T>
T* ChildOfType(const QObject* parent) {
  const QList<T*> found = ChildrenOfType<T>(parent);
  return found.isEmpty() ? nullptr : found.first();
}
