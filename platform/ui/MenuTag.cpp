#include "MenuTag.h"

#include <QAction>
#include <QVariant>

namespace {
constexpr const char* kMenuTagProperty = "Tag";

// An object in a Tag, as a type of its own so that no number converts to it.
struct TMenuTagObject {
  TPersistent* Object = nullptr;
};
}  // namespace

Q_DECLARE_METATYPE(TMenuTagObject)

void SetMenuItemTag(QAction* item, int64_t tag) {
  item->setProperty(kMenuTagProperty, qlonglong(tag));
}

int64_t MenuItemTag(const QAction* item) {
  const QVariant v = item ? item->property(kMenuTagProperty) : QVariant();
  if (v.metaType() == QMetaType::fromType<TMenuTagObject>()) return 0;
  return v.toLongLong();
}

void SetMenuItemObject(QAction* item, TPersistent* object) {
  item->setProperty(kMenuTagProperty, QVariant::fromValue(TMenuTagObject{object}));
}

TPersistent* MenuItemObject(const QAction* item) {
  const QVariant v = item ? item->property(kMenuTagProperty) : QVariant();
  return v.metaType() == QMetaType::fromType<TMenuTagObject>() ? v.value<TMenuTagObject>().Object : nullptr;
}
