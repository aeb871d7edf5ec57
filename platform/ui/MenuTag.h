// A menu item (a QAction) keeps its Tag in the dynamic property "Tag": a number (a colour, an
// index), or an object the item stands for. An object is kept as an object, never as a number,
// so that a number is never taken for an object's address.
#pragma once

#include <cstdint>

class QAction;
class TPersistent;

void SetMenuItemTag(QAction* item, int64_t tag);
// The number in the item's Tag; 0 when it holds an object or nothing.
int64_t MenuItemTag(const QAction* item);
// The object stays the caller's: it must outlive the menu item or be taken out of its Tag first.
void SetMenuItemObject(QAction* item, TPersistent* object);
// The object in the item's Tag; null when it holds a number or nothing.
TPersistent* MenuItemObject(const QAction* item);
